// Push buttons wide enough for their texts. A style keeps only a few pixels
// between a button's text and its edge, so that a long text such as
// "Ergebnisse speichern ..." seems to touch the edge.
#pragma once

class QWidget;

namespace t21 {

// Gives every push button in w at least its text's width with an average
// character's room on either side (and its icon's, if it has one). Call when
// the buttons are made; a text changed later keeps the width of the first.
void KnoepfeMitRand(QWidget& w);

}  // namespace t21
