// The main window's action table: every menu item and tool bar button, in
// the order of the menus and the bar.
#include <QAction>
#include <QToolBar>
#include <algorithm>
#include <string>
#include <vector>

#include "app/aktionen.h"
#include "app/basis/dialoge.h"
#include "app/editor/editor.h"
#include "app/gisdialoge.h"
#include "app/hauptfenster.h"
#include "app/varianten/variantenfenster.h"
#include "document/dokument.h"
#include "model/elementarten.h"
#include "painting/zeichenansicht.h"

namespace t21 {

namespace {

using TEintrag = TAktion::TArt;
using K = QKeySequence;

// Converts a UTF-8 literal to a QString, so that the umlauts in the table texts ("Öffnen",
// "Rückgängig") survive.
QString U(const char* s) {
  return QString::fromUtf8(s);
}
// Passes the view's size explicitly, so the registry's codes and captions need no terminating
// null.
QString Q(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A menu entry. ort is the name of the menu it hangs in ("" for the menu bar), and name is what
// its own entries give as their ort. For example, "Datei_Export" sits in "Datei" and holds the
// export commands.
TAktion Menue(const char* ort, const char* name, const char* text) {
  return {TEintrag::Menue, U(ort), U(name), U(text)};
}
// A separator in the menu or bar named by ort; it has no name, text or handler.
TAktion Trenner(const char* ort) {
  return {TEintrag::Trenner, U(ort), {}, {}};
}

using TBefehl = std::function<void()>;
using TRegel = std::function<bool()>;

// A menu command. aktiv is the enabling rule, left empty where the caller gives none.
TAktion Befehl(const char* ort, const char* name, const char* text, QKeySequence taste,
               TBefehl ausfuehren, TRegel aktiv = {}) {
  // The braces fill kind, place, object name, text and key in that order; the two functions are
  // set afterwards.
  TAktion a{TEintrag::Befehl, U(ort), U(name), U(text), taste};
  a.Ausfuehren = std::move(ausfuehren);
  a.Aktiv = std::move(aktiv);
  return a;
}
// A check item; umschalten receives the new checked state.
TAktion Schalter(const char* ort, const char* name, const char* text,
                 std::function<void(bool)> umschalten) {
  TAktion a{TEintrag::Schalter, U(ort), U(name), U(text)};
  a.Umschalten = std::move(umschalten);
  return a;
}
// A tool bar button; wie: the action it triggers.
TAktion Knopf(const char* name, const char* text, const char* hinweis, const char* wie = "",
              TBefehl ausfuehren = {}, TRegel aktiv = {}) {
  // Every button lands in the bar "Leiste" under the object name "Knopf_" + name, which
  // MenuesAnlegen and the "&Einfügen" entries use to find it. The sixth field is the hint, the
  // seventh the symbol (left empty here) and the eighth wie.
  TAktion a{TEintrag::Befehl,
            QStringLiteral("Leiste"),
            QStringLiteral("Knopf_") + U(name),
            U(text),
            {},
            U(hinweis),
            {},
            U(wie)};
  // Buttons such as "Neu" pass only wie and no handler, so they act through the menu action they
  // name.
  a.Ausfuehren = std::move(ausfuehren);
  a.Aktiv = std::move(aktiv);
  return a;
}

// The graphic part of "&Einfügen" (type code, caption), after the element
// kinds of the registry: each entry presses the tool button of its type.
const char* const kEinfuegenGrafik[][2] = {
    {"LIN", "&Linie"},           {"REC", "Rec&hteck"},
    {"CIR", "Kre&is / Ellipse"}, {"RRE", "Rechteck mit &gerundeten Kanten"},
    {"RAU", "Rau&te"},           {"POL", "Pol&y-Linie"},
    {"POG", "Polygo&n"},         {"TEX", "&Textfeld"},
    {"DIM", "&Vermaßung"},       {"DOT", "&Punkt"},
    {"IMP", "Schrift&feld"},     {"BMP", "&Bild"},
    {"YON", "&Ja/Nein-Abfrage"}};

// The element kinds of the "&Einfügen" menu in its order.
std::vector<const TElementArt*> EinfuegeArten() {
  // Only kinds with a positive Menueplatz take part; zero or negative keeps a kind out of the
  // menu.
  std::vector<const TElementArt*> r;
  for (const TElementArt& a : ElementArten())
    if (a.Menueplatz > 0) r.push_back(&a);
  // Sorts by Menueplatz alone. std::ranges::sort is not stable, so two kinds with the same place
  // may come in either order.
  std::ranges::sort(r, {}, &TElementArt::Menueplatz);
  return r;
}

// The element palette of the tool bar is the registry's (its hints are the
// kinds' captions), wrapping into its second row; the graphic palette as
// type code and hint.
const char* const kGrafikPalette[][2] = {{"LIN", "Linie"},
                                         {"REC", "Rechteck"},
                                         {"CIR", "Ellipse / Kreis"},
                                         {"RRE", "abgerundetes Rechteck"},
                                         {"RAU", "Raute"},
                                         {"POL", "Poly-Linie"},
                                         {"POG", "Polygon"},
                                         {"TEX", "Text"},
                                         {"DIM", "Vermaßung"},
                                         {"DOT", "Punkt"},
                                         {"IMP", "Beschriftungsfeld"},
                                         {"BMP", "Bild"},
                                         {"YON", "Entscheidung"}};

}  // namespace

// Each part appends to one shared vector. In the resulting table, every entry's ort names a menu
// whose Menue entry came earlier, for example "Datei_Export" before its CSV command. The bar
// entries come last.
std::vector<TAktion> TMainFrm::Aktionstabelle() {
  std::vector<TAktion> t;
  AktionenDatei(t);
  AktionenBearbeiten(t);
  AktionenAnsicht(t);
  AktionenUebrige(t);
  AktionenLeiste(t);
  return t;
}

// The "&Datei" menu, with its "&Export" and "&Importieren" submenus.
void TMainFrm::AktionenDatei(std::vector<TAktion>& t) {
  t.insert(t.end(),
           {Menue("", "Datei", "&Datei"),
            Befehl("Datei", "Datei_NeuClick", "&Neu", K(Qt::CTRL | Qt::Key_N),
                   [this] { Datei_NeuClick(); }),
            Befehl("Datei", "Datei_OeffnenClick", "Ö&ffnen...", K(Qt::CTRL | Qt::Key_O),
                   [this] { Datei_OeffnenClick(); }),
            Befehl("Datei", "Datei_SchliessenClick", "Schließen...", {},
                   [this] { Datei_SchliessenClick(); }),
            Befehl("Datei", "Datei_SpeichernClick", "&Speichern", K(Qt::CTRL | Qt::Key_S),
                   [this] { Datei_SpeichernClick(); }),
            Befehl("Datei", "Datei_SpeichernUnterClick", "Speichern &unter...",
                   K(Qt::CTRL | Qt::Key_U), [this] { Datei_SpeichernUnterClick(); }),
            Befehl("Datei", "Datei_DruckenClick", "&Drucken...", K(Qt::CTRL | Qt::Key_P),
                   [this] { Drucken(); }),
            Menue("Datei", "Datei_Export", "&Export"),
            // Ctrl+C copies and Ctrl+E edits ("&Bearbeiten"); the two exports
            // take the same letters with Shift, so that no key is bound twice.
            Befehl("Datei_Export", "Datei_Export_CSVClick", "&CSV-File in Zwischenablage",
                   K(Qt::CTRL | Qt::SHIFT | Qt::Key_C), [this] { ExportCSV(); }),
            Befehl("Datei_Export", "Datei_Export_EXCELClick", "&EXCEL-Mappe",
                   K(Qt::CTRL | Qt::SHIFT | Qt::Key_E), [this] { ExportExcel(); }),
            Befehl("Datei_Export", "Datei_Export_MetaClick", "&Metadatei in Zwischenablage",
                   K(Qt::CTRL | Qt::Key_M), [this] { BildKopieren(); }),
            Befehl("Datei_Export", "Datei_Export_BitmapClick", "&Bitmap in Zwischenablage",
                   K(Qt::CTRL | Qt::Key_B), [this] { BildKopieren(); }),
            Befehl("Datei_Export", "Datei_Export_DateiClick", "In &Datei...",
                   K(Qt::CTRL | Qt::Key_D), [this] { ExportBild(); }),
            Befehl("Datei_Export", "Datei_Export_GeoPackageClick", "&GeoPackage...", {},
                   [this] {
                     // Without a current project the command does nothing. Otherwise the
                     // GeoPackage dialog runs modally on the current document.
                     if (TDokument* d = Aktuell()) TGeoPackageDlg(*d, FDialoge, this).exec();
                   }),
            Menue("Datei", "Datei_Importieren", "&Importieren"),
            Befehl("Datei_Importieren", "Datei_Importieren_GebieteClick",
                   "&Einzugsgebiete aus GIS...", {},
                   [this] {
                     // Like the export above: the GIS import dialog runs modally on the current
                     // project, and does nothing when there is none.
                     if (TDokument* d = Aktuell()) TGebieteImportDlg(*d, FDialoge, this).exec();
                   }),
            Befehl("Datei", "Datei_BeendenClick", "&Beenden", K(Qt::Key_F4), [this] { close(); })});
}

// The "&Bearbeiten" menu. Most of its commands are enabled only while something is selected.
void TMainFrm::AktionenBearbeiten(std::vector<TAktion>& t) {
  // Checks Aktuell() before its model is touched, so with no project open the selection commands
  // are simply disabled.
  const TRegel auswahl = [this] { return Aktuell() && Aktuell()->Model().AnySelected(); };
  // Turns a TEditor member function into a command. FEditor is read when the command fires, not
  // when the table is built.
  const auto editor = [this](void (TEditor::*f)()) { return [this, f] { (FEditor->*f)(); }; };
  // Paste needs a current project and editor clipboard content, and "Alle markieren" needs more
  // than one shape. The first switch passes true to ModellSchalter (auto-open the editor) and the
  // second false (align to the grid). The last entry has no command and a rule that is always
  // false.
  t.insert(
      t.end(),
      {Menue("", "Bearbeiten", "&Bearbeiten"),
       Befehl(
           "Bearbeiten", "Bearbeiten_RueckgaengigClick", "&Rückgängig", K(Qt::CTRL | Qt::Key_Z),
           [this] { Zurueck(true); },
           [this] { return Aktuell() && Aktuell()->KannRueckgaengig(); }),
       Befehl(
           "Bearbeiten", "Bearbeiten_WiederholenClick", "&Wiederherstellen",
           K(Qt::CTRL | Qt::Key_Y), [this] { Zurueck(false); },
           [this] { return Aktuell() && Aktuell()->KannWiederholen(); }),
       Trenner("Bearbeiten"),
       Schalter("Bearbeiten", "Bearbeiten_EditorAutomatischClick", "Editor automatisch &öffnen",
                [this](bool an) { ModellSchalter(true, an); }),
       Schalter("Bearbeiten", "Bearbeiten_AmRasterClick", "&Neue Komponenten am Raster ausrichten",
                [this](bool an) { ModellSchalter(false, an); }),
       Befehl("Bearbeiten", "Bearbeiten_AusschneidenClick", "&Ausschneiden",
              K(Qt::CTRL | Qt::Key_X), editor(&TEditor::Ausschneiden), auswahl),
       Befehl("Bearbeiten", "Bearbeiten_KopierenClick", "&Kopieren", K(Qt::CTRL | Qt::Key_C),
              editor(&TEditor::Kopieren), auswahl),
       Befehl("Bearbeiten", "Bearbeiten_EinfuegenClick", "&Einfügen", K(Qt::CTRL | Qt::Key_V),
              editor(&TEditor::Einfuegen), [this] { return Aktuell() && FEditor->Clipboard(); }),
       Befehl("Bearbeiten", "Bearbeiten_EditierenClick", "&Editieren...", K(Qt::CTRL | Qt::Key_E),
              [this] { Editieren(); }),
       Befehl("Bearbeiten", "Bearbeiten_LoeschenClick", "&Löschen", K(Qt::Key_Delete),
              editor(&TEditor::Loeschen), auswahl),
       Befehl("Bearbeiten", "Bearbeiten_UmbenennenClick", "&Umbenennen...", K(Qt::Key_F2),
              editor(&TEditor::Umbenennen), auswahl),
       Befehl(
           "Bearbeiten", "Bearbeiten_GrafikClick", "&Grafikeigenschaften...",
           K(Qt::CTRL | Qt::Key_G), [this] { FEditor->Grafikeinstellungen(); }, auswahl),
       Befehl("Bearbeiten", "Bearbeiten_GeoClick", "&Rechts- und Hochwerte übernehmen",
              K(Qt::CTRL | Qt::Key_R), editor(&TEditor::GeoReferenzierung), auswahl),
       Befehl("Bearbeiten", "Bearbeiten_AlleClick", "&Alle markieren", K(Qt::CTRL | Qt::Key_A),
              editor(&TEditor::AlleMarkieren),
              [this] { return Aktuell() && Aktuell()->Model().Count() > 1; }),
       Befehl("Bearbeiten", "Bearbeiten_SuchenClick", "&Suchen...", K(Qt::CTRL | Qt::Key_F),
              editor(&TEditor::Suchen)),
       Befehl("Bearbeiten", "Bearbeiten_WeitereClick", "weitere Optionen in den lokalen Menus", {},
              {}, [] { return false; })});
}

// The "&Ansicht" menu: view switches, zoom, hiding, tool bar palettes and defaults.
void TMainFrm::AktionenAnsicht(std::vector<TAktion>& t) {
  // Used after the two zoom commands, so the editor returns to the single selection tool once the
  // view has been zoomed.
  const auto einzelauswahl = [this] { FEditor->SetzeWerkzeug(U(kEinzelauswahl)); };
  t.push_back(Menue("", "Ansicht", "&Ansicht"));
  const char* const schalter[][2] = {{"Ansicht_AbflussClick", "&Abfluss"},
                                     {"Ansicht_KUEClick", "&KÜ-Zuordnung"},
                                     {"Ansicht_BUEClick", "&BÜ-Zuordnung"},
                                     {"Ansicht_GEWClick", "&Gewässer-Zuordnung"},
                                     {"Ansicht_REGClick", "&Regenschreiber-Zuordnung"},
                                     {"Ansicht_RasterClick", "R&aster"}};
  // All six switches ignore their bool and call Ansichtsschalter, which takes the view's switches
  // from the check items together.
  for (const auto& [name, text] : schalter)
    t.push_back(Schalter("Ansicht", name, text, [this](bool) { Ansichtsschalter(); }));

  // Enlarge doubles the zoom (factor 2) and shrink halves it (factor 0.5).
  t.insert(t.end(), {Menue("Ansicht", "Ansicht_Zoom", "&Zoom"),
                     Befehl("Ansicht_Zoom", "Ansicht_Zoom_VergroessernClick", "Ver&größern",
                            K(Qt::CTRL | Qt::Key_Plus), [this] { FEditor->Zoomen(2); }),
                     Befehl("Ansicht_Zoom", "Ansicht_Zoom_VerkleinernClick", "Ver&kleinern",
                            K(Qt::CTRL | Qt::Key_Minus), [this] { FEditor->Zoomen(0.5); }),
                     Befehl("Ansicht_Zoom", "Ansicht_Zoom_GesamtClick", "&Gesamtprojekt",
                            K(Qt::CTRL | Qt::Key_0),
                            [this, einzelauswahl] {
                              FAnsicht->ZoomAll();
                              einzelauswahl();
                            }),
                     Befehl("Ansicht_Zoom", "Ansicht_Zoom_MarkierteClick", "&markierte Komponenten",
                            {}, [this, einzelauswahl] {
                              FAnsicht->ZoomSelected();
                              einzelauswahl();
                            })});
  // One item per entry of kZoomStufen, in its order.
  for (int i = 0; i < static_cast<int>(kZoomStufen.size()); ++i) {
    // The stage is rounded to whole percent by adding 0.5 before truncating. For example, a stage
    // of 1.5 gives 150.5, which truncates to 150.
    const int prozent = static_cast<int>(kZoomStufen[static_cast<size_t>(i)] * 100 + 0.5);
    // The lambda keeps the index i, not the percent, so ZoomStufe receives the position in
    // kZoomStufen. Name and text are filled in below, because Befehl takes only fixed strings. For
    // example, 150 gives the name "Ansicht_Zoom_150Click" and the text "150 %".
    TAktion a = Befehl("Ansicht_Zoom", "", "", {}, [this, i] { FAnsicht->ZoomStufe(i); });
    a.Name = QStringLiteral("Ansicht_Zoom_%1Click").arg(prozent);
    a.Text = QStringLiteral("%1 %").arg(prozent);
    t.push_back(std::move(a));
  }

  // The "&Ausblenden" submenu, which passes a number to FEditor->Ansicht.
  t.push_back(Menue("Ansicht", "Ansicht_Ausblenden", "&Ausblenden"));
  const char* const ausblenden[][2] = {
      {"Ausblenden_GrafikClick", "&Grafik-Komponenten"},
      {"Ausblenden_HydroClick", "&Hydrologische Komponenten"},
      {"Ausblenden_KonfiguriertClick", "&Konfigurierte Komponenten"},
      {"Ausblenden_OhneVerbindungClick", "Komponenten ohne &Verbindung"},
      {"Ausblenden_MarkierteClick", "&Markierte Komponenten"},
      {nullptr, nullptr},
      {"Ausblenden_EinblendenClick", "&Versteckte einblenden"}};
  // The numbers follow the table order and skip the separator row: Grafik 1, Hydro 2, Konfiguriert
  // 3, OhneVerbindung 4, Markierte 5, Einblenden 6.
  int art = 1;
  for (const auto& [name, text] : ausblenden) {
    // A null row stands for the separator and does not use up a number.
    if (!name) {
      t.push_back(Trenner("Ansicht_Ausblenden"));
      continue;
    }
    // Each command keeps its own copy of the number, because art goes on counting.
    const int a = art++;
    t.push_back(Befehl("Ansicht_Ausblenden", name, text, {}, [this, a] { FEditor->Ansicht(a); }));
  }
  // The two palette switches show or hide the button lists that MenuesAnlegen fills. The lambdas
  // read those lists when toggled, so the lists are filled by the time anyone uses them.
  t.insert(
      t.end(),
      {Menue("Ansicht", "Ansicht_Werkzeugleiste", "&Werkzeugleiste"),
       Schalter("Ansicht_Werkzeugleiste", "Werkzeugleiste_HydroClick", "&Hydrologische Komponenten",
                [this](bool an) { PaletteZeigen(FHydroKnoepfe, an); }),
       Schalter("Ansicht_Werkzeugleiste", "Werkzeugleiste_GrafikClick", "&Grafik-Komponenten",
                [this](bool an) { PaletteZeigen(FGrafikKnoepfe, an); }),
       Befehl("Ansicht", "Ansicht_StandardvorgabenClick", "&Standardvorgaben", {},
              [this] { Standardvorgaben(); })});
}

// The "&Simulation" menu, followed by "&Modelle" and "&Einfügen". "&Modelle" gets no entries here;
// MenuesAnlegen keeps its QMenu in FModelleMenue.
void TMainFrm::AktionenUebrige(std::vector<TAktion>& t) {
  t.insert(t.end(), {Menue("", "Simulation", "&Simulation"),
                     Befehl("Simulation", "Simulation_LangzeitClick", "&Langzeitsimulation", {},
                            [this] { Langzeitsimulation(); }),
                     Befehl("Simulation", "Simulation_AbgleichClick", "&Modell-Abgleich", {},
                            [this] { ModellAbgleich(); }),
                     Befehl("Simulation", "Simulation_VariantenClick", "&Varianten...", {},
                            [this] {
                              // Variants open only for a current project, on that document.
                              if (TDokument* d = Aktuell()) VariantenZeigen(this, *d, FDialoge);
                            }),
                     Menue("", "Modelle", "&Modelle"), Menue("", "Einfuegen", "&Einfügen")});
  // Each entry presses the tool button of its type.
  const auto eintrag = [&t](const QString& typ, const QString& text) {
    // These entries have no handler. The seventh field is the type as symbol, and the eighth names
    // the tool button "Knopf_<typ>" they press. For example, "LIN" gives "Einfuegen_LINClick",
    // which triggers "Knopf_LIN".
    t.push_back({TEintrag::Befehl,
                 QStringLiteral("Einfuegen"),
                 QStringLiteral("Einfuegen_%1Click").arg(typ),
                 text,
                 {},
                 {},
                 typ,
                 QStringLiteral("Knopf_") + typ});
  };
  // First the registry kinds in Menueplatz order, using their codes and menu captions, then a
  // separator, then the graphic types.
  for (const TElementArt* a : EinfuegeArten()) eintrag(Q(a->Code()), Q(a->Menuetext));
  t.push_back(Trenner("Einfuegen"));
  for (const auto& [typ, text] : kEinfuegenGrafik) eintrag(U(typ), U(text));
  // The "&Zusätzlich", "Kunde" and "&Hilfe" menus.
  t.insert(
      t.end(),
      {Menue("", "Zusaetzlich", "&Zusätzlich"),
       Befehl("Zusaetzlich", "Zusaetzlich_FensterDruckenClick", "&Fenster drucken", {},
              [this] { FensterDrucken(); }),
       Befehl("Zusaetzlich", "Zusaetzlich_RegioClick", "&Regionalisierungs-Rechner", {},
              [this] { RegioRechner(); }),
       Befehl("Zusaetzlich", "Zusaetzlich_UPNClick", "&UPN-Rechner", {}, [this] { UpnRechner(); }),
       Menue("", "Kunde", "Kunde"),
       Befehl("Kunde", "Kunde_AdresseClick", "&Adresse editieren...", {}, [this] { Adresse(); }),
       Menue("", "Hilfe", "&Hilfe"),
       Befehl("Hilfe", "Hilfe_InfoClick", "In&fo...", {}, [this] { Info(false); })});
}

// The tool bar: the file commands, the tools and the palettes (one
// exclusive group), the turning commands and the speed buttons.
void TMainFrm::AktionenLeiste(std::vector<TAktion>& t) {
  // The same rule as in "&Bearbeiten": turning and mirroring need a current project with a
  // selection.
  const TRegel auswahl = [this] { return Aktuell() && Aktuell()->Model().AnySelected(); };
  // A tool button in the exclusive group. Its command sets the editor's tool to the plain name w,
  // while the action itself is named "Knopf_" + w.
  const auto werkzeug = [this](const char* name, const char* text, const char* hinweis,
                               const char* symbol = "") {
    const QString w = U(name);
    TAktion a{TEintrag::Werkzeug,
              QStringLiteral("Leiste"),
              QStringLiteral("Knopf_") + w,
              U(text),
              {},
              U(hinweis),
              U(symbol)};
    // w is copied into the lambda; FEditor is read only when the button fires.
    a.Ausfuehren = [this, w] { FEditor->SetzeWerkzeug(w); };
    return a;
  };
  // The file and zoom buttons carry no handler of their own and trigger the menu actions named by
  // wie.
  t.insert(t.end(), {Knopf("Neu", "Neu", "Neu", "Datei_NeuClick"),
                     Knopf("Oeffnen", "Öffnen", "Öffnen", "Datei_OeffnenClick"),
                     Knopf("Speichern", "Speichern", "Speichern", "Datei_SpeichernClick"),
                     Knopf("Drucken", "Drucken", "Drucken", "Datei_DruckenClick"),
                     Trenner("Leiste"), werkzeug("Einzelauswahl", "Auswahl", "Einzelauswahl"),
                     werkzeug("SchnittAuswahl", "Schnitt", "Schnitt-Auswahl"),
                     werkzeug("FensterAuswahl", "Fenster", "Fenster-Auswahl"),
                     werkzeug("Verschieben", "Verschieben", "verschieben"),
                     werkzeug("Zoomen", "Zoomen", "zoomen"), Trenner("Leiste"),
                     Knopf("AllesZoomen", "Alles", "alles zoomen", "Ansicht_Zoom_GesamtClick"),
                     Knopf("MarkierteZoomen", "Markierte", "markierte zoomen",
                           "Ansicht_Zoom_MarkierteClick"),
                     Trenner("Leiste")});
  // The root's button opens the project dialog.
  const TElementArt& netz = ElementArt(TElementTyp::NET);
  // The code and caption are copied into std::string so that Knopf gets null-terminated text. The
  // temporaries live until the end of the full call, and Knopf converts them at once.
  const std::string wurzel(netz.Code());
  t.push_back(
      Knopf(wurzel.c_str(), wurzel.c_str(), std::string(netz.Bezeichnung).c_str(), "", [this] {
        // The root's button is a plain command, not a tool. It resets the tool to single selection
        // and then opens the project dialog.
        FEditor->SetzeWerkzeug(U(kEinzelauswahl));
        ProjektdialogOeffnen();
      }));
  // Kinds with Palettenzeile 0 stay off the palette. A row break is inserted whenever the row
  // number changes, starting from row 1, so the registry order decides the rows. For example, rows
  // 1, 1, 2 give one break before the first row-2 kind.
  int zeile = 1;
  for (const TElementArt& a : ElementArten()) {
    if (a.Palettenzeile == 0) continue;
    if (a.Palettenzeile != zeile)
      t.push_back({TEintrag::Umbruch, QStringLiteral("Leiste"), {}, {}});
    zeile = a.Palettenzeile;
    // Copies into std::string for the same null termination as for the root's button.
    const std::string typ(a.Code()), hinweis(a.Bezeichnung);
    t.push_back(werkzeug(typ.c_str(), typ.c_str(), hinweis.c_str(), typ.c_str()));
  }
  t.push_back(Trenner("Leiste"));
  // The graphic palette uses the type code as name, text and symbol, with the caption as its hint.
  for (const auto& [typ, hinweis] : kGrafikPalette) t.push_back(werkzeug(typ, typ, hinweis, typ));
  // Rotate and the two mirrors, where true means horizontal, are enabled by the selection rule.
  // The last three buttons trigger the address, UPN calculator and info commands.
  t.insert(t.end(),
           {Trenner("Leiste"),
            Knopf(
                "Drehen", "Drehen", "markierte drehen", "", [this] { FEditor->Drehen(); }, auswahl),
            Knopf(
                "SpiegelnH", "Spiegeln H", "markierte horizontal spiegeln", "",
                [this] { FEditor->Spiegeln(true); }, auswahl),
            Knopf(
                "SpiegelnV", "Spiegeln V", "markierte vertikal spiegeln", "",
                [this] { FEditor->Spiegeln(false); }, auswahl),
            Trenner("Leiste"), Knopf("Adresse", "Adresse", "Adresse", "Kunde_AdresseClick"),
            Knopf("Rechner", "Rechner", "Rechner", "Zusaetzlich_UPNClick"),
            Knopf("Hilfe", "Hilfe", "Hilfe", "Hilfe_InfoClick")});
}

// FEditor must already exist, because the final connect hands it to Qt. FWerkzeuge takes the first
// bar that AktionenAnlegen built. "Modelle" is looked up with at(), which throws if the table has
// no such menu. Single selection starts out checked.
void TMainFrm::MenuesAnlegen() {
  FAktionen.Tabelle = Aktionstabelle();
  AktionenAnlegen(*this, FAktionen);
  FWerkzeuge = FAktionen.Leisten.front();
  FModelleMenue = FAktionen.Menue.at(QStringLiteral("Modelle"));
  Aktion("Knopf_Einzelauswahl")->setChecked(true);
  // "&Werkzeugleiste": the graphic palette, and the root's button with the
  // network buttons the registry marks as switched.
  FHydroKnoepfe.push_back(
      Aktion(QStringLiteral("Knopf_") + Q(ElementArt(TElementTyp::NET).Code())));
  // After the root's button, FHydroKnoepfe takes every kind the registry marks Schaltbar, looked
  // up by its "Knopf_" name.
  for (const TElementArt& a : ElementArten())
    if (a.Schaltbar) FHydroKnoepfe.push_back(Aktion(QStringLiteral("Knopf_") + Q(a.Code())));
  // FGrafikKnoepfe holds the buttons of kGrafikPalette in palette order, for the
  // "&Grafik-Komponenten" switch.
  for (const auto& [typ, hinweis] : kGrafikPalette)
    FGrafikKnoepfe.push_back(Aktion(QStringLiteral("Knopf_") + typ));
  // The drawing handles Ctrl+E itself (the editor of its current shape).
  connect(FEditor, &TEditor::Editieren, Aktion("Bearbeiten_EditierenClick"), &QAction::trigger);
}

}  // namespace t21
