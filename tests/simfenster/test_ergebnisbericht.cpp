// The results report of the example after `t21 simulate --out`: a summary
// page first with the verdicts, readable column heads with units, counts as
// whole numbers, no two words printed over each other, and the same pages
// from `t21 report`, the window's print, any printer resolution and the
// preview; the window's summary page and its assessment verdicts.
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>
#include <QtTest>

#include "app/simulation/simulationsfenster.h"
#include "app/vorschau/auswahldialog.h"
#include "app/vorschau/druckvorschau.h"
#include "document/dokument.h"
#include "qtsupport/falsche_dialoge.h"
#include "qtsupport/wortkisten.h"
#include "report/ergebnisbericht.h"

using namespace t21;

namespace {

QString PdfText(const QString& datei, int von = 0, int bis = 0) {
  QStringList a{QStringLiteral("-layout")};
  if (von > 0) a << "-f" << QString::number(von) << "-l" << QString::number(bis);
  QProcess p;
  p.start(QStringLiteral("pdftotext"), a << datei << QStringLiteral("-"));
  p.waitForFinished(120000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

std::vector<std::vector<test::TWort>> Woerter(const QString& datei) {
  QString fehler;
  auto w = test::Wortkisten(datei, fehler);
  if (!fehler.isEmpty()) qWarning("%s", qPrintable(fehler));
  return w;
}

int PdfSeiten(const QString& datei) {
  return int(Woerter(datei).size());
}

}  // namespace

class TestErgebnisbericht : public QObject {
  Q_OBJECT

  QTemporaryDir FTmp;
  QString FErgebnis;  // the saved results of the example
  QString FBericht;   // their report from t21
  int FSeiten = 0;
  std::unique_ptr<TDokument> FDok;
  TFalscheDialoge FDialoge;

 private slots:
  void initTestCase() {
    QVERIFY(FTmp.isValid());
    QVERIFY(QDir::setCurrent(QStringLiteral(T21_QUELLE "/beispiel")));
    QProcess p;
    p.start(QStringLiteral(T21_VERIFY),
            {"simulate", QStringLiteral("Beispiel.T21"), "--out", FTmp.filePath("lauf")});
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitCode(), 0);
    FErgebnis = FTmp.filePath("lauf/Beispiel_CDSReport.s21");
    QVERIFY(QFile::exists(FErgebnis));
    FBericht = FTmp.filePath("t21.pdf");
    p.start(QStringLiteral(T21_VERIFY), {"report", FErgebnis, "-o", FBericht});
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitCode(), 0);
    FSeiten = PdfSeiten(FBericht);
    QVERIFY(FSeiten > 10);
    qInfo("t21 report: %d Seiten", FSeiten);
    TLadeErgebnis e;
    FDok = TDokument::Oeffnen(QStringLiteral(T21_QUELLE "/beispiel/Beispiel").toStdString(), e);
    QVERIFY(FDok);
  }

  // Page 1 is the summary: the period, the volume balance, the overflows of
  // the tank per year and every check of the discharge point with its
  // verdict in words.
  void zusammenfassungZuerst() {
    const QString s1 = PdfText(FBericht, 1, 1);
    for (const char* t :
         {"Zusammenfassung", "Bilanzierungsbeginn", "Volumenbilanz befestigte",
          "Brutto-Niederschlag", "Entlastungen der Bauwerke im Jahresmittel", "RÜB Mitte",
          "Entlastungen [1/a]", "Volumen [m³/a]", "Dauer [h/a]", "Bewertung der Einleitungsstellen",
          "Einleitung Mühlbach", "Hydrologie: HQ1 [l/s]", "AFS63: mittlere Konzentration"})
      QVERIFY2(s1.contains(QString::fromUtf8(t)), t);
    // Six checks (HQ1; O2 and NH3 by extreme and mean; AFS63), each with a
    // verdict; the example violates the flood and ammonia requirements.
    QCOMPARE(s1.count(QRegularExpression("\\b(eingehalten|verletzt)\\b")), 6);
    QVERIFY(s1.contains(QRegularExpression("HQ1 \\[l/s\\][^\\n]*verletzt")));
    QVERIFY(s1.contains(QRegularExpression("NH3: Verletzungen Mittelwert[^\\n]*verletzt")));
    QVERIFY(s1.contains(QRegularExpression("AFS63[^\\n]*eingehalten")));
    // Key 0 chooses the summary alone.
    const QString allein = FTmp.filePath("zusammenfassung.pdf");
    QProcess p;
    p.start(QStringLiteral(T21_VERIFY), {"report", FErgebnis, "-o", allein, "--abschnitte", "0"});
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(PdfSeiten(allein), 1);
    QCOMPARE(PdfText(allein), s1);
  }

  // The tables read with their units; counts and event numbers have no
  // decimals; the assessment reads in words; no text runs over another.
  void tabellenLesbar() {
    const QString t = PdfText(FBericht);
    for (const char* k : {"Niederschlag", "[mm]", "Entlastungen", "[Anzahl]", "KÜ-Dauer",
                          "HQ1 zulässig", "Entlastungsrate", "Bezeichnung", "Einwirkzeit [h]",
                          "Anforderungen verletzt", "EG [mg/l]"})
      QVERIFY2(t.contains(QString::fromUtf8(k)), k);
    for (const char* roh : {"S1 ", "QKUE", "HQ2pnat", "TBUE"})
      QVERIFY2(!t.contains(QString::fromUtf8(roh)), roh);
    // The class table's counts: "135" violations, not "135,00".
    QVERIFY(!t.contains(QRegularExpression("\\b\\d+,00\\s+\\d+,\\d\\d\\s+25,00\\b")));
    const auto ueber = test::Ueberlappungen(Woerter(FBericht));
    QVERIFY2(ueber.empty(), qPrintable(test::Beschreibe(ueber)));
  }

