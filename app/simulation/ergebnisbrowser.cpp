/*
 * Shows a simulation run in a splitter: a tree of page titles on the left, a stack of pages on the
 * right, plus a summary page and a separate animation page. Each kSeiten entry becomes one
 * heap-held TSeite with its own model, table view, selection lists and value filter, and one tree
 * item holding the stack index of its page. LaufUebernehmen or LadenDialog replace FErgebnisse and
 * FEingabe, then run AusReport, ZeigeTabellen, FillBoxes and InitAnimation in that order, each
 * reading what the step before set. Every list or filter change goes through SeiteAnwenden; copy,
 * export and reports read that filter back from the page's model.
 */
#include "app/simulation/ergebnisbrowser.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStackedWidget>
#include <QSvgGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "app/basis/dialoge.h"
#include "app/basis/zahlenformat.h"
#include "app/vorschau/auswahldialog.h"
#include "app/vorschau/druckvorschau.h"
#include "cad/arten.h"
#include "document/dokument.h"
#include "report/ergebnisbericht.h"
#include "simulation/ereignis.h"
#include "storage/export_csv.h"
#include "storage/export_xlsx.h"

namespace t21 {

namespace {

namespace fs = std::filesystem;

// Which selection list a page has.
enum class TListe {
  // Keine gives a page no element list. Every other value makes BaueFilter build an Elemente box,
  // whose entry 0 is the text from AlleText.
  Keine,
  Elemente,
  Bauwerke,
  Netze,
  Einleitungsstellen,
  Klaeranlagen,
  Regenschreiber
};

struct TSeitenArt {
  int Schluessel;  // of its report section; 0: none
  const char* Titel;
  const char* Tabelle;  // a result table or a table of the input echo
  TListe Liste;
  // Zeitraum and Ereignis each add a year list or an event list to the page. Bewertung puts the
  // table above charts through BaueBewertung instead of letting it fill the page.
  bool Zeitraum, Ereignis, Bewertung;
};

// The order here is the order of the pages in the stack and under their tree groups. Titles are
// the key for Seite, ZeigeSeite and the button slots, so no two entries share a title. The key
// sorts an entry into a group, and it names the report section that the page's button prints.
const TSeitenArt kSeiten[] = {
    {1, "Fehler, Warnungen und Hinweise", "CDSFehler", TListe::Keine, false, false, false},
    {2, "Report der Simulation", "CDSReport", TListe::Keine, false, false, false},
    {3, "Niederschlags-Abfluss-Ereignisse", "CDSEreignisse", TListe::Keine, false, false, false},
    {5, "System", "CDSBilSystem", TListe::Elemente, false, false, false},
    {6, "Netze Trockenwetter", "CDSKEZTW", TListe::Netze, false, false, false},
    {7, "Netze Regenwasser", "CDSKEZRW", TListe::Netze, false, false, false},
    {8, "Netze Konzentrationen", "CDSKEZC", TListe::Netze, false, false, false},
    {9, "Netze Schmutzwasser-Ganglinien", "TWGanglinien", TListe::Keine, false, false, false},
    {10, "Netze Fremdwasser-Ganglinien", "FWGanglinien", TListe::Keine, false, false, false},
    {11, "Einzugsgebiete", "CDSBilFlaechen", TListe::Elemente, false, false, false},
    {12, "Bauwerke", "CDSBilBauwerke", TListe::Bauwerke, false, false, false},
    {13, "Maßnahmen Abbauleistung", "CDSOMAETA", TListe::Bauwerke, false, false, false},
    {14, "Kläranlagen Abbauleistung", "CDSKLGETA", TListe::Klaeranlagen, false, false, false},
    {15, "Gewässer Hydrologie", "CDSESTHydrologie", TListe::Einleitungsstellen, false, false,
     false},
    {16, "Gewässer Hydraulik", "CDSESTHydraulik", TListe::Einleitungsstellen, false, false, false},
    {17, "Gewässer Güte", "cdsEstGuete", TListe::Einleitungsstellen, false, false, false},
    {18, "Wiederbesiedlunspotential Verf. 2", "CDSWBP", TListe::Einleitungsstellen, false, false,
     false},
    {19, "Wiederbesiedlunspotential Verf. 1", "CDSWBP1", TListe::Einleitungsstellen, false, false,
     false},
    {20, "Regenschreiber", "CDSREG1", TListe::Regenschreiber, false, false, false},
    {0, "Natürliche Flächen", "CDSBilAEO", TListe::Elemente, false, false, false},
    {0, "Hydrologische Einheiten", "CDSBilHRU", TListe::Elemente, false, false, false},
    {39, "Bewirtschaftungs-Scripts", "CDSScripts", TListe::Elemente, false, false, false},
    {22, "Hydrologie Einzugsgebiete", "CDSSumKEZ", TListe::Netze, true, false, false},
    {23, "Hydrologie QTZ-A 3-2", "CDSSumA128", TListe::Bauwerke, true, false, false},
    {24, "Hydrologie Maßnahmen", "CDSSumOMA", TListe::Bauwerke, true, false, false},
    {25, "Hydrologie Gewässer", "CDSSumEST", TListe::Einleitungsstellen, true, false, false},
    {26, "Hydrologie Kläranlagen", "CDSSUMKLG", TListe::Klaeranlagen, true, false, false},
    {27, "Hydrologie Regenschreiber", "CDSSumREG", TListe::Regenschreiber, true, false, false},
    {29, "Frachten Bauwerke", "CDSFrachtenBauwerke", TListe::Bauwerke, true, false, false},
    {30, "Frachten Gewässer", "CDSFrachtenGewaesser", TListe::Einleitungsstellen, true, false,
     false},
    {31, "Ereignisse Bauwerke", "CDSEreignisseBauwerke", TListe::Bauwerke, true, true, false},
    {32, "Ereignisse Gewässer", "CDSEreignisseGewaesser", TListe::Einleitungsstellen, true, true,
     false},
    {34, "Extrem- und Mittelwerte", "CDSESTEreignisse", TListe::Einleitungsstellen, false, true,
     false},
    {36, "Auswertung Hydrologie", "CDSHDAbfluss", TListe::Einleitungsstellen, false, false, true},
    {37, "Auswertung Stoffe", "CDSHDAuswertung", TListe::Einleitungsstellen, false, false, true},
};

// Compares the page's table name with the literal by content, so two equal strings at different
// addresses still match.
bool Ist(const TSeitenArt* a, const char* tabelle) {
  return std::string_view(a->Tabelle) == tabelle;
}

// The text of entry 0 of a page's element list. SeiteAnwenden reads index 0 as "no element
// filter". TListe::Elemente and Keine both fall to the default text.
QString AlleText(TListe l) {
  switch (l) {
    case TListe::Bauwerke:
      return QStringLiteral("<alle Bauwerke>");
    case TListe::Netze:
      return QStringLiteral("<alle Netze>");
    case TListe::Einleitungsstellen:
      return QStringLiteral("<alle Einleitungsstellen>");
    case TListe::Klaeranlagen:
      return QStringLiteral("<alle Kläranlagen>");
    case TListe::Regenschreiber:
      return QStringLiteral("<alle Regenschreiber>");
    default:
      return QStringLiteral("<alle Elemente>");
  }
}

// The group entries and the type codes of their kinds ("***": the rows of
// the whole system).
struct TGruppe {
  // Text is the entry shown in an element list. Typen are the type codes stored as that entry's
  // item data, which SeiteAnwenden turns into a group filter.
  const char* Text;
  std::vector<std::string> Typen;
};
// Type codes of the given kinds, in the order given, taken from Typcode.
std::vector<std::string> Codes(std::initializer_list<TElementTyp> arten) {
  std::vector<std::string> r;
  for (const TElementTyp a : arten) r.push_back(Typcode(a));
  return r;
}
// The groups in the order they appear in an element list, built once on the first call. FillBoxes
// adds a group only when at least one of its codes occurs in the table's Typ column. A table
// holding only KES rows, for example, gets "alle Netze" and "SW-Netze", but not "RW-Netze" or
// "MW-Netze".
const std::vector<TGruppe>& Gruppen() {
  using enum TElementTyp;
  static const std::vector<TGruppe> g{
      {"Gesamtsystem", {"***"}},     {"alle Netze", Codes({KEM, KES, KER})},
      {"SW-Netze", Codes({KES})},    {"RW-Netze", Codes({KER})},
      {"MW-Netze", Codes({KEM})},    {"alle Entlastungsbauwerke", Codes({RUB, RU, RKB})},
      {"RÜB", Codes({RUB})},         {"RÜ", Codes({RU})},
      {"RKB", Codes({RKB})},         {"Maßnahmen", Codes({OMA})},
      {"Kläranlagen", Codes({KLG})}, {"Einleitungsstellen", Codes({EST})},
      {"Connectoren", Codes({CON})}};
  return g;
}

// The kind of the animation element a report names: of loaded results only
// the kinds a run animates, else any kind; nullptr for an unknown code.
const TShapeArt* AnimationsArt(const std::string& code, bool geladen) {
  using enum TElementTyp;
  // The kinds a run animates. For loaded results, a code of any other kind is treated like an
  // unknown code.
  static constexpr TArtMenge kAnimiert{REG, KES, KEM, KER, RU, RUB, RKB, OMA, CON, KLG, EST, AEO};
  const TShapeArt* a = ShapeArtVon(code);
  // With geladen false, any code that ShapeArtVon knows passes. With geladen true, the kind must
  // also be in kAnimiert, or the result is nullptr.
  return a && (!geladen || kAnimiert.Enthaelt(a->Art)) ? a : nullptr;
}

// The suffix in upper case: "Bild.Png" gives "PNG". Callers compare it against upper-case
// literals, so the case the user typed does not matter.
QString Endung(const QString& datei) {
  return QFileInfo(datei).suffix().toUpper();
}

}  // namespace

// The state of one page. FSeiten holds it through a unique_ptr, so its address never moves, and
// the lambdas in BaueFilter and BaueBewertung can capture it by reference.
struct TErgebnisBrowser::TSeite {
  const TSeitenArt* Art = nullptr;
  QWidget* Widget = nullptr;
  TErgebnisModell* Modell = nullptr;
  QTableView* Ansicht = nullptr;
  // Each selection list stays nullptr when the page's TSeitenArt asks for none. Parameter exists
  // only on CDSHDAuswertung and OK only on CDSHDAbfluss. SeiteAnwenden and FillBoxes check each
  // list before using it.
  QComboBox* Elemente = nullptr;
  QComboBox* Zeitraeume = nullptr;
  QComboBox* Ereignisse = nullptr;
  QComboBox* Parameter = nullptr;
  QComboBox* OK = nullptr;
  QComboBox* Spalte = nullptr;
  QComboBox* Operator = nullptr;
  QLineEdit* Wert = nullptr;
  QLabel* FilterText = nullptr;
  QPushButton* Report = nullptr;
  TErgebnisFilter Wertfilter;   // the comparison set with the filter button
  bool Spaltenbreiten = false;  // set for the rows shown (when the page was shown)
};

// Stack index 0 is the hint label shown when no page is chosen. Index 1 is the summary. The pages
// follow in kSeiten order.
TErgebnisBrowser::TErgebnisBrowser(const TDokument& dok, TDialoge& dialoge, QWidget* eltern)
    : QSplitter(eltern), FDok(dok), FDialoge(dialoge) {
  FBaum = new QTreeWidget;
  FBaum->setObjectName(QStringLiteral("ErgebnisBaum"));
  FBaum->setHeaderHidden(true);
  FStapel = new QStackedWidget;
  auto* leer = new QLabel(QStringLiteral("Wählen Sie einen Unter-Eintrag ..."));
  leer->setAlignment(Qt::AlignCenter);
  FStapel->addWidget(leer);
  // The summary of the run, first.
  QWidget* zusammen = BaueZusammenfassung();
  FStapel->addWidget(zusammen);
  // Qt::UserRole holds the stack index of the page. Group items carry none, which the selection
  // slot relies on.
  auto* zusammenEintrag = new QTreeWidgetItem(FBaum, {QStringLiteral("Zusammenfassung")});
  zusammenEintrag->setData(0, Qt::UserRole, FStapel->indexOf(zusammen));
  std::map<std::string, QTreeWidgetItem*> gruppen;
  // Creates a top-level group item the first time a name is used and returns the same item
  // afterwards. Groups therefore appear in the order in which their first page appears in kSeiten.
  auto gruppe = [&](const char* name) {
    auto& g = gruppen[name];
    if (!g) {
      g = new QTreeWidgetItem(FBaum, {QString::fromUtf8(name)});
      g->setExpanded(true);
    }
    return g;
  };
  for (const TSeitenArt& a : kSeiten) {
    // Key 22 gives "Ergebnisse" and key 2 gives "Protokoll". The two key-0 entries fail the first
    // test and pass 0 <= 20, so they land under "Eingabedaten".
    const char* g = a.Schluessel >= 1 && a.Schluessel <= 3     ? "Protokoll"
                    : a.Schluessel <= 20 || a.Schluessel == 39 ? "Eingabedaten"
                                                               : "Ergebnisse";
    auto s = std::make_unique<TSeite>();
    s->Art = &a;
    s->Widget = BaueSeite(*s);
    FStapel->addWidget(s->Widget);
    auto* eintrag = new QTreeWidgetItem(gruppe(g), {QString::fromUtf8(a.Titel)});
    eintrag->setData(0, Qt::UserRole, FStapel->indexOf(s->Widget));
    FSeiten.push_back(std::move(s));
  }
  // Choosing a group item, which has no stored index, or losing the current item shows the hint
  // page at index 0. Every change then lets SeiteGezeigt size the columns of the page now shown.
  connect(FBaum, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* i) {
    const QVariant v = i ? i->data(0, Qt::UserRole) : QVariant();
    FStapel->setCurrentIndex(v.isValid() ? v.toInt() : 0);
    SeiteGezeigt();
  });
  addWidget(FBaum);
  addWidget(FStapel);
  setStretchFactor(1, 1);
  // The tree is as wide as the widest page title in its own font, plus room for indentation and
  // the scroll bar.
  int baumbreite = 0;
  for (const TSeitenArt& a : kSeiten)
    baumbreite =
        std::max(baumbreite, FBaum->fontMetrics().horizontalAdvance(QString::fromUtf8(a.Titel)));
  FBaum->setMinimumWidth(baumbreite + 100);  // two levels of indentation and the scroll bar
  // The animation page is built last and is not put into the stack; others reach it through the
  // Animation member.
  BaueAnimation();
}

