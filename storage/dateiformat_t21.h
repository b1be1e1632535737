// The project file ".T21": its tables and columns (the drawing's settings
// record MOD, a row SHP per shape, the element record HYD of a network
// shape with the records of its kind nested in it), and which record of
// the file each element kind keeps its values in. The names are the
// format's and are not to be changed: files of every release read them.
#pragma once

#include <cstddef>
#include <memory>

#include "cad/arten.h"
#include "storage/tabelle.h"

namespace t21 {

// Characters of the shape's value text Val (its column's width).
inline constexpr size_t kValBreite = 512;

// The rain intensities of the series record KOS after its name, 5 minutes
// to 72 hours (the 72 hours once more as R4320, which R72h does not hold).
inline constexpr const char* kKosSpalten[18] = {"R5m",  "R10m", "R15m", "R20m", "R30m", "R45m",
                                                "R60m", "R90m", "R2h",  "R3h",  "R4h",  "R6h",
                                                "R9h",  "R12h", "R18h", "R24h", "R48h", "R72h"};

// The packet's columns. valLang: the shape table has the column ValLang,
// the whole vertex list of a polyline too long for Val. Only a packet that
// needs it carries it, so the file of a drawing without such a polyline
// keeps its columns. The records of the element kinds (DateiSatz) hold the
// columns files of every release have, in their order, and after them a
// column for every value the kind's descriptors keep in the file that those
// lack (DateiSpalten), so that a new value needs no entry here.
std::shared_ptr<const TSchema> ProjektdateiSchema(bool valLang);

// Where an element kind keeps its values in the file: the record nested in
// its element record (Satz, its values described by the project table
// Tabelle's field descriptors) and, for the discharge point and the
// measure, the record nested in that one for the kind's own values (Unter,
// described by UnterTabelle).
struct TDateiSatz {
  const char* Satz;
  const char* Tabelle;
  const char* Unter = nullptr;
  const char* UnterTabelle = nullptr;
};
// Null for a kind without a record of its own (the treatment plant keeps
// only quality records; surface areas, sub-areas and infiltration
// facilities their named values and sub-areas).
const TDateiSatz* DateiSatz(TElementTyp art);

}  // namespace t21
