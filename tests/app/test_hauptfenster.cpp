// The main window without a display: its menus and tool bar, the open
// projects in "&Modelle", the questions before a changed project is
// dropped, saving and its refusals, undo and redo through the menu.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "app/basis/hilfe.h"
#include "app/editor/editor.h"
#include "app/ergebnisleiste.h"
#include "app/hauptfenster.h"
#include "cad/geometrie.h"
#include "document/dokument.h"
#include "model/network.h"
#include "painting/zeichenansicht.h"
#include "qtsupport/falsche_dialoge.h"
#include "storage/projekttabellen.h"

using t21::TDialoge;
using t21::TMainFrm;
using A = TDialoge::TAntwort;

namespace {

// The example project in the source tree, opened read-only by several tests.
QString Beispiel() {
  return QStringLiteral(T21_QUELLE "/beispiel/Beispiel.T21");
}

// A change of the current project (one undo step).
void Aendern(TMainFrm& f) {
  // The check item is toggled through its action, which the document records as one undo step and
  // a change.
  f.Aktion("Bearbeiten_EditorAutomatischClick")->trigger();
}

// Captions of the "&Modelle" items reduced to their file name, so full paths compare as plain
// names such as "Unbenannt1".
QStringList Modelle(const TMainFrm& f) {
  QStringList l;
  for (QAction* a : f.ModelleMenue()->actions()) l << QFileInfo(a->text()).fileName();
  return l;
}

// Name of the current project's file without folder and with its extension, as the tests compare
// it.
QString Name(const TMainFrm& f) {
  return QFileInfo(QString::fromStdString(f.Aktuell()->DateiName())).fileName();
}

// One menu item as the test sees it: title of the menu it is in, caption, shortcut text and
// whether it is enabled.
struct TEintrag {
  QString Menue, Text, Taste;
  bool Aktiv;
};

// Where the key of an action acts: the window of each widget it is on; an
// item of a menu acts where the menu's own item does, and the items of a
// menu shown on its own (a context menu) only while that menu is open.
void Orte(const QAction* a, QSet<const QObject*>& orte, int tiefe = 0) {
  // A trace: an item of "&Export" is on that menu; its menu action is on "&Datei", whose menu
  // action is on the menu bar, which is no QMenu, so the main window is the place. A context
  // menu's menu action is on no widget, so the menu itself is the place; depth 8 ends the descent
  // in any case.
  for (const QObject* o : a->associatedObjects()) {
    const auto* m = qobject_cast<const QMenu*>(o);
    if (m && m->menuAction() && !m->menuAction()->associatedObjects().isEmpty() && tiefe < 8)
      Orte(m->menuAction(), orte, tiefe + 1);
    else if (m || a->shortcutContext() == Qt::WidgetShortcut)
      orte << o;
    else if (const auto* w = qobject_cast<const QWidget*>(o))
      orte << w->window();
  }
}

// Every key bound more than once where it acts, among the actions and
// shortcuts of a window, enabled or not: "Ctrl+E: &Editieren..., &EXCEL-Mappe".
QStringList DoppelteTasten(const QWidget& fenster) {
  // Keyed by place and key text, so the same key in two places is no clash; each entry collects
  // the names bound there.
  QMap<QPair<const QObject*, QString>, QStringList> belegt;
  // Disabled actions count too; an action on no widget has no place and adds nothing.
  for (const QAction* a : fenster.findChildren<QAction*>()) {
    QSet<const QObject*> orte;
    Orte(a, orte);
    for (const QKeySequence& k : a->shortcuts())
      for (const QObject* o : orte) belegt[{o, k.toString()}] << a->text();
  }
  for (const QShortcut* s : fenster.findChildren<QShortcut*>()) {
    // Every other context counts as the window of the shortcut's parent, which is taken to be a
    // widget.
    const QObject* ort = s->context() == Qt::WidgetShortcut
                             ? s->parent()
                             : static_cast<const QWidget*>(s->parent())->window();
    for (const QKeySequence& k : s->keys()) belegt[{ort, k.toString()}] << s->objectName();
  }
  QStringList doppelt;
  // Only keys with two or more names are reported, as "key: name, name".
  for (auto i = belegt.cbegin(); i != belegt.cend(); ++i)
    if (i.value().size() > 1) doppelt << i.key().second + ": " + i.value().join(", ");
  return doppelt;
}

}  // namespace

class TestHauptfenster : public QObject {
  Q_OBJECT

  QTemporaryDir FProgramm;

  // Each window gets the fake dialogs and the temporary program folder; a start file has to be set
  // before Starte, as ProjektDerBefehlszeile does with SetzeStartdatei.
  std::unique_ptr<TMainFrm> Fenster(TFalscheDialoge& d) {
    auto f = std::make_unique<TMainFrm>(d, FProgramm.path());
    f->Starte(false);
    return f;
  }

 private slots:
  // Runs once before all tests, so every window below is built with a German default locale.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

  void TitelUndMenueleiste() {
    TFalscheDialoge d;
    auto f = Fenster(d);
    QVERIFY(f->windowTitle().startsWith(QStringLiteral("QTZ Tamkor21 - ")));
    QStringList titel;
    for (QAction* a : f->menuBar()->actions()) titel << a->text();
    // "&Modelle" is in the bar but its items are the open projects, so JederMenueeintrag skips it.
    QCOMPARE(titel, QStringList({"&Datei", "&Bearbeiten", "&Ansicht", "&Simulation", "&Modelle",
                                 "&Einfügen", "&Zusätzlich", "Kunde", "&Hilfe"}));
  }

