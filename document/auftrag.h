// Long work as a job: it copies the project on the caller's thread, works
// on the copy on a worker thread (the project stays editable meanwhile),
// reports its progress as copies, can be cancelled from any thread, and
// hands back its result with the revision of the project it was computed
// from. The long run (lauf_auftrag.h), the short runs of the event and
// calibration windows and the runs of variants are all such jobs.
//
//   TAuftrag<TErgebnis, TStand> a(dokument);
//   a.BeiStand = ...;  // worker thread: hand it to the window's own thread
//   a.BeiEnde = ...;   // worker thread, once Warte() no longer waits
//   a.Starte([](TM3Model& kopie, TAuftrag<TErgebnis, TStand>& a) {
//     ... a.Melde(stand); ... if (a.Abgebrochen()) ...
//     return ergebnis;
//   });
//   TAuftragsErgebnis<TErgebnis> e = a.Warte();  // e.Resultat, e.Revision
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <variant>

#include "model/network.h"

namespace t21 {

class TDokument;

// The file of a rain gauge as a job opens it: a relative name is taken from
// the project's folder (where its project file lies), not from the current
// directory; an absolute name, or any name of a project never saved, stays.
std::string Regendatei(const TM3Model& m, const std::string& datei);
// The period the rain series of m cover: from the latest start to the
// earliest end of all gauges whose file can be read (a relative name as
// Regendatei takes it). False when none can.
bool ZeitraumDerRegenreihen(const TM3Model& m, TDateTime& von, TDateTime& bis);

template <class T>
struct TAuftragsErgebnis {
  T Resultat{};
  uint64_t Revision = 0;  // of the project the result was computed from
};

// What every job has, whatever it computes: the copy, the thread, the
// cancel and the end.
class TAuftragsKern {
 public:
  TAuftragsKern(const TAuftragsKern&) = delete;
  TAuftragsKern& operator=(const TAuftragsKern&) = delete;

  uint64_t Revision() const { return FRevision; }
  // Started and not yet ended.
  bool Laeuft() const { return FGestartet && !FFertig.load(); }
  bool Fertig() const { return FFertig.load(); }
  // From any thread, also before Starte: the work stops as soon as it
  // looks (Abgebrochen, or the action given to Abbruchaktion).
  void Abbrechen();
  bool Abgebrochen() const { return FAbbruch.load(); }

  // For the work: what Abbrechen does to the computation while the returned
  // guard lives (called at once when the job is cancelled already). The
  // guard must end before what the action touches.
  class TAbbruchaktion {
   public:
    explicit TAbbruchaktion(TAuftragsKern& k) : FKern(k) {}
    ~TAbbruchaktion();
    TAbbruchaktion(const TAbbruchaktion&) = delete;
    TAbbruchaktion& operator=(const TAbbruchaktion&) = delete;

   private:
    TAuftragsKern& FKern;
  };
  [[nodiscard]] std::unique_ptr<TAbbruchaktion> Abbruchaktion(std::function<void()> aktion);

  // Called on the worker thread once the work has ended and its result can
  // be fetched without waiting.
  std::function<void()> BeiEnde;

 protected:
  // Copies the project now, on the caller's thread; nothing runs yet.
  explicit TAuftragsKern(const TDokument& d);
  TAuftragsKern(const TM3Model& m, uint64_t revision);
  ~TAuftragsKern();
  // Runs arbeit on the copy on the worker thread, then sets Fertig and
  // calls BeiEnde. False when the job was started before.
  bool StarteArbeit(std::function<void(TM3Model&)> arbeit);
  // Waits for the worker thread.
  void Verbinde();
  // Cancels and waits: what a job's destructor does before its members go.
  void Beende();
  mutable std::mutex FMutex;

 private:
  std::unique_ptr<TM3Model> FKopie;
  uint64_t FRevision = 0;
  std::thread FThread;
  bool FGestartet = false;
  std::atomic<bool> FFertig{false}, FAbbruch{false};
  std::function<void()> FAbbruchaktion;
};

// A job whose work returns a TErgebnis and reports TStand as progress.
template <class TErgebnis, class TStand = std::monostate>
class TAuftrag : public TAuftragsKern {
 public:
  using TArbeit = std::function<TErgebnis(TM3Model& kopie, TAuftrag& auftrag)>;

  explicit TAuftrag(const TDokument& d) : TAuftragsKern(d) {}
  TAuftrag(const TM3Model& m, uint64_t revision) : TAuftragsKern(m, revision) {}
  // Cancels work still going and waits for it.
  ~TAuftrag() { Beende(); }

  // Called on the worker thread, with a copy: hand it to the window's own
  // thread (a queued call) before touching the window.
  std::function<void(const TStand&)> BeiStand;

  bool Starte(TArbeit arbeit) {
    return StarteArbeit([this, arbeit = std::move(arbeit)](TM3Model& kopie) {
      TErgebnis e = arbeit(kopie, *this);
      std::lock_guard<std::mutex> l(FMutex);
      FErgebnis = TAuftragsErgebnis<TErgebnis>{std::move(e), Revision()};
    });
  }
  // For the work: a progress report.
  void Melde(const TStand& stand) {
    {
      std::lock_guard<std::mutex> l(FMutex);
      FStand = stand;
    }
    if (BeiStand) BeiStand(stand);
  }
  // The latest report, copied under the lock.
  std::optional<TStand> LetzterStand() const {
    std::lock_guard<std::mutex> l(FMutex);
    return FStand;
  }
  // Waits for the end of the work and hands over its result (once; after
  // that, or without a start, an empty result with the revision 0).
  TAuftragsErgebnis<TErgebnis> Warte() {
    Verbinde();
    std::lock_guard<std::mutex> l(FMutex);
    TAuftragsErgebnis<TErgebnis> e =
        FErgebnis ? std::move(*FErgebnis) : TAuftragsErgebnis<TErgebnis>{};
    FErgebnis.reset();
    return e;
  }

 private:
  std::optional<TStand> FStand;
  std::optional<TAuftragsErgebnis<TErgebnis>> FErgebnis;
};

}  // namespace t21
