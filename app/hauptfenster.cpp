/*
 * The main window holds several open projects and shows one at a time. FModelle keeps each
 * document with its observer, menu entry, change count and saved view settings, and FAktuell
 * indexes the shown one. Anzeigen passes that project to the drawing view, editor, element list,
 * result bar, caption and status bar. Changes arrive through the observer registered in Aufnehmen
 * and go to Geaendert, which refreshes the display only for the shown project. A small overview
 * drawing marks the visible part with a frame that can be dragged to move the view; the start work
 * runs once, queued after the first show.
 */
#include "app/hauptfenster.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QShortcut>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/basis/dialoge.h"
#include "app/basis/einstellungen.h"
#include "app/basis/hilfe.h"
#include "app/basis/rad.h"
#include "app/basis/texte.h"
#include "app/basis/zahlenformat.h"
#include "app/editor/editor.h"
#include "app/editor/editordialoge.h"
#include "app/editor/symbole.h"
#include "app/editor/uebersicht.h"
#include "app/ereignis/ereignisfenster.h"
#include "app/ereignis/kalibrierung.h"
#include "app/ergebnisleiste.h"
#include "app/formulare/elementdialog.h"
#include "app/formulare/musterform.h"
#include "app/infobox.h"
#include "app/simulation/simulationsfenster.h"
#include "app/vorschau/auswahldialog.h"
#include "app/werkzeuge/werkzeuge.h"
#include "cad/geometrie.h"
#include "document/dokument.h"
#include "model/net.h"
#include "painting/bildexport.h"
#include "painting/zeichenansicht.h"
#include "storage/altprojekt.h"
#include "storage/datenpaket.h"
#include "storage/export_csv.h"
#include "storage/export_xlsx.h"
#include "storage/projektdatei.h"
#include "storage/tabelle.h"

