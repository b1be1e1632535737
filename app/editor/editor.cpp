/*
 * Drives drawing and editing in the drawing view. As event filter it sends mouse input to the
 * current tool object, or to a connecting gesture while one runs, and turns keys, context menus
 * and dialogs into edits. Every edit goes through Bearbeite, which first ends a pending drag and
 * polyline, then runs the change inside one commit on the document and pushes it as a single undo
 * step. The selection changes directly on the document, outside commits. With no document attached
 * through SetzeDokument, most entry points do nothing.
 */
#include "app/editor/editor.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSvgRenderer>
#include <QToolTip>
#include <QWidget>
#include <cmath>

#include "app/basis/dialoge.h"
#include "app/editor/editordialoge.h"
#include "app/editor/werkzeuge.h"
#include "painting/zeichenansicht.h"

namespace t21 {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// A cursor of our own from its picture in the resources (32 x 32 pixels,
// drawn sharp on screens with more pixels per point) with its hot spot.
QCursor EigenerCursor(const char* name, int x, int y) {
  // Without a valid picture the standard arrow is used.
  QSvgRenderer bild(QStringLiteral(":/t21/editor/cursor/%1.svg").arg(QString::fromUtf8(name)));
  if (!bild.isValid()) return QCursor(Qt::ArrowCursor);
  const qreal dpr = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
  // Renders at 32 times the device pixel ratio and sets that ratio on the pixmap, so at ratio 2 a
  // 64-pixel image shows at 32 points; the hot spot is in those points.
  const int kante = qRound(32 * dpr);
  QPixmap pm(kante, kante);
  pm.fill(Qt::transparent);
  {
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    bild.render(&p, QRectF(0, 0, kante, kante));
  }
  pm.setDevicePixelRatio(dpr);
  return QCursor(pm, x, y);
}

}  // namespace

TEditor::TEditor(TZeichenAnsicht* ansicht, TDialoge& dialoge, QWidget* fenster)
    : QObject(fenster),
      FAnsicht(ansicht),
      FDialoge(dialoge),
      FFenster(fenster),
      FAblage([] { return std::make_unique<TM3Model>("Zwischenablage"); },
              [](const TCadShape& von, TCadShape& nach) {
                if (auto* m = dynamic_cast<TM3Model*>(nach.Model())) m->CopyShape(&von, &nach);
              }) {
  // Hooks for showing menus and dialogs, both defaulting to exec.
  MenueZeigen = [](QMenu& m, QPoint p) { m.exec(p); };
  DialogAusfuehren = [](QDialog& d) { return d.exec(); };
  FCursorPan = EigenerCursor("pan", 16, 16);
  FCursorZoom = EigenerCursor("zoom", 12, 12);
  FCursorNeu = EigenerCursor("neu", 1, 1);
  FTool = MacheWerkzeug(*this, QString::fromUtf8(kEinzelauswahl));
  FAnsicht->installEventFilter(this);
  // Tracking delivers moves without a button held, so the position and the shape under the cursor
  // are reported all the time.
  FAnsicht->setMouseTracking(true);
  // The view may outlive the editor (or be its parent being destroyed).
  FAnsicht->Overlay = [e = QPointer<TEditor>(this)](QPainter& p) {
    if (e) e->Overlay(p);
  };
  MenuesAnlegen();
}

TEditor::~TEditor() {
  // Any pending drag is then pushed to the document.
  blockSignals(true);  // nobody is told about an editor going away
  // An edit still open ends as it stands (the document outlives the
  // editor: its owner ends the editor first).
  ZugBeenden();
  PolylinieBeenden();
}

// --------------------------------------------------------------- helpers

const TM3Model* TEditor::Modell() const {
  return FDok ? &FDok->Model() : nullptr;
}

const TAnsicht& TEditor::Ans() const {
  return FAnsicht->View().Ansicht();
}

const TCadShape* TEditor::Shape(uint64_t id) const {
  // Id 0 or no document gives null.
  return FDok && id ? Modell()->GetNodeById(id) : nullptr;
}

uint64_t TEditor::AktuellerShape() const {
  // 0 when the current shape no longer exists in the model.
  return Shape(FAktuell) ? FAktuell : 0;
}

void TEditor::AllesAbwaehlen() {
  if (FDok) FDok->Auswahl().Leeren();
}

// The selection is view state of the document, not an edit: it changes
// outside a commit, through the document's selection.
void TEditor::Waehle(uint64_t id) {
  // Unknown ids and the root are never selected.
  if (const TCadShape* s = Shape(id); s && !s->IsRoot()) FDok->Auswahl().Hinzufuegen(id);
}

void TEditor::Umschalten(uint64_t id) {
  if (FDok->Auswahl().Enthaelt(id))
    FDok->Auswahl().Entfernen(id);
  else
    Waehle(id);
}

void TEditor::Gewaehlt(uint64_t id) {
  // Sends 0 for an id the model does not know.
  emit KnotenGewaehlt(Shape(id) ? id : 0);
}

void TEditor::Neuzeichnen() {
  FAnsicht->Neuzeichnen();
}

int TEditor::Ausfuehren(QDialog& d) {
  return DialogAusfuehren ? DialogAusfuehren(d) : d.exec();
}

void TEditor::Bearbeite(const std::string& titel, const std::function<void(TCommit&)>& f) {
  if (!FDok) return;
  // Pending drag and polyline are pushed first, as their own steps, before this commit begins.
  ZugBeenden();
  PolylinieBeenden();
  TCommit c = FDok->Beginne(titel);
  // Cleared before and after, so the message shown is only the one this edit left.
  c.Model().LetzteMeldung.clear();
  f(c);
  const std::string meldung = c.Model().LetzteMeldung;
  c.Model().LetzteMeldung.clear();
  FDok->Push(c);
  if (!meldung.empty()) FDialoge.Meldung(FFenster, Q(meldung));
}

