// The window "Varianten": editing the plan with values checked as the
// element dialogs check them, the plan as CSV, and the run of the variants
// as a job whose summary is that of t21 varianten, under heads with units.
#include <QChart>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/simulation/ergebnismodell.h"
#include "app/varianten/variantenfenster.h"
#include "document/dokument.h"
#include "qtsupport/falsche_dialoge.h"

using namespace t21;

namespace {

namespace fs = std::filesystem;

// The example project in a folder of its own.
std::unique_ptr<TDokument> Beispiel(const QTemporaryDir& ordner) {
  const fs::path quelle = fs::path(T21_QUELLE) / "beispiel";
  for (const char* f : {"Beispiel.T21", "Beispiel_TWGanglinien.XML", "Beispiel_FWGanglinien.XML",
                        "Beispiel_Regen.REG"})
    fs::copy_file(quelle / f, fs::path(ordner.path().toStdString()) / f);
  TLadeErgebnis e;
  return TDokument::Oeffnen(ordner.filePath("Beispiel").toStdString(), e);
}

void Waehle(QComboBox* box, const QString& daten) {
  const int i = box->findData(daten);
  QVERIFY2(i >= 0, qPrintable(daten));
  box->setCurrentIndex(i);
}

void Schreibe(const QString& datei, const char* text) {
  std::ofstream(datei.toStdString()) << text;
}

QString Lies(const QString& datei) {
  QFile f(datei);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

TDateTime Datum(int j, int m, int t) {
  return AusQDateTime(QDateTime(QDate(j, m, t), QTime(0, 0), Qt::UTC));
}

}  // namespace

class TestVariantenfenster : public QObject {
  Q_OBJECT

 private slots:
  void PlanBearbeitenPruefenSpeichern() {
    QTemporaryDir ordner;
    auto dok = Beispiel(ordner);
    QVERIFY(dok);
    TFalscheDialoge d;
    TVariantenFenster f(*dok, d);
    QTableWidget* plan = f.PlanTabelle();
    Waehle(f.ElementWahl(), "RÜB Mitte");
    Waehle(f.SpaltenWahl(), "V");
    QVERIFY(f.SpalteHinzufuegen());
    QVERIFY(!f.SpalteHinzufuegen());  // a column once
    QVERIFY(d.Meldungen.last().contains("RÜB Mitte.V"));
    f.ZeileHinzufuegen();
    f.ZeileHinzufuegen();
    QCOMPARE(plan->columnCount(), 2);
    QCOMPARE(plan->horizontalHeaderItem(1)->text(), QStringLiteral("RÜB Mitte.V"));

    // Typed values: German numbers within the field's range; a refused one
    // is undone with a message naming the field and the cell.
    struct Fall {
      const char* eingabe;
      const char* zelle;  // what the plan keeps
      const char* meldung;
    } faelle[] = {
        {"400", "400", nullptr},
        {"1.500,5", "1500,5", nullptr},
        {"-5", "1500,5", "Speichervolumen V"},
        {"1.5", "1500,5", "Komma"},
        {"viel", "1500,5", "Speichervolumen V"},
        {"", "", nullptr},
    };
    for (const Fall& fall : faelle) {
      const qsizetype vorher = d.Meldungen.size();
      plan->item(1, 1)->setText(QString::fromUtf8(fall.eingabe));
      QCOMPARE(plan->item(1, 1)->text(), QString::fromUtf8(fall.zelle));
      if (!fall.meldung) {
        QCOMPARE(d.Meldungen.size(), vorher);
        continue;
      }
      QCOMPARE(d.Meldungen.size(), vorher + 1);
      QVERIFY2(d.Meldungen.last().contains(QString::fromUtf8(fall.meldung)) &&
                   d.Meldungen.last().contains(QStringLiteral("Zeile 3, Spalte „RÜB Mitte.V“")),
               qPrintable(d.Meldungen.last()));
    }
    plan->item(0, 1)->setText(QStringLiteral("1.500,5"));
    plan->item(1, 0)->setText(QStringLiteral("mit ; Semikolon"));

    // Saved with semicolons and read back as the same plan; the numbers
    // keep no thousands point, which the plan would read as a decimal point.
    const QString datei = ordner.filePath("plan.csv");
    QVERIFY(f.PlanSpeichern(datei));
    QCOMPARE(Lies(datei),
             QStringLiteral("NAME;RÜB Mitte.V\nVariante 1;1500,5\n\"mit ; Semikolon\";\n"));
    TVariantenFenster g(*dok, d);
    QVERIFY(g.PlanLaden(datei));
    QCOMPARE(g.Plan().Kopf, f.Plan().Kopf);
    QCOMPARE(g.Plan().Zeilen.size(), size_t{2});
    for (size_t r = 0; r < 2; ++r) QCOMPARE(g.Plan().Zeilen[r].Zellen, f.Plan().Zeilen[r].Zellen);

    // A spreadsheet's plan: tabs, a decimal point, NAME last; shown as the
    // run reads it. Refused plans name the file and the cause.
    Schreibe(datei, "Altstadt.ED\tRÜB Mitte.V\tNAME\n55.5\t300\tklein\n");
    QVERIFY(g.PlanLaden(datei));
    QCOMPARE(g.PlanTabelle()->horizontalHeaderItem(0)->text(), QStringLiteral("NAME"));
    QCOMPARE(g.PlanTabelle()->item(0, 0)->text(), QStringLiteral("klein"));
    QCOMPARE(g.PlanTabelle()->item(0, 1)->text(), QStringLiteral("55,5"));
    const struct {
      const char* text;
      const char* teil;
    } falsch[] = {
        {"NAME;RÜB Mitte.V\na;-5\n", "Zeile 2, Spalte „RÜB Mitte.V“: Speichervolumen V"},
        {"NAME;Nirgendwo.V\na;5\n", "kein Element \"Nirgendwo\""},
        {"NAME;RÜB Mitte\n", "erwartet NAME oder ELEMENT.SPALTE"},
    };
    for (const auto& x : falsch) {
      Schreibe(datei, x.text);
      const qsizetype vorher = d.Fehlermeldungen.size();
      QVERIFY(!g.PlanLaden(datei));
      QCOMPARE(d.Fehlermeldungen.size(), vorher + 1);
      QVERIFY2(d.Fehlermeldungen.last().contains("plan.csv") &&
                   d.Fehlermeldungen.last().contains(QString::fromUtf8(x.teil)),
               qPrintable(d.Fehlermeldungen.last()));
    }
    QCOMPARE(g.PlanTabelle()->rowCount(), 1);  // a refused plan leaves the shown one
  }

