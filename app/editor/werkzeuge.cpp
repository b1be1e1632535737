/*
 * Implements the editor's tools as state objects built by name in MacheWerkzeug. The editor keeps
 * the shared mouse state (FDruck for the press, FLetzter for the last mouse point, FLBDown while
 * the button is held) and calls the current tool's Druecken, Bewegen and Loslassen with it. Edits
 * go through commits: Bearbeite wraps a one-step change, while a drag or a polyline keeps an open
 * commit in FZug until it ends. Creation passes through the editor's NeuesElement, which calls
 * back into the tool's Erzeuge.
 */
#include "app/editor/werkzeuge.h"

#include <QPainter>

#include "painting/zeichenansicht.h"

namespace t21 {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

bool IstPoly(const QString& w) {
  return w == QStringLiteral("POL") || w == QStringLiteral("POG");
}

bool IstLinie(const QString& w) {
  return w == QStringLiteral("LIN") || w == QStringLiteral("DIM");
}

}  // namespace

// The order of the tests matters: the named selection, pan and zoom tools come first, an empty
// name gives the base tool that does nothing, polylines are tested before rubber-band types, and
// any other name is created by click.
std::shared_ptr<TEditor::TWerkzeug> TEditor::MacheWerkzeug(TEditor& e, const QString& name) {
  if (name == QString::fromUtf8(kEinzelauswahl)) return std::make_shared<TEinzelauswahl>(e, name);
  if (name == QString::fromUtf8(kSchnittAuswahl) || name == QString::fromUtf8(kFensterAuswahl))
    return std::make_shared<TRahmenauswahl>(e, name, name == QString::fromUtf8(kSchnittAuswahl));
  if (name == QString::fromUtf8(kVerschieben)) return std::make_shared<TVerschieben>(e, name);
  if (name == QString::fromUtf8(kZoomen)) return std::make_shared<TZoomen>(e, name);
  if (name.isEmpty()) return std::make_shared<TWerkzeug>(e, name);
  if (IstPoly(name)) return std::make_shared<TPolylinie>(e, name);
  if (IstGummibandTyp(name.toStdString())) return std::make_shared<TGummibandErzeugen>(e, name);
  return std::make_shared<TKlickErzeugen>(e, name);
}

// ------------------------------------------------------------ every tool

std::optional<TPixelRect> TEditor::TWerkzeug::Band() const {
  // The band exists only while the left button is held and runs from the press point to the last
  // mouse point.
  if (!E.FLBDown) return std::nullopt;
  return t21::Gummiband({E.FDruck.x(), E.FDruck.y()}, {E.FLetzter.x(), E.FLetzter.y()}, false).Rect;
}

void TEditor::TWerkzeug::MaleGummiband(QPainter& p, const std::string& typ) const {
  // Goes through the virtual Gummiband, so a tool that does not override it paints no band.
  const auto r = Gummiband();
  if (!r) return;
  p.save();
  p.setPen(QPen(Qt::black, 1, Qt::DashLine));
  p.setBrush(Qt::NoBrush);
  const QRect q(QPoint(r->Left, r->Top), QPoint(r->Right, r->Bottom));
  if (typ == "RRE") {
    p.drawRoundedRect(q, 7.5, 7.5);
  } else if (typ == "RAU") {
    const QPoint m = q.center();
    p.drawPolygon(QPolygon({QPoint(m.x(), q.top()), QPoint(q.right(), m.y()),
                            QPoint(m.x(), q.bottom()), QPoint(q.left(), m.y())}));
  } else if (typ == "LIN" || typ == "DIM") {
    // Lines are drawn from the press to the mouse rather than across the normalised rectangle, so
    // their direction is kept.
    p.drawLine(E.FDruck, E.FLetzter);
  } else if (typ == "CIR") {
    p.drawEllipse(q);
  } else {
    p.drawRect(q);
  }
  p.restore();
}

// ------------------------------------------------------ single selection

bool TEditor::TEinzelauswahl::Druecken(QPoint p, Qt::KeyboardModifiers mod) {
  const bool shift = mod & Qt::ShiftModifier, ctrl = mod & Qt::ControlModifier;
  // From a connection dot (or with Alt from anywhere on a shape) a drag
  // connects; the source is selected as a click would select it.
  if (E.FModus == TVerbindeModus::Keiner && !shift && !ctrl) {
    auto geste = std::make_shared<TVerbindenZiehen>(E);
    if (geste->Beginne({p.x(), p.y()}, mod & Qt::AltModifier)) {
      E.FGeste = geste;
      return false;
    }
  }
  // FAktuell is the shape the editor picked under the mouse before calling the tool; a press on
  // empty drawing clears the selection.
  if (const TCadShape* s = E.Shape(E.FAktuell)) {
    Klick(*s, p, mod);
  } else {
    E.AllesAbwaehlen();
    E.Gewaehlt(0);
  }
  return true;
}

