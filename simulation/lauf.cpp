#include "simulation/lauf.h"

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <deque>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "model/elements.h"
#include "model/regen.h"
#include "script/interpreter.h"
#include "simulation/bewertung.h"
#include "simulation/schrittpool.h"

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace t21 {

namespace {

// Days the run may go on after the balance period's end while a system
// event stays open.
constexpr double kMaxNachlaufTage = 7;

bool IstEinzugsgebiet(const TElement* e) {
  return dynamic_cast<const TKEZ*>(e) != nullptr;
}

// Whether the shape is of one of the kinds.
bool IstArt(const TCadShape& s, TArtMenge arten) {
  return s.Art() && arten.Enthaelt(s.Art()->Art);
}
using enum TElementTyp;
// The kinds whose Parent, KUE and GEW links may lead (past connectors) to
// the receiving water their outflow reaches.
constexpr TArtMenge kGewaesserUeberParent{KER, KLG, EST, RKB, OMA};
constexpr TArtMenge kMitKUE{RU, RUB, RKB, OMA};
constexpr TArtMenge kMitGEW{RUB, RKB, OMA};
// The receiving water below a shape: follow Parent past connectors; the
// element of the first discharge point reached, or nullptr.
TElement* GewaesserUnten(TCadShape* s, int grenze) {
  TCadShape* p = s->Parent();
  for (int n = 0; p && p->IsConnector() && n < grenze; ++n) p = p->Parent();
  return (p && p->IsEinleitung()) ? TM3Model::ElementOf(p) : nullptr;
}

// Prepares the element's script for the run and tries it once on the
// element; the message of the check that fails, or nullptr. After a good
// trial the element keeps the instruction list, the run's interpreter its
// compiled form, and a structure's throttle is its design value again.
const char* ScriptFuerLauf(TSimulation& sim, TElement& e) {
  auto* ip = dynamic_cast<script::TbbInterpreter*>(sim.Script);
  if (!ip) return nullptr;
  e.Tokens.clear();
  std::vector<std::string> tokens, meldungen;
  script::TScriptCode code = ip->PrepareScript(e.Script, tokens, meldungen);
  if (!meldungen.empty()) return "Script fehlerhaft!";
  try {
    ip->DoScript(e, code);
  } catch (const script::TScriptFehler&) {
    return "Script: Funktionsname / Argument";
  }
  if (auto* b = dynamic_cast<TBauwerk*>(&e)) b->QDaktiv = b->QD;
  e.Tokens = std::move(tokens);
  ip->Bereitstellen(e, std::move(code));
  return nullptr;
}

// True if a whole year lies between start and end.
// A debug build watches the steps for subnormal numbers (below 2.2e-308),
// whose arithmetic the processor does many times slower: the steps keep
// none (see kRestGrenze). The floating-point status of the thread tells
// whether an operation of the step met one: on x86 the flags "denormal
// operand" and "underflow" of the SSE unit, elsewhere the underflow flag
// (a result too small for a normal number).
#if defined(NDEBUG)
constexpr bool kSubnormaleZaehlen = false;
#else
constexpr bool kSubnormaleZaehlen = true;
#endif

void SubnormalFlagsLoeschen() {
#if defined(__SSE2__)
  _mm_setcsr(_mm_getcsr() & ~0x12u);
#endif
  std::feclearexcept(FE_UNDERFLOW);
}

bool SubnormalGesehen() {
#if defined(__SSE2__)
  if ((_mm_getcsr() & 0x12u) != 0) return true;
#endif
  return std::fetestexcept(FE_UNDERFLOW) != 0;
}

bool GanzesJahr(TDateTime start, TDateTime ende) {
  const auto d = DecodeDateTime(start);
  TDateTime tag = 0;
  const int t = (d.Monat == 2 && d.Tag == 29) ? 28 : d.Tag;
  if (!EncodeDate(d.Jahr + 1, d.Monat, t, tag)) return true;
  return ende >= tag + (start - std::trunc(start));
}

}  // namespace

// The step on several threads. Each part holds whole sub-networks: a
// catchment or storage structure goes into a part when everything that hands
// on to it does, and catchments only when what they hand on to does as well,
// so within a part every set is mixed in the order of the elements. A part
// steps on a copy of the run's clock and flags. What crosses to the rest of
// the network goes into the part's sum for the element it goes to, when
// nothing outside the part hands on to that element before the part is done
// with it (the sums are copied there after the parts), and otherwise waits in
// the structures (SimSpeicherNachtrag) and is taken in the order of the
// elements after the parts, as is the flag "runoff in this step": the first
// element of a part that raised it is known, and every element from there on
// sees it raised, as on one thread. The calling thread steps the last part,
// whose hand-overs wait the most, so that the pass after the parts finds
// them in its own cache; the other parts' structures are left alone by it.
struct TSimulationsLauf::TParallel {
  // On cache lines of its own, so that the parts' threads share none.
  struct alignas(64) TTeil {
    TSimulation Sim;
    std::vector<size_t> Elemente;                 // places in Reihenfolge, ascending
    std::vector<std::pair<TKEZ*, size_t>> Regen;  // catchment, index of its gauge
    std::vector<TElement*> Speicher;              // its structures
    std::deque<TSammelSatz> Summen;               // per element outside it
    int64_t ErsterAbfluss = 0;
    bool Subnormal = false;  // the part's step met a subnormal number (debug builds)
  };
  std::vector<TTeil> Teile;
  // The structures of the parts end a step at the start of the next one, in
  // their part, so that their inflow sets stay in that core's cache; true
  // from the end of a step until they have.
  bool EndenOffen = false;
  std::vector<char> ImTeil;       // per place in Reihenfolge
  std::vector<size_t> TeilVon;    // per place: its part, or the number of parts
  std::vector<char> Nachtrag;     // per place: a structure with hand-overs waiting
  std::vector<double> Regenwert;  // the value of each gauge in the step
  std::unique_ptr<TSchrittPool> Pool;
};

namespace {

// The catchments and structures a part needs at least when the run chooses
// the threads itself: with fewer, waiting for each other at every step costs
// more than the part saves (measured on two cores: 25 catchments with their
// tanks per part step 10 % slower than one thread, 50 with theirs 4 % faster).
constexpr size_t kElementeJeTeil = 100;

// Before the elements of a part (its catchments' rain).
constexpr int64_t kVorAllen = -1;
constexpr int64_t kKeiner = std::numeric_limits<int64_t>::max();

}  // namespace

TSimulationsLauf::TSimulationsLauf(TM3Model& model)
    : FModel(model), FSim(std::make_unique<TSimulation>()) {}

TSimulationsLauf::~TSimulationsLauf() {
  FParallel.reset();
  // A run left open leaves no rain file open behind it.
  if (FPhase != TPhase::Offen)
    for (TREG* r : FSim->Regenschreiber) r->Schliessen();
  ScriptAbmelden();
}

void TSimulationsLauf::Meldung(const std::string& text) {
  if (FBeobachter) FBeobachter->Meldung(text);
}

void TSimulationsLauf::AbbruchZeilen() {
  CDSReport.push_back({});
  CDSReport.push_back({"Abbruch!", "Simulation abgebrochen", ""});
}

void TSimulationsLauf::ScriptAbmelden() {
  if (FSim) FSim->Script = nullptr;
  FInterpreter.reset();
}

TLaufErgebnis TSimulationsLauf::Starte(TDateTime startDatum, TDateTime startZeit,
                                       TDateTime endDatum, TDateTime endZeit,
                                       TLaufBeobachter* beobachter) {
  if (Vorbereiten(startDatum, startZeit, endDatum, endZeit, beobachter))
    while (!Laufe(std::numeric_limits<int64_t>::max(), std::numeric_limits<double>::infinity())) {
    }
  return Abschliessen();
}

bool TSimulationsLauf::Vorbereiten(TDateTime startDatum, TDateTime startZeit, TDateTime endDatum,
                                   TDateTime endZeit, TLaufBeobachter* beobachter) {
  if (FPhase != TPhase::Offen) {
    // The run prepared before is dropped, and a cancel meant for it.
    for (TREG* r : FSim->Regenschreiber) r->Schliessen();
    ScriptAbmelden();
    FAbbruch.store(false, std::memory_order_relaxed);
  }
  FParallel.reset();
  FPhase = TPhase::Offen;
  FErgebnis = TLaufErgebnis::Abgewiesen;
  FBlock = 1;
  FIntervall = 0;
  FPrev = 0;
  FBeobachteteElemente.clear();
  FStand = {};
  FNaechsterStand = 0;

  FBeobachter = beobachter;
  FLesefehler = false;
  FSubnormaleSchritte = 0;
  FGefaelleFehler = false;
  CDSFehler.clear();
  CDSReport.clear();
  CDSREG1.clear();
  Jahre.clear();
  FErgebnisse.Leeren();
  FAuswertung.reset();
  FArt.clear();
  FSchritt.clear();
  FEinleitungen.clear();

  FSim = std::make_unique<TSimulation>();
  TSimulation& sim = *FSim;
  sim.Modified = FModel.Modified;
  sim.Netz = &FModel.Netz();
  sim.Referenz = &FModel.Referenz;
  FInterpreter = std::make_unique<script::TbbInterpreter>(FModel);
  FInterpreter->SetSimulation(&sim);
  sim.Script = FInterpreter.get();
  // No table, script or observer of the long run reads the pH of a set that
  // is handed on, stored or overflowing (observers see the states between
  // steps, when the step sets are empty): the steps leave it.
  sim.PHFuehren = FVolleRechnung;
  // A refused run is closed at once.
  auto abweisen = [this] {
    ScriptAbmelden();
    FAbbruch.store(false, std::memory_order_relaxed);
    return false;
  };

  if (!sim.SetTime(startDatum, startZeit, endDatum, endZeit)) {
    Meldung(sim.Meldung);
    CDSFehler.push_back({"Fehler", "Simulations-Ende <= ", "Simulationsanfang!"});
    return abweisen();
  }

  MakeLists(FModel.Root());
  if (FModel.Netz().PublicVars) FModel.Netz().PublicVars->ClearVariables();

  if (!Vorlauf()) {
    AbbruchZeilen();
    Meldung("Der Systemaufbau ist fehlerhaft\nDer Simulationslauf wird abgebrochen");
    return abweisen();
  }
  if (!PrepareRegenschreiber()) {
    for (TREG* r : sim.Regenschreiber) r->Schliessen();
    AbbruchZeilen();
    return abweisen();
  }

  std::vector<int> intervalle;
  for (const TREG* r : sim.Regenschreiber) intervalle.push_back(r->DT);
  sim.SetVars(intervalle);
  for (TElement* e : sim.Reihenfolge) e->SimZeitschrittGesetzt(sim);
  for (TEST* e : FEinleitungen)
    for (const std::string& m : e->KMMeldungen) Meldung(m);

  for (const TREG* r : sim.Regenschreiber)
    CDSREG1.push_back(
        {r->Name(), r->Station, DatumZeitText(r->AnfangsDatum), DatumZeitText(r->EndDatum)});

  for (TElement* e : sim.Reihenfolge) {
    e->SimStart(sim);
    if (auto* k = dynamic_cast<TKEZ*>(e))
      if (e->Owner && e->Owner->KUE())
        if (auto* r = dynamic_cast<TREG*>(TM3Model::ElementOf(e->Owner->KUE()))) r->AEB += k->AEb;
  }
  for (size_t i = 0; i < sim.Reihenfolge.size(); ++i)
    if (FArt[i] == Verbinder) sim.Reihenfolge[i]->Zustand.Aktuell.Clear();

  CDSReport.push_back({"Bilanzierungsbeginn", DatumZeitKurz(sim.Start), ""});
  CDSReport.push_back({"Bilanzierungsende", DatumZeitKurz(sim.Ende), ""});
  CDSReport.push_back({"erstes Intervall", DatumZeitKurz(sim.Zeit), ""});
  sim.RegenEnde = sim.Zeit;
  FAuswertung = std::make_unique<TAuswertung>(sim, FErgebnisse, CDSReport);

  BeobachteteSuchen();
  FAnimation = nullptr;
  FAnimationMaxQ = 0;
  if (!FAnimationName.empty()) {
    for (const TElement* e : sim.Regenschreiber)
      if (e->Name() == FAnimationName) FAnimation = e;
    for (const TElement* e : sim.Reihenfolge)
      if (e->Name() == FAnimationName) FAnimation = e;
  }
  ParallelAufbauen();
  PlanAufbauen();
  FPhase = TPhase::Laeuft;
  return true;
}

int TSimulationsLauf::Threads() const {
  return FParallel ? FParallel->Pool->Teile() : 1;
}

int64_t TSimulationsLauf::SubnormaleSchritte() const {
  return kSubnormaleZaehlen ? FSubnormaleSchritte : -1;
}

bool TSimulationsLauf::SchritteInFolge() const {
  if (FAnimation) return false;
  for (const TElement* e : FSim->Reihenfolge)
    if (e->ScriptActive) return false;
  return true;
}

std::unordered_map<const TElement*, size_t> TSimulationsLauf::Plaetze() const {
  const auto& reihe = FSim->Reihenfolge;
  std::unordered_map<const TElement*, size_t> platz;
  for (size_t k = 0; k < reihe.size(); ++k) platz.emplace(reihe[k], k);
  return platz;
}

std::vector<std::array<TElement*, 3>> TSimulationsLauf::ZielElemente() const {
  const auto& reihe = FSim->Reihenfolge;
  const size_t n = reihe.size();
  auto elementAn = [](TCadShape* s) { return s ? TM3Model::ElementOf(s) : nullptr; };
  // Catchments and storage structures hand on to the targets fixed at list
  // building; for other kinds every link counts.
  std::vector<std::array<TElement*, 3>> ziele(n);
  for (size_t k = 0; k < n; ++k) {
    TElement* e = reihe[k];
    if (FSchritt[k] == Gebiet)
      ziele[k] = {e->Parent(), nullptr, nullptr};
    else if (FSchritt[k] == Speicherbauwerk)
      ziele[k] = static_cast<TBauwerk*>(e)->SimZiele();
    else if (e->Owner)
      ziele[k] = {e->Parent(), elementAn(e->Owner->KUE()), elementAn(e->Owner->GEW())};
  }
  return ziele;
}

std::vector<std::array<size_t, 3>> TSimulationsLauf::Ziele(
    const std::unordered_map<const TElement*, size_t>& platz) const {
  const size_t n = FSim->Reihenfolge.size();
  const std::vector<std::array<TElement*, 3>> elemente = ZielElemente();
  std::vector<std::array<size_t, 3>> ziele(n);
  for (size_t k = 0; k < n; ++k) {
    const std::array<TElement*, 3>& z = elemente[k];
    for (size_t i = 0; i < 3; ++i) {
      const auto it = platz.find(z[i]);
      ziele[k][i] = !z[i] ? ZielOhne(n) : it == platz.end() ? ZielFremd(n) : it->second;
    }
  }
  return ziele;
}

void TSimulationsLauf::PlanAufbauen() {
  const auto& reihe = FSim->Reihenfolge;
  const size_t n = reihe.size();
  // One past the last element of the order that hands anything to each
  // element (0 for none); with a script or an animation element nothing
  // ends early, and with threads no structure of a part, whose hand-overs
  // and event totals wait for the serial pass.
  std::vector<size_t> nachLetztem(n, n + 1);
  std::vector<std::array<size_t, 3>> ziele;
  if (SchritteInFolge()) {
    nachLetztem.assign(n, 0);
    ziele = Ziele(Plaetze());
    for (size_t k = 0; k < n; ++k)
      for (size_t z : ziele[k])
        if (z < n) nachLetztem[z] = std::max(nachLetztem[z], k + 1);
  }
  FPlan.clear();
  std::vector<TPlanSchritt<Ende>> ende;
  std::vector<bool> direkt(n, false);
  FGebieteBeimEreignisstart.clear();
  for (size_t k = 0; k < n; ++k) {
    TElement* e = reihe[k];
    const bool frueh = nachLetztem[k] <= k;
    if (FArt[k] == Wurzel) {
      FPlan.push_back({e, PlanWurzel});
      ende.push_back({e, EndeVirtuell});
      continue;
    }
    switch (FSchritt[k]) {
      case Gebiet:
        // Nothing hands anything to it at all: it hands its own runoff on
        // directly.
        direkt[k] = frueh && nachLetztem[k] == 0 && !FSim->PHFuehren;
        static_cast<TKEZ*>(e)->SimDirekt(direkt[k]);
        FPlan.push_back({e, frueh ? PlanGebietFrueh : PlanGebiet});
        if (frueh)
          FGebieteBeimEreignisstart.push_back(static_cast<TKEZ*>(e));
        else
          ende.push_back({e, EndeGebiet});
        break;
      case Speicherbauwerk: {
        const bool imTeil = FParallel && FParallel->ImTeil[k];
        FPlan.push_back({e, frueh && !imTeil ? PlanSpeicherFrueh : PlanSpeicher});
        if (!frueh && !imTeil) ende.push_back({e, EndeElement});
        break;
      }
      case Einleitung:
        FPlan.push_back({e, PlanEinleitung});
        ende.push_back({e, EndeEinleitung});
        break;
      case Virtuell:
        FPlan.push_back({e, PlanVirtuell});
        ende.push_back({e, EndeVirtuell});
        break;
    }
  }
  if (!FParallel && !ziele.empty()) GebieteVorIhrZiel(ziele, direkt);
  FPlanLaeufe.Bilden(FPlan);
  FEndeLaeufe.Bilden(ende);
}

void TSimulationsLauf::GebieteVorIhrZiel(const std::vector<std::array<size_t, 3>>& ziele,
                                         const std::vector<bool>& direkt) {
  // A catchment that hands on directly reads and writes in its step only
  // its own state and the set of the element it hands on to (it raised the
  // step's flags with its rain). So it may step later, as long as it steps
  // before that element and before anything else that hands on to that
  // element after it: it waits for the first element of the order that is
  // its target or hands on to it, and steps right before it. The target's
  // set is then still in the cache when the target steps. Those waiting for
  // the same element keep their order.
  const size_t n = FPlan.size();
  std::vector<TPlanSchritt<Plan>> plan;
  plan.reserve(n);
  // Per element of the order, the catchments waiting for it (by place).
  std::vector<std::vector<size_t>> wartend(n);
  std::vector<size_t> faellig;
  for (size_t k = 0; k < n; ++k) {
    const TPlanSchritt<Plan>& p = FPlan[k];
    const size_t ziel = ziele[k][0];
    if (direkt[k] && ziel < n && ziel > k) {
      // (Nothing hands on to it, and those before it waiting for the same
      // element stay before it.)
      wartend[ziel].push_back(k);
      continue;
    }
    faellig.clear();
    for (size_t z : {k, ziele[k][0], ziele[k][1], ziele[k][2]})
      if (z < n) {
        faellig.insert(faellig.end(), wartend[z].begin(), wartend[z].end());
        wartend[z].clear();
      }
    std::sort(faellig.begin(), faellig.end());
    for (size_t g : faellig) plan.push_back(FPlan[g]);
    plan.push_back(p);
  }
  FPlan = std::move(plan);
}

std::map<size_t, std::vector<size_t>> TSimulationsLauf::Teilnetze(
    const std::vector<std::array<size_t, 3>>& ziele) const {
  const size_t n = ziele.size();
  const size_t kFremd = ZielFremd(n), kOhne = ZielOhne(n);
  std::vector<char> kandidat(n);
  for (size_t k = 0; k < n; ++k)
    kandidat[k] = FSchritt[k] == Gebiet || FSchritt[k] == Speicherbauwerk;
  for (bool geaendert = true; geaendert;) {
    geaendert = false;
    for (size_t k = 0; k < n; ++k) {
      if (!kandidat[k]) {
        // Whatever this element hands on to waits for it.
        for (size_t z : ziele[k])
          if (z < n && kandidat[z]) kandidat[z] = 0, geaendert = true;
      } else if (FSchritt[k] == Gebiet && ziele[k][0] != kOhne &&
                 (ziele[k][0] == kFremd || !kandidat[ziele[k][0]])) {
        kandidat[k] = 0;
        geaendert = true;
      }
    }
  }
  // Sub-networks: the candidates joined by what they hand on to each other.
  std::vector<size_t> wurzel(n);
  for (size_t k = 0; k < n; ++k) wurzel[k] = k;
  auto finde = [&](size_t k) {
    while (wurzel[k] != k) k = wurzel[k] = wurzel[wurzel[k]];
    return k;
  };
  for (size_t k = 0; k < n; ++k)
    if (kandidat[k])
      for (size_t z : ziele[k])
        if (z < n && kandidat[z]) wurzel[finde(k)] = finde(z);
  std::map<size_t, std::vector<size_t>> netze;
  for (size_t k = 0; k < n; ++k)
    if (kandidat[k]) netze[finde(k)].push_back(k);
  return netze;
}

void TSimulationsLauf::TeileBilden(TParallel& p, const std::map<size_t, std::vector<size_t>>& netze,
                                   size_t gesamt) const {
  const auto& reihe = FSim->Reihenfolge;
  const size_t n = reihe.size();
  const size_t teile = p.Teile.size();
  // The sub-networks in the order of the run, cut into runs of about equal
  // work, so that the parts' elements (and their state) do not interleave.
  std::vector<const std::vector<size_t>*> folge;
  for (const auto& [w, elemente] : netze) folge.push_back(&elemente);
  std::sort(folge.begin(), folge.end(),
            [](const auto* a, const auto* b) { return a->front() < b->front(); });
  size_t t = 0, bisher = 0;
  for (size_t i = 0; i < folge.size(); ++i) {
    const std::vector<size_t>* netz = folge[i];
    // Past its share the part is full, and so it is when each part after
    // it needs one of the sub-networks left.
    if (t + 1 < teile && !p.Teile[t].Elemente.empty() &&
        (bisher * teile >= (t + 1) * gesamt || folge.size() - i == teile - 1 - t))
      ++t;
    auto& el = p.Teile[t].Elemente;
    el.insert(el.end(), netz->begin(), netz->end());
    bisher += netz->size();
  }
  p.ImTeil.assign(n, 0);
  for (TParallel::TTeil& teil : p.Teile) {
    std::sort(teil.Elemente.begin(), teil.Elemente.end());
    for (size_t k : teil.Elemente) {
      p.ImTeil[k] = 1;
      if (FSchritt[k] == Speicherbauwerk) teil.Speicher.push_back(reihe[k]);
    }
  }
  p.TeilVon.assign(n, teile);
  for (size_t i = 0; i < teile; ++i)
    for (size_t k : p.Teile[i].Elemente) p.TeilVon[k] = i;
}

void TSimulationsLauf::RegenInDenTeilen(TParallel& p,
                                        const std::unordered_map<const TElement*, size_t>& platz) {
  TSimulation& sim = *FSim;
  // The catchments of the parts take their rain in their part.
  for (size_t g = 0; g < sim.Regenschreiber.size(); ++g) {
    std::vector<TElement*>& empfaenger = sim.Regenschreiber[g]->Empfaenger();
    std::erase_if(empfaenger, [&](TElement* e) {
      const auto it = platz.find(e);
      if (it == platz.end() || !p.ImTeil[it->second]) return false;
      p.Teile[p.TeilVon[it->second]].Regen.emplace_back(static_cast<TKEZ*>(e), g);
      return true;
    });
  }
  p.Regenwert.assign(sim.Regenschreiber.size(), 0.0);
}

void TSimulationsLauf::AbgabenAusDenTeilen(TParallel& p,
                                           const std::vector<std::array<size_t, 3>>& ziele) {
  const auto& reihe = FSim->Reihenfolge;
  const size_t n = reihe.size();
  const std::vector<size_t>& teilVon = p.TeilVon;
  // What the structures hand on out of their part: into the part's sum for
  // the element when every hand-over to it up to the part's last comes from
  // the part, else left for afterwards. (By element, as an element outside
  // the order may be handed to as well.)
  const std::vector<std::array<TElement*, 3>> zielElemente = ZielElemente();
  std::unordered_map<const TElement*, std::vector<size_t>> geber;
  for (size_t k = 0; k < n; ++k)
    for (TElement* z : zielElemente[k])
      if (z) geber[z].push_back(k);
  auto vorne = [&](const TElement* z, size_t t) {
    const std::vector<size_t>& g = geber[z];
    size_t letzter = 0;
    for (size_t k : g)
      if (teilVon[k] == t) letzter = std::max(letzter, k);
    return std::all_of(g.begin(), g.end(),
                       [&](size_t k) { return k > letzter || teilVon[k] == t; });
  };
  p.Nachtrag.assign(n, 0);
  std::vector<std::map<const TElement*, TSammelSatz*>> summeFuer(p.Teile.size());
  for (size_t k = 0; k < n; ++k) {
    if (!p.ImTeil[k] || FSchritt[k] != Speicherbauwerk) continue;
    const size_t t = teilVon[k];
    std::array<bool, 3> aufschieben{};
    std::array<TSammelSatz*, 3> sammeln{};
    for (size_t i = 0; i < 3; ++i) {
      TElement* z = zielElemente[k][i];
      if (!z || (ziele[k][i] < n && p.ImTeil[ziele[k][i]])) continue;
      if (vorne(z, t)) {
        TSammelSatz*& summe = summeFuer[t][z];
        if (!summe) {
          summe = &p.Teile[t].Summen.emplace_back();
          summe->Ziel = &z->Zustand.Aktuell;
        }
        sammeln[i] = summe;
      } else {
        aufschieben[i] = true;
        p.Nachtrag[k] = 1;
      }
    }
    static_cast<TBauwerk*>(reihe[k])->SimAufschieben(aufschieben, sammeln);
  }
}

void TSimulationsLauf::ParallelAufbauen() {
  const bool vorgabe = FThreadsGewuenscht <= 0;
  const int threads = vorgabe ? StandardThreads() : FThreadsGewuenscht;
  if (threads < 2 || !SchritteInFolge()) return;
  const std::unordered_map<const TElement*, size_t> platz = Plaetze();
  const std::vector<std::array<size_t, 3>> ziele = Ziele(platz);
  const std::map<size_t, std::vector<size_t>> netze = Teilnetze(ziele);
  if (netze.size() < 2) return;
  size_t gesamt = 0;
  for (const auto& [w, elemente] : netze) gesamt += elemente.size();
  // By default a part has enough to do to outweigh meeting the others at
  // every step.
  const size_t teile = std::min({static_cast<size_t>(threads), netze.size(),
                                 vorgabe ? gesamt / kElementeJeTeil : netze.size()});
  if (teile < 2) return;
  auto p = std::make_unique<TParallel>();
  p->Teile.resize(teile);
  TeileBilden(*p, netze, gesamt);
  RegenInDenTeilen(*p, platz);
  AbgabenAusDenTeilen(*p, ziele);
  TParallel* roh = p.get();
  p->Pool = std::make_unique<TSchrittPool>(static_cast<int>(teile), [this, roh](int teil) {
    TParallel::TTeil& t = roh->Teile[roh->Teile.size() - 1 - static_cast<size_t>(teil)];
    // The run's clock and flags, which nothing writes while the parts step,
    // copied here so that its lines come over in one go; the sets the part
    // adds its sums to are fetched meanwhile.
    TSimulation& w = t.Sim;
    if constexpr (kSubnormaleZaehlen) SubnormalFlagsLoeschen();
    static_cast<TSimulationsTakt&>(w) = *FSim;
    w.HasAbfluss = w.Muldenfuellung = w.Entlastung = false;
    for (const TSammelSatz& s : t.Summen)
      for (size_t b = 0; b < sizeof(TFrachten); b += 64)
        __builtin_prefetch(reinterpret_cast<const char*>(s.Ziel) + b);
    if (roh->EndenOffen)
      for (TElement* e : t.Speicher) e->TElement::SimSchrittEnde(w);
    for (const auto& [e, g] : t.Regen) e->ReceiveRain(w, roh->Regenwert[g]);
    t.ErsterAbfluss = w.HasAbfluss ? kVorAllen : kKeiner;
    for (size_t k : t.Elemente) {
      const bool vorher = w.HasAbfluss;
      // A catchment ends its step here when its plan lets it, while its
      // sets are in this core's cache.
      PlanSchritt(FPlan[k], w);
      if (!vorher && w.HasAbfluss) t.ErsterAbfluss = static_cast<int64_t>(k);
    }
    if constexpr (kSubnormaleZaehlen) t.Subnormal = SubnormalGesehen();
  });
  FParallel = std::move(p);
}

// One element's step for the plan P.
template <TSimulationsLauf::Plan P>
[[gnu::always_inline]] inline void TSimulationsLauf::ElementSchritt(TElement* e, TSimulation& sim) {
  if constexpr (P == PlanVirtuell || P == PlanWurzel) {
    e->SimCalc(sim);
  } else if constexpr (P == PlanGebiet || P == PlanGebietFrueh) {
    static_cast<TKEZ*>(e)->TKEZ::SimCalc(sim);
    if constexpr (P == PlanGebietFrueh) static_cast<TKEZ*>(e)->TKEZ::SimSchrittEndeSaetze();
  } else if constexpr (P == PlanSpeicher || P == PlanSpeicherFrueh) {
    static_cast<TEBW*>(e)->TEBW::SimCalc(sim);
    if constexpr (P == PlanSpeicherFrueh) e->TElement::SimSchrittEnde(sim);
  } else {
    static_cast<TEST*>(e)->TEST::SimCalc(sim);
  }
}

// Calls f with the plan was as a constant, so that f's code is made for each
// plan apart.
template <class F>
[[gnu::always_inline]] inline void TSimulationsLauf::MitPlan(Plan was, F&& f) {
  switch (was) {
    case PlanVirtuell:
      return f(std::integral_constant<Plan, PlanVirtuell>{});
    case PlanGebiet:
      return f(std::integral_constant<Plan, PlanGebiet>{});
    case PlanGebietFrueh:
      return f(std::integral_constant<Plan, PlanGebietFrueh>{});
    case PlanSpeicher:
      return f(std::integral_constant<Plan, PlanSpeicher>{});
    case PlanSpeicherFrueh:
      return f(std::integral_constant<Plan, PlanSpeicherFrueh>{});
    case PlanEinleitung:
      return f(std::integral_constant<Plan, PlanEinleitung>{});
    case PlanWurzel:
      return f(std::integral_constant<Plan, PlanWurzel>{});
  }
}

// Inlined into the loops that step the elements one by one.
[[gnu::always_inline]] inline void TSimulationsLauf::PlanSchritt(const TPlanSchritt<Plan>& p,
                                                                 TSimulation& sim) {
  MitPlan(p.was, [&](auto plan) { ElementSchritt<plan>(p.e, sim); });
}

template <class T>
void TSimulationsLauf::TLaeufe<T>::Bilden(const std::vector<TPlanSchritt<T>>& plan) {
  Elemente.clear();
  Laeufe.clear();
  for (const TPlanSchritt<T>& p : plan) {
    if (Laeufe.empty() || Laeufe.back().first != p.was) Laeufe.emplace_back(p.was, 0);
    Elemente.push_back(p.e);
    Laeufe.back().second = Elemente.size();
  }
}

void TSimulationsLauf::SchrittInLaeufen(TSimulation& sim) {
  size_t i = 0;
  for (const auto& lauf : FPlanLaeufe.Laeufe) {
    const size_t bis = lauf.second;
    MitPlan(lauf.first, [&](auto plan) {
      for (; i < bis; ++i) {
        ElementSchritt<plan>(FPlanLaeufe.Elemente[i], sim);
        if constexpr (plan == PlanWurzel) {
          SystemEreignis();
          CheckEreignis();
        }
      }
    });
  }
}

void TSimulationsLauf::EndeInLaeufen(TSimulation& sim) {
  TElement* const* e = FEndeLaeufe.Elemente.data();
  for (const auto& [was, bis] : FEndeLaeufe.Laeufe) {
    TElement* const* ende = FEndeLaeufe.Elemente.data() + bis;
    switch (was) {
      case EndeVirtuell:
        for (; e != ende; ++e) (*e)->SimSchrittEnde(sim);
        break;
      case EndeElement:
        // The structures end their step as every element does.
        for (; e != ende; ++e) (*e)->TElement::SimSchrittEnde(sim);
        break;
      case EndeGebiet:
        for (; e != ende; ++e) static_cast<TKEZ*>(*e)->TKEZ::SimSchrittEnde(sim);
        break;
      case EndeEinleitung:
        for (; e != ende; ++e) static_cast<TEST*>(*e)->TEST::SimSchrittEnde(sim);
        break;
    }
  }
}

void TSimulationsLauf::ParallelerSchritt() {
  TSimulation& sim = *FSim;
  TParallel& p = *FParallel;
  // Decoded here, so that the parts only read it.
  sim.AktUhrzeit();
  p.Pool->Lauf();
  p.EndenOffen = true;
  int64_t erster = kKeiner;
  for (TParallel::TTeil& t : p.Teile) {
    erster = std::min(erster, t.ErsterAbfluss);
    sim.Muldenfuellung = sim.Muldenfuellung || t.Sim.Muldenfuellung;
    sim.Entlastung = sim.Entlastung || t.Sim.Entlastung;
    for (TSammelSatz& s : t.Summen)
      if (s.Begonnen) {
        *s.Ziel = s.Summe;
        s.Begonnen = false;
      }
  }
  // A part booked its structures' event totals where it knew of runoff
  // before them; where only the elements outside it did, they book here.
  const bool buchen = sim.IsBilanzZeit && !sim.WarAbfluss;
  const size_t n = sim.Reihenfolge.size();
  for (size_t k = 0; k < n; ++k) {
    const auto platz = static_cast<int64_t>(k);
    if (platz >= erster) sim.HasAbfluss = true;
    if (!p.ImTeil[k]) {
      PlanSchritt(FPlan[k], sim);
    } else if (FSchritt[k] == Speicherbauwerk) {
      const bool nachBuchen =
          buchen && sim.HasAbfluss && platz < p.Teile[p.TeilVon[k]].ErsterAbfluss;
      if (p.Nachtrag[k] || nachBuchen)
        static_cast<TBauwerk*>(sim.Reihenfolge[k])->SimSpeicherNachtrag(sim, nachBuchen);
    }
    if (FArt[k] == Wurzel) {
      SystemEreignis();
      CheckEreignis();
    }
  }
}

void TSimulationsLauf::EndenNachholen() {
  if (!FParallel || !FParallel->EndenOffen) return;
  for (TParallel::TTeil& t : FParallel->Teile)
    for (TElement* e : t.Speicher) e->TElement::SimSchrittEnde(*FSim);
  FParallel->EndenOffen = false;
}

void TSimulationsLauf::JahrNachfuehren() {
  for (TElement* e : FSim->Reihenfolge) e->SimJahrNachfuehren();
}

bool TSimulationsLauf::Schritte(int64_t n) {
  if (FPhase != TPhase::Laeuft) return true;
  const int64_t schritt = FSim->step;
  const int64_t grenze = n <= 0 ? schritt
                         : n >= std::numeric_limits<int64_t>::max() - schritt
                             ? std::numeric_limits<int64_t>::max()
                             : schritt + n;
  return Laufe(grenze, std::numeric_limits<double>::infinity());
}

bool TSimulationsLauf::BisZeit(TDateTime t) {
  return Laufe(std::numeric_limits<int64_t>::max(), t - kZeitEps);
}

bool TSimulationsLauf::Laufe(int64_t schrittGrenze, TDateTime zeitGrenze) {
  if (FPhase != TPhase::Laeuft) return true;
  try {
    const bool fertig = Hauptschleife(schrittGrenze, zeitGrenze);
    EndenNachholen();
    JahrNachfuehren();
    if (!fertig) return false;
  } catch (const script::TScriptFehler& f) {
    // A script that fails in a step (or runs away, see
    // script::kMaxAnweisungenProLauf) ends the run with its message.
    TSimulation& sim = *FSim;
    JahrNachfuehren();
    const TElement* e = FInterpreter->Element();
    CDSFehler.push_back(
        {"Fehler!", e ? e->Name() : std::string(), "Script: Funktionsname / Argument"});
    Meldung(std::string(f.what()));
    for (TREG* r : sim.Regenschreiber) r->Schliessen();
    AbbruchZeilen();
    FErgebnis = TLaufErgebnis::Fehlerhaft;
    FPhase = TPhase::Beendet;
    return true;
  }
  LaufEnde();
  return true;
}

void TSimulationsLauf::LaufEnde() {
  TSimulation& sim = *FSim;
  FPhase = TPhase::Beendet;
  if (FLesefehler) {
    for (TREG* r : sim.Regenschreiber) r->Schliessen();
    AbbruchZeilen();
    FErgebnis = TLaufErgebnis::Fehlerhaft;
    return;
  }
  const bool abbruch = FAbbruch.load(std::memory_order_relaxed);
  if (abbruch || FGefaelleFehler) {
    for (TREG* r : sim.Regenschreiber) r->Schliessen();
    if (abbruch) AbbruchZeilen();
    // A discharge point without fall is a fault of the data, not a cancel.
    FErgebnis = abbruch ? TLaufErgebnis::Abgebrochen : TLaufErgebnis::Fehlerhaft;
    return;
  }
  FErgebnis = TLaufErgebnis::Abgeschlossen;
}

TLaufErgebnis TSimulationsLauf::Abschliessen() {
  if (FPhase == TPhase::Offen) return FErgebnis;
  if (FPhase == TPhase::Laeuft) {
    // Closed before its end: the run ends as cancelled, there and then.
    FAbbruch.store(true, std::memory_order_relaxed);
    LaufEnde();
  }
  if (FErgebnis == TLaufErgebnis::Abgeschlossen) Abschluss();
  ScriptAbmelden();
  FPhase = TPhase::Offen;
  FAbbruch.store(false, std::memory_order_relaxed);
  return FErgebnis;
}

bool IstMischOderRegen(const TElement* e) {
  return dynamic_cast<const TKEM*>(e) || dynamic_cast<const TKER*>(e);
}

void SimulationslistenAufbauen(TM3Model& m, TSimulation& sim, TCadShape* wurzel,
                               const std::function<void(TCadShape&, TElement&)>& jedes) {
  m.NachVorgaengern(wurzel, [&](TCadShape* p) {
    TElement* e = TM3Model::ElementOf(p);
    if (!e) return;
    e->SimVorbereiten(sim);
    if (auto* r = dynamic_cast<TREG*>(e)) {
      sim.Regenschreiber.push_back(r);
      return;
    }
    sim.Reihenfolge.push_back(e);
    if (jedes) jedes(*p, *e);
    m.HoleZufluss(p);
    if (IstMischOderRegen(e)) {
      sim.dt_min = std::min(sim.dt_min, e->SimZeitschrittGrenze(sim));
      const auto* k = static_cast<const TKEZ*>(e);
      sim.AUges += k->AEbxfD;
      sim.AEBges += k->AEb;
    }
    const int grenze = m.Count();
    if (IstArt(*p, kGewaesserUeberParent)) e->GewParent = GewaesserUnten(p, grenze);
    if (IstArt(*p, kMitKUE)) e->GewKUE = GewaesserUnten(p, grenze);
    if (IstArt(*p, kMitGEW)) e->GewBUE = GewaesserUnten(p, grenze);
  });
}

void TSimulationsLauf::MakeLists(TCadShape* wurzel) {
  SimulationslistenAufbauen(FModel, *FSim, wurzel, [this](TCadShape& p, TElement& e) {
    FArt.push_back(dynamic_cast<TNET*>(&e) ? Wurzel
                   : IstEinzugsgebiet(&e)  ? Einzugsgebiet
                   : p.IsConnector()       ? Verbinder
                                           : Sonstiges);
    if (auto* est = dynamic_cast<TEST*>(&e)) FEinleitungen.push_back(est);
    const std::type_info& t = typeid(e);
    FSchritt.push_back(t == typeid(TKEM) || t == typeid(TKES) || t == typeid(TKER) ? Gebiet
                       : t == typeid(TRUB) || t == typeid(TRKB)                    ? Speicherbauwerk
                       : t == typeid(TEST)                                         ? Einleitung
                                                                                   : Virtuell);
  });
}

bool TSimulationsLauf::Vorlauf() {
  const TSimulation& sim = *FSim;
  bool ok = true;
  auto fehler = [&](const std::string& s2, const std::string& s3) {
    CDSFehler.push_back({"Fehler!", s2, s3});
    ok = false;
  };
  if (sim.Regenschreiber.empty()) fehler("Das System enthält keinen Regenschreiber", "Abbruch");
  for (const TREG* r : sim.Regenschreiber) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(r->FileName, ec))
      fehler(r->Name(), "Regendatei nicht gefunden");
  }
  if (sim.Reihenfolge.size() < 2) fehler("Das System enthält keine Komponenten", "Abbruch");

  const int swgl = FModel.Referenz.SWGanglinien.Count();
  const int fwgl = FModel.Referenz.FWGanglinien.Count();
  for (TElement* e : sim.Reihenfolge) {
    const TCadShape* s = e->Owner;
    if (!s || s->IsRoot()) continue;
    if (s->Parent() == FModel.Root())
      CDSFehler.push_back({"Hinweis", e->Name(), "Nachfolger undefiniert"});
    if (const auto* k = dynamic_cast<const TKEZ*>(e)) {
      if (!s->KUE()) fehler(e->Name(), "Kein Regenschreiber!");
      // Sewer nets with rain runoff reach a receiving water, those with
      // foul water need the hydrographs.
      if (IstArt(*s, {KEM, KER}) && !s->GEW())
        CDSFehler.push_back({"Warnung!", e->Name(), "Keine Gewässerzuordnung"});
      if (IstArt(*s, {KEM, KES})) {
        // A negative index is as missing as one past the end.
        if (k->SWGL < 0 || k->SWGL > swgl - 1) fehler(e->Name(), "SW-Ganglinie fehlt!");
        if (k->FWGL < 0 || k->FWGL > fwgl - 1) fehler(e->Name(), "FW-Ganglinie fehlt!");
      }
    }
    if (const auto* est = dynamic_cast<const TEST*>(e)) {
      if (est->Drosselung && !s->KUE())
        CDSFehler.push_back({"Warnung!", e->Name(), "KÜ undefiniert"});
      TProfil profil = est->Profil;
      profil.Vollfuellung();
      if (est->HQ1pnat() > profil.QVOLL)
        CDSFehler.push_back({"Warnung!", e->Name(), "Qvoll < HQ1pnat"});
      // The routing of the reach needs a fall between the entered bed levels.
      if (!(est->Sohlgefaelle() > 0)) {
        CDSFehler.push_back({"Fehler!", e->Name(), "kein Gefälle oder Gegengefälle. Abbruch!"});
        Meldung("Fehler!" + e->Name() + " : Kein Gefälle oder Gegengefälle. Abbruch!");
        FGefaelleFehler = true;
        return ok;
      }
    }
    // A throttle that lets nothing through never empties the structure.
    // (A discharge point's QD is that of its throttling, which may be off.)
    if (const auto* b = dynamic_cast<const TBauwerk*>(e); b && !IstArt(*s, {EST}) && !(b->QD > 0))
      CDSFehler.push_back({"Warnung!", e->Name(), "Drosselabfluss QD <= 0"});
    if (IstArt(*s, kMitGEW) && !s->GEW())
      CDSFehler.push_back({"Warnung!", e->Name(), "BÜ undefiniert"});
    if (IstArt(*s, kMitKUE) && !s->KUE())
      CDSFehler.push_back({"Warnung!", e->Name(), "KÜ undefiniert"});
    if (e->ScriptActive)
      if (const char* m = ScriptFuerLauf(*FSim, *e)) fehler(e->Name(), m);
  }
  if (!GanzesJahr(sim.Start, sim.Ende))
    CDSFehler.push_back(
        {"Warnung!", "Simulationsdauer < 1 Jahr", "Ergebnisse werden hochgerechnet"});
  return ok;
}

