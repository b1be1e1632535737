// The command line speaks German: the help of a program with subcommands
// and the parse errors of the command-line library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/deutsch.h"

using namespace t21;

namespace {

// A CLI11 program with one subcommand and options checked by range, membership and sign. It is
// used both to render help and to turn parse errors into German messages.
struct Programm {
  CLI::App app{"Prüfprogramm", "t21"};
  std::string projekt, format = "text";
  int threads = 1;
  double zoom = 1;
  Programm() {
    // The help of the subcommand added below is also expected in German, so these settings must
    // reach subcommands added after this call.
    DeutscheHilfe(app);
    // Exactly one subcommand is required, so an empty argument list fails with "Ein Befehl fehlt".
    app.require_subcommand(1);
    auto* s = app.add_subcommand("simulate", "Langzeitsimulation");
    s->add_option("projekt", projekt, "Projektdatei")->required();
    s->add_option("--threads", threads, "Threads")->check(CLI::Range(1, 256));
    s->add_option("--format", format, "Ausgabeformat")->check(CLI::IsMember({"text", "json"}));
    s->add_option("--zoom", zoom, "Maßstab")->check(CLI::PositiveNumber);
  }
  // The message of parsing these arguments; "" when they parse.
  std::string Fehler(std::vector<std::string> args) {
    // The program name goes first as argv[0], so the cases list only the real arguments.
    args.insert(args.begin(), "t21");
    std::vector<char*> argv;
    // argv points into the strings in args. args is a local here, so it outlives the parse call.
    for (std::string& a : args) argv.push_back(a.data());
    try {
      app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& e) {
      // Any parse failure comes back as its German message instead of propagating.
      return DeutscheFehlermeldung(e);
    }
    return "";
  }
};

// Looks for words from CLI11's default English texts. "required", "expected" and "convert" also
// catch untranslated error messages.
bool Englisch(const std::string& s) {
  for (const char* w :
       {"Usage", "Options", "OPTIONS", "Print this help", "SUBCOMMAND", "Subcommands", "REQUIRED",
        "Positionals", "required", "expected", "Value ", "not in", "convert"})
    if (s.find(w) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(CliDeutsch, HilfeOhneEnglisch) {
  Programm p;
  const std::string hilfe = p.app.help();
  EXPECT_NE(hilfe.find("Aufruf: t21 [OPTIONEN] BEFEHL"), std::string::npos) << hilfe;
  EXPECT_NE(hilfe.find("Optionen:"), std::string::npos) << hilfe;
  EXPECT_NE(hilfe.find("Befehle:"), std::string::npos) << hilfe;
  EXPECT_NE(hilfe.find("zeigt diese Hilfe und beendet das Programm"), std::string::npos);
  EXPECT_FALSE(Englisch(hilfe)) << hilfe;
  // A subcommand's help takes the same words.
  const std::string sub = p.app.get_subcommand("simulate")->help();
  EXPECT_NE(sub.find("Argumente:"), std::string::npos) << sub;
  EXPECT_NE(sub.find("PFLICHT"), std::string::npos) << sub;
  // The range check is shown after the type name as "(1 bis 256)".
  EXPECT_NE(sub.find("--threads GANZZAHL (1 bis 256)"), std::string::npos) << sub;
  EXPECT_NE(sub.find("--format TEXT aus {text,json}"), std::string::npos) << sub;
  EXPECT_NE(sub.find("zeigt diese Hilfe"), std::string::npos) << sub;
  EXPECT_FALSE(Englisch(sub)) << sub;
}

TEST(CliDeutsch, FehlerAufDeutsch) {
  struct Fall {
    std::vector<std::string> args;
    std::string meldung;
  } faelle[] = {
      {{}, "Ein Befehl fehlt (t21 --help zeigt alle Befehle)."},
      {{"simulate"}, "projekt muss angegeben werden"},
      {{"simulate", "a.T21", "b.T21"}, "Unerwartete Angabe: b.T21"},
      {{"simulate", "a.T21", "--threads", "0"},
       "--threads: 0 liegt nicht im zulässigen Bereich von 1 bis 256"},
      {{"simulate", "a.T21", "--threads", "x"},
       "--threads: x liegt nicht im zulässigen Bereich von 1 bis 256"},
      {{"simulate", "a.T21", "--format", "xml"},
       "--format: \"xml\" ist nicht zulässig, erlaubt: {text,json}"},
      {{"simulate", "a.T21", "--threads"}, "--threads: es fehlt ein Wert"},
      {{"simulate", "a.T21", "--zoom", "-1"}, "--zoom: -1 ist keine positive Zahl"},
      {{"simulate", "a.T21"}, ""},
  };
  // Each case uses a new Programm, so no value from an earlier parse remains. A non-number such as
  // "x" for --threads gets the same range message as 0.
  for (const Fall& f : faelle) {
    Programm p;
    const std::string m = p.Fehler(f.args);
    EXPECT_EQ(m, f.meldung);
    EXPECT_FALSE(Englisch(m)) << m;
  }
}