void TEditor::SetzeDokument(TDokument* d) {
  // The drag is pushed to the old document before FDok is replaced; all state for the current
  // shape, handle, button and connect mode is reset.
  GesteBeenden();
  ZugBeenden();
  PolylinieBeenden();
  FDok = d;
  FAktuell = 0;
  FGriff = -1;
  FLBDown = false;
  FModus = TVerbindeModus::Keiner;
  FAnsicht->update();
}

void TEditor::Bemerke(const TAenderung& a) {
  // Only the current shape is forgotten when an edit removes it.
  for (uint64_t id : a.Entfernt) {
    if (id == FAktuell) {
      FAktuell = 0;
      FGriff = -1;
    }
  }
}

// ------------------------------------------------------------------ tools

bool TEditor::IstErzeugungsWerkzeug() const {
  // Every other non-empty tool name is a shape type to create; NeuesElement uses the name as the
  // type.
  for (const char* w : {kEinzelauswahl, kSchnittAuswahl, kFensterAuswahl, kVerschieben, kZoomen})
    if (Werkzeug() == QString::fromUtf8(w)) return false;
  return !Werkzeug().isEmpty();
}

void TEditor::SetzeWerkzeug(const QString& werkzeug) {
  const QString alt = Werkzeug();
  // The tool left ends what it has in progress (a polyline as drawn so far).
  PolylinieBeenden();
  FTool = MacheWerkzeug(*this, werkzeug);
  FAnsicht->setCursor(WerkzeugCursor(werkzeug));
  if (alt != werkzeug) emit WerkzeugGewechselt(werkzeug);
}

const QString& TEditor::Werkzeug() const {
  return FTool->Name();
}

QCursor TEditor::WerkzeugCursor(const QString& werkzeug) const {
  if (werkzeug == QString::fromUtf8(kVerschieben)) return FCursorPan;
  if (werkzeug == QString::fromUtf8(kZoomen)) return FCursorZoom;
  if (werkzeug == QString::fromUtf8(kSchnittAuswahl)) return QCursor(Qt::CrossCursor);
  for (const char* w : {kEinzelauswahl, kFensterAuswahl})
    if (werkzeug == QString::fromUtf8(w)) return QCursor(Qt::ArrowCursor);
  // Creation tools share the new-element cursor; no tool gives the arrow.
  return werkzeug.isEmpty() ? QCursor(Qt::ArrowCursor) : FCursorNeu;
}

std::optional<TPixelRect> TEditor::GummibandRect() const {
  return FTool->Gummiband();
}

bool TEditor::PolylinieInArbeit() const {
  return FTool->InArbeit();
}

bool TEditor::ZiehtVerbindung() const {
  return FGeste != nullptr;
}

void TEditor::GesteBeenden() {
  FGeste.reset();
}

void TEditor::Overlay(QPainter& p) {
  if (!FDok) return;
  // The gesture is painted first, the tool on top of it.
  if (FGeste) FGeste->Malen(p);
  FTool->Malen(p);
}

// --------------------------------------------------------------- creating

std::optional<std::string> TEditor::FrageName(const QString& typ, const QString& vorschlag) {
  (void)typ;
  QString wert = vorschlag;
  // Asks again until the trimmed name passes PruefeName or the input is cancelled; the last input
  // stays in the field.
  for (;;) {
    if (!FDialoge.Eingabe(FFenster, QStringLiteral("Element-Bezeichnung"), QStringLiteral("Name ?"),
                          wert))
      return std::nullopt;
    const std::string name = Getrimmt(wert.toStdString());
    const std::string meldung = PruefeName(*Modell(), name);
    if (meldung.empty()) return name;
    FDialoge.Meldung(FFenster, Q(meldung));
  }
}

TCadShape* TEditor::Erzeuge(TCommit& c, const std::string& typ, const std::string& name, int x,
                            int y) {
  TM3Model& m = c.Model();
  if (typ == "DOT") {
    // A dot is offset left and down by a pixel distance derived from six times the zoom, before
    // conversion to paper coordinates.
    const int d = RundeGerade(6 * Ans().Zoom);
    x -= d;
    y += d;
  }
  TCadShape* s = c.Erzeuge(RegisteredShapeType(typ), name, Ans().PaperX(x), Ans().PaperY(y));
  if (!s) return nullptr;
  if (m.AmRasterAusrichten) AmRaster(*s, FAnsicht->View().GridMinor());
  // New shapes take the root's font, the default set in the graphics dialog.
  if (m.Root()) s->Font = m.Root()->Font;
  if (s->Typ() == "IMP" && TitelblockFuellen) TitelblockFuellen(*s);
  m.SetSelected(s);
  return s;
}

uint64_t TEditor::NeuesElement(int x, int y) {
  if (!FDok || !IstErzeugungsWerkzeug()) return 0;
  ZugBeenden();
  AllesAbwaehlen();
  const std::string typ = Werkzeug().toStdString();
  std::string meldung;
  // If the type cannot be created here, the message (if any) is shown and the editor returns to
  // single selection.
  if (!KannErzeugen(*Modell(), typ, &meldung)) {
    if (!meldung.empty()) FDialoge.Meldung(FFenster, Q(meldung));
    SetzeWerkzeug(QString::fromUtf8(kEinzelauswahl));
    return 0;
  }
  const std::string vorschlag = NamensVorschlag(*Modell(), typ);
  // A copy keeps the tool alive if creating switches tools.
  const auto werkzeug = FTool;
  return werkzeug->Erzeuge(x, y, typ, vorschlag);
}