  void JederMenueeintrag() {
    TFalscheDialoge d;
    auto f = Fenster(d);
    // Caption, key and whether it works now, in menu order. Commands of
    // windows that are not there yet are disabled.
    const std::vector<TEintrag> soll = {
        {"&Datei", "&Neu", "Ctrl+N", true},
        {"&Datei", "Ö&ffnen...", "Ctrl+O", true},
        {"&Datei", "Schließen...", "", true},
        {"&Datei", "&Speichern", "Ctrl+S", true},
        {"&Datei", "Speichern &unter...", "Ctrl+U", true},
        {"&Datei", "&Drucken...", "Ctrl+P", true},
        {"&Datei", "&Export", "", true},
        {"&Datei", "&Importieren", "", true},
        {"&Datei", "&Beenden", "F4", true},
        {"&Export", "&CSV-File in Zwischenablage", "Ctrl+Shift+C", true},
        {"&Export", "&EXCEL-Mappe", "Ctrl+Shift+E", true},
        {"&Export", "&Metadatei in Zwischenablage", "Ctrl+M", true},
        {"&Export", "&Bitmap in Zwischenablage", "Ctrl+B", true},
        {"&Export", "In &Datei...", "Ctrl+D", true},
        {"&Export", "&GeoPackage...", "", true},
        {"&Importieren", "&Einzugsgebiete aus GIS...", "", true},
        {"&Bearbeiten", "&Rückgängig", "Ctrl+Z", false},
        {"&Bearbeiten", "&Wiederherstellen", "Ctrl+Y", false},
        {"&Bearbeiten", "Editor automatisch &öffnen", "", true},
        {"&Bearbeiten", "&Neue Komponenten am Raster ausrichten", "", true},
        {"&Bearbeiten", "&Ausschneiden", "Ctrl+X", false},
        {"&Bearbeiten", "&Kopieren", "Ctrl+C", false},
        {"&Bearbeiten", "&Einfügen", "Ctrl+V", false},
        {"&Bearbeiten", "&Editieren...", "Ctrl+E", true},
        {"&Bearbeiten", "&Löschen", "Del", false},
        {"&Bearbeiten", "&Umbenennen...", "F2", false},
        {"&Bearbeiten", "&Grafikeigenschaften...", "Ctrl+G", false},
        {"&Bearbeiten", "&Rechts- und Hochwerte übernehmen", "Ctrl+R", false},
        {"&Bearbeiten", "&Alle markieren", "Ctrl+A", false},
        {"&Bearbeiten", "&Suchen...", "Ctrl+F", true},
        {"&Bearbeiten", "weitere Optionen in den lokalen Menus", "", false},
        {"&Ansicht", "&Abfluss", "", true},
        {"&Ansicht", "&KÜ-Zuordnung", "", true},
        {"&Ansicht", "&BÜ-Zuordnung", "", true},
        {"&Ansicht", "&Gewässer-Zuordnung", "", true},
        {"&Ansicht", "&Regenschreiber-Zuordnung", "", true},
        {"&Ansicht", "R&aster", "", true},
        {"&Ansicht", "&Zoom", "", true},
        {"&Ansicht", "&Ausblenden", "", true},
        {"&Ansicht", "&Werkzeugleiste", "", true},
        {"&Ansicht", "&Standardvorgaben", "", true},
        {"&Zoom", "Ver&größern", "Ctrl++", true},
        {"&Zoom", "Ver&kleinern", "Ctrl+-", true},
        {"&Zoom", "&Gesamtprojekt", "Ctrl+0", true},
        {"&Zoom", "&markierte Komponenten", "", true},
        {"&Zoom", "1 %", "", true},
        {"&Zoom", "2 %", "", true},
        {"&Zoom", "4 %", "", true},
        {"&Zoom", "8 %", "", true},
        {"&Zoom", "16 %", "", true},
        {"&Zoom", "32 %", "", true},
        {"&Zoom", "64 %", "", true},
        {"&Zoom", "100 %", "", true},
        {"&Zoom", "128 %", "", true},
        {"&Zoom", "256 %", "", true},
        {"&Zoom", "512 %", "", true},
        {"&Zoom", "1024 %", "", true},
        {"&Ausblenden", "&Grafik-Komponenten", "", true},
        {"&Ausblenden", "&Hydrologische Komponenten", "", true},
        {"&Ausblenden", "&Konfigurierte Komponenten", "", true},
        {"&Ausblenden", "Komponenten ohne &Verbindung", "", true},
        {"&Ausblenden", "&Markierte Komponenten", "", true},
        {"&Ausblenden", "&Versteckte einblenden", "", true},
        {"&Werkzeugleiste", "&Hydrologische Komponenten", "", true},
        {"&Werkzeugleiste", "&Grafik-Komponenten", "", true},
        {"&Simulation", "&Langzeitsimulation", "", true},
        {"&Simulation", "&Modell-Abgleich", "", true},
        {"&Simulation", "&Varianten...", "", true},
        {"&Einfügen", "&Mischwassernetz", "", true},
        {"&Einfügen", "&Schmutzwassernetz", "", true},
        {"&Einfügen", "&Regenwassernetz", "", true},
        {"&Einfügen", "Regen&überlauf", "", true},
        {"&Einfügen", "Regenüberlauf&becken / Stauraumkanal", "", true},
        {"&Einfügen", "Regenkl&ärbecken", "", true},
        {"&Einfügen", "&Ortspezifische Massnahme", "", true},
        {"&Einfügen", "&Kläranlage", "", true},
        {"&Einfügen", "&Einleitungsstelle", "", true},
        {"&Einfügen", "&Connector", "", true},
        {"&Einfügen", "Rege&nschreiber", "", true},
        {"&Einfügen", "&oberirdisches Einzugsgebiet", "", true},
        {"&Einfügen", "&Linie", "", true},
        {"&Einfügen", "Rec&hteck", "", true},
        {"&Einfügen", "Kre&is / Ellipse", "", true},
        {"&Einfügen", "Rechteck mit &gerundeten Kanten", "", true},
        {"&Einfügen", "Rau&te", "", true},
        {"&Einfügen", "Pol&y-Linie", "", true},
        {"&Einfügen", "Polygo&n", "", true},
        {"&Einfügen", "&Textfeld", "", true},
        {"&Einfügen", "&Vermaßung", "", true},
        {"&Einfügen", "&Punkt", "", true},
        {"&Einfügen", "Schrift&feld", "", true},
        {"&Einfügen", "&Bild", "", true},
        {"&Einfügen", "&Ja/Nein-Abfrage", "", true},
        {"&Zusätzlich", "&Fenster drucken", "", true},
        {"&Zusätzlich", "&Regionalisierungs-Rechner", "", true},
        {"&Zusätzlich", "&UPN-Rechner", "", true},
        {"Kunde", "&Adresse editieren...", "", true},
        {"&Hilfe", "In&fo...", "", true},
    };
    // Filled in the order the collector below walks the menus; compared entry by entry with soll.
    std::vector<TEintrag> ist;
    // First all items of a menu, then its submenus, so "&Export" and "&Importieren" follow after
    // "&Beenden" and "&Zoom" after "&Standardvorgaben", as in soll.
    std::function<void(QMenu*)> sammeln = [&](QMenu* m) {
      for (QAction* a : m->actions()) {
        if (a->isSeparator()) continue;
        ist.push_back({m->title(), a->text(), a->shortcut().toString(), a->isEnabled()});
      }
      for (QAction* a : m->actions())
        if (a->menu()) sammeln(a->menu());
    };
    // The item list of "&Modelle" depends on the open projects, so it is left out.
    for (QAction* a : f->menuBar()->actions())
      if (a->menu() != f->ModelleMenue()) sammeln(a->menu());
    // Sizes first, so that the loop below can index both lists up to soll.size().
    QCOMPARE(ist.size(), soll.size());
    for (size_t i = 0; i < soll.size(); ++i) {
      const QString wo = soll[i].Menue + " / " + soll[i].Text;
      QCOMPARE(ist[i].Menue + " / " + ist[i].Text, wo);
      // QVERIFY2 names the item and the actual key on failure, which QCOMPARE on the bare strings
      // would not.
      QVERIFY2(ist[i].Taste == soll[i].Taste, qPrintable(wo + ": " + ist[i].Taste));
      QVERIFY2(ist[i].Aktiv == soll[i].Aktiv, qPrintable(wo));
    }
    // Every check item starts on; the two of "&Bearbeiten" show the
    // settings of the current project, which a new one has on.
    QVERIFY(f->Aktuell()->Model().AutoOeffnen && f->Aktuell()->Model().AmRasterAusrichten);
    QVERIFY(!f->Aktuell()->Modified());
    // The first two are project settings, the other eight window settings; all start checked.
    for (const char* n :
         {"Bearbeiten_EditorAutomatischClick", "Bearbeiten_AmRasterClick", "Ansicht_AbflussClick",
          "Ansicht_KUEClick", "Ansicht_BUEClick", "Ansicht_GEWClick", "Ansicht_REGClick",
          "Ansicht_RasterClick", "Werkzeugleiste_HydroClick", "Werkzeugleiste_GrafikClick"}) {
      QVERIFY2(f->Aktion(n)->isCheckable() && f->Aktion(n)->isChecked(), n);
    }
  }

