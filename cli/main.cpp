// t21: the command-line front door of the engine.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "austausch/netz_export.h"
#include "cli/abgleich.h"
#include "cli/ausgabe.h"
#include "cli/beispiel.h"
#include "cli/element.h"
#include "cli/ereignis.h"
#include "cli/exportieren.h"
#include "cli/gis.h"
#include "cli/regio.h"
#include "cli/script_befehle.h"
#include "cli/simulieren.h"
#include "cli/varianten.h"
#include "model/elementarten.h"
#include "model/regen.h"
#include "simulation/regengenerator.h"
#include "storage/export_csv.h"
#include "storage/projektdatei.h"
#include "storage/tabelle.h"
#include "tools/deutsch.h"
#include "tools/weiterreichen.h"

using namespace t21;

namespace {

// Installed for SIGINT only by SimulierenBefehl, right before the simulation runs, so Ctrl+C asks
// the running simulation to stop.
void BeiSigint(int) {
  SimulationAbbrechen();
}

// Loads a project file; false (message on err) when it cannot be read.
bool ProjektLaden(TM3Model& m, const std::string& datei, std::ostream& err) {
  std::string basis = datei;
  const std::filesystem::path p(datei);
  std::string endung = p.extension().string();
  // The extension is compared in upper case, so "netz.t21" and "netz.T21" both load from the base
  // "netz". A name with no extension is taken as the base as it stands, and any other extension is
  // refused.
  for (char& c : endung) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (endung == ".T21")
    basis = OhneEndung(datei);
  else if (!endung.empty()) {
    err << "t21: " << datei << ": unbekannte Dateiendung (erwartet .T21)\n";
    return false;
  }
  const TLadeErgebnis e = A3_Laden(m, basis);
  if (!e.Ok) {
    err << "t21: " << e.Fehler << "\n";
    return false;
  }
  for (const auto& h : e.Hinweise) err << "t21: " << h << "\n";
  if (!e.Meldung.empty()) err << "t21: " << e.Meldung << "\n";
  RegendateienNebenDemProjekt(m, datei);
  return true;
}

// The example network with its synthetic ten-year rain series in dir.
bool BeispielMitRegen(TM3Model& m, const std::string& dir, std::ostream& err) {
  BaueBeispielnetz(m);
  std::error_code ec;
  // The error code keeps a failed folder creation from throwing; only a failing rain file write
  // ends this step with false.
  std::filesystem::create_directories(dir, ec);
  const std::string datei = (std::filesystem::path(dir) / "Beispiel_Regen.REG").string();
  // An existing rain file is kept, so repeated runs with the same folder reuse that series instead
  // of generating it again.
  if (!std::filesystem::exists(datei)) {
    TRegenGenerator g;
    std::string fehler;
    if (!g.Schreibe(datei, fehler)) {
      err << "t21: " << fehler << "\n";
      return false;
    }
  }
  // Every TREG element of the example is pointed at this file; all other elements stay as built.
  for (int i = 0; i < m.Count(); ++i)
    if (auto* r = dynamic_cast<TREG*>(TM3Model::ElementOf(m.GetNode(i)))) r->FileName = datei;
  return true;
}

// The options of every command, bound to the parser: it must stay where it
// was made while the command line is parsed.
struct TAufruf {
  // Shared by every subcommand that takes --format. Only one subcommand can be parsed, so they
  // never compete for it.
  std::string Format = "text";
  // The positional project argument of verify, simulate, ereignis, abgleich, export, import and
  // convert; for convert it holds the older project.
  std::string Projekt;

  // Each CLI::App pointer is the handle of a subcommand, which main tests after parsing to pick
  // the command to run.
  CLI::App* Beispiel = nullptr;
  std::string Speichern;
  CLI::App* Verify = nullptr;

  CLI::App* Simulate = nullptr;
  TSimulierOptionen Sim;
  bool SimBeispiel = false;

  CLI::App* Results = nullptr;
  std::string ErgebnisDatei, ErgebnisSqlite, ErgebnisProjekt;

  CLI::App* Ereignis = nullptr;
  TEreignisOptionen EreignisOpt;
  // Kept apart from Format because ereignis offers only tsv and json and defaults to tsv.
  std::string EreignisFormat = "tsv";

  CLI::App* Abgleich = nullptr;
  TAbgleichOptionen AbgleichOpt;

  CLI::App* Regen = nullptr;
  // The generator's own fields are the targets of the regen options, so the parsed values are the
  // settings it writes with.
  TRegenGenerator Gen;
  std::string GenDatei;