void TEditor::PolylinieBeenden() {
  FTool->Abschliessen();
}

void TEditor::ZugBeenden() {
  if (!FZug) return;
  // The drag's commit is pushed once and then dropped.
  if (FDok) FDok->Push(*FZug);
  FZug.reset();
}

// ------------------------------------------------------------------ mouse

bool TEditor::eventFilter(QObject* o, QEvent* e) {
  if (o != FAnsicht) return QObject::eventFilter(o, e);
  switch (e->type()) {
    // Mouse events on the view are all consumed here; keys are consumed only when TasteInZeichnung
    // handles them.
    case QEvent::MouseButtonPress:
      Druecken(static_cast<QMouseEvent*>(e));
      return true;
    case QEvent::MouseMove:
      Bewegen(static_cast<QMouseEvent*>(e));
      return true;
    case QEvent::MouseButtonRelease:
      Loslassen(static_cast<QMouseEvent*>(e));
      return true;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
      return TasteInZeichnung(static_cast<QKeyEvent*>(e)) || QObject::eventFilter(o, e);
    case QEvent::MouseButtonDblClick:
      if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) Doppelklick();
      return true;
    default:
      return QObject::eventFilter(o, e);
  }
}

bool TEditor::TasteInZeichnung(QKeyEvent* k) {
  if (k->key() == Qt::Key_Escape && FGeste) {
    // Escape ends a drag that connects without linking.
    k->accept();
    // ShortcutOverride is accepted so window shortcuts do not take the key; only the KeyPress
    // acts, so nothing happens twice.
    if (k->type() == QEvent::KeyPress) {
      GesteBeenden();
      FLBDown = false;
      Melde({});
      FAnsicht->update();
    }
    return true;
  }
  // In the drawing Ctrl+C copies and Ctrl+E edits, as in the menu.
  const bool strg = (k->modifiers() & Qt::ControlModifier) &&
                    !(k->modifiers() & (Qt::ShiftModifier | Qt::AltModifier));
  if (!strg || (k->key() != Qt::Key_C && k->key() != Qt::Key_E)) return false;
  k->accept();
  if (k->type() == QEvent::KeyPress) {
    if (k->key() == Qt::Key_C)
      Kopieren();
    else
      emit Editieren();
  }
  return true;
}

void TEditor::Druecken(QMouseEvent* e) {
  if (!FDok) return;
  // A left press while the left button counts as held: its release was
  // lost (to a modal dialog); the earlier drag ends here.
  if (FLBDown && e->button() == Qt::LeftButton) {
    FLBDown = false;
    GesteBeenden();
    ZugBeenden();
  }
  if (FLBDown) return;
  FGriff = -1;
  FAnsicht->setFocus();
  if (!FHinweis.isEmpty()) Melde({});
  const QPoint p = e->position().toPoint();
  const auto werkzeug = FTool;  // lives while its handler runs
  // Tools that pick on press set the current shape to the shape under the point, or 0.
  if (werkzeug->PicktBeimDruecken()) {
    const TCadShape* s = SelSingle(*Modell(), Ans(), {p.x(), p.y()});
    FAktuell = s ? s->Id : 0;
  }
  if (e->button() == Qt::RightButton) {
    RechtsDruecken(e);
    return;
  }
  if (e->button() != Qt::LeftButton) return;
  FLBDown = true;
  FDruck = FLetzter = p;
  // The tool reports whether the selection changed; only then are the connect mode reset, the view
  // redrawn and a signal sent.
  if (!werkzeug->Druecken(p, e->modifiers())) return;
  FModus = TVerbindeModus::Keiner;
  Neuzeichnen();
  emit AuswahlGeaendert();
}

// The right button is the same with every tool: the modifier clicks link,
// a plain click opens a context menu; then the single selection is the tool.
void TEditor::RechtsDruecken(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  const bool inArbeit = PolylinieInArbeit();
  const QPoint global = e->globalPosition().toPoint();
  // Shift+Ctrl links a discharge point or rain gauge to the selection, Ctrl links a basin
  // overflow, and a plain or Shift click selects the shape (Shift adds to the selection) and opens
  // the object menu.
  if (const TCadShape* s = Shape(FAktuell)) {
    if (shift && ctrl) {
      if (s->IsEinleitung())
        VerbindeAuswahl("Gewässer-Zuordnung", TVerbindeModus::GEW, s->Id, p);
      else if (s->IsRegenschreiber())
        VerbindeAuswahl("Regenschreiber-Zuordnung", TVerbindeModus::REG, s->Id, p);
      else
        Melde(QStringLiteral("Umschalt+Strg mit der rechten Maustaste ordnet den markierten "
                             "Einzugsgebieten eine Einleitungsstelle als Gewässer oder einen "
                             "Regenschreiber zu; %1 ist keins von beiden.")
                  .arg(Q(s->Name)),
              true, p);
    } else if (ctrl) {
      VerbindeAuswahl("Beckenüberlauf", TVerbindeModus::BUE, s->Id, p);
    } else {
      if (!Modell()->IsSelected(s)) {
        if (!shift) AllesAbwaehlen();
        Waehle(s->Id);
        Gewaehlt(s->Id);
        Neuzeichnen();
        emit AuswahlGeaendert();
      }
      // While a polyline is in progress no menu opens, but the tool switch below still ends the
      // polyline.
      if (!inArbeit && MenueZeigen) {
        ObjektMenueAktualisieren();
        MenueZeigen(*FObjekt, global);
      }
    }
  } else if (!inArbeit && MenueZeigen) {
    FMenuePunkt = p;
    // Paste is offered only when the clipboard holds something.
    FZeichnung->findChild<QAction*>(QStringLiteral("Zeichnung_Einfuegen"))
        ->setEnabled(!FAblage.Leer());
    MenueZeigen(*FZeichnung, global);
  }
  SetzeWerkzeug(QString::fromUtf8(kEinzelauswahl));
  Neuzeichnen();
}

