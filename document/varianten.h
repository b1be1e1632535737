// Variants of a project: a plan whose rows are variants and whose columns
// name the values they change ("ELEMENT.SPALTE", the column as
// `ElementFeldSetzen` takes it, e.g. "RÜB Mitte.V"), plus an optional
// "NAME"; each variant's long-term run on a copy of the project, side by
// side on worker threads (`TVariantenAuftrag`), and the summary of them
// all. `t21 varianten` and the application's window "Varianten" share it.
#pragma once

#include <atomic>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "document/auftrag.h"
#include "model/datum.h"
#include "simulation/ergebnisse.h"
#include "storage/tabelle.h"

namespace t21 {

class TDokument;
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

// The plan as its file holds it: the header's cells and every further
// non-empty row's cells with its row number (blank rows are skipped but
// counted). Cells are kept as written.
struct TPlanTabelle {
  std::vector<std::string> Kopf;
  struct TZeile {
    int Nr = 0;
    std::vector<std::string> Zellen;
  };
  std::vector<TZeile> Zeilen;
};

// The cells of a row, separated by trenner and trimmed; a cell in double
// quotes may hold the separator ("" stands for one quote).
std::vector<std::string> CsvZellen(const std::string& zeile, char trenner);

// Reads a plan (semicolons, else tabs; cells in double quotes may hold the
// separator). False with a German message naming file, row and column when
// the plan has no header, a header cell is neither NAME nor ELEMENT.SPALTE,
// or a row has more cells than the header.
bool PlanTabelleLesen(std::istream& in, const std::string& datei, TPlanTabelle& t,
                      std::string& fehler);
// Writes the plan with semicolons, as German spreadsheets save it; a cell
// that holds a semicolon, a quote or a line break is quoted.
void PlanSchreiben(const TPlanTabelle& t, std::ostream& out);
// Splits a header cell "ELEMENT.SPALTE" at its last point; false for NAME
// and for anything else.
bool PlanSpalteTeilen(const std::string& kopf, std::string& element, std::string& spalte);
// A value of the plan as the element dialog reads it: a value with a comma
// is read the German way ("1.500,5"); one with points only has a decimal
// point ("1.5" becomes "1,5").
std::string PlanZelleLesen(std::string zelle);
// The rows as variants, their values read with PlanZelleLesen; an empty
// cell leaves the value as the project has it. The table must have been
// read (or built) with a valid header.
std::vector<TVariante> PlanVarianten(const TPlanTabelle& t);
// PlanTabelleLesen, then PlanVarianten.
bool PlanLesen(std::istream& in, const std::string& datei, std::vector<TVariante>& plan,
               std::string& fehler);

// Whether every element and column of the plan exists in the model; else
// false with a German message naming the plan's row (1, the header) and
// column.
bool PlanPruefen(const TM3Model& m, const std::vector<TVariante>& plan, const std::string& datei,
                 std::string& fehler);

// A value typed for the plan's cell of element.spalte, checked as the
// element's dialog checks it (numbers the German way and within the field's
// range, storage/zahleingabe.h). True with the value as the plan keeps it
// (a number with a decimal comma and without thousands points, so that the
// plan reads it back as the same number; other values trimmed); false with
// a German message naming the field.
bool PlanWert(const TM3Model& m, const std::string& element, const std::string& spalte,
              const std::string& text, std::string& wert, std::string& meldung);

// ------------------------------------------------------------------ summary

// The tables of the summary; each row begins with the plan's row ("Zeile")
// and the variant's name ("Variante").
enum class TVariantenTafel { Laeufe, Bauwerke, Bewertung, Bilanz };
inline constexpr int kVariantenTafeln = 4;
inline constexpr const char* kVariantenTafelName[kVariantenTafeln] = {"Laeufe", "Bauwerke",
                                                                      "Bewertung", "Bilanz"};

struct TVariantenZusammenfassung {
  std::vector<std::unique_ptr<TTabelle>> Tafeln;
  TVariantenZusammenfassung();
  TTabelle& operator[](TVariantenTafel t) { return *Tafeln[static_cast<size_t>(t)]; }
  const TTabelle& operator[](TVariantenTafel t) const { return *Tafeln[static_cast<size_t>(t)]; }
  // Appends the rows of another summary.
  void Anfuegen(const TVariantenZusammenfassung& z);
};

// The result of a variant's run in words: 0 "abgeschlossen", 130
// "abgebrochen", 1 "abgewiesen", else "fehlerhaft".
std::string VariantenErgebnistext(int code);

// What the summary takes of a variant's run (code as t21 simulate exits,
// meldung why it did not complete): its row in "Laeufe" and, for a
// completed run, per structure and year (and the mean of the years) the
// overflow events, volumes and hours, per discharge point the verdicts and
// the volume balance of the sealed areas.
void VarianteZusammenfassen(const TVariante& v, int code, const std::string& meldung,
                            const TDataModule2& dm, TVariantenZusammenfassung& z);

// ------------------------------------------------------------------- runs

// Makes the variant's changes on d (each as `t21 element setze` makes it,
// one commit) and returns the model to run: a copy through the project
// file's form, named like d's project, as `t21 simulate` would open the
// saved project. Null with a German message naming the plan's row and
// column when a change is refused.
std::unique_ptr<TM3Model> VariantenModell(TDokument& d, const TVariante& v, std::string& meldung);

// How far a job of variants is: variants ended, of how many.
struct TVariantenStand {
  int Erledigt = 0, Anzahl = 0;
};

// The variants of a plan as a job: the project is copied when the job is
// made; each variant runs on a copy of that with its changes, several side
// by side on threads of the job's own. The result is the summary of the
// variants that ran, in the plan's order (those a cancel kept from starting
// are missing). BeiStand reports each variant's end.
class TVariantenAuftrag : public TAuftrag<TVariantenZusammenfassung, TVariantenStand> {
 public:
  // jobs: variants side by side; 0: the cores there are.
  TVariantenAuftrag(const TDokument& d, std::vector<TVariante> plan, TDateTime von, TDateTime bis,
                    int jobs = 0);
  // Cancels the variants still going and waits for them.
  ~TVariantenAuftrag();

  // Running variants stop within a simulated day when the job is cancelled,
  // the others do not start.
  bool Starte();
  int Anzahl() const { return static_cast<int>(FPlan.size()); }
  int Jobs() const { return FJobs; }
  // Variants ended so far, and the share of the whole plan done (0..100).
  int Erledigt() const { return FErledigt.load(); }
  int Prozent() const;

 private:
  struct TLauf;
  TVariantenZusammenfassung Rechne(const TM3Model& kopie);
  void Variante(const TM3Model& kopie, size_t i, std::mutex& kopieren);

  std::vector<TVariante> FPlan;
  TDateTime FVon = 0, FBis = 0;
  int FJobs = 1;
  std::vector<std::unique_ptr<TLauf>> FLaeufe;
  std::atomic<int> FErledigt{0};
};

}  // namespace t21