  CLI::App* Exportieren = nullptr;
  std::string CsvDatei, XlsxDatei, GpkgDatei, GpkgErgebnisse;
  // The --epsg default; GeoPackageExportieren checks the value through PruefeEpsg.
  int Epsg = kStandardEpsg;
  bool Dezimalpunkt = false;

  CLI::App* Importieren = nullptr;
  TGebieteImport Gebiete;

  CLI::App* Convert = nullptr;
  std::string NeuDatei;

  CLI::App* Regio = nullptr;
  // Kept as text and handed to Regio unconverted.
  std::string RegioA, RegioL, RegioH, RegioCN;
};

void FormatOption(CLI::App* c, std::string& format) {
  // The parser rejects any value other than text, tsv and json before a command runs.
  c->add_option("--format", format, "Ausgabeformat: text, tsv oder json")
      ->check(CLI::IsMember({"text", "tsv", "json"}));
}

// report and bild (listed for --help only; main hands them on before
// parsing), beispiel and verify.
void NachweisBefehle(CLI::App& app, TAufruf& a) {
  app.add_subcommand("report",
                     "Schreibt den Bericht des Nachweises als PDF "
                     "(t21 report PROJEKT.T21 -o BERICHT.pdf [--elemente A;B])")
      ->allow_extras();
  // allow_extras accepts arguments the parser does not know for these two subcommands.
  app.add_subcommand("bild",
                     "Schreibt die Zeichnung als Bild "
                     "(t21 bild PROJEKT.T21 -o DATEI.svg|png|pdf|bmp [--zoom Z])")
      ->allow_extras();

  a.Beispiel = app.add_subcommand(
      "beispiel", "Berechnet das eingebaute Beispielnetz und gibt den Nachweis aus");
  // Without --speichern, beispiel prints the verification; with it, BeispielBefehl writes the
  // project instead and prints no verification.
  a.Beispiel->add_option(
      "--speichern", a.Speichern,
      "schreibt das Beispielprojekt (Beispiel.T21 mit Regenreihe) in diesen Ordner");
  FormatOption(a.Beispiel, a.Format);

  a.Verify = app.add_subcommand(
      "verify", "Liest ein Projekt und gibt den vereinfachten Nachweis aller Elemente aus");
  a.Verify->add_option("projekt", a.Projekt, "Projektdatei (.T21)")->required();
  FormatOption(a.Verify, a.Format);
}

// simulate and results.
void SimulationsBefehle(CLI::App& app, TAufruf& a) {
  a.Simulate =
      app.add_subcommand("simulate", "Langzeitsimulation mit den Regenschreibern des Projekts");
  // Not required here, because SimulierenBefehl demands either this argument or --beispiel, but
  // not both.
  a.Simulate->add_option("projekt", a.Projekt, "Projektdatei (.T21)");
  a.Simulate->add_flag(
      "--beispiel", a.SimBeispiel,
      "das eingebaute Beispielnetz mit einer synthetischen 10-jährigen Regenreihe");
  a.Simulate->add_option(
      "--von", a.Sim.Von,
      "Bilanzierungsbeginn, z. B. 2001-05-01, 2001-05-01T06:00:00 oder 01.05.2001");
  a.Simulate->add_option("--bis", a.Sim.Bis, "Bilanzierungsende, Schreibweise wie --von");
  a.Simulate->add_option("--out", a.Sim.Aus, "Ordner für die Ergebnisdateien");
  a.Simulate->add_option("--sqlite", a.Sim.Sqlite, "alle Ergebnistabellen als SQLite-Datenbank");
  a.Simulate
      ->add_option("--threads", a.Sim.Threads,
                   "Threads des Zeitschritts (Vorgabe: die Kerne des Rechners, soweit die "
                   "Teilnetze groß genug sind); unabhängige Teilnetze rechnen nebeneinander, "
                   "die Ergebnisse sind mit jeder Zahl dieselben")
      ->check(CLI::Range(1, 256));
  FormatOption(a.Simulate, a.Format);

  a.Results =
      app.add_subcommand("results", "Zeigt die gespeicherten Ergebnisse einer früheren Simulation");
  a.Results->add_option("datei", a.ErgebnisDatei, "Ergebnisdatei (NAME_CDSReport.s21)")->required();
  // With --sqlite, main writes the database through ErgebnisseAlsDatenbank and displays nothing.
  a.Results->add_option("--sqlite", a.ErgebnisSqlite,
                        "schreibt alle Ergebnistabellen als SQLite-Datenbank statt sie anzuzeigen");
  a.Results->add_option("--projekt", a.ErgebnisProjekt,
                        "Projektdatei des Laufs, für die Lage der Elemente in der Datenbank");
  FormatOption(a.Results, a.Format);
}

// ereignis and abgleich.
void EreignisBefehle(CLI::App& app, TAufruf& a) {
  TEreignisOptionen& e = a.EreignisOpt;
  a.Ereignis = app.add_subcommand(
      "ereignis",
      "Simuliert ein Systemereignis erneut und gibt die Ganglinien eines Elements aus; rechnet "
      "dafür zuerst die Langzeitsimulation (--von/--bis oder der Zeitraum der Regenreihen) oder "
      "liest mit --ergebnisse einen gespeicherten Lauf samt Anfangszuständen");
  a.Ereignis->add_option("projekt", a.Projekt, "Projektdatei (.T21)")->required();
  a.Ereignis->add_option("--nr", e.Nr, "Nummer des Systemereignisses (ab 1)")
      ->required()
      ->check(CLI::PositiveNumber);
  a.Ereignis->add_option("--element", e.Element, "Name des Elements")->required();
  a.Ereignis->add_option("--parameter", e.Parameter,
                         "Eintrag der Parameterliste, z. B. Abfluss, Mulden, Dosis NH3, Gewässer "
                         "(leer: der erste)");
  a.Ereignis->add_flag("--tabelle", e.Tabelle,
                       "die Parameter der Ereignis-Tabelle statt der Ereignis-Grafik");
  a.Ereignis->add_option("--nachlauf", e.Nachlauftage, "Nachlauftage")
      ->check(CLI::IsMember({0, 1, 2, 3, 4, 5, 6, 7, 14, 30}));
  a.Ereignis->add_option("--ergebnisse", e.Ergebnisse,
                         "gespeicherter Lauf (NAME_CDSReport.s21 mit NAME_Startzustaende.xml, von "
                         "t21 simulate --out) statt der Langzeitsimulation");
  a.Ereignis->add_option("--von", e.Von, "Beginn der Langzeitsimulation");
  a.Ereignis->add_option("--bis", e.Bis, "Ende der Langzeitsimulation");
  // The value goes into EreignisFormat, not Format; EreignisBefehl converts it with FormatAusText.
  a.Ereignis->add_option("--format", a.EreignisFormat, "Ausgabeformat tsv oder json")
      ->check(CLI::IsMember({"tsv", "json"}));
  a.Ereignis->add_option("--out", e.Aus,
                         "Ganglinie speichern: .xlsx als Excel-Mappe, sonst als XML-Datenpaket");

  TAbgleichOptionen& g = a.AbgleichOpt;
  a.Abgleich = app.add_subcommand(
      "abgleich",
      "Modell-Abgleich: Vergleichslauf eines Elements über den Zeitraum einer Messung, gibt VOL, "
      "REFF und SA aus und speichert die berechnete Ganglinie als Messwert-Datei");
  a.Abgleich->add_option("projekt", a.Projekt, "Projektdatei (.T21)")->required();
  a.Abgleich->add_option("--element", g.Element, "Name des Elements")->required();
  a.Abgleich->add_option("--von", g.Von, "Beginn (ohne: der erste Messwert)");
  a.Abgleich->add_option("--bis", g.Bis, "Ende (ohne: der letzte Messwert)");
  a.Abgleich->add_option("--messung", g.Messung, "Messwert-Ganglinie (.MGL)");
  a.Abgleich->add_option("--speichern", g.Speichern,
                         "berechnete Ganglinie als Messwert-Datei (.MGL)");
}

// regen and export.
void RegenUndExportBefehle(CLI::App& app, TAufruf& a) {
  a.Regen = app.add_subcommand(
      "regen",
      "Erzeugt eine SYNTHETISCHE Regenreihe (5-Minuten-Werte, Zufallsmodell mit festem Startwert) "
      "für Beispiele, Tests und Leistungsmessungen – keine gemessenen Niederschläge");
  a.Regen->add_option("-o,--out", a.GenDatei, "Zieldatei")->required();
  a.Regen->add_option("--jahre", a.Gen.Jahre, "Anzahl der Jahre")->check(CLI::Range(1, 200));
  a.Regen->add_option("--start", a.Gen.Startjahr, "erstes Jahr")->check(CLI::Range(1900, 2200));
  a.Regen->add_option("--seed", a.Gen.Seed, "Startwert des Zufallsgenerators");
  a.Regen->add_option("--layout", a.Gen.Layout, "Dateiformat M oder L")
      ->check(CLI::IsMember({"M", "L"}));
  a.Regen
      ->add_option("--jahresniederschlag", a.Gen.Jahresniederschlag, "mittlere Jahressumme in mm")
      ->check(CLI::Range(1.0, 5000.0));

  CLI::App* x = a.Exportieren = app.add_subcommand(
      "export", "Exportiert ein Projekt als Tabellentext (.CSV) und/oder als Excel-Mappe (.xlsx)");
  // export also takes .MOD and .TRE because Exportieren opens through ProjektOeffnen, while
  // verify, simulate, ereignis and abgleich load only .T21 through ProjektLaden.
  x->add_option("projekt", a.Projekt, "Projektdatei (.T21, .MOD oder .TRE)")->required();
  x->add_option("--csv", a.CsvDatei, "Zieldatei des Tabellentexts");
  x->add_option("--xlsx", a.XlsxDatei, "Zieldatei der Excel-Mappe");
  // None of --csv, --xlsx and --gpkg is required here; ExportBefehl and Exportieren handle the
  // case where none is given.
  x->add_option("--gpkg", a.GpkgDatei,
                "Zieldatei des GeoPackages (Schichten elemente und verbindungen)");
  x->add_option("--ergebnisse", a.GpkgErgebnisse,
                "gespeicherter Lauf (NAME_CDSReport.s21) für Überläufe und Bewertungen "
                "im GeoPackage");
  x->add_option("--epsg", a.Epsg,
                "Koordinatensystem des GeoPackages (Vorgabe 25832, ETRS89 / UTM 32N; "
                "31467: Gauß-Krüger Zone 3)");
  x->add_flag("--dezimalpunkt", a.Dezimalpunkt,
              "Tabellentext mit Dezimalpunkt statt der Zahleneinstellungen der "
              "Umgebung (ohne Gebietsschema: deutsch, Dezimalkomma)");
}

// import, convert and regio.
void ImportBefehle(CLI::App& app, TAufruf& a) {
  TFlaechenWahl& q = a.Gebiete.Quelle;
  CLI::App* i = a.Importieren = app.add_subcommand(
      "import",
      "Legt Einzugsgebiete aus den Flächen einer GIS-Datei an (GeoPackage, Shapefile, ...): "
      "eines je Fläche, alle in einem Rückgängig-Schritt \"Import\", und speichert das Projekt");
  i->add_option("projekt", a.Projekt, "Projektdatei (.T21)")->required();
  i->add_option("--gebiete", q.Datei, "Flächendatei (.gpkg, .shp, ...)")->required();
  i->add_option("--layer", q.Schicht, "Schicht der Datei (ohne: die einzige Schicht)");
  i->add_option("--name", q.NamensFeld, "Feld mit dem Elementnamen")->required();
  i->add_option("--befestigt", q.BefestigtFeld,
                "Feld mit dem Befestigungsgrad in % (ohne: die Spaltenvorgabe)");
  i->add_option("--einwohner", q.EinwohnerFeld, "Feld mit der Einwohnerzahl");
  std::vector<std::string> netze;
  // The allowed --typ values are built at registration: the codes of those element kinds that
  // IstKanalnetz accepts.
  for (const TElementArt& k : ElementArten())
    if (IstKanalnetz(k.Art)) netze.emplace_back(k.Code());
  i->add_option("--typ", a.Gebiete.Typ, "Art der Einzugsgebiete")->check(CLI::IsMember(netze));
  i->add_option("--nach", a.Gebiete.Nach, "Element, in das die Einzugsgebiete entwässern");

  a.Convert = app.add_subcommand(
      "convert",
      "Liest ein älteres Projekt (.MOD oder .TRE), gibt das Fehlerprotokoll aus und "
      "speichert es als Projektdatei (.T21)");
  a.Convert->add_option("projekt", a.Projekt, "älteres Projekt (.MOD oder .TRE)")->required();
  a.Convert->add_option("-o,--out", a.NeuDatei, "neue Projektdatei (.T21)")->required();

  a.Regio = app.add_subcommand(
      "regio", "Natürliche Hochwasserabflussspende Hq1,pnat eines kleinen Gewässers in l/(s*km2)");
  a.Regio->add_option("--flaeche", a.RegioA, "Einzugsgebietsgröße AEo in km2")->required();
  a.Regio->add_option("--laenge", a.RegioL, "Gewässerlänge + Hanglänge L in m")->required();
  a.Regio->add_option("--hoehe", a.RegioH, "Höhendifferenz dH in m")->required();
  a.Regio->add_option("--cn", a.RegioCN, "CN-Wert (über 0 bis 100)")->required();
  FormatOption(a.Regio, a.Format);
}

// The verification's exit code: 1 when some element has hints.
int NachweisAusgeben(TM3Model& m, Format f) {
  // The count also goes to stderr, so stdout holds only the verification.
  const int mitHinweisen = SchreibeVerifikation(m, f, std::cout);
  if (mitHinweisen > 0) std::cerr << "t21: " << mitHinweisen << " Element(e) mit Hinweisen\n";
  return mitHinweisen > 0 ? 1 : 0;
}

int BeispielBefehl(const TAufruf& a, Format f) {
  TM3Model m("Beispiel");
  if (a.Speichern.empty()) {
    // Without a target folder the network is only built in memory, and no rain file is written.
    BaueBeispielnetz(m);
    return NachweisAusgeben(m, f);
  }
  if (!BeispielMitRegen(m, a.Speichern, std::cerr)) return 2;
  // BeispielMitRegen pointed the rain gauges at a path built from the folder. Before saving they
  // get the bare file name, which lies in the same folder as Beispiel.T21.
  for (int i = 0; i < m.Count(); ++i)
    if (auto* r = dynamic_cast<TREG*>(TM3Model::ElementOf(m.GetNode(i))))
      r->FileName = "Beispiel_Regen.REG";
  // FileName is a base without extension; the message below adds ".T21".
  m.FileName = (std::filesystem::path(a.Speichern) / "Beispiel").string();
  std::string fehler;
  if (!Speichern(m, fehler)) {
    std::cerr << "t21: " << fehler << "\n";
    return 2;
  }
  std::cerr << "t21: Beispielprojekt geschrieben: " << m.FileName << ".T21\n";
  return 0;
}

int SimulierenBefehl(TAufruf& a, Format f) {
  TM3Model m("Simulation");
  // One test catches both mistakes. Flag and project together give true == true, and neither gives
  // false == false; only exactly one of them passes.
  if (a.SimBeispiel == !a.Projekt.empty()) {
    std::cerr << "t21: entweder eine Projektdatei oder --beispiel angeben\n";
    return 2;
  }
  if (a.SimBeispiel) {
    // The example writes into t21-beispiel unless --out names a folder, and its rain file is
    // generated there too.
    if (a.Sim.Aus.empty()) a.Sim.Aus = "t21-beispiel";
    a.Sim.Basis = "Beispiel";
    if (!BeispielMitRegen(m, a.Sim.Aus, std::cerr)) return 2;
  } else if (!ProjektLaden(m, a.Projekt, std::cerr)) {
    return 2;
  }
  a.Sim.Ausgabe = f;
  // Progress output is switched on only when stderr is a terminal.
  a.Sim.Fortschritt = isatty(STDERR_FILENO);
  // The handler is set only after loading, so an interrupt while the project loads still ends the
  // program in the default way.
  std::signal(SIGINT, BeiSigint);
  return Simuliere(m, a.Sim, std::cout, std::cerr);
}

int EreignisBefehl(TAufruf& a) {
  TM3Model m("Ereignis");
  if (!ProjektLaden(m, a.Projekt, std::cerr)) return 2;
  FormatAusText(a.EreignisFormat, a.EreignisOpt.Ausgabe);
  return Ereignis(m, a.EreignisOpt, std::cout, std::cerr);
}

int AbgleichBefehl(TAufruf& a) {
  TM3Model m("Abgleich");
  if (!ProjektLaden(m, a.Projekt, std::cerr)) return 2;
  // Dates and numbers of the measurement files as the environment's locale
  // writes them (German without one).
  a.AbgleichOpt.Zahlen = ZahlenformatAusUmgebung();
  return Abgleich(m, a.AbgleichOpt, std::cout, std::cerr);
}

int ExportBefehl(const TAufruf& a) {
  int rc = 0;
  // Exportieren runs when --csv or --xlsx is given, and also when --gpkg is missing too, so that a
  // call with no target gets its error. With only --gpkg the call is skipped. With --csv and
  // --gpkg the table export runs first, and the GeoPackage follows only if that returned 0.
  if (!a.CsvDatei.empty() || !a.XlsxDatei.empty() || a.GpkgDatei.empty())
    rc = Exportieren(a.Projekt, a.CsvDatei, a.XlsxDatei, std::cerr, a.Dezimalpunkt);
  if (rc == 0 && !a.GpkgDatei.empty())
    rc = GeoPackageExportieren(a.Projekt, a.GpkgDatei, a.GpkgErgebnisse, a.Epsg, std::cerr);
  return rc;
}

int RegenBefehl(const TAufruf& a) {
  std::string fehler;
  if (!a.Gen.Schreibe(a.GenDatei, fehler)) {
    std::cerr << "t21: " << fehler << "\n";
    return 2;
  }
  std::cerr << "t21: synthetische Regenreihe geschrieben: " << a.GenDatei << "\n";
  return 0;
}

}  // namespace