void TEditor::Bewegen(QMouseEvent* e) {
  if (!FDok) return;
  const QPoint p = e->position().toPoint();
  // A running gesture takes the moves instead of the tool.
  const auto werkzeug = FGeste ? FGeste : FTool;
  werkzeug->Bewegen(p, e->modifiers());
  const TCadShape* unter = SelSingle(*Modell(), Ans(), {p.x(), p.y()});
  emit Maus(Ans().PaperX(p.x()), Ans().PaperY(p.y()), unter ? unter->Id : 0);
}

void TEditor::Loslassen(QMouseEvent* e) {
  if (!FDok) return;
  FGriff = -1;
  const QPoint p = e->position().toPoint();
  // A gesture takes the whole left release: no drag push, redraw or signal here.
  if (e->button() == Qt::LeftButton && FGeste) {
    const auto geste = FGeste;
    geste->Loslassen(p, e->modifiers());
    return;
  }
  const auto werkzeug = FTool;
  if (e->button() == Qt::LeftButton) {
    // A release without a recorded press only pushes any pending drag.
    if (!FLBDown) {
      ZugBeenden();
      return;
    }
    FLBDown = false;
    FLetzter = p;
    werkzeug->Loslassen(p, e->modifiers());
    ZugBeenden();
  } else if (e->button() == Qt::RightButton) {
    werkzeug->RechtsLoslassen();
  }
  Neuzeichnen();
  emit AuswahlGeaendert();
}

void TEditor::Melde(const QString& text, bool tooltip, QPoint bei) {
  if (tooltip && !text.isEmpty())
    QToolTip::showText(FAnsicht->mapToGlobal(bei), text, FAnsicht);
  else
    QToolTip::hideText();
  // The Hinweis signal is sent only when the text changes.
  if (text == FHinweis) return;
  FHinweis = text;
  emit Hinweis(text);
}

void TEditor::VerbindeAuswahl(const std::string& titel, TVerbindeModus modus, uint64_t ziel,
                              QPoint bei) {
  TVerbindenErgebnis r;
  Bearbeite(titel,
            [&](TCommit& c) { r = Verbinde(c.Model(), modus, c.Model().GetNodeById(ziel)); });
  Melde(Q(r.Grund), !r.Grund.empty(), bei);
}

void TEditor::Zoomen(double faktor) {
  const QPoint maus = FAnsicht->mapFromGlobal(QCursor::pos());
  // Zooms about the mouse when it is over the view, otherwise about the view's centre.
  const QPoint p = FAnsicht->rect().contains(maus) ? maus : FAnsicht->rect().center();
  FAnsicht->View().ZoomUm(faktor, {p.x(), p.y()});
}

void TEditor::Doppelklick() {
  if (!FDok) return;
  const auto werkzeug = FTool;
  werkzeug->Doppelklick();
}

// ------------------------------------------------------------------- keys

void TEditor::ElementGewaehlt(uint64_t id) {
  if (!FDok) return;
  ZugBeenden();
  PolylinieBeenden();
  AllesAbwaehlen();
  const TCadShape* s = Shape(id);
  FAktuell = 0;
  if (s && !s->IsRoot()) {
    Waehle(id);
    FAktuell = id;
    TAnsicht a = Ans();
    // MakeVisible works on a copy of the view; the origin changes only if it had to move.
    if (MakeVisible(*s, a)) FAnsicht->View().SetOrg(a.OrgX, a.OrgY);
  }
  Neuzeichnen();
  emit AuswahlGeaendert();
}

bool TEditor::Taste(QKeyEvent* e) {
  if (!FDok) return false;
  const int k = e->key();
  if (k == Qt::Key_Delete) {
    Loeschen();
    return true;
  }
  TPfeiltaste taste;
  int dx = 0, dy = 0;
  switch (k) {
    case Qt::Key_Left:
      taste = TPfeiltaste::Links;
      dx = -1;
      break;
    case Qt::Key_Right:
      taste = TPfeiltaste::Rechts;
      dx = 1;
      break;
    case Qt::Key_Up:
      taste = TPfeiltaste::Oben;
      dy = -1;
      break;
    case Qt::Key_Down:
      taste = TPfeiltaste::Unten;
      dy = 1;
      break;
    default:
      return false;
  }
  const bool shift = e->modifiers() & Qt::ShiftModifier,
             ctrl = e->modifiers() & Qt::ControlModifier;
  // Arrows return true even with nothing selected. Ctrl resizes, and Shift is passed inverted;
  // otherwise the keys move the selection, and Shift also moves its inflows.
  if (Modell()->AnySelected()) {
    if (ctrl) {
      Bearbeite("Größe ändern", [&](TCommit& c) {
        // Every selected shape is announced before the resize so it can be undone.
        for (TCadShape* s : c.Model().Selection()) c.Aendern(s->Id);
        SelectedResize(c.Model(), Ans(), taste, !shift);
      });
    } else {
      Bearbeite("Verschieben", [&](TCommit& c) {
        auto vorher = [&](TCadShape& s) { c.Aendern(s.Id); };
        if (shift)
          BewegeAuswahlMitZufluessen(c.Model(), Ans(), dx, dy, vorher);
        else
          BewegeAuswahl(c.Model(), Ans(), dx, dy, vorher);
      });
    }
  }
  Neuzeichnen();
  emit AuswahlGeaendert();
  return true;
}

// --------------------------------------------------------------- commands

