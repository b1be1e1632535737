/*
 * Two dialogs gather the choices for GIS exchange and pass them on. TGeoPackageDlg checks the
 * target, the EPSG code and an optional results file, then writes the network from a copy of the
 * model. TGebieteImportDlg reads the layers of a chosen file, fills the field choices from the
 * selected layer and hands everything to GebieteImportieren. Both stay open with a message on
 * failure and accept only on success; MitWahl and Knoepfe give them the same file button and
 * OK/Cancel row.
 */
#include "app/gisdialoge.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <functional>

#include "app/basis/dialoge.h"
#include "austausch/gebiete_import.h"
#include "austausch/netz_export.h"
#include "document/dokument.h"
#include "model/elementarten.h"
#include "storage/projektdatei.h"

namespace t21 {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}
std::string S(const QString& s) {
  return s.trimmed().toStdString();
}

// An edit with a "..." button beside it that asks for a file.
QWidget* MitWahl(QLineEdit* feld, QWidget* eltern, std::function<QString()> waehlen) {
  auto* w = new QWidget(eltern);
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(feld, 1);
  auto* knopf = new QPushButton(QStringLiteral("..."), w);
  knopf->setMaximumWidth(knopf->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
  l->addWidget(knopf);
  // A cancelled choice returns an empty text and leaves the edit alone. A chosen file is written
  // in and editingFinished is emitted by hand, because setText does not raise it, so a listener
  // such as DateiLesen runs as if the user had typed.
  QObject::connect(knopf, &QPushButton::clicked, w, [feld, waehlen] {
    const QString d = waehlen();
    if (!d.isEmpty()) {
      feld->setText(d);
      emit feld->editingFinished();
    }
  });
  return w;
}

QDialogButtonBox* Knoepfe(QDialog* dlg, std::function<void()> ok) {
  auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dlg);
  b->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  b->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
  // OK does not close the dialog by itself: ok calls accept only when its work succeeded, while
  // Cancel rejects at once.
  QObject::connect(b, &QDialogButtonBox::accepted, dlg, ok);
  QObject::connect(b, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
  return b;
}

// The "none" entry of the optional field and connection choices; Importieren turns it into an
// empty string.
const QString kKeines = QStringLiteral("(keines)");

}  // namespace

// ------------------------------------------------------------ GeoPackage

TGeoPackageDlg::TGeoPackageDlg(TDokument& dok, TDialoge& dialoge, QWidget* eltern)
    : QDialog(eltern), FDok(dok), FDialoge(dialoge) {
  setWindowTitle(QStringLiteral("GeoPackage exportieren"));
  auto* form = new QFormLayout(this);
  FZiel = new QLineEdit(this);
  form->addRow(QStringLiteral("&Datei:"), MitWahl(FZiel, this, [this] {
                 return FDialoge.DateiSpeichern(this, QStringLiteral("GeoPackage speichern"),
                                                QStringLiteral("GeoPackage (*.gpkg)"));
               }));
  FEpsg = new QComboBox(this);
  FEpsg->setEditable(true);
  FEpsg->addItem(QStringLiteral("25832 – ETRS89 / UTM Zone 32N"), kStandardEpsg);
  FEpsg->addItem(QStringLiteral("31467 – Gauß-Krüger Zone 3"), 31467);
  FEpsg->addItem(QStringLiteral("25833 – ETRS89 / UTM Zone 33N"), 25833);
  form->addRow(QStringLiteral("&Koordinatensystem (EPSG):"), FEpsg);
  FErgebnisse = new QLineEdit(this);
  FErgebnisse->setPlaceholderText(QStringLiteral("ohne Simulationsergebnisse"));
  form->addRow(QStringLiteral("&Ergebnisse (optional):"), MitWahl(FErgebnisse, this, [this] {
                 return FDialoge.DateiOeffnen(this, QStringLiteral("Simulationsergebnisse"),
                                              QStringLiteral("Simulations-Datei (*.s21)"));
               }));
  form->addRow(Knoepfe(this, [this] { Exportieren(); }));
}

