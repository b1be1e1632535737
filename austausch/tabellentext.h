// Tables as text for tools: JSON texts and numbers, and the result tables of
// a run as one JSON object or as tab-separated lines. What t21 simulate and
// t21 results print with --format json|tsv, and what the application's
// tests compare a run of the simulation window with.
#pragma once

#include <ostream>
#include <string>

#include "simulation/ergebnisse.h"

namespace t21 {

// A text as JSON text, in quotes. JSON text is UTF-8: a byte that begins no
// well-formed sequence (a text of an older, Latin-1 file) is taken as the
// Latin-1 character it stands for.
std::string JsonText(const std::string& s);
// A number in full precision ("%.17g"); "null" for one that is not finite.
std::string JsonZahl(double v);

// Every result table of dm as one object keyed by table name, its rows as
// objects keyed by column name: numbers in full precision, dates ISO 8601,
// switches true/false, empty values null.
void ErgebnistabellenAlsJson(const TDataModule2& dm, std::ostream& out);
// Every result table of dm as tab-separated lines, each beginning with the
// table's name: first the column names, then one line per row (tabs and line
// breaks in texts become blanks).
void ErgebnistabellenAlsTsv(const TDataModule2& dm, std::ostream& out);

}  // namespace t21
