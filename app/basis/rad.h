// The mouse wheel over a combo box or a spin box (numbers, dates) changes
// it only while it has the focus; otherwise the wheel scrolls what lies
// beneath, so that scrolling a dialog page never changes a value by chance.
#pragma once

namespace t21 {

// Puts the rule in force for every window of the application (once; later
// calls do nothing). Needs the QApplication.
void RadNurMitFokus();

}  // namespace t21
