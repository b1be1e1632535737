// The calibration window on the example: a small measurement loaded, the
// comparison run, the three figures with the decimal comma, the computed
// hydrograph saved and loaded again as measurement, a 0/0 fit, a bad file
// and an element gone.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtTest>

#include "app/ereignis/kalibrierung.h"
#include "document/dokument.h"
#include "qtsupport/falsche_dialoge.h"

using namespace t21;

namespace {

// Each test opens its own copy of the example project, so changes made by one test do not carry
// over to the next; the load result is not read.
std::unique_ptr<TDokument> Beispiel() {
  TLadeErgebnis e;
  return TDokument::Oeffnen(T21_QUELLE "/beispiel/Beispiel", e);
}

// A measurement every five minutes from von for the given hours; q of the
// minute since the start.
QString Messdatei(const QString& datei, const QDateTime& von, int stunden,
                  const std::function<double(int)>& q) {
  // If the file cannot be created, an empty name is returned and the later Laden call gets an
  // empty path.
  QFile f(datei);
  if (!f.open(QIODevice::WriteOnly)) return {};
  // The header must be exactly "T;Q". The "Kopf" row in schlechteDatei shows that a file starting
  // with "Zeit;Q" is refused.
  QByteArray text = "T;Q\r\n";
  // Both ends are included, so there are stunden * 12 + 1 rows: 12 hours give 145 rows and 1 hour
  // gives 13. Each time is written as dd.MM.yyyy hh:mm:ss and each value with a German decimal
  // comma and three decimals, e.g. 23,000.
  for (int m = 0; m <= stunden * 60; m += 5)
    text += von.addSecs(m * 60).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")).toUtf8() + ";" +
            QLocale(QLocale::German).toString(q(m), 'f', 3).toUtf8() + "\r\n";
  f.write(text);
  return datei;
}

// Returns -1 when the chart has fewer series than reihe, so a comparison fails cleanly instead of
// indexing out of range. The cast assumes every series is a QLineSeries.
int Punkte(QChartView* v, int reihe) {
  const auto s = v->chart()->series();
  return reihe < s.size() ? static_cast<QLineSeries*>(s[reihe])->count() : -1;
}

}  // namespace

class TestKalibrierung : public QObject {
  Q_OBJECT
  QTemporaryDir FTmp;

  // The spy is attached before the click so an emission during ButtonRechnenClick is not missed.
  // The wait ends only once Gerechnet was seen and Rechnet() reports false. It returns false after
  // 30 s.
  bool Rechne(TFormKalibrierHilfe& w) {
    QSignalSpy spy(&w, &TFormKalibrierHilfe::Gerechnet);
    w.ButtonRechnenClick();
    return QTest::qWaitFor([&] { return !spy.isEmpty() && !w.Rechnet(); }, 30000);
  }

 private slots:
  void initTestCase() {
    // The German locale makes the number texts below use the decimal comma the assertions expect.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));  // as the program
    // Relative file names opened during the tests resolve against the example folder.
    QVERIFY(QDir::setCurrent(QStringLiteral(T21_QUELLE "/beispiel")));
  }

  void aufbau() {
    auto dok = Beispiel();
    TFalscheDialoge dialoge;
    TFormKalibrierHilfe w([&] { return dok.get(); }, dialoge);
    QCOMPARE(w.windowTitle(), QStringLiteral("Modell-Abgleich"));
    QCOMPARE(w.Seiten->tabText(0), QStringLiteral("Ganglinie"));
    QCOMPARE(w.Seiten->tabText(1), QStringLiteral("Summenlinie"));
    QCOMPARE(w.Panel0->text(), QStringLiteral("Messwerte:"));
    int elemente = 0;
    // IsM3Shape adds 0 or 1, so this counts the nodes the window is expected to offer.
    for (int i = 0; i < dok->Model().Count(); ++i) elemente += dok->Model().GetNode(i)->IsM3Shape();
    QCOMPARE(w.ElementListe->count(), elemente);
    QVERIFY(w.ElementListe->findText(QStringLiteral("RÜB Mitte")) >= 0);
    QCOMPARE(w.ElementListe->currentIndex(), 0);
    QVERIFY(w.Bis() - w.Von() == 2);
    QStringList titel;
    // The series are collected chart by chart, so the expected order is: measured flow, computed
    // flow, measured volume, computed volume.
    for (QAbstractSeries* s : w.Chart1->chart()->series()) titel << s->name();
    for (QAbstractSeries* s : w.Chart2->chart()->series()) titel << s->name();
    QCOMPARE(titel, (QStringList{"Messwerte [l/s]", "berechnete Werte [l/s]", "Messwerte [cbm]",
                                 "berechnete Werte [cbm]"}));
  }