bool TSimulationsLauf::PrepareRegenschreiber() {
  const TSimulation& sim = *FSim;
  for (TREG* r : sim.Regenschreiber) {
    std::vector<TRegenMeldung> meldungen;
    const bool gut = r->Positionieren(sim, meldungen);
    r->SammleHinweise(meldungen);
    for (const auto& m : meldungen) {
      CDSFehler.push_back({m.Art, m.Element, m.Text});
      Meldung(m.Element + "\r" + m.Text);
    }
    if (!gut) {
      CDSFehler.push_back({"Fehler!", r->Name(), r->Fehler});
      Meldung(r->Name() + "\r" + r->Fehler);
      return false;
    }
  }
  return true;
}

// Cycles of 12 blocks of MaxIntervall steps, from where the last call
// stopped: at a block start the day change and the reports, then the cancel;
// after a block the year change; after a cycle the end test. The loop state
// lives in locals while it runs and goes back into the members when it stops.
bool TSimulationsLauf::Hauptschleife(int64_t schrittGrenze, TDateTime zeitGrenze) {
  TSimulation& sim = *FSim;
  TDateTime prev = FPrev;
  int i = FIntervall;
  for (;;) {
    if (i == 0) {
      const bool tag = std::trunc(prev) < std::trunc(sim.Zeit + kZeitEps);
      int prozent = 0;
      if (tag) prozent = NeuerTag();
      if (FBeobachter && (tag || sim.Zeit + kZeitEps >= FNaechsterStand))
        MeldeStand(tag ? prozent : Prozent());
      if (FAbbruch.load(std::memory_order_relaxed) || FGefaelleFehler) {
        FPrev = prev;
        FIntervall = 0;
        return true;
      }
      sim.Block = FBlock;
      i = 1;
    }
    for (; i <= sim.MaxIntervall; ++i) {
      if (sim.step >= schrittGrenze || sim.Zeit >= zeitGrenze) {
        FPrev = prev;
        FIntervall = i;
        return false;
      }
      sim.Intervall = i;
      ++sim.step;
      sim.HasAbfluss = sim.EsRegnet = sim.Muldenfuellung = false;
      sim.IsBilanzZeit = sim.IsSimZeit() && sim.Zeit >= sim.Start;
      if constexpr (kSubnormaleZaehlen) SubnormalFlagsLoeschen();
      for (size_t g = 0; g < sim.Regenschreiber.size(); ++g) {
        TREG* r = sim.Regenschreiber[g];
        bool ok;
        const double wert = r->SendRain(sim, ok);
        if (FParallel) FParallel->Regenwert[g] = wert;
        if (r == FAnimation) AnimationRegen(*r);
        if (!ok) {
          CDSFehler.push_back({"Fehler!", r->Name(), r->Fehler});
          Meldung(r->Name() + "\r" + r->Fehler);
          FLesefehler = true;
          return true;
        }
      }
      // (The calling thread steps a part too, and clears the flags there.)
      bool subnormal = kSubnormaleZaehlen && SubnormalGesehen();
      if (FParallel) {
        ParallelerSchritt();
      } else if (FAnimation) {
        for (const TPlanSchritt<Plan>& p : FPlan) {
          PlanSchritt(p, sim);
          if (p.e == FAnimation) AnimationZeile(*p.e);
          if (p.was == PlanWurzel) {
            SystemEreignis();
            CheckEreignis();
          }
        }
      } else {
        SchrittInLaeufen(sim);
      }
      EndeInLaeufen(sim);
      if constexpr (kSubnormaleZaehlen) {
        subnormal = subnormal || SubnormalGesehen();
        if (FParallel)
          for (const TParallel::TTeil& t : FParallel->Teile) subnormal = subnormal || t.Subnormal;
        if (subnormal) ++FSubnormaleSchritte;
      }
      if (sim.Ereignisstart == sim.Zeit)
        for (TKEZ* k : FGebieteBeimEreignisstart) k->TKEZ::SimSchrittEndeEreignis(sim);
      prev = sim.Zeit;
      sim.IncZeit();
    }
    EndenNachholen();
    if (DayOfTheYear(prev) > DayOfTheYear(sim.Zeit)) NeuesJahr();
    i = 0;
    if (FBlock < 12) {
      ++FBlock;
      continue;
    }
    FBlock = 1;
    if (sim.Zeit > sim.Ende - kZeitEps && !sim.WarRegen) {
      FPrev = prev;
      FIntervall = 0;
      return true;
    }
    // An event still open long after the end (a tank that never empties
    // keeps the runoff going) does not keep the run going for ever.
    if (sim.Zeit > sim.Ende + kMaxNachlaufTage) {
      CDSFehler.push_back(
          {"Warnung!", "Nachlauf nach dem Bilanzierungsende",
           "nach " + std::to_string(static_cast<int>(kMaxNachlaufTage)) + " Tagen beendet"});
      FPrev = prev;
      FIntervall = 0;
      return true;
    }
  }
}