  // Two variants of the example as a job: the summary on screen equals that
  // of t21 varianten on the same project and plan.
  void ZweiVariantenWieDieKommandozeile() {
    QTemporaryDir ordner;
    auto dok = Beispiel(ordner);
    QVERIFY(dok);
    const QString plan = ordner.filePath("plan.csv");
    Schreibe(plan, "NAME;RÜB Mitte.V;Altstadt.ED\ngroß;400;\nklein;150;55,5\n");
    TFalscheDialoge d;
    TVariantenFenster f(*dok, d);
    QVERIFY(f.PlanLaden(plan));
    f.SetzeZeitraum(Datum(2001, 1, 1), Datum(2001, 7, 1));
    f.SetzeJobs(2);
    QVERIFY(f.Starte());
    QVERIFY(f.Laeuft());
    QTRY_VERIFY_WITH_TIMEOUT(!f.Laeuft(), 300000);
    QVERIFY2(d.Meldungen.isEmpty(), qPrintable(d.Meldungen.join('\n')));

    QProcess p;
    p.start(QStringLiteral(T21_VERIFY),
            {"varianten", ordner.filePath("Beispiel.T21"), plan, "--von", "2001-01-01", "--bis",
             "2001-07-01", "--out", ordner.filePath("aus"), "--jobs", "2"});
    QVERIFY(p.waitForFinished(300000));
    QCOMPARE(p.exitCode(), 0);
    const TVariantenZusammenfassung& z = f.Zusammenfassung();
    for (int t = 0; t < kVariantenTafeln; ++t) {
      const TTabelle& tafel = z[static_cast<TVariantenTafel>(t)];
      QStringList zeilen =
          Lies(ordner.filePath(QStringLiteral("aus/Varianten_%1.csv").arg(kVariantenTafelName[t])))
              .split('\n', Qt::SkipEmptyParts);
      QVERIFY(!zeilen.isEmpty());
      zeilen.removeFirst();
      QCOMPARE(tafel.Anzahl(), static_cast<int>(zeilen.size()));
      for (int r = 0; r < tafel.Anzahl(); ++r) {
        const std::vector<std::string> zellen = CsvZellen(zeilen[r].toStdString(), ';');
        QCOMPARE(static_cast<int>(zellen.size()), tafel.Spalten());
        for (int c = 0; c < tafel.Spalten(); ++c) {
          if (tafel.Schema().Felder[static_cast<size_t>(c)].Typ == TFeldTyp::Float) {
            std::string zahl = zellen[static_cast<size_t>(c)];
            std::replace(zahl.begin(), zahl.end(), ',', '.');
            QCOMPARE(AlsZahl(tafel.Wert(r, c)), std::strtod(zahl.c_str(), nullptr));
          } else {
            QCOMPARE(AlsText(tafel.Wert(r, c)), zellen[static_cast<size_t>(c)]);
          }
        }
      }
    }
    const TTabelle& bauwerke = z[TVariantenTafel::Bauwerke];
    QVERIFY(bauwerke.Anzahl() >= 2);
    QCOMPARE(AlsText(bauwerke.Wert(0, "Variante")), std::string("groß"));

    // On screen: the rows with the decimal comma, and one bar per variant.
    QAbstractItemModel* m = f.Tafel(TVariantenTafel::Bauwerke)->model();
    QCOMPARE(m->rowCount(), bauwerke.Anzahl());
    const int volumen = bauwerke.Schema().Index("Volumen");
    QVERIFY(m->data(m->index(0, volumen)).toString().contains(','));
    // The heads: every number over its unit per year, in the words of the
    // result tables; the tool tip is the column's name in the files.
    for (int c = 0; c < bauwerke.Spalten(); ++c) {
      const TFeld& feld = bauwerke.Schema().Felder[static_cast<size_t>(c)];
      const QString kopf = m->headerData(c, Qt::Horizontal).toString();
      QCOMPARE(m->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString(),
               QString::fromStdString(feld.Name));
      QCOMPARE(kopf.contains(QStringLiteral("/a]")), feld.Typ == TFeldTyp::Float);
    }
    QCOMPARE(m->headerData(volumen, Qt::Horizontal).toString(),
             QStringLiteral("Entlastungsvolumen\n[m³/a]"));
    QCOMPARE(m->headerData(bauwerke.Schema().Index("DauerKUE"), Qt::Horizontal).toString(),
             QStringLiteral("KÜ-Dauer\n[h/a]"));
    const QAbstractItemModel* l = f.Tafel(TVariantenTafel::Laeufe)->model();
    QCOMPARE(l->headerData(z[TVariantenTafel::Laeufe].Schema().Index("Aenderungen"), Qt::Horizontal)
                 .toString(),
             QStringLiteral("Änderungen"));
    QCOMPARE(f.Diagramm()->series().size(), 1);
    QVERIFY(f.Diagramm()->title().contains("Entlastungsvolumen"));
  }