void TEditor::TEinzelauswahl::Klick(const TCadShape& s, QPoint p, Qt::KeyboardModifiers mod) {
  const bool shift = mod & Qt::ShiftModifier, ctrl = mod & Qt::ControlModifier;
  const TAnsicht& a = E.Ans();
  if (shift && ctrl) {
    if (IstKlasse(s, "POL")) {
      // Shift+Ctrl on a polyline inserts a vertex there.
      const TPunkt pt{a.PaperX(p.x()), a.PaperY(p.y())};
      // Six pixels of tolerance are scaled into paper units; with a KehrwertZoom of 0.5 the
      // tolerance is 3.
      const double tol = 6 * a.KehrwertZoom();
      E.Bearbeite("Punkt einfügen", [&](TCommit& c) { PunktEinfuegen(*c.Aendern(s.Id), pt, tol); });
    } else {
      E.VerbindeAuswahl("Verbinden", TVerbindeModus::Parent, s.Id, p);
    }
    // Clearing the held state keeps the following mouse moves from dragging the shape.
    E.FLBDown = false;
  } else if (ctrl) {
    E.VerbindeAuswahl("Klärüberlauf", TVerbindeModus::KUE, s.Id, p);
    E.FLBDown = false;
  } else if (shift) {
    E.Umschalten(s.Id);
    // A shape toggled out of the selection stops being the current shape.
    if (!E.Modell()->IsSelected(&s)) E.FAktuell = 0;
    E.Gewaehlt(E.FAktuell);
  } else if (E.FModus == TVerbindeModus::Keiner) {
    E.AllesAbwaehlen();
    E.Waehle(s.Id);
    E.Gewaehlt(s.Id);
    // A result of 0 or more makes the following drag move that grab; a negative one makes it move
    // the whole shape.
    if (!s.IsM3Shape() && s.Typ() != "DOT") E.FGriff = PointOnEnd(s, a, {p.x(), p.y()});
  } else {
    E.VerbindeAuswahl("Verbinden", E.FModus, s.Id, p);
    E.FLBDown = false;
  }
}

void TEditor::TEinzelauswahl::Bewegen(QPoint p, Qt::KeyboardModifiers mod) {
  const int dx = p.x() - E.FLetzter.x(), dy = p.y() - E.FLetzter.y();
  const TCadShape* s = E.Shape(E.FAktuell);
  if (E.FLBDown && s && (dx != 0 || dy != 0)) {
    if (E.FGriff >= 0) {
      // The commit is opened only on the first real movement, so a click without a drag records
      // nothing, and the whole drag accumulates in the one commit kept in FZug.
      if (!E.FZug) E.FZug.emplace(E.FDok->Beginne("Größe ändern"));
      ZieheGriff(*E.FZug->Aendern(s->Id), p, dx, dy);
    } else {
      if (!E.FZug) E.FZug.emplace(E.FDok->Beginne("Verschieben"));
      E.Waehle(s->Id);
      if (mod & Qt::ShiftModifier) {
        BewegeAuswahlMitZufluessen(E.FZug->Model(), E.Ans(), dx, dy,
                                   [this](TCadShape& t) { E.FZug->Aendern(t.Id); });
      } else {
        Bewege(*E.FZug->Aendern(s->Id), E.Ans(), dx, dy);
      }
    }
    // Advancing the last point makes the next dx and dy relative to this move.
    E.FLetzter = p;
    E.Neuzeichnen();
  }
  Cursor(p);
}

void TEditor::TEinzelauswahl::ZieheGriff(TCadShape& z, QPoint p, int dx, int dy) {
  const TAnsicht& a = E.Ans();
  if (HatKastenGriffe(z)) {
    // dy is negated because screen y runs opposite to paper y, as the pan also shows; the grab
    // index is taken back because dragging can change which grab is held.
    E.FGriff = t21::ZieheGriff(z, E.FGriff, dx * a.KehrwertZoom(), -dy * a.KehrwertZoom());
  } else if (IstKlasse(z, "LIN") || z.Typ() == "Dim") {
    // Grab 1 is the start point and grab 2 the end point; each is set to the mouse position in
    // paper units, not moved by a delta.
    if (E.FGriff == 1) {
      z.X1 = a.PaperX(p.x());
      z.Y1 = a.PaperY(p.y());
    } else if (E.FGriff == 2) {
      z.X2 = a.PaperX(p.x());
      z.Y2 = a.PaperY(p.y());
    }
  } else if (IstKlasse(z, "POL") && E.FGriff < static_cast<int>(z.Koordinaten.size())) {
    z.Koordinaten[static_cast<size_t>(E.FGriff)] = {a.PaperX(p.x()), a.PaperY(p.y())};
  }
}