int TSimulationsLauf::Prozent() const {
  const TSimulation& sim = *FSim;
  if (!(sim.Ende - kZeitEps > sim.Zeit)) return 100;
  return static_cast<int>(std::nearbyint(Kehrwert(sim.Tage) * (sim.Zeit - sim.Start) * 100));
}

int TSimulationsLauf::NeuerTag() {
  TSimulation& sim = *FSim;
  sim.SetTagesTemperatur();
  const int p = Prozent();
  if (FBeobachter) FBeobachter->NeuerTag(sim, p);
  return p;
}

void TSimulationsLauf::BeobachteElemente(std::vector<std::string> namen) {
  FBeobachtet = std::move(namen);
  if (FPhase == TPhase::Laeuft) BeobachteteSuchen();
}

void TSimulationsLauf::SetzeBeobachtungsintervall(double tage) {
  // NaN and more than a day: a day; up to a block (5 minutes): every block start.
  FStandIntervall = std::isnan(tage) ? 1 : std::clamp(tage, 0.0, 1.0);
  FNaechsterStand =
      FStandIntervall < 1 ? FStand.Zeit + FStandIntervall : std::numeric_limits<double>::infinity();
}

void TSimulationsLauf::BeobachteteSuchen() {
  const TSimulation& sim = *FSim;
  FBeobachteteElemente.clear();
  FStand.Elemente.clear();
  auto suche = [](const auto& liste, const std::string& name) -> const TElement* {
    for (const TElement* e : liste)
      if (e->Name() == name) return e;
    return nullptr;
  };
  for (const std::string& name : FBeobachtet) {
    const TElement* e = suche(sim.Reihenfolge, name);
    if (!e) e = suche(sim.Regenschreiber, name);
    if (!e) continue;
    FBeobachteteElemente.push_back(e);
    FStand.Elemente.push_back({name, e->Zustand});
  }
}