  void AbbrechenHaeltDieVariantenAn() {
    QTemporaryDir ordner;
    auto dok = Beispiel(ordner);
    QVERIFY(dok);
    const QString plan = ordner.filePath("plan.csv");
    Schreibe(plan, "NAME;RÜB Mitte.V\na;400\nb;300\nc;200\n");
    TFalscheDialoge d;
    TVariantenFenster f(*dok, d);
    QVERIFY(f.PlanLaden(plan));
    f.SetzeZeitraum(Datum(2001, 1, 1), Datum(2010, 12, 31));
    f.SetzeJobs(1);
    QVERIFY(f.Starte());
    f.Abbrechen();
    QTRY_VERIFY_WITH_TIMEOUT(!f.Laeuft(), 300000);
    // The variant that had begun ends cancelled, the others never start.
    const TTabelle& laeufe = f.Zusammenfassung()[TVariantenTafel::Laeufe];
    QVERIFY(laeufe.Anzahl() <= 1);
    for (int r = 0; r < laeufe.Anzahl(); ++r)
      QCOMPARE(AlsText(laeufe.Wert(r, "Ergebnis")), std::string("abgebrochen"));
    QVERIFY(f.findChild<QWidget*>("Status")->property("text").toString().contains("Abgebrochen"));
  }

  // With T21_BILDER naming a folder: a picture of the window after a run
  // (scripts/screenshots.sh).
  void Bild() {
    const QString bilder = qEnvironmentVariable("T21_BILDER");
    if (bilder.isEmpty()) QSKIP("T21_BILDER nicht gesetzt");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir ordner;
    auto dok = Beispiel(ordner);
    QVERIFY(dok);
    const QString plan = ordner.filePath("plan.csv");
    Schreibe(plan, "NAME;RÜB Mitte.V;Altstadt.ED\ngroß;400;\nmittel;250;\nklein;150;55,5\n");
    TFalscheDialoge d;
    TVariantenFenster f(*dok, d);
    QVERIFY(f.PlanLaden(plan));
    f.SetzeZeitraum(Datum(2001, 1, 1), Datum(2003, 1, 1));
    QVERIFY(f.Starte());
    QTRY_VERIFY_WITH_TIMEOUT(!f.Laeuft(), 300000);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY(f.grab().save(QDir(bilder).filePath("varianten.png")));
    f.Seiten()->setCurrentIndex(f.Seiten()->count() - 1);
    QTest::qWait(50);
    QVERIFY(f.grab().save(QDir(bilder).filePath("varianten_diagramm.png")));
  }
};

QTEST_MAIN(TestVariantenfenster)
#include "test_variantenfenster.moc"
