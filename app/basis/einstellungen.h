// What a main window remembers between sessions: its place and size, the
// splitter, the check items named and the folder last chosen in a file
// dialog, kept in the settings of the dialog layer.
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

class QAction;
class QMainWindow;
class QSplitter;

namespace t21 {

class TDialoge;

// Where a dialog of that size goes so that it leaves the bar (a window's
// side panel, in screen coordinates) in sight: left of the bar, else right
// of it, else at the screen's left edge; its top at oben, within the screen.
QPoint PlatzNeben(const QSize& dialog, const QRect& bar, const QRect& schirm, int oben);

class TFensterGedaechtnis : public QObject {
 public:
  // Restores what was remembered at once (the first start, with nothing
  // remembered, opens the window maximised) and remembers it again
  // whenever the window is hidden (closed). The check items are known by
  // their object names; a restored one that differs is triggered, so that
  // the window acts on it as on a click.
  TFensterGedaechtnis(QMainWindow& fenster, QSplitter* teiler, QList<QAction*> schalter,
                      TDialoge& dialoge);
  void Merken();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void Laden();
  QMainWindow& FFenster;
  QPointer<QSplitter> FTeiler;
  QList<QPointer<QAction>> FSchalter;
  TDialoge& FDialoge;
};

}  // namespace t21
