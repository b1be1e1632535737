/*
 * Lets the user build a table of variants, one row each, with a free-text NAME column and further
 * "Element.Spalte" columns that each set one field of one model element. Cells are checked against
 * their field when typed or loaded and kept in converted form, and the FFuellen flag silences that
 * check while the code fills cells itself. Starte hands the plan and the period to a
 * TVariantenAuftrag that runs the chosen number of variants side by side. Progress reaches the
 * window both through a 200 ms timer and through callbacks queued from the workers. Fertig then
 * moves the result tables into FZusammenfassung, whose four table pages and bar chart show them;
 * while a run exists, SetzeKnoepfe keeps the plan and its buttons locked.
 */
#include "app/varianten/variantenfenster.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <map>
#include <sstream>
#include <thread>

#include "app/basis/dialoge.h"
#include "app/basis/texte.h"
#include "app/simulation/ergebnismodell.h"
#include "app/basis/knoepfe.h"
#include "document/dokument.h"
#include "document/elementeingabe.h"
#include "model/network.h"
#include "storage/felder.h"

namespace t21 {

namespace {

// Used by both the load and the save dialog of the plan.
const char* const kPlanFilter = "Variantenplan (*.csv *.txt);;Alle Dateien (*)";

// The pages of the summary: table, tab caption.
const std::pair<TVariantenTafel, const char*> kSeiten[] = {
    {TVariantenTafel::Bauwerke, "Bauwerke"},
    {TVariantenTafel::Bewertung, "Einleitungsstellen"},
    {TVariantenTafel::Bilanz, "Volumenbilanz"},
    {TVariantenTafel::Laeufe, "Läufe"},
};

// The quantities the chart offers: caption, column of "Bauwerke".
const std::pair<const char*, const char*> kGroessen[] = {
    {"Entlastungsvolumen [m³/a]", "Volumen"},
    {"Entlastungen [1/a]", "Entlastungen"},
    {"Entlastungsdauer Klärüberlauf [h/a]", "DauerKUE"},
    {"Entlastungsdauer Beckenüberlauf [h/a]", "DauerBUE"},
};

// The heads of the summary's columns that the result tables caption too, in
// their words, per year: the quantity over its unit.
struct TKopf {
  // Feld is matched against the stored column name; Name and Einheit make a two-line head, or a
  // one-line head when Einheit is empty.
  const char *Feld, *Name, *Einheit;
};
const TKopf kKoepfe[] = {
    {"Entlastungen", "Entlastungen", "[1/a]"},
    {"Volumen", "Entlastungsvolumen", "[m³/a]"},
    {"VolumenKUE", "KÜ", "[m³/a]"},
    {"VolumenBUE", "BÜ", "[m³/a]"},
    {"DauerKUE", "KÜ-Dauer", "[h/a]"},
    {"DauerBUE", "BÜ-Dauer", "[h/a]"},
    {"Aenderungen", "Änderungen", ""},
};

// A page of the summary: the result table's model with the heads above; the
// stored name shows as the tool tip.
class TZusammenfassungsModell : public TErgebnisModell {
 public:
  using TErgebnisModell::TErgebnisModell;

