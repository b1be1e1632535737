/*
 * Paints the model through the overview view with its selection pen, then the frame's view
 * rectangle as a normalised, unantialiased red outline over a translucent red fill.
 */
#include "app/editor/uebersicht.h"

#include <QPainter>

#include "painting/maler.h"

namespace t21 {

void MaleUebersicht(QPainter& p, const TCadModel* m, const TCadShape& rahmen, const TCadView& v) {
  p.save();
  if (m) TMaler(p, v.Ansicht(), v.SelPen()).Modell(*m);
  const TPixelRect r = Normalisiert(GetViewRect(rahmen, v.Ansicht()));
  const QRect q(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom));
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(QColor(220, 0, 0), 2));
  p.setBrush(QColor(255, 0, 0, 40));
  p.drawRect(q);
  p.restore();
}

}  // namespace t21
