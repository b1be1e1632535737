/*
 * Runs many variants of one project side by side and collects their summaries. PlanVorbereiten
 * reads and checks the plan. VariantenLaufen then hands its rows to worker threads; each calls
 * VarianteRechnen, which builds the variant model and runs SimuliereLauf on a single thread.
 * LaeufeAbschliessen joins the per-variant summaries into Varianten.json, CSV and XLSX files and
 * sets the exit code. Each variant's state lives in a TVariantenLauf whose atomics the progress
 * loop reads while the worker writes them. With --nur a row runs alone and is written as
 * Variante_NNNN files, which VariantenZusammenfassen later merges.
 */
#include "cli/varianten.h"

#include <sys/resource.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "cli/ausgabe.h"
#include "cli/simulieren.h"
#include "document/dokument.h"
#include "model/network.h"
#include "model/regen.h"
#include "storage/export_xlsx.h"
#include "storage/projektdatei.h"

namespace t21 {

namespace {

namespace fs = std::filesystem;

// 17 significant digits let any double be read back to the same value, so the CSV and JSON round
// trips lose nothing.
std::string Zahl17(double x) {
  char b[40];
  std::snprintf(b, sizeof b, "%.17g", x);
  return b;
}

// A cell for a CSV file as German spreadsheets read it: decimal comma,
// quoted where it holds the separator or a quote.
std::string CsvZelle(const TFeld& f, const TWert& w) {
  std::string s;
  // Floats use a decimal comma, which needs no quoting because ';' is the separator: 2.5 becomes
  // 2,5. A null float takes the text path instead.
  if (f.Typ == TFeldTyp::Float && !IstNull(w)) {
    s = Zahl17(AlsZahl(w));
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
  }
  s = AlsText(w);
  if (s.find_first_of(";\"\n") == std::string::npos) return s;
  // Quotes inside the text are doubled: a"b becomes "a""b".
  std::string q = "\"";
  for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// A header of the schema's field names, then one line per row, all joined by ';'.
void CsvSchreiben(const TTabelle& t, std::ostream& out) {
  const TSchema& s = t.Schema();
  for (size_t i = 0; i < s.Felder.size(); ++i) out << (i ? ";" : "") << s.Felder[i].Name;
  out << "\n";
  for (int r = 0; r < t.Anzahl(); ++r) {
    for (int c = 0; c < t.Spalten(); ++c)
      out << (c ? ";" : "") << CsvZelle(s.Felder[static_cast<size_t>(c)], t.Wert(r, c));
    out << "\n";
  }
}

// Reads what CsvSchreiben wrote back into t (the header is skipped).
void CsvLesen(std::istream& in, TTabelle& t) {
  std::string zeile;
  bool kopf = true;
  while (std::getline(in, zeile)) {
    if (kopf) {
      kopf = false;
      continue;
    }
    // Lines of only whitespace are skipped, so a trailing blank line adds no row.
    if (zeile.find_first_not_of(" \t\r\n") == std::string::npos) continue;
    const std::vector<std::string> z = CsvZellen(zeile, ';');
    // A row is appended for every data line. Cells beyond the table's columns are ignored, and
    // columns without a cell keep whatever Anhaengen put in them.
    const int n = t.Anhaengen();
    for (int c = 0; c < t.Spalten() && static_cast<size_t>(c) < z.size(); ++c) {
      const TFeld& f = t.Schema().Felder[static_cast<size_t>(c)];
      std::string w = z[static_cast<size_t>(c)];
      if (f.Typ == TFeldTyp::Float) {
        // Undoes CsvZelle's decimal comma. strtod and atoi give 0 for a cell they cannot read (an
        // empty one, say), so such a cell becomes 0 rather than null.
        std::replace(w.begin(), w.end(), ',', '.');
        t.Setze(n, c, TWert(std::strtod(w.c_str(), nullptr)));
      } else if (f.Typ == TFeldTyp::Integer) {
        t.Setze(n, c, TWert(static_cast<int32_t>(std::atoi(w.c_str()))));
      } else {
        t.Setze(n, c, TWert(w));
      }
    }
  }
}

// The summary of one variant as a JSON object: its run, then the rows of
// the other tables without the two leading columns.
std::string JsonObjekt(const TVariantenZusammenfassung& z) {
  std::ostringstream o;
  // Only row 0 of the run table is read: the summary of one variant is taken to hold a single run.
  const TTabelle& l = z[TVariantenTafel::Laeufe];
  auto wert = [](const TFeld& f, const TWert& w) {
    // JSON has no NaN or infinity, so non-finite floats are written as null.
    if (f.Typ == TFeldTyp::Float) return std::isfinite(AlsZahl(w)) ? Zahl17(AlsZahl(w)) : "null";
    if (f.Typ == TFeldTyp::Integer) return std::to_string(AlsGanzzahl(w));
    return JsonText(AlsText(w));
  };
  o << "{";
  for (int c = 0; c < l.Spalten(); ++c)
    o << (c ? "," : "") << JsonText(l.Schema().Felder[static_cast<size_t>(c)].Name) << ":"
      << wert(l.Schema().Felder[static_cast<size_t>(c)], l.Wert(0, c));
  for (int t = 1; t < kVariantenTafeln; ++t) {
    const TTabelle& x = z[static_cast<TVariantenTafel>(t)];
    o << ",\n" << JsonText(kVariantenTafelName[t]) << ":[";
    for (int r = 0; r < x.Anzahl(); ++r) {
      o << (r ? ",\n" : "\n") << "{";
      for (int c = 2; c < x.Spalten(); ++c)
        o << (c > 2 ? "," : "") << JsonText(x.Schema().Felder[static_cast<size_t>(c)].Name) << ":"
          << wert(x.Schema().Felder[static_cast<size_t>(c)], x.Wert(r, c));
      o << "}";
    }
    o << "]";
  }
  o << "}";
  return o.str();
}

// Writes to datei + ".tmp" and renames that over datei, so a reader never finds a half-written
// file. The stream is closed at the end of the inner block, before the rename.
bool TextSchreiben(const fs::path& datei, const std::string& text, std::string& fehler) {
  const fs::path tmp = datei.string() + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary);
    f << text;
    if (!f) {
      fehler = "Die Datei " + datei.string() + " konnte nicht geschrieben werden.";
      return false;
    }
  }
  std::error_code ec;
  fs::rename(tmp, datei, ec);
  if (ec) fehler = "Die Datei " + datei.string() + " konnte nicht geschrieben werden.";
  return !ec;
}

// The summary files: basis + ".json" and per table basis + "_T.csv" and, with
// xlsx, "_T.xlsx".
bool Schreiben(const fs::path& basis, const std::vector<std::string>& objekte,
               const TVariantenZusammenfassung& z, bool xlsx, std::string& fehler) {
  // A single object is written as it is, so a --nur variant's file is the object itself. Any other
  // count is wrapped as {"Varianten":[...]}, and zero objects give {"Varianten":[]}.
  std::string json = objekte.size() == 1 ? objekte[0] : "{\"Varianten\":[";
  if (objekte.size() != 1) {
    for (size_t i = 0; i < objekte.size(); ++i) json += (i ? ",\n" : "\n") + objekte[i];
    json += "]}";
  }
  if (!TextSchreiben(basis.string() + ".json", json + "\n", fehler)) return false;
  // Stops at the first file that fails; the files written before it stay.
  for (int t = 0; t < kVariantenTafeln; ++t) {
    const TTabelle& tafel = z[static_cast<TVariantenTafel>(t)];
    std::ostringstream csv;
    CsvSchreiben(tafel, csv);
    const std::string name = basis.string() + "_" + kVariantenTafelName[t];
    if (!TextSchreiben(name + ".csv", csv.str(), fehler)) return false;
    if (xlsx && !SaveDataSetToEXCEL(tafel, name + ".xlsx", kVariantenTafelName[t], fehler))
      return false;
  }
  return true;
}

// Zero-padded to four digits: row 12 gives Variante_0012, so up to row 9999 the names sort in row
// order.
std::string VariantenBasis(int zeile) {
  char b[32];
  std::snprintf(b, sizeof b, "Variante_%04d", zeile);
  return b;
}

// Runs in signal context, so it does nothing but set the cancel flag through SimulationAbbrechen.
void BeiSigint(int) {
  SimulationAbbrechen();
}

// The peak memory of the process so far, MB.
long SpitzeMB() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  // ru_maxrss is taken as kilobytes, as Linux reports it, so dividing by 1024 gives MB.
  return r.ru_maxrss / 1024;
}