  // A measurement of the tank's flow: the figures, shown with the decimal
  // comma; the computed curve saved and loaded as measurement fits itself.
  void kennwerte() {
    auto dok = Beispiel();
    TFalscheDialoge dialoge;
    TFormKalibrierHilfe w([&] { return dok.get(); }, dialoge);
    // Base flow is 3 l/s, plus 20 l/s for minutes strictly between 120 and 360 (02:05 to 05:55),
    // with 145 points over 12 hours.
    const QString datei =
        Messdatei(FTmp.filePath("mess.MGL"), QDateTime(QDate(2001, 1, 5), QTime(0, 0)), 12,
                  [](int m) { return 3.0 + (m > 120 && m < 360 ? 20.0 : 0.0); });
    // The fake dialogs answer the next open-file question with this path.
    dialoge.Dateien = {datei};
    w.ToolButtonLadenClick();
    QVERIFY2(dialoge.Meldungen.isEmpty(), qPrintable(dialoge.Meldungen.join('\n')));
    QCOMPARE(static_cast<int>(w.Messung().Zeit.size()), 145);
    QCOMPARE(w.Panel1->text(), QStringLiteral("mess.MGL"));
    // Both the hydrograph and the cumulative chart get one point per measured row.
    QCOMPARE(Punkte(w.Chart1, 0), 145);
    QCOMPARE(Punkte(w.Chart2, 0), 145);
    w.ElementListe->setCurrentIndex(w.ElementListe->findText(QStringLiteral("RÜB Mitte")));
    QVERIFY(Rechne(w));
    QVERIFY2(!w.Berechnet().Leer(), qPrintable(dialoge.Meldungen.join('\n')));
    QCOMPARE(static_cast<int>(w.Berechnet().Zeit.size()), 145);
    QCOMPARE(Punkte(w.Chart1, 1), 145);
    // Each figure must be digits, a comma and exactly three decimals, with an optional minus sign.
    for (QLineEdit* e : {w.Edit1, w.Edit2, w.Edit3}) {
      QVERIFY2(QRegularExpression(QStringLiteral("^-?\\d+,\\d\\d\\d$")).match(e->text()).hasMatch(),
               qPrintable(e->text()));
    }
    QVERIFY(w.Kennwerte().REFFGueltig);

    // Messages are cleared so anything collected from now on comes from saving or reloading.
    dialoge.Meldungen.clear();
    // The name is given without an extension; the check below shows that ".MGL" is added.
    dialoge.Dateien = {FTmp.filePath("berechnet")};
    w.ToolButtonSpeichernClick();
    QVERIFY(QFile::exists(FTmp.filePath("berechnet.MGL")));
    // Measured and computed curves are now identical. A perfect fit must show 1,000 in the first
    // field and 0,000 in the other two.
    QVERIFY(w.Laden(FTmp.filePath("berechnet.MGL")));
    QVERIFY(w.Edit1->text().isEmpty());  // figures cleared by a load
    QVERIFY(Rechne(w));
    QCOMPARE(w.Edit2->text(), QStringLiteral("0,000"));
    QCOMPARE(w.Edit1->text(), QStringLiteral("1,000"));
    QCOMPARE(w.Edit3->text(), QStringLiteral("0,000"));
  }

  // No rain, no flow measured: no figure is defined; "–" and the reason.
  void nullDurchNull() {
    auto dok = Beispiel();
    TFalscheDialoge dialoge;
    TFormKalibrierHilfe w([&] { return dok.get(); }, dialoge);
    // One hour of zero flow gives 13 rows, so the measured volume and peak are both 0.
    QVERIFY(
        w.Laden(Messdatei(FTmp.filePath("trocken.MGL"), QDateTime(QDate(2001, 1, 5), QTime(0, 0)),
                          1, [](int) { return 0.0; })));
    w.ElementListe->setCurrentIndex(w.ElementListe->findText(QStringLiteral("Regenschreiber 1")));
    QVERIFY(Rechne(w));
    QVERIFY(!w.Berechnet().Leer());
    // An undefined figure shows an en dash instead of a number.
    for (QLineEdit* e : {w.Edit1, w.Edit2, w.Edit3}) QCOMPARE(e->text(), QStringLiteral("–"));
    // All reasons arrive in a single message, one per figure, with VOL and SA among them.
    QCOMPARE(dialoge.Meldungen.size(), 1);
    QVERIFY(dialoge.Meldungen[0].contains(
        QStringLiteral("VOL: das gemessene Volumen ist 0 oder kleiner")));
    QVERIFY(dialoge.Meldungen[0].contains(QStringLiteral("SA: beide Scheitelabflüsse sind 0")));
  }