  void Werkzeugleiste() {
    TFalscheDialoge d;
    auto f = Fenster(d);
    QStringList hinweise;
    // Status tips of every tool bar's items in the order the bars are found, separators skipped;
    // the list below fixes that order.
    for (QToolBar* b : f->findChildren<QToolBar*>())
      for (QAction* a : b->actions())
        if (!a->isSeparator()) hinweise << a->statusTip();
    const QStringList soll = {"Neu",
                              "Öffnen",
                              "Speichern",
                              "Drucken",
                              "Einzelauswahl",
                              "Schnitt-Auswahl",
                              "Fenster-Auswahl",
                              "verschieben",
                              "zoomen",
                              "alles zoomen",
                              "markierte zoomen",
                              "geschlossenes Siedlungsgebiet",
                              "MW-Netz",
                              "SW-Netz",
                              "RW-Netz",
                              "natürliches Einzugsgebiet",
                              "RÜ",
                              "RÜB /SK",
                              "RKB",
                              "ortspezifische Maßnahme",
                              "KLG",
                              "Einleitung",
                              "Connector",
                              "Regenschreiber",
                              "AEV",
                              "Versickerungsfläche",
                              "Versickerungsbecken",
                              "Versickerungsmulde",
                              "Versickerungsrigole",
                              "Versickerungsschacht",
                              "Linie",
                              "Rechteck",
                              "Ellipse / Kreis",
                              "abgerundetes Rechteck",
                              "Raute",
                              "Poly-Linie",
                              "Polygon",
                              "Text",
                              "Vermaßung",
                              "Punkt",
                              "Beschriftungsfeld",
                              "Bild",
                              "Entscheidung",
                              "markierte drehen",
                              "markierte horizontal spiegeln",
                              "markierte vertikal spiegeln",
                              "Adresse",
                              "Rechner",
                              "Hilfe"};
    QCOMPARE(hinweise, soll);
    // The palette shows each kind's symbol, the code in the tooltip; the
    // other buttons keep their text.
    for (const char* code : {"KEM", "RUB", "EST", "REG", "VFL", "LIN", "DIM", "POL", "YON"}) {
      // Palette buttons are named "Knopf_" plus the kind's code, so the code also ends the
      // tooltip, as in "MW-Netz (KEM)".
      const QAction* a = f->Aktion(QStringLiteral("Knopf_") + code);
      QVERIFY2(!a->icon().isNull(), code);
      QVERIFY2(a->toolTip().endsWith(QStringLiteral(" (%1)").arg(code)), code);
    }
    QCOMPARE(f->Aktion("Knopf_KEM")->toolTip(), QStringLiteral("MW-Netz (KEM)"));
    QVERIFY(f->Aktion("Knopf_NET")->icon().isNull());
    QVERIFY(f->Aktion("Knopf_Einzelauswahl")->icon().isNull());
    QVERIFY(!f->Aktion("Einfuegen_KESClick")->icon().isNull());
    QVERIFY(f->Aktion("Knopf_Einzelauswahl")->isChecked());
    // "&Grafik-Komponenten" hides the graphic palette, the hydrological one
    // the network buttons except AEO, AEK and the infiltration buttons.
    f->Aktion("Werkzeugleiste_GrafikClick")->trigger();
    QVERIFY(!f->Aktion("Knopf_LIN")->isVisible());
    QVERIFY(!f->Aktion("Knopf_YON")->isVisible());
    QVERIFY(f->Aktion("Knopf_KEM")->isVisible());
    f->Aktion("Werkzeugleiste_HydroClick")->trigger();
    for (const char* weg : {"Knopf_NET", "Knopf_KEM", "Knopf_RUB", "Knopf_EST", "Knopf_REG"})
      QVERIFY2(!f->Aktion(weg)->isVisible(), weg);
    for (const char* bleibt : {"Knopf_AEO", "Knopf_AEK", "Knopf_VFL", "Knopf_VSC"})
      QVERIFY2(f->Aktion(bleibt)->isVisible(), bleibt);
  }

