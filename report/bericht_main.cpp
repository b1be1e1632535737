// t21-bericht: the verification report of a project, or the results report of
// saved simulation results (a .s21 file), as a PDF, headless.
// `t21 report` hands its arguments on to this program.
#include <CLI/CLI.hpp>
#include <QGuiApplication>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "report/bericht.h"
#include "report/eingabedaten.h"
#include "report/ergebnisbericht.h"
#include "report/zeichnungen.h"
#include "storage/projektdatei.h"
#include "storage/tabelle.h"
#include "tools/deutsch.h"
#include "tools/weiterreichen.h"

using namespace t21;

namespace {

// Upper-cases each byte of the extension, so "x.s21" and "x.S21" both count as results files. A
// path without an extension gives "" and so false. The cast to unsigned char keeps bytes above 127
// valid input for toupper.
bool IstErgebnisdatei(const std::string& datei) {
  std::string e = std::filesystem::path(datei).extension().string();
  for (char& c : e) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return e == ".S21";
}

// Whether the report can be written to ziel, tried before anything is drawn
// (a file created for the try is removed again); false with the message.
bool Schreibbar(const std::string& ziel, std::string& fehler) {
  namespace fs = std::filesystem;
  // The error_code overloads keep a failing filesystem query from throwing; is_directory then
  // reports false and the open below decides.
  std::error_code ec;
  if (fs::is_directory(ziel, ec)) {
    fehler = "Die Datei " + ziel + " kann nicht geschrieben werden: " + ziel + " ist ein Ordner.";
    return false;
  }
  // Whether the file was there before the trial open, so that only a file this check itself
  // created is removed again.
  const bool neu = !fs::exists(ziel, ec);
  {
    // Append mode creates a missing file but leaves an existing report's bytes untouched, so the
    // check never truncates it. The stream closes at the end of the block, before the removal.
    std::ofstream aus(ziel, std::ios::binary | std::ios::app);
    if (!aus) {
      fehler = "Die Datei " + ziel + " kann nicht geschrieben werden.";
      return false;
    }
  }
  if (neu) fs::remove(ziel, ec);
  return true;
}

// The results report of saved simulation results: PROJEKT_CDSReport.s21
// [--projekt PROJEKT.T21] -o ERGEBNISSE.pdf [--abschnitte 1;2;22].
int Ergebnisbericht(const std::string& datei, const std::string& projekt, const std::string& ziel,
                    const std::string& abschnitte) {
  // Exit codes as in main: 2 when loading or writing fails, 1 when the report was written but some
  // section names were unknown, 0 otherwise.
  TDataModule2 dm;
  std::vector<std::string> meldungen;
  if (!dm.Laden(datei, meldungen)) {
    for (const std::string& m : meldungen) std::cerr << "t21: " << m << "\n";
    return 2;
  }
  // The input echo where the results hold it (older results do not).
  TEingabedaten eingabe;
  // The echo tables are read from files beside the results, under the base LadeBasis gives. A
  // missing table file is skipped, so older results load with fewer tables; only an unreadable
  // file stops the report here.
  if (!eingabe.Laden(TDataModule2::LadeBasis(datei), meldungen)) {
    for (const std::string& m : meldungen) std::cerr << "t21: " << m << "\n";
    return 2;
  }
  TErgebnisberichtOptionen o;
  o.Weitere = eingabe.Gehaltene();
  std::vector<std::string> unbekannt;
  // Unknown section names are reported but do not stop the report. An empty --abschnitte keeps the
  // default sections; a non-empty list with no known name stops with 2.
  o.Abschnitte = AbschnitteAus(abschnitte, unbekannt);
  for (const std::string& u : unbekannt)
    std::cerr << "t21: Abschnitt \"" << u << "\" gibt es nicht\n";
  if (!abschnitte.empty() && o.Abschnitte.empty()) {
    std::cerr << "t21: keine Abschnitte zu drucken\n";
    return 2;
  }
  // The project is loaded only to check it and to print its file name, without directory or
  // extension, in the page head. The model itself is not handed on.
  if (!projekt.empty()) {
    TM3Model m;
    std::string basis = projekt;
    const std::string e = std::filesystem::path(projekt).extension().string();
    if (e == ".T21" || e == ".t21") basis = OhneEndung(projekt);
    const TLadeErgebnis l = A3_Laden(m, basis);
    if (!l.Ok) {
      std::cerr << "t21: " << l.Fehler << "\n";
      return 2;
    }
    o.Projekt = std::filesystem::path(basis).filename().string();
  }
  std::string fehler;
  const int seiten = ErgebnisberichtAlsPdf(dm, o, ziel, fehler);
  if (seiten < 0) {
    std::cerr << "t21: " << fehler << "\n";
    return 2;
  }
  std::cerr << "t21: Ergebnisbericht geschrieben: " << ziel << " (" << seiten << " Seiten)\n";
  return unbekannt.empty() ? 0 : 1;
}

}  // namespace