namespace t21 {

namespace {

// Reads the default hydrographs of the program folder into r; false when
// the folder holds neither file (a file that cannot be read is skipped).
bool GanglinienLesen(const QString& ordner, TReferenzListen& r) {
  bool gelesen = false;
  // A file that is missing or cannot be read returns without touching r, so that list keeps what r
  // held. gelesen turns true only when a file actually filled r.
  auto lies = [&](const char* name, int von, int bis, auto&& setze) {
    const std::string datei = DateiSuchen(S(QDir(ordner).filePath(QString::fromUtf8(name))));
    if (datei.empty()) return;
    std::string fehler;
    TPaketLesen lesen;
    lesen.Dezimalkomma = true;
    auto t = LiesPaket(datei, fehler, &lesen);
    if (!t) return;
    setze(*t, von, bis);
    gelesen = true;
  };
  // Columns H0 to H23 fill the 24 values of a row at index h - von, so H0 lands in w[0]. The list
  // is cleared first, so the file replaces the entries instead of adding to them.
  lies("TWGanglinien.XML", 0, 23, [&](const TTabelle& t, int von, int bis) {
    r.SWGanglinien.Eintraege.clear();
    for (int z = 0; z < t.Anzahl(); ++z) {
      std::array<double, 24> w{};
      for (int h = von; h <= bis; ++h)
        w[static_cast<size_t>(h - von)] = AlsZahl(t.Wert(z, "H" + std::to_string(h)));
      r.SWGanglinien.AddGL(AlsText(t.Wert(z, "NAME")), w);
    }
  });
  // Here H1 to H12 fill the 12 values, and H1 goes to w[0] because von is 1.
  lies("FWGanglinien.XML", 1, 12, [&](const TTabelle& t, int von, int bis) {
    r.FWGanglinien.Eintraege.clear();
    for (int z = 0; z < t.Anzahl(); ++z) {
      std::array<double, 12> w{};
      for (int h = von; h <= bis; ++h)
        w[static_cast<size_t>(h - von)] = AlsZahl(t.Wert(z, "H" + std::to_string(h)));
      r.FWGanglinien.AddGL(AlsText(t.Wert(z, "NAME")), w);
    }
  });
  return gelesen;
}

}  // namespace

TMainFrm::TMainFrm(TDialoge& dialoge, QString programmordner, QWidget* parent)
    : QMainWindow(parent), FDialoge(dialoge), FProgrammordner(std::move(programmordner)) {
  setObjectName(QStringLiteral("TMainFrm"));
  // An empty folder falls back to the executable's folder; cleanPath normalises the path either
  // way.
  if (FProgrammordner.isEmpty()) FProgrammordner = QCoreApplication::applicationDirPath();
  FProgrammordner = QDir::cleanPath(FProgrammordner);
  // The program's own files are written beside the program where that is
  // allowed, else into the user's data folder.
  FDatenordner = FProgrammordner;
  // mkpath creates the data folder when it is missing, so later writes there have a folder to go
  // into.
  if (!QFileInfo(FProgrammordner).isWritable()) {
    FDatenordner = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(FDatenordner);
  }
  setWindowTitle(QString::fromUtf8(kTitel));
  RadNurMitFokus();

  // The drawing beside the side panel with element list, result bar and
  // overview.
  auto* teiler = new QSplitter(this);
  teiler->setObjectName(QStringLiteral("Teiler"));
  FAnsicht = new TZeichenAnsicht(teiler);
  FAnsicht->setObjectName(QStringLiteral("Zeichnung"));
  auto* seite = new QWidget(teiler);
  auto* seitenLayout = new QVBoxLayout(seite);
  seitenLayout->setContentsMargins(2, 2, 2, 2);
  FElementBox = new QComboBox(seite);
  FElementBox->setObjectName(QStringLiteral("ElementBox"));
  FElementBox->setToolTip(QStringLiteral("alphabetisch geordnete Elementliste"));
  seitenLayout->addWidget(FElementBox);
  FErgebnis = new TErgebnisleiste(seite);
  seitenLayout->addWidget(FErgebnis, 1);
  FUebersicht = new TZeichenAnsicht;
  FUebersicht->setObjectName(QStringLiteral("Navigator"));
  FUebersicht->setToolTip(QStringLiteral("Navigator"));
  FUebersicht->setFixedHeight(110);
  FErgebnis->SetzeNavigator(FUebersicht);
  // The frame is a rectangle named "Ausschnitt" in a model of its own, kept apart from the
  // projects; UebersichtAktualisieren and Navigator find it by that name.
  if (TCadShape* r = FUebersichtModell.CreateShape("REC", "Ausschnitt", 0, 0)) {
    r->Brush.Color = 0x0000FF;  // red
    r->Brush.Style = 0;         // solid
  }
  // The overview shows the current drawing small with the frame over it.
  FUebersicht->View().SetOrgZoom(0, 0, 1);
  FUebersicht->View().SetShowGrid(false);
  // The overlay paints the current project and the frame each time the overview is drawn; with no
  // project open it gets a null model.
  FUebersicht->Overlay = [this](QPainter& p) {
    if (const TCadShape* r = FUebersichtModell.GetNode("Ausschnitt"))
      MaleUebersicht(p, Aktuell() ? &Aktuell()->Model() : nullptr, *r, FUebersicht->View());
  };
  // Mouse events on the overview go through eventFilter to Navigator.
  FUebersicht->installEventFilter(this);
  FUebersicht->setMouseTracking(false);
  FEditor = new TEditor(FAnsicht, FDialoge, this);
  teiler->addWidget(FAnsicht);
  teiler->addWidget(seite);
  teiler->setStretchFactor(0, 1);
  teiler->setStretchFactor(1, 0);
  teiler->setSizes({880, 290});
  setCentralWidget(teiler);

  // Each entry is a caption label followed by a sunken value label. Only the value labels go into
  // FStatusFelder, in this order, and Statusleiste and Statusfeld index them by position (0 mouse,
  // 1 element, through 8 changes).
  for (const char* titel : {"Maus", "Element", "X1", "Y1", "X2", "Y2", "Zoom", "Anzahl", "Änd."}) {
    statusBar()->addWidget(new QLabel(QString::fromUtf8(titel), this));
    auto* wert = new QLabel(this);
    wert->setFrameShape(QFrame::Panel);
    wert->setFrameShadow(QFrame::Sunken);
    wert->setObjectName(QStringLiteral("Status_") + QString::fromUtf8(titel));
    statusBar()->addWidget(wert);
    FStatusFelder.push_back(wert);
  }

  // The menus are built before the loop below, which collects the view and toolbar check actions
  // by their object names.
  MenuesAnlegen();
  Verbinden();
  FElementBox->setFocus();
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this,
          [this] { ZeigeHilfe(this, QStringLiteral("hauptfenster")); });
  resize(1180, 800);
  // Size, splitter, the view's check items and the last folder are kept
  // from the last session.
  QList<QAction*> schalter;
  for (QAction* a : findChildren<QAction*>())
    if (a->isCheckable() && (a->objectName().startsWith(QLatin1String("Ansicht_")) ||
                             a->objectName().startsWith(QLatin1String("Werkzeugleiste_"))))
      schalter << a;
  new TFensterGedaechtnis(*this, teiler, schalter, FDialoge);
}

