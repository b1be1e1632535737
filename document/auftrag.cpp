#include "document/auftrag.h"

#include <algorithm>
#include <filesystem>

#include "document/dokument.h"
#include "model/regen.h"
#include "storage/projektdatei.h"

namespace t21 {

std::string Regendatei(const TM3Model& m, const std::string& datei) {
  namespace fs = std::filesystem;
  const fs::path f(datei);
  if (datei.empty() || f.is_absolute() || m.FileName.empty()) return datei;
  std::error_code ec;
  const fs::path projekt = fs::absolute(fs::path(m.FileName), ec);
  if (ec) return datei;
  return (projekt.parent_path() / f).lexically_normal().string();
}

bool ZeitraumDerRegenreihen(const TM3Model& m, TDateTime& von, TDateTime& bis) {
  bool gefunden = false;
  for (int i = 0; i < m.Count(); ++i) {
    const auto* r = dynamic_cast<const TREG*>(TM3Model::ElementOf(m.GetNode(i)));
    if (!r) continue;
    // The header is read by a copy of the gauge's file settings, so the
    // project's own element is left as it is.
    TREG kopf;
    kopf.FileName = Regendatei(m, r->FileName);
    if (!kopf.ReadHeader()) continue;
    kopf.Schliessen();
    von = gefunden ? std::max(von, kopf.AnfangsDatum) : kopf.AnfangsDatum;
    bis = gefunden ? std::min(bis, kopf.EndDatum) : kopf.EndDatum;
    gefunden = true;
  }
  return gefunden;
}

TAuftragsKern::TAuftragsKern(const TDokument& d) : TAuftragsKern(d.Model(), d.Revision()) {}

TAuftragsKern::TAuftragsKern(const TM3Model& m, uint64_t revision)
    : FKopie(std::make_unique<TM3Model>()), FRevision(revision) {
  // The copy goes through the project file's form, in memory: it shares
  // nothing with the project, which may be edited while the job goes on.
  ModellAusPaket(*FKopie, *ModellAlsPaket(m), m.FileName);
  FKopie->Modified = 0;
  // The copy's rain gauges read their files beside the project, whatever
  // the current folder.
  for (int i = 0; i < FKopie->Count(); ++i)
    if (auto* r = dynamic_cast<TREG*>(TM3Model::ElementOf(FKopie->GetNode(i))))
      r->FileName = Regendatei(m, r->FileName);
}

TAuftragsKern::~TAuftragsKern() {
  Beende();
}

void TAuftragsKern::Beende() {
  Abbrechen();
  Verbinde();
}

void TAuftragsKern::Verbinde() {
  if (FThread.joinable()) FThread.join();
}

void TAuftragsKern::Abbrechen() {
  FAbbruch = true;
  std::lock_guard<std::mutex> l(FMutex);
  if (FAbbruchaktion) FAbbruchaktion();
}

std::unique_ptr<TAuftragsKern::TAbbruchaktion> TAuftragsKern::Abbruchaktion(
    std::function<void()> aktion) {
  std::lock_guard<std::mutex> l(FMutex);
  FAbbruchaktion = std::move(aktion);
  if (FAbbruch && FAbbruchaktion) FAbbruchaktion();
  return std::make_unique<TAbbruchaktion>(*this);
}

TAuftragsKern::TAbbruchaktion::~TAbbruchaktion() {
  std::lock_guard<std::mutex> l(FKern.FMutex);
  FKern.FAbbruchaktion = nullptr;
}

bool TAuftragsKern::StarteArbeit(std::function<void(TM3Model&)> arbeit) {
  if (FGestartet) return false;
  FGestartet = true;
  FThread = std::thread([this, arbeit = std::move(arbeit)] {
    arbeit(*FKopie);
    FFertig = true;
    if (BeiEnde) BeiEnde();
  });
  return true;
}

}  // namespace t21
