/*
 * Drives one long-term simulation run from the command line and turns its result tables into
 * output. SimuliereLauf works out the balance period from the given dates or from the overlap of
 * the rain series. It then starts a TSimulationsLauf with a Fortschritt observer, moves the
 * results into a TDataModule2, saves them to files or a SQLite database and maps the outcome to an
 * exit code; Simuliere adds printing through SchreibeErgebnisse. The gAbbruch flag links the
 * cancel side to the run: SimulationAbbrechen sets it, Fortschritt polls it on every reported day,
 * and only Simuliere clears it.
 */
#include "cli/simulieren.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <variant>

#include "austausch/netz_export.h"
#include "austausch/sqlite_ergebnisse.h"
#include "austausch/tabellentext.h"
#include "model/format.h"
#include "model/regen.h"
#include "simulation/ereignis.h"

namespace t21 {

namespace {

namespace fs = std::filesystem;

// Set through SimulationAbbrechen, which may run in a signal handler. Only Simuliere clears it, so
// a cancel asked before a bare SimuliereLauf call still stops that run at its first reported day.
std::atomic<bool> gAbbruch{false};

// Observer the run calls as days pass. It forwards a cancel request, publishes the percentage for
// other threads and, when asked, redraws a 40-cell progress bar on err.
class Fortschritt : public TLaufBeobachter {
 public:
  Fortschritt(TSimulationsLauf& lauf, std::ostream& err, bool zeigen,
              std::atomic<int>* prozent = nullptr)
      : lauf_(lauf),
        err_(err),
        zeigen_(zeigen),
        prozentZiel_(prozent),
        start_(std::chrono::steady_clock::now()) {}
  // Cancellation is checked on every call, so a stop takes effect at the next reported day; the
  // percentage is clamped to 0..100 before it is stored or drawn.
  void NeuerTag(const TSimulation& sim, int prozent) override {
    if (gAbbruch) lauf_.Abbrechen();
    if (prozentZiel_) prozentZiel_->store(std::clamp(prozent, 0, 100), std::memory_order_relaxed);
    if (!zeigen_) return;
    const int p = std::clamp(prozent, 0, 100);
    // A changed percentage is always drawn; while it stays the same, only every 30th call redraws,
    // so the date and the estimate still move. Because of the short-circuit, tage_ counts only
    // calls with an unchanged percentage.
    if (p == letzter_ && ++tage_ % 30 != 0) return;
    letzter_ = p;
    const double sek =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // Linear estimate from elapsed time: 20 s at 25 % gives 20 * 75 / 25 = 60 s, printed as "noch
    // 1:00 min". At 0 % nothing can be estimated, so 0.
    const double rest = p > 0 ? sek * (100 - p) / p : 0;
    char balken[41];
    // 25 % fills 25 * 40 / 100 = 10 of the 40 cells with '#'.
    const int voll = p * 40 / 100;
    for (int i = 0; i < 40; ++i) balken[i] = i < voll ? '#' : '.';
    balken[40] = 0;
    char zeile[160];
    // The leading \r returns to the start of the line, so each redraw overwrites the previous one.
    std::snprintf(zeile, sizeof zeile, "\r[%s] %3d%%  %s  noch %d:%02d min ", balken, p,
                  DatumText(sim.Zeit).c_str(), static_cast<int>(rest) / 60,
                  static_cast<int>(rest) % 60);
    err_ << zeile << std::flush;
  }
  // Ends the bar's line so later messages on err start on a fresh line; it is called once the run
  // has returned.
  void Ende() {
    if (zeigen_) err_ << "\n";
  }

