// Icons of the palette drawn from each kind's own symbol: a shape of the
// kind is made at its construction size and painted by the drawing's own
// painter, fitted into the icon.
#pragma once

#include <QIcon>
#include <QString>

namespace t21 {

// The icon of a creation tool's type code (an element kind's, "REC", "DIM",
// ...); a null icon for the other tools and for the root.
QIcon SymbolIcon(const QString& typ, int kante = 24);

}  // namespace t21