void TGeoPackageDlg::Exportieren() {
  QString ziel = FZiel->text().trimmed();
  if (ziel.isEmpty()) {
    FDialoge.Meldung(this, QStringLiteral("Bitte eine Zieldatei angeben."));
    return;
  }
  // The check ignores case: "netz" becomes "netz.gpkg", while "NETZ.GPKG" is kept as it is.
  if (!ziel.endsWith(QStringLiteral(".gpkg"), Qt::CaseInsensitive)) ziel += QStringLiteral(".gpkg");
  // The code leads the entry ("25832 – ETRS89 …" or a number typed in).
  bool zahl = false;
  // Only the first blank-separated word is parsed: "25832 – ETRS89 / UTM Zone 32N" gives 25832,
  // and a typed "31467" gives 31467.
  const int epsg = FEpsg->currentText().section(QLatin1Char(' '), 0, 0).toInt(&zahl);
  std::string fehler;
  // PruefeEpsg fills fehler when it refuses the code, and only then is fehler shown; a non-numeric
  // entry gets its own text.
  if (!zahl || !PruefeEpsg(epsg, fehler)) {
    FDialoge.Meldung(this,
                     zahl ? Q(fehler) : QStringLiteral("Der EPSG-Code muss eine ganze Zahl sein."));
    return;
  }
  // The verification of every element is gathered on a copy: the project
  // stays as it is.
  TM3Model kopie;
  // The model is packed and the package unpacked into kopie with the file name, so the export
  // works on an instance of its own.
  ModellAusPaket(kopie, *ModellAlsPaket(FDok.Model()), FDok.Model().FileName);
  if (!SchreibeNetzGeoPackage(kopie, S(FErgebnisse->text()), epsg, S(ziel), fehler)) {
    FDialoge.Meldung(
        this, QStringLiteral("Das GeoPackage konnte nicht geschrieben werden.\r") + Q(fehler));
    return;
  }
  accept();
}

// ------------------------------------------------------ catchments import

TGebieteImportDlg::TGebieteImportDlg(TDokument& dok, TDialoge& dialoge, QWidget* eltern)
    : QDialog(eltern), FDok(dok), FDialoge(dialoge) {
  setWindowTitle(QStringLiteral("Einzugsgebiete aus GIS"));
  auto* form = new QFormLayout(this);
  FDatei = new QLineEdit(this);
  form->addRow(
      QStringLiteral("&Datei:"), MitWahl(FDatei, this, [this] {
        return FDialoge.DateiOeffnen(
            this, QStringLiteral("Flächen öffnen"),
            QStringLiteral("GIS-Flächen (*.gpkg *.shp *.geojson *.json);;Alle Dateien (*)"));
      }));
  connect(FDatei, &QLineEdit::editingFinished, this, [this] { DateiLesen(); });
  FSchicht = new QComboBox(this);
  // clear() in DateiLesen moves the index to -1, which runs FelderZeigen and empties the field
  // choices; adding the first layer runs it again.
  connect(FSchicht, &QComboBox::currentIndexChanged, this, [this] { FelderZeigen(); });
  form->addRow(QStringLiteral("&Schicht:"), FSchicht);
  FName = new QComboBox(this);
  form->addRow(QStringLiteral("&Name aus Feld:"), FName);
  FBefestigt = new QComboBox(this);
  form->addRow(QStringLiteral("&Befestigungsgrad [%] aus Feld:"), FBefestigt);
  FEinwohner = new QComboBox(this);
  form->addRow(QStringLiteral("&Einwohner aus Feld:"), FEinwohner);
  FTyp = new QComboBox(this);
  // The sewer nets a catchment can be imported as, by caption and code.
  for (const TElementArt& a : ElementArten()) {
    if (!IstKanalnetz(a.Art)) continue;
    FTyp->addItem(QString::fromUtf8(a.Bezeichnung.data(), std::ssize(a.Bezeichnung)),
                  QString::fromUtf8(a.Code().data(), std::ssize(a.Code())));
  }
  form->addRow(QStringLiteral("&Typ:"), FTyp);
  FNach = new QComboBox(this);
  FNach->addItem(kKeines);
  // The root element is left out, and "(keines)" comes first, so no connection is the default.
  for (const std::string& n : FDok.Model().Liste.Names())
    if (n != kWurzelName) FNach->addItem(Q(n));
  form->addRow(QStringLiteral("&Anschluss an:"), FNach);
  form->addRow(Knoepfe(this, [this] { Importieren(); }));
}

