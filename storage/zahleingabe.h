// Numbers typed by the user, read the German way, and checked against the
// range of the field they are meant for. Pure functions: each gives the
// value or a German message that says why it is refused; nothing is shown
// and nothing is stored here. The dialogs, the command line and scripts
// that change a project go through these, so a number is read and refused
// the same way everywhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "storage/felder.h"

namespace t21 {

// Why an entry is refused.
enum class TEingabeFehler {
  Keiner,
  Leer,               // nothing typed
  KeineZahl,          // not a number
  Dezimalpunkt,       // "1.5": a decimal point where the comma belongs
  KeineGanzzahl,      // a fraction for a whole-number field
  AusserhalbBereich,  // outside the field's accepted range
};

struct TZahlEingabe {
  std::optional<double> Wert;  // the accepted value
  TEingabeFehler Fehler = TEingabeFehler::Keiner;
  std::string Meldung;  // German, names the field when there is one; empty when accepted
  bool Ok() const { return Wert.has_value(); }
};

// A number as the program writes it on screen: thousands points, decimal
// comma, an optional sign ("+", "-" or the typographic minus) and an
// exponent ("1,5e3"); blanks around it are ignored. "1.500" is 1500,
// "1.500,25" is 1500,25, "1,5" is 1,5. A point that is no thousands point
// ("1.5", "1.50", "1234.5") is refused with the hint to write the decimal
// comma; anything else that is not a finite number is refused.
TZahlEingabe LiesZahlDeutsch(std::string_view text);

// A number written the way LiesZahlDeutsch reads it, with as few decimals
// as give the same value back ("1.500,25", "-5", "0,05").
std::string ZahlDeutsch(double v);

// Whether a column's quantity cannot be negative: areas, inhabitants and
// densities, flows and rain rates, volumes, concentrations, times and
// frequencies, lengths, coefficients and shares, water temperatures. Heights
// above sea level, coordinates, oxygen deficits (a supersaturated water has
// a negative one), identifiers and indices may be. Every number column of
// the project tables is decided in one table (storage/zahleingabe.cpp);
// unknown columns may be negative.
bool NichtNegativ(std::string_view tabelle, std::string_view spalte);
// The kind of quantity a number column holds as decided there ("Fläche",
// "Höhe", ...), or "" for a column that is not decided.
std::string GroesseVon(std::string_view tabelle, std::string_view spalte);

// The accepted range of a field: its limits, and 0 as the lower bound where
// it has none and its quantity cannot be negative.
struct TZulaessig {
  std::optional<double> Min, Max;
};
TZulaessig ZulaessigerBereich(const TFeldBeschreibung& f);
// The range as the messages write it: "0 … 1.000.000 E/ha", "bis 3.000 m + NN",
// "ab 1", "" for none.
std::string BereichText(const TFeldBeschreibung& f);

// A value for the field: finite, whole for an Integer column, within
// ZulaessigerBereich. Refused: "Einwohnerdichte ED: -5 liegt außerhalb des
// zulässigen Bereichs 0 … 1.000.000 E/ha."
TZahlEingabe PruefeBereich(const TFeldBeschreibung& f, double wert);
// LiesZahlDeutsch, then PruefeBereich; every message begins with the
// field's label.
TZahlEingabe LiesFeldwert(const TFeldBeschreibung& f, std::string_view text);

}  // namespace t21