// Exit codes: 0 written, 1 written while some named elements were not found, 2 on any failure. A
// help request exits through app.exit.
int main(int argc, char** argv) {
  CLI::App app{
      "Schreibt den Bericht des vereinfachten Nachweises oder den Ergebnisbericht einer "
      "Langzeitsimulation als PDF",
      "t21 report"};
  DeutscheHilfe(app);
  std::string projekt, ziel, elemente, ergebnisProjekt, abschnitte, verfasser;
  bool a128 = false;
  app.add_option("projekt", projekt,
                 "Projektdatei (.T21) oder gespeicherte Simulationsergebnisse (NAME_CDSReport.s21)")
      ->required();
  app.add_option("-o,--out", ziel, "Zieldatei (.pdf)")->required();
  app.add_option("--elemente", elemente,
                 "die zu druckenden Elemente, durch Semikolon getrennt (sonst die Druckliste "
                 "des Projekts oder alle Elemente)");
  app.add_flag("--ohne-a128", a128, "A128-Ergebnisse ausblenden");
  app.add_option("--verfasser", verfasser,
                 "der Entwurfsverfasser: eine Textdatei oder ein Text, Zeilen \"Name: …\", "
                 "\"Strasse: …\", \"PLZ: …\", \"Ort: …\", \"Telefon: …\", \"Fax: …\", "
                 "\"E-Mail: …\" oder der Reihe nach, durch Zeilenumbruch oder \";\" getrennt");
  app.add_option("--projekt", ergebnisProjekt,
                 "zu Simulationsergebnissen: die Projektdatei (.T21) für den Seitenkopf");
  app.add_option("--abschnitte", abschnitte,
                 "zu Simulationsergebnissen: die Abschnitte nach Schlüssel, durch Semikolon "
                 "getrennt, 0 die Zusammenfassung (sonst die Zusammenfassung und alle)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "t21: " << DeutscheFehlermeldung(e) << "\n";
    return 2;
  }
  // The target is tried before any project is loaded or drawn, so a bad path fails at once.
  if (std::string fehler; !Schreibbar(ziel, fehler)) {
    std::cerr << "t21: " << fehler << "\n";
    return 2;
  }
  LaufzeitordnerVorbereiten();
  // Reports render without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt sees only the program name, so it interprets none of the command-line options. qargc must
  // outlive qapp, which keeps a reference to it.
  int qargc = 1;
  QGuiApplication qapp(qargc, argv);
  // On this path --elemente, --ohne-a128 and --verfasser are not used.
  if (IstErgebnisdatei(projekt)) return Ergebnisbericht(projekt, ergebnisProjekt, ziel, abschnitte);

  // A3_Laden takes the name without ".T21" or ".t21"; a path with any other extension is passed on
  // as it is.
  std::string basis = projekt;
  if (std::filesystem::path(projekt).extension() == ".T21" ||
      std::filesystem::path(projekt).extension() == ".t21")
    basis = OhneEndung(projekt);
  TM3Model m;
  const TLadeErgebnis e = A3_Laden(m, basis);
  if (!e.Ok) {
    std::cerr << "t21: " << e.Fehler << "\n";
    return 2;
  }
  // Splits on ';' and drops empty pieces: "A;;B;" gives A and B. An empty --elemente gives an
  // empty list and leaves the choice to Druckliste.
  std::vector<std::string> namen;
  std::istringstream ein(elemente);
  for (std::string n; std::getline(ein, n, ';');)
    if (!n.empty()) namen.push_back(n);
  std::vector<std::string> unbekannt;
  const auto liste = Druckliste(m, namen, &unbekannt);
  for (const auto& n : unbekannt)
    std::cerr << "t21: Element \"" << n << "\" nicht gefunden oder nicht druckbar\n";
  if (liste.empty()) {
    std::cerr << "t21: keine Elemente zu drucken\n";
    return 2;
  }
  TNachweisOptionen o;
  o.A128Ausblenden = a128;
  if (!verfasser.empty()) {
    std::string text = verfasser;
    std::error_code f;
    // An argument naming a regular file is read whole, in binary; anything else is taken as the
    // text itself.
    if (std::filesystem::is_regular_file(verfasser, f)) {
      std::ifstream ein(verfasser, std::ios::binary);
      std::ostringstream inhalt;
      inhalt << ein.rdbuf();
      // ein is in a failed state when the file could not be opened.
      if (!ein) {
        std::cerr << "t21: " << verfasser << ": Datei kann nicht gelesen werden\n";
        return 2;
      }
      text = inhalt.str();
    }
    o.Verfasser = VerfasserAusText(text);
  }
  o.Zeichnungen = BerichtZeichnungen(m);
  std::string fehler;
  const int seiten = BerichtAlsPdf(m, liste, ziel, fehler, o);
  if (seiten < 0) {
    std::cerr << "t21: " << fehler << "\n";
    return 2;
  }
  std::cerr << "t21: Bericht geschrieben: " << ziel << " (" << liste.size() << " Elemente, "
            << seiten << " Seiten)\n";
  return unbekannt.empty() ? 0 : 1;
}