// The element list, the result bar, the editor and the drawing tell the
// window what happened.
void TMainFrm::Verbinden() {
  // Choosing an element selects it in the drawing too; a double click on
  // the name opens its editor. The name is not typed in: the list offers
  // the project's elements only.
  FElementBox->setEditable(true);
  FElementBox->setInsertPolicy(QComboBox::NoInsert);
  FElementBox->lineEdit()->setReadOnly(true);
  FElementBox->lineEdit()->installEventFilter(this);
  // ElementlisteFuellen and KnotenClick set the index from code and raise FFuelleListe, so those
  // changes are not taken as a user's choice. Index -1 comes from clearing the list.
  connect(FElementBox, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (FFuelleListe || i < 0) return;
    const uint64_t id = FElementBox->itemData(i).toULongLong();
    FEditor->ElementGewaehlt(id);
    KnotenClick(id);
  });
  connect(FErgebnis, &TErgebnisleiste::ReiterGewechselt, this, &TMainFrm::ShowResults);
  FElementBox->installEventFilter(this);
  FEditor->TitelblockFuellen = [this](TCadShape& s) { s.Val = TitelblockWert(); };
  connect(FEditor, &TEditor::KnotenGewaehlt, this, [this](uint64_t id) { KnotenClick(id); });
  connect(FEditor, &TEditor::EditorOeffnen, this,
          [this](uint64_t id) { ElementDialogOeffnen(id); });
  // Events can be opened only while the current project has a long-term run.
  FEditor->EreignisMoeglich = [this] { return Langzeitlauf(Aktuell()) != nullptr; };
  connect(FEditor, &TEditor::EreignisOeffnen, this,
          [this](uint64_t id, bool grafik) { EreignisOeffnen(id, grafik); });
  connect(FEditor, &TEditor::WerkzeugGewechselt, this, [this](const QString& w) {
    // The matching toolbar action is "Knopf_" plus the tool name; a name without an action is
    // ignored.
    if (QAction* a = Aktion(QStringLiteral("Knopf_") + w)) a->setChecked(true);
  });
  connect(FEditor, &TEditor::Maus, this, [this](double x, double y, uint64_t s) {
    FMausX = x;
    FMausY = y;
    FMausShape = s;
    Statusleiste();
  });
  connect(FEditor, &TEditor::AuswahlGeaendert, this, [this] {
    Statusleiste();
    Befehle();
    UebersichtAktualisieren();
  });
  // The editor's hints (why a link is refused, what a drag links); whole as
  // the status bar's tooltip where the window is too narrow for them.
  connect(FEditor, &TEditor::Hinweis, this, [this](const QString& t) {
    if (t.isEmpty())
      statusBar()->clearMessage();
    else
      statusBar()->showMessage(t);
    statusBar()->setToolTip(t);
  });
  connect(FAnsicht, &TZeichenAnsicht::AnsichtGeaendert, this, [this] {
    UebersichtAktualisieren();
    Statusleiste();
  });
}

