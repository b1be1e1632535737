// The command line in German: the help's headings and the help flag of the
// command-line library, and its parse errors in German words.
#pragma once

#include <CLI/CLI.hpp>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace t21 {

// The library's formatter with German headings and value names.
class TDeutschesFormat : public CLI::Formatter {
 public:
  TDeutschesFormat() {
    const std::pair<const char*, const char*> labels[] = {
        {"Usage", "Aufruf"},        {"OPTIONS", "OPTIONEN"}, {"SUBCOMMAND", "BEFEHL"},
        {"SUBCOMMANDS", "BEFEHLE"}, {"REQUIRED", "PFLICHT"}, {"Positionals", "Argumente"},
        {"Env", "Umgebung"},        {"Needs", "braucht"},    {"Excludes", "schließt aus"},
    };
    for (const auto& [englisch, deutsch] : labels) label(englisch, deutsch);
    column_width(34);
  }
  // The default group of options (every help flag is in it).
  std::string make_group(std::string group, bool positional,
                         std::vector<const CLI::Option*> opts) const override {
    if (group == "Options") group = "Optionen";
    return CLI::Formatter::make_group(group, positional, opts);
  }
  // Value names: INT, FLOAT, ranges and sets of allowed values.
  std::string make_option_opts(const CLI::Option* opt) const override {
    static const std::pair<std::regex, const char*> ersatz[] = {
        {std::regex("(INT|FLOAT):(INT|FLOAT) in \\[(\\S+) - (\\S+)\\]"), "$1 ($3 bis $4)"},
        {std::regex("(INT|FLOAT|TEXT):POSITIVE"), "$1 (positiv)"},
        {std::regex("TEXT:(\\{[^}]*\\})"), "TEXT aus $1"},
        {std::regex("(INT|FLOAT):(\\{[^}]*\\})"), "$1 aus $2"},
        {std::regex("\\bU?INT\\b"), "GANZZAHL"},
        {std::regex("\\bFLOAT\\b"), "ZAHL"},
    };
    std::string s = CLI::Formatter::make_option_opts(opt);
    for (const auto& [muster, neu] : ersatz) s = std::regex_replace(s, muster, neu);
    return s;
  }
};

// Sets the German help on app; call it before adding options and
// subcommands (they take the help flag, the group and the formatter of
// their parent when they are made).
inline void DeutscheHilfe(CLI::App& app) {
  app.set_help_flag("-h,--help", "zeigt diese Hilfe und beendet das Programm");
  app.group("Befehle");
  app.formatter(std::make_shared<TDeutschesFormat>());
}

// A parse error of the command-line library in German; a message it does
// not know is kept behind a German lead-in.
inline std::string DeutscheFehlermeldung(const CLI::Error& e) {
  const std::string text = e.what();
  if (text == "A subcommand is required")
    return "Ein Befehl fehlt (t21 --help zeigt alle Befehle).";
  struct TMuster {
    const char* muster;
    const char* ersatz;
  };
  static const TMuster muster[] = {
      {"^The following argument was not expected: (.*)$", "Unerwartete Angabe: $1"},
      {"^The following arguments were not expected: (.*)$", "Unerwartete Angaben: $1"},
      {"^(.*) is required$", "$1 muss angegeben werden"},
      {"^Could not convert: (.*) = (.*)$", "$1: \"$2\" ist kein gültiger Wert"},
      {"^The value (.*) is not an allowed value for (.*)$", "$2: $1 ist nicht zulässig"},
      // A positive number: the range up to the largest double.
      {"^(.*): Value (.*) not in range 0(\\.0*)? to 1797693\\d{302}(\\.0*)?$",
       "$1: $2 ist keine positive Zahl"},
      {"^(.*): Value (.*) not in range (.*) to (.*)$",
       "$1: $2 liegt nicht im zulässigen Bereich von $3 bis $4"},
      {"^(.*): Value (.*) could not be converted.*$", "$1: \"$2\" ist keine Zahl"},
      {"^(.*): (.*) not in (\\{.*\\})$", "$1: \"$2\" ist nicht zulässig, erlaubt: $3"},
      {"^(.*): Failed parsing (.*) as a .*$", "$1: \"$2\" ist kein gültiger Wert"},
      {"^Expected exactly (\\d+) arguments? to (.*), got (\\d+)$",
       "$2 erwartet genau $1 Angabe(n), erhalten: $3"},
      {"^Expected at least (\\d+) arguments? to (.*), got (\\d+)$",
       "$2 erwartet mindestens $1 Angabe(n), erhalten: $3"},
      {"^(.*): (\\d+) required (.*) missing$", "$1: es fehlt ein Wert"},
      {"^(.*): too many inputs for a flag$", "$1: ein Schalter nimmt keinen Wert"},
      {"^(.*): Should be true/false or a number$", "$1: erwartet true, false oder eine Zahl"},
      {"^(.*) requires (.*)$", "$1 verlangt auch $2"},
      {"^(.*) excludes (.*)$", "$1 und $2 schließen einander aus"},
      {"^(.*): Too many positional arguments.*$", "$1: zu viele Argumente"},
  };
  for (const TMuster& m : muster) {
    const std::regex r(m.muster);
    if (std::regex_match(text, r)) return std::regex_replace(text, r, m.ersatz);
  }
  return "Ungültiger Aufruf (" + text + ")";
}

}  // namespace t21