// Shared between one worker thread and the progress loop. The worker writes Code, Meldung, Z and
// Json, which are read only after the threads are joined; Prozent and Laeuft are atomics read
// while the run goes on. The atomics make the struct neither copyable nor movable, hence TLaeufe
// holds it through unique_ptr.
struct TVariantenLauf {
  int Code = -1;  // -1: not yet done
  std::string Meldung;
  TVariantenZusammenfassung Z;
  std::string Json;
  // Filled by the run's Fortschritt through TSimulierOptionen::Prozent, 0..100.
  std::atomic<int> Prozent{0};
  std::atomic<bool> Laeuft{false};
};

// One variant: the project opened, its changes made as `t21 element setze`
// makes them, the run, the summary; with an output folder its result tables
// and their JSON as `t21 simulate --out ... --format json` writes them.
void VarianteRechnen(const TVariantenOptionen& o, const TVariante& v, TVariantenLauf& l) {
  // The run's messages go into this buffer rather than the terminal, so parallel variants do not
  // interleave; only the last line is kept as the cause.
  std::ostringstream err;
  TDataModule2 dm;
  TLadeErgebnis le;
  std::unique_ptr<TDokument> d = TDokument::Oeffnen(OhneEndung(o.Projekt), le);
  std::unique_ptr<TM3Model> modell;
  if (!d) {
    l.Code = 2;
    l.Meldung = le.Fehler;
  } else if (modell = VariantenModell(*d, v, l.Meldung); !modell) {
    l.Code = 2;
  }
  // The document is released before the long run; from here on only the variant model is used.
  d.reset();
  if (modell) {
    // The run on a copy through the project file's form, in memory: what
    // `t21 element setze` saves and `t21 simulate` opens.
    TM3Model& m = *modell;
    // Resolves relative rain file names against the project's folder, so the run finds files that
    // lie beside the project whatever the working directory.
    RegendateienNebenDemProjekt(m, o.Projekt);
    TSimulierOptionen so;
    so.Von = o.Von;
    so.Bis = o.Bis;
    // One thread per simulation, since the variants themselves already run side by side.
    so.Threads = 1;
    so.Prozent = &l.Prozent;
    so.Ausgabe = Format::Json;
    if (!o.Aus.empty()) {
      so.Aus = o.Aus;
      // Variante_NNNN as the base name keeps the result files of different variants apart in one
      // folder.
      so.Basis = VariantenBasis(v.Zeile);
    }
    l.Code = SimuliereLauf(m, so, dm, err);
    if (l.Code != 0) {
      // The last message of the run says why.
      std::string t = err.str(), letzte;
      std::istringstream zeilen(t);
      for (std::string z; std::getline(zeilen, z);)
        if (!z.empty()) letzte = z;
      // "t21: " is five characters long, hence substr(5).
      l.Meldung = letzte.rfind("t21: ", 0) == 0 ? letzte.substr(5) : letzte;
    }
    // Results are written when the run completed or at least produced a report. A write failure
    // changes only a code of 0, so an earlier cause is kept.
    if (!o.Aus.empty() && (l.Code == 0 || dm.CDSReport.Anzahl() > 0)) {
      std::ostringstream json;
      SchreibeErgebnisse(dm, Format::Json, json);
      std::string fehler;
      if (!TextSchreiben(fs::path(o.Aus) / (VariantenBasis(v.Zeile) + "_Ergebnisse.json"),
                         json.str(), fehler) &&
          l.Code == 0) {
        l.Code = 2;
        l.Meldung = fehler;
      }
    }
  }
  // Summarised in every case, failed variants included, so each started row gets an entry; dm
  // stays empty when no model was built.
  VarianteZusammenfassen(v, l.Code, l.Meldung, dm, l.Z);
  l.Json = JsonObjekt(l.Z);
}