TMainFrm::~TMainFrm() {
  // The static street table of TMusterForm points into FStrassen, which goes with this window, so
  // the pointer is cleared first.
  if (FTabellenOffen) TMusterForm::SetzeStrassentabelle(nullptr);
  // The event windows observe their documents: they go first.
  TFormEreignisChart::SchliesseAlle(this);
  delete FKalibrierung;
  // Each observer is removed before the documents go, so the lambdas from Aufnehmen, which capture
  // this window, are no longer called.
  for (TOffen& o : FModelle) o.Dok->Abmelden(o.Beobachter);
  // The editor ends what it has in progress while the documents and the
  // drawing view still exist.
  delete FEditor;
  FEditor = nullptr;
  // The view is a child widget and outlives the members, so FModelle's documents are destroyed
  // while it still exists; detaching it here keeps it from holding their model.
  FAnsicht->SetModel(nullptr);
}

// Null while no project is open, or for any index outside FModelle.
TDokument* TMainFrm::Aktuell() const {
  return FAktuell >= 0 && FAktuell < ModellAnzahl()
             ? FModelle[static_cast<size_t>(FAktuell)].Dok.get()
             : nullptr;
}

QAction* TMainFrm::Aktion(const QString& name) const {
  return findChild<QAction*>(name);
}

void TMainFrm::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // The start is queued so that it runs once the window is on screen; FGestartet keeps later show
  // events from starting it again.
  if (!FGestartet) {
    FGestartet = true;
    QMetaObject::invokeMethod(
        this, [this] { Starte(true); }, Qt::QueuedConnection);
  }
}

void TMainFrm::Starte(bool infoBox) {
  FGestartet = true;
  // Nothing happens once a project is open. Otherwise the info box is shown if asked, the
  // program's tables are opened once, then the start file is opened, or a new project when there
  // is none or it fails.
  if (ModellAnzahl() > 0) return;
  if (infoBox) Info(true);
  if (!FTabellenOffen) {
    FAdresse.Oeffnen(FProgrammordner, FDatenordner);
    FStrassen.Oeffnen(FProgrammordner, FDatenordner);
    TMusterForm::SetzeStrassentabelle(&FStrassen.Tabelle());
    FTabellenOffen = true;
    TReferenzListen r = StandardReferenzListen();
    // The hydrographs from the files replace the program references only when at least one file
    // was read.
    if (GanglinienLesen(FProgrammordner, r)) FProgrammReferenz = std::move(r);
  }
  // Screens of more than 96 dpi are scaled by Qt itself (the drawing and
  // the lists in device-independent pixels), so large fonts need no warning.
  if (!FStartdatei.isEmpty() && Oeffne(FStartdatei)) return;
  Datei_NeuClick();
}

bool TMainFrm::eventFilter(QObject* o, QEvent* e) {
  // The arrow keys and Delete of the element list edit the drawing.
  if (o == FElementBox && e->type() == QEvent::KeyPress &&
      FEditor->Taste(static_cast<QKeyEvent*>(e)))
    return true;
  // The name field does not take the window's keys (Ctrl+C copies the
  // selection, not the name).
  if (o == FElementBox && e->type() == QEvent::ShortcutOverride) {
    // Ignoring the override and returning true keeps the box from claiming the key, so the
    // window's shortcut fires instead.
    e->ignore();
    return true;
  }
  if (o == FElementBox->lineEdit() && e->type() == QEvent::MouseButtonDblClick &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    if (TDokument* d = Aktuell()) ElementDialogOeffnen(d->Auswahl().Aktuell);
    return true;
  }
  if (o == FUebersicht && Navigator(e)) return true;
  return QMainWindow::eventFilter(o, e);
}