void TEditor::Kopieren() {
  if (!FDok) return;
  // The paste counter starts over only when something was copied.
  if (FAblage.Kopieren(*Modell()) > 0) FEinfuegungen = 0;
  emit AuswahlGeaendert();
}

void TEditor::Ausschneiden() {
  if (!FDok || !Modell()->AnySelected()) return;
  Kopieren();
  Loeschen();
}

void TEditor::Einfuegen() {
  if (!FDok || FAblage.Leer()) return;
  ++FEinfuegungen;
  const double g = FAnsicht->View().GridMinor();
  // Each paste after a copy moves one more grid step: with grid 5 the first goes by (5, -5), the
  // second by (10, -10).
  EinfuegenUm(FEinfuegungen * g, -FEinfuegungen * g);
}

void TEditor::EinfuegenBei(QPoint bei) {
  if (!FDok || FAblage.Leer()) return;
  const TAusdehnung e = FAblage.Ausdehnung();
  // Moves the clipboard's centre onto the click point; when snapping, each offset is rounded to
  // whole grid steps, e.g. 7.4 with grid 5 gives 5.
  double dx = Ans().PaperX(bei.x()) - (e.MinX + e.MaxX) / 2;
  double dy = Ans().PaperY(bei.y()) - (e.MinY + e.MaxY) / 2;
  const double g = FAnsicht->View().GridMinor();
  if (Modell()->AmRasterAusrichten && g > 0) {
    dx = g * std::round(dx / g);
    dy = g * std::round(dy / g);
  }
  EinfuegenUm(dx, dy);
}

void TEditor::EinfuegenUm(double dx, double dy) {
  Bearbeite("Einfügen", [&](TCommit& c) { FAblage.Einfuegen(c.Model(), dx, dy); });
  FAktuell = 0;
  Neuzeichnen();
  emit AuswahlGeaendert();
}

void TEditor::Loeschen() {
  if (!FDok || !Modell()->AnySelected()) return;
  Bearbeite("Löschen", [&](TCommit& c) {
    for (TCadShape* s : c.Model().Selection()) c.Entferne(s->Id);
  });
  FAktuell = 0;
  Gewaehlt(0);
  Neuzeichnen();
  emit AuswahlGeaendert();
}

void TEditor::AlleLoeschen() {
  // A model with only one node, or none, has nothing to delete.
  if (!FDok || Modell()->Count() <= 1) return;
  if (!FDialoge.JaNein(FFenster, QString::fromUtf8(kFrageAlleLoeschen))) return;
  Bearbeite("alle löschen", [&](TCommit& c) {
    c.Model().SelectAll(true);
    for (TCadShape* s : c.Model().Selection()) c.Entferne(s->Id);
  });
  FAktuell = 0;
  Gewaehlt(0);
  Neuzeichnen();
  emit AuswahlGeaendert();
}

void TEditor::AlleMarkieren() {
  if (!FDok) return;
  // Starts at index 1, leaving index 0 out.
  for (int i = 1; i < Modell()->Count(); ++i) Waehle(Modell()->GetNode(i)->Id);
  Neuzeichnen();
  emit AuswahlGeaendert();
}

void TEditor::Umbenennen() {
  if (!FDok) return;
  const TCadShape* s = Modell()->LetzteSelektion();
  if (!s) {
    FDialoge.Meldung(FFenster, QString::fromUtf8(kMeldungNichtsMarkiert));
    return;
  }
  const uint64_t id = s->Id;
  QString wert = Q(s->Name);
  for (;;) {
    if (!FDialoge.Eingabe(FFenster, QStringLiteral("Umbenennen"),
                          Q(s->Name) + QStringLiteral(" umbenennen in "), wert))
      return;
    const std::string name = Getrimmt(wert.toStdString());
    // An unchanged name ends without an edit; an invalid one is reported and asked for again.
    if (name == s->Name) return;
    const std::string meldung = PruefeName(*Modell(), name, s);
    if (!meldung.empty()) {
      FDialoge.Meldung(FFenster, Q(meldung));
      continue;
    }
    Bearbeite("Umbenennen", [&](TCommit& c) {
      // Element shapes are renamed through the commit, so the element list follows the new name.
      if (c.Model().GetNodeById(id)->IsM3Shape())
        c.Umbenennen(id, name);
      else
        c.Aendern(id)->Name = name;  // graphic shapes are not in the element list
    });
    Neuzeichnen();
    return;
  }
}

void TEditor::Suchen() {
  if (!FDok) return;
  QStringList namen;
  for (const std::string& n : Modell()->Liste.Names()) namen << Q(n);
  TSuchenDialog dlg(namen, FFenster);
  if (Ausfuehren(dlg) != QDialog::Accepted) return;
  const QString name = dlg.Gewaehlt();
  if (name.isEmpty()) return;
  const TCadShape* s = Modell()->Liste.Find(name.toStdString());
  if (!s) {
    FDialoge.Meldung(FFenster, QStringLiteral("Element %1 nicht gefunden!").arg(name));
    return;
  }
  // The hit alone is selected and current.
  AllesAbwaehlen();
  Waehle(s->Id);
  FDok->Auswahl().Aktuell = s->Id;
  TAnsicht a = Ans();
  if (MakeVisible(*s, a)) FAnsicht->View().SetOrg(a.OrgX, a.OrgY);
  FAktuell = s->Id;
  Gewaehlt(s->Id);
  Neuzeichnen();
  emit AuswahlGeaendert();
}