// The plan of the command: read, checked against the project and cut to the
// row of --nur. False with the cause on err.
bool PlanVorbereiten(const TVariantenOptionen& o, std::vector<TVariante>& plan, std::ostream& err) {
  std::ifstream planDatei(o.Plan);
  if (!planDatei) {
    err << "t21: Der Plan " << o.Plan << " wurde nicht gefunden.\n";
    return false;
  }
  std::string fehler;
  if (!PlanLesen(planDatei, o.Plan, plan, fehler)) {
    err << "t21: " << fehler << "\n";
    return false;
  }
  {
    TLadeErgebnis le;
    const std::unique_ptr<TDokument> d = TDokument::Oeffnen(OhneEndung(o.Projekt), le);
    if (!d) {
      err << "t21: " << le.Fehler << "\n";
      return false;
    }
    if (!PlanPruefen(d->Model(), plan, o.Plan, fehler)) {
      err << "t21: " << fehler << "\n";
      return false;
    }
  }
  // Nur 0 means every row; otherwise only the row with that plan line number is kept.
  if (o.Nur != 0) {
    std::erase_if(plan, [&](const TVariante& v) { return v.Zeile != o.Nur; });
    if (plan.empty()) {
      err << "t21: " << o.Plan << " hat keine Variante in Zeile " << o.Nur << "\n";
      return false;
    }
  }
  // Also covers a plan without any variant rows at all.
  if (plan.empty()) {
    err << "t21: " << o.Plan << " hat keine Variante\n";
    return false;
  }
  return true;
}