void TMainFrm::UebersichtAktualisieren() {
  TDokument* d = Aktuell();
  TCadShape* frame = FUebersichtModell.GetNode("Ausschnitt");
  if (!d || !frame) return;
  const TCadView& v = FAnsicht->View();
  const double kz = v.Ansicht().KehrwertZoom();
  // The visible width and height in drawing units: pixels times the reciprocal zoom, so 800 pixels
  // at kz 0,5 give 400 units.
  const double bx = v.Width() * kz, by = v.Height() * kz;
  TAusdehnung e = GetExt(d->Model(), false);
  // An empty model (MinX above MaxX) starts from the visible rectangle alone. The extent is then
  // widened to include the visible part, so the frame always fits in the overview.
  if (e.MinX > e.MaxX) e = {v.OrgX(), v.OrgY(), v.OrgX() + bx, v.OrgY() + by};
  e.MinX = std::min(e.MinX, v.OrgX());
  e.MinY = std::min(e.MinY, v.OrgY());
  e.MaxX = std::max(e.MaxX, v.OrgX() + bx);
  e.MaxY = std::max(e.MaxY, v.OrgY() + by);
  const double w = e.MaxX - e.MinX, h = e.MaxY - e.MinY;
  const TCadView& u = FUebersicht->View();
  // A zero-sized extent, or an overview without a size yet, leaves it unchanged and avoids
  // dividing by zero.
  if (!(w > 0) || !(h > 0) || u.Width() <= 0 || u.Height() <= 0) return;
  // The smaller scale fits the whole extent: an extent of 1000 by 500 in a 200 by 110 overview
  // gives 0,2 and 0,22, so 0,2 is used.
  const double zo = std::min(u.Width() / w, u.Height() / h);
  // The frame shows exactly the visible part of the drawing.
  frame->X1 = v.OrgX();
  frame->Y1 = v.OrgY();
  frame->X2 = v.OrgX() + bx;
  frame->Y2 = v.OrgY() + by;
  FUebersicht->View().SetOrgZoom(e.MinX, e.MinY, zo);
  FUebersicht->Neuzeichnen();
}

bool TMainFrm::Navigator(QEvent* e) {
  TCadShape* frame = FUebersichtModell.GetNode("Ausschnitt");
  if (!frame || !Aktuell()) return false;
  const TAnsicht& a = FUebersicht->View().Ansicht();
  switch (e->type()) {
    case QEvent::MouseButtonPress: {
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() != Qt::LeftButton) return false;
      const QPoint p = m->position().toPoint();
      // The frame is picked on its area.
      FNavigatorZug = PointInShape(*frame, a, {p.x(), p.y()});
      FNavigatorLetzter = p;
      return true;
    }
    case QEvent::MouseMove: {
      if (!FNavigatorZug) return false;
      const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
      // The frame moves by the mouse delta in overview pixels, and the main view's origin follows
      // the frame's corner, so dragging the frame scrolls the drawing.
      Bewege(*frame, a, p.x() - FNavigatorLetzter.x(), p.y() - FNavigatorLetzter.y());
      FNavigatorLetzter = p;
      FAnsicht->View().SetOrg(frame->X1, frame->Y1);
      FUebersicht->Neuzeichnen();
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (!FNavigatorZug) return false;
      FNavigatorZug = false;
      FAnsicht->View().SetOrg(frame->X1, frame->Y1);
      // On release the overview is refitted, because the view may now show ground outside the
      // former extent.
      UebersichtAktualisieren();
      return true;
    default:
      return false;
  }
}

QString TMainFrm::Anzeigename(const TDokument& d) const {
  return Q(d.DateiName());
}

