// t21 varianten: long-term runs of variants of one project, each on a core
// of its own, and a summary of them all.
//
//   t21 varianten PROJEKT.T21 PLAN.csv [--von DATUM --bis DATUM] [--out ORDNER]
//                 [--jobs N] [--nur ZEILE]
//   t21 varianten --zusammenfassen ORDNER
//
// The plan is a table as spreadsheets save it (semicolons or tabs): its first
// row names the values a variant changes, "ELEMENT.SPALTE" (the column as
// `t21 element setze --feld` takes it, e.g. "RÜB Mitte.V"), and optionally
// "NAME"; every further row is a variant. A variant's run is the run of the
// project after its changes were made with `t21 element setze`. The plan,
// the variant's model and the summary are document/varianten's.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "document/varianten.h"

namespace CLI {
class App;
}

namespace t21 {

struct TVariantenOptionen {
  std::string Projekt, Plan;
  std::string Von, Bis;  // as t21 simulate takes them
  std::string Aus;       // folder of the summary and of each variant's results
  int Jobs = 0;          // variants side by side; 0: the cores there are
  int Nur = 0;           // the plan row to run alone (2 is the first variant); 0: all
};

// Runs the variants; 0 when all completed, 1 when one was refused or failed,
// 2 for an unusable project or plan, 130 when cancelled (Ctrl+C).
int VariantenRechnen(const TVariantenOptionen& o, std::ostream& err);

// Joins the summaries of the variants run alone (--nur) into the folder's
// summary files; 2 when the folder holds none.
int VariantenZusammenfassen(const std::string& ordner, std::ostream& err);

// Rain files named relative to the project are found beside it, as
// `t21 simulate` finds them.
void RegendateienNebenDemProjekt(TM3Model& m, const std::string& projekt);

// The subcommand "varianten" on app.
class TVariantenBefehl {
 public:
  explicit TVariantenBefehl(CLI::App& app);
  bool Gewaehlt() const;
  int Ausfuehren(std::ostream& err) const;

 private:
  CLI::App* FBefehl = nullptr;
  TVariantenOptionen FOpt;
  std::string FZusammenfassen;
};

}  // namespace t21