void TEditor::AusrichtenDialog() {
  if (!FDok) return;
  if (Modell()->Selection().size() < 2) {
    FDialoge.Meldung(FFenster, QString::fromUtf8(kMeldungZweiMarkieren));
    return;
  }
  TAusrichtenDialog dlg(FFenster);
  if (Ausfuehren(dlg) != QDialog::Accepted) return;
  const THorizontal h = dlg.H();
  const TVertikal v = dlg.V();
  const double g = FAnsicht->View().GridMinor();
  Bearbeite("Ausrichten", [&](TCommit& c) {
    Ausrichten(c.Model(), h, v, g, [&](TCadShape& s) { c.Aendern(s.Id); });
  });
  Neuzeichnen();
}

void TEditor::Grafikeinstellungen(uint64_t nurShape) {
  if (!FDok) return;
  std::vector<const TCadShape*> shapes;
  // A given valid id edits only that shape; otherwise the whole selection, in reversed order.
  if (const TCadShape* s = Shape(nurShape)) {
    shapes.push_back(s);
  } else {
    for (const TCadShape* s : Modell()->Selection()) shapes.push_back(s);
    std::reverse(shapes.begin(), shapes.end());
  }
  if (shapes.empty()) return;
  std::vector<uint64_t> ids;
  for (const TCadShape* s : shapes) ids.push_back(s->Id);
  TGrafikDialog dlg(shapes, FDialoge, FFenster);
  if (Ausfuehren(dlg) != QDialog::Accepted) return;
  const TGrafikWerte w = dlg.Werte();
  // Tells the dialog's Anwenden whether one shape or several are being set.
  const bool einzeln = ids.size() == 1;
  Bearbeite("Grafikeigenschaften", [&](TCommit& c) {
    for (uint64_t id : ids)
      if (TCadShape* s = c.Aendern(id)) TGrafikDialog::Anwenden(w, *s, einzeln);
    // A font chosen here is the default font for new shapes from now on:
    // the root carries it (and the model's default text font with it).
    if (w.SchriftGeaendert) {
      c.AendereModell();
      c.Model().Font = w.Schrift;
      if (TCadShape* root = c.Aendern(c.Model().Root())) root->Font = w.Schrift;
    }
  });
  Neuzeichnen();
}

void TEditor::Teilen(int sender) {
  if (!FDok || !Modell()->AnySelected()) return;
  std::string meldung;
  Bearbeite("Teilen", [&](TCommit& c) {
    for (TCadShape* s : c.Model().Selection()) {
      std::string m;
      TeileLink(*s, sender, Ans(), &m);
      // Only the last non-empty message is kept and shown after the commit.
      if (!m.empty()) meldung = m;
    }
  });
  if (!meldung.empty()) FDialoge.Meldung(FFenster, Q(meldung));
  Neuzeichnen();
  emit AuswahlGeaendert();
}

void TEditor::Loesen(int art) {
  if (!FDok || !Modell()->AnySelected()) return;
  Bearbeite("Lösen", [&](TCommit& c) {
    TM3Model& m = c.Model();
    switch (art) {
      case 1:
        m.SelectedLoeseAbfluss();
        break;
      case 2:
        m.SelectedLoeseZufluesse();
        break;
      case 3:
        m.SelectedLoeseKUE();
        break;
      case 4:
        m.SelectedLoeseGEW();
        break;
      default:
        m.SelectedDeleteAllEdges();
        break;
    }
  });
  Neuzeichnen();
}

namespace {
void JedeAuswahl(TCommit& c, const std::function<void(TCadShape&)>& f) {
  // Each selected shape is announced to the commit before f changes it.
  for (TCadShape* s : c.Model().Selection()) f(*c.Aendern(s->Id));
}
}  // namespace

void TEditor::Fliessrichtung(int wohin) {
  Bearbeite("Fließrichtung",
            [&](TCommit& c) { JedeAuswahl(c, [&](TCadShape& s) { SetAusrichtung(s, wohin); }); });
  SetzeWerkzeug(QString::fromUtf8(kEinzelauswahl));
  Neuzeichnen();
}

void TEditor::Spiegeln(bool horizontal) {
  Bearbeite("Spiegeln", [&](TCommit& c) {
    JedeAuswahl(c, [&](TCadShape& s) {
      if (horizontal)
        s.HGespiegelt = !s.HGespiegelt;
      else
        s.VGespiegelt = !s.VGespiegelt;
    });
  });
  SetzeWerkzeug(QString::fromUtf8(kEinzelauswahl));
  Neuzeichnen();
}

void TEditor::Drehen() {
  Bearbeite("Drehen", [&](TCommit& c) { JedeAuswahl(c, [](TCadShape& s) { t21::Drehen(s); }); });
  SetzeWerkzeug(QString::fromUtf8(kEinzelauswahl));
  Neuzeichnen();
}

void TEditor::NachHintenSetzen() {
  if (!FDok) return;
  // Announced, so that the new drawing order is one undo step.
  Bearbeite("nach hinten setzen", [&](TCommit& c) {
    for (TCadShape* s : c.Model().Selection()) c.Aendern(s->Id);
    c.Model().SelectedNachHintenSetzen();
  });
  Neuzeichnen();
  emit AuswahlGeaendert();
}

void TEditor::Ausblenden() {
  Ansicht(5);
}

void TEditor::GeoReferenzierung() {
  if (!FDok || !Modell()->AnySelected()) return;
  Bearbeite("Rechts- und Hochwerte übernehmen", [&](TCommit& c) {
    // The empty action only announces each selected shape, so the change that follows can be
    // undone.
    JedeAuswahl(c, [](TCadShape&) {});
    c.Model().SelectedGeoReferenzierung();
  });
  if (const TCadShape* s = Modell()->LetzteSelektion()) {
    TAnsicht a = Ans();
    if (MakeVisible(*s, a)) FAnsicht->View().SetOrg(a.OrgX, a.OrgY);
  }
  Neuzeichnen();
}