void TMainFrm::Aufnehmen(std::unique_ptr<TDokument> d) {
  // The view settings of the project being left are saved so that Umschalten can restore them.
  if (Aktuell()) FModelle[static_cast<size_t>(FAktuell)].Ansicht = FAnsicht->View().Einstellungen();
  TOffen o;
  TDokument* p = d.get();
  o.Dok = std::move(d);
  // Changes reach the editor only while this document is shown, but they always go to Geaendert
  // for counting.
  o.Beobachter = p->Beobachte([this, p](const TAenderung& a) {
    if (p == Aktuell()) FEditor->Bemerke(a);
    Geaendert(p);
  });
  o.Eintrag = new QAction(Anzeigename(*p), this);
  o.Eintrag->setCheckable(true);
  connect(o.Eintrag, &QAction::triggered, this, [this, p] {
    for (int i = 0; i < ModellAnzahl(); ++i)
      if (&Modell(i) == p) Umschalten(i);
  });
  FModelleMenue->addAction(o.Eintrag);
  // A project read from an older folder is changed from the start.
  o.Aenderungen = p->Modified() ? 1 : 0;
  FModelle.push_back(std::move(o));
  FAktuell = ModellAnzahl() - 1;
  Anzeigen();
}

void TMainFrm::Umschalten(int index) {
  if (index < 0 || index >= ModellAnzahl() || index == FAktuell) return;
  // Each project keeps its own view: origin, zoom, grid and link displays.
  if (Aktuell()) FModelle[static_cast<size_t>(FAktuell)].Ansicht = FAnsicht->View().Einstellungen();
  FAktuell = index;
  TOffen& o = FModelle[static_cast<size_t>(FAktuell)];
  // A project without saved settings keeps the view as it currently is.
  if (o.Ansicht) {
    FAnsicht->View().UebernimmEinstellungen(*o.Ansicht);
    AnsichtsschalterZeigen(*o.Ansicht);
  }
  Anzeigen();
}

// Shows the current project: drawing, element list, result bar, caption.
void TMainFrm::Anzeigen() {
  TDokument* d = Aktuell();
  FAnsicht->SetModel(d ? &d->Model() : nullptr);
  FEditor->SetzeDokument(d);
  FAnsicht->Neuzeichnen();
  for (int i = 0; i < ModellAnzahl(); ++i)
    FModelle[static_cast<size_t>(i)].Eintrag->setChecked(i == FAktuell);
  ElementlisteFuellen();
  Beschriftung();
  ShowResults();
  Statusleiste();
  Befehle();
}

void TMainFrm::Geaendert(TDokument* d) {
  // Each notice while the document is modified adds one; a notice while it is unmodified resets
  // the count to 0.
  for (TOffen& o : FModelle)
    if (o.Dok.get() == d) o.Aenderungen = d->Modified() ? o.Aenderungen + 1 : 0;
  // For a project in the background only the commands are updated, since the drawing and the lists
  // show another project.
  if (d != Aktuell()) {
    Befehle();
    return;
  }
  FAnsicht->Neuzeichnen();
  ElementlisteFuellen();
  ShowResults();
  Beschriftung();
  Statusleiste();
  Befehle();
  UebersichtAktualisieren();
}