  void NeueModelleUndSchliessen() {
    TFalscheDialoge d;
    auto f = Fenster(d);
    QCOMPARE(Modelle(*f), QStringList({"Unbenannt1"}));
    f->Aktion("Datei_NeuClick")->trigger();
    // New projects take the next number and become current; the menu keeps the order of opening.
    QCOMPARE(Modelle(*f), QStringList({"Unbenannt1", "Unbenannt2"}));
    QCOMPARE(Name(*f), QStringLiteral("Unbenannt2"));
    QVERIFY(d.Fragen.isEmpty());  // nothing changed: no question
    // Switching through the menu.
    f->ModelleMenue()->actions().at(0)->trigger();
    QCOMPARE(Name(*f), QStringLiteral("Unbenannt1"));
    QVERIFY(f->windowTitle().endsWith(QStringLiteral("Unbenannt1[*]")));
    // Closing the first switches to the first remaining one.
    f->Aktion("Datei_SchliessenClick")->trigger();
    QCOMPARE(Modelle(*f), QStringList({"Unbenannt2"}));
    QCOMPARE(Name(*f), QStringLiteral("Unbenannt2"));
    // The smallest free number is taken again.
    f->Aktion("Datei_NeuClick")->trigger();
    // Number 1 is free again after the close above and is reused, but the item goes to the end of
    // the menu.
    QCOMPARE(Modelle(*f), QStringList({"Unbenannt2", "Unbenannt1"}));
    f->Aktion("Datei_SchliessenClick")->trigger();
    // Closing the last project through the menu leaves one new unnamed project instead of none.
    f->Aktion("Datei_SchliessenClick")->trigger();
    // The last one closed from the menu: a new project, number 1 again.
    QCOMPARE(Modelle(*f), QStringList({"Unbenannt1"}));
    QCOMPARE(f->ModellAnzahl(), 1);
  }

  // Each row: the answer to the save question, the name the save dialog returns after Ja (empty
  // means cancelled, "PROGRAMM" a file in the program folder, a missing folder makes saving fail),
  // how many of the changed projects remain and whether the file exists afterwards.
  void FrageVorDemSchliessen_data() {
    QTest::addColumn<int>("antwort");
    QTest::addColumn<QString>("datei");  // the save dialog's answer after Ja
    QTest::addColumn<int>("modelleDanach");
    QTest::addColumn<bool>("gespeichert");
    QTest::newRow("Nein schließt") << int(A::Nein) << "" << 0 << false;
    QTest::newRow("Abbrechen bleibt") << int(A::Abbrechen) << "" << 1 << false;
    QTest::newRow("Ja, Dialog abgebrochen, bleibt") << int(A::Ja) << "" << 1 << false;
    QTest::newRow("Ja und gespeichert") << int(A::Ja) << "ordner/Projekt.T21" << 0 << true;
    QTest::newRow("Ja, in den Programmordner, bleibt") << int(A::Ja) << "PROGRAMM" << 1 << false;
    QTest::newRow("Ja, Speichern scheitert, bleibt")
        << int(A::Ja) << "fehlt/nicht/da/Projekt.T21" << 1 << false;
  }

  void FrageVorDemSchliessen() {
    QFETCH(int, antwort);
    QFETCH(QString, datei);
    QFETCH(int, modelleDanach);
    QFETCH(bool, gespeichert);
    QTemporaryDir tmp;
    QDir(tmp.path()).mkdir("ordner");
    TFalscheDialoge d;
    auto f = Fenster(d);
    // With a second project open, closing the changed one never has to create a new project, so
    // the count is 1 plus the rows' value.
    f->Aktion("Datei_NeuClick")->trigger();  // a second, unchanged project
    f->ModelleMenue()->actions().at(0)->trigger();
    Aendern(*f);
    QVERIFY(f->Aktuell()->Modified());
    // Each row queues one answer and one file name; a cancelled save dialog is an empty name.
    d.Antworten.push_back(static_cast<A>(antwort));
    if (datei == "PROGRAMM") {
      d.Dateien.push_back(FProgramm.filePath("X.T21"));
    } else if (!datei.isEmpty()) {
      d.Dateien.push_back(tmp.filePath(datei));
    } else {
      d.Dateien.push_back({});
    }
    f->Aktion("Datei_SchliessenClick")->trigger();
    QCOMPARE(d.Fragen, QStringList({"Änderungen jetzt speichern?"}));
    QCOMPARE(f->ModellAnzahl(), 1 + modelleDanach);
    QCOMPARE(QFile::exists(tmp.filePath("ordner/Projekt.T21")), gespeichert);
    if (modelleDanach == 1) {
      // Kept: still current, still changed, under its old name.
      QCOMPARE(Name(*f), QStringLiteral("Unbenannt1"));
      QVERIFY(f->Aktuell()->Modified());
    }
    // A save that went wrong said why.
    if (antwort == int(A::Ja) && !datei.isEmpty())
      QCOMPARE(d.Meldungen.size(), gespeichert ? 0 : 1);
  }

  void BeendenFragtJedesGeaenderteModell() {
    TFalscheDialoge d;
    auto f = Fenster(d);
    Aendern(*f);
    // "&Neu" asks once about the changed current project; after Nein both projects stay open and
    // the new one becomes current.
    d.Antworten = {A::Nein};  // "&Neu" asks about Unbenannt1 and keeps it open
    f->Aktion("Datei_NeuClick")->trigger();
    QCOMPARE(d.Fragen, QStringList({"Änderungen jetzt speichern?"}));
    Aendern(*f);
    QCOMPARE(f->ModellAnzahl(), 2);
    // The current one first: Nein closes it, Abbrechen for the other keeps
    // the window open with it.
    d.Fragen.clear();
    d.Antworten = {A::Nein, A::Abbrechen};
    // close() returns false as soon as one answer keeps the window; the first project was already
    // closed by then, so one remains.
    QVERIFY(!f->close());
    QCOMPARE(d.Fragen.size(), 2);
    QCOMPARE(f->ModellAnzahl(), 1);
    QCOMPARE(Name(*f), QStringLiteral("Unbenannt1"));
    // Only Unbenannt1 is left and changed: Nein lets the window close with no project.
    d.Antworten = {A::Nein};
    QVERIFY(f->close());
    QCOMPARE(f->ModellAnzahl(), 0);
  }

