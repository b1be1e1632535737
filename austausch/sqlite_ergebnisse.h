// The result tables of a run as an SQLite database, for queries with SQL,
// spreadsheets or Python.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "simulation/ergebnisse.h"

namespace t21 {

class TM3Model;

// Where an element lies and what it is (the table "elemente").
struct TElementLage {
  std::string Name, Typ;
  // Easting, northing and ground level as entered; absent when the element
  // has none (all three zero).
  bool MitKoordinaten = false;
  double RW = 0, HW = 0, Gelaende = 0;
  std::string Strasse;
  double X = 0, Y = 0;     // position in the drawing (middle of the shape)
  bool AusModell = false;  // false: only its name and kind are known (from the results)
};

// The row of the table "lauf".
struct TLaufAngaben {
  std::string Projekt;
  std::string Von, Bis;  // ISO 8601; empty when unknown
  std::string Programmversion;
  std::string Zeitpunkt;  // ISO 8601, when the run was made (or its results stored)
};

// The element shapes of a model in flow order with their location.
std::vector<TElementLage> ElementLagen(const TM3Model& m);
// The elements a set of results names (without a model): name and kind from
// the result tables' element columns, in the order they first appear.
std::vector<TElementLage> ElementeAusErgebnissen(const TDataModule2& dm);
// The balancing period of a run as its report states it (ISO 8601).
void ZeitraumAusBericht(const TDataModule2& dm, std::string& von, std::string& bis);
// The program's version, for the table "lauf".
std::string Programmversion();
// A time in ISO 8601, in the machine's local time.
std::string ZeitpunktIso(std::time_t t);

// Writes every result table as a typed SQL table of the same name (REAL,
// INTEGER, TEXT; Boolean as INTEGER 0/1; times as ISO 8601 text), the
// tables "elemente" and "lauf", in one transaction into a new file that
// replaces datei only when it is complete. False with a German message
// naming the file and the cause; datei is then as it was.
bool SchreibeErgebnisseSqlite(const TDataModule2& dm, const std::vector<TElementLage>& elemente,
                              const TLaufAngaben& lauf, const std::string& datei,
                              std::string& fehler);

}  // namespace t21