TErgebnisBrowser::~TErgebnisBrowser() {
  // The controls go after the pages and tables they show: nothing they
  // signal may reach this browser any more. (The animation page belongs to
  // the window; its connections to this browser end with this object.)
  for (QObject* o : findChildren<QObject*>()) QObject::disconnect(o, nullptr, this, nullptr);
  // Each model is pointed at no table while FErgebnisse and FEingabe still exist. The models are
  // children of this object and are deleted only later, by the base class destructor, after those
  // members are gone.
  for (const auto& s : FSeiten) s->Modell->Zeige(nullptr);
}

// Runs on every tree change. Only the page now shown is measured, and only once per set of rows.
// FillBoxes resets the flag whenever new results arrive.
void TErgebnisBrowser::SeiteGezeigt() {
  // Column widths when a page is first shown with its rows, so that the
  // end of a run does not measure every page at once.
  for (const auto& s : FSeiten)
    if (s->Widget == FStapel->currentWidget() && !s->Spaltenbreiten) {
      s->Ansicht->resizeColumnsToContents();
      s->Spaltenbreiten = true;
    }
}

QWidget* TErgebnisBrowser::BaueZusammenfassung() {
  auto* zusammen = new QWidget;
  auto* l = new QVBoxLayout(zusammen);
  l->addWidget(new QLabel(QStringLiteral("<b>Zusammenfassung</b>")));
  FZusammenfassung = new QTextBrowser;
  FZusammenfassung->setObjectName(QStringLiteral("Zusammenfassung"));
  l->addWidget(FZusammenfassung, 1);
  auto* unten = new QHBoxLayout;
  auto* report = new QPushButton(QStringLiteral("Report erzeugen"));
  report->setObjectName(QStringLiteral("ButtonSingleReport"));
  // Like the page buttons, this button carries its section key in the "tag" property; here the key
  // is kZusammenfassung.
  report->setProperty("tag", kZusammenfassung);
  unten->addWidget(report);
  unten->addStretch();
  l->addLayout(unten);
  connect(report, &QPushButton::clicked, this,
          [this] { ReportVorschau({kZusammenfassung}, QStringLiteral("Zusammenfassung")); });
  return zusammen;
}