  void SpeichernUndSeineGrenzen() {
    QTemporaryDir tmp;
    TFalscheDialoge d;
    auto f = Fenster(d);
    // A new project lies in the program folder: "&Speichern" refuses, writes
    // nothing there and keeps the project with its change.
    Aendern(*f);
    // The slot returns whether saving happened, which the tests check instead of looking for files
    // alone.
    QVERIFY(!f->Datei_SpeichernClick());
    QCOMPARE(d.Meldungen.value(0),
             QStringLiteral("In diesem Ordner können Sie kein Projekt speichern.\rWählen Sie "
                            "bitte einen anderen Ordner."));
    QVERIFY(f->Aktuell()->Modified());
    QCOMPARE(Name(*f), QStringLiteral("Unbenannt1"));
    QVERIFY(QDir(FProgramm.path()).entryList({"*.T21"}, QDir::Files).isEmpty());
    // Save as into another folder renames model, menu item and caption.
    d.Dateien = {tmp.filePath("Eins.T21")};
    QVERIFY(f->Datei_SpeichernUnterClick());
    QCOMPARE(Name(*f), QStringLiteral("Eins"));
    QCOMPARE(Modelle(*f), QStringList({"Eins"}));
    QVERIFY(f->windowTitle().contains(QStringLiteral("Eins")));
    QVERIFY(QFile::exists(tmp.filePath("Eins.T21")));
    Aendern(*f);
    QVERIFY(f->Datei_SpeichernClick());
    QVERIFY(!f->Aktuell()->Modified());
    // Another project may not be saved onto the file of the first.
    f->Datei_NeuClick();
    d.Meldungen.clear();
    // The name differs from Eins.T21 only in letter case and is still refused with one message;
    // the current project keeps its name.
    d.Dateien = {tmp.filePath("eins.t21")};
    QVERIFY(!f->Datei_SpeichernUnterClick());
    QCOMPARE(d.Meldungen.size(), 1);
    QCOMPARE(Name(*f), QStringLiteral("Unbenannt1"));
    // An existing file is only overwritten when the answer is Ja.
    QFile fremd(tmp.filePath("Zwei.T21"));
    QVERIFY(fremd.open(QIODevice::WriteOnly));
    fremd.write("fremd");
    fremd.close();
    d.Fragen.clear();
    d.Dateien = {tmp.filePath("Zwei.T21")};
    // A file of that name exists: the overwrite question is answered Nein, so nothing is written
    // and its content stays "fremd".
    d.JaNeinAntworten = {false};
    QVERIFY(!f->Datei_SpeichernUnterClick());
    QCOMPARE(d.Fragen.size(), 1);
    QFile gelesen(tmp.filePath("Zwei.T21"));
    QVERIFY(gelesen.open(QIODevice::ReadOnly));
    QCOMPARE(gelesen.readAll(), QByteArray("fremd"));
    d.Dateien = {tmp.filePath("Zwei.T21")};
    d.JaNeinAntworten = {true};
    QVERIFY(f->Datei_SpeichernUnterClick());
    QCOMPARE(Name(*f), QStringLiteral("Zwei"));
  }

  void OeffnenUndSeineGrenzen() {
    TFalscheDialoge d;
    auto f = Fenster(d);
    d.Dateien = {Beispiel()};
    QVERIFY(f->Datei_OeffnenClick());
    QCOMPARE(f->ModellAnzahl(), 2);
    QCOMPARE(Name(*f), QStringLiteral("Beispiel"));
    QVERIFY(!f->Aktuell()->Modified());
    // The element list holds the example's elements, at least eight of them.
    QVERIFY(f->ElementBox()->count() >= 8);
    // Found by its file, not by a caption: a second open is refused.
    d.Dateien = {QString(Beispiel()).toLower().replace("beispiel.t21", "BEISPIEL.T21")};
    QVERIFY(!f->Datei_OeffnenClick());
    QCOMPARE(d.Meldungen.value(0), QStringLiteral("Das Modell ist bereits geladen"));
    QCOMPARE(f->ModellAnzahl(), 2);
    d.Meldungen.clear();
    // A name without a project extension is refused before any file is read.
    QVERIFY(!f->Oeffne(QStringLiteral("projekt.txt")));
    QCOMPARE(d.Meldungen.value(0), QStringLiteral("Ungültige Dateibezeichnung"));
    d.Meldungen.clear();
    // A missing file adds one message and leaves the current project as it was.
    QVERIFY(!f->Oeffne(FProgramm.filePath("gibtsnicht.T21")));
    QCOMPARE(d.Meldungen.size(), 1);
    QCOMPARE(Name(*f), QStringLiteral("Beispiel"));
  }

  void AdresseBleibtUeberDenProgrammstartHinaus() {
    QTemporaryDir programm;
    {
      TFalscheDialoge d;
      TMainFrm f(d, programm.path());
      f.Starte(false);
      // Adresse(false) hands back the dialog without running it; the test owns and deletes it.
      std::unique_ptr<t21::TAdresseDialog> dlg(f.Adresse(false));
      QCOMPARE(dlg->windowTitle(), QStringLiteral("Adresse"));
      const QStringList werte = {"Hauptstraße 1", "12345",     "Musterstadt",
                                 "0123 4567",     "0123 4568", "buero@example.de"};
      const QStringList spalten = {"STRASSE", "PLZ", "ORT", "TELEFON", "FAX", "EMAIL"};
      for (int i = 0; i < spalten.size(); ++i) dlg->Feld(spalten[i])->setText(werte[i]);
      dlg->reject();  // Abbruch: nothing taken
      QVERIFY(!f.Aktuell()->Modified());
      dlg.reset(f.Adresse(false));
      for (int i = 0; i < spalten.size(); ++i) dlg->Feld(spalten[i])->setText(werte[i]);
      dlg->Uebernehmen();  // as "&OK" does
      dlg->accept();
      // Taking the address marks the project as changed.
      QVERIFY(f.Aktuell()->Modified());
      // Nein for the save question: the window closes without saving the project, yet the address
      // file is written.
      d.Antworten = {A::Nein};
      QVERIFY(f.close());
      QVERIFY(QFile::exists(programm.filePath("Adresse.CDS")));
    }
    TFalscheDialoge d;
    TMainFrm f(d, programm.path());
    f.Starte(false);
    std::unique_ptr<t21::TAdresseDialog> dlg(f.Adresse(false));
    QCOMPARE(dlg->Feld("ORT")->text(), QStringLiteral("Musterstadt"));
    QCOMPARE(dlg->Feld("STRASSE")->text(), QStringLiteral("Hauptstraße 1"));
    QCOMPARE(dlg->Feld("EMAIL")->text(), QStringLiteral("buero@example.de"));
  }

