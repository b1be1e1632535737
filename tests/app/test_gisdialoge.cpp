// "GeoPackage exportieren" and "Einzugsgebiete aus GIS": the dialogs write
// and read through the same functions as t21 export --gpkg and t21 import.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "app/gisdialoge.h"
#include "austausch/gebiete_import.h"
#include "document/dokument.h"
#include "qtsupport/falsche_dialoge.h"

using namespace t21;

namespace {

// The example project's folder in the source tree; init copies every file of it into a temporary
// folder so that each test works on a copy and the sources stay as they are.
const QString kBeispiel = QStringLiteral(T21_QUELLE "/beispiel");

// A GeoJSON file of squares of a hectare (100 m x 100 m) in EPSG:epsg.
void SchreibeFlaechen(const QString& datei, int epsg, const QStringList& namen, double x0,
                      double y0, double seite) {
  // The crs member names the EPSG code as an OGC URN, so the reader of the file learns the system
  // from the file itself; the features are appended below and the closing brackets are added only
  // when the text is written.
  QString text = QStringLiteral(
                     "{\"type\":\"FeatureCollection\",\"crs\":{\"type\":\"name\",\"properties\":"
                     "{\"name\":\"urn:ogc:def:crs:EPSG::%1\"}},\"features\":[")
                     .arg(epsg);
  for (int i = 0; i < namen.size(); ++i) {
    // Each square starts two sides to the right of the one before, so neighbours never touch: with
    // x0 = 500000 and seite = 100, "Nord" spans 500000 to 500100 and "Süd" 500200 to 500300.
    const double x = x0 + 2 * i * seite;
    // The ring returns to its first corner to close the polygon; only features after the first get
    // a leading comma, and "bef" counts up from 30, so "Nord" gets 30 and "Süd" 31.
    text += QStringLiteral(
                "%1{\"type\":\"Feature\",\"properties\":{\"name\":\"%2\",\"bef\":%3},"
                "\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[[[%4,%5],[%6,%5],[%6,%7],"
                "[%4,%7],[%4,%5]]]}}")
                .arg(i ? "," : "")
                .arg(namen[i])
                .arg(30 + i)
                .arg(x, 0, 'f', 6)
                .arg(y0, 0, 'f', 6)
                .arg(x + seite, 0, 'f', 6)
                .arg(y0 + seite, 0, 'f', 6);
  }
  QFile f(datei);
  // QVERIFY in this void helper only leaves the helper on failure; the test is still marked failed
  // and goes on with whatever file there is.
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write((text + "]}").toUtf8());
}

}  // namespace

class TestGisDialoge : public QObject {
  Q_OBJECT

  QTemporaryDir FOrdner;
  std::unique_ptr<TDokument> FDok;

 private slots:
  // Runs before each test. QFile::copy does not overwrite an existing file, so each copy is
  // removed first, which resets the project changed by the test before.
  void init() {
    for (const QString& n : QDir(kBeispiel).entryList(QDir::Files)) {
      QFile::remove(FOrdner.filePath(n));
      QVERIFY(QFile::copy(kBeispiel + "/" + n, FOrdner.filePath(n)));
    }
    TLadeErgebnis e;
    // The project is opened by its name without extension from the copied folder; on failure the
    // reason in e.Fehler is printed.
    FDok = TDokument::Oeffnen(FOrdner.filePath(QStringLiteral("Beispiel")).toStdString(), e);
    QVERIFY2(FDok, e.Fehler.c_str());
  }