// Builds the filter row first, then the model with this object as its parent, then the view and
// the buttons. The model shows Tab(s) right away, which before any results is the echo table or an
// empty table.
QWidget* TErgebnisBrowser::BaueSeite(TSeite& s) {
  auto* w = new QWidget;
  auto* l = new QVBoxLayout(w);
  auto* titel = new QLabel(QStringLiteral("<b>%1</b>").arg(QString::fromUtf8(s.Art->Titel)));
  l->addWidget(titel);
  BaueFilter(s, *l);
  s.Modell = new TErgebnisModell(this);
  s.Modell->Zeige(&Tab(s));
  s.Ansicht = new QTableView;
  s.Ansicht->setObjectName(QStringLiteral("Tabelle"));
  s.Ansicht->setModel(s.Modell);
  s.Ansicht->setSelectionBehavior(QAbstractItemView::SelectRows);
  s.Ansicht->setSelectionMode(QAbstractItemView::SingleSelection);
  // Row height is one line of text plus 6 pixels.
  s.Ansicht->verticalHeader()->setDefaultSectionSize(s.Ansicht->fontMetrics().height() + 6);
  // Column widths from the first rows only: long tables would keep the
  // window busy.
  s.Ansicht->horizontalHeader()->setResizeContentsPrecision(60);
  // Assessment pages put the view into a vertical splitter above their charts. All other pages add
  // the view directly, with stretch 1.
  if (s.Art->Bewertung)
    BaueBewertung(s, *l);
  else
    l->addWidget(s.Ansicht, 1);
  auto* unten = new QHBoxLayout;
  auto* kopieren = new QPushButton(QStringLiteral("Kopieren"));
  kopieren->setObjectName(QStringLiteral("ButtonKopieren"));
  auto* export_ = new QPushButton(QStringLiteral("Daten exportieren ..."));
  export_->setObjectName(QStringLiteral("ButtonExport"));
  s.Report = new QPushButton(QStringLiteral("Report erzeugen"));
  s.Report->setObjectName(QStringLiteral("ButtonSingleReport"));
  // The section key for the report. ZeigeTabellen disables the button for key 0 and for tables the
  // results do not hold.
  s.Report->setProperty("tag", s.Art->Schluessel);
  unten->addWidget(kopieren);
  unten->addWidget(export_);
  unten->addWidget(s.Report);
  unten->addStretch();
  l->addLayout(unten);
  // The slots find their page again by title through Seite, so each slot holds a copy of the title
  // rather than a pointer to the page.
  const QString t = QString::fromUtf8(s.Art->Titel);
  connect(kopieren, &QPushButton::clicked, this, [this, t] { SeiteKopieren(t); });
  connect(export_, &QPushButton::clicked, this, [this, t] { SeiteExportieren(t); });
  connect(s.Report, &QPushButton::clicked, this, [this, t] { SeiteReport(t); });
  return w;
}

// The selection lists of a page and its filter by value.
void TErgebnisBrowser::BaueFilter(TSeite& s, QBoxLayout& l) {
  auto* filter = new QHBoxLayout;
  l.addLayout(filter);
  // Adds a combo to the filter row, at least 14 characters wide, and sends every index change to
  // SeiteAnwenden of this page. Parameter and OK are filled here, before BaueSeite creates the
  // model. Their first addItem changes the current index, which reaches SeiteAnwenden; it returns
  // at once because Modell is still null.
  auto liste = [&](QComboBox*& c, const char* name) {
    c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    c->setMinimumContentsLength(14);
    filter->addWidget(c);
    connect(c, &QComboBox::currentIndexChanged, this, [this, &s] { SeiteAnwenden(s); });
  };
  if (s.Art->Liste != TListe::Keine) liste(s.Elemente, "Elemente");
  if (s.Art->Zeitraum) liste(s.Zeitraeume, "Zeitraeume");
  if (s.Art->Ereignis) liste(s.Ereignisse, "Ereignisse");
  if (Ist(s.Art, "CDSHDAuswertung")) {
    liste(s.Parameter, "Parameter");
    // Entry 0 means all parameters. Any other entry passes its text as the parameter filter.
    for (const char* p : {"<alle Parameter>", "O2", "NH3", "AFS"})
      s.Parameter->addItem(QString::fromUtf8(p));
  }
  if (Ist(s.Art, "CDSHDAbfluss")) {
    liste(s.OK, "OK");
    // Index 0 is all rows, 1 is "eingehalten" and 2 is "verletzt". SeiteAnwenden maps 2 to the
    // value 1 and 1 to the value 0.
    for (const char* p : {"<alle>", "eingehalten", "verletzt"}) s.OK->addItem(QString::fromUtf8(p));
  }
  s.Spalte = new QComboBox;
  s.Spalte->setObjectName(QStringLiteral("Spalte"));
  s.Spalte->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  s.Spalte->addItem(QStringLiteral("<keine Spalte>"));
  // Entry i > 0 is schema field i − 1. The list is read once here from the table the page shows at
  // build time, and FillBoxes does not refill it.
  for (const TFeld& f : Tab(s).Schema().Felder) s.Spalte->addItem(QString::fromStdString(f.Name));
  s.Operator = new QComboBox;
  s.Operator->setObjectName(QStringLiteral("Operator"));
  // The chosen operator text goes unchanged into Wertfilter.Operator.
  for (const char* o : {"=", "<>", "<", "<=", ">", ">="}) s.Operator->addItem(o);
  s.Wert = new QLineEdit;
  s.Wert->setObjectName(QStringLiteral("Wert"));
  s.Wert->setPlaceholderText(QStringLiteral("0"));
  auto* filtern = new QPushButton(QStringLiteral("Filtern"));
  filtern->setObjectName(QStringLiteral("ButtonFilter"));
  filter->addWidget(s.Spalte);
  filter->addWidget(s.Operator);
  filter->addWidget(s.Wert, 1);
  filter->addWidget(filtern);
  connect(filtern, &QPushButton::clicked, this,
          [this, &s] { SeiteFiltern(QString::fromUtf8(s.Art->Titel)); });
  // Pressing Enter in the value field has the same effect as clicking Filtern.
  connect(s.Wert, &QLineEdit::returnPressed, filtern, &QPushButton::click);
  s.FilterText = new QLabel;
  s.FilterText->setObjectName(QStringLiteral("FilterText"));
  s.FilterText->setWordWrap(true);
  l.addWidget(s.FilterText);
}

// The table of an assessment page above its charts.
void TErgebnisBrowser::BaueBewertung(TSeite& s, QBoxLayout& l) {
  // The hydrology page (CDSHDAbfluss) gets one chart, FDiagramme[0], with the log checkbox. The
  // substances page gets two charts in slots 1 and 2, plus the FLegende label. FLogarithmisch and
  // FLegende are single members, one for each of these two pages.
  auto* teil = new QSplitter(Qt::Vertical);
  teil->addWidget(s.Ansicht);
  auto* diagramme = new QWidget;
  auto* dl = new QHBoxLayout(diagramme);
  dl->setContentsMargins(0, 0, 0, 0);
  const bool hydro = Ist(s.Art, "CDSHDAbfluss");
  // For hydrology, erstes is 0 and anzahl is 1, so the loop runs only for i = 0. For substances,
  // erstes is 1 and anzahl is 2, so it runs for i = 1 and 2.
  const int erstes = hydro ? 0 : 1, anzahl = hydro ? 1 : 2;
  for (int i = erstes; i < erstes + anzahl; ++i) {
    auto* box = new QVBoxLayout;
    auto* v = new QChartView(new QChart);
    v->setObjectName(QStringLiteral("Diagramm%1").arg(i));
    v->setRenderHint(QPainter::Antialiasing);
    v->setMinimumSize(380, 260);
    v->chart()->legend()->setAlignment(Qt::AlignBottom);
    FDiagramme[i] = v;
    box->addWidget(v, 1);
    auto* k = new QHBoxLayout;
    auto* kop = new QPushButton(QStringLiteral("Diagramm kopieren"));
    auto* sp = new QPushButton(QStringLiteral("Speichern..."));
    k->addWidget(kop);
    k->addWidget(sp);
    if (hydro) {
      FLogarithmisch = new QCheckBox(QStringLiteral("Zeitachse logarithmisch"));
      k->addWidget(FLogarithmisch);
      // Toggling redraws the chart for the current row, with the time axis switched.
      connect(FLogarithmisch, &QCheckBox::toggled, this, [this, &s] { Diagrammzeile(s); });
    }
    k->addStretch();
    box->addLayout(k);
    dl->addLayout(box, 1);
    connect(kop, &QPushButton::clicked, this, [this, i] { DiagrammKopieren(i); });
    // The dialog offers SVG and PNG. DiagrammSpeichern then picks the format from the suffix of
    // the chosen name.
    connect(sp, &QPushButton::clicked, this, [this, i] {
      const QString d =
          FDialoge.DateiSpeichern(this, QStringLiteral("Diagramm speichern"),
                                  QStringLiteral("SVG-Grafik (*.svg);;PNG-Bild (*.png)"));
      if (!d.isEmpty()) DiagrammSpeichern(i, d);
    });
  }
  auto* unterTeil = new QWidget;
  auto* ul = new QVBoxLayout(unterTeil);
  ul->setContentsMargins(0, 0, 0, 0);
  ul->addWidget(diagramme, 1);
  if (!hydro) {
    FLegende = new QLabel;
    FLegende->setObjectName(QStringLiteral("Legende"));
    FLegende->setWordWrap(true);
    FLegende->setTextFormat(Qt::RichText);
    ul->addWidget(FLegende);
  }
  teil->addWidget(unterTeil);
  teil->setStretchFactor(1, 1);
  // The table starts 110 pixels high and the charts 600. Extra height goes to the charts.
  teil->setSizes({110, 600});
  l.addWidget(teil, 1);
  // Moving the current row redraws the charts for that row's element and parameter.
  connect(s.Ansicht->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this, &s] { Diagrammzeile(s); });
}