  void HilfeseitenDerFenster() {
    for (const char* k : {"hauptfenster", "ergebnisleiste", "adresse", "info"}) {
      // HilfeSeite maps a window's key to the path of its help page, and an unknown key to an
      // empty string.
      const QString seite = t21::HilfeSeite(QString::fromUtf8(k));
      QVERIFY2(!seite.isEmpty(), k);
      QFile f(seite);
      QVERIFY(f.open(QIODevice::ReadOnly));
      QVERIFY2(QString::fromUtf8(f.readAll()).contains(QStringLiteral("<h1>")), k);
    }
    QVERIFY(t21::HilfeSeite(QStringLiteral("gibtsnicht")).isEmpty());
  }

  void ProjektDerBefehlszeile() {
    TFalscheDialoge d;
    TMainFrm f(d, FProgramm.path());
    // Set before Starte, so the example opens instead of a new project.
    f.SetzeStartdatei(Beispiel());
    f.Starte(false);
    QCOMPARE(Modelle(f), QStringList({"Beispiel"}));
    // One that cannot be opened: its message, then a new project.
    TMainFrm g(d, FProgramm.path());
    // The same fake dialogs are reused, so the count below is the first window's messages plus
    // this one; the first start added none.
    g.SetzeStartdatei(FProgramm.filePath("fehlt.T21"));
    g.Starte(false);
    QCOMPARE(d.Meldungen.size(), 1);
    QCOMPARE(Modelle(g), QStringList({"Unbenannt1"}));
  }

  void KlickInDieZeichnungMachtAktuell() {
    TFalscheDialoge d;
    TMainFrm f(d, FProgramm.path());
    f.Starte(false);
    QVERIFY(f.Oeffne(Beispiel()));
    f.resize(1200, 800);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCoreApplication::processEvents();  // the zoom to the whole drawing
    auto* ansicht = f.findChild<t21::TZeichenAnsicht*>("Zeichnung");
    QVERIFY(ansicht);
    const t21::TM3Model& m = f.Aktuell()->Model();
    // Each shape is clicked at the centre of its box, converted from drawing coordinates to pixels
    // of the view.
    for (const char* name : {"RÜB Mitte", "Altstadt", "Einleitung Mühlbach"}) {
      const t21::TCadShape* s = m.GetNode(name);
      QVERIFY(s);
      const t21::TAnsicht& a = ansicht->View().Ansicht();
      const QPoint p(a.ViewX((s->X1 + s->X2) / 2), a.ViewY((s->Y1 + s->Y2) / 2));
      QTest::mouseClick(ansicht, Qt::LeftButton, {}, p);
      QCOMPARE(f.ElementBox()->currentText(), QString::fromUtf8(name));
      // The click makes the shape current both in the element list and in the document's
      // selection.
      QCOMPARE(f.Aktuell()->Auswahl().Aktuell, s->Id);
    }
    QVERIFY(!f.Aktuell()->Modified());  // choosing is no edit
  }

  void JedesModellBehaeltSeineAnsicht() {
    TFalscheDialoge d;
    auto f = Fenster(d);
    QVERIFY(f->Oeffne(Beispiel()));
    auto* ansicht = f->findChild<t21::TZeichenAnsicht*>("Zeichnung");
    // Zoom steps count from 0 in menu order (1, 2, 4, 8, 16, 32, 64, 100, 128, 256 %), so step 9
    // is 256 %, a factor of 2.56.
    ansicht->ZoomStufe(9);  // 256 %
    const bool raster = !ansicht->View().ShowGrid();
    f->Aktion("Ansicht_RasterClick")->trigger();  // the grid switched
    QCOMPARE(ansicht->View().ShowGrid(), raster);
    // Projects are now Unbenannt1, Beispiel and Unbenannt2; the new one shows 0.9 and index 1
    // switches back to the example with its zoom and grid.
    f->Datei_NeuClick();
    QCOMPARE(ansicht->View().Zoom(), 0.9);  // a new project's view
    f->Umschalten(1);                       // back to the example
    QCOMPARE(ansicht->View().Zoom(), 2.56);
    QCOMPARE(ansicht->View().ShowGrid(), raster);
    // The check item follows the grid state of the project switched to.
    QCOMPARE(f->Aktion("Ansicht_RasterClick")->isChecked(), raster);
    f->Umschalten(2);
    QCOMPARE(ansicht->View().Zoom(), 0.9);
  }

  void AeltereProjekte_data() {
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QString>("name");
    // One project each in two older formats, whose models are named after the file.
    QTest::newRow("MOD") << QStringLiteral(T21_QUELLE "/tests/storage/daten/mod/Altnetz.MOD")
                         << "Altnetz";
    QTest::newRow("TRE") << QStringLiteral(T21_QUELLE "/tests/storage/daten/tre/Uralt.TRE")
                         << "Uralt";
  }
  void AeltereProjekte() {
    QFETCH(QString, datei);
    QFETCH(QString, name);
    TFalscheDialoge d;
    auto f = Fenster(d);
    QVERIFY(f->Oeffne(datei));
    QCOMPARE(Name(*f), name);
    QCOMPARE(f->ModellAnzahl(), 2);
    // Not yet a project file: changed until saved.
    QVERIFY(f->Aktuell()->Modified());
    QVERIFY(f->ElementBox()->count() > 1);
    // Both folders needed repairs: the load report shows them.
    QCOMPARE(d.Protokolle.value(0), QStringLiteral("Fehlermeldung"));
    QVERIFY(d.Protokolle.size() > 1);
    // A second open of the same folder is refused.
    QVERIFY(!f->Oeffne(datei));
    QCOMPARE(d.Meldungen.last(), QStringLiteral("Das Modell ist bereits geladen"));
  }

