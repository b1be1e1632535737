/*
 * Tracks one drag that links two shapes, holding only ids and screen points between mouse events.
 * Beginne picks the source and its connection kind at the press, computes the band's start point
 * and judges once against every other non-root shape in drawing order to fill FGueltig. Bewege
 * records the mouse and the shape under it as FZiel, and Verbindung, Hinweis and Male each judge
 * source, kind and target afresh from the model. Beende resets everything, and Beginne calls it
 * first so that a new drag never inherits an old target or candidate list.
 */
#include "app/editor/ziehverbinden.h"

#include <QPainter>
#include <algorithm>

#include "cad/ansicht.h"

namespace t21 {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// The view rectangle of a shape on screen, a few pixels around it.
QRect Rahmen(const TCadShape& s, const TAnsicht& v) {
  // The rectangle is normalised before it becomes a QRect, so the corner order can't flip it; the
  // frame then grows 4 pixels each way, so 10..50 becomes 6..54.
  const TPixelRect r = Normalisiert(GetViewRect(s, v));
  return QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)).adjusted(-4, -4, 4, 4);
}

}  // namespace

QString VerbindungsText(const TZiehVerbindung& v) {
  return Q(Verbindungsart(v.Modus)) + QStringLiteral(": ") + Q(v.Von->Name) +
         QStringLiteral(" → ") + Q(v.Nach->Name);
}

bool TZiehVerbinden::Beginne(const TCadModel& m, const TAnsicht& v, TPixel p, bool irgendwo) {
  // Clears the target and candidates of any earlier drag even when this press starts nothing.
  Beende();
  TAnschlussTreffer t = AnschlussBei(m, v, p, 4);
  // When the press is on no connection dot, the whole-shape fallback is taken only with irgendwo,
  // and the root shape never counts as a source.
  if (!t.Shape && irgendwo) {
    t.Shape = SelSingle(m, v, p);
    if (t.Shape && t.Shape->IsRoot()) t.Shape = nullptr;
  }
  if (!t.Shape) return false;
  FQuelle = t.Shape->Id;
  FArt = t.Art;
  switch (t.Art) {
    case TAnschluss::Zu:
      FStart = DockZu(*t.Shape, v);
      break;
    case TAnschluss::KUE:
      FStart = DockKUE(*t.Shape, v);
      break;
    case TAnschluss::BUE:
      FStart = DockBUE(*t.Shape, v);
      break;
    default:
      // A press off any dot keeps the kind from the hit; M3 shapes start the band at their
      // outgoing dock, other shapes at the pressed point.
      FStart = t.Shape->IsM3Shape() ? DockAb(*t.Shape, v) : p;
      break;
  }
  FMaus = p;
  // Judged once here, so Male can frame the candidates on every paint without judging all of them
  // again.
  for (const TCadShape* z : Zeichenfolge(m)) {
    if (z == t.Shape || z->IsRoot()) continue;
    if (ZiehVerbindung(m, *t.Shape, FArt, *z).Urteil.Erlaubt) FGueltig.push_back(z->Id);
  }
  return true;
}

void TZiehVerbinden::Bewege(const TCadModel& m, const TAnsicht& v, TPixel p) {
  if (!Aktiv()) return;
  FMaus = p;
  const TCadShape* z = SelSingle(m, v, p);
  // 0 means no target: empty drawing, the root or the source itself.
  FZiel = z && !z->IsRoot() && z->Id != FQuelle ? z->Id : 0;
}

std::optional<TZiehVerbindung> TZiehVerbinden::Verbindung(const TCadModel& m) const {
  const TCadShape* q = m.GetNodeById(FQuelle);
  const TCadShape* z = m.GetNodeById(FZiel);
  // Either id may no longer resolve, for example after the shape was deleted during the drag; then
  // there is no link to judge.
  if (!q || !z) return std::nullopt;
  return ZiehVerbindung(m, *q, FArt, *z);
}

QString TZiehVerbinden::Hinweis(const TCadModel& m) const {
  // Over a target the hint is the link text when it is allowed and the refusal reason when not;
  // otherwise it tells the user to drag, with a note when no shape took the link at the start.
  if (const auto v = Verbindung(m))
    return v->Urteil.Erlaubt ? VerbindungsText(*v) : Q(v->Urteil.Grund);
  const TCadShape* q = m.GetNodeById(FQuelle);
  if (!q) return {};
  QString text =
      QStringLiteral("%1 verbinden: auf das Ziel ziehen und dort loslassen").arg(Q(q->Name));
  if (FGueltig.empty())
    text += QStringLiteral(" (keine Komponente der Zeichnung nimmt diese Verbindung an)");
  return text + QStringLiteral(".");
}

void TZiehVerbinden::Beende() {
  FQuelle = FZiel = 0;
  FArt = TAnschluss::Keiner;
  FGueltig.clear();
}

void TZiehVerbinden::Male(QPainter& p, const TCadModel& m, const TAnsicht& v) const {
  if (!Aktiv()) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QColor gruen(0, 150, 60), rot(210, 0, 0);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0, 150, 60, 150), 2, Qt::DotLine));
  // Candidates get a thin dotted green frame, except the one under the mouse, which gets the solid
  // frame below; hidden shapes are skipped.
  for (uint64_t id : FGueltig)
    if (const TCadShape* s = m.GetNodeById(id); s && s->Visible && id != FZiel)
      p.drawRoundedRect(Rahmen(*s, v), 4, 4);
  const auto verbindung = Verbindung(m);
  const bool gut = verbindung && verbindung->Urteil.Erlaubt;
  if (verbindung) {
    p.setPen(QPen(gut ? gruen : rot, 3));
    // Verbindung gave a value only because both ids resolve, so this lookup is not null.
    p.drawRoundedRect(Rahmen(*m.GetNodeById(FZiel), v), 4, 4);
  }
  // The band is green or red over a target and dark blue over empty drawing; the start dot is
  // filled in the same colour.
  p.setPen(QPen(verbindung ? (gut ? gruen : rot) : QColor(0, 0, 160), 2, Qt::DashLine));
  const QPoint a(FStart.X, FStart.Y), b(FMaus.X, FMaus.Y);
  p.drawLine(a, b);
  p.setBrush(p.pen().color());
  p.drawEllipse(a, 3, 3);
  p.restore();
}

}  // namespace t21