#ifndef T21_BERICHT_PROGRAMM
// Empty when the build does not define this macro; the same holds for T21_BILD_PROGRAMM below.
#define T21_BERICHT_PROGRAMM ""
#endif
#ifndef T21_BILD_PROGRAMM
#define T21_BILD_PROGRAMM ""
#endif

int main(int argc, char** argv) {
  // The subcommands drawn with Qt are programs of their own.
  if (argc > 1 && std::string_view(argv[1]) == "report")
    return AnProgrammWeiterreichen("t21-bericht", T21_BERICHT_PROGRAMM, argc, argv, std::cerr);
  if (argc > 1 && std::string_view(argv[1]) == "bild")
    return AnProgrammWeiterreichen("t21-bild", T21_BILD_PROGRAMM, argc, argv, std::cerr);

  CLI::App app{"Tamkor21 – Nachweis und Langzeitsimulation für Entwässerungsnetze", "t21"};
  DeutscheHilfe(app);
  // Exactly one top-level subcommand is required.
  app.require_subcommand(1);
  TAufruf a;
  NachweisBefehle(app, a);
  SimulationsBefehle(app, a);
  EreignisBefehle(app, a);
  RegenUndExportBefehle(app, a);
  ImportBefehle(app, a);
  // These groups register their subcommands in their constructors and hold the bound values
  // themselves, so they must live until the dispatch below.
  TScriptBefehle scriptBefehle(app);
  TElementBefehle elementBefehle(app);
  TVariantenBefehl variantenBefehl(app);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // Every other parse error becomes one line from DeutscheFehlermeldung and exit code 2.
    std::cerr << "t21: " << DeutscheFehlermeldung(e) << "\n";
    return 2;
  }

  Format f = Format::Text;
  // a.Format was filled by whichever subcommand took --format, or it is still "text".
  FormatAusText(a.Format, f);
  // A CLI::App pointer tests true when its subcommand was parsed, and the first match decides
  // which command runs.
  if (*a.Beispiel) return BeispielBefehl(a, f);
  if (*a.Verify) {
    TM3Model m;
    if (!ProjektLaden(m, a.Projekt, std::cerr)) return 2;
    return NachweisAusgeben(m, f);
  }
  if (*a.Simulate) return SimulierenBefehl(a, f);
  if (*a.Ereignis) return EreignisBefehl(a);
  if (*a.Abgleich) return AbgleichBefehl(a);
  if (scriptBefehle.Gewaehlt()) return scriptBefehle.Ausfuehren(std::cout, std::cerr);
  if (elementBefehle.Gewaehlt()) return elementBefehle.Ausfuehren(std::cerr);
  if (variantenBefehl.Gewaehlt()) return variantenBefehl.Ausfuehren(std::cerr);
  // results with --sqlite writes a database, so this test must come before the plain results
  // display.
  if (*a.Results && !a.ErgebnisSqlite.empty())
    return ErgebnisseAlsDatenbank(a.ErgebnisDatei, a.ErgebnisProjekt, a.ErgebnisSqlite, std::cerr);
  if (*a.Results) return ZeigeErgebnisse(a.ErgebnisDatei, f, std::cout, std::cerr);
  if (*a.Exportieren) return ExportBefehl(a);
  if (*a.Importieren) return GebieteImportBefehl(a.Projekt, a.Gebiete, std::cout, std::cerr);
  if (*a.Convert) return Konvertieren(a.Projekt, a.NeuDatei, std::cout, std::cerr);
  if (*a.Regio) return Regio(a.RegioA, a.RegioL, a.RegioH, a.RegioCN, f, std::cout, std::cerr);
  if (*a.Regen) return RegenBefehl(a);
  return 0;
}
