// The pictures of the verification report that come from the drawing: the
// network plan and the element kinds' symbols, painted by painting/. A
// library of its own, so that the report engine itself needs Qt Gui only.
#pragma once

#include "model/network.h"
#include "report/nachweisseiten.h"

namespace t21 {

// The network plan of m (as its stored view shows the links, without the
// grid) and the symbol of each element kind. m must outlive the result.
TZeichnungen BerichtZeichnungen(const TM3Model& m);

}  // namespace t21