void TEditor::TEinzelauswahl::Cursor(QPoint p) {
  const TCadShape* s = E.Shape(E.FAktuell);
  const TM3Model& m = *E.Modell();
  Qt::CursorShape c = Qt::ArrowCursor;
  if (s && m.IsSelected(s)) {
    const int g = PointOnEnd(*s, E.Ans(), {p.x(), p.y()});
    if (g >= 0 && (IstKlasse(*s, "LIN") || s->Typ() == "Dim" || IstKlasse(*s, "POL")))
      c = Qt::SizeFDiagCursor;
    else if (HatKastenGriffe(*s) && (g == 3 || g == 9))
      c = Qt::SizeHorCursor;
    else if (HatKastenGriffe(*s) && (g == 6 || g == 12))
      c = Qt::SizeVerCursor;
  }
  // Over a connection dot the cross-hair says that a drag from here connects.
  if (c == Qt::ArrowCursor && !E.FLBDown && E.FModus == TVerbindeModus::Keiner &&
      AnschlussBei(m, E.Ans(), {p.x(), p.y()}, 4).Shape)
    c = Qt::CrossCursor;
  // The cursor is set only when its shape changes.
  if (E.FAnsicht->cursor().shape() != c) E.FAnsicht->setCursor(c);
}

void TEditor::TEinzelauswahl::Doppelklick() {
  E.ZugBeenden();
  E.FLBDown = false;
  // With no current shape the double click falls back to the last selected shape, then to the
  // root; with none of these nothing opens.
  uint64_t id = E.AktuellerShape();
  if (!id) {
    const TCadShape* l = E.Modell()->LetzteSelektion();
    id = l ? l->Id : (E.Modell()->Root() ? E.Modell()->Root()->Id : 0);
  }
  if (id) emit E.EditorOeffnen(id);
}

// ------------------------------------------- crossing and window selection

void TEditor::TWerkzeug::BandFolgt(QPoint p) {
  // Only while the button is held does the band's corner follow the mouse and the view repaint.
  if (!E.FLBDown) return;
  E.FLetzter = p;
  E.FAnsicht->update();
}

void TEditor::TRahmenauswahl::Loslassen(QPoint p, Qt::KeyboardModifiers mod) {
  const TPixelRect r = t21::Gummiband({E.FDruck.x(), E.FDruck.y()}, {p.x(), p.y()}, false).Rect;
  const TM3Model& m = *E.Modell();
  const TAnsicht& a = E.Ans();
  // Without Shift the band replaces the selection; with Shift it adds to it.
  if (!(mod & Qt::ShiftModifier)) E.AllesAbwaehlen();
  // The window takes the visible shapes inside the rectangle, the crossing
  // also those it crosses or that it lies on.
  for (int i = 1; i < m.Count(); ++i) {
    const TCadShape& s = *m.GetNode(i);
    if (s.Visible &&
        (IsInside(s, a, r) || (FSchnitt && (IsCrossing(s, a, r) || RectOnShape(s, a, r)))))
      E.Waehle(s.Id);
  }
  const TCadShape* letzte = m.LetzteSelektion();
  E.FAktuell = letzte ? letzte->Id : 0;
  E.Gewaehlt(E.FAktuell);
  // Every release of the band returns to the single selection.
  E.SetzeWerkzeug(QString::fromUtf8(kEinzelauswahl));
}

// ------------------------------------------------------------ pan and zoom

void TEditor::TVerschieben::Bewegen(QPoint p, Qt::KeyboardModifiers) {
  if (!E.FLBDown) return;
  TCadView& v = E.FAnsicht->View();
  const double k = E.Ans().KehrwertZoom();
  // x is subtracted and y added because paper y points up; a move of 10 pixels to the right at a
  // KehrwertZoom of 0.5 lowers OrgX by 5, so the drawing follows the mouse.
  v.SetOrg(v.OrgX() - (p.x() - E.FLetzter.x()) * k, v.OrgY() + (p.y() - E.FLetzter.y()) * k);
  E.FLetzter = p;
}