using TLaeufe = std::vector<std::unique_ptr<TVariantenLauf>>;

// The progress line: the variants done, the percentage of each one running,
// the threads and the seconds so far.
std::string Fortschrittszeile(const std::vector<TVariante>& plan, const TLaeufe& laeufe,
                              size_t fertig, size_t jobs,
                              std::chrono::steady_clock::time_point start) {
  std::ostringstream z;
  const double sek =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  z << "Varianten: " << fertig << " von " << plan.size() << " fertig";
  // Reads the atomics without a lock, so a percentage may be a moment old. A line reads, for
  // example, "Varianten: 3 von 10 fertig, Zeile 5 42 %  (4 nebeneinander, 75 s)".
  for (size_t i = 0; i < plan.size(); ++i)
    if (laeufe[i]->Laeuft) z << ", Zeile " << plan[i].Zeile << " " << laeufe[i]->Prozent << " %";
  z << "  (" << jobs << " nebeneinander, " << static_cast<int>(sek) << " s)";
  return z.str();
}

// Runs the variants, each on a thread of its own (as many at once as --jobs
// or the cores), with the progress line on err (redrawn on a terminal, a
// line per finished variant otherwise) until all are done or Ctrl+C has
// stopped the running ones. With --out or --nur each variant's summary is
// written beside; false (with the cause in fehler) when one could not be.
bool VariantenLaufen(const TVariantenOptionen& o, const std::vector<TVariante>& plan,
                     const fs::path& ordner, TLaeufe& laeufe, std::ostream& err,
                     std::string& fehler) {
  // hardware_concurrency may report 0, hence the minimum of 1. jobs never exceeds the number of
  // variants: 3 variants on 8 cores start 3 threads.
  const unsigned kerne = std::max(1u, std::thread::hardware_concurrency());
  const size_t jobs =
      std::min(plan.size(), static_cast<size_t>(o.Jobs > 0 ? o.Jobs : static_cast<int>(kerne)));
  std::atomic<size_t> naechste{0};
  std::atomic<size_t> fertig{0};
  std::mutex schreiben;
  bool geschrieben = true;
  // The handler is installed only while variants run and is reset to the default after the join.
  std::signal(SIGINT, BeiSigint);
  auto arbeiter = [&] {
    for (;;) {
      // fetch_add hands each index to exactly one worker. A worker stops once the indices run out
      // or a cancel was asked, so rows never taken keep Code -1.
      const size_t i = naechste.fetch_add(1);
      if (i >= plan.size() || SimulationAbbruchVerlangt()) return;
      TVariantenLauf& l = *laeufe[i];
      l.Laeuft = true;
      VarianteRechnen(o, plan[i], l);
      l.Laeuft = false;
      // A variant's summary of its own, for joining those run alone.
      if (!o.Aus.empty() || o.Nur != 0) {
        std::string f;
        if (!Schreiben(ordner / VariantenBasis(plan[i].Zeile), {l.Json}, l.Z, false, f)) {
          // Several workers may fail at once; the lock serialises them, and only the last cause
          // survives in fehler.
          const std::lock_guard<std::mutex> sperre(schreiben);
          geschrieben = false;
          fehler = f;
        }
      }
      // Counted after the summary is written, for failed variants too, so fertig reaching
      // plan.size() means all work is done.
      ++fertig;
    }
  };
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (size_t j = 0; j < jobs; ++j) threads.emplace_back(arbeiter);
  const bool terminal = isatty(STDERR_FILENO);
  auto zeile = [&] { return Fortschrittszeile(plan, laeufe, fertig.load(), jobs, start); };
  size_t gemeldet = 0;
  // Polls every 200 ms. After a cancel, fertig never reaches the plan size, so the loop instead
  // ends once no variant is still running.
  while (fertig.load() < plan.size() &&
         !(SimulationAbbruchVerlangt() &&
           std::none_of(laeufe.begin(), laeufe.end(), [](auto& l) { return l->Laeuft.load(); }))) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // On a terminal the line is redrawn in place; elsewhere, such as in a log file, a new line is
    // printed only when another variant has finished.
    if (terminal) {
      err << "\r" << zeile() << "   " << std::flush;
    } else if (fertig.load() != gemeldet) {
      gemeldet = fertig.load();
      err << zeile() << "\n";
    }
  }
  // After the join, geschrieben and fehler are final and can be read without the lock.
  for (std::thread& t : threads) t.join();
  std::signal(SIGINT, SIG_DFL);
  err << (terminal ? "\r" : "") << zeile() << "\n";
  return geschrieben;
}