void TSimulationsLauf::MeldeStand(int prozent) {
  const TSimulation& sim = *FSim;
  FStand.Zeit = sim.Zeit;
  FStand.Schritt = sim.step;
  FStand.Prozent = prozent;
  if (!FBeobachteteElemente.empty()) JahrNachfuehren();
  for (size_t k = 0; k < FBeobachteteElemente.size(); ++k)
    FStand.Elemente[k].Zustand = FBeobachteteElemente[k]->Zustand;
  FNaechsterStand =
      FStandIntervall < 1 ? sim.Zeit + FStandIntervall : std::numeric_limits<double>::infinity();
  FBeobachter->Stand(FStand);
}

void TSimulationsLauf::NeuesJahr() {
  if (const int jahr = FAuswertung->NeuesJahr()) Jahre.push_back(jahr);
}

void TSimulationsLauf::CheckEreignis() {
  const TSimulation& sim = *FSim;
  for (TEST* e : FEinleitungen) {
    if (!e->GewaesserEreignis) continue;
    TGewaesserEreignisZeile z;
    if (!e->CheckEreignis(sim, z)) continue;
    TNeueZeile{FErgebnisse.CDSESTEreignisse}("Nr", z.Nr)("Name", z.Name)("Start", z.Start)(
        "Ende", z.Ende)("Dauer", z.Dauer)("MAXQ", z.MAXQ)("QE", z.QE)("MinO2", z.MinO2)(
        "MaxNH3", z.MaxNH3)("MaxAFS", z.MaxAFS)("MedO2_kurz", z.MedO2_kurz)(
        "MedNH3_kurz", z.MedNH3_kurz)("MedAFS_kurz", z.MedAFS_kurz);
  }
}

