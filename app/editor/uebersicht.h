// The picture of the overview navigator: the whole drawing small, and over
// it the frame "Ausschnitt" of the part the drawing view shows.
#pragma once

class QPainter;

namespace t21 {

class TCadModel;
class TCadShape;
class TCadView;

// Paints the drawing m (none: nothing) through the overview's view and the
// frame as a red outline over a light red veil, so that the drawing stays
// visible beneath it.
void MaleUebersicht(QPainter& p, const TCadModel* m, const TCadShape& rahmen, const TCadView& v);

}  // namespace t21