  void GanglinienDesProgrammordners() {
    QTemporaryDir programm;
    t21::TReferenzListen r = t21::StandardReferenzListen();
    // A single hydrograph of 24 values, 1 in each hour except 2.5 at index 12.
    r.SWGanglinien.Eintraege.clear();
    std::array<double, 24> tw{};
    tw.fill(1);
    tw[12] = 2.5;
    r.SWGanglinien.AddGL("Mittagsspitze", tw);
    std::string fehler;
    // SchreibeGanglinien writes both lists with the given prefix; only the file of this list is
    // renamed to the name the program folder is searched for, and the other file is removed.
    QVERIFY(t21::SchreibeGanglinien(r, programm.filePath("x").toStdString(), fehler));
    QVERIFY(QFile::rename(programm.filePath("x_TWGanglinien.XML"),
                          programm.filePath("TWGanglinien.XML")));
    QFile::remove(programm.filePath("x_FWGanglinien.XML"));
    TFalscheDialoge d;
    TMainFrm f(d, programm.path());
    f.Starte(false);
    // The program folder's list replaces the built-in one in a new project without marking it
    // changed.
    QVERIFY(f.ProgrammGanglinien().has_value());
    const auto& gl = f.Aktuell()->Model().Referenz.SWGanglinien;
    QCOMPARE(gl.Count(), 1);
    QCOMPARE(QString::fromStdString(gl.Eintraege[0].name), QStringLiteral("Mittagsspitze"));
    QCOMPARE(gl.value(0, 12), 2.5);
    // The infiltration hydrographs stay the built-in ones.
    QCOMPARE(f.Aktuell()->Model().Referenz.FWGanglinien.Count(),
             t21::StandardReferenzListen().FWGanglinien.Count());
    QVERIFY(!f.Aktuell()->Modified());
    QCOMPARE(Name(f), QStringLiteral("Unbenannt1"));
    // Without the files: the built-in lists.
    TMainFrm g(d, FProgramm.path());
    g.Starte(false);
    // FProgramm holds no such files, so the built-in lists stay.
    QVERIFY(!g.ProgrammGanglinien().has_value());
    QCOMPARE(g.Aktuell()->Model().Referenz.SWGanglinien.Count(),
             t21::StandardReferenzListen().SWGanglinien.Count());
  }