// After the runs: each variant that did not complete named on err, the
// summary of all written (not for --nur), the peak memory. The exit code: 0
// all completed, 1 some did not, 130 cancelled, 2 a file not written.
int LaeufeAbschliessen(const TVariantenOptionen& o, const std::vector<TVariante>& plan,
                       const TLaeufe& laeufe, bool geschrieben, const std::string& schreibfehler,
                       const fs::path& ordner, std::ostream& err) {
  int code = 0;
  TVariantenZusammenfassung alle;
  std::vector<std::string> objekte;
  for (size_t i = 0; i < plan.size(); ++i) {
    const TVariantenLauf& l = *laeufe[i];
    if (l.Code < 0) continue;  // not started before the cancel
    alle.Anfuegen(l.Z);
    objekte.push_back(l.Json);
    if (l.Code != 0)
      err << "t21: " << plan[i].Name << " (Zeile " << plan[i].Zeile
          << "): " << VariantenErgebnistext(l.Code) << (l.Meldung.empty() ? "" : " – " + l.Meldung)
          << "\n";
    // Any failed variant sets 1, a cancel overrides that with 130, and a write failure overrides
    // both with 2 before the combined summary is attempted.
    if (l.Code != 0 && code == 0) code = 1;
  }
  if (SimulationAbbruchVerlangt()) code = 130;
  if (!geschrieben) {
    err << "t21: " << schreibfehler << "\n";
    return 2;
  }
  // With --nur no combined file is written; the per-variant files are merged later with
  // --zusammenfassen.
  if (o.Nur == 0) {
    std::string fehler;
    if (!Schreiben(ordner / "Varianten", objekte, alle, true, fehler)) {
      err << "t21: " << fehler << "\n";
      return 2;
    }
    err << "t21: Zusammenfassung geschrieben: " << (ordner / "Varianten").string()
        << ".json, _*.csv, _*.xlsx\n";
  }
  err << "t21: höchster Speicherbedarf " << SpitzeMB() << " MB\n";
  return code;
}

}  // namespace