// The timer steps the position. A change of position or scale redraws the window. The speed slider
// sets the timer interval.
void TErgebnisBrowser::BaueAnimation() {
  Animation = new QWidget;
  Animation->setObjectName(QStringLiteral("Animation"));
  auto* l = new QVBoxLayout(Animation);
  AnimationDiagramm = new QChartView(new QChart);
  AnimationDiagramm->setObjectName(QStringLiteral("AnimationDiagramm"));
  AnimationDiagramm->setRenderHint(QPainter::Antialiasing);
  AnimationDiagramm->chart()->legend()->setAlignment(Qt::AlignBottom);
  l->addWidget(AnimationDiagramm, 1);
  AnimationPosition = new QScrollBar(Qt::Horizontal);
  AnimationPosition->setObjectName(QStringLiteral("AnimationPosition"));
  l->addWidget(AnimationPosition);
  auto* z = new QHBoxLayout;
  AnimationLaeuft = new QCheckBox(QStringLiteral("&Animation"));
  AnimationRueckwaerts = new QCheckBox(QStringLiteral("rückwärts"));
  AnimationTempo = new QSlider(Qt::Horizontal);
  // The interval is 1000 − value + 1 ms. The start value 900 gives 101 ms, 1000 gives 1 ms and 1
  // gives 1000 ms.
  AnimationTempo->setRange(1, 1000);
  AnimationTempo->setValue(900);
  AnimationSkala = new QSlider(Qt::Horizontal);
  // A scale of 0 fits the y axis to the rows visible. Values from 1 to 100 fix the axis at that
  // percentage of FAnimationMaxQ.
  AnimationSkala->setRange(0, 100);
  AnimationSkala->setValue(0);
  AnimationZeit = new QLabel;
  AnimationZeit->setObjectName(QStringLiteral("AnimationZeit"));
  AnimationQ = new QLabel;
  AnimationQ->setObjectName(QStringLiteral("AnimationQ"));
  AnimationKopieren = new QPushButton(QStringLiteral("Kopieren"));
  AnimationExport = new QPushButton(QStringLiteral("Daten exportieren ..."));
  AnimationBild = new QPushButton(QStringLiteral("Speichern..."));
  z->addWidget(AnimationLaeuft);
  z->addWidget(AnimationRueckwaerts);
  z->addWidget(new QLabel(QStringLiteral("Geschwindigkeit:")));
  z->addWidget(AnimationTempo);
  z->addWidget(new QLabel(QStringLiteral("Skalierung:")));
  z->addWidget(AnimationSkala);
  z->addWidget(AnimationZeit);
  z->addWidget(AnimationQ);
  z->addStretch();
  z->addWidget(AnimationKopieren);
  z->addWidget(AnimationExport);
  z->addWidget(AnimationBild);
  l->addLayout(z);
  FAnimationUhr = new QTimer(this);
  connect(FAnimationUhr, &QTimer::timeout, this, [this] { AnimationSchritt(); });
  connect(AnimationPosition, &QScrollBar::valueChanged, this, [this] { AnimationZeichnen(); });
  connect(AnimationSkala, &QSlider::valueChanged, this, [this] { AnimationZeichnen(); });
  connect(AnimationTempo, &QSlider::valueChanged, this, [this] {
    FAnimationUhr->setInterval(AnimationTempo->maximum() - AnimationTempo->value() + 1);
  });
  connect(AnimationLaeuft, &QCheckBox::toggled, this, [this](bool an) {
    FAnimationUhr->setInterval(AnimationTempo->maximum() - AnimationTempo->value() + 1);
    if (an)
      FAnimationUhr->start();
    else
      FAnimationUhr->stop();
    // While the animation runs, copying, exporting and saving the image are disabled.
    for (QPushButton* b : {AnimationKopieren, AnimationExport, AnimationBild}) b->setEnabled(!an);
  });
  connect(AnimationKopieren, &QPushButton::clicked, this, [this] {
    // Copies the whole CDSAnimation table, not only the window on screen.
    QApplication::clipboard()->setText(
        QString::fromStdString(TabellenText(FErgebnisse.CDSAnimation, ZahlenformatAus())));
  });
  connect(AnimationExport, &QPushButton::clicked, this, [this] {
    const QString d = FDialoge.DateiSpeichern(this, QStringLiteral("Daten exportieren"),
                                              QStringLiteral("Excel-Arbeitsmappe (*.xlsx *.XLS)"));
    if (d.isEmpty()) return;
    std::string fehler;
    if (!SaveDataSetToEXCEL(FErgebnisse.CDSAnimation, d.toStdString(), "Animation", fehler))
      FDialoge.DateiFehler(this, d, QString::fromStdString(fehler));
  });
  connect(AnimationBild, &QPushButton::clicked, this, [this] {
    const QString d =
        FDialoge.DateiSpeichern(this, QStringLiteral("Diagramm speichern"),
                                QStringLiteral("SVG-Grafik (*.svg);;PNG-Bild (*.png)"));
    // Index 3 is the animation chart in DiagrammAnsicht.
    if (!d.isEmpty()) DiagrammSpeichern(3, d);
  });
}

// A linear search by title that returns the first match, or nullptr for an unknown title. Every
// caller checks for nullptr.
TErgebnisBrowser::TSeite* TErgebnisBrowser::Seite(const QString& titel) const {
  for (const auto& s : FSeiten)
    if (QString::fromUtf8(s->Art->Titel) == titel) return s.get();
  return nullptr;
}

QStringList TErgebnisBrowser::Seitentitel() const {
  QStringList r;
  for (const auto& s : FSeiten) r << QString::fromUtf8(s->Art->Titel);
  return r;
}

// Setting the current item fires currentItemChanged, which switches the stack. The call returns
// false when no tree text matches exactly.
bool TErgebnisBrowser::ZeigeSeite(const QString& titel) {
  const auto treffer = FBaum->findItems(titel, Qt::MatchExactly | Qt::MatchRecursive);
  if (treffer.isEmpty()) return false;
  FBaum->setCurrentItem(treffer.front());
  return true;
}

// Each accessor gives nullptr for an unknown title, or for a list that the page does not have.
QTableView* TErgebnisBrowser::SeitenTabelle(const QString& t) const {
  TSeite* s = Seite(t);
  return s ? s->Ansicht : nullptr;
}
QComboBox* TErgebnisBrowser::SeitenElemente(const QString& t) const {
  TSeite* s = Seite(t);
  return s ? s->Elemente : nullptr;
}
QComboBox* TErgebnisBrowser::SeitenZeitraeume(const QString& t) const {
  TSeite* s = Seite(t);
  return s ? s->Zeitraeume : nullptr;
}
QComboBox* TErgebnisBrowser::SeitenSpalte(const QString& t) const {
  TSeite* s = Seite(t);
  return s ? s->Spalte : nullptr;
}
QComboBox* TErgebnisBrowser::SeitenOperator(const QString& t) const {
  TSeite* s = Seite(t);
  return s ? s->Operator : nullptr;
}
QLineEdit* TErgebnisBrowser::SeitenWert(const QString& t) const {
  TSeite* s = Seite(t);
  return s ? s->Wert : nullptr;
}
QString TErgebnisBrowser::SeitenFilterText(const QString& t) const {
  TSeite* s = Seite(t);
  // The filter text of the model's own filter, written against the table the model shows.
  return s ? QString::fromStdString(s->Modell->Filter().Text(*s->Modell->Tabelle())) : QString();
}
// Indices 0 to 2 are the assessment charts and 3 is the animation chart. Any other index gives
// nullptr.
QChartView* TErgebnisBrowser::DiagrammAnsicht(int i) const {
  if (i == 3) return AnimationDiagramm;
  return i >= 0 && i < 3 ? FDiagramme[i] : nullptr;
}

