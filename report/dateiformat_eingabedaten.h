// The files of a run's input echo (report/eingabedaten.h): the tables saved
// beside the results, one XML data packet each (base + "_" + table name +
// ".xml"), with their columns. The echo's format, apart from the code that
// fills and reads it.
#pragma once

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

struct TEingabespalte {
  const char* Name;
  TFeldTyp Typ;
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

}  // namespace t21