void TGebieteImportDlg::DateiLesen() {
  FSchichten.clear();
  FSchicht->clear();
  if (FDatei->text().trimmed().isEmpty()) return;
  std::string fehler;
  if (!LeseSchichten(S(FDatei->text()), FSchichten, fehler)) {
    FDialoge.Meldung(this, Q(fehler));
    return;
  }
  for (const TSchichtInfo& s : FSchichten) FSchicht->addItem(Q(s.Name));
  FelderZeigen();
}

void TGebieteImportDlg::FelderZeigen() {
  QStringList felder;
  const int i = FSchicht->currentIndex();
  // With no layer selected, or an index beyond the layers read, felder stays empty and the combos
  // hold only "(keines)" or nothing.
  if (i >= 0 && i < static_cast<int>(FSchichten.size()))
    for (const std::string& f : FSchichten[static_cast<size_t>(i)].Felder) felder << Q(f);
  auto fuellen = [&felder](QComboBox* c, bool keines, const QStringList& bevorzugt) {
    c->clear();
    if (keines) c->addItem(kKeines);
    c->addItems(felder);
    // The first preferred name found is selected, matched as whole text without regard to case, so
    // a field "NAME" is chosen. Without a match the first entry stays current, which is "(keines)"
    // for the optional fields.
    for (const QString& b : bevorzugt)
      if (const int k = c->findText(b, Qt::MatchFixedString); k >= 0) {
        c->setCurrentIndex(k);
        break;
      }
  };
  fuellen(FName, false, {QStringLiteral("name"), QStringLiteral("bezeichnung")});
  fuellen(FBefestigt, true, {});
  fuellen(FEinwohner, true, {});
}

void TGebieteImportDlg::Importieren() {
  auto feld = [](const QComboBox* c) {
    return c->currentText() == kKeines ? std::string() : S(c->currentText());
  };
  TGebieteImport o;
  o.Quelle.Datei = S(FDatei->text());
  o.Quelle.Schicht = S(FSchicht->currentText());
  o.Quelle.NamensFeld = feld(FName);
  o.Quelle.BefestigtFeld = feld(FBefestigt);
  o.Quelle.EinwohnerFeld = feld(FEinwohner);
  o.Typ = S(FTyp->currentData().toString());
  o.Nach = feld(FNach);
  // A layer without fields leaves FName empty, so the import is refused here.
  if (o.Quelle.Datei.empty() || o.Quelle.NamensFeld.empty()) {
    FDialoge.Meldung(this, QStringLiteral("Bitte die Datei und das Feld mit dem Namen wählen."));
    return;
  }
  TImportBericht bericht;
  std::string fehler;
  if (!GebieteImportieren(FDok, o, bericht, fehler)) {
    FDialoge.Meldung(this, Q(fehler));
    return;
  }
  if (!bericht.Zeilen.empty()) {
    QStringList zeilen;
    for (const std::string& z : bericht.Zeilen) zeilen << Q(z);
    FDialoge.Protokoll(this, QStringLiteral("Importbericht"), zeilen);
  }
  accept();
}

}  // namespace t21