void TEditor::Ansicht(int art) {
  if (!FDok) return;
  Bearbeite("Ausblenden", [&](TCommit& c) {
    TM3Model& m = c.Model();
    // Every node from index 1 on is announced, since any of them may change visibility.
    for (int i = 1; i < m.Count(); ++i) c.Aendern(m.GetNode(i)->Id);
    switch (art) {
      case 1:
        GrafikElementeAusblenden(m);
        break;
      case 2:
        M3ElementeAusblenden(m);
        break;
      case 3:
        m.KonfigurierteElementeAusblenden();
        break;
      case 4:
        OhneVerbindungAusblenden(m, Ans());
        break;
      case 5:
        SelectedAusblenden(m);
        break;
      default:
        VersteckteEinblenden(m);
        break;
    }
  });
  // The current shape is cleared when it is gone or now hidden.
  if (!Shape(FAktuell) || !Shape(FAktuell)->Visible) FAktuell = 0;
  Gewaehlt(0);
  Neuzeichnen();
  emit AuswahlGeaendert();
}

// ------------------------------------------------------------------ menus

void TEditor::MenuesAnlegen() {
  // Creates an action with an object name; the update pass later finds actions by these names, so
  // a name change must be made in both places.
  auto neu = [this](QMenu* m, const char* name, const char* text, auto&& f) {
    QAction* a = m->addAction(QString::fromUtf8(text));
    a->setObjectName(QString::fromUtf8(name));
    connect(a, &QAction::triggered, this, f);
    return a;
  };
  FObjekt = new QMenu(FFenster);
  FObjekt->setObjectName(QStringLiteral("Objektmenue"));
  // Edits the current shape or else the last selected one.
  neu(FObjekt, "Objekt_Editieren", "Editieren ...", [this] {
    uint64_t id = AktuellerShape();
    if (!id)
      if (const TCadShape* s = Modell()->LetzteSelektion()) id = s->Id;
    if (id) emit EditorOeffnen(id);
  });
  neu(FObjekt, "Objekt_Umbenennen", "Umbenennen...", [this] { Umbenennen(); });
  FObjekt->addSeparator();
  FVerbinden = FObjekt->addMenu(QStringLiteral("Verbinden"));
  FVerbinden->menuAction()->setObjectName(QStringLiteral("Objekt_Verbinden"));
  const std::pair<const char*, TVerbindeModus> modi[] = {
      {"Folgekomponente", TVerbindeModus::Parent},
      {"Klärüberlauf", TVerbindeModus::KUE},
      {"Beckenüberlauf", TVerbindeModus::BUE},
      {"Gewässer", TVerbindeModus::GEW},
      {"Regenschreiber", TVerbindeModus::REG}};
  for (const auto& [text, modus] : modi) {
    const TVerbindeModus m = modus;
    // Choosing an entry only sets the connect mode, and no edit is made yet.
    neu(FVerbinden, (std::string("Verbinden_") + text).c_str(), text, [this, m] { FModus = m; });
  }
  FLoesen = FObjekt->addMenu(QStringLiteral("Lösen "));
  FLoesen->menuAction()->setObjectName(QStringLiteral("Objekt_Loesen"));
  const std::pair<const char*, int> loesen[] = {{"Folgekomponente", 1},  {"Zuflüsse ", 2},
                                                {"Klärüberlauf", 3},     {"Regenschreiber", 3},
                                                {"Beckenüberlauf", 4},   {"Gewässerzuordnung", 4},
                                                {"alle Verbindungen", 5}};
  for (const auto& [text, art] : loesen) {
    const int a = art;
    neu(FLoesen, (std::string("Loesen_") + text).c_str(), text, [this, a] { Loesen(a); });
  }
  FTeilen = FObjekt->addMenu(QStringLiteral("Teilen"));
  FTeilen->menuAction()->setObjectName(QStringLiteral("Objekt_Teilen"));
  const std::pair<const char*, int> teilen[] = {{"Folgekomponente", 1},
                                                {"Klärberlauf", 2},
                                                {"Beckenüberlauf", 4},
                                                {"Gewässerzuordnung", 3},
                                                {"Regenschreiber", 5}};
  for (const auto& [text, sender] : teilen) {
    const int s = sender;
    neu(FTeilen, (std::string("Teilen_") + text).c_str(), text, [this, s] { Teilen(s); });
  }
  FRichtung = FObjekt->addMenu(QStringLiteral("Fließrichtung"));
  FRichtung->menuAction()->setObjectName(QStringLiteral("Objekt_Fliessrichtung"));
  const std::pair<const char*, int> richtung[] = {
      {"unten", 6}, {"rechts", 3}, {"links", 9}, {"oben", 12}};
  for (const auto& [text, w] : richtung) {
    const int r = w;
    neu(FRichtung, (std::string("Richtung_") + text).c_str(), text, [this, r] {
      Fliessrichtung(r);
    })->setCheckable(true);
  }
  FSpiegeln = FObjekt->addMenu(QStringLiteral("Spiegeln"));
  FSpiegeln->menuAction()->setObjectName(QStringLiteral("Objekt_Spiegeln"));
  neu(FSpiegeln, "Spiegeln_horizontal", "horizontal", [this] {
    Spiegeln(true);
  })->setCheckable(true);
  neu(FSpiegeln, "Spiegeln_vertikal", "vertikal", [this] { Spiegeln(false); })->setCheckable(true);
  neu(FObjekt, "Objekt_Ausrichten", "Ausrichten ...", [this] { AusrichtenDialog(); });
  neu(FObjekt, "Objekt_NachHinten", "nach hinten setzen", [this] { NachHintenSetzen(); });
  neu(FObjekt, "Objekt_Ausblenden", "Ausblenden", [this] { Ausblenden(); });
  neu(FObjekt, "Objekt_Loeschen", "Löschen ", [this] { Loeschen(); });
  FObjekt->addSeparator();
  neu(FObjekt, "Objekt_Drucken", "Drucken...", [] {})->setEnabled(false);
  neu(FObjekt, "Objekt_Grafik", "Grafikeigenschaften...", [this] { Grafikeinstellungen(); });
  FObjekt->addSeparator();
  neu(FObjekt, "Objekt_EreignisGrafik", "Ereignis-Grafik", [this] {
    if (const uint64_t id = AktuellerShape()) emit EreignisOeffnen(id, true);
  })->setEnabled(false);
  neu(FObjekt, "Objekt_EreignisTabelle", "Ereignis-Tabelle", [this] {
    if (const uint64_t id = AktuellerShape()) emit EreignisOeffnen(id, false);
  })->setEnabled(false);

  FZeichnung = new QMenu(FFenster);
  FZeichnung->setObjectName(QStringLiteral("Zeichnungsmenue"));
  neu(FZeichnung, "Zeichnung_AlleLoeschen", "alle löschen", [this] { AlleLoeschen(); });
  neu(FZeichnung, "Zeichnung_AlleMarkieren", "alle markieren", [this] { AlleMarkieren(); });
  neu(FZeichnung, "Zeichnung_Einfuegen", "Einfügen", [this] { EinfuegenBei(FMenuePunkt); });
  // Opens the editor for the current shape, or for the root when there is none.
  neu(FZeichnung, "Zeichnung_Wurzel", "geschlossenes Siedlungsgebiet", [this] {
    uint64_t id = AktuellerShape();
    if (!id && Modell() && Modell()->Root()) id = Modell()->Root()->Id;
    if (id) emit EditorOeffnen(id);
  });
}