void TSimulationsLauf::SystemEreignis() {
  TSimulation& sim = *FSim;
  if (sim.HasAbfluss) {
    sim.WarAbfluss = true;
    sim.EreignisEnde = sim.Zeit;
  }
  if (sim.EsRegnet) {
    if (!sim.WarRegen) {
      sim.Ereignisstart = sim.Zeit;
      sim.WarRegen = true;
      FAuswertung->EreignisBeginn();
    }
  } else if (sim.WarRegen && !sim.HasAbfluss &&
             // more than 6 hours, on the clock's grid of whole seconds
             Millisekunden(sim.Zeit) - Millisekunden(sim.RegenEnde) > 6 * 3600000LL) {
    sim.WarRegen = false;
    if (sim.WarAbfluss) {
      TEreignis e;
      e.Start = sim.Ereignisstart;
      e.Ende = sim.EreignisEnde;
      e.Entlastung = sim.Entlastung;
      sim.Entlastung = false;
      sim.WarAbfluss = false;
      sim.SystemEreignisse.push_back(e);
      FAuswertung->WriteEreignis(sim.SystemEreignisse.back());
    }
  }
}

void TSimulationsLauf::Abschluss() {
  TSimulation& sim = *FSim;
  for (TREG* r : sim.Regenschreiber) {
    sim.LetzterRegen = std::max(sim.LetzterRegen, r->AktDatum);
    r->Schliessen();
    std::vector<TRegenMeldung> meldungen;
    r->SammleHinweise(meldungen);
    for (const auto& m : meldungen) CDSFehler.push_back({m.Art, m.Element, m.Text});
  }
  for (TElement* e : sim.Reihenfolge) e->SimAbschluss(sim);
  NeuesJahr();
  FAuswertung->BilanzSimulationszeitraum();
  FAuswertung->MittelwerteBilanz();
  FAuswertung->WriteSimReport();
  TCadShape* letzte = FModel.LetzteSelektion();
  FModel.HoleZufluss(letzte ? letzte : FModel.Root());
  CDSReport.push_back({});
  for (TElement* e : sim.Reihenfolge)
    if (const auto* est = dynamic_cast<const TEST*>(e))
      BewerteEinleitung(EinleitungsDaten(*est), sim.Start, sim.Ende, FErgebnisse, CDSReport);
  if (FAnimation) {
    CDSReport.push_back({});
    CDSReport.push_back({FAnimation->Name(), FAnimation->Typ(), "Animationsobjekt"});
  }
  sim.IsBilanzZeit = false;
  Meldung("Simulation abgeschlossen");
}