 private:
  TSimulationsLauf& lauf_;
  std::ostream& err_;
  bool zeigen_;
  std::atomic<int>* prozentZiel_;
  std::chrono::steady_clock::time_point start_;
  int letzter_ = -1;
  long tage_ = 0;
};

// The period the rain series cover: from the latest start to the earliest
// end of all gauges.
bool ZeitraumDerRegenreihen(TM3Model& m, TDateTime& von, TDateTime& bis, std::ostream& err) {
  bool gefunden = false;
  for (int i = 0; i < m.Count(); ++i) {
    auto* r = dynamic_cast<TREG*>(TM3Model::ElementOf(m.GetNode(i)));
    if (!r) continue;
    // A gauge whose header cannot be read is reported and left out of the intersection rather than
    // failing the search; it is closed either way.
    if (!r->ReadHeader()) {
      err << "t21: Regenschreiber " << r->Name() << ": " << r->Fehler << "\n";
      r->Schliessen();
      continue;
    }
    r->Schliessen();
    // The first readable gauge seeds both ends and each later one can only narrow the period. The
    // result can be empty (von >= bis), which ZeitraumGueltig rejects later.
    von = gefunden ? std::max(von, r->AnfangsDatum) : r->AnfangsDatum;
    bis = gefunden ? std::min(bis, r->EndDatum) : r->EndDatum;
    gefunden = true;
  }
  // False when no gauge could be read; von and bis are then left untouched.
  return gefunden;
}

// Writes one line per row of the discharge table (existing HQ1 against the permitted value) and
// one per row of the evaluation table, each ending with the verdict of AnforderungenVerletzt.
// Nothing, not even the heading, is written when both tables are empty.
void Bewertungen(const TDataModule2& dm, std::ostream& out) {
  const TTabelle& h = dm.CDSHDAbfluss;
  const TTabelle& d = dm.CDSHDAuswertung;
  if (h.Anzahl() == 0 && d.Anzahl() == 0) return;
  auto zahl = [](const TTabelle& t, int z, const char* spalte, int stellen) {
    return ZahlText(AlsZahl(t.Wert(z, spalte)), stellen);
  };
  auto urteil = [&dm](const std::string& element, const std::string& parameter) {
    return AnforderungenVerletzt(dm, element, parameter) ? "Anforderungen verletzt"
                                                         : "Anforderungen eingehalten";
  };
  out << "\nBewertung der Einleitungsstellen:\n";
  for (int z = 0; z < h.Anzahl(); ++z) {
    const std::string e = AlsText(h.Wert(z, "Element"));
    out << e << "\tAbfluss\tHQ1 vorhanden " << zahl(h, z, "HQ1vorh", 2) << " l/s, zulässig "
        << zahl(h, z, "HQ2pnat", 2) << " l/s\t" << urteil(e, "Abfluss") << "\n";
  }
  for (int z = 0; z < d.Anzahl(); ++z) {
    const std::string e = AlsText(d.Wert(z, "Element"));
    const std::string p = AlsText(d.Wert(z, "Parameter"));
    out << e << "\t" << p << "\t";
    // AFS is judged by its mean concentration against a limit; every other parameter by counts of
    // exceedances in three frequency classes.
    if (p == "AFS") {
      out << "mittlere Konzentration " << zahl(d, z, "E3", 2) << " mg/l, Grenzwert "
          << zahl(d, z, "G8", 0) << " mg/l";
    } else {
      out << "Verletzungen Extremgrenzwert " << zahl(d, z, "E1", 0) << "/" << zahl(d, z, "E4", 0)
          << "/" << zahl(d, z, "E7", 0) << ", Mittelwert " << zahl(d, z, "M1", 0) << "/"
          << zahl(d, z, "M4", 0) << "/" << zahl(d, z, "M7", 0) << " (selten/mittel/häufig)";
    }
    out << "\t" << urteil(e, p) << "\n";
  }
}

}  // namespace

void SimulationAbbrechen() {
  gAbbruch = true;
}

bool SimulationAbbruchVerlangt() {
  return gAbbruch;
}

void SchreibeErgebnisse(const TDataModule2& dm, Format f, std::ostream& out) {
  if (f == Format::Text) {
    auto meldungen = [&out](const TTabelle& t) {
      for (const TMeldungZeile& z : TDataModule2::Meldungen(t))
        out << z.S1 << "\t" << z.S2 << "\t" << z.S3 << "\n";
    };
    // This heading appears only when there are messages, while the report heading below is always
    // written.
    if (dm.CDSFehler.Anzahl() > 0) out << "Meldungen:\n";
    meldungen(dm.CDSFehler);
    out << "\nBericht:\n";
    meldungen(dm.CDSReport);
    Bewertungen(dm, out);
    if (dm.CDSREG1.Anzahl() > 0) out << "\nRegenschreiber:\n";
    // Rain gauge rows are tab-separated, with a newline after the last column.
    for (int z = 0; z < dm.CDSREG1.Anzahl(); ++z)
      for (int i = 0; i < dm.CDSREG1.Spalten(); ++i)
        out << AlsText(dm.CDSREG1.Wert(z, i)) << (i + 1 < dm.CDSREG1.Spalten() ? "\t" : "\n");
    out << "\nSystemereignisse: " << dm.CDSEreignisse.Anzahl() << "\n";
    return;
  }
  // Any format other than Text and Json ends up as TSV.
  if (f == Format::Json)
    ErgebnistabellenAlsJson(dm, out);
  else
    ErgebnistabellenAlsTsv(dm, out);
}

// Loads stored results without running anything: exit code 2 with each load message on err,
// otherwise 0.
int ZeigeErgebnisse(const std::string& datei, Format f, std::ostream& out, std::ostream& err) {
  TDataModule2 dm;
  std::vector<std::string> meldungen;
  if (!dm.Laden(datei, meldungen)) {
    for (const std::string& m : meldungen) err << "t21: " << m << "\n";
    return 2;
  }
  SchreibeErgebnisse(dm, f, out);
  return 0;
}

bool ZeitraumGueltig(TDateTime von, TDateTime bis, std::ostream& err) {
  // Equal times are rejected as well: the period must have a positive length.
  if (bis > von) return true;
  err << "t21: Simulations-Ende <= Simulationsanfang! Das Ende " << DatumZeitText(bis)
      << " liegt nicht nach dem Anfang " << DatumZeitText(von) << ".\n";
  return false;
}

int Simuliere(TM3Model& m, const TSimulierOptionen& o, std::ostream& out, std::ostream& err) {
  // Clearing here keeps a Ctrl+C from an earlier run from cancelling this one.
  gAbbruch = false;
  TDataModule2 dm;
  const int code = SimuliereLauf(m, o, dm, err);
  // Unusable dates or rain files leave nothing to show.
  if (code != 2 || dm.CDSReport.Anzahl() > 0 || dm.CDSFehler.Anzahl() > 0)
    SchreibeErgebnisse(dm, o.Ausgabe, out);
  return code;
}

int SimuliereLauf(TM3Model& m, const TSimulierOptionen& o, TDataModule2& dm, std::ostream& err) {
  TDateTime von = 0, bis = 0;
  // An empty option means the date comes from the rain series. A date that is given but unreadable
  // ends the command with 2 before any rain file is opened.
  if (!o.Von.empty() && !DatumLesen(o.Von, von)) {
    err << "t21: Anfangsdatum \"" << o.Von << "\" ist kein gültiges Datum\n";
    return 2;
  }
  if (!o.Bis.empty() && !DatumLesen(o.Bis, bis)) {
    err << "t21: Enddatum \"" << o.Bis << "\" ist kein gültiges Datum\n";
    return 2;
  }
  // Only the missing end comes from the gauges. With just --von given, bis becomes the earliest
  // end among the readable series and von stays as typed.
  if (o.Von.empty() || o.Bis.empty()) {
    TDateTime rv = 0, rb = 0;
    if (!ZeitraumDerRegenreihen(m, rv, rb, err)) {
      err << "t21: Ohne lesbare Regenreihe müssen --von und --bis angegeben werden\n";
      return 2;
    }
    if (o.Von.empty()) von = rv;
    if (o.Bis.empty()) bis = rb;
  }
  if (!ZeitraumGueltig(von, bis, err)) return 2;
  TSimulationsLauf lauf(m);
  lauf.SetzeThreads(o.Threads);
  // o.Prozent may be null, and Fortschritt then publishes nothing.
  Fortschritt f(lauf, err, o.Fortschritt, o.Prozent);
  const TLaufErgebnis e = lauf.Starte(von, bis, &f);
  // Closes the progress line before the save messages below go to err.
  f.Ende();
  // dm receives the run's tables even after a cancel or a data fault, so partial results can still
  // be saved and shown.
  dm = std::move(lauf.Ergebnisse());
  bool gespeichert = true;
  if (!o.Aus.empty()) {
    std::string basis = o.Basis;
    // Without a base name the files are named after the project file's name, extension included
    // since filename() keeps it, or "Simulation" for a model without a file.
    if (basis.empty())
      basis = m.FileName.empty() ? "Simulation" : fs::path(m.FileName).filename().string();
    std::error_code ec;
    // A failure to create the folder is not reported here; it shows up as the save failure below.
    fs::create_directories(o.Aus, ec);
    const std::string datei = (fs::path(o.Aus) / (basis + "_CDSReport.s21")).string();
    std::string fehler;
    gespeichert = dm.Speichern(datei, fehler);
    // The start states of the events go with them, for re-simulating one.
    if (gespeichert) gespeichert = SpeichereStartzustaende(StartzustaendeAus(m), datei, fehler);
    if (gespeichert)
      err << "t21: Ergebnisse gespeichert: " << datei << "\n";
    else
      err << "t21: Ergebnisse nicht gespeichert: " << fehler << "\n";
  }
  // A cancelled run is not written to the database, although the files above still are.
  if (!o.Sqlite.empty() && e != TLaufErgebnis::Abgebrochen) {
    std::string fehler;
    const std::string projekt =
        m.FileName.empty() ? o.Basis : fs::path(m.FileName).filename().string();
    if (SchreibeErgebnisDatenbank(dm, &m, projekt, ZeitpunktIso(std::time(nullptr)), o.Sqlite,
                                  fehler)) {
      err << "t21: Ergebnisdatenbank geschrieben: " << o.Sqlite << "\n";
    } else {
      err << "t21: " << fehler << "\n";
      gespeichert = false;
    }
  }
  // A failed save turns every outcome into 2 except a cancel, which keeps 130.
  if (!gespeichert && e != TLaufErgebnis::Abgebrochen) return 2;
  switch (e) {
    case TLaufErgebnis::Abgeschlossen:
      err << "t21: Simulation abgeschlossen\n";
      return 0;
    case TLaufErgebnis::Abgebrochen:
      err << "t21: Simulation abgebrochen\n";
      return 130;
    case TLaufErgebnis::Fehlerhaft: {
      // The finding that ended the run is the last fault among the messages.
      std::string grund;
      // Each message whose first column begins with "Fehler" overwrites grund, so the last one
      // wins.
      for (const TMeldungZeile& z : lauf.CDSFehler)
        if (z.S1.rfind("Fehler", 0) == 0) grund = z.S2 + ": " + z.S3;
      err << "t21: Simulation wegen eines Datenfehlers beendet"
          << (grund.empty() ? std::string() : " – " + grund) << "\n";
      return 2;
    }
    // A refusal by the checks leaves the switch and gets the generic message with exit code 1.
    case TLaufErgebnis::Abgewiesen:
      break;
  }
  err << "t21: Der Systemaufbau ist fehlerhaft, der Simulationslauf wird abgebrochen\n";
  return 1;
}

}  // namespace t21
