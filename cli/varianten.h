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
// project after its changes were made with `t21 element setze`.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace t21 {

class TM3Model;

// One change of a variant: the element's field and the text of its value as
// the element dialog reads it (German number).
struct TVariantenAenderung {
  std::string Element, Spalte, Wert;
};

struct TVariante {
  int Zeile = 0;     // row of the plan (the first variant is row 2)
  std::string Name;  // from the column NAME, else "Zeile N"
  std::vector<TVariantenAenderung> Aenderungen;
};

// The plan's rows as variants. Values take a decimal comma or point (a
// value with a comma is read the German way, "1.500,5"; one with points only
// has a decimal point, "1.5"); an empty cell leaves the value as the project
// has it. False with a German message (naming file, row and column) when
// the plan has no header or a column is neither NAME nor ELEMENT.SPALTE.
bool PlanLesen(std::istream& in, const std::string& datei, std::vector<TVariante>& plan,
               std::string& fehler);

// Whether every element and column of the plan exists in the model; else
// false with a German message naming the plan's row (1, the header) and
// column.
bool PlanPruefen(const TM3Model& m, const std::vector<TVariante>& plan, const std::string& datei,
                 std::string& fehler);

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