void TEditor::TZoomen::Bewegen(QPoint p, Qt::KeyboardModifiers) {
  if (!E.FLBDown) return;
  // Zooms about the point pressed, as the wheel zooms about the cursor.
  const double f = p.y() <= 0 ? 1.0 : static_cast<double>(E.FLetzter.y()) / p.y();
  if (f > 0) E.FAnsicht->View().ZoomUm(f, {E.FDruck.x(), E.FDruck.y()});
  E.FLetzter = p;
}

void TEditor::TZoomen::Loslassen(QPoint p, Qt::KeyboardModifiers mod) {
  // A release 3 or more pixels (Manhattan distance) from the press counts as a drag and has
  // already zoomed.
  if ((p - E.FDruck).manhattanLength() >= 3) return;
  // A click zooms in about the point clicked, with Shift out.
  E.FAnsicht->View().ZoomUm((mod & Qt::ShiftModifier) ? 0.5 : 2.0, {p.x(), p.y()});
}

// ---------------------------------------------------------------- creating

bool TEditor::TKlickErzeugen::Druecken(QPoint p, Qt::KeyboardModifiers) {
  E.FLBDown = false;  // the name prompt takes the release
  E.NeuesElement(p.x(), p.y());
  return true;
}

uint64_t TEditor::TKlickErzeugen::Erzeuge(int x, int y, const std::string& typ,
                                          const std::string& vorschlag) {
  const auto name = E.FrageName(Name(), Q(vorschlag));
  if (!name) {
    E.SetzeWerkzeug(QString::fromUtf8(kEinzelauswahl));
    return 0;
  }
  const QPoint druck = E.FDruck, los = E.FLetzter;
  uint64_t id = 0;
  // When Erzeuge fails, id stays 0, so nothing is selected and no editor opens.
  E.Bearbeite("Neues Element " + *name, [&](TCommit& c) {
    TCadShape* s = E.Erzeuge(c, typ, *name, x, y);
    if (!s) return;
    id = s->Id;
    Aufspannen(*s, druck, los);
  });
  E.SetzeWerkzeug(QString::fromUtf8(kEinzelauswahl));
  E.Gewaehlt(id);
  emit E.AuswahlGeaendert();
  if (id && E.Modell()->AutoOeffnen) emit E.EditorOeffnen(id);
  return id;
}

void TEditor::TGummibandErzeugen::Loslassen(QPoint p, Qt::KeyboardModifiers) {
  // Lines are anchored at the press point; other shapes at the band's bottom-left corner, and
  // Aufspannen then sets the opposite corner from the release.
  if (IstLinie(Name())) {
    E.NeuesElement(E.FDruck.x(), E.FDruck.y());
  } else {
    const TGummiband m = t21::Gummiband({E.FDruck.x(), E.FDruck.y()}, {p.x(), p.y()}, true);
    E.NeuesElement(m.Rect.Left, m.Rect.Bottom);
  }
}

void TEditor::TGummibandErzeugen::Aufspannen(TCadShape& s, QPoint druck, QPoint los) const {
  const TAnsicht& a = E.Ans();
  if (IstLinie(Name())) {
    s.X2 = a.PaperX(los.x());
    s.Y2 = a.PaperY(los.y());
  } else {
    const TGummiband g = t21::Gummiband({druck.x(), druck.y()}, {los.x(), los.y()}, true);
    s.X2 = a.PaperX(g.Rect.Right);
    s.Y2 = a.PaperY(g.Rect.Top);
  }
}

// --------------------------------------------------------------- polylines

bool TEditor::TPolylinie::Druecken(QPoint p, Qt::KeyboardModifiers) {
  // The first click creates the polyline through NeuesElement, which calls Erzeuge and sets FId;
  // if creation fails the tool is still not in progress and the click adds nothing.
  if (!InArbeit()) E.NeuesElement(p.x(), p.y());
  if (InArbeit()) {
    if (TCadShape* s = FZug->Aendern(FId)) {
      const TPunkt pt{E.Ans().PaperX(p.x()), E.Ans().PaperY(p.y())};
      // The vertex following the mouse stays where it was clicked.
      if (s->Koordinaten.empty())
        s->Koordinaten.push_back(pt);
      else
        s->Koordinaten.back() = pt;
      s->Koordinaten.push_back(pt);
    }
  }
  // Clearing the held state keeps the button from starting a drag; each click only adds a vertex.
  E.FLBDown = false;
  return true;
}

void TEditor::TPolylinie::Bewegen(QPoint p, Qt::KeyboardModifiers) {
  if (!InArbeit()) return;
  if (TCadShape* s = FZug->Aendern(FId); s && !s->Koordinaten.empty()) {
    s->Koordinaten.back() = {E.Ans().PaperX(p.x()), E.Ans().PaperY(p.y())};
    E.Neuzeichnen();
  }
}

