// The event window on the example after a three-month long run: chart and
// table, the parameter list, the marked elements, copying with the decimal
// comma, saving and printing, the chart's context menu, and what it does
// when the element, the run or the rain for the event is missing.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtTest>

#include "app/ereignis/ereignisfenster.h"
#include "document/dokument.h"
#include "document/lauf_auftrag.h"
#include "qtsupport/falsche_dialoge.h"

using namespace t21;

namespace {

// Opens a fresh copy of the example project for each test, so renames, deletions and selections
// made by one test do not reach another. The load result is dropped, and callers check the pointer
// instead.
std::unique_ptr<TDokument> Beispiel() {
  TLadeErgebnis e;
  return TDokument::Oeffnen(T21_QUELLE "/beispiel/Beispiel", e);
}

// Searches the model's nodes in order and returns the id of the first one with that exact name. It
// returns 0 when no node matches, so a misspelled name does not fail here but reaches Oeffnen as
// id 0.
uint64_t IdVon(const TDokument& d, const std::string& name) {
  const TM3Model& m = d.Model();
  for (int i = 0; i < m.Count(); ++i)
    if (m.GetNode(i)->Name == name) return m.GetNode(i)->Id;
  return 0;
}

// Collects the chart's series in the order the chart holds them, so indices such as [2] depend on
// the order the window adds them. The static_cast assumes every series is a QLineSeries.
std::vector<QLineSeries*> Reihen(QChartView* v) {
  std::vector<QLineSeries*> r;
  for (QAbstractSeries* s : v->chart()->series()) r.push_back(static_cast<QLineSeries*>(s));
  return r;
}

// Waits for the re-simulation the window started.
bool Fertig(TFormEreignisChart& w, QSignalSpy& spy, int anzahl = 1) {
  // Counts of the spy are cumulative, so the N-th computation of a window is awaited with anzahl =
  // N. Both conditions must hold, because a signal count alone does not show that the window has
  // stopped computing. It gives false after 30000 ms.
  return QTest::qWaitFor([&] { return spy.count() >= anzahl && !w.Rechnet(); }, 30000);
}

}  // namespace

// One long run is computed once in initTestCase and shared by all tests through Quelle(); each
// test opens its own document and window against it.
class TestEreignisfenster : public QObject {
  Q_OBJECT

  std::shared_ptr<const TLangzeitlauf> FLauf;
  // Lives as long as the test object; several tests write differently named files into it, and
  // andererOrdner uses it as the current folder.
  QTemporaryDir FTmp;

  // The lambda captures its own copy of the shared pointer, so every window gets the same run for
  // as long as the source lives.
  TLaufQuelle Quelle() const {
    auto l = FLauf;
    return [l] { return l; };
  }