void TEditor::ObjektMenueAktualisieren() {
  if (!FDok) return;
  TShapeCounter z;
  SelectedCount(*Modell(), z);
  const auto sel = Modell()->Selection();
  auto finde = [this](const char* name) {
    return FObjekt->findChild<QAction*>(QString::fromUtf8(name));
  };
  // Each flag is true when the selection holds at least one shape of a kind that the matching link
  // applies to.
  const bool kue = z.RUE + z.RUB + z.RKB + z.OMA + z.YON + z.EST > 0;
  const bool bue = z.RUE + z.RUB + z.RKB + z.OMA + z.YON > 0;
  const bool gew = z.KER + z.KEM > 0;
  const bool reg = z.KER + z.KEM + z.KES + z.AEO > 0;
  const int verbindbar = z.DOT + z.KES + z.KEM + z.KER + z.RUE + z.RUB + z.RKB + z.KLG + z.OMA +
                         z.EST + z.CON + z.REG + z.REC + z.RAU + z.CIR + z.RRE + z.YON + z.AEO +
                         z.AEK + z.VFL + z.VBE + z.VMU + z.VRI + z.VSC;
  // Editing needs exactly one shape selected.
  finde("Objekt_Editieren")->setEnabled(z.Total == 1);
  for (QMenu* m : {FVerbinden, FLoesen, FTeilen}) m->menuAction()->setEnabled(verbindbar > 0);
  // Dots alone do not enable flow direction: with only dots selected the count is 0.
  FRichtung->menuAction()->setEnabled(verbindbar - z.DOT > 0);
  for (const char* n : {"Verbinden_Klärüberlauf", "Loesen_Klärüberlauf", "Teilen_Klärberlauf"})
    finde(n)->setEnabled(kue);
  for (const char* n :
       {"Verbinden_Beckenüberlauf", "Loesen_Beckenüberlauf", "Teilen_Beckenüberlauf"})
    finde(n)->setEnabled(bue);
  for (const char* n :
       {"Verbinden_Gewässer", "Loesen_Gewässerzuordnung", "Teilen_Gewässerzuordnung"})
    finde(n)->setEnabled(gew);
  for (const char* n : {"Verbinden_Regenschreiber", "Loesen_Regenschreiber"})
    finde(n)->setEnabled(reg);
  // A rain-gauge link is never split.
  finde("Teilen_Regenschreiber")->setEnabled(false);
  const TCadShape* unter = Shape(AktuellerShape());
  // Event entries need the hook to answer true and the current shape to be an element shape.
  const bool ereignis = EreignisMoeglich && EreignisMoeglich() && unter && unter->IsM3Shape();
  finde("Objekt_EreignisGrafik")->setEnabled(ereignis);
  finde("Objekt_EreignisTabelle")->setEnabled(ereignis);
  const TCadShape* letzte = sel.empty() ? nullptr : sel.front();
  // False for an empty selection, so nothing shows as checked then.
  auto alle = [&](auto&& pred) {
    if (sel.empty()) return false;
    for (const TCadShape* s : sel)
      if (!pred(*s)) return false;
    return true;
  };
  finde("Spiegeln_horizontal")
      ->setChecked(letzte && letzte->HGespiegelt &&
                   alle([](const TCadShape& s) { return s.HGespiegelt; }));
  finde("Spiegeln_vertikal")
      ->setChecked(letzte && letzte->VGespiegelt &&
                   alle([](const TCadShape& s) { return s.VGespiegelt; }));
  const std::pair<const char*, int> richtung[] = {
      {"Richtung_unten", 6}, {"Richtung_rechts", 3}, {"Richtung_links", 9}, {"Richtung_oben", 12}};
  for (const auto& [n, w] : richtung) {
    const int r = w;
    // Checked only when every selected shape has that direction.
    finde(n)->setChecked(alle([r](const TCadShape& s) { return s.Ausrichtung == r; }));
  }
}

}  // namespace t21