const TTabelle& TErgebnisBrowser::Tab(const TSeite& s) const {
  // The results are searched first, then the input echo.
  if (const TTabelle* t = FErgebnisse.Tabelle(s.Art->Tabelle)) return *t;
  if (const TTabelle* t = FEingabe.Tabelle(s.Art->Tabelle)) return *t;
  // An echo table that the results shown do not hold: empty.
  return *FEingabe.Leer(s.Art->Tabelle);
}

bool TErgebnisBrowser::Gehalten(const TSeite& s) const {
  return Gehalten(s.Art->Tabelle);
}

// A table counts as held when the results have it or the echo holds it.
bool TErgebnisBrowser::Gehalten(const std::string& tabelle) const {
  return FErgebnisse.Tabelle(tabelle) || FEingabe.Gehalten(tabelle);
}

// Runs after the results are replaced and points every model at the new table of its page.
void TErgebnisBrowser::ZeigeTabellen() {
  for (const auto& s : FSeiten) {
    s->Modell->Zeige(&Tab(*s));
    // "Report erzeugen" of a table the results do not hold prints nothing.
    s->Report->setEnabled(s->Art->Schluessel > 0 && Gehalten(*s));
  }
}

// Starts from the value filter set with Filtern and adds the choices of the lists. A group entry
// carries its type codes as a string list and becomes a group filter. A plain name carries no data
// and becomes an element filter.
void TErgebnisBrowser::SeiteAnwenden(TSeite& s) {
  if (!s.Modell || !s.FilterText) return;  // still being built
  const TTabelle& t = Tab(s);
  TErgebnisFilter f = s.Wertfilter;
  if (s.Elemente && s.Elemente->currentIndex() > 0) {
    const QString e = s.Elemente->currentText();
    const QVariant gruppe = s.Elemente->currentData();
    if (gruppe.isValid()) {
      f.Art = TErgebnisFilter::TAuswahl::Gruppe;
      for (const QString& typ : gruppe.toStringList()) f.Typen.push_back(typ.toStdString());
    } else {
      f.Art = TErgebnisFilter::TAuswahl::Element;
      f.Element = e.toStdString();
    }
  }
  // The year is matched by its text. The event is matched by its number, stored as item data, not
  // by the date shown.
  if (s.Zeitraeume && s.Zeitraeume->currentIndex() > 0)
    f.Jahr = s.Zeitraeume->currentText().toStdString();
  if (s.Ereignisse && s.Ereignisse->currentIndex() > 0)
    f.Nr = s.Ereignisse->currentData().toString().toStdString();
  if (s.Parameter && s.Parameter->currentIndex() > 0)
    f.Parameter = s.Parameter->currentText().toStdString();
  // "verletzt": the flood peak exceeds the permitted one (OK = 'TRUE').
  if (s.OK && s.OK->currentIndex() > 0) f.OK = s.OK->currentIndex() == 2 ? 1 : 0;
  s.Modell->SetzeFilter(f);
  s.FilterText->setText(QString::fromStdString(f.Text(t)));
  // Columns that no row of the table fills (parts of the assessment tables
  // left for later use) are not shown, as on paper.
  for (int i = 0; i < t.Spalten(); ++i) {
    bool leer = t.Anzahl() > 0 && !IstBewertungsspalte(t, i);
    for (int z = 0; z < t.Anzahl() && leer; ++z) leer = IstNull(t.Wert(z, i));
    s.Ansicht->setColumnHidden(i, leer);
  }
  // The current row may have been filtered away, so the charts are drawn again.
  if (s.Art->Bewertung) Diagrammzeile(s);
}

// Clears the value filter first. A column, operator and value are taken only when a column other
// than "<keine Spalte>" is chosen; so choosing that entry and clicking Filtern removes the value
// filter.
void TErgebnisBrowser::SeiteFiltern(const QString& titel) {
  TSeite* s = Seite(titel);
  if (!s) return;
  s->Wertfilter = {};
  if (s->Spalte->currentIndex() > 0) {
    s->Wertfilter.Spalte = s->Spalte->currentText().toStdString();
    s->Wertfilter.Operator = s->Operator->currentText().toStdString();
    s->Wertfilter.Wert = s->Wert->text().toStdString();
  }
  SeiteAnwenden(*s);
}

// Refills every page's lists from the tables it now shows. QSignalBlocker keeps the refilling from
// applying the page once per item, and SeiteAnwenden then runs once at the end.
void TErgebnisBrowser::FillBoxes() {
  for (const auto& sp : FSeiten) {
    TSeite& s = *sp;
    const TTabelle& t = Tab(s);
    auto neu = [](QComboBox* c, auto fuellen) {
      if (!c) return;
      const QSignalBlocker b(c);
      c->clear();
      fuellen(*c);
      c->setCurrentIndex(0);
    };
    // Both indices are negative when the table has no such column. The list then holds only its
    // "all" entry, plus any groups.
    const int name = NamensSpalte(t);
    const int typ = t.Schema().Index("Typ");
    neu(s.Elemente, [&](QComboBox& c) {
      c.addItem(AlleText(s.Art->Liste));
      if (typ >= 0) {
        std::set<std::string> typen;
        for (int z = 0; z < t.Anzahl(); ++z) typen.insert(AlsText(t.Wert(z, typ)));
        for (const TGruppe& g : Gruppen()) {
          bool da = false;
          for (const std::string& x : g.Typen) da = da || typen.count(x);
          if (!da) continue;
          QStringList l;
          for (const std::string& x : g.Typen) l << QString::fromStdString(x);
          c.addItem(QString::fromUtf8(g.Text), l);
        }
      }
      std::vector<std::string> namen;
      if (name >= 0)
        for (int z = 0; z < t.Anzahl(); ++z) {
          const std::string n = AlsText(t.Wert(z, name));
          // Empty names and names that begin with "Gesamtsystem" are skipped. Repeats keep their
          // first place, so rows A, B, A give A, B.
          if (n.empty() || n.rfind("Gesamtsystem", 0) == 0) continue;
          if (std::find(namen.begin(), namen.end(), n) == namen.end()) namen.push_back(n);
        }
      for (const std::string& n : namen) c.addItem(QString::fromStdString(n));
    });
    neu(s.Zeitraeume, [&](QComboBox& c) {
      c.addItem(QStringLiteral("<alle Zeiträume>"));
      const int j = t.Schema().Index("Jahr");
      std::vector<std::string> jahre;
      if (j >= 0)
        for (int z = 0; z < t.Anzahl(); ++z) {
          const std::string y = AlsText(t.Wert(z, j));
          // Years appear in the order they are first seen in the table, each once.
          if (std::find(jahre.begin(), jahre.end(), y) == jahre.end()) jahre.push_back(y);
        }
      for (const std::string& y : jahre) c.addItem(QString::fromStdString(y));
    });
    neu(s.Ereignisse, [&](QComboBox& c) {
      c.addItem(QStringLiteral("<alle Ereignisse>"));
      // Every page with an event list takes it from CDSEreignisse. The text shown is the begin
      // time, and the item data is the event number.
      const TTabelle& ev = FErgebnisse.CDSEreignisse;
      for (int z = 0; z < ev.Anzahl(); ++z) {
        const QString nr = QString::number(AlsGanzzahl(ev.Wert(z, "Nr.")));
        c.addItem(AlsQDateTime(AlsZahl(ev.Wert(z, "Beginn"))).toString("dd.MM.yyyy hh:mm"), nr);
      }
    });
    // These lists keep their fixed entries; only their choice goes back to "all".
    if (s.Parameter) s.Parameter->setCurrentIndex(0);
    if (s.OK) s.OK->setCurrentIndex(0);
    SeiteAnwenden(s);
    // Only the page shown now is measured here. The others are measured when SeiteGezeigt first
    // shows them.
    s.Spaltenbreiten = s.Widget == FStapel->currentWidget();
    if (s.Spaltenbreiten) s.Ansicht->resizeColumnsToContents();
  }
  ZeigeZusammenfassung();
}