  void GeoPackage() {
    TFalscheDialoge d;
    TGeoPackageDlg dlg(*FDok, d);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("GeoPackage exportieren"));
    // A new dialog offers EPSG 25832 first.
    QCOMPARE(dlg.Epsg()->currentText().left(5), QStringLiteral("25832"));
    // Refused: no target, a code that is no number, one GDAL does not know.
    dlg.Exportieren();
    dlg.Ziel()->setText(FOrdner.filePath(QStringLiteral("netz")));
    dlg.Epsg()->setEditText(QStringLiteral("abc"));
    dlg.Exportieren();
    dlg.Epsg()->setEditText(QStringLiteral("1"));
    dlg.Exportieren();
    QCOMPARE(d.Meldungen, QStringList({"Bitte eine Zieldatei angeben.",
                                       "Der EPSG-Code muss eine ganze Zahl sein.",
                                       "EPSG 1 ist kein bekanntes Koordinatensystem"}));
    QVERIFY(!QFile::exists(FOrdner.filePath(QStringLiteral("netz.gpkg"))));
    dlg.Epsg()->setCurrentIndex(1);  // Gauß-Krüger zone 3
    // Kept to prove that a successful export leaves the document's revision, and so its undo
    // history, unchanged.
    const uint64_t revision = FDok->Revision();
    dlg.Exportieren();
    // Still three messages: a successful export reports nothing.
    QCOMPARE(d.Meldungen.size(), 3);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(QFile::exists(FOrdner.filePath(QStringLiteral("netz.gpkg"))));
    QCOMPARE(FDok->Revision(), revision);  // the project is not touched
  }

  void Einzugsgebiete() {
    TFalscheDialoge d;
    const QString datei = FOrdner.filePath(QStringLiteral("flaechen.geojson"));
    // Two squares of 100 m in metric coordinates; their "bef" values are 30 and 31.
    SchreibeFlaechen(datei, 25832, {"Nord", "Süd"}, 500000, 5400000, 100);
    TGebieteImportDlg dlg(*FDok, d);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Einzugsgebiete aus GIS"));
    dlg.Datei()->setText(datei);
    dlg.DateiLesen();
    QCOMPARE(dlg.Schicht()->count(), 1);
    // The dialog picks the "name" attribute by itself but leaves the sealed share unset until a
    // field is chosen.
    QCOMPARE(dlg.Name()->currentText(), QStringLiteral("name"));
    QCOMPARE(dlg.Befestigt()->currentText(), QStringLiteral("(keines)"));
    dlg.Befestigt()->setCurrentText(QStringLiteral("bef"));
    dlg.Typ()->setCurrentIndex(2);  // RW-Netz
    dlg.Nach()->setCurrentText(QStringLiteral("Einleitung Mühlbach"));
    dlg.Importieren();
    // Joins all messages into the failure text, so an unexpected refusal shows its reason.
    QVERIFY2(d.Meldungen.isEmpty(), qPrintable(d.Meldungen.join("\n")));
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    const TCadShape* nord = FDok->Model().Liste.Find("Nord");
    QVERIFY(nord);
    QCOMPARE(nord->Typ(), std::string("KER"));
    QCOMPARE(nord->Parent()->Name, std::string("Einleitung Mühlbach"));
    QVERIFY(FDok->Model().Liste.Find("Süd"));
    // The whole import is one undo step: a single Rueckgaengig removes both areas.
    QCOMPARE(FDok->RueckgaengigTitel(), std::string(kImportTitel));
    FDok->Rueckgaengig();
    QVERIFY(!FDok->Model().Liste.Find("Nord"));
    // Geographic coordinates are refused with the reason; nothing changes.
    SchreibeFlaechen(datei, 4326, {"Nord"}, 8, 50, 0.001);
    // A fresh dialog on the same document and the same fake dialogs, whose message list was empty
    // after the first import, so the refusal must be its only message.
    TGebieteImportDlg geo(*FDok, d);
    geo.Datei()->setText(datei);
    geo.DateiLesen();
    geo.Importieren();
    QCOMPARE(d.Meldungen.size(), 1);
    QVERIFY2(d.Meldungen[0].contains(QStringLiteral("geographische Koordinaten")),
             qPrintable(d.Meldungen[0]));
    QVERIFY(geo.result() != int(QDialog::Accepted));
    QVERIFY(!FDok->Model().Liste.Find("Nord"));
  }
};

QTEST_MAIN(TestGisDialoge)
#include "test_gisdialoge.moc"