void TSimulationsLauf::AnimationRegen(const TREG& r) {
  const TSimulation& sim = *FSim;
  const double regen = r.Zustand.Aktuell.Regen();
  TNeueZeile{FErgebnisse.CDSAnimation}("Zeit", sim.Zeit)("Q", regen * Kehrwert(sim.dt_min))(
      "P1", r.Zustand.Aktuell.Verdunstung() * Kehrwert(sim.dt_min));
  FAnimationMaxQ = std::max(FAnimationMaxQ, sim.MaxIntervall * regen);
}

void TSimulationsLauf::AnimationZeile(const TElement& e) {
  const TSimulation& sim = *FSim;
  const double f = Kehrwert(sim.dt_sec_div_1000);
  const double q = e.Zustand.Aktuell.Q * f;
  TNeueZeile z{FErgebnisse.CDSAnimation};
  z("Zeit", sim.Zeit)("Q", q);
  if (const auto* est = dynamic_cast<const TEST*>(&e)) {
    z("P1", est->Drossel.Aktuell.Q * f)("P2", est->BUE.Zustand.Aktuell.Q * f)(
        "P3", est->HQ1ist() + est->Zustand.Aktuell.Qurban * f)("P4", est->Speicher.Aktuell.Q);
  } else if (const auto* b = dynamic_cast<const TBauwerk*>(&e)) {
    z("P1", b->Drossel.Aktuell.Q * f)("P2", b->BUE.Zustand.Aktuell.Q * f)(
        "P3", b->KUE.Zustand.Aktuell.Q * f)("P4", b->Speicher.Aktuell.Q);
  } else {
    z("P1", (e.Zustand.Aktuell.QS + e.Zustand.Aktuell.QF) * f);
  }
  FAnimationMaxQ = std::max(FAnimationMaxQ, q);
}

