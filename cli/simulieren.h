// The simulate command: a long-term run with progress on a terminal and a
// clean cancel on Ctrl+C, its result tables written to files and shown; the
// results command shows the stored results of an earlier run.
#pragma once

#include <atomic>
#include <ostream>
#include <string>

#include "cli/ausgabe.h"
#include "model/network.h"
#include "simulation/ergebnisse.h"
#include "simulation/lauf.h"

namespace t21 {

struct TSimulierOptionen {
  std::string Von, Bis;  // dates as the user typed them; empty: from the rain series
  std::string Aus;       // folder of the result files; empty: none written
  std::string Sqlite;    // SQLite database of the result tables; empty: none written
  // Name of the result files (Name_CDSReport.s21, ...); empty: the project's.
  std::string Basis;
  Format Ausgabe = Format::Text;
  bool Fortschritt = false;  // progress bar on stderr
  int Threads = 0;           // threads of the step; 0: the cores there are
  // Where the run reports the percentage of its balance period done (for a
  // caller that shows the progress of several runs); null: nowhere.
  std::atomic<int>* Prozent = nullptr;
};

// Runs the simulation of m; returns the exit code (0 completed, 1 refused by
// the checks, 2 unusable input or result files not written, 130 cancelled).
int Simuliere(TM3Model& m, const TSimulierOptionen& o, std::ostream& out, std::ostream& err);

// The run of Simuliere without showing the results and without clearing a
// cancel asked for before: the same exit code, the result tables moved into
// dm, the result files written as --out writes them, messages on err.
int SimuliereLauf(TM3Model& m, const TSimulierOptionen& o, TDataModule2& dm, std::ostream& err);

// Writes result tables in the chosen format: as text the messages, the run
// report and the assessment of the discharge points; as tsv and json every
// table (json: one object keyed by table name, rows keyed by column name,
// numbers in full precision, dates ISO 8601).
void SchreibeErgebnisse(const TDataModule2& dm, Format f, std::ostream& out);

// Shows the stored results whose entry file is datei (..._CDSReport.s21);
// the exit code is 2 when they cannot be loaded.
int ZeigeErgebnisse(const std::string& datei, Format f, std::ostream& out, std::ostream& err);

// Whether bis lies after von; otherwise the cause on err ("Simulations-Ende
// <= Simulationsanfang!" with both times), so the command refuses before
// computing anything (exit code 2).
bool ZeitraumGueltig(TDateTime von, TDateTime bis, std::ostream& err);

// Asks the running simulations to stop (from a signal handler: only sets a
// flag), and whether that was asked since the last Simuliere began.
void SimulationAbbrechen();
bool SimulationAbbruchVerlangt();

}  // namespace t21
