#include "app/basis/rad.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>

namespace t21 {

namespace {

bool Betroffen(QObject* o) {
  return qobject_cast<QComboBox*>(o) || qobject_cast<QAbstractSpinBox*>(o);
}

class TRadFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Polish && Betroffen(o)) {
      // The wheel does not give them the focus either (Qt's default).
      auto* w = static_cast<QWidget*>(o);
      if (w->focusPolicy() == Qt::WheelFocus) w->setFocusPolicy(Qt::StrongFocus);
    } else if (e->type() == QEvent::Wheel && Betroffen(o) &&
               !static_cast<QWidget*>(o)->hasFocus()) {
      // Ignored and consumed here: Qt hands the wheel on to the parent.
      e->ignore();
      return true;
    }
    return QObject::eventFilter(o, e);
  }
};

}  // namespace

void RadNurMitFokus() {
  static QPointer<TRadFilter> filter;
  if (filter || !qApp) return;
  filter = new TRadFilter(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace t21
