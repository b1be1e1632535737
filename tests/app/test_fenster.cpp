// What the main window keeps between sessions, where file choices open,
// which name "Speichern &unter..." proposes, the icons of warnings and
// errors with the file they name, and the help above a modal dialog.
#include <QAbstractProxyModel>
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "app/basis/dialoge.h"
#include "app/basis/einstellungen.h"
#include "app/basis/hilfe.h"
#include "app/ergebnisleiste.h"
#include "app/formulare/musterform.h"
#include "app/hauptfenster.h"
#include "document/dokument.h"
#include "painting/zeichenansicht.h"
#include "qtsupport/falsche_dialoge.h"

using t21::TMainFrm;

namespace {

// Tests the main window's behaviour outside the drawing. The settings one window writes to an ini
// file are read back by a second window. The tests also cover where file choices start and which
// name they propose, the German file dialog, the icons and file names of warnings and errors, the
// results bar while a form is edited, placing a dialog beside that bar, and the parent of the help
// window. Most tests build a TMainFrm over TFalscheDialoge through Fenster, which records what
// would have been asked or shown. Zeige is the exception: it shows a real message box and closes
// it through a zero-delay timer.
QString Beispiel() {
  return QStringLiteral(T21_QUELLE "/beispiel/Beispiel.T21");
}

// Callers dereference the result unchecked, so the window must own a QSplitter with this object
// name.
QSplitter* Teiler(TMainFrm& f) {
  return f.findChild<QSplitter*>(QStringLiteral("Teiler"));
}

// The message box the next call shows: its icon and text; it is closed.
struct TBox {
  QMessageBox::Icon Symbol = QMessageBox::NoIcon;
  QString Text;
};
// The timer is queued before zeigen runs; the modal box spins its own event loop, which fires the
// timer, so the lambda finds the box as the active modal widget, copies icon and text and accepts
// it, letting zeigen return with b filled.
TBox Zeige(const std::function<void()>& zeigen) {
  TBox b;
  QTimer::singleShot(0, [&b] {
    if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      b.Symbol = m->icon();
      b.Text = m->text();
      m->accept();
    }
  });
  zeigen();
  return b;
}

}  // namespace

class TestFenster : public QObject {
  Q_OBJECT

  QTemporaryDir FProgramm;

  // Every window gets FProgramm's path as its folder; where settings go, if anywhere, is decided
  // by d.Einstellungsdatei.
  std::unique_ptr<TMainFrm> Fenster(TFalscheDialoge& d) {
    auto f = std::make_unique<TMainFrm>(d, FProgramm.path());
    f->Starte(false);
    return f;
  }

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

  void EinstellungenImZweitenFenster() {
    QTemporaryDir tmp;
    TFalscheDialoge d1;
    d1.Einstellungsdatei = tmp.filePath(QStringLiteral("einstellungen.ini"));
    QList<int> teilung;
    {
      auto f = Fenster(d1);
      // The first start opens maximised.
      QVERIFY(f->windowState() & Qt::WindowMaximized);
      f->setWindowState(Qt::WindowNoState);
      f->show();
      f->setGeometry(60, 50, 900, 640);
      QVERIFY(QTest::qWaitForWindowExposed(f.get()));
      Teiler(*f)->setSizes({560, 330});
      // The expected sizes are read back rather than taken from the literal, because the splitter
      // may fit the requested sizes to its space.
      teilung = Teiler(*f)->sizes();
      f->Aktion(QStringLiteral("Ansicht_KUEClick"))->trigger();
      f->Aktion(QStringLiteral("Werkzeugleiste_GrafikClick"))->trigger();
      d1.SetzeLetzterOrdner(tmp.path());
      // The closing is what the second window is compared against, so everything changed above
      // must be done before it.
      QVERIFY(f->close());
    }
    // A second window, as at the next start.
    TFalscheDialoge d2;
    d2.Einstellungsdatei = d1.Einstellungsdatei;
    auto f = Fenster(d2);
    QVERIFY(!(f->windowState() & Qt::WindowMaximized));
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    QCOMPARE(f->size(), QSize(900, 640));
    QCOMPARE(Teiler(*f)->sizes(), teilung);
    QVERIFY(!f->Aktion(QStringLiteral("Ansicht_KUEClick"))->isChecked());
    QVERIFY(f->Aktion(QStringLiteral("Ansicht_GEWClick"))->isChecked());
    QVERIFY(!f->Aktion(QStringLiteral("Werkzeugleiste_GrafikClick"))->isChecked());
    // The new project's drawing follows the check items.
    QVERIFY(!f->Zeichnung()->View().Einstellungen().ShowKUE);
    QVERIFY(f->Zeichnung()->View().Einstellungen().ShowGEW);
    QCOMPARE(d2.LetzterOrdner(), tmp.path());
    // Without settings (the other tests) nothing is kept.
    TFalscheDialoge d3;
    auto g = Fenster(d3);
    QVERIFY(g->Aktion(QStringLiteral("Ansicht_KUEClick"))->isChecked());
  }

