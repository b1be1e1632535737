// No text printed over text: the word boxes of every page, read back with
// pdftotext, of the example's verification report as `t21 report` writes
// it, of a generated project with one element of every kind, and of the
// example's results report after a run; and what the verification report
// must show (contents, the summary's verdicts, the tank's built volume, the
// river flow found).
#include <QDir>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "model/catchments.h"
#include "model/structures.h"
#include "qtsupport/wortkisten.h"
#include "report/bericht.h"
#include "report/ergebnisbericht.h"
#include "report/zeichnungen.h"
#include "simulation/ergebnisse.h"
#include "support/netzbau.h"

using namespace t21;
using namespace t21::test;

namespace {

int Starte(const QStringList& argumente, QString* fehler = nullptr) {
  QProcess p;
  p.start(QStringLiteral(T21_VERIFY), argumente);
  if (!p.waitForFinished(300000)) return -1;
  if (fehler) *fehler = QString::fromUtf8(p.readAllStandardError());
  return p.exitCode();
}

// The words of every page, and no two of a page overlapping.
std::vector<std::vector<TWort>> OhneUeberdeckung(const QString& pdf) {
  QString fehler;
  const auto seiten = Wortkisten(pdf, fehler);
  if (!fehler.isEmpty()) return {};
  const auto u = Ueberlappungen(seiten);
  if (!u.empty()) qWarning("%s", qPrintable(Beschreibe(u)));
  return u.empty() ? seiten : std::vector<std::vector<TWort>>{};
}

// The text of every page as pdftotext lays it out, the blanks between
// words made one.
QStringList Seitentext(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  p.waitForFinished(60000);
  QStringList seiten = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
  seiten.removeLast();  // after the last page break
  for (QString& s : seiten) {
    QStringList zeilen = s.split(QLatin1Char('\n'));
    for (QString& z : zeilen) z = z.simplified();
    s = zeilen.join(QLatin1Char('\n'));
  }
  return seiten;
}

// One element of every kind, linked into one network.
void JedeArt(Netzbau& n) {
  for (const char* typ : {"KEM", "KES", "KER", "AEO", "RU", "RUB", "RKB", "OMA", "KLG", "EST",
                          "CON", "REG", "AEK", "VFL", "VBE", "VMU", "VRI", "VSC"})
    n.Neu(typ, std::string("Element ") + typ);
  StandardKEM(n.El<TKEZ>("Element KEM"));
  TAEs a;
  for (int i = 0; i < 12; ++i) a.Liste.push_back(Flaeche(1.5 + i, 30 + 5 * i, 1 + i % 3));
  a.Liste.front().Bezeichnung = "eine sehr lange Bezeichnung einer Teilfläche am Siedlungsrand";
  n.El<TKEZ>("Element KEM").AEs = a;
  n.El<TBauwerk>("Element RUB").Volumen = 123456;
  n.Parent("Element KEM", "Element RU");
  Bauwerksstrang(n, "Element RU", "Element RUB", "Element RKB");
  n.Parent("Element KES", "Element KLG");
  n.Parent("Element KER", "Element RKB");
  Bauwerksstrang(n, "Element RKB", "Element OMA", "Element CON");
  n.Parent("Element CON", "Element KLG");
  n.Parent("Element KLG", "Element EST");
  n.Rechnen();
}

}  // namespace