  // A file that cannot be read leaves the measurement loaded before.
  void schlechteDatei_data() {
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("leer") << QByteArray() << QStringLiteral("leere Messwert-Datei");
    QTest::newRow("Kopf") << QByteArray("Zeit;Q\r\n05.01.2001 00:00:00;1,0\r\n")
                          << QStringLiteral("ungültige Messwert-Datei");
    // Line numbers count data rows after the header, so "zwei" on the third data row is reported
    // as Zeile 3.
    QTest::newRow("Zeile 3") << QByteArray(
                                    "T;Q\r\n05.01.2001 00:00:00;1,0\r\n05.01.2001 "
                                    "00:05:00;2,0\r\n05.01.2001 00:10:00;zwei\r\n")
                             << QStringLiteral("Ungültiger Eintrag in Zeile 3 der Messwert-Datei");
    // The second data row is earlier than the first. Equal times would also count as not after,
    // since the text asks for strictly ascending rows.
    QTest::newRow("rückwärts")
        << QByteArray("T;Q\r\n05.01.2001 00:05:00;1,0\r\n05.01.2001 00:00:00;2,0\r\n")
        << QStringLiteral(
               "Ungültiger Eintrag in Zeile 2 der Messwert-Datei: die Zeit 05.01.2001 00:00:00 "
               "liegt nicht nach der Zeit der Zeile 1 (05.01.2001 00:05:00); die Zeilen müssen "
               "zeitlich aufsteigend sein");
    // A file with a single data row is refused, because a comparison needs at least two values.
    QTest::newRow("ein Wert") << QByteArray("T;Q\r\n05.01.2001 00:00:00;1,0\r\n")
                              << QStringLiteral(
                                     "Die Messwert-Datei enthält nur einen Messwert (Zeile 1); "
                                     "ein Abgleich braucht mindestens zwei");
  }
  void schlechteDatei() {
    QFETCH(QByteArray, inhalt);
    QFETCH(QString, meldung);
    auto dok = Beispiel();
    TFalscheDialoge dialoge;
    TFormKalibrierHilfe w([&] { return dok.get(); }, dialoge);
    // A good measurement of 13 rows with q = minute is loaded first, so the test can check it
    // survives the failed load.
    QVERIFY(w.Laden(Messdatei(FTmp.filePath("gut.MGL"), QDateTime(QDate(2001, 1, 5), QTime(0, 0)),
                              1, [](int m) { return m; })));
    QFile f(FTmp.filePath("schlecht.MGL"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
    f.close();
    QVERIFY(!w.Laden(f.fileName()));
    // Exactly one message, in the common file-error layout built from the file name and the row's
    // text.
    QCOMPARE(dialoge.Meldungen, QStringList{t21::TDialoge::DateiFehlerText(f.fileName(), meldung)});
    // The earlier measurement, its chart points and the file label all stay as they were.
    QCOMPARE(static_cast<int>(w.Messung().Zeit.size()), 13);
    QCOMPARE(Punkte(w.Chart1, 0), 13);
    QCOMPARE(w.Panel1->text(), QStringLiteral("gut.MGL"));
  }

  // The element chosen is looked up by name when the run starts.
  void elementWeg() {
    auto dok = Beispiel();
    TFalscheDialoge dialoge;
    TFormKalibrierHilfe w([&] { return dok.get(); }, dialoge);
    // Altstadt is chosen before it is deleted, so the window still lists a name that no longer
    // exists.
    w.ElementListe->setCurrentIndex(w.ElementListe->findText(QStringLiteral("Altstadt")));
    {
      // Every node named Altstadt is removed in one commit. The window reads the document through
      // the lambda, so it sees the change.
      TCommit c = dok->Beginne("Löschen");
      for (int i = 0; i < dok->Model().Count(); ++i)
        if (dok->Model().GetNode(i)->Name == "Altstadt") c.Entferne(dok->Model().GetNode(i)->Id);
      dok->Push(c);
    }
    // Rechne still returns true: Gerechnet is emitted after the failed lookup, and no result is
    // kept.
    QVERIFY(Rechne(w));
    QCOMPARE(dialoge.Meldungen,
             QStringList{QStringLiteral("Die Komponente Altstadt gibt es nicht (mehr)")});
    QVERIFY(w.Berechnet().Leer());
    // Refilling the list drops the deleted name.
    w.ElementlisteFuellen();
    QVERIFY(w.ElementListe->findText(QStringLiteral("Altstadt")) < 0);
  }
};

QTEST_MAIN(TestKalibrierung)
#include "test_kalibrierung.moc"