  // The window's print gives the pages of t21, and no overprinted text
  // either; so do a printer at 96 and at 192 dpi and the preview.
  void gleicheSeiten() {
    TSimulationForm f(*FDok, FDialoge);
    FDialoge.Dateien = {FErgebnis};
    f.ButtonLadenClick();
    QVERIFY(f.Browser().HatErgebnisse());
    f.Browser().AbschnitteWaehlen = [](TFormReportErstellung&) {
      return int(TFormReportErstellung::Drucken);
    };
    const QString app = FTmp.filePath("app.pdf");
    FDialoge.Drucke = {{0, 0, app}};
    f.ButtonDruckenClick();
    QCOMPARE(PdfSeiten(app), FSeiten);
    const auto ueber = test::Ueberlappungen(Woerter(app));
    QVERIFY2(ueber.empty(), qPrintable(test::Beschreibe(ueber)));
    // The window prints through a printer; at 96 and at 192 dpi, and in the
    // preview, the pages are the same.
    for (int dpi : {96, 192}) {
      QPrinter drucker(QPrinter::HighResolution);
      drucker.setOutputFormat(QPrinter::PdfFormat);
      drucker.setOutputFileName(FTmp.filePath(QStringLiteral("dpi%1.pdf").arg(dpi)));
      drucker.setResolution(dpi);
      std::string fehler;
      QCOMPARE(ErgebnisberichtDrucken(f.Browser().Ergebnisse(), {}, drucker, fehler), FSeiten);
    }
    TPages seiten;
    std::string fehler;
    QVERIFY(ErgebnisberichtVorschau(f.Browser().Ergebnisse(), {}, seiten, fehler));
    QCOMPARE(seiten.Count(), FSeiten);
  }

  // The window: the summary page with the verdicts, the assessment in
  // words, heads with units, whole counts, chart axes on round steps and
  // years as years.
  void fensterseiten() {
    TSimulationForm f(*FDok, FDialoge);
    FDialoge.Dateien = {FErgebnis};
    f.ButtonLadenClick();
    QVERIFY(f.ZeigeSeite(QStringLiteral("Zusammenfassung")));
    const QString z = f.Browser().ZusammenfassungsAnsicht()->toPlainText();
    QVERIFY(z.contains(QString::fromUtf8("Volumenbilanz befestigte Flächen")));
    QCOMPARE(z.count(QRegularExpression("\\b(eingehalten|verletzt)\\b")), 6);

    QTableView* h = f.Browser().SeitenTabelle(QStringLiteral("Auswertung Hydrologie"));
    QAbstractItemModel* m = h->model();
    int ok = -1;
    for (int i = 0; i < m->columnCount(); ++i)
      if (m->headerData(i, Qt::Horizontal, Qt::ToolTipRole).toString() == "OK") ok = i;
    QVERIFY(ok >= 0);
    QCOMPARE(m->index(0, ok).data().toString(), QStringLiteral("verletzt"));
    QCOMPARE(m->headerData(3, Qt::Horizontal).toString(), QString::fromUtf8("HQ1 zulässig\n[l/s]"));
    // Stored as before: OK is true where the requirement is violated.
    QVERIFY(AlsBool(f.Browser().Ergebnisse().CDSHDAbfluss.Wert(0, "OK")));

    QTableView* a = f.Browser().SeitenTabelle(QStringLiteral("Hydrologie QTZ-A 3-2"));
    int n = -1;
    for (int i = 0; i < a->model()->columnCount(); ++i)
      if (a->model()->headerData(i, Qt::Horizontal, Qt::ToolTipRole).toString() == "n") n = i;
    QVERIFY(n >= 0);
    QVERIFY(a->model()->headerData(n, Qt::Horizontal).toString().contains("Entlastungen"));

    // The AFS charts: years as years on whole steps, values on round steps.
    QVERIFY(f.ZeigeSeite(QStringLiteral("Auswertung Stoffe")));
    QTableView* s = f.Browser().SeitenTabelle(QStringLiteral("Auswertung Stoffe"));
    for (int r = 0; r < s->model()->rowCount(); ++r)
      if (s->model()->index(r, 1).data().toString() == "AFS") s->selectRow(r);
    for (int i : {1, 2}) {
      QChart* c = f.Browser().DiagrammAnsicht(i)->chart();
      for (QAbstractAxis* ach : c->axes()) {
        auto* v = qobject_cast<QValueAxis*>(ach);
        QVERIFY(v);
        const double schritt = v->tickInterval();
        QVERIFY(schritt > 0);
        const double k = schritt / std::pow(10.0, std::floor(std::log10(schritt)));
        QVERIFY2(std::abs(k - 1) < 1e-9 || std::abs(k - 2) < 1e-9 || std::abs(k - 5) < 1e-9,
                 qPrintable(QString::number(schritt)));
        QVERIFY(std::abs(v->min() / schritt - std::round(v->min() / schritt)) < 1e-6);
        if (ach->orientation() == Qt::Horizontal) {
          QVERIFY(v->min() > 1990 && v->min() < 2020);
          QCOMPARE(c->locale().toString(2001.0, 'f', 0), QStringLiteral("2001"));
        }
      }
    }
  }
};

QTEST_MAIN(TestErgebnisbericht)
#include "test_ergebnisbericht.moc"
