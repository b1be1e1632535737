// A simulation run as a job (auftrag.h): it works on its own copy of the
// project on a worker thread, so the project can be edited meanwhile;
// progress and snapshots reach the caller as copies, the results come back
// with the revision of the project they were computed from.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "document/auftrag.h"
#include "simulation/lauf.h"

namespace t21 {

using TLaufAuftragsErgebnis = TAuftragsErgebnis<TLaufResultat>;

class TLaufAuftrag : public TAuftrag<TLaufResultat, TLaufStand> {
 public:
  // Copies the project now, on the caller's thread; nothing runs yet.
  TLaufAuftrag(const TDokument& d, TDateTime start, TDateTime ende)
      : TAuftrag(d), FStart(start), FEnde(ende) {}
  TLaufAuftrag(const TM3Model& m, uint64_t revision, TDateTime start, TDateTime ende)
      : TAuftrag(m, revision), FStart(start), FEnde(ende) {}

  // Before Starte: the elements whose state the reports carry, and the
  // report interval in simulated days (at most one).
  void BeobachteElemente(std::vector<std::string> namen) { FElemente = std::move(namen); }
  void SetzeBeobachtungsintervall(double tage) { FIntervall = tage; }
  // Before Starte: the element whose flows the run records in CDSAnimation.
  void SetzeAnimationselement(std::string name) { FAnimation = std::move(name); }
  // Called on the worker thread, as BeiStand.
  std::function<void(const std::string&)> BeiMeldung;

  // The run ends within one simulated hour of Abbrechen().
  void Starte();

 private:
  TDateTime FStart = 0, FEnde = 0;
  std::vector<std::string> FElemente;
  double FIntervall = 1;
  std::string FAnimation;
};

}  // namespace t21