  // Only horizontal display heads of columns in range are looked up. For example, "VolumenKUE"
  // shows "KÜ" over "[m³/a]", while "Aenderungen" has an empty unit and shows "Änderungen" alone.
  // Vertical heads, other roles and fields not in kKoepfe fall through to the base model.
  QVariant headerData(int s, Qt::Orientation o, int rolle) const override {
    if (o == Qt::Horizontal && rolle == Qt::DisplayRole && Tabelle() && s >= 0 &&
        s < Tabelle()->Spalten()) {
      // Relies on the schema's fields standing in the same order as the model's columns.
      const std::string& feld = Tabelle()->Schema().Felder[static_cast<size_t>(s)].Name;
      for (const TKopf& k : kKoepfe)
        if (feld == k.Feld)
          return *k.Einheit
                     ? QString::fromUtf8(k.Name) + QLatin1Char('\n') + QString::fromUtf8(k.Einheit)
                     : QString::fromUtf8(k.Name);
    }
    return TErgebnisModell::headerData(s, o, rolle);
  }
};

// Creates a parented button whose UTF-8 caption marks its shortcut with "&" and whose object name
// is the given name.
QPushButton* Knopf(const char* text, const char* name, QWidget* eltern) {
  auto* k = new QPushButton(QString::fromUtf8(text), eltern);
  k->setObjectName(QString::fromUtf8(name));
  return k;
}

}  // namespace

// FZusammenfassung must exist before BaueOberflaeche, because BaueZusammenfassung points each
// page's model at one of its tables.
TVariantenFenster::TVariantenFenster(TDokument& dok, TDialoge& dialoge, QWidget* eltern)
    : QDialog(eltern),
      FDok(dok),
      FDialoge(dialoge),
      FZusammenfassung(std::make_unique<TVariantenZusammenfassung>()) {
  setObjectName(QStringLiteral("VariantenForm"));
  setWindowTitle(QStringLiteral("Varianten"));
  BaueOberflaeche();
  // The period proposed: what the rain series cover, else one year.
  TDateTime von = 0, bis = 0;
  // The fallback runs from 1 January 2001, 00:00 UTC to 365 days later.
  if (!ZeitraumDerRegenreihen(FDok.Model(), von, bis)) {
    von = AusQDateTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
    bis = von + 365;
  }
  SetzeZeitraum(von, bis);
  // With the plan still empty, Start and Abbruch both end up disabled.
  SetzeKnoepfe();
}

TVariantenFenster::~TVariantenFenster() = default;

void TVariantenFenster::BaueOberflaeche() {
  // The plan gets stretch 2 and the summary stretch 3, so spare height is shared 2:3 between them.
  auto* haupt = new QVBoxLayout(this);
  haupt->addWidget(BauePlan(), 2);
  haupt->addLayout(BaueLauf());
  auto* stand = new QHBoxLayout;
  FBalken = new QProgressBar(this);
  FBalken->setRange(0, 100);
  FBalken->setValue(0);
  FStatus = new QLabel(this);
  FStatus->setObjectName(QStringLiteral("Status"));
  stand->addWidget(FBalken, 1);
  stand->addWidget(FStatus, 2);
  haupt->addLayout(stand);
  haupt->addWidget(BaueZusammenfassung(), 3);

  auto* unten = new QHBoxLayout;
  unten->addStretch(1);
  auto* schliessen = Knopf("S&chließen", "ButtonOK", this);
  unten->addWidget(schliessen);
  haupt->addLayout(unten);
  // Closing goes through the reject override, which first cancels and waits for a running job.
  connect(schliessen, &QPushButton::clicked, this, &QDialog::reject);

  // Runs only between Starte and Fertig and polls the job in addition to the queued callbacks.
  FTakt = new QTimer(this);
  FTakt->setInterval(200);
  connect(FTakt, &QTimer::timeout, this, [this] { Fortschritt(); });
  KnoepfeMitRand(*this);
  resize(1000, 720);
}

QWidget* TVariantenFenster::BauePlan() {
  auto* planBox = new QGroupBox(QStringLiteral("Plan: je Zeile eine Variante"), this);
  auto* planLayout = new QVBoxLayout(planBox);
  // The plan starts with no rows and the single NAME column; added columns take "Element.Spalte"
  // heads.
  FPlan = new QTableWidget(0, 1, planBox);
  FPlan->setObjectName(QStringLiteral("Plan"));
  FPlan->setHorizontalHeaderLabels({QStringLiteral("NAME")});
  FPlan->horizontalHeaderItem(0)->setToolTip(QStringLiteral("Name der Variante"));
  FPlan->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  FPlan->setMinimumHeight(140);
  planLayout->addWidget(FPlan);
  // Every edit, whether user or code, lands in ZelleGeaendert, which returns at once while
  // FFuellen is set.
  connect(FPlan, &QTableWidget::itemChanged, this,
          [this](QTableWidgetItem* z) { ZelleGeaendert(z); });
  planLayout->addLayout(BaueSpaltenwahl(planBox));
  planLayout->addLayout(BaueZeilenknoepfe(planBox));
  return planBox;
}

QLayout* TVariantenFenster::BaueSpaltenwahl(QWidget* planBox) {
  auto* spalten = new QHBoxLayout;
  spalten->addWidget(new QLabel(QStringLiteral("Element:"), planBox));
  FElement = new QComboBox(planBox);
  FElement->setObjectName(QStringLiteral("Element"));
  FElement->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  const TM3Model& m = FDok.Model();
  // Offers only named elements whose type has field descriptions; the shown text is "Name (Typ)",
  // and the item data is the bare name that SpaltenFuellen and SpalteHinzufuegen read.
  for (int i = 0; i < m.Count(); ++i)
    if (const TElement* e = TM3Model::ElementOf(m.GetNode(i)))
      if (!e->Name().empty() && !FelderVon(e->Typ()).empty())
        FElement->addItem(Q(e->Name()) + QStringLiteral(" (") + Q(e->Typ()) + QStringLiteral(")"),
                          Q(e->Name()));
  spalten->addWidget(FElement, 1);
  spalten->addWidget(new QLabel(QStringLiteral("Spalte:"), planBox));
  FSpalte = new QComboBox(planBox);
  FSpalte->setObjectName(QStringLiteral("Spalte"));
  FSpalte->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  spalten->addWidget(FSpalte, 1);
  connect(FElement, &QComboBox::currentIndexChanged, this, [this] { SpaltenFuellen(); });
  // Fills the column list for the element first selected; later selections refill it through the
  // signal above.
  SpaltenFuellen();
  auto* spalteDazu = Knopf("Spalte &hinzufügen", "SpalteHinzufuegen", planBox);
  auto* spalteWeg = Knopf("Spalte &entfernen", "SpalteEntfernen", planBox);
  spalten->addWidget(spalteDazu);
  spalten->addWidget(spalteWeg);
  connect(spalteDazu, &QPushButton::clicked, this, [this] { SpalteHinzufuegen(); });
  connect(spalteWeg, &QPushButton::clicked, this, [this] { SpalteEntfernen(); });
  // Assigned rather than appended, so this must run before BaueZeilenknoepfe adds its four
  // buttons, or those would be dropped from the lock in SetzeKnoepfe.
  FPlanKnoepfe = {spalteDazu, spalteWeg};
  return spalten;
}

QLayout* TVariantenFenster::BaueZeilenknoepfe(QWidget* planBox) {
  auto* zeilen = new QHBoxLayout;
  auto* zeileDazu = Knopf("&Zeile hinzufügen", "ZeileHinzufuegen", planBox);
  auto* zeileWeg = Knopf("Zeile ent&fernen", "ZeileEntfernen", planBox);
  auto* laden = Knopf("Plan &laden...", "PlanLaden", planBox);
  auto* speichern = Knopf("Plan s&peichern...", "PlanSpeichern", planBox);
  zeilen->addWidget(zeileDazu);
  zeilen->addWidget(zeileWeg);
  zeilen->addStretch(1);
  zeilen->addWidget(laden);
  zeilen->addWidget(speichern);
  connect(zeileDazu, &QPushButton::clicked, this, [this] { ZeileHinzufuegen(); });
  connect(zeileWeg, &QPushButton::clicked, this, [this] { ZeileEntfernen(); });
  connect(laden, &QPushButton::clicked, this, [this] {
    const QString datei = FDialoge.DateiOeffnen(this, QStringLiteral("Variantenplan laden"),
                                                QString::fromUtf8(kPlanFilter));
    // An empty name from the dialog leaves the plan untouched.
    if (!datei.isEmpty()) PlanLaden(datei);
  });
  connect(speichern, &QPushButton::clicked, this, [this] {
    const QString datei = FDialoge.DateiSpeichernVorschlag(
        this, QStringLiteral("Variantenplan speichern"), QString::fromUtf8(kPlanFilter),
        QStringLiteral("Varianten.csv"));
    if (!datei.isEmpty()) PlanSpeichern(datei);
  });
  // All six plan buttons are now listed, and SetzeKnoepfe disables each of them during a run.
  FPlanKnoepfe.insert(FPlanKnoepfe.end(), {zeileDazu, zeileWeg, laden, speichern});
  return zeilen;
}

QLayout* TVariantenFenster::BaueLauf() {
  auto* lauf = new QHBoxLayout;
  lauf->addWidget(new QLabel(QStringLiteral("Beginn:"), this));
  FVon = new QDateTimeEdit(this);
  FVon->setObjectName(QStringLiteral("Beginn"));
  lauf->addWidget(FVon);
  lauf->addWidget(new QLabel(QStringLiteral("Ende:"), this));
  FBis = new QDateTimeEdit(this);
  FBis->setObjectName(QStringLiteral("Ende"));
  for (QDateTimeEdit* d : {FVon, FBis}) {
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy hh:mm"));
    // Both edits show and return UTC, matching the UTC fallback period set by the constructor.
    d->setTimeSpec(Qt::UTC);
    d->setCalendarPopup(true);
  }
  lauf->addWidget(FBis);
  lauf->addWidget(new QLabel(QStringLiteral("Varianten nebeneinander:"), this));
  FJobs = new QSpinBox(this);
  FJobs->setObjectName(QStringLiteral("Jobs"));
  FJobs->setRange(1, 256);
  // hardware_concurrency may report 0 when it is unknown, so max keeps at least 1. The spin box
  // clamps any value above 256.
  FJobs->setValue(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
  lauf->addWidget(FJobs);
  lauf->addStretch(1);
  FStart = Knopf("Berechnung &starten", "ButtonStart", this);
  FAbbruch = Knopf("Berechnung &abbrechen", "ButtonAbbruch", this);
  lauf->addWidget(FStart);
  lauf->addWidget(FAbbruch);
  connect(FStart, &QPushButton::clicked, this, [this] { Starte(); });
  connect(FAbbruch, &QPushButton::clicked, this, [this] { Abbrechen(); });
  return lauf;
}

QWidget* TVariantenFenster::BaueZusammenfassung() {
  FSeiten = new QTabWidget(this);
  FSeiten->setObjectName(QStringLiteral("Zusammenfassung"));
  // Both vectors are indexed by the TVariantenTafel value cast to size_t, which Tafel and Fertig
  // rely on.
  FTafeln.resize(kVariantenTafeln);
  FModelle.resize(kVariantenTafeln);
  for (const auto& [tafel, titel] : kSeiten) {
    auto* v = new QTableView(FSeiten);
    // The model is a child of its view and is deleted with it.
    auto* modell = new TZusammenfassungsModell(v);
    modell->Zeige(&(*FZusammenfassung)[tafel]);
    v->setModel(modell);
    v->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    v->verticalHeader()->hide();
    FTafeln[static_cast<size_t>(tafel)] = v;
    FModelle[static_cast<size_t>(tafel)] = modell;
    FSeiten->addTab(v, QString::fromUtf8(titel));
  }
  FSeiten->addTab(BaueDiagrammSeite(), QStringLiteral("Diagramm"));
  return FSeiten;
}

QWidget* TVariantenFenster::BaueDiagrammSeite() {
  // The chart page always comes last, after the four table pages.
  auto* diagrammSeite = new QWidget(FSeiten);
  auto* diagrammLayout = new QVBoxLayout(diagrammSeite);
  auto* wahl = new QHBoxLayout;
  wahl->addWidget(new QLabel(QStringLiteral("Im Jahresmittel je Bauwerk und Variante:"), this));
  FGroesse = new QComboBox(diagrammSeite);
  FGroesse->setObjectName(QStringLiteral("Groesse"));
  for (const auto& [text, spalte] : kGroessen)
    FGroesse->addItem(QString::fromUtf8(text), QString::fromUtf8(spalte));
  wahl->addWidget(FGroesse);
  wahl->addStretch(1);
  diagrammLayout->addLayout(wahl);
  // The chart is created without a parent; the QChartView below takes ownership of it.
  FDiagramm = new QChart;
  FDiagramm->setLocalizeNumbers(true);
  QLocale de(QLocale::German, QLocale::Germany);
  // The German locale shows the axis numbers with a decimal comma.
  FDiagramm->setLocale(de);
  FDiagramm->legend()->setAlignment(Qt::AlignBottom);
  auto* ansicht = new QChartView(FDiagramm, diagrammSeite);
  ansicht->setRenderHint(QPainter::Antialiasing);
  ansicht->setMinimumHeight(260);
  diagrammLayout->addWidget(ansicht, 1);
  connect(FGroesse, &QComboBox::currentIndexChanged, this, [this] { ZeigeDiagramm(); });
  return diagrammSeite;
}

void TVariantenFenster::SpaltenFuellen() {
  // When no element is selected or found, the column list stays empty, and SpalteHinzufuegen then
  // refuses.
  FSpalte->clear();
  const TElement* e = TM3Model::ElementOf(
      FDok.Model().Liste.Find(FElement->currentData().toString().toStdString()));
  if (!e) return;
  for (const TFeldBeschreibung& f : FelderVon(e->Typ())) {
    // Nested and memo fields and columns that FeldDesElements does not resolve are not offered.
    // Each other field shows "Label – Spalte [Einheit]" and stores only the column name.
    if (f.Typ == TFeldTyp::Nested || f.Typ == TFeldTyp::Memo ||
        !FeldDesElements(e->Typ(), f.Spalte))
      continue;
    QString text = Q(f.Label) + QStringLiteral(" – ") + Q(f.Spalte);
    if (!f.Einheit.empty()) text += QStringLiteral(" [") + Q(f.Einheit) + QStringLiteral("]");
    FSpalte->addItem(text, Q(f.Spalte));
  }
}

TPlanTabelle TVariantenFenster::Plan() const {
  TPlanTabelle t;
  for (int c = 0; c < FPlan->columnCount(); ++c)
    t.Kopf.push_back(FPlan->horizontalHeaderItem(c)->text().toStdString());
  for (int r = 0; r < FPlan->rowCount(); ++r) {
    TPlanTabelle::TZeile z;
    // Nr is the row number as in the plan's file, where the header is row 1, so the first row is
    // 2.
    z.Nr = r + 2;
    for (int c = 0; c < FPlan->columnCount(); ++c) {
      const QTableWidgetItem* i = FPlan->item(r, c);
      // A missing cell reads as an empty string, so every row has exactly one entry per header.
      z.Zellen.push_back(i ? i->text().trimmed().toStdString() : std::string());
    }
    t.Zeilen.push_back(std::move(z));
  }
  return t;
}

void TVariantenFenster::ZeileHinzufuegen() {
  const int r = FPlan->rowCount();
  // Keeps ZelleGeaendert from reacting to the items created here.
  FFuellen = true;
  FPlan->insertRow(r);
  // The default name counts rows after insertion, so the third row gets "Variante 3".
  FPlan->setItem(r, 0, new QTableWidgetItem(QStringLiteral("Variante %1").arg(r + 1)));
  for (int c = 1; c < FPlan->columnCount(); ++c) FPlan->setItem(r, c, new QTableWidgetItem);
  FFuellen = false;
  FPlan->setCurrentCell(r, 0);
  SetzeKnoepfe();
}

void TVariantenFenster::ZeileEntfernen() {
  // currentRow is -1 when no cell is current.
  const int r = FPlan->currentRow();
  if (r < 0) {
    FDialoge.Meldung(this, QStringLiteral("Bitte zuerst die Zeile der Variante wählen."));
    return;
  }
  FPlan->removeRow(r);
  SetzeKnoepfe();
}

void TVariantenFenster::SpalteAnfuegen(const QString& kopf) {
  const int c = FPlan->columnCount();
  FPlan->insertColumn(c);
  auto* k = new QTableWidgetItem(kopf);
  std::string element, spalte;
  // A tool tip is set only when the head splits and both the element and its field are found;
  // otherwise the column shows no tip.
  if (PlanSpalteTeilen(kopf.toStdString(), element, spalte))
    if (const TElement* e = TM3Model::ElementOf(FDok.Model().Liste.Find(element)))
      if (const auto f = FeldDesElements(e->Typ(), spalte))
        k->setToolTip(Q(f->Label + (f->Einheit.empty() ? "" : " [" + f->Einheit + "]")));
  FPlan->setHorizontalHeaderItem(c, k);
  // PlanLaden calls this with FFuellen already set, so the flag is restored rather than cleared;
  // clearing it would let ZelleGeaendert check the cells that loading fills afterwards.
  const bool fuellen = FFuellen;
  FFuellen = true;
  for (int r = 0; r < FPlan->rowCount(); ++r) FPlan->setItem(r, c, new QTableWidgetItem);
  FFuellen = fuellen;
}

bool TVariantenFenster::SpalteHinzufuegen() {
  const QString element = FElement->currentData().toString();
  const QString spalte = FSpalte->currentData().toString();
  if (element.isEmpty() || spalte.isEmpty()) {
    FDialoge.Meldung(this, QStringLiteral("Bitte zuerst Element und Spalte wählen."));
    return false;
  }
  const QString kopf = element + QLatin1Char('.') + spalte;
  // The comparison ignores case, so "a.x" is refused when "A.X" is already in the plan.
  for (int c = 0; c < FPlan->columnCount(); ++c)
    if (FPlan->horizontalHeaderItem(c)->text().compare(kopf, Qt::CaseInsensitive) == 0) {
      FDialoge.Meldung(this, QStringLiteral("Die Spalte „%1“ ist schon im Plan.").arg(kopf));
      return false;
    }
  SpalteAnfuegen(kopf);
  return true;
}

void TVariantenFenster::SpalteEntfernen() {
  const int c = FPlan->currentColumn();
  // -1 means no column is current; 0 is NAME, which is never removed.
  if (c <= 0) {
    FDialoge.Meldung(this, c == 0 ? QStringLiteral("Die Spalte NAME bleibt im Plan.")
                                  : QStringLiteral("Bitte zuerst die Spalte wählen."));
    return;
  }
  FPlan->removeColumn(c);
}

// A typed value is checked as the element's dialog checks it and kept in
// the form the plan reads back; a refused one is undone with a message that
// names the field.
void TVariantenFenster::ZelleGeaendert(QTableWidgetItem* z) {
  // NAME is free text and is never checked. The flag also stops the setText calls below from
  // re-entering through itemChanged.
  if (FFuellen || z->column() == 0) return;
  // UserRole holds the last accepted value; a new item has none, so a refused first entry reverts
  // to empty.
  const QString alt = z->data(Qt::UserRole).toString();
  const QString text = z->text().trimmed();
  std::string element, spalte, wert, meldung;
  PlanSpalteTeilen(FPlan->horizontalHeaderItem(z->column())->text().toStdString(), element, spalte);
  FFuellen = true;
  if (text.isEmpty()) {
    z->setText({});
    z->setData(Qt::UserRole, QString());
  } else if (PlanWert(FDok.Model(), element, spalte, text.toStdString(), wert, meldung)) {
    z->setText(Q(wert));
    z->setData(Qt::UserRole, Q(wert));
  } else {
    z->setText(alt);
  }
  FFuellen = false;
  // The message is shown whenever PlanWert left one, on refusal and on acceptance alike. The row
  // is counted as in the file, so the first row reads "Zeile 2".
  if (!meldung.empty())
    FDialoge.Meldung(this, QStringLiteral("Zeile %1, Spalte „%2“: %3")
                               .arg(z->row() + 2)
                               .arg(FPlan->horizontalHeaderItem(z->column())->text(), Q(meldung)));
}

// The plan table is changed only after reading, PlanPruefen and the conversion of every cell have
// all succeeded; any failure reports and leaves the current plan as it was.
bool TVariantenFenster::PlanLaden(const QString& datei) {
  const std::string name = QFileInfo(datei).fileName().toStdString();
  QFile f(datei);
  if (!f.open(QIODevice::ReadOnly)) {
    FDialoge.DateiFehler(this, datei, QStringLiteral("Die Datei kann nicht gelesen werden."));
    return false;
  }
  std::istringstream in(f.readAll().toStdString());
  TPlanTabelle t;
  std::string fehler;
  if (!PlanTabelleLesen(in, name, t, fehler) ||
      !PlanPruefen(FDok.Model(), PlanVarianten(t), name, fehler)) {
    FDialoge.DateiFehler(this, datei, Q(fehler));
    return false;
  }
  // Every value as the run will read it, checked against its field.
  std::vector<std::vector<std::string>> werte(t.Zeilen.size(),
                                              std::vector<std::string>(t.Kopf.size()));
  for (size_t r = 0; r < t.Zeilen.size(); ++r)
    for (size_t c = 0; c < t.Zeilen[r].Zellen.size(); ++c) {
      std::string element, spalte, meldung;
      const std::string& zelle = t.Zeilen[r].Zellen[c];
      // Empty cells and columns whose heads do not split, such as NAME, are copied unchanged.
      if (zelle.empty() || !PlanSpalteTeilen(t.Kopf[c], element, spalte)) {
        werte[r][c] = zelle;
      } else if (!PlanWert(FDok.Model(), element, spalte, PlanZelleLesen(zelle), werte[r][c],
                           meldung)) {
        // Stops at the first refused cell and names it by its row number in the file and its head.
        FDialoge.DateiFehler(this, datei,
                             QStringLiteral("Zeile %1, Spalte „%2“: %3")
                                 .arg(t.Zeilen[r].Nr)
                                 .arg(Q(t.Kopf[c]), Q(meldung)));
        return false;
      }
    }
  // NAME first; a plan without one gets it.
  std::vector<size_t> ordnung;
  // Stays -1 when every head splits. If several heads do not split, the last of them is taken as
  // NAME and the others are dropped.
  int nameSpalte = -1;
  for (size_t c = 0; c < t.Kopf.size(); ++c) {
    std::string e, s;
    if (!PlanSpalteTeilen(t.Kopf[c], e, s))
      nameSpalte = static_cast<int>(c);
    else
      ordnung.push_back(c);
  }
  // Set across the whole refill: the values are already converted, so no cell is checked a second
  // time.
  FFuellen = true;
  FPlan->setRowCount(0);
  // Keeps only column 0 with its NAME head item; the loaded element columns follow in file order.
  FPlan->setColumnCount(1);
  for (size_t c : ordnung) SpalteAnfuegen(Q(t.Kopf[c]));
  for (size_t r = 0; r < t.Zeilen.size(); ++r) {
    FPlan->insertRow(static_cast<int>(r));
    const QString name = nameSpalte >= 0 && static_cast<size_t>(nameSpalte) < werte[r].size()
                             ? Q(werte[r][static_cast<size_t>(nameSpalte)])
                             : QString();
    FPlan->setItem(static_cast<int>(r), 0, new QTableWidgetItem(name));
    for (size_t i = 0; i < ordnung.size(); ++i) {
      auto* z = new QTableWidgetItem(Q(werte[r][ordnung[i]]));
      // Records the loaded value as accepted, so a later refused edit reverts to it.
      z->setData(Qt::UserRole, z->text());
      FPlan->setItem(static_cast<int>(r), static_cast<int>(i + 1), z);
    }
  }
  FFuellen = false;
  SetzeKnoepfe();
  return true;
}

bool TVariantenFenster::PlanSpeichern(const QString& datei) {
  std::ostringstream text;
  PlanSchreiben(Plan(), text);
  const std::string s = text.str();
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed save
  // leaves an existing file intact.
  QSaveFile f(datei);
  if (!f.open(QIODevice::WriteOnly) || f.write(s.data(), static_cast<qint64>(s.size())) < 0 ||
      !f.commit()) {
    FDialoge.DateiFehler(this, datei, QStringLiteral("Die Datei kann nicht geschrieben werden."));
    return false;
  }
  return true;
}

void TVariantenFenster::SetzeZeitraum(TDateTime von, TDateTime bis) {
  FVon->setDateTime(AlsQDateTime(von));
  FBis->setDateTime(AlsQDateTime(bis));
}

void TVariantenFenster::SetzeJobs(int jobs) {
  // The spin box clamps the value to 1..256.
  FJobs->setValue(jobs);
}

bool TVariantenFenster::Starte() {
  // Only one job at a time; a refused start returns false without a message.
  if (FAuftrag) return false;
  if (FPlan->rowCount() == 0) {
    FDialoge.Meldung(this, QStringLiteral("Der Plan hat keine Variante: bitte zuerst eine Zeile "
                                          "hinzufügen."));
    return false;
  }
  const TDateTime von = AusQDateTime(FVon->dateTime()), bis = AusQDateTime(FBis->dateTime());
  if (bis <= von) {
    FDialoge.Meldung(this, QStringLiteral("Simulations-Ende <= Simulationsanfang! Das Ende muss "
                                          "nach dem Beginn liegen."));
    return false;
  }
  FAuftrag =
      std::make_unique<TVariantenAuftrag>(FDok, PlanVarianten(Plan()), von, bis, FJobs->value());
  // Reported on the workers' threads: the window takes them on its own.
  FAuftrag->BeiStand = [this](const TVariantenStand&) {
    QMetaObject::invokeMethod(
        this, [this] { Fortschritt(); }, Qt::QueuedConnection);
  };
  FAuftrag->BeiEnde = [this] {
    QMetaObject::invokeMethod(
        this, [this] { Fertig(); }, Qt::QueuedConnection);
  };
  FBalken->setValue(0);
  FAuftrag->Starte();
  FTakt->start();
  // Shows "0 von N" at once instead of waiting for the first timer tick.
  Fortschritt();
  SetzeKnoepfe();
  return true;
}

void TVariantenFenster::Abbrechen() {
  // Only signals the job; the window learns of the end through BeiEnde and Fertig.
  if (FAuftrag) FAuftrag->Abbrechen();
}

void TVariantenFenster::Fortschritt() {
  // A queued report that arrives after Fertig has reset the job finds no job and does nothing.
  if (!FAuftrag) return;
  FBalken->setValue(FAuftrag->Prozent());
  FStatus->setText(QStringLiteral("%1 von %2 Varianten fertig (%3 nebeneinander)")
                       .arg(FAuftrag->Erledigt())
                       .arg(FAuftrag->Anzahl())
                       .arg(FAuftrag->Jobs()));
}

void TVariantenFenster::Fertig() {
  // Reports before the job has really finished are ignored, so early or doubled BeiEnde calls do
  // no harm.
  if (!FAuftrag || !FAuftrag->Fertig()) return;
  FTakt->stop();
  // Read before reset, since the job is destroyed right below.
  const int erledigt = FAuftrag->Erledigt(), anzahl = FAuftrag->Anzahl();
  *FZusammenfassung = std::move(FAuftrag->Warte().Resultat);
  // With no job left, SetzeKnoepfe at the end unlocks the plan.
  FAuftrag.reset();
  // The summary's tables are new: the pages show them.
  for (const auto& [tafel, titel] : kSeiten)
    FModelle[static_cast<size_t>(tafel)]->Zeige(&(*FZusammenfassung)[tafel]);
  ZeigeDiagramm();
  const TTabelle& laeufe = (*FZusammenfassung)[TVariantenTafel::Laeufe];
  int fehler = 0;
  // Any run whose Ergebnis is not "abgeschlossen" counts as not completed.
  for (int r = 0; r < laeufe.Anzahl(); ++r)
    if (AlsText(laeufe.Wert(r, "Ergebnis")) != "abgeschlossen") ++fehler;
  // For example, 3 of 10 gives "Abgebrochen: 3 von 10 Varianten gerechnet", while a full run of 10
  // gives "10 Varianten gerechnet".
  QString text =
      erledigt < anzahl
          ? QStringLiteral("Abgebrochen: %1 von %2 Varianten gerechnet").arg(erledigt).arg(anzahl)
          : QStringLiteral("%1 Varianten gerechnet").arg(anzahl);
  if (fehler > 0) text += QStringLiteral(", %1 nicht abgeschlossen (siehe „Läufe“)").arg(fehler);
  FStatus->setText(text);
  // After a cancel the bar keeps its last value; only a full run sets it to 100.
  FBalken->setValue(erledigt < anzahl ? FBalken->value() : 100);
  SetzeKnoepfe();
}

void TVariantenFenster::ZeigeDiagramm() {
  FDiagramm->removeAllSeries();
  // removeAxis gives ownership of the axis back, so each removed axis is deleted here.
  for (QAbstractAxis* a : FDiagramm->axes()) {
    FDiagramm->removeAxis(a);
    delete a;
  }
  const TTabelle& t = (*FZusammenfassung)[TVariantenTafel::Bauwerke];
  const std::string spalte = FGroesse->currentData().toString().toStdString();
  FDiagramm->setTitle(FGroesse->currentText() + QStringLiteral(" im Jahresmittel"));
  // One group per structure, one bar per variant, in the order met.
  QStringList bauwerke;
  std::vector<std::string> varianten;
  std::map<std::pair<std::string, std::string>, double> werte;
  for (int r = 0; r < t.Anzahl(); ++r) {
    // Only the "i.M." rows, the yearly means, enter the chart.
    if (AlsText(t.Wert(r, "Jahr")) != "i.M.") continue;
    const std::string v = AlsText(t.Wert(r, "Variante")), b = AlsText(t.Wert(r, "Element"));
    if (!bauwerke.contains(Q(b))) bauwerke << Q(b);
    if (std::find(varianten.begin(), varianten.end(), v) == varianten.end()) varianten.push_back(v);
    // A repeated pair of variant and element keeps the value of its last row.
    werte[{v, b}] = AlsZahl(t.Wert(r, spalte));
  }
  // With no mean rows the chart keeps only its title and no series.
  if (bauwerke.isEmpty()) return;
  auto* reihe = new QBarSeries;
  double groesster = 0;
  for (const std::string& v : varianten) {
    auto* satz = new QBarSet(Q(v));
    for (const QString& b : bauwerke) {
      const auto w = werte.find({v, b.toStdString()});
      // A structure missing for a variant is drawn as a bar of 0.
      const double x = w == werte.end() ? 0 : w->second;
      groesster = std::max(groesster, x);
      *satz << x;
    }
    reihe->append(satz);
  }
  FDiagramm->addSeries(reihe);
  auto* x = new QBarCategoryAxis;
  x->append(bauwerke);
  auto* y = new QValueAxis;
  // Adds 10% headroom, so a largest value of 50 gives 55 before applyNiceNumbers rounds the range;
  // when all values are 0 the range is 0..1.
  y->setRange(0, groesster > 0 ? groesster * 1.1 : 1);
  y->setLabelFormat(QStringLiteral("%.1f"));
  y->applyNiceNumbers();
  FDiagramm->addAxis(x, Qt::AlignBottom);
  FDiagramm->addAxis(y, Qt::AlignLeft);
  reihe->attachAxis(x);
  reihe->attachAxis(y);
}

QTableView* TVariantenFenster::Tafel(TVariantenTafel t) const {
  // Returns the view that BaueZusammenfassung stored for that table.
  return FTafeln[static_cast<size_t>(t)];
}

void TVariantenFenster::SetzeKnoepfe() {
  // The rows are numbered as in the plan's file and the summary (the header
  // is row 1).
  QStringList nummern;
  // Row labels are renumbered after each row change, so a removed row closes the gap.
  for (int r = 0; r < FPlan->rowCount(); ++r) nummern << QString::number(r + 2);
  FPlan->setVerticalHeaderLabels(nummern);
  const bool laeuft = FAuftrag != nullptr;
  // Start needs an idle window and at least one row.
  FStart->setEnabled(!laeuft && FPlan->rowCount() > 0);
  FAbbruch->setEnabled(laeuft);
  for (QPushButton* k : FPlanKnoepfe) k->setEnabled(!laeuft);
  FPlan->setEnabled(!laeuft);
}

void TVariantenFenster::reject() {
  // A run still going is cancelled; its variants stop within a simulated day.
  if (FAuftrag) {
    FAuftrag->Abbrechen();
    FAuftrag->Warte();
    FAuftrag.reset();
  }
  QDialog::reject();
}

// The window exists only while dialoge.Ausfuehren(f) runs; on return it and its results are
// destroyed.
void VariantenZeigen(QWidget* eltern, TDokument& dok, TDialoge& dialoge) {
  TVariantenFenster f(dok, dialoge, eltern);
  dialoge.Ausfuehren(f);
}

}  // namespace t21
