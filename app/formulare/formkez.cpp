// The catchment dialog: combined, foul and storm sewer nets.
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <cmath>

#include "app/basis/dialoge.h"
#include "app/formulare/formen.h"
#include "app/formulare/zahlfeld.h"
#include "app/werkzeuge/werkzeuge.h"
#include "document/dokument.h"
#include "model/network.h"
#include "storage/zahleingabe.h"

namespace t21 {

namespace {

// Formats with two decimals in the default locale. For example, 1.5 gives "1,50" under a German
// locale.
QString F2(double v) {
  return QLocale().toString(v, 'f', 2);
}

}  // namespace

void TFormKEZ::SeitenAufbauen() {
  // kes marks a foul-sewer net and ker a storm-sewer net. When neither code matches FTyp, the
  // dialog is set up as a combined net.
  const bool kes = FTyp == ShapeArt(TElementTyp::KES).Code,
             ker = FTyp == ShapeArt(TElementTyp::KER).Code;
  setWindowTitle(kes   ? QStringLiteral("Schmutzwassernetz")
                 : ker ? QStringLiteral("Regenwassernetz")
                       : QStringLiteral("Mischwassernetz"));
  FHilfeKontext = kes ? 13000 : ker ? 14000 : 12000;
  FHilfeSeite = QStringLiteral("einzugsgebiet");
  // The form keeps its own vector of sub-areas in FAEs. The editor changes only FAEs, and
  // Uebernehmen writes it back to the element.
  if (const auto* k = dynamic_cast<const TKEZ*>(FKopie.get())) FAEs = k->AEs.Liste;
  // Catchments have no Hydraulik page.
  SeiteZeigen(QStringLiteral("Hydraulik"), false);

  // Pages are built in tab order 1–7. ArtAnpassen runs last because it hides pages and relabels
  // fields by name, so they must already exist.
  FlaechenSeite();
  HydrologieSeite(kes, ker);
  TrockenwetterSeite(kes, ker);
  KonzentrationsSeite(ker);
  GanglinienSeite();

  // Detailed verification.
  TRaster det = NeueSeite(QStringLiteral("det. Nachweis"), 6);
  for (const char* s : {"N", "K", "PSIa", "MV", "BV"}) Feld(det, "CDSKEZ", s);

  TRaster fd = NeueSeite(QStringLiteral("Abminderungswerte fD"), 7);
  Hinweistext(fd,
              QStringLiteral("Abminderungswerte fD der Teilflächen: 1,0 für Flächen, deren Abfluss "
                             "vollständig in das Netz gelangt; kleinere Werte für Flächen mit "
                             "Versickerung, Gründach oder Regenwassernutzung."));

  ArtAnpassen(kes, ker);
}

void TFormKEZ::FlaechenSeite() {
  TRaster fl = NeueSeite(QStringLiteral("Flächen"), 1);
  FFlaechen = new QTreeWidget;
  FFlaechen->setObjectName(QStringLiteral("Teilflaechen"));
  FFlaechen->setHeaderLabels({QStringLiteral("Bezeichnung"), QStringLiteral("AE [ha]"),
                              QStringLiteral("B [%]"), QStringLiteral("fD"),
                              QStringLiteral("Kategorie"), QStringLiteral("AEb [ha]")});
  FFlaechen->setRootIsDecorated(false);
  FFlaechen->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  FFlaechen->setMinimumHeight(110);
  // The table spans all three grid columns. Each widget added here advances fl.Zeile, so the order
  // of these calls is the order on the page.
  fl.Gitter->addWidget(FFlaechen, fl.Zeile++, 0, 1, 3);
  FFlaechenKnoepfe = new QWidget;
  auto* kl = new QHBoxLayout(FFlaechenKnoepfe);
  kl->setContentsMargins(0, 0, 0, 0);
  // Each button gets an object name and is connected to a member function pointer, so all three
  // share one construction path.
  auto knopf = [&](const QString& t, const char* name, void (TFormKEZ::*f)()) {
    auto* b = new QPushButton(t);
    b->setObjectName(QString::fromUtf8(name));
    kl->addWidget(b);
    connect(b, &QPushButton::clicked, this, f);
  };
  knopf(QStringLiteral("Neu"), "FlaecheNeu", &TFormKEZ::FlaecheNeu);
  knopf(QStringLiteral("Ändern"), "FlaecheAendern", &TFormKEZ::FlaecheAendern);
  knopf(QStringLiteral("Löschen"), "FlaecheLoeschen", &TFormKEZ::FlaecheLoeschen);
  kl->addStretch(1);
  fl.Gitter->addWidget(FFlaechenKnoepfe, fl.Zeile++, 0, 1, 3);
  // The editor sits between the buttons and the sums and stays hidden until EditorOeffnen shows
  // it.
  FlaecheneditorAufbauen(fl);
  FSummen = new QTreeWidget;
  FSummen->setObjectName(QStringLiteral("Flaechensummen"));
  FSummen->setHeaderLabels(
      {QStringLiteral("Größe"), QStringLiteral("Wert"), QStringLiteral("Dimension")});
  FSummen->setRootIsDecorated(false);
  FSummen->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  FSummen->setMinimumHeight(150);
  fl.Gitter->addWidget(FSummen, fl.Zeile++, 0, 1, 3);
  // Fills the table from FAEs at once, so a loaded element shows its sub-areas on opening.
  FlaechenZeigen();
}

void TFormKEZ::FlaecheneditorAufbauen(TRaster& fl) {
  FEditor = new QGroupBox(QStringLiteral("Teilfläche"));
  FEditor->setObjectName(QStringLiteral("Flaecheneditor"));
  auto* eg = new QGridLayout(FEditor);
  // Labels come from the CDSAEK column metadata when t21::Feld finds the column; otherwise the raw
  // name is shown. Index 0 is a text field, index 4 a combo with categories 1–3, and the others
  // numeric fields.
  const char* namen[] = {"Bezeichnung", "AE", "B", "PSI", "Kategorie"};
  for (int i = 0; i < 5; ++i) {
    const auto f = t21::Feld("CDSAEK", namen[i]);
    QWidget* w = nullptr;
    if (i == 0)
      w = new QLineEdit;
    else if (i == 4) {
      auto* c = new QComboBox;
      c->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
      w = c;
    } else {
      w = new TZahlFeld(i == 2);
    }
    w->setObjectName(QStringLiteral("Teilflaeche.") + QString::fromUtf8(namen[i]));
    // The label goes to row i/3*2 and the widget to the row below, in column i%3. For example,
    // Kategorie (i=4) gets its label at row 2, column 1 and its widget at row 3, column 1. The
    // buttons fill the free column 2 at rows 3 and 4.
    eg->addWidget(new QLabel(QString::fromStdString(f ? f->Label : namen[i])), i / 3 * 2, i % 3);
    eg->addWidget(w, i / 3 * 2 + 1, i % 3);
    // EditorOeffnen and FlaecheUebernehmen cast FEditorFelder by index in this order (text, three
    // numbers, combo), so the order must not change.
    FEditorFelder.push_back(w);
  }
  auto* ue = new QPushButton(QStringLiteral("Übernehmen"));
  ue->setObjectName(QStringLiteral("FlaecheUebernehmen"));
  auto* ve = new QPushButton(QStringLiteral("Verwerfen"));
  ve->setObjectName(QStringLiteral("FlaecheVerwerfen"));
  eg->addWidget(ue, 3, 2);
  eg->addWidget(ve, 4, 2);
  connect(ue, &QPushButton::clicked, this, &TFormKEZ::FlaecheUebernehmen);
  connect(ve, &QPushButton::clicked, this, &TFormKEZ::FlaecheVerwerfen);
  FEditor->hide();
  fl.Gitter->addWidget(FEditor, fl.Zeile++, 0, 1, 3);
}

void TFormKEZ::HydrologieSeite(bool kes, bool ker) {
  TRaster hy = NeueSeite(QStringLiteral("Hydrologie"), 2);
  Feld(hy, "CDSKEZ", "NGM");
  Feld(hy, "CDSKEZ", "TF");
  Feld(hy, "CDSKEZ", "PSIb");
  TRaster q1 = Gruppe(hy, QStringLiteral("Direkteingabe Niederschlagsabfluss"));
  Feld(q1, "CDSKEZ", "Q1");
  // The direct-entry group is shown only when the net's ZEBEV is 1 (the "Direkteingabe
  // Niederschlagsabfluss" choice in the project dialog) and the net is not a foul-sewer net.
  if (!(Netz().ZEBEV == 1 && !kes)) q1.Gitter->parentWidget()->hide();
  // A storm-sewer net shows QF here with its own label and unit. Every other kind gets QF on the
  // Trockenwetter page, so the field is bound only once.
  if (ker) Feld(hy, "CDSKEZ", "QF", QStringLiteral("Fremdwasser QF"), QStringLiteral("l/s"));
}

void TFormKEZ::TrockenwetterSeite(bool kes, bool ker) {
  TRaster tw = NeueSeite(QStringLiteral("Trockenwetter"), 3);
  Feld(tw, "CDSKEZ", "ED");
  Feld(tw, "CDSKEZ", "WS");
  Feld(tw, "CDSKEZ", "X");
  Feld(tw, "CDSKEZ", "QG");
  Feld(tw, "CDSKEZ", "AG");
  Feld(tw, "CDSKEZ", "BG");
  if (!ker) Feld(tw, "CDSKEZ", "QF");
  TRaster trenn = Gruppe(tw, QStringLiteral("Regenwasser aus Trennsystemen"));
  Feld(trenn, "CDSKEZ", "PQRT24", QStringLiteral("Anteil PQRT24"));
  // The PQRT24 group stays visible only for a foul-sewer net.
  if (!kes) trenn.Gitter->parentWidget()->hide();
}

void TFormKEZ::KonzentrationsSeite(bool ker) {
  TRaster ko = NeueSeite(QStringLiteral("Konzentrationen"), 4);
  TRaster ch = Gruppe(ko, QStringLiteral("häusliches Schmutzwasser ch"));
  for (const char* s : {"CHBSB", "CHNH4", "CHPH", "CHCSB"}) Feld(ch, "CDSKEZ", s);
  QPushButton* ws = Knopf(ch, QStringLiteral("aus Wasserverbrauch berechnen"));
  ws->setObjectName(QStringLiteral("AusWasserverbrauch"));
  // Sets the standard household concentrations through FDM, refreshes the fields from the data,
  // then recalculates.
  connect(ws, &QPushButton::clicked, this, [this] {
    FDM->KEZ_ch_Standard();
    ZeigeWerte();
    Rechnen();
  });
  TRaster cg = Gruppe(ko, QStringLiteral("gewerbliches. Schmutzwasser cg"));
  for (const char* s : {"CGBSB", "CGNH4", "CGPH", "CGCSB"}) Feld(cg, "CDSKEZ", s);
  QPushButton* sv = Knopf(cg, QStringLiteral("Standardvorgaben >>"));
  sv->setObjectName(QStringLiteral("Standardvorgaben"));
  connect(sv, &QPushButton::clicked, this, [this] {
    FDM->KEZ_cg_Standard();
    ZeigeWerte();
    Rechnen();
  });
  // Storm-sewer nets have no wastewater concentrations. ArtAnpassen also hides the whole page for
  // them.
  if (ker) {
    ch.Gitter->parentWidget()->hide();
    cg.Gitter->parentWidget()->hide();
  }
}

void TFormKEZ::GanglinienSeite() {
  TRaster gl = NeueSeite(QStringLiteral("Ganglinien"), 5);
  const TReferenzListen& ref = FDok.Model().Referenz;
  QStringList sw, fw;
  for (const auto& g : ref.SWGanglinien.Eintraege) sw << QString::fromStdString(g.name);
  for (const auto& g : ref.FWGanglinien.Eintraege) fw << QString::fromStdString(g.name);
  // Both choice lists are filled from the project's hydrograph names, so an element's SWGL and
  // FWGL index into these lists.
  Auswahl(gl, "CDSKEZ", "SWGL", sw, {});
  NeueGanglinie(gl, "SWGL", TGanglinienArt::Schmutzwasser);
  FSWGrafik = NeuesDiagramm(QStringLiteral("Trockenwetterganglinie"), QStringLiteral("Stunde"),
                            QStringLiteral("Faktor"));
  FSWGrafik->setMinimumHeight(220);
  gl.Gitter->addWidget(FSWGrafik, gl.Zeile++, 0, 1, 3);
  Auswahl(gl, "CDSKEZ", "FWGL", fw, {});
  NeueGanglinie(gl, "FWGL", TGanglinienArt::Fremdwasser);
  FFWGrafik = NeuesDiagramm(QStringLiteral("Fremdwasserganglinie"), QStringLiteral("Monat"),
                            QStringLiteral("Faktor"));
  FFWGrafik->setMinimumHeight(220);
  gl.Gitter->addWidget(FFWGrafik, gl.Zeile++, 0, 1, 3);
  FPunkt = new QLabel;
  FPunkt->setObjectName(QStringLiteral("Punkt"));
  gl.Gitter->addWidget(FPunkt, gl.Zeile++, 0, 1, 3);
  // Both charts report clicks into the one label. x is shown without decimals (hour or month) and
  // y with three.
  for (QWidget* d : {FSWGrafik, FFWGrafik})
    BeiPunktklick(d, this, [this](double x, double y) {
      FPunkt->setText(QStringLiteral("x=%1 : y=%2")
                          .arg(QLocale().toString(x, 'f', 0), QLocale().toString(y, 'f', 3)));
    });
}

void TFormKEZ::ArtAnpassen(bool kes, bool ker) {
  // Foul-sewer nets hide the area-based pages, rename ED, QF and QG, give them upper limits only,
  // and open on Trockenwetter.
  if (kes) {
    for (const char* s : {"Abminderungswerte fD", "Flächen", "Hydrologie", "det. Nachweis"})
      SeiteZeigen(QString::fromUtf8(s), false);
    SetzeLabel("CDSKEZ.ED", QStringLiteral("Einwohner EZ"), QStringLiteral("E"));
    SetzeLabel("CDSKEZ.QF", QStringLiteral("Fremdwasser QF"), QStringLiteral("l/s"));
    SetzeLabel("CDSKEZ.QG", QStringLiteral("Abfluss QG"), QStringLiteral("l/s"));
    SetzeGrenzen("CDSKEZ.ED", std::nullopt, 1000000);
    SetzeGrenzen("CDSKEZ.QF", std::nullopt, 10000);
    SetzeGrenzen("CDSKEZ.QG", std::nullopt, 100000);
    FSeiten->setCurrentWidget(Seite(QStringLiteral("Trockenwetter")));
  } else if (ker) {
    for (const char* s : {"Konzentrationen", "Ganglinien", "Trockenwetter"})
      SeiteZeigen(QString::fromUtf8(s), false);
    SetzeGrenzen("CDSKEZ.QF", std::nullopt, 10000);
    FSeiten->setCurrentWidget(Seite(QStringLiteral("Flächen")));
  } else {
    // Combined nets get tighter upper limits on the same fields than foul-sewer nets.
    SetzeGrenzen("CDSKEZ.ED", std::nullopt, 300);
    SetzeGrenzen("CDSKEZ.QF", std::nullopt, 1.0);
    SetzeGrenzen("CDSKEZ.QG", std::nullopt, 1000);
    FSeiten->setCurrentWidget(Seite(QStringLiteral("Flächen")));
  }
}

void TFormKEZ::NeueGanglinie(TRaster& r, const char* spalte, TGanglinienArt art) {
  // "neu >>" beside the list: the hydrograph editor; a hydrograph made there
  // joins the project's list and is chosen.
  auto* k = new QPushButton(QStringLiteral("neu >>"));
  // The object name joins the column, for example "NeuSWGL".
  k->setObjectName(QStringLiteral("Neu") + QString::fromUtf8(spalte));
  // Placed in column 2 of the row the preceding Auswahl call just filled, hence r.Zeile - 1.
  r.Gitter->addWidget(k, r.Zeile - 1, 2);
  const std::string schluessel = std::string("CDSKEZ.") + spalte;
  connect(k, &QPushButton::clicked, this, [this, art, schluessel] {
    // If the editor made no hydrograph, the list and the chosen value stay as they were.
    if (!GanglinieNeu(this, FDok, art, FDialoge)) return;
    auto* c = qobject_cast<QComboBox*>(Steuerung(schluessel));
    if (!c) return;
    const TReferenzListen& ref = FDok.Model().Referenz;
    QStringList namen;
    if (art == TGanglinienArt::Schmutzwasser)
      for (const auto& g : ref.SWGanglinien.Eintraege) namen << QString::fromStdString(g.name);
    else
      for (const auto& g : ref.FWGanglinien.Eintraege) namen << QString::fromStdString(g.name);
    // The clear and the refill happen while FLaedt is set, so they take place while the form
    // counts as loading.
    FLaedt = true;
    c->clear();
    c->addItems(namen);
    FLaedt = false;
    // Chooses the last entry. For example, with 4 names the value becomes index 3.
    SetzeWert(schluessel, static_cast<int32_t>(namen.size() - 1));
    Rechnen();
  });
}

void TFormKEZ::Uebernehmen(TElement& e) {
  // Writes the edited sub-area list back when the dialog's values are taken over.
  if (auto* k = dynamic_cast<TKEZ*>(&e)) k->AEs.Liste = FAEs;
}

void TFormKEZ::ErgebnisseZeigen() {
  const auto* k = dynamic_cast<const TKEZ*>(FKopie.get());
  if (!k || !FSummen) return;
  // The rows give label, computed value and unit of the element's area sums.
  const std::pair<const char*, std::pair<double, const char*>> zeilen[] = {
      {"A_E", {k->AE, "ha"}},         {"A_b,a", {k->AEb, "ha"}},
      {"A_b,a,I", {k->AEb1, "ha"}},   {"A_b,a,II", {k->AEb2, "ha"}},
      {"A_b,a,III", {k->AEb3, "ha"}}, {"B", {k->B, "%"}},
      {"f_D", {k->fD, "-"}},          {"A_b,a * f_D", {k->AEbxfD, "ha"}},
  };
  FSummen->clear();
  for (const auto& [g, w] : zeilen) {
    auto* it = new QTreeWidgetItem(FSummen);
    it->setText(0, QString::fromUtf8(g));
    it->setText(1, F2(w.first));
    it->setTextAlignment(1, Qt::AlignRight);
    it->setText(2, QString::fromUtf8(w.second));
  }
  const TReferenzListen& ref = FDok.Model().Referenz;
  const auto& sw = ref.SWGanglinien.Eintraege;
  const auto& fw = ref.FWGanglinien.Eintraege;
  std::vector<double> x, y;
  // A curve is drawn only for an index inside the list; otherwise the chart keeps whatever it
  // showed before. Daily curves use hours 0–23 as x.
  if (k->SWGL >= 0 && k->SWGL < static_cast<int>(sw.size())) {
    for (int h = 0; h < 24; ++h) x.push_back(h);
    y.assign(sw[static_cast<size_t>(k->SWGL)].werte.begin(),
             sw[static_cast<size_t>(k->SWGL)].werte.end());
    SetzeKurve(FSWGrafik, x, y);
  }
  if (k->FWGL >= 0 && k->FWGL < static_cast<int>(fw.size())) {
    // x is reused, so it is cleared before it gets the months 1–12.
    x.clear();
    for (int m = 1; m <= 12; ++m) x.push_back(m);
    y.assign(fw[static_cast<size_t>(k->FWGL)].werte.begin(),
             fw[static_cast<size_t>(k->FWGL)].werte.end());
    SetzeKurve(FFWGrafik, x, y);
  }
}

void TFormKEZ::FlaechenZeigen() {
  FFlaechen->clear();
  for (const TAE& a : FAEs) {
    auto* it = new QTreeWidgetItem(FFlaechen);
    it->setText(0, QString::fromStdString(a.Bezeichnung));
    it->setText(1, F2(a.AE));
    it->setText(2, QString::number(a.B));
    it->setText(3, F2(a.fD));
    it->setText(4, QString::number(a.Kategorie));
    it->setText(5, F2(a.AEb));
    for (int c = 1; c < 6; ++c) it->setTextAlignment(c, Qt::AlignRight);
  }
  // Selects the first row so that "Ändern" and "Löschen" have a target after each rebuild.
  if (!FAEs.empty()) FFlaechen->setCurrentItem(FFlaechen->topLevelItem(0));
}

void TFormKEZ::EditorOeffnen(bool neu) {
  // z is -1 when no row is selected.
  const int z =
      FFlaechen->currentItem() ? FFlaechen->indexOfTopLevelItem(FFlaechen->currentItem()) : -1;
  // A new area can always be opened. Changing one needs a selected row inside FAEs.
  if (!neu && (z < 0 || z >= static_cast<int>(FAEs.size()))) return;
  FEditorZeile = neu ? -1 : z;
  TAE a;
  // A new area starts with fD 1 and category 2; its other fields keep TAE's defaults.
  a.fD = 1;
  a.Kategorie = 2;
  if (!neu) a = FAEs[static_cast<size_t>(z)];
  static_cast<QLineEdit*>(FEditorFelder[0])->setText(QString::fromStdString(a.Bezeichnung));
  static_cast<TZahlFeld*>(FEditorFelder[1])->SetzeWert(a.AE);
  static_cast<TZahlFeld*>(FEditorFelder[2])->SetzeWert(a.B);
  static_cast<TZahlFeld*>(FEditorFelder[3])->SetzeWert(a.fD);
  // The category is clamped to 1–3 and shifted to a combo index 0–2. For example, 0 gives index 0
  // and 5 gives index 2.
  static_cast<QComboBox*>(FEditorFelder[4])->setCurrentIndex(std::clamp(a.Kategorie, 1, 3) - 1);
  FEditor->show();
  // While the editor is open, the table, its buttons and the dialog's OK and Cancel buttons are
  // disabled, so FEditorZeile keeps pointing at the row being edited. A button that is not found
  // by name is skipped.
  FFlaechen->setEnabled(false);
  FFlaechenKnoepfe->setEnabled(false);
  for (const char* n : {"OKButton", "CancelButton"})
    if (auto* b = findChild<QPushButton*>(QString::fromUtf8(n))) b->setEnabled(false);
  FEditorFelder[0]->setFocus();
}

void TFormKEZ::FlaecheNeu() {
  EditorOeffnen(true);
}
void TFormKEZ::FlaecheAendern() {
  EditorOeffnen(false);
}

void TFormKEZ::FlaecheUebernehmen() {
  // Each number read the German way and within its column's range.
  double werte[3] = {};
  const char* spalten[] = {"AE", "B", "PSI"};
  // The numeric fields sit at FEditorFelder[1..3]. On the first invalid value it beeps, reports,
  // focuses that field and returns, leaving FAEs unchanged and the editor open.
  for (int i = 0; i < 3; ++i) {
    const auto f = t21::Feld("CDSAEK", spalten[i]);
    auto* feld = static_cast<TZahlFeld*>(FEditorFelder[static_cast<size_t>(i) + 1]);
    const TZahlEingabe e = f ? LiesFeldwert(*f, feld->text().toStdString()) : TZahlEingabe{};
    if (!e.Ok()) {
      FDialoge.Beep();
      FDialoge.Meldung(this, QString::fromStdString(e.Meldung));
      feld->setFocus();
      return;
    }
    werte[i] = *e.Wert;
  }
  const double ae = werte[0], b = werte[1], fd = werte[2];
  TAE a;
  a.Bezeichnung = static_cast<QLineEdit*>(FEditorFelder[0])->text().toStdString();
  a.AE = ae;
  // B is rounded to an integer, for example 42.6 becomes 43. AEb is the paved share: AE 2.5 ha
  // with B 40 gives 1.0 ha.
  a.B = static_cast<int>(std::lround(b));
  a.fD = fd;
  a.Kategorie = static_cast<QComboBox*>(FEditorFelder[4])->currentIndex() + 1;
  a.AEb = a.AE * a.B / 100;
  // FEditorZeile is -1 for a new area, and any index outside FAEs also appends.
  if (FEditorZeile >= 0 && FEditorZeile < static_cast<int>(FAEs.size()))
    FAEs[static_cast<size_t>(FEditorZeile)] = a;
  else
    FAEs.push_back(a);
  // Remembers which row to select. FlaecheVerwerfen rebuilds the table, which selects row 0, so
  // the selection is set again afterwards.
  const int zeile = FEditorZeile >= 0 ? FEditorZeile : static_cast<int>(FAEs.size()) - 1;
  FlaecheVerwerfen();
  if (QTreeWidgetItem* it = FFlaechen->topLevelItem(zeile)) FFlaechen->setCurrentItem(it);
}

void TFormKEZ::FlaecheVerwerfen() {
  FEditor->hide();
  FFlaechen->setEnabled(true);
  FFlaechenKnoepfe->setEnabled(true);
  for (const char* n : {"OKButton", "CancelButton"})
    if (auto* b = findChild<QPushButton*>(QString::fromUtf8(n))) b->setEnabled(true);
  FlaechenZeigen();
  // Recalculates on every close of the editor, including a discard.
  Rechnen();
}

void TFormKEZ::FlaecheLoeschen() {
  const int z =
      FFlaechen->currentItem() ? FFlaechen->indexOfTopLevelItem(FFlaechen->currentItem()) : -1;
  // With no valid selection nothing is deleted. After an erase, the rebuilt table selects its
  // first row.
  if (z < 0 || z >= static_cast<int>(FAEs.size())) return;
  FAEs.erase(FAEs.begin() + z);
  FlaechenZeigen();
  Rechnen();
}

}  // namespace t21