TDataModule2& TSimulationsLauf::Ergebnisse() {
  TDataModule2::Uebernehmen(FErgebnisse.CDSFehler, CDSFehler);
  TDataModule2::Uebernehmen(FErgebnisse.CDSReport, CDSReport);
  FErgebnisse.CDSREG1.Leeren();
  for (const TRegenschreiberZeile& r : CDSREG1)
    TNeueZeile{FErgebnisse.CDSREG1}("Element", r.Element)("Station", r.Station)(
        "Anfangsdatum", r.Anfangsdatum)("Enddatum", r.Enddatum);
  return FErgebnisse;
}

bool operator==(const TStartzustaende& a, const TStartzustaende& b) {
  auto gleich = [](const std::vector<TStartCondition>& x, const std::vector<TStartCondition>& y) {
    return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                      [](const TStartCondition& p, const TStartCondition& q) {
                        return p.FV1 == q.FV1 && p.FV2 == q.FV2;
                      });
  };
  return gleich(a.Element, b.Element) && std::equal(a.Einheiten.begin(), a.Einheiten.end(),
                                                    b.Einheiten.begin(), b.Einheiten.end(), gleich);
}

TLaufResultat TSimulationsLauf::Resultat() {
  TLaufResultat r;
  r.Ergebnis = FErgebnis;
  Ergebnisse();
  r.Tabellen = std::exchange(FErgebnisse, TDataModule2{});
  r.Jahre = Jahre;
  if (FErgebnis == TLaufErgebnis::Abgewiesen) return r;
  for (const TElement* e : FSim->Reihenfolge) {
    if (const auto* k = dynamic_cast<const TKEZ*>(e)) {
      r.Startzustaende[e->Name()].Element = k->ABs;
    } else if (const auto* a = dynamic_cast<const TAEO*>(e)) {
      TStartzustaende& z = r.Startzustaende[e->Name()];
      z.Element = a->ABs;
      for (const THRU& u : a->HRUs) z.Einheiten.push_back(u.ABs);
    }
  }
  return r;
}

}  // namespace t21