  // Startordnerliste and Vorschlaege grow by one entry for each file dialog, so index 0 to 3 are
  // the four choices made below in order.
  void DateiwahlImProjektordnerMitNamensvorschlag() {
    QTemporaryDir tmp;
    QVERIFY(QDir(tmp.path()).mkpath(QStringLiteral("a")));
    QVERIFY(QDir(tmp.path()).mkpath(QStringLiteral("b")));
    const QString a = tmp.filePath(QStringLiteral("a")), b = tmp.filePath(QStringLiteral("b"));
    TFalscheDialoge d;
    d.SetzeLetzterOrdner(a);
    auto f = Fenster(d);
    // A new project has no folder: the last one chosen.
    d.Dateien = {b + QStringLiteral("/Eins.T21")};
    QVERIFY(f->Datei_SpeichernUnterClick());
    QCOMPARE(d.Startordnerliste.value(0), a);
    QCOMPARE(d.Vorschlaege.value(0), QStringLiteral("Unbenannt1.T21"));
    // A saved one: its own folder and name, whatever was chosen last.
    d.SetzeLetzterOrdner(a);
    // An empty choice stands for a cancelled dialog: the click returns false, but the start folder
    // and the proposal are still recorded.
    d.Dateien = {QString()};
    QVERIFY(!f->Datei_SpeichernUnterClick());
    QCOMPARE(d.Startordnerliste.value(1), b);
    QCOMPARE(d.Vorschlaege.value(1), QStringLiteral("Eins.T21"));
    // Opening starts there too, and the project opened sets the folder.
    d.Dateien = {Beispiel()};
    QVERIFY(f->Datei_OeffnenClick());
    QCOMPARE(d.Startordnerliste.value(2), b);
    QCOMPARE(d.LetzterOrdner(), QFileInfo(Beispiel()).absolutePath());
    d.Dateien = {QString()};
    QVERIFY(!f->Datei_OeffnenClick());
    QCOMPARE(d.Startordnerliste.value(3), QFileInfo(Beispiel()).absolutePath());
  }

  // The file gets a fixed modification time so the date column of the dialog's list can be
  // compared with a German text, which relies on the locale set in initTestCase.
  void DateiDialogAufDeutsch() {
    QTemporaryDir tmp;
    const QString datei = tmp.filePath(QStringLiteral("Alt.T21"));
    QFile f(datei);
    QVERIFY(f.open(QIODevice::WriteOnly));
    const QDateTime zeit(QDate(2026, 3, 4), QTime(10, 15));
    QVERIFY(f.setFileTime(zeit, QFileDevice::FileModificationTime));
    f.close();
    auto d = t21::DateiDialog(nullptr, QStringLiteral("Projekt speichern als ..."),
                              QStringLiteral("TamKor21 - Dateien  (*.T21)"), tmp.path(),
                              QStringLiteral("Neu.T21"), true);
    QVERIFY(d->testOption(QFileDialog::DontUseNativeDialog));
    QCOMPARE(d->directory().absolutePath(), QDir(tmp.path()).absolutePath());
    QCOMPARE(QFileInfo(d->selectedFiles().value(0)).fileName(), QStringLiteral("Neu.T21"));
    auto* liste = d->proxyModel();
    QVERIFY(liste);
    auto* fs = qobject_cast<QFileSystemModel*>(liste->sourceModel());
    QVERIFY(fs);
    // QFileSystemModel fills itself in the background, so the row only appears after a while and
    // the comparison must be retried; column 3 is the model's modification date.
    QTRY_COMPARE(liste->mapFromSource(fs->index(datei, 3)).data().toString(),
                 QStringLiteral("Mi., 4. März 2026, 10:15"));
  }

  void WarnungUndFehlerMitSymbolUndDatei() {
    t21::TQtDialoge q;
    TBox w = Zeige([&] { q.Meldung(nullptr, QStringLiteral("Nicht erlaubt.")); });
    QCOMPARE(w.Symbol, QMessageBox::Warning);
    QCOMPARE(w.Text, QStringLiteral("Nicht erlaubt."));
    const QString datei = QStringLiteral("/tmp/Projekt/Kaputt.T21");
    TBox e = Zeige([&] {
      // The cause is separated by "\r", and the box is expected to show it with "\n" and to add
      // the file path in native separators.
      q.DateiFehler(nullptr, datei,
                    QStringLiteral("Das Projekt kann nicht geladen werden.\rDefekt"));
    });
    QCOMPARE(e.Symbol, QMessageBox::Critical);
    QVERIFY2(e.Text.contains(QDir::toNativeSeparators(datei)), qPrintable(e.Text));
    QVERIFY(e.Text.startsWith(QStringLiteral("Das Projekt kann nicht geladen werden.\nDefekt")));
    // A cause that names the file already is not given it twice.
    QCOMPARE(t21::TDialoge::DateiFehlerText(datei, datei + QStringLiteral(" fehlt")),
             datei + QStringLiteral(" fehlt"));

    // The main window names the file that could not be opened or saved.
    QTemporaryDir tmp;
    const QString kaputt = tmp.filePath(QStringLiteral("Kaputt.T21"));
    QFile k(kaputt);
    QVERIFY(k.open(QIODevice::WriteOnly));
    // Content that is no project, so opening fails and one error message must name this file.
    k.write("<kein Projekt");
    k.close();
    TFalscheDialoge d;
    auto f = Fenster(d);
    QVERIFY(!f->Oeffne(kaputt));
    QCOMPARE(d.Fehlermeldungen.size(), 1);
    QVERIFY2(d.Fehlermeldungen.value(0).contains(QDir::toNativeSeparators(kaputt)),
             qPrintable(d.Fehlermeldungen.value(0)));
    // The folder "fehlt" does not exist, so saving fails; the message names the path without the
    // ".T21" ending.
    d.Dateien = {tmp.filePath(QStringLiteral("fehlt/Neu.T21"))};
    QVERIFY(!f->Datei_SpeichernUnterClick());
    QCOMPARE(d.Fehlermeldungen.size(), 2);
    QVERIFY2(d.Fehlermeldungen.value(1).contains(
                 QDir::toNativeSeparators(tmp.filePath(QStringLiteral("fehlt/Neu")))),
             qPrintable(d.Fehlermeldungen.value(1)));
  }