void TErgebnisBrowser::ZeigeZusammenfassung() {
  if (!FHatErgebnisse) {
    FZusammenfassung->setHtml(QStringLiteral("<p>Noch keine Ergebnisse.</p>"));
    return;
  }
  // The rows of the printed summary as tables, one per block.
  QString h = QStringLiteral("<html><body>");
  // offen tracks whether a table is open. A heading closes it and the next data row opens a new
  // one, so each block between headings forms its own table.
  bool offen = false;
  auto schliessen = [&] {
    if (offen) h += QStringLiteral("</table>");
    offen = false;
  };
  auto oeffnen = [&] {
    if (!offen) h += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\" border=\"0\">");
    offen = true;
  };
  for (const TZusammenfassungsZeile& z : Zusammenfassung(FErgebnisse)) {
    using A = TZusammenfassungsZeile::TArt;
    if (z.Art == A::Leer) continue;
    if (z.Art == A::Ueberschrift) {
      schliessen();
      h += QStringLiteral("<h3>%1</h3>")
               .arg(QString::fromStdString(z.Spalten.at(0)).toHtmlEscaped());
      continue;
    }
    oeffnen();
    h += QStringLiteral("<tr>");
    // Every row gets six cells, and missing columns stay empty. A row with three columns gets
    // empty cells 3 to 5. Columns 0 and 5 are left-aligned and the others right-aligned.
    for (size_t i = 0; i < 6; ++i) {
      const QString t =
          i < z.Spalten.size() ? QString::fromStdString(z.Spalten[i]).toHtmlEscaped() : QString();
      const bool links = i == 0 || i == 5;
      QString zelle = z.Art == A::Kopf ? QStringLiteral("<b>%1</b>").arg(t) : t;
      // The text is compared after escaping. A "verletzt" cell is bold red whether the row is a
      // header row or not.
      if (t == QStringLiteral("verletzt"))
        zelle = QStringLiteral("<b><span style=\"color:#b00000\">verletzt</span></b>");
      h += QStringLiteral("<td align=\"%1\" style=\"padding-right:18px\">%2</td>")
               .arg(links ? QStringLiteral("left") : QStringLiteral("right"), zelle);
    }
    h += QStringLiteral("</tr>");
  }
  schliessen();
  h += QStringLiteral("</body></html>");
  FZusammenfassung->setHtml(h);
}

void TErgebnisBrowser::SeiteKopieren(const QString& titel) {
  TSeite* s = Seite(titel);
  if (!s) return;
  // Copies only the rows the page's filter passes, as text in the number format from
  // ZahlenformatAus.
  const TTabelle t = Gefiltert(Tab(*s), s->Modell->Filter());
  QApplication::clipboard()->setText(QString::fromStdString(TabellenText(t, ZahlenformatAus())));
}

void TErgebnisBrowser::SeiteExportieren(const QString& titel) {
  TSeite* s = Seite(titel);
  if (!s) return;
  const QString d = FDialoge.DateiSpeichern(this, QStringLiteral("Daten exportieren"),
                                            QStringLiteral("Excel-Arbeitsmappe (*.xlsx)"));
  if (d.isEmpty()) return;
  // Exports the filtered rows as a workbook, with the sheet named after the table's schema name.
  const TTabelle t = Gefiltert(Tab(*s), s->Modell->Filter());
  std::string fehler;
  if (!SaveDataSetToEXCEL(t, d.toStdString(), t.Schema().Name, fehler))
    FDialoge.DateiFehler(this, d, QString::fromStdString(fehler));
}

void TErgebnisBrowser::SeiteReport(const QString& titel) {
  // "Report erzeugen" of a page: its section alone, in the preview.
  if (TSeite* s = Seite(titel)) ReportVorschau({s->Art->Schluessel}, titel);
}

void TErgebnisBrowser::Drucken() {
  // The section choice with every entry ticked; "Vorschau" shows the chosen
  // sections, "Drucken" prints them.
  TFormReportErstellung dlg(this);
  // AbschnitteWaehlen, when set, is called in place of dlg.exec() and gives the dialog result.
  dlg.AlleMarkieren();
  // Sections whose table the results shown do not hold (loaded results of an
  // older version without the input echo) cannot be chosen.
  for (const TErgebnisAbschnitt& a : ErgebnisAbschnitte()) {
    if (Gehalten(a.Tabelle)) continue;
    dlg.SetzeGewaehlt(a.Schluessel, false);
    // The list row of a section is taken at the index equal to its key.
    if (QListWidgetItem* i = dlg.Liste()->item(a.Schluessel))
      i->setFlags(i->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable));
  }
  const int r = AbschnitteWaehlen ? AbschnitteWaehlen(dlg) : dlg.exec();
  // Any other result, such as a cancel, ends here without a report.
  if (r != QDialog::Accepted && r != TFormReportErstellung::Drucken) return;
  std::vector<int> gewaehlt;
  for (const TErgebnisAbschnitt& a : ErgebnisAbschnitte())
    if (dlg.Gewaehlt(a.Schluessel)) gewaehlt.push_back(a.Schluessel);
  // The summary opens every report of chosen sections.
  if (!gewaehlt.empty()) gewaehlt.insert(gewaehlt.begin(), kZusammenfassung);
  if (r == QDialog::Accepted)
    ReportVorschau(gewaehlt, QStringLiteral("Ergebnisse"));
  else
    ReportDrucken(gewaehlt);
}

// Collects the project file name without its folder, the echo tables held, and the state of the
// log time axis. It also adds one row test per table whose page has a non-empty filter, keyed by
// schema name, so the report prints the rows the screen shows.
TErgebnisberichtOptionen TErgebnisBrowser::BerichtOptionen(
    const std::vector<int>& abschnitte) const {
  TErgebnisberichtOptionen o;
  // An empty choice prints nothing (the report's own empty list means all).
  o.Abschnitte = abschnitte.empty() ? std::vector<int>{-1} : abschnitte;
  o.Projekt = QFileInfo(QString::fromStdString(FDok.DateiName())).fileName().toStdString();
  o.Weitere = FEingabe.Gehaltene();
  o.Logarithmisch = FLogarithmisch && FLogarithmisch->isChecked();
  for (const auto& s : FSeiten) {
    const TErgebnisFilter f = s->Modell->Filter();
    if (f.Leer()) continue;
    // The lambda holds its own copy of the filter, so later changes on the page do not alter a
    // report already set up.
    o.Filter[Tab(*s).Schema().Name] = [f](const TTabelle& t, int z) { return f.Passt(t, z); };
  }
  return o;
}

// The preview is a child of this browser. When building the report fails, it is deleted and
// nullptr is returned. LetzteVorschau keeps the last preview shown.
TfrmPreview* TErgebnisBrowser::ReportVorschau(const std::vector<int>& abschnitte,
                                              const QString& titel) {
  auto* vorschau = new TfrmPreview(FDialoge, this);
  vorschau->Viewer().Orientation = TAusrichtung::Querformat;
  vorschau->Viewer().Title = QStringLiteral("Tamkor21 – ") + titel;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::string fehler;
  const bool ok = ErgebnisberichtVorschau(FErgebnisse, BerichtOptionen(abschnitte),
                                          vorschau->Viewer().Pages(), fehler);
  QApplication::restoreOverrideCursor();
  if (!ok) {
    FDialoge.Meldung(this, QString::fromStdString(fehler));
    delete vorschau;
    return nullptr;
  }
  vorschau->Viewer().FirstPage();
  vorschau->show();
  LetzteVorschau = vorschau;
  return vorschau;
}

bool TErgebnisBrowser::ReportDrucken(const std::vector<int>& abschnitte) {
  QPrinter drucker(QPrinter::HighResolution);
  drucker.setPageOrientation(QPageLayout::Landscape);
  drucker.setDocName(QStringLiteral("Tamkor21"));
  // Returns false when the print dialog is cancelled. A negative page count below means the report
  // failed, and its message is shown.
  if (!FDialoge.DruckDialog(this, drucker, 0, 0)) return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::string fehler;
  const int seiten =
      ErgebnisberichtDrucken(FErgebnisse, BerichtOptionen(abschnitte), drucker, fehler);
  QApplication::restoreOverrideCursor();
  if (seiten < 0) {
    FDialoge.Meldung(this, QString::fromStdString(fehler));
    return false;
  }
  return true;
}

bool TErgebnisBrowser::ReportAlsPdf(const std::vector<int>& abschnitte, const QString& titel) {
  const QString d = FDialoge.DateiSpeichern(this, QStringLiteral("Report-Erstellung: ") + titel,
                                            QStringLiteral("PDF-Datei (*.pdf)"));
  // Returns false when no file is chosen. A negative page count means failure, and the file error
  // is shown.
  if (d.isEmpty()) return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::string fehler;
  const int seiten =
      ErgebnisberichtAlsPdf(FErgebnisse, BerichtOptionen(abschnitte), d.toStdString(), fehler);
  QApplication::restoreOverrideCursor();
  if (seiten < 0) {
    FDialoge.DateiFehler(this, d, QString::fromStdString(fehler));
    return false;
  }
  return true;
}