// Rain file names that are relative and not found from the working directory are rebased onto the
// project file's folder; absolute names and names found as they stand are left alone. With project
// /p/x.T21, regen/a.dat becomes /p/regen/a.dat.
void RegendateienNebenDemProjekt(TM3Model& m, const std::string& projekt) {
  const auto ordner = fs::absolute(fs::path(projekt)).parent_path();
  for (int i = 0; i < m.Count(); ++i)
    if (auto* r = dynamic_cast<TREG*>(TM3Model::ElementOf(m.GetNode(i)))) {
      const fs::path f(r->FileName);
      if (!r->FileName.empty() && f.is_relative() && !fs::exists(f))
        r->FileName = (ordner / f).string();
    }
}

int VariantenRechnen(const TVariantenOptionen& o, std::ostream& err) {
  std::vector<TVariante> plan;
  if (!PlanVorbereiten(o, plan, err)) return 2;
  // Without --out the per-variant and combined files go to the working directory.
  const fs::path ordner = o.Aus.empty() ? fs::path(".") : fs::path(o.Aus);
  std::error_code ec;
  // An error creating the folder is not reported here; it surfaces as a write failure later.
  if (!o.Aus.empty()) fs::create_directories(ordner, ec);
  std::vector<std::unique_ptr<TVariantenLauf>> laeufe;
  // One entry per plan row, so laeufe[i] always belongs to plan[i].
  for (size_t i = 0; i < plan.size(); ++i) laeufe.push_back(std::make_unique<TVariantenLauf>());
  std::string schreibfehler;
  const bool geschrieben = VariantenLaufen(o, plan, ordner, laeufe, err, schreibfehler);
  return LaeufeAbschliessen(o, plan, laeufe, geschrieben, schreibfehler, ordner, err);
}

