#include "report/zeichnungen.h"

#include <QImage>
#include <QPaintDevice>
#include <algorithm>

#include "cad/ansicht.h"
#include "cad/geometrie.h"
#include "painting/bildexport.h"
#include "painting/maler.h"

namespace t21 {

namespace {

// Paints a picture of size w x h into r, keeping its shape, centred. The
// painter is scaled, so the painting's short cuts onto images stay off.
template <class F>
void Einpassen(QPainter& p, double w, double h, const QRectF& r, const F& malen) {
  if (w <= 0 || h <= 0) return;
  const double s = std::min(r.width() / w, r.height() / h);
  p.save();
  p.setClipRect(r, Qt::IntersectClip);
  p.translate(r.center().x() - w * s / 2, r.center().y() - h * s / 2);
  p.scale(s, s);
  malen();
  p.restore();
}

}  // namespace

TZeichnungen BerichtZeichnungen(const TM3Model& m) {
  TZeichnungen z;
  auto ansicht = [&m] {
    TCadView view;
    view.UebernimmEinstellungen(m.ParViewSettings);
    view.SetShowGrid(false);
    view.SetZoom(0.9);
    return view;
  };
  z.NetzGroesse = [&m] {
    const TAusdehnung e = GetExt(m, false);
    if (e.MinX > e.MaxX || e.MinY > e.MaxY) return QSizeF(1, 1);
    return QSizeF(e.MaxX - e.MinX + 100, e.MaxY - e.MinY + 100);
  };
  z.Netz = [&m, ansicht](QPainter& p, const QRectF& r) {
    TCadView view = ansicht();
    QString fehler;
    auto a = BildAnsicht(m, view, fehler);
    if (!a) return;
    // As a picture of about 200 pixels to the inch on paper (the painter's
    // device pixels, at most): the drawing's labels are sized for a screen
    // of 96 dpi, which a printer's resolution would otherwise enlarge.
    const QRectF geraet = p.transform().mapRect(r);
    const double dpi = p.device() ? std::max(1, p.device()->logicalDpiX()) : 96;
    const double f =
        std::min({geraet.width() / a->Width, geraet.height() / a->Height,
                  geraet.width() * 200 / dpi / a->Width, 4000.0 / a->Width, 4000.0 / a->Height});
    if (!(f > 0) || !view.SetZoom(view.Zoom() * f)) return;
    a = BildAnsicht(m, view, fehler);
    if (!a) return;
    QImage bild(a->Width, a->Height, QImage::Format_RGB32);
    if (bild.isNull()) return;
    {
      QPainter bp(&bild);
      MaleBildInhalt(bp, m, view, *a);
    }
    const double s = std::min(r.width() / a->Width, r.height() / a->Height);
    const QSizeF g(a->Width * s, a->Height * s);
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(r.center() - QPointF(g.width() / 2, g.height() / 2), g), bild);
    p.restore();
  };
  z.Typbild = [](QPainter& p, const std::string& typ, const QRectF& r) {
    TCadModel muster;
    TCadShape* s = muster.CreateShape(typ, "", 0, 0);
    if (!s) return;
    s->Name.clear();
    s->Val.clear();
    const TAusdehnung e = GetExt(*s);
    if (e.MinX > e.MaxX || e.MinY > e.MaxY) return;
    TAnsicht a;
    a.Zoom = 1;
    a.OrgX = e.MinX - 2;
    a.OrgY = e.MinY - 2;
    a.Width = static_cast<int>(e.MaxX - e.MinX + 4);
    a.Height = static_cast<int>(e.MaxY - e.MinY + 4);
    a.ShowParent = a.ShowKUE = a.ShowGEW = a.ShowBUE = a.ShowREG = false;
    Einpassen(p, a.Width, a.Height, r, [&] {
      TMaler maler(p, a, TStift{});
      maler.Shape(*s, false);
    });
  };
  return z;
}

}  // namespace t21