void TEditor::TPolylinie::RechtsLoslassen() {
  if (InArbeit()) E.SetzeWerkzeug(QString::fromUtf8(kEinzelauswahl));
}

uint64_t TEditor::TPolylinie::Erzeuge(int x, int y, const std::string& typ,
                                      const std::string& vorschlag) {
  // A polyline still in progress is finished before a new one starts.
  Abschliessen();
  // The commit stays open in FZug for the whole polyline rather than being wrapped in one
  // Bearbeite step.
  FZug.emplace(E.FDok->Beginne("Neues Element " + vorschlag));
  TCadShape* s = E.Erzeuge(*FZug, typ, vorschlag, x, y);
  if (!s) {
    FZug.reset();
    return 0;
  }
  FId = s->Id;
  return s->Id;
}

void TEditor::TPolylinie::Abschliessen() {
  if (!FId) return;
  const uint64_t id = FId;
  FId = 0;
  // Without an open commit or a document the polyline is dropped.
  if (!FZug || !E.FDok) {
    FZug.reset();
    return;
  }
  TCadShape* s = FZug->Aendern(id);
  // Removing the tracking vertex leaves only clicked points; a single click leaves [A, A], which
  // shrinks to [A] and is discarded below.
  if (s && !s->Koordinaten.empty()) s->Koordinaten.pop_back();  // the vertex at the mouse
  if (!s || s->Koordinaten.size() < 2) {
    // The commit is dropped without Push, so the shape never reaches the document.
    FZug.reset();  // a polyline needs two vertices: nothing was drawn
    E.Neuzeichnen();
    return;
  }
  // Push records the whole polyline as one step.
  E.FDok->Push(*FZug);
  FZug.reset();
  if (E.Modell()->AutoOeffnen) emit E.EditorOeffnen(id);
}

// ---------------------------------------------------- connecting by drag

bool TEditor::TVerbindenZiehen::Beginne(TPixel p, bool irgendwo) {
  if (!FZiehen.Beginne(*E.Modell(), E.Ans(), p, irgendwo)) return false;
  // The gesture's source becomes the current and only selected shape.
  E.FAktuell = FZiehen.Quelle();
  E.AllesAbwaehlen();
  E.Waehle(E.FAktuell);
  E.Gewaehlt(E.FAktuell);
  E.Melde(FZiehen.Hinweis(*E.Modell()));
  E.Neuzeichnen();
  emit E.AuswahlGeaendert();
  return true;
}

void TEditor::TVerbindenZiehen::Bewegen(QPoint p, Qt::KeyboardModifiers) {
  FZiehen.Bewege(*E.Modell(), E.Ans(), {p.x(), p.y()});
  const auto v = FZiehen.Verbindung(*E.Modell());
  // The second argument flags the hint when the connection under the mouse is not allowed.
  E.Melde(FZiehen.Hinweis(*E.Modell()), v && !v->Urteil.Erlaubt, p);
  E.FAnsicht->update();
}

void TEditor::TVerbindenZiehen::Loslassen(QPoint p, Qt::KeyboardModifiers) {
  E.FLBDown = false;
  FZiehen.Bewege(*E.Modell(), E.Ans(), {p.x(), p.y()});
  const auto v = FZiehen.Verbindung(*E.Modell());
  E.GesteBeenden();
  if (!v) {
    // Released over empty drawing or the source itself: nothing is linked.
    E.Melde({});
  } else if (!v->Urteil.Erlaubt) {
    // A disallowed connection shows its reason at the release point and links nothing.
    E.Melde(Q(v->Urteil.Grund), true, p);
  } else {
    // Only the ids are kept, because v points into the editor's model; the shapes are looked up
    // again by id in the commit's model.
    const uint64_t von = v->Von->Id, nach = v->Nach->Id;
    const TVerbindeModus modus = v->Modus;
    E.Bearbeite("Verbinden", [&](TCommit& c) {
      TM3Model& m = c.Model();
      VerbindeEinzeln(m, modus, *m.GetNodeById(von), *m.GetNodeById(nach));
    });
    E.Melde(QStringLiteral("Verbunden – ") + VerbindungsText(*v));
  }
  E.Neuzeichnen();
  emit E.AuswahlGeaendert();
}

void TEditor::TVerbindenZiehen::Malen(QPainter& p) const {
  FZiehen.Male(p, *E.Modell(), E.Ans());
}

}  // namespace t21