class TestUeberdeckung : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QString fehler;
    Wortkisten(QString(), fehler);
    if (fehler.contains(QStringLiteral("fehlt"))) QSKIP("pdftotext fehlt (poppler-utils)");
  }

  // The designer of `t21 report --verfasser`: keyed lines, plain lines in
  // their order, ";" as a line break.
  void Verfasser() {
    const TVerfasser a = VerfasserAusText(
        "E-Mail: info@muster.de\nname:  Büro Muster \r\nOrt: Musterstadt\nPLZ: 12345");
    QCOMPARE(a.Name, std::string("Büro Muster"));
    QCOMPARE(a.EMail, std::string("info@muster.de"));
    QCOMPARE(a.PLZ + "|" + a.Ort, std::string("12345|Musterstadt"));
    const TVerfasser b =
        VerfasserAusText("Büro Muster; Hauptstr. 1; 12345 Musterstadt; 0123 456; ; x@y.de");
    QCOMPARE(b.Strasse, std::string("Hauptstr. 1"));
    QCOMPARE(b.PLZ + "|" + b.Ort, std::string("12345|Musterstadt"));
    QCOMPARE(b.Telefon, std::string("0123 456"));
    QCOMPARE(b.Fax, std::string());  // an empty line keeps its place
    QCOMPARE(b.EMail, std::string("x@y.de"));
    QVERIFY(VerfasserAusText("  \n;").Leer());
  }

  void BeispielNachweis() {
    QTemporaryDir ordner;
    const QString pdf = ordner.filePath(QStringLiteral("b.pdf"));
    QString meldung;
    QCOMPARE(
        Starte({"report", T21_QUELLE "/beispiel/Beispiel.T21", "-o", pdf, "--verfasser",
                "Name: Ingenieurbüro Muster; Strasse: Hauptstr. 1; PLZ: 12345; Ort: Musterstadt"},
               &meldung),
        0);
    const auto seiten = OhneUeberdeckung(pdf);
    QVERIFY(!seiten.empty());
    // What the pages say, each line with its words one blank apart.
    const QStringList text = Seitentext(pdf);
    QCOMPARE(text.size(), int(seiten.size()));
    const QString alles = text.join(QLatin1Char('\n'));
    QVERIFY(text[0].contains(QStringLiteral("Ingenieurbüro Muster")));
    QVERIFY(text[0].contains(QStringLiteral("DWA-A 102-2")));
    QVERIFY(text[1].contains(QStringLiteral("Inhaltsverzeichnis")));
    QVERIFY(text.back().contains(QStringLiteral("Seite %1 von %1").arg(text.size())));
    // The summary: every check of the discharge point with its verdict.
    const QString z = text[2];
    QVERIFY(z.contains(QStringLiteral("Zusammenfassung der Nachweise")));
    QVERIFY(z.contains(QStringLiteral("Einleitung Mühlbach")));
    for (const char* pruefung : {"Gewässerabfluß bei HQ1", "NH3-N-Konzentration",
                                 "min. Sauerstoffgehalt", "AFS63-Einleitungsfracht"}) {
      const QRegularExpression re(QRegularExpression::escape(QString::fromUtf8(pruefung)) +
                                  QStringLiteral("[^\\n]* (eingehalten|verletzt)\\n"));
      QVERIFY2(re.match(z).hasMatch(), pruefung);
    }
    // The tank's page: its built volume; the discharge point's: the river
    // flow found with its factor beside the one permitted.
    QVERIFY(alles.contains(QStringLiteral("vorhandenes Speichervolumen VOL 900,00 m^3")));
    const QRegularExpression gew(
        QStringLiteral("Gewässerabfluß Q Gew ([\\d.]+,\\d\\d) l/s = (\\d+,\\d\\d) \\* HQ1 p nat"));
    const auto m = gew.match(alles);
    QVERIFY(m.hasMatch());
    QCOMPARE(m.captured(2), QStringLiteral("2,42"));
    QVERIFY(alles.contains(QStringLiteral("zulässiger Gewässerabfluß Q Gew zul 1.584,00 l/s")));
  }

  // Every kind of element, a long name, many sub-areas; the layout at two
  // printer resolutions gives the same pages with the same words.
  void JedeArtUndAufloesung() {
    Netzbau n;
    JedeArt(n);
    QTemporaryDir ordner;
    TNachweisOptionen o;
    o.Zeichnungen = BerichtZeichnungen(n.m);
    o.Verfasser = VerfasserAusText(
        "Ingenieurbüro mit einem sehr langen Namen GmbH & Co. KG\n"
        "Lange Straße 123\n12345 Musterstadt");
    const auto liste = Druckliste(n.m, {});
    std::vector<std::vector<std::vector<TWort>>> je;
    for (int aufloesung : {96, 192}) {
      const QString pdf = ordner.filePath(QStringLiteral("a%1.pdf").arg(aufloesung));
      std::string fehler;
      const int seiten = BerichtAlsPdf(n.m, liste, pdf.toStdString(), fehler, o, aufloesung);
      QVERIFY2(seiten > int(liste.size()), fehler.c_str());
      je.push_back(OhneUeberdeckung(pdf));
      QCOMPARE(int(je.back().size()), seiten);
    }
    // With T21_BILDER naming a folder: the report, to look at.
    const QString bilder = qEnvironmentVariable("T21_BILDER");
    if (!bilder.isEmpty())
      QFile::copy(ordner.filePath(QStringLiteral("a96.pdf")),
                  QDir(bilder).filePath(QStringLiteral("bericht_jede_art.pdf")));
    QCOMPARE(je[0].size(), je[1].size());
    for (size_t s = 0; s < je[0].size(); ++s) {
      QCOMPARE(je[0][s].size(), je[1][s].size());
      for (size_t w = 0; w < je[0][s].size(); ++w) {
        QCOMPARE(je[0][s][w].Text, je[1][s][w].Text);
        QVERIFY(std::abs(je[0][s][w].Kiste.left() - je[1][s][w].Kiste.left()) < 0.5);
      }
    }
  }

  // What the report makes of each kind: which get a second page, and the
  // checks of the summary with the name of the kind, in the network of
  // every kind; rain gauges are not printed.
  void SeitenUndNachweiseJeArt() {
    Netzbau n;
    JedeArt(n);
    const auto liste = Druckliste(n.m, {});
    const TBerichtsplan plan = Berichtsplan(n.m, liste, {});
    struct TFall {
      const char* Element;
      int Seiten;
      const char* Art;  // in the summary
      int Nachweise;
    };
    const TFall faelle[] = {
        {kWurzelName, 1, "", 0},
        {"Element KEM", 2, "", 0},
        {"Element KES", 2, "", 0},
        {"Element KER", 2, "", 0},
        {"Element AEO", 1, "", 0},
        {"Element RU", 1, "Regenüberlauf", 3},
        {"Element RUB", 2, "Regenüberlaufbecken", 5},
        {"Element RKB", 2, "Regenklärbecken", 3},
        {"Element OMA", 1, "", 0},
        {"Element KLG", 1, "", 0},
        {"Element EST", 2, "Einleitungsstelle", 5},
        {"Element CON", 1, "", 0},
        {"Element AEK", 1, "", 0},
        {"Element VFL", 1, "", 0},
        {"Element VBE", 1, "", 0},
        {"Element VMU", 1, "", 0},
        {"Element VRI", 1, "", 0},
        {"Element VSC", 1, "", 0},
    };
    QCOMPARE(liste.size(), std::size(faelle));
    for (const TFall& f : faelle) {
      const auto s = std::find_if(liste.begin(), liste.end(),
                                  [&](const TCadShape* x) { return x->Name == f.Element; });
      QVERIFY2(s != liste.end(), f.Element);
      QCOMPARE(ZweiSeiten(**s), f.Seiten == 2);
      const int eintrag = int(s - liste.begin()) + 1;
      const auto seiten = std::count_if(plan.Seiten.begin(), plan.Seiten.end(), [&](const auto& p) {
        return p.Art == TSeitenart::Element && p.Eintrag == eintrag;
      });
      QCOMPARE(int(seiten), f.Seiten);
      int nachweise = 0;
      for (const TPruefzeile& z : plan.Pruefungen)
        if (z.Element == f.Element) {
          ++nachweise;
          QCOMPARE(z.Art, std::string(f.Art));
        }
      QCOMPARE(nachweise, f.Nachweise);
    }
  }

  // The results report of the example after a run: no text over text, and
  // the same pages printed at 96 and at 192 dpi as `t21 report` writes.
  void Ergebnisbericht() {
    QTemporaryDir ordner;
    QString meldung;
    QCOMPARE(
        Starte({"simulate", T21_QUELLE "/beispiel/Beispiel.T21", "--out", ordner.path()}, &meldung),
        0);
    const QString s21 = ordner.filePath(QStringLiteral("Beispiel_CDSReport.s21"));
    QVERIFY2(QFile::exists(s21), qPrintable(meldung));
    const QString pdf = ordner.filePath(QStringLiteral("e.pdf"));
    QCOMPARE(Starte({"report", s21, "-o", pdf}, &meldung), 0);
    const QRegularExpression re(QStringLiteral("\\((\\d+) Seiten\\)"));
    const int seiten = re.match(meldung).captured(1).toInt();
    QVERIFY(seiten > 0);
    TDataModule2 dm;
    std::vector<std::string> m;
    QVERIFY(dm.Laden(s21.toStdString(), m));
    for (int aufloesung : {96, 192}) {
      QPdfWriter w(ordner.filePath(QStringLiteral("d%1.pdf").arg(aufloesung)));
      w.setResolution(aufloesung);
      w.setPageSize(QPageSize(QPageSize::A4));
      w.setPageOrientation(QPageLayout::Landscape);
      std::string fehler;
      QCOMPARE(ErgebnisberichtDrucken(dm, {}, w, fehler), seiten);
    }
    QString fehler;
    const auto woerter = Wortkisten(pdf, fehler);
    QCOMPARE(int(woerter.size()), seiten);
    const auto u = Ueberlappungen(woerter);
    QVERIFY2(u.empty(), qPrintable(Beschreibe(u)));
  }
};

QTEST_MAIN(TestUeberdeckung)
#include "test_ueberdeckung.moc"