 private slots:
  // The German locale must be set before any number is formatted, since tabelle checks for the
  // decimal comma. The current folder is the example folder, which andererOrdner changes and
  // restores. The run covers 01.01.2001 to 31.03.2001 and must end as Abgeschlossen; its events,
  // start states and revision become the shared TLangzeitlauf.
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));  // as the program
    QVERIFY(QDir::setCurrent(QStringLiteral(T21_QUELLE "/beispiel")));
    auto dok = Beispiel();
    QVERIFY(dok);
    TDateTime von = 0, bis = 0;
    QVERIFY(DatumLesen("01.01.2001", von));
    QVERIFY(DatumLesen("31.03.2001", bis));
    TLaufAuftrag job(*dok, von, bis);
    job.Starte();
    TLaufAuftragsErgebnis e = job.Warte();
    // Both sides are compared as ints so QCOMPARE sees plain values of the enum.
    QCOMPARE(static_cast<int>(e.Resultat.Ergebnis), static_cast<int>(TLaufErgebnis::Abgeschlossen));
    auto l = std::make_shared<TLangzeitlauf>();
    l->Ereignisse = EreignisseAus(e.Resultat.Tabellen);
    l->Startzustaende = e.Resultat.Startzustaende;
    l->Revision = e.Revision;
    // More than three events are needed because laufWechsel cuts the list to two and checks that
    // it shrank.
    QVERIFY(l->Ereignisse.size() > 3);
    FLauf = l;
  }

  // Without a finished run holding events and start states there is no
  // window, only the reason.
  void ohneLaufKeinFenster_data() {
    // fall 0 leaves the run null, 1 clears its events, and 2 clears its start states; meldung is
    // the only message expected.
    QTest::addColumn<int>("fall");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("kein Lauf") << 0 << QString::fromUtf8(kKeinLangzeitlauf);
    QTest::newRow("keine Ereignisse") << 1 << QString::fromUtf8(kKeineEreignisse);
    QTest::newRow("keine Anfangszustände") << 2 << QString::fromUtf8(kKeineStartzustaende);
  }
  void ohneLaufKeinFenster() {
    QFETCH(int, fall);
    QFETCH(QString, meldung);
    auto dok = Beispiel();
    TFalscheDialoge dialoge;
    // Stays null for fall 0, so the source hands out an empty pointer.
    std::shared_ptr<const TLangzeitlauf> lauf;
    if (fall == 1) {
      // A copy of the shared run, so clearing it leaves FLauf intact for the other tests.
      auto l = std::make_shared<TLangzeitlauf>(*FLauf);
      l->Ereignisse.clear();
      lauf = l;
    } else if (fall == 2) {
      auto l = std::make_shared<TLangzeitlauf>(*FLauf);
      l->Startzustaende.clear();
      lauf = l;
    }
    QWidget eltern;
    // On refusal Oeffnen returns null after one message, and no window may be left as a child of
    // eltern.
    auto* w = TFormEreignisChart::Oeffnen(
        *dok, dialoge, [lauf] { return lauf; }, IdVon(*dok, "RÜB Mitte"), true, &eltern);
    QVERIFY(!w);
    QCOMPARE(dialoge.Meldungen, QStringList{meldung});
    QVERIFY(eltern.findChildren<TFormEreignisChart*>().isEmpty());
  }

  // Chart mode: the series of the first parameter, another parameter gives
  // other series; "Kopieren" puts the series as text beside the picture.
  void grafik() {
    auto dok = Beispiel();
    TFalscheDialoge dialoge;
    QWidget eltern;
    // true opens chart mode; tabelle passes false for table mode.
    auto* w = TFormEreignisChart::Oeffnen(*dok, dialoge, Quelle(), IdVon(*dok, "RÜB Mitte"), true,
                                          &eltern);
    QVERIFY(w);
    // The spy only counts emissions from here on, so waiting for one signal relies on the first
    // computation finishing after Oeffnen returns.
    QSignalSpy spy(w, &TFormEreignisChart::Gerechnet);
    QVERIFY(Fertig(*w, spy));
    QVERIFY2(w->Ergebnis().Ok, qPrintable(dialoge.Meldungen.join('\n')));
    QVERIFY(w->ToolButton1->isHidden());
    QVERIFY(w->ToolButton2->isHidden());
    QVERIFY(w->Chart1->isVisible());
    QCOMPARE(w->ElementListe->itemText(0), QString::fromUtf8(kMarkierteKomponenten));
    QCOMPARE(w->ElementListe->currentText(), QStringLiteral("RÜB Mitte"));
    QCOMPARE(w->ParameterListe->currentText(), QStringLiteral("Abfluss"));
    QVERIFY(w->windowTitle().startsWith(QStringLiteral("RÜB Mitte: Ereignis 1 - ")));
    auto reihen = Reihen(w->Chart1);
    // The number of series is fixed whatever the element is; series that do not apply stay in the
    // chart but are hidden.
    QCOMPARE(static_cast<int>(reihen.size()), kEreignisReihen);
    QCOMPARE(reihen[0]->name(), QStringLiteral("QD [l/s]"));
    QCOMPARE(reihen[1]->name(), QStringLiteral("Speicher [m3]"));
    QVERIFY(reihen[0]->count() > 10);
    QVERIFY(!reihen[5]->isVisible());  // no sixth series for a tank
    // Keeps the inflow points for Abfluss, so that after switching to CSB the same number of time
    // points can be shown to carry other values.
    const QList<QPointF> abfluss = reihen[2]->points();

    // Changing the parameter starts a new computation, hence the wait for a second signal.
    w->ParameterListe->setCurrentIndex(w->ParameterListe->findText(QStringLiteral("CSB")));
    QVERIFY(Fertig(*w, spy, 2));
    QVERIFY(w->Ergebnis().Ok);
    reihen = Reihen(w->Chart1);
    QCOMPARE(reihen[0]->name(), QStringLiteral("Drossel [mg/l]"));
    QCOMPARE(reihen[2]->name(), QStringLiteral("Zufluss [mg/l]"));
    QCOMPARE(reihen[2]->count(), abfluss.size());
    QVERIFY(reihen[2]->points() != abfluss);

    // Follow-up days make the run longer.
    const int punkte = reihen[2]->count();
    // One follow-up day lengthens the run. At the 300-second step seen in table mode, a day adds
    // 288 points, which is more than the 200 required.
    w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(QStringLiteral("1")));
    QVERIFY(Fertig(*w, spy, 3));
    QVERIFY(Reihen(w->Chart1)[2]->count() > punkte + 200);

    // In chart mode the clipboard gets a raster image, SVG and the series as text, with the time
    // column first.
    w->Kopieren();
    const QMimeData* m = QApplication::clipboard()->mimeData();
    QVERIFY(m->hasImage());
    QVERIFY(m->hasFormat(QStringLiteral("image/svg+xml")));
    QVERIFY(m->text().startsWith(QStringLiteral("Zeit\tDrossel [mg/l]\t")));
    delete w;
  }

  // Table mode: rows in the columns of the parameter, "Kopieren" as
  // tab-separated text with the decimal comma, "Speichern" and "Drucken".
  void tabelle() {
    auto dok = Beispiel();
    TFalscheDialoge dialoge;
    QWidget eltern;
    // false opens table mode: the chart is hidden, ToolButton1 is shown, and the element list has
    // no entry for marked elements.
    auto* w = TFormEreignisChart::Oeffnen(*dok, dialoge, Quelle(), IdVon(*dok, "RÜB Mitte"), false,
                                          &eltern);
    QVERIFY(w);
    QSignalSpy spy(w, &TFormEreignisChart::Gerechnet);
    QVERIFY(Fertig(*w, spy));
    QVERIFY2(w->Ergebnis().Ok, qPrintable(dialoge.Meldungen.join('\n')));
    QVERIFY(w->Chart1->isHidden());
    QVERIFY(!w->ToolButton1->isHidden());
    QVERIFY(w->ElementListe->findText(QString::fromUtf8(kMarkierteKomponenten)) < 0);
    // Table mode starts with Zufluss, while chart mode starts with Abfluss.
    QCOMPARE(w->ParameterListe->currentText(), QStringLiteral("Zufluss"));
    QAbstractItemModel* t = w->DBGrid1->model();
    QVERIFY(t->rowCount() > 10);
    // Eight columns: the time and seven values, matching the copied header line below.
    QCOMPARE(t->columnCount(), 8);
    QCOMPARE(t->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Zeit"));
    QCOMPARE(t->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Q [l/s]"));
    // The cell text is formatted with the German default locale, hence the comma.
    QVERIFY(t->data(t->index(0, 1)).toString().contains(','));

    w->Kopieren();
    // The copied text ends with CRLF, so splitting gives one empty piece after the last row.
    const QStringList zeilen = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    QCOMPARE(zeilen[0],
             QStringLiteral("Zeit\tQ [l/s]\tBSB5 [mg/l]\tNH4 [mg/l]\tAFS63 [mg/l]\tCSB [mg/l]\tpH "
                            "[-]\tAlk [mmol/l]"));
    QCOMPARE(zeilen.size(), t->rowCount() + 2);  // header, rows, the empty end
    const QStringList felder = zeilen[1].split('\t');
    QCOMPARE(felder.size(), 8);
    // Date and time of day as "dd.mm.yyyy hh:mm", one step apart.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.2001 \\d\\d:\\d\\d$"))
                 .match(felder[0])
                 .hasMatch(),
             qPrintable(felder[0]));
    const auto zeit = [](const QString& z) {
      return QDateTime::fromString(z.section('\t', 0, 0), QStringLiteral("dd.MM.yyyy hh:mm"));
    };
    // The first two rows are 300 seconds apart, a five-minute step.
    QCOMPARE(zeit(zeilen[1]).secsTo(zeit(zeilen[2])), 300);
    // No value may contain a point, but only one needs a comma, since whole numbers show none.
    bool komma = false;
    for (int i = 1; i < felder.size(); ++i) {
      QVERIFY2(!felder[i].contains('.'), qPrintable(felder[i]));
      komma = komma || felder[i].contains(',');
    }
    QVERIFY(komma);

    // Another parameter: other columns.
    w->ParameterListe->setCurrentIndex(w->ParameterListe->findText(QStringLiteral("Speicher")));
    // The parameter switch is the window's second computation.
    QVERIFY(Fertig(*w, spy, 2));
    QCOMPARE(w->DBGrid1->model()->headerData(1, Qt::Horizontal).toString(),
             QStringLiteral("Inhalt [cbm]"));

    // The proposal is a name alone; a chosen ".xls" is a workbook, any
    // other name the data packet with ".xml".
    const QString vorschlag = w->VorgeschlagenerName();
    QCOMPARE(vorschlag, QStringLiteral("Beispiel_RÜB Mitte_Speicher_GL.xls"));
    // Each Speichern takes the next name queued in the fake dialogs, so the two calls use a.GL and
    // then b.xls.
    dialoge.Dateien = {FTmp.filePath("a.GL"), FTmp.filePath("b.xls")};
    w->Speichern();
    w->Speichern();
    // a.GL is written as a.xml, and no file named a.GL appears.
    QVERIFY(QFileInfo(FTmp.filePath("a.xml")).size() > 100);
    QVERIFY(!QFileInfo::exists(FTmp.filePath("a.GL")));
    QVERIFY(QFileInfo(FTmp.filePath("b.xls")).size() > 100);

    // Queues one print dialog answer whose output goes to druck.pdf.
    dialoge.Drucke.push_back({0, 0, FTmp.filePath("druck.pdf")});
    w->Drucken();
    QVERIFY(QFileInfo(FTmp.filePath("druck.pdf")).size() > 1000);
    // Neither saving nor printing may raise a message.
    QVERIFY(dialoge.Meldungen.isEmpty());
    delete w;
  }

  // The rain file named relative to the project is found from any current
  // folder.
  void andererOrdner() {
    auto dok = Beispiel();
    TFalscheDialoge dialoge;
    QWidget eltern;
    // With the temporary folder current, the rain file can only be found relative to the project.
    QVERIFY(QDir::setCurrent(FTmp.path()));
    auto* w = TFormEreignisChart::Oeffnen(*dok, dialoge, Quelle(), IdVon(*dok, "Altstadt"), true,
                                          &eltern);
    QVERIFY(w);
    QSignalSpy spy(w, &TFormEreignisChart::Gerechnet);
    // The result is kept before the folder is restored, so a timeout cannot leave the wrong
    // current folder for later tests.
    const bool fertig = Fertig(*w, spy);
    QVERIFY(QDir::setCurrent(QStringLiteral(T21_QUELLE "/beispiel")));
    QVERIFY(fertig);
    QVERIFY2(w->Ergebnis().Ok, qPrintable(dialoge.Meldungen.join('\n')));
    delete w;
  }

  // An element whose name would lead into a folder gets a plain file name.
  void vorschlagOhnePfad() {
    auto dok = Beispiel();
    const uint64_t id = IdVon(*dok, "RÜB Mitte");
    {
      // The rename goes through a commit pushed to the document, as a user edit would.
      TCommit c = dok->Beginne("Umbenennen");
      c.Umbenennen(id, "../Becken/Mitte");
      dok->Push(c);
    }
    TFalscheDialoge dialoge;
    QWidget eltern;
    auto* w = TFormEreignisChart::Oeffnen(*dok, dialoge, Quelle(), id, false, &eltern);
    QVERIFY(w);
    QSignalSpy spy(w, &TFormEreignisChart::Gerechnet);
    QVERIFY(Fertig(*w, spy));
    const QString n = w->VorgeschlagenerName();
    // The suggested name may hold no separator of either kind and may not start with a dot.
    QVERIFY2(!n.contains('/') && !n.contains('\\') && !n.startsWith('.'), qPrintable(n));
    delete w;
  }

  // The marked elements side by side, by name; none marked is refused.
  void markierte() {
    auto dok = Beispiel();
    TFalscheDialoge dialoge;
    QWidget eltern;
    auto* w = TFormEreignisChart::Oeffnen(*dok, dialoge, Quelle(), IdVon(*dok, "RÜB Mitte"), true,
                                          &eltern);
    QVERIFY(w);
    QSignalSpy spy(w, &TFormEreignisChart::Gerechnet);
    QVERIFY(Fertig(*w, spy));
    // Index 0 is the entry for marked elements. setCurrentIndex does not emit activated, which Qt
    // sends only on user interaction, so it is emitted here by hand.
    w->ElementListe->setCurrentIndex(0);
    emit w->ElementListe->activated(0);
    QVERIFY(Fertig(*w, spy, 2));
    // Nothing is selected yet, so the refusal still ends the computation with a signal, one
    // message and a failed result.
    QCOMPARE(dialoge.Meldungen, QStringList{QStringLiteral("Es sind keine Komponenten markiert!")});
    QVERIFY(!w->Ergebnis().Ok);

    // Model() is const, so the selection is changed on the model directly, outside any commit.
    TM3Model& m = const_cast<TM3Model&>(dok->Model());
    for (const char* n : {"RÜB Mitte", "Altstadt"})
      m.ChangeSelection(m.GetNodeById(IdVon(*dok, n)));
    // DoCalc starts the third computation by hand after the selection changed.
    w->DoCalc();
    QVERIFY(Fertig(*w, spy, 3));
    QVERIFY(w->Ergebnis().Ok);
    QCOMPARE(w->ParameterListe->currentText(), QStringLiteral("Abfluss"));
    QStringList namen;
    // Only visible series count, so the hidden spare ones are ignored. The names are sorted so
    // their order in the chart does not matter.
    for (QLineSeries* s : Reihen(w->Chart1))
      if (s->isVisible()) namen << s->name();
    namen.sort();
    QCOMPARE(namen, (QStringList{QStringLiteral("Altstadt"), QStringLiteral("RÜB Mitte")}));
    delete w;
  }

  // The window holds its element by id and name: a rename is followed, a
  // deleted element clears the display and a new run is refused with the
  // reason; the element list follows the project.
  void elementWeg() {
    auto dok = Beispiel();
    TFalscheDialoge dialoge;
    QWidget eltern;
    const uint64_t id = IdVon(*dok, "RÜB Mitte");
    auto* w = TFormEreignisChart::Oeffnen(*dok, dialoge, Quelle(), id, true, &eltern);
    QVERIFY(w);
    QSignalSpy spy(w, &TFormEreignisChart::Gerechnet);
    QVERIFY(Fertig(*w, spy));
    QVERIFY(w->Ergebnis().Ok);
    {
      TCommit c = dok->Beginne("Umbenennen");
      c.Umbenennen(id, "RÜB Nord");
      dok->Push(c);
    }
    // The rename is taken over at once, without a new computation.
    QCOMPARE(w->ElementName(), std::string("RÜB Nord"));
    QCOMPARE(w->ElementListe->currentText(), QStringLiteral("RÜB Nord"));
    w->DoCalc();
    QVERIFY(Fertig(*w, spy, 2));
    QVERIFY2(w->Ergebnis().Ok, qPrintable(dialoge.Meldungen.join('\n')));
    // The document has changed since the run whose revision was recorded, so the hint says so
    // while the result is still Ok.
    QVERIFY(w->Hinweis().contains(QStringLiteral("nach der Langzeitsimulation geändert")));

    {
      TCommit c = dok->Beginne("Löschen");
      c.Entferne(id);
      dok->Push(c);
    }
    // The deletion takes effect as soon as it is pushed: the result fails and the display clears,
    // yet no message appears until DoCalc is called.
    QVERIFY(!w->Ergebnis().Ok);
    QCOMPARE(w->Hinweis(), QStringLiteral("Die Komponente RÜB Nord gibt es nicht (mehr)"));
    QVERIFY(Reihen(w->Chart1).empty() || Reihen(w->Chart1)[0]->count() == 0);
    QVERIFY(w->ElementListe->findText(QStringLiteral("RÜB Nord")) < 0);
    QVERIFY(dialoge.Meldungen.isEmpty());
    w->DoCalc();
    QCOMPARE(dialoge.Meldungen,
             QStringList{QStringLiteral("Die Komponente RÜB Nord gibt es nicht (mehr)")});
    delete w;
  }

  // A new run replaces the event list; a run gone is refused; the windows
  // of a document close with it.
  void laufWechsel() {
    auto dok = Beispiel();
    TFalscheDialoge dialoge;
    QWidget eltern;
    // A pointer to the shared pointer lets the test swap or drop the run behind the window's
    // source after opening.
    auto lauf = std::make_shared<std::shared_ptr<const TLangzeitlauf>>(FLauf);
    auto* w = TFormEreignisChart::Oeffnen(
        *dok, dialoge, [lauf] { return *lauf; }, IdVon(*dok, "Altstadt"), true, &eltern);
    QVERIFY(w);
    QSignalSpy spy(w, &TFormEreignisChart::Gerechnet);
    QVERIFY(Fertig(*w, spy));
    const int vorher = w->EreignisListe->count();
    auto kuerzer = std::make_shared<TLangzeitlauf>(*FLauf);
    // Keeps only the first two events.
    kuerzer->Ereignisse.resize(2);
    *lauf = kuerzer;
    w->DoCalc();
    QVERIFY(Fertig(*w, spy, 2));
    QVERIFY(vorher > 2);
    QCOMPARE(w->EreignisListe->count(), 2);
    QVERIFY(w->Hinweis().contains(QStringLiteral("neuen Langzeitsimulation")));
    *lauf = nullptr;
    w->DoCalc();
    QVERIFY(Fertig(*w, spy, 3));
    QVERIFY(!w->Ergebnis().Ok);
    QCOMPARE(dialoge.Meldungen.last(), QString::fromUtf8(kKeinLangzeitlauf));
    // The QPointer turns null once the widget is deleted, which shows SchliesseAlle deletes it at
    // once; the test does not delete w itself.
    QPointer<TFormEreignisChart> p(w);
    TFormEreignisChart::SchliesseAlle(&eltern, dok.get());
    QVERIFY(!p);
  }

  // An event the rain series does not reach: the reason, not a dry chart.
  void regenAusserhalb() {
    auto dok = Beispiel();
    TFalscheDialoge dialoge;
    QWidget eltern;
    auto l = std::make_shared<TLangzeitlauf>(*FLauf);
    TDateTime t = 0;
    // Moves the first event to a time before the simulated months, so the window must report the
    // gap instead of a dry chart.
    QVERIFY(DatumLesen("05.01.1995 02:00", t));
    l->Ereignisse[0].Start = t;
    l->Ereignisse[0].Ende = t + 0.1;
    std::shared_ptr<const TLangzeitlauf> k = l;
    auto* w = TFormEreignisChart::Oeffnen(
        *dok, dialoge, [k] { return k; }, IdVon(*dok, "Altstadt"), true, &eltern);
    QVERIFY(w);
    QSignalSpy spy(w, &TFormEreignisChart::Gerechnet);
    QVERIFY(Fertig(*w, spy));
    QVERIFY(!w->Ergebnis().Ok);
    // Exactly one message, the hint repeats it, and every series is left empty.
    QCOMPARE(dialoge.Meldungen.size(), 1);
    QVERIFY2(dialoge.Meldungen[0].contains(QStringLiteral("reicht nicht in den Zeitraum")),
             qPrintable(dialoge.Meldungen[0]));
    QCOMPARE(w->Hinweis(), dialoge.Meldungen[0]);
    for (QLineSeries* s : Reihen(w->Chart1)) QCOMPARE(s->count(), 0);
    delete w;
  }

  // The context menu of the chart: its entries, saving by the extension.
  void kontextmenue() {
    auto dok = Beispiel();
    TFalscheDialoge dialoge;
    QWidget eltern;
    // A rain gauge element, whose parameter list offers rain and potential evaporation.
    auto* w = TFormEreignisChart::Oeffnen(*dok, dialoge, Quelle(), IdVon(*dok, "Regenschreiber 1"),
                                          true, &eltern);
    QVERIFY(w);
    QSignalSpy spy(w, &TFormEreignisChart::Gerechnet);
    QVERIFY(Fertig(*w, spy));
    QVERIFY(w->Ergebnis().Ok);
    QCOMPARE(w->ParameterListe->currentText(), QStringLiteral("Regen/pot. Verdunstung"));
    QStringList texte;
    for (QAction* a : w->KontextMenue->actions()) texte << a->text();
    QCOMPARE(texte, (QStringList{QStringLiteral("Als Bitmap in Zwischenablage exportieren"),
                                 QStringLiteral("Als Metafile in Zwischenablage exportieren"),
                                 QStringLiteral("Speichern...")}));
    // Actions are found by object name, not by their visible text.
    auto aktion = [w](const char* n) {
      return w->KontextMenue->findChild<QAction*>(QString::fromUtf8(n));
    };
    // The three triggers use the three names in order. The EMF name is refused with an
    // invalid-format message, while SVG and the upper-case BMP extension are written.
    dialoge.Dateien = {FTmp.filePath("bild.EMF"), FTmp.filePath("bild.svg"),
                       FTmp.filePath("bild.BMP")};
    for (int i = 0; i < 3; ++i) aktion("DiagrammSpeichern")->trigger();
    QCOMPARE(dialoge.Meldungen, QStringList{t21::TDialoge::DateiFehlerText(
                                    FTmp.filePath("bild.EMF"), "Ungültiges Dateiformat")});
    QVERIFY(QFileInfo(FTmp.filePath("bild.svg")).size() > 1000);
    QVERIFY(QFileInfo(FTmp.filePath("bild.BMP")).size() > 1000);
    // The bitmap export must leave an image on the clipboard.
    aktion("DiagrammBitmap")->trigger();
    QVERIFY(QApplication::clipboard()->mimeData()->hasImage());
    delete w;
  }
};

// QTEST_MAIN creates the QApplication that the widgets, charts and clipboard need.
QTEST_MAIN(TestEreignisfenster)
#include "test_ereignisfenster.moc"