void TMainFrm::ElementlisteFuellen() {
  FFuelleListe = true;
  FElementBox->clear();
  TDokument* d = Aktuell();
  if (d) {
    const TM3Model& m = d->Model();
    std::vector<std::pair<QString, uint64_t>> eintraege;
    for (int i = 0; i < m.Count(); ++i) {
      const TCadShape* s = m.GetNode(i);
      if (s && s->IsM3Shape()) eintraege.emplace_back(Q(s->Name), s->Id);
    }
    // The names are sorted with the locale's string comparison, not by code point.
    std::sort(eintraege.begin(), eintraege.end(), [](const auto& a, const auto& b) {
      return QString::localeAwareCompare(a.first, b.first) < 0;
    });
    for (auto& [name, id] : eintraege)
      FElementBox->addItem(name, QVariant::fromValue<qulonglong>(id));
    // The current element, else the last shape if it is selected, else the root.
    uint64_t aktuell = d->Auswahl().Aktuell;
    // When the current id no longer exists, the fallback id is written back into the selection; it
    // is 0 when the model has no root.
    if (!m.GetNodeById(aktuell)) {
      const TCadShape* letzte = m.Count() > 0 ? m.GetNode(m.Count() - 1) : nullptr;
      aktuell = letzte && m.IsSelected(letzte) ? letzte->Id : (m.Root() ? m.Root()->Id : 0);
      d->Auswahl().Aktuell = aktuell;
    }
    // findData gives -1 for an id that is not listed, such as a selected graphic shape, which
    // leaves the box without a current entry.
    FElementBox->setCurrentIndex(FElementBox->findData(QVariant::fromValue<qulonglong>(aktuell)));
  }
  FFuelleListe = false;
}

void TMainFrm::KnotenClick(uint64_t id) {
  TDokument* d = Aktuell();
  if (!d) return;
  // The element list holds network shapes only: a graphic shape shows the root.
  const TCadShape* s = d->Model().GetNodeById(id);
  if ((!s || !s->IsM3Shape()) && d->Model().Root()) id = d->Model().Root()->Id;
  d->Auswahl().Aktuell = id;
  // The flag keeps this index change from going back to the editor and to KnotenClick.
  FFuelleListe = true;
  FElementBox->setCurrentIndex(FElementBox->findData(QVariant::fromValue<qulonglong>(id)));
  FFuelleListe = false;
  ShowResults();
  Statusleiste();
}

void TMainFrm::ShowResults() {
  TDokument* d = Aktuell();
  if (!d) return;
  const TM3Model& m = d->Model();
  const TElement* e = m.CurrentElement();
  // With a current element the bar gets that element's inflow from the document; otherwise it gets
  // the model's inflow and no element.
  if (e) {
    FErgebnis->Zeige(e, d->Zufluss(d->Auswahl().Aktuell), m.Netz());
  } else {
    FErgebnis->Zeige(nullptr, m.Zufluss(), m.Netz());
  }
}

void TMainFrm::Beschriftung() {
  TDokument* d = Aktuell();
  QString t = QString::fromUtf8(kTitel);
  // "[*]" is where Qt shows the modified mark that setWindowModified sets.
  if (d) t += QStringLiteral(" - ") + Anzeigename(*d) + QStringLiteral("[*]");
  setWindowTitle(t);
  setWindowModified(d && d->Modified());
  // File choices open in the project's folder; a new project has none.
  const QString name = d ? Q(d->DateiName()) : QString();
  // A project whose file lies in the program folder gives no project folder, just like a new
  // project.
  FDialoge.SetzeProjektordner(d && !IstProgrammordner(name) ? QFileInfo(name).absolutePath()
                                                            : QString());
  for (TOffen& o : FModelle) o.Eintrag->setText(Anzeigename(*o.Dok));
}