// Merges the summaries written by --nur runs. Each Variante_NNNN.json in the folder is read back
// together with its table CSVs into one summary, which is then written as Varianten.json, CSV and
// XLSX.
int VariantenZusammenfassen(const std::string& ordner, std::ostream& err) {
  std::vector<fs::path> einzelne;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(ordner, ec)) {
    const std::string n = e.path().filename().string();
    // Length 18 is "Variante_" (9 characters) plus four digits plus ".json" (5), so files such as
    // Variante_0012_Ergebnisse.json are not picked up.
    if (n.rfind("Variante_", 0) == 0 && n.size() == 18 && e.path().extension() == ".json")
      einzelne.push_back(e.path());
  }
  // A missing folder sets ec and yields no entries; both cases end with exit code 2.
  if (ec || einzelne.empty()) {
    err << "t21: " << ordner
        << " enthält keine Zusammenfassung einer Variante (Variante_NNNN.json)\n";
    return 2;
  }
  // The zero-padded names make lexical order the same as row order.
  std::sort(einzelne.begin(), einzelne.end());
  TVariantenZusammenfassung alle;
  std::vector<std::string> objekte;
  for (const fs::path& p : einzelne) {
    std::ifstream f(p, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    objekte.push_back(text);
    // Dropping ".json" (five characters) gives the base name of the table CSVs.
    const std::string basis = p.string().substr(0, p.string().size() - 5);
    for (int t = 0; t < kVariantenTafeln; ++t) {
      std::ifstream csv(basis + "_" + kVariantenTafelName[t] + ".csv");
      // A missing CSV aborts the merge before anything is written.
      if (!csv) {
        err << "t21: " << basis << "_" << kVariantenTafelName[t] << ".csv fehlt\n";
        return 2;
      }
      CsvLesen(csv, alle[static_cast<TVariantenTafel>(t)]);
    }
  }
  std::string fehler;
  if (!Schreiben(fs::path(ordner) / "Varianten", objekte, alle, true, fehler)) {
    err << "t21: " << fehler << "\n";
    return 2;
  }
  err << "t21: " << objekte.size()
      << " Varianten zusammengefasst: " << (fs::path(ordner) / "Varianten").string()
      << ".json, _*.csv, _*.xlsx\n";
  return 0;
}

// Registers the varianten subcommand. Its options fill FOpt, while --zusammenfassen is kept apart
// in FZusammenfassen.
TVariantenBefehl::TVariantenBefehl(CLI::App& app) {
  FBefehl = app.add_subcommand(
      "varianten",
      "Langzeitsimulation von Varianten eines Projekts, jede auf einem eigenen Kern, mit "
      "Zusammenfassung (CSV, XLSX, JSON)");
  FBefehl->add_option("projekt", FOpt.Projekt, "Projektdatei (.T21)");
  FBefehl->add_option("plan", FOpt.Plan,
                      "Plan: je Zeile eine Variante, Spalten ELEMENT.SPALTE (wie t21 element setze "
                      "--feld) und NAME; Semikolon oder Tabulator getrennt");
  FBefehl->add_option("--von", FOpt.Von, "Bilanzierungsbeginn, wie bei t21 simulate");
  FBefehl->add_option("--bis", FOpt.Bis, "Bilanzierungsende, wie bei t21 simulate");
  FBefehl->add_option("--out", FOpt.Aus,
                      "Ordner der Zusammenfassung und der Ergebnisse jeder Variante");
  FBefehl->add_option("--jobs", FOpt.Jobs, "Varianten nebeneinander (Vorgabe: die Kerne)")
      ->check(CLI::Range(1, 1024));
  FBefehl
      ->add_option("--nur", FOpt.Nur,
                   "nur die Variante dieser Zeile des Plans (2 ist die erste), z. B. für "
                   "Slurm-Array-Jobs")
      ->check(CLI::Range(2, 1000000));
  FBefehl->add_option("--zusammenfassen", FZusammenfassen,
                      "fasst die mit --nur gerechneten Varianten eines Ordners zusammen");
}

// True when this subcommand was chosen on the command line.
bool TVariantenBefehl::Gewaehlt() const {
  return FBefehl->parsed();
}

int TVariantenBefehl::Ausfuehren(std::ostream& err) const {
  // --zusammenfassen takes precedence, and project and plan are then not needed.
  if (!FZusammenfassen.empty()) return VariantenZusammenfassen(FZusammenfassen, err);
  if (FOpt.Projekt.empty() || FOpt.Plan.empty()) {
    err << "t21: varianten braucht PROJEKT.T21 und PLAN.csv (oder --zusammenfassen ORDNER)\n";
    return 2;
  }
  return VariantenRechnen(FOpt, err);
}

}  // namespace t21