  void Exporte() {
    QTemporaryDir tmp;
    TFalscheDialoge d;
    auto f = Fenster(d);
    QVERIFY(f->Oeffne(Beispiel()));
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    // Ctrl+Shift+C is the CSV export (Ctrl+C is "&Kopieren").
    QApplication::clipboard()->clear();
    // The window must be shown and exposed for the key to reach its shortcut.
    QTest::keyClick(f.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QString csv = QApplication::clipboard()->text();
    QVERIFY(csv.contains(QStringLiteral("RÜB Mitte")));
    QVERIFY(csv.contains(QStringLiteral("\t")));
    // The workbook, under the chosen name with ".xlsx" added.
    d.Dateien = {tmp.filePath("Mappe")};
    f->Aktion("Datei_Export_EXCELClick")->trigger();
    QVERIFY(QFile::exists(tmp.filePath("Mappe.xlsx")));
    // The picture into a file.
    d.Dateien = {tmp.filePath("Netz.png")};
    f->Aktion("Datei_Export_DateiClick")->trigger();
    QVERIFY(QFile::exists(tmp.filePath("Netz.png")));
    // Neither export reported a problem.
    QVERIFY(d.Meldungen.isEmpty());
  }

  void RueckgaengigUndWiederholenUeberDasMenue() {
    TFalscheDialoge d;
    auto f = Fenster(d);
    QAction* rueck = f->Aktion("Bearbeiten_RueckgaengigClick");
    QAction* wieder = f->Aktion("Bearbeiten_WiederholenClick");
    QAction* schalter = f->Aktion("Bearbeiten_EditorAutomatischClick");
    // A new project has no undo step yet.
    QVERIFY(!rueck->isEnabled());
    const bool vorher = f->Aktuell()->Model().AutoOeffnen;
    schalter->trigger();
    QCOMPARE(f->Aktuell()->Model().AutoOeffnen, !vorher);
    QVERIFY(f->Aktuell()->Modified());
    QVERIFY(f->isWindowModified());
    QVERIFY(rueck->isEnabled());
    // The caption names the step, prefixed by "&Rückgängig: ".
    QVERIFY(rueck->text().startsWith(QStringLiteral("&Rückgängig: ")));
    rueck->trigger();
    QCOMPARE(f->Aktuell()->Model().AutoOeffnen, vorher);
    // Undo back to the saved state clears the changed mark of project and caption.
    QVERIFY(!f->Aktuell()->Modified());
    QVERIFY(!f->isWindowModified());
    QCOMPARE(schalter->isChecked(), vorher);  // the menu follows the document
    QVERIFY(wieder->isEnabled());
    wieder->trigger();
    QCOMPARE(f->Aktuell()->Model().AutoOeffnen, !vorher);
    QVERIFY(f->Aktuell()->Modified());
    // After redoing the only step there is nothing left to redo.
    QVERIFY(!wieder->isEnabled());
  }

  void KeineTasteDoppelt() {
    TFalscheDialoge d;
    auto f = Fenster(d);
    QVERIFY(f->Oeffne(Beispiel()));
    f->show();
    // The window must be active so that its shortcuts are live while they are checked.
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    const QStringList doppelt = DoppelteTasten(*f);
    QVERIFY2(doppelt.isEmpty(), qPrintable(doppelt.join(QStringLiteral("; "))));
    // The check finds a key bound twice in the window, and only there: a
    // context menu is a place of its own.
    auto* probe = new QAction(QStringLiteral("Probe"), f.get());
    probe->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    f->Editor()->ObjektMenue()->addAction(probe);
    QCOMPARE(DoppelteTasten(*f), QStringList());
    // On "&Datei" it acts in the main window, where "&Editieren..." already has Ctrl+E.
    f->menuBar()->actions().at(0)->menu()->addAction(probe);
    QCOMPARE(DoppelteTasten(*f), QStringList({"Ctrl+E: &Editieren..., Probe"}));
    // Removed from both menus, the probe is on no widget and adds nothing to later checks.
    f->menuBar()->actions().at(0)->menu()->removeAction(probe);
    f->Editor()->ObjektMenue()->removeAction(probe);
    // Ctrl+E in the element list opens the editor of the current element;
    // Ctrl+C copies the selection.
    f->ElementBox()->setFocus();
    f->ElementBox()->setCurrentIndex(f->ElementBox()->findText(QStringLiteral("RÜB Mitte")));
    QTest::keyClick(f->ElementBox(), Qt::Key_E, Qt::ControlModifier);
    // The fake dialogs record the title of each window they are asked to show.
    QCOMPARE(d.Fenstertitel, QStringList({"Regenüberlaufbecken"}));
    QVERIFY(!f->Editor()->Clipboard());
    QTest::keyClick(f->ElementBox(), Qt::Key_C, Qt::ControlModifier);
    QVERIFY(f->Editor()->Clipboard());
  }

  void ElementlisteWaehltInDerZeichnung() {
    TFalscheDialoge d;
    auto f = Fenster(d);
    QVERIFY(f->Oeffne(Beispiel()));
    f->resize(1200, 800);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    QCoreApplication::processEvents();  // the zoom to the whole drawing
    const t21::TM3Model& m = f->Aktuell()->Model();
    auto* ansicht = f->Zeichnung();
    // A shape picked in the drawing first; then the list chooses another
    // one far outside the view.
    const t21::TCadShape* rueb = m.GetNode("RÜB Mitte");
    const t21::TCadShape* alt = m.GetNode("Altstadt");
    const t21::TAnsicht& a = ansicht->View().Ansicht();
    QTest::mouseClick(ansicht, Qt::LeftButton, {},
                      QPoint(a.ViewX(rueb->HMiddle()), a.ViewY(rueb->VMiddle())));
    QCOMPARE(f->Editor()->AktuellerShape(), rueb->Id);
    // The view moves 5000 units past Altstadt's corner at zoom 1, so it is out of sight until the
    // list chooses it.
    ansicht->View().SetOrgZoom(alt->X1 + 5000, alt->Y1 + 5000, 1);
    f->ElementBox()->setCurrentIndex(f->ElementBox()->findText(QStringLiteral("Altstadt")));
    // Choosing in the list replaces the earlier selection rather than adding to it.
    QCOMPARE(m.Selection().size(), size_t(1));
    QVERIFY(m.IsSelected(alt));
    QCOMPARE(f->Editor()->AktuellerShape(), alt->Id);
    QCOMPARE(f->Aktuell()->Auswahl().Aktuell, alt->Id);
    const t21::TPixelRect sicht{0, 0, a.Width, a.Height};
    // Choosing scrolled the view so that Altstadt lies inside or crosses the visible area.
    QVERIFY(t21::IsInside(*alt, a, sicht) || t21::IsCrossing(*alt, a, sicht));
    QCOMPARE(f->Statusfeld(7), QStringLiteral("1 / %1").arg(m.Count() - 1));
    // The result bar shows the catchment.
    QVERIFY(!f->Ergebnisleiste()->Liste(t21::TErgebnisListe::KEZ)->isHidden());
    QVERIFY(f->Ergebnisleiste()->Liste(t21::TErgebnisListe::RUEB)->isHidden());
    QVERIFY(!f->Aktuell()->Modified());  // choosing is no edit
    // "&Editieren..." opens the chosen element, and so does a double click
    // on its name.
    f->Aktion("Bearbeiten_EditierenClick")->trigger();
    QTest::mouseDClick(f->ElementBox()->lineEdit(), Qt::LeftButton);
    // Both ways show the same dialog, recorded twice by its title.
    QCOMPARE(d.Fenstertitel, QStringList({"Mischwassernetz", "Mischwassernetz"}));
    // The root: nothing selected, its project dialog.
    f->ElementBox()->setCurrentIndex(
        f->ElementBox()->findText(QString::fromUtf8(t21::kWurzelName)));
    // Choosing the root clears the selection in the drawing.
    QVERIFY(m.Selection().empty());
    f->Aktion("Bearbeiten_EditierenClick")->trigger();
    QCOMPARE(d.Fenstertitel.last(), QString::fromUtf8(t21::kWurzelName));
  }

  void AenderungszaehlerZaehltJedenCommit() {
    TFalscheDialoge d;
    auto f = Fenster(d);
    QVERIFY(f->Oeffne(Beispiel()));
    // Status field 8 shows the change counter as a number.
    auto aend = [&] { return f->Statusfeld(8).toInt(); };
    QCOMPARE(f->Statusfeld(8), QStringLiteral("0"));
    // Choosing, a cancelled dialog: no change.
    f->ElementBox()->setCurrentIndex(f->ElementBox()->findText(QStringLiteral("Altstadt")));
    f->Aktion("Bearbeiten_EditierenClick")->trigger();
    QCOMPARE(aend(), 0);
    // A confirmed dialog: one.
    d.Fenster = [](QDialog& dlg) {
      dlg.accept();
      return dlg.result();
    };
    f->Aktion("Bearbeiten_EditierenClick")->trigger();
    QCOMPARE(d.Fenstertitel.size(), 2);
    QCOMPARE(aend(), 1);
    QVERIFY(f->isWindowModified());
    // A move of the selection by a key of the element list, a check item.
    QTest::keyClick(f->ElementBox(), Qt::Key_Left);
    QCOMPARE(aend(), 2);
    f->Aktion("Bearbeiten_AmRasterClick")->trigger();
    QCOMPARE(aend(), 3);
    // Undo and redo are changes too; back at the saved state it reads 0,
    // as the caption shows no change.
    f->Aktion("Bearbeiten_RueckgaengigClick")->trigger();
    QCOMPARE(aend(), 4);
    f->Aktion("Bearbeiten_WiederholenClick")->trigger();
    QCOMPARE(aend(), 5);
    // The stack holds three steps (edit, move, grid); three undos return to the saved state, where
    // the counter reads 0 instead of 8.
    for (int i = 0; i < 3; ++i) f->Aktion("Bearbeiten_RueckgaengigClick")->trigger();
    QCOMPARE(aend(), 0);
    QVERIFY(!f->isWindowModified());
    f->Aktion("Bearbeiten_WiederholenClick")->trigger();
    QCOMPARE(aend(), 1);
    // Saving sets it back.
    QTemporaryDir tmp;
    d.Dateien = {tmp.filePath("Kopie.T21")};
    // The redo left one change; saving under a new name sets the counter to 0 and clears the
    // caption's mark.
    QVERIFY(f->Datei_SpeichernUnterClick());
    QCOMPARE(aend(), 0);
    QVERIFY(!f->isWindowModified());
  }
};

QTEST_MAIN(TestHauptfenster)
#include "test_hauptfenster.moc"