void TMainFrm::Statusleiste() {
  TDokument* d = Aktuell();
  if (!d) {
    for (QLabel* l : FStatusFelder) l->clear();
    return;
  }
  const TM3Model& m = d->Model();
  const TCadShape* s = m.GetNodeById(FMausShape);
  double k[4] = {0, 0, 0, 0};
  // For a polyline the first two vertices are shown as X1/Y1 and X2/Y2; a line with a single
  // vertex shows zeros for the second pair.
  if (s && IstKlasse(*s, "POL") && !s->Koordinaten.empty()) {
    k[0] = s->Koordinaten[0].X;
    k[1] = s->Koordinaten[0].Y;
    if (s->Koordinaten.size() > 1) {
      k[2] = s->Koordinaten[1].X;
      k[3] = s->Koordinaten[1].Y;
    }
  } else if (s) {
    k[0] = s->X1;
    k[1] = s->Y1;
    k[2] = s->X2;
    k[3] = s->Y2;
  }
  // With no shape under the mouse the element field shows the root's name. The count field shows
  // the selected shapes over the count minus one, so 3 selected of 11 shapes reads "3 / 10".
  const QStringList werte = {ZahlText(FMausX) + QStringLiteral(" / ") + ZahlText(FMausY),
                             s ? Q(s->Name) : QString::fromUtf8(kWurzelName),
                             ZahlText(k[0]),
                             ZahlText(k[1]),
                             ZahlText(k[2]),
                             ZahlText(k[3]),
                             ZahlText(FAnsicht->View().Zoom()),
                             QStringLiteral("%1 / %2")
                                 .arg(static_cast<int>(m.Auswahl.Ids().size()))
                                 .arg(std::max(0, m.Count() - 1)),
                             QString::number(FModelle[static_cast<size_t>(FAktuell)].Aenderungen)};
  for (size_t i = 0; i < FStatusFelder.size() && i < static_cast<size_t>(werte.size()); ++i)
    FStatusFelder[i]->setText(werte[static_cast<int>(i)]);
}

// An index outside the fields gives an empty text.
QString TMainFrm::Statusfeld(int i) const {
  return i >= 0 && i < static_cast<int>(FStatusFelder.size())
             ? FStatusFelder[static_cast<size_t>(i)]->text()
             : QString();
}

void TMainFrm::Befehle() {
  TDokument* d = Aktuell();
  // The two check items show the current project's settings.
  if (d) {
    Aktion("Bearbeiten_EditorAutomatischClick")->setChecked(d->Model().AutoOeffnen);
    Aktion("Bearbeiten_AmRasterClick")->setChecked(d->Model().AmRasterAusrichten);
  }
  // Undo and redo name their step.
  Aktion("Bearbeiten_RueckgaengigClick")
      ->setText(d && d->KannRueckgaengig()
                    ? QStringLiteral("&Rückgängig: ") + Q(d->RueckgaengigTitel())
                    : QStringLiteral("&Rückgängig"));
  Aktion("Bearbeiten_WiederholenClick")
      ->setText(d && d->KannWiederholen()
                    ? QStringLiteral("&Wiederherstellen: ") + Q(d->WiederholenTitel())
                    : QStringLiteral("&Wiederherstellen"));
  // Every command with a rule: by the selection, the clipboard, the steps.
  FAktionen.Freigeben();
}

void TMainFrm::Ansichtsschalter() {
  TCadView& v = FAnsicht->View();
  // The view menu's check states go to the drawing view; AnsichtsschalterZeigen does the reverse
  // when switching projects.
  v.SetShowParent(Aktion("Ansicht_AbflussClick")->isChecked());
  v.SetShowKUE(Aktion("Ansicht_KUEClick")->isChecked());
  v.SetShowBUE(Aktion("Ansicht_BUEClick")->isChecked());
  v.SetShowGEW(Aktion("Ansicht_GEWClick")->isChecked());
  v.SetShowREG(Aktion("Ansicht_REGClick")->isChecked());
  v.SetShowGrid(Aktion("Ansicht_RasterClick")->isChecked());
}

void TMainFrm::AnsichtsschalterZeigen(const TAnsichtEinstellungen& a) {
  Aktion("Ansicht_AbflussClick")->setChecked(a.ShowParent);
  Aktion("Ansicht_KUEClick")->setChecked(a.ShowKUE);
  Aktion("Ansicht_GEWClick")->setChecked(a.ShowGEW);
  Aktion("Ansicht_BUEClick")->setChecked(a.ShowBUE);
  Aktion("Ansicht_REGClick")->setChecked(a.ShowREG);
  Aktion("Ansicht_RasterClick")->setChecked(a.ShowGrid);
}

}  // namespace t21