void TErgebnisBrowser::Diagrammzeile(TSeite& s) {
  // The view row is mapped to a table row through the model, because the filter hides rows.
  // Without a current row, the first visible row is used. When no row is visible, element and
  // parameter stay empty.
  const int z = s.Modell->Tabellenzeile(s.Ansicht->currentIndex().row());
  const TTabelle& t = Tab(s);
  std::string element;
  std::string parameter;
  if (z >= 0) {
    element = AlsText(t.Wert(z, "Element"));
    if (t.Schema().Index("Parameter") >= 0) parameter = AlsText(t.Wert(z, "Parameter"));
  } else if (s.Modell->rowCount() > 0) {
    const int erste = s.Modell->Tabellenzeile(0);
    element = AlsText(t.Wert(erste, "Element"));
    if (t.Schema().Index("Parameter") >= 0) parameter = AlsText(t.Wert(erste, "Parameter"));
  }
  if (Ist(s.Art, "CDSHDAbfluss")) {
    Fuelle(*FDiagramme[0]->chart(), HochwasserDaten(FErgebnisse, element),
           FLogarithmisch && FLogarithmisch->isChecked());
  } else {
    TDiagrammDaten a, b;
    // When ParameterNummer gives 0 or less, DosisDaten is not called and both charts are filled
    // from empty data.
    const int p = ParameterNummer(parameter);
    if (p > 0) DosisDaten(FErgebnisse, element, p, a, b);
    Fuelle(*FDiagramme[1]->chart(), a);
    Fuelle(*FDiagramme[2]->chart(), b);
    FLegende->setVisible(a.EigeneLegende);
    FLegende->setText(a.EigeneLegende ? Legendentext(a) : QString());
  }
}

void TErgebnisBrowser::DiagrammKopieren(int i) {
  QChartView* v = DiagrammAnsicht(i);
  // Copies the view as it is shown on screen, at its current pixel size.
  if (v) QApplication::clipboard()->setPixmap(v->grab());
}

bool TErgebnisBrowser::DiagrammSpeichern(int i, const QString& datei) {
  QChartView* v = DiagrammAnsicht(i);
  if (!v) return false;
  const QString e = Endung(datei);
  if (e == "SVG") {
    QSvgGenerator svg;
    svg.setFileName(datei);
    // The SVG takes the view's pixel size as its size and as its view box, so the drawing is not
    // scaled.
    svg.setSize(v->size());
    svg.setViewBox(QRect(QPoint(0, 0), v->size()));
    svg.setTitle(v->chart()->title());
    QPainter p;
    if (!p.begin(&svg)) {
      FDialoge.DateiFehler(this, datei, QStringLiteral("Die Datei kann nicht geschrieben werden."));
      return false;
    }
    v->render(&p);
    p.end();
    return true;
  }
  // PNG and BMP save a grab of the view. The upper-case suffix is passed as the image format.
  if (e == "PNG" || e == "BMP") {
    if (!v->grab().save(datei, e.toLatin1().constData())) {
      FDialoge.DateiFehler(this, datei, QStringLiteral("Die Datei kann nicht geschrieben werden."));
      return false;
    }
    return true;
  }
  // Any other suffix, including none, writes nothing and returns false.
  FDialoge.Meldung(this, QStringLiteral("Ungültiges Dateiformat"));
  return false;
}

bool TErgebnisBrowser::Speichern(const QString& datei, QString& fehler) {
  // Every file goes first into a folder of its own beside the target; only
  // when all are written they are moved into place, so a failed save leaves
  // no partial set.
  const QFileInfo ziel(datei);
  // The folder lies inside the target folder, so each rename later stays in one file system.
  // QTemporaryDir removes the folder, and whatever is still in it, when it goes out of scope.
  QTemporaryDir tmp(ziel.absolutePath() + "/.t21-ergebnisse-XXXXXX");
  if (!tmp.isValid()) {
    fehler = QStringLiteral("Im Ordner %1 kann nicht geschrieben werden").arg(ziel.absolutePath());
    return false;
  }
  const std::string tmpDatei =
      (fs::path(tmp.path().toStdString()) / ziel.fileName().toStdString()).string();
  std::string f;
  if (!FErgebnisse.Speichern(tmpDatei, f)) {
    fehler = QString::fromStdString(f);
    return false;
  }
  // Each base name is derived from a file path, once for the folder and once for the target, so
  // each pair names the same file in both places.
  const std::string tmpBasis = TDataModule2::SpeicherBasis(tmpDatei);
  const std::string basis = TDataModule2::SpeicherBasis(ziel.absoluteFilePath().toStdString());
  // The start states of the run's events, so that an event can be
  // simulated again from the saved results.
  std::vector<std::pair<std::string, std::string>> dateien;
  if (!FStartzustaende.empty()) {
    if (!SpeichereStartzustaende(FStartzustaende, tmpDatei, f)) {
      fehler = QString::fromStdString(f);
      return false;
    }
    dateien.emplace_back(StartzustandsDatei(tmpDatei),
                         StartzustandsDatei(ziel.absoluteFilePath().toStdString()));
  }
  // One pair for each result table: the written file and its place beside the target.
  for (const TTabelle* t : FErgebnisse.Tabellen())
    dateien.emplace_back(TDataModule2::Dateiname(tmpBasis, t->Schema().Name),
                         TDataModule2::Dateiname(basis, t->Schema().Name));
  // The input echo of the run beside them.
  if (!FEingabe.Speichern(tmpBasis, f)) {
    fehler = QString::fromStdString(f);
    return false;
  }
  {
    const auto von = FEingabe.Dateien(tmpBasis), nach = FEingabe.Dateien(basis);
    // The echo files are paired by index between the folder and the target lists.
    for (size_t i = 0; i < von.size(); ++i) dateien.emplace_back(von[i], nach[i]);
  }
  // Renames in list order: start states, result tables, echo files. The first failure stops the
  // loop and reports the target path with the system's reason.
  for (const auto& [von, nach] : dateien) {
    std::error_code ec;
    fs::rename(von, nach, ec);
    if (ec) {
      fehler = QString::fromStdString(nach + ": " + ec.message());
      return false;
    }
  }
  return true;
}

void TErgebnisBrowser::SpeichernDialog() {
  // Does nothing before there are results. The suffix check through Endung accepts ".s21" in any
  // case.
  if (!FHatErgebnisse) return;
  const QString d = FDialoge.DateiSpeichern(this, QStringLiteral("Ergebnisse speichern"),
                                            QStringLiteral("TamKor21-Simulation (*.s21)"));
  if (d.isEmpty()) return;
  if (Endung(d) != "S21") {
    FDialoge.Meldung(this, QStringLiteral("Ungültige Datei-Extension"));
    return;
  }
  QString fehler;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = Speichern(d, fehler);
  QApplication::restoreOverrideCursor();
  if (!ok)
    FDialoge.DateiFehler(this, d,
                         QStringLiteral("Die Ergebnisse wurden nicht gespeichert:\n") + fehler);
}

bool TErgebnisBrowser::LadenDialog() {
  const QString d = FDialoge.DateiOeffnen(this, QStringLiteral("Ergebnisse laden"),
                                          QStringLiteral("TamKor21-Simulation (*.s21)"));
  if (d.isEmpty()) return false;
  if (Endung(d) != "S21") {
    FDialoge.Meldung(this,
                     d + QStringLiteral("\nist keine gültige TamKor21 - Simulations - Datei"));
    return false;
  }
  // Loads into new objects, so a failed load leaves the results shown untouched.
  TDataModule2 neu;
  TEingabedaten eingabe;
  std::vector<std::string> meldungen;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The input echo where the results hold it (older results do not).
  bool ok = neu.Laden(d.toStdString(), meldungen);
  // eingabe.Laden is evaluated before ok is read. The echo is therefore loaded, and its messages
  // gathered, even when the results failed.
  ok = eingabe.Laden(TDataModule2::LadeBasis(d.toStdString()), meldungen) && ok;
  QApplication::restoreOverrideCursor();
  if (!ok) {
    QStringList l;
    for (const std::string& m : meldungen) l << QString::fromStdString(m);
    l << QStringLiteral("Die bisherigen Ergebnisse bleiben erhalten.");
    FDialoge.DateiFehler(this, d, l.join('\n'));
    return false;
  }
  // The loaded data is taken over only after both loads have succeeded.
  FErgebnisse = std::move(neu);
  FHatErgebnisse = true;
  FGeladen = true;
  // Older saved runs hold no start states; their results load all the same.
  std::string ohne;
  FStartzustaende.clear();
  // A missing start-state file is not an error; its message in ohne is ignored.
  LadeStartzustaende(d.toStdString(), FStartzustaende, ohne);
  FEingabe = std::move(eingabe);
  // Loaded results carry revision 0; a fresh run passes its own revision.
  FErgebnisRevision = 0;
  AusReport(true);
  ZeigeTabellen();
  FillBoxes();
  InitAnimation();
  return true;
}

