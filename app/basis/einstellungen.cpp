/*
 * Places dialogs beside a panel and keeps a main window's geometry, splitter state, check items
 * and last file folder in the dialog layer's settings. The constructor loads at once and then
 * watches the window, saving when it is hidden. Keys are prefixed with the window's object name;
 * only the last folder is shared by all windows. When Einstellungen returns null, nothing is
 * loaded or saved.
 */
#include "app/basis/einstellungen.h"

#include <QAction>
#include <QEvent>
#include <QMainWindow>
#include <QSettings>
#include <QSplitter>
#include <algorithm>

#include "app/basis/dialoge.h"

namespace t21 {

namespace {
// For a window named "X", "Geometrie" gives the key "X/Geometrie".
QString Schluessel(const QMainWindow& f, const char* was) {
  return f.objectName() + QLatin1Char('/') + QString::fromUtf8(was);
}
}  // namespace

// Tries left of the bar, then right of it, then the screen's left edge. For example a 400-wide
// dialog with the bar at x 300 gives x -100, which is off screen, so it goes right of the bar. y
// is oben pulled up so the dialog's bottom fits, but never above the screen's top: with a screen
// 1080 high, a dialog 600 high and oben 700, y is 480.
QPoint PlatzNeben(const QSize& dialog, const QRect& bar, const QRect& schirm, int oben) {
  int x = bar.left() - dialog.width();
  if (x < schirm.left()) {
    x = bar.right() + 1;
    if (x + dialog.width() > schirm.right() + 1) x = schirm.left();
  }
  const int y = std::max(schirm.top(), std::min(oben, schirm.bottom() + 1 - dialog.height()));
  return {x, y};
}

TFensterGedaechtnis::TFensterGedaechtnis(QMainWindow& fenster, QSplitter* teiler,
                                         QList<QAction*> schalter, TDialoge& dialoge)
    : QObject(&fenster), FFenster(fenster), FTeiler(teiler), FDialoge(dialoge) {
  for (QAction* a : schalter) FSchalter << a;
  Laden();
  // Loading comes before the filter is installed, so triggering check items during Laden cannot
  // cause a save.
  fenster.installEventFilter(this);
}

void TFensterGedaechtnis::Laden() {
  const auto s = FDialoge.Einstellungen();
  if (!s) return;
  const QByteArray geometrie = s->value(Schluessel(FFenster, "Geometrie")).toByteArray();
  if (geometrie.isEmpty() || !FFenster.restoreGeometry(geometrie))
    FFenster.setWindowState(FFenster.windowState() | Qt::WindowMaximized);
  if (FTeiler) FTeiler->restoreState(s->value(Schluessel(FFenster, "Teiler")).toByteArray());
  for (QAction* a : FSchalter) {
    if (!a) continue;
    const QVariant v = s->value(Schluessel(FFenster, "Schalter/") + a->objectName());
    // Triggered only when the stored state differs, so the window's handler runs as on a click;
    // names never stored are left alone.
    if (v.isValid() && v.toBool() != a->isChecked()) a->trigger();
  }
  const QString ordner = s->value(QStringLiteral("Dateien/LetzterOrdner")).toString();
  // A folder already set in the dialog layer takes precedence over the stored one.
  if (!ordner.isEmpty() && FDialoge.LetzterOrdner().isEmpty()) FDialoge.SetzeLetzterOrdner(ordner);
}

void TFensterGedaechtnis::Merken() {
  const auto s = FDialoge.Einstellungen();
  if (!s) return;
  s->setValue(Schluessel(FFenster, "Geometrie"), FFenster.saveGeometry());
  if (FTeiler) s->setValue(Schluessel(FFenster, "Teiler"), FTeiler->saveState());
  for (QAction* a : FSchalter)
    if (a) s->setValue(Schluessel(FFenster, "Schalter/") + a->objectName(), a->isChecked());
  if (!FDialoge.LetzterOrdner().isEmpty())
    s->setValue(QStringLiteral("Dateien/LetzterOrdner"), FDialoge.LetzterOrdner());
}

bool TFensterGedaechtnis::eventFilter(QObject* o, QEvent* e) {
  // A hide caused by minimising is skipped. The event is never consumed.
  if (o == &FFenster && e->type() == QEvent::Hide && !FFenster.isMinimized()) Merken();
  return QObject::eventFilter(o, e);
}

}  // namespace t21
