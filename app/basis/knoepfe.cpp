#include "app/basis/knoepfe.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

namespace t21 {

void KnoepfeMitRand(QWidget& w) {
  for (QPushButton* b : w.findChildren<QPushButton*>()) {
    if (b->text().isEmpty()) continue;
    const QFontMetrics m = b->fontMetrics();
    const QStyle& s = *b->style();
    // The text (an accelerator's mark takes no room) with its room, the
    // icon, and the style's margin and frame around them.
    int breite = m.size(Qt::TextShowMnemonic, b->text()).width() + 2 * m.averageCharWidth();
    if (!b->icon().isNull()) breite += b->iconSize().width() + m.averageCharWidth();
    breite += s.pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
              2 * s.pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
    if (breite > b->sizeHint().width()) b->setMinimumWidth(std::max(b->minimumWidth(), breite));
  }
}

}  // namespace t21
