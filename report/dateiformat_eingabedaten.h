// The files of a run's input echo (report/eingabedaten.h): the tables saved
// beside the results, one XML data packet each (base + "_" + table name +
// ".xml"), with their columns and the columns' heads in the results report.
// The echo's format, apart from the code that fills, reads and prints it.
#pragma once

#include <string_view>
#include <vector>

#include "storage/tabelle.h"

namespace t21 {

namespace eingabeformat {

// The tables in the order of Eingabetabellen().
enum : int {
  kSystem,
  kKEZTW,
  kKEZRW,
  kKEZC,
  kTWGL,
  kFWGL,
  kFlaechen,
  kBauwerke,
  kOMAETA,
  kKLGETA,
  kESTHydrologie,
  kESTHydraulik,
  kESTGuete,
  kWBP,
  kWBP1,
  kScripts,
  kAEO,
  kHRU,
  kAnzahl
};

}  // namespace eingabeformat

// A column of the echo, and its head in the results report and the window
// (the meaning and the unit), where it has one of its own.
struct TEingabespalte {
  const char* Name;
  TFeldTyp Typ;
  const char* Kopf = nullptr;  // nullptr: the heads of every table apply
  const char* Einheit = "";
};
// A table of the echo. Its columns come after "Element" (and "Typ" where the
// kinds differ); the names of the values are those of the project tables,
// so they read as in the element dialogs' tables. The hydrograph tables have
// no columns here: theirs are those of the project's hydrograph tables.
struct TEingabetabelle {
  const char* Name;
  std::vector<TEingabespalte> Spalten;
};

const std::vector<TEingabetabelle>& Eingabetabellen();
// The column of a table of the echo (names spelt exactly), or nullptr.
const TEingabespalte* Eingabespalte(std::string_view tabelle, std::string_view spalte);

}  // namespace t21