// Every argument is taken by value and moved in, so the caller's run data passes to the browser
// without another copy.
void TErgebnisBrowser::LaufUebernehmen(TDataModule2 tabellen,
                                       std::map<std::string, TStartzustaende> startzustaende,
                                       TEingabedaten eingabe, uint64_t revision) {
  FErgebnisse = std::move(tabellen);
  FHatErgebnisse = true;
  FGeladen = false;
  FStartzustaende = std::move(startzustaende);
  FEingabe = std::move(eingabe);
  FErgebnisRevision = revision;
  AusReport(false);
  // Every table was replaced: the models show the new ones.
  ZeigeTabellen();
  FillBoxes();
  InitAnimation();
}

void TErgebnisBrowser::AusReport(bool geladen) {
  FAnimationName.clear();
  FAnimationArt.reset();
  const TTabelle& r = FErgebnisse.CDSReport;
  // Of loaded results only a known type code names the animation element.
  if (r.Anzahl() > 0 && AlsText(r.Wert(r.Anzahl() - 1, "S3")) == "Animationsobjekt") {
    const std::string code = AlsText(r.Wert(r.Anzahl() - 1, "S2"));
    const TShapeArt* art = AnimationsArt(code, geladen);
    // For a fresh run, the name is taken even for an unknown code. FAnimationArt then stays empty,
    // and AnimationZeichnen uses its default series titles.
    if (art || !geladen) {
      FAnimationName = AlsText(r.Wert(r.Anzahl() - 1, "S1"));
      if (art) FAnimationArt = art->Art;
    }
  }
  // The step goes back to 5 only for loaded results; a fresh run keeps the previous value unless
  // its report names dt. The last matching row wins, and text that cannot be read as a number
  // gives 5.
  if (geladen) FDtMin = 5;
  for (int z = 0; z < r.Anzahl(); ++z)
    if (AlsText(r.Wert(z, "S1")) == "Zeitschrittweite dt")
      FDtMin = TextZuZahl(AlsText(r.Wert(z, "S2")), 5);
}

void TErgebnisBrowser::InitAnimation() {
  // The timer stops and the checkbox clears on each new set of results, so no step runs against
  // the old table.
  FAnimationUhr->stop();
  AnimationLaeuft->setChecked(false);
  const int n = FErgebnisse.CDSAnimation.Anzahl();
  const bool da = !FAnimationName.empty() && n > 0;
  // Reports whether an animation exists, that is, an element name and at least one animation row.
  emit AnimationVerfuegbar(da);
  if (!da) return;
  FAnimationMaxQ = 0;
  // The largest Q over all rows, used by the scale slider.
  for (int z = 0; z < n; ++z)
    FAnimationMaxQ = std::max(FAnimationMaxQ, AlsZahl(FErgebnisse.CDSAnimation.Wert(z, "Q")));
  // The scroll bar's signals are blocked while its range and value are set, so the chart is drawn
  // only once, right after.
  const QSignalBlocker b(AnimationPosition);
  AnimationPosition->setRange(1, n);
  AnimationPosition->setValue(1);
  AnimationZeichnen();
}

// Reuses the axes already on the chart and replaces only the series. Each redraw shows a window of
// W rows, starting at the scroll bar position.
void TErgebnisBrowser::AnimationZeichnen() {
  const TTabelle& t = FErgebnisse.CDSAnimation;
  QChart& c = *AnimationDiagramm->chart();
  QDateTimeAxis* x = nullptr;
  QValueAxis* y = nullptr;
  for (QAbstractAxis* a : c.axes(Qt::Horizontal)) x = qobject_cast<QDateTimeAxis*>(a);
  for (QAbstractAxis* a : c.axes(Qt::Vertical)) y = qobject_cast<QValueAxis*>(a);
  c.removeAllSeries();
  c.setLocalizeNumbers(true);
  c.setLocale(QLocale(QLocale::German, QLocale::Germany));
  if (!x) {
    x = new QDateTimeAxis;
    x->setFormat(QStringLiteral("dd.MM.yy hh:mm"));
    c.addAxis(x, Qt::AlignBottom);
  }
  if (!y) {
    y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%.4g"));
    c.addAxis(y, Qt::AlignLeft);
  }
  c.setTitle(QString::fromStdString(FAnimationName));
  // Structures, measures and discharge points play throttle, overflows and
  // storage; a discharge point's third series is its river.
  using enum TElementTyp;
  // Returns false whenever no kind is known.
  const auto ist = [this](TArtMenge m) { return FAnimationArt && m.Enthaelt(*FAnimationArt); };
  QStringList titel;
  // Structures, measures and discharge points get five series, a rain gauge two, and everything
  // else two. Series i reads column spalten[i], so only as many columns as titles are read.
  if (ist({RUB, RU, RKB, OMA, EST}))
    titel << "Zufluss [l/s]"
          << "Drossel [l/s]"
          << "BÜ [l/s]" << (ist({EST}) ? "HQ1 + QE [l/s]" : "KÜ [l/s]") << "Speicher [cbm]";
  else if (ist({REG}))
    titel << "N [mm/min]"
          << "Verdunstung [mm/min]";
  else
    titel << "Abfluss [l/s]"
          << "QT [l/s]";
  const char* spalten[] = {"Q", "P1", "P2", "P3", "P4"};
  std::vector<QLineSeries*> reihen;
  for (int i = 0; i < titel.size(); ++i) {
    auto* s = new QLineSeries;
    s->setName(titel[i]);
    reihen.push_back(s);
  }
  // W is the number of rows in a window: 120 divided by the time step, which is taken as at least
  // 0.25. A step of 5 gives 24 rows, and a step of 0.1 gives 480.
  const int W = std::max(1, static_cast<int>(std::lround(120 / std::max(FDtMin, 0.25))));
  const int von = AnimationPosition->value() - 1;
  // The window starts one row before the scroll position and is cut off at the table's end, so
  // position n shows one row.
  const int bis = std::min(t.Anzahl(), von + W);
  for (int z = std::max(0, von); z < bis; ++z) {
    // The axis shows local time: the clock's date and time taken as such.
    const QDateTime d = AlsQDateTime(AlsZahl(t.Wert(z, "Zeit")));
    const double x =
        static_cast<double>(QDateTime(d.date(), d.time(), Qt::LocalTime).toMSecsSinceEpoch());
    for (size_t i = 0; i < reihen.size(); ++i) reihen[i]->append(x, AlsZahl(t.Wert(z, spalten[i])));
  }
  double ymax = 0;
  for (QLineSeries* s : reihen) {
    c.addSeries(s);
    s->attachAxis(x);
    s->attachAxis(y);
    for (const QPointF& p : s->points()) ymax = std::max(ymax, p.y());
  }
  if (!reihen.empty() && !reihen.front()->points().isEmpty()) {
    // The end is one millisecond past the last point, so a window with a single point still has a
    // range greater than zero.
    x->setRange(QDateTime::fromMSecsSinceEpoch(qint64(reihen.front()->points().front().x())),
                QDateTime::fromMSecsSinceEpoch(qint64(reihen.front()->points().back().x()) + 1));
  }
  // With scale 50 and FAnimationMaxQ 300, the axis runs from 0 to 151. Without a scale, it runs 5
  // % above the window's highest value, or from 0 to 1 when that value is 0.
  if (AnimationSkala->value() > 0)
    y->setRange(0, std::lround(AnimationSkala->value() * FAnimationMaxQ / 100) + 1);
  else
    y->setRange(0, ymax > 0 ? ymax * 1.05 : 1);
  // The time and Q labels show the first row of the window.
  if (von >= 0 && von < t.Anzahl()) {
    AnimationZeit->setText(AlsQDateTime(AlsZahl(t.Wert(von, "Zeit"))).toString("dd.MM.yyyy hh:mm"));
    AnimationQ->setText(QLocale(QLocale::German).toString(AlsZahl(t.Wert(von, "Q")), 'f', 2));
  }
}

void TErgebnisBrowser::AnimationSchritt() {
  // Uses the same window width W as AnimationZeichnen.
  const int W = std::max(1, static_cast<int>(std::lround(120 / std::max(FDtMin, 0.25))));
  if (AnimationRueckwaerts->isChecked()) {
    // Backwards, each tick moves W + 1 rows back, clipped at the minimum; with W 24, position 100
    // goes to 75. Reaching the minimum stops the animation.
    AnimationPosition->setValue(
        std::max(AnimationPosition->minimum(), AnimationPosition->value() - W - 1));
    if (AnimationPosition->value() == AnimationPosition->minimum())
      AnimationLaeuft->setChecked(false);
  } else {
    // Forwards, each tick moves one row. At the maximum, the animation stops without moving.
    if (AnimationPosition->value() >= AnimationPosition->maximum()) {
      AnimationLaeuft->setChecked(false);
      return;
    }
    AnimationPosition->setValue(AnimationPosition->value() + 1);
  }
}

}  // namespace t21
