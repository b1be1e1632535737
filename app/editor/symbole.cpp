/*
 * Builds a palette icon for a shape type by drawing a real shape of that kind. The registered code
 * is resolved, a shape is created in a private throwaway model, and kinds without a natural size
 * get a sample geometry from Figur. The shape's extent is then fitted into a square pixmap sized
 * for the screen's device pixel ratio and painted with the drawing's own painter.
 */
#include "app/editor/symbole.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

#include "cad/geometrie.h"
#include "painting/maler.h"

namespace t21 {

namespace {

// Figures without a size of their own get one that shows what they are.
void Figur(TCadShape& s) {
  const std::string& t = s.Typ();
  if (t == "LIN") {
    s.X2 = 40;
    s.Y2 = 40;
  } else if (t == "Dim") {
    s.X2 = 50;
    s.Y2 = 0;
    s.GL = 6;
    s.Val = " ";
  } else if (t == "POL") {
    s.Koordinaten = {{0, 0}, {14, 36}, {28, 8}, {44, 40}};
  } else if (t == "POG") {
    s.Koordinaten = {{0, 4}, {40, 0}, {30, 36}, {6, 40}};
    s.Brush.Style = 0;
    s.Brush.Color = 0xC0C0C0;
  } else if (t == "TEX") {
    s.Val = "Abc";
    s.Font.Size = 24;
    s.X2 = 48;
    s.Y2 = 30;
  }
}

}  // namespace

QIcon SymbolIcon(const QString& typ, int kante) {
  const std::string code = RegisteredShapeType(typ.toStdString());
  const TShapeArt* art = ShapeArtVon(code);
  if (code.empty() || (art && art->Symbol == TSymbol::Keins)) return {};
  TCadModel m;
  TCadShape* s = m.CreateShape(code, code, 0, 0);
  if (!s) return {};
  s->TextPos = 0;  // no caption
  Figur(*s);
  const qreal dpr = qGuiApp ? std::max<qreal>(1, qGuiApp->devicePixelRatio()) : 1;
  const int px = static_cast<int>(kante * dpr);
  const TAusdehnung e = GetExt(*s);
  const double w = std::max(1.0, e.MaxX - e.MinX), h = std::max(1.0, e.MaxY - e.MinY);
  TAnsicht v;
  v.Width = v.Height = px;
  // Leaves 1.5 logical pixels of margin on each side; e.g. kante 24 at dpr 2 gives px 48, and a 40
  // by 40 figure gets Zoom (48 − 6) / 40 = 1.05.
  v.Zoom = (px - 3 * dpr) / std::max(w, h);
  // px / Zoom is the paper width the pixmap spans, so half of the spare width goes on each side
  // and the figure is centred.
  v.OrgX = e.MinX - (px / v.Zoom - w) / 2;
  v.OrgY = e.MinY - (px / v.Zoom - h) / 2;
  QPixmap bild(px, px);
  bild.fill(Qt::transparent);
  {
    QPainter p(&bild);
    TMaler(p, v, TStift{}).Shape(*s, false);
  }
  bild.setDevicePixelRatio(dpr);
  return QIcon(bild);
}

}  // namespace t21