  void ErgebnisleisteFolgtDemTippenNebenDemDialog() {
    TFalscheDialoge d;
    auto f = Fenster(d);
    QVERIFY(f->Oeffne(Beispiel()));
    f->ElementBox()->setCurrentIndex(f->ElementBox()->findText(QStringLiteral("Altstadt")));
    // Column 1 of the first row in the TW list of the results bar, read again at each call.
    auto einwohner = [&] {
      return f->Ergebnisleiste()->Liste(t21::TErgebnisListe::TW)->topLevelItem(0)->text(1);
    };
    const QString vorher = einwohner();
    QString getippt;
    // Fenster runs instead of the form's own dialog loop: it types into the field CDSKEZ.ED and
    // reads the bar before the dialog returns, so the change must show while the form is still
    // open.
    d.Fenster = [&](QDialog& dlg) {
      auto* w = qobject_cast<t21::TMusterForm*>(&dlg);
      auto* ed = w ? qobject_cast<QLineEdit*>(w->Steuerung("CDSKEZ.ED")) : nullptr;
      if (!ed) return int(QDialog::Rejected);
      dlg.show();
      ed->setFocus();
      ed->selectAll();
      QTest::keyClicks(ed, QStringLiteral("999"));
      getippt = einwohner();
      return int(QDialog::Rejected);
    };
    f->Aktion(QStringLiteral("Bearbeiten_EditierenClick"))->trigger();
    QVERIFY(!getippt.isEmpty());
    QVERIFY2(getippt != vorher, qPrintable(getippt));
    // Cancelled: the bar shows the project again.
    QCOMPARE(einwohner(), vorher);
  }

  void PlatzNebenDerLeiste_data() {
    QTest::addColumn<QRect>("leiste");
    QTest::addColumn<int>("oben");
    QTest::addColumn<QPoint>("platz");
    // A dialog of 993 × 700 on a screen of 1920 × 1040.
    QTest::newRow("links der Leiste") << QRect(1600, 80, 300, 900) << 90 << QPoint(607, 90);
    QTest::newRow("rechts der Leiste") << QRect(200, 80, 300, 900) << 90 << QPoint(500, 90);
    QTest::newRow("kein Platz") << QRect(900, 80, 300, 900) << 90 << QPoint(0, 90);
    // With the top at 600 the dialog would end at 1300, past 1040, so it is moved up to 1040 − 700
    // = 340.
    QTest::newRow("unten im Schirm") << QRect(1600, 80, 300, 900) << 600 << QPoint(607, 340);
  }
  void PlatzNebenDerLeiste() {
    QFETCH(QRect, leiste);
    QFETCH(int, oben);
    QFETCH(QPoint, platz);
    QCOMPARE(t21::PlatzNeben(QSize(993, 700), leiste, QRect(0, 0, 1920, 1040), oben), platz);
  }

  void HilfeUeberDemDialog() {
    QDialog dlg;
    dlg.setModal(true);
    dlg.show();
    // QPointer turns null if the help window is deleted, so the checks below would fail instead of
    // reading a dead object.
    QPointer<QWidget> h = t21::ZeigeHilfe(&dlg, QStringLiteral("adresse"));
    QVERIFY(h);
    QVERIFY(h->isWindow());
    QCOMPARE(h->parentWidget(), &dlg);
    QVERIFY(h->isVisible());
    // Asked from another window it moves there.
    QWidget anderes;
    anderes.show();
    // The help window is not created again: the same one is returned and given the asking window
    // as its parent.
    QCOMPARE(t21::ZeigeHilfe(&anderes, QStringLiteral("hauptfenster")), h.data());
    QCOMPARE(h->parentWidget(), &anderes);
    QVERIFY(h->isVisible());
    h->close();
  }
};

QTEST_MAIN(TestFenster)
#include "test_fenster.moc"
