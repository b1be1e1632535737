/*
 * Turns the accumulated states of a finished or running simulation into balance rows in the tables
 * of TDataModule2 and into report lines. The constructor sorts each element of sim.Reihenfolge
 * into a TArt and collects the structures, and all later methods loop over these lists. During the
 * run, EreignisBeginn and WriteEreignis handle each event and reset its sets, and NeuesJahr writes
 * the year's rows, folds every Jahr set into Summe, clears it, and adds the year's totals to the
 * simulation's Bilanz states. At the end, BilanzSimulationszeitraum sets the CSB/AFS totals and
 * MittelwerteBilanz adds to FSim.QExport, so both must run before WriteSimReport, which reads
 * these values.
 */
#include "simulation/auswertung.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <tuple>

#include "model/format.h"
#include "model/network.h"

namespace t21 {

namespace {

// TDateTime counts days, so one day is this many milliseconds; for example 0.5 days becomes
// 43200000.
constexpr long long kMsProTag = 86400000;
// Name of the rows for the whole system; WriteFrachtenBauwerkeJahr skips structures named like
// either constant, and WriteKEZBilanz picks its layout by this prefix, which the 365 name also
// starts with.
constexpr const char* kGesamtsystem = "Gesamtsystem";
constexpr const char* kGesamtsystem365 = "Gesamtsystem (365 Tage)";

// A millisecond counter cut to 32 bits; WriteSimReport subtracts two readings as unsigned values,
// so the difference stays right across a wrap.
uint32_t Ticks() {
  using namespace std::chrono;
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The rain-water part of a set: all water less the dry-weather water.
double Regenwasser(const TFrachten& f) {
  // For example Q 100, QS 30 and QF 20 give 50 of rain water.
  return f.Q - f.QS - f.QF;
}

// The year divisor of annual means: years of the period, 1/365 for none.
double Jahresteiler(const TSimulation& sim) {
  // For example 730 days give 2 years; 0 days give 1/365, so dividing by it multiplies by 365.
  const double a = sim.Tage / 365.0;
  return a == 0 ? 1.0 / 365 : a;
}

// The gauge a catchment's shape is linked to.
const TREG* Regenschreiber(const TElement& e) {
  // The owner shape's KUE shape as an element, or null when there is no owner or the element is
  // not a TREG.
  return e.Owner ? dynamic_cast<const TREG*>(TM3Model::ElementOf(e.Owner->KUE())) : nullptr;
}

// Shortest decimal form with the decimal comma ("5", "2,5", "0,25").
std::string ZahlKurz(double v) {
  // Formatted through TWert, then every point becomes a comma.
  std::string s = AlsText(TWert(v));
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

// Round half to even, as an integer text.
std::string Ganzzahl(double v) {
  // With the default rounding mode 2.5 gives "2" and 3.5 gives "4"; a non-finite value cannot
  // become a long long, so it goes through ZahlKurz.
  const double r = std::nearbyint(v);
  if (!std::isfinite(r)) return ZahlKurz(r);
  return std::to_string(static_cast<long long>(r));
}

}  // namespace

long long Millisekunden(TDateTime t) {
  // llround rounds halves away from zero; 1.5 days give 129600000.
  return std::llround(t * kMsProTag);
}

double StundenZwischen(TDateTime a, TDateTime b) {
  // Going through whole milliseconds keeps float noise out of the hours: from 0 to 0.25 days gives
  // exactly 6.
  return static_cast<double>(Millisekunden(b) - Millisekunden(a)) / 3600000.0;
}

std::string Zahlformat(double v, int nachkomma) {
  return ZahlText(v, nachkomma, true);
}

TAuswertung::TAuswertung(TSimulation& sim, TDataModule2& dm, std::vector<TMeldungZeile>& report)
    : Uhr(Ticks), FSim(sim), FDM(dm), FReport(report), FLetzterWechsel(Millisekunden(sim.Zeit)) {
  for (TElement* e : sim.Reihenfolge) {
    // bauwerk is null for elements that are not structures; the art is taken from the first
    // matching cast in the order below.
    TGlied g{e, TArt::Sonstiges, dynamic_cast<TBauwerk*>(e)};
    if (dynamic_cast<TEBW*>(e))
      g.art = TArt::Speicherbauwerk;
    else if (dynamic_cast<TOMA*>(e))
      g.art = TArt::Massnahme;
    else if (dynamic_cast<TEST*>(e))
      g.art = TArt::Einleitung;
    else if (dynamic_cast<TKEZ*>(e))
      g.art = TArt::Einzugsgebiet;
    else if (dynamic_cast<TKLG*>(e))
      g.art = TArt::Klaeranlage;
    else if (dynamic_cast<TNET*>(e))
      g.art = TArt::Wurzel;
    else if (dynamic_cast<TAEO*>(e))
      g.art = TArt::Oberflaeche;
    FGlieder.push_back(g);
    // FBauwerke holds every structure, FSpeicherbauwerke all but discharges and TRU elements, and
    // only the latter get EreignisBeginn's throttle reset.
    if (g.bauwerk) FBauwerke.push_back(g.bauwerk);
    if (g.bauwerk && g.art != TArt::Einleitung && !dynamic_cast<TRU*>(e))
      FSpeicherbauwerke.push_back(g.bauwerk);
  }
}

// ------------------------------------------------------------------ events

void TAuswertung::WriteEreignis(TEreignis& ev) {
  // The event number is the count of system events so far; WriteBauwerk uses the same number for
  // its rows.
  const int nr = static_cast<int>(FSim.SystemEreignisse.size());
  ev.Dauer = StundenZwischen(ev.Start, ev.Ende);
  TNeueZeile{FDM.CDSEreignisse}("Nr.", nr)("Beginn", ev.Start)("Ende", ev.Ende)(
      "Dauer", Zahlformat(ev.Dauer, 2))("Entlastung", ev.Entlastung);
  for (const TGlied& g : FGlieder) {
    TBauwerk* b = g.bauwerk;
    if (!b) continue;
    // Discharges are always written; other structures only when their throttle had event hours,
    // and then they count as a year's event when KUE plus BUE event flow exceeds 0.0001.
    if (g.art == TArt::Einleitung) {
      WriteBauwerk(*b, ev);
    } else if (b->Drossel.Ereignis.Stunden > 0) {
      if (b->KUE.Zustand.Ereignis.Q + b->BUE.Zustand.Ereignis.Q > 0.0001) {
        b->SimJahrNachfuehren();
        b->Zustand.Jahr.Anzahl += 1;
      }
      WriteBauwerk(*b, ev);
    }
  }
  // Every structure's event sets are cleared, including those not written, so the next event
  // starts from zero.
  for (TBauwerk* b : FBauwerke) {
    b->KUE.Zustand.Ereignis.Clear();
    b->BUE.Zustand.Ereignis.Clear();
    b->Drossel.Ereignis.Clear();
    b->Zustand.Ereignis.Clear();
  }
}

void TAuswertung::WriteBauwerk(TBauwerk& e, const TEreignis& ev) {
  // Discharges go to the water-body table, all other structures to the structure table.
  TTabelle& t = dynamic_cast<TEST*>(&e) ? FDM.CDSEreignisseGewaesser : FDM.CDSEreignisseBauwerke;
  TNeueZeile z(t);
  z("Nr", static_cast<int32_t>(FSim.SystemEreignisse.size()))("Name", e.Name())("Typ", e.Typ())(
      "Jahr", std::to_string(YearOf(ev.Start)))("Start", ev.Start)("Ende", ev.Ende)(
      "Dauer", StundenZwischen(ev.Start, ev.Ende));
  // Four groups with their column suffixes; loads are divided by 1000, flow and hours are written
  // as they are.
  const std::pair<const char*, const TFrachten*> gruppen[] = {{"", &e.Zustand.Ereignis},
                                                              {"_KUE", &e.KUE.Zustand.Ereignis},
                                                              {"_BUE", &e.BUE.Zustand.Ereignis},
                                                              {"_ges", &e.Drossel.Ereignis}};
  for (const auto& [suffix, f] : gruppen) {
    const std::string s = suffix;
    z("Q" + s, f->Q)("BSB" + s, f->BSB / 1000)("NH4" + s, f->NH4 / 1000)("AFS" + s, f->AFS / 1000)(
        "CSB" + s, f->CSB / 1000)("T" + s, f->Stunden);
  }
}

void TAuswertung::EreignisBeginn() {
  for (TBauwerk* b : FSpeicherbauwerke) {
    TState& d = b->Drossel;
    // The hours count only in event steps: they stay.
    const double stunden = d.Ereignis.Stunden;
    // At an event's start the throttle's event set takes the current step only inside the balance
    // time and with flow above 0, otherwise it starts empty; the hours are restored afterwards.
    d.Ereignis = FSim.IsBilanzZeit && d.Aktuell.Q > 0 ? d.Aktuell : TFrachten{};
    d.Ereignis.Stunden = stunden;
  }
}

// ------------------------------------------------------------- year change

void TAuswertung::Kette(TBauwerk& b, bool ueberall) {
  // Credits a structure's yearly rain water and overflow to the elements above it by walking the
  // owner shape's parent chain.
  const double regen = Regenwasser(b.Zustand.Jahr);
  const double ueberlauf = b.KUE.Zustand.Jahr.Q + b.BUE.Zustand.Jahr.Q;
  // The walk is bounded by the count of elements and gauges plus one, so a parent chain that loops
  // still ends.
  const size_t grenze = FSim.Reihenfolge.size() + FSim.Regenschreiber.size() + 1;
  size_t n = 0;
  for (TCadShape* s = b.Owner ? b.Owner->Parent() : nullptr; s && n < grenze;
       s = s->Parent(), ++n) {
    TElement* d = TM3Model::ElementOf(s);
    if (!d) continue;
    const bool klaeranlage = dynamic_cast<TKLG*>(d) != nullptr;
    // Example: rain 500 and overflow 80, chain of X then plant then root; the plant gets QRe +80
    // and Rain +500, and with ueberall X and the root get Rain +500 too, without it only the
    // plant.
    if (klaeranlage) d->Zustand.Jahr.QRe += ueberlauf;
    if (klaeranlage || ueberall) d->Zustand.Jahr.Rain += regen;
  }
}

void TAuswertung::Extremwechsel(TEST& e) {
  TFrachten& mj = e.MinMax.Jahr;
  TFrachten& ms = e.MinMax.Summe;
  TFrachten& ej = e.EKrit.Jahr;
  TFrachten& es = e.EKrit.Summe;
  // Flow, NH4 and AFS keep their largest yearly value, BSB (the oxygen minimum) its smallest, and
  // each takes the EKrit value of the same year.
  if (mj.Q > ms.Q) {
    ms.Q = mj.Q;
    es.Q = ej.Q;
  }
  if (mj.BSB < ms.BSB) {
    ms.BSB = mj.BSB;
    es.BSB = ej.BSB;
  }
  if (mj.NH4 > ms.NH4) {
    ms.NH4 = mj.NH4;
    es.NH4 = ej.NH4;
  }
  if (mj.AFS > ms.AFS) {
    ms.AFS = mj.AFS;
    es.AFS = ej.AFS;
  }
  mj.Clear();
  ej.Clear();
  // The year's oxygen minimum starts again from kO2Startwert rather than 0, so a later comparison
  // can find a lower value.
  mj.BSB = kO2Startwert;
}

int TAuswertung::NeuesJahr() {
  for (TBauwerk* b : FBauwerke) b->SimJahrNachfuehren();
  // The steps since the last year change began at letzter and ended before
  // jetzt; the balance period holds the steps from Start to Ende.
  const long long letzter = FLetzterWechsel;
  const long long jetzt = Millisekunden(FSim.Zeit);
  const long long ende = Millisekunden(FSim.Ende);
  // The mark moves on before the check, so a year with no step in the balance period is dropped
  // and not carried over.
  FLetzterWechsel = jetzt;
  // Returns 0 when no step lies in the balance period since the last change: time did not advance,
  // the last change was after Ende, or now is not after Start.
  if (!(jetzt > letzter && letzter <= ende && jetzt > Millisekunden(FSim.Start))) return 0;
  // The year of the last step in the balance period.
  const long long letzterSchritt = std::min(jetzt - 1, ende);
  const int jahr = YearOf(static_cast<double>(letzterSchritt) / kMsProTag);
  const std::string y = std::to_string(jahr);

  // Accumulators of the year for each kind, written as system rows and added to the simulation's
  // Bilanz states below.
  TFrachten kez, tw, ebw, ebwD, ebwK, ebwB, oma, omaD, omaK, omaB, klg, net, aeo, reg;
  for (const TGlied& g : FGlieder) {
    TElement& e = *g.e;
    TBauwerk* b = g.bauwerk;
    if (b) {
      // The freight row uses the Jahr sets, so it is written before they are folded into Summe and
      // cleared.
      WriteFrachtenBauwerkeJahr(*b, y);
      b->KUE.Zustand.Summe.AddAll(1.0, b->KUE.Zustand.Jahr);
      b->BUE.Zustand.Summe.AddAll(1.0, b->BUE.Zustand.Jahr);
      b->Drossel.Summe.AddAll(1.0, b->Drossel.Jahr);
    }
    switch (g.art) {
      case TArt::Speicherbauwerk:
      case TArt::Massnahme: {
        const bool ebwArt = g.art == TArt::Speicherbauwerk;
        // Kette runs before the rows; for measures only treatment plants get the rain water.
        Kette(*b, ebwArt);
        const TFrachten& z = b->Zustand.Jahr;
        const TFrachten& d = b->Drossel.Jahr;
        const TFrachten& k = b->KUE.Zustand.Jahr;
        const TFrachten& u = b->BUE.Zustand.Jahr;
        if (ebwArt)
          WriteA128Bilanz(z, d, 1, e.Typ(), e.Name(), y, b, u, k);
        else
          WriteOMABilanz(z, d, 1, e.Typ(), e.Name(), y, b, u, k);
        (ebwArt ? ebw : oma).AddAll(1.0, z);
        (ebwArt ? ebwD : omaD).AddAll(1.0, d);
        (ebwArt ? ebwK : omaK).AddAll(1.0, k);
        (ebwArt ? ebwB : omaB).AddAll(1.0, u);
        break;
      }
      case TArt::Einzugsgebiet: {
        auto& kz = static_cast<TKEZ&>(e);
        kz.SimJahrNachfuehren();
        TState& eigen = kz.TWZustand;
        // The catchment's own rain is taken from its gauge's yearly flow.
        if (const TREG* r = Regenschreiber(e)) eigen.Jahr.Rain = r->Zustand.Jahr.Q;
        WriteKEZBilanz(e.Zustand.Jahr, eigen.Jahr, 1, e.Typ(), e.Name(), y, &kz);
        kez.AddAll(1.0, e.Zustand.Jahr);
        tw.AddAll(1.0, eigen.Jahr);
        // The catchment's own state is folded and cleared here; its Zustand goes through the
        // common steps after the switch.
        eigen.Summe.AddAll(1.0, eigen.Jahr);
        eigen.Jahr.Clear();
        break;
      }
      case TArt::Einleitung: {
        auto& est = static_cast<TEST&>(e);
        WriteESTBilanz(est.MinMax.Jahr, est.EKrit.Jahr, 1, e.Typ(), e.Name(), y, est);
        // Extremwechsel clears the yearly extremes, so it must follow the row that reads them.
        Extremwechsel(est);
        break;
      }
      case TArt::Klaeranlage:
        WriteKLGBilanz(e.Zustand.Jahr, static_cast<TKLG*>(&e), 1, e.Typ(), e.Name(), y);
        klg.AddAll(1.0, e.Zustand.Jahr);
        break;
      case TArt::Wurzel:
        net.AddAll(1.0, e.Zustand.Jahr);
        break;
      case TArt::Oberflaeche:
        aeo.AddAll(1.0, e.Zustand.Jahr);
        break;
      case TArt::Sonstiges:
        break;
    }
    // The structure's remaining yearly sets are cleared; Zustand is the element's own state and is
    // folded just below.
    if (b) {
      b->BUE.Zustand.Jahr.Clear();
      b->KUE.Zustand.Jahr.Clear();
      b->Drossel.Jahr.Clear();
      b->Speicher.Jahr.Clear();
    }
    e.Zustand.Summe.AddAll(1.0, e.Zustand.Jahr);
    e.Zustand.Jahr.Clear();
  }
  // Gauges are not in FGlieder and get their rows and folding separately.
  for (TREG* r : FSim.Regenschreiber) {
    WriteREGBilanz(r->Zustand.Jahr, y, 1, r->Name());
    reg.AddAll(1.0, r->Zustand.Jahr);
    r->Zustand.Summe.AddAll(1.0, r->Zustand.Jahr);
    r->Zustand.Jahr.Clear();
  }

  // System rows of the year; discharges and gauges have no system row here.
  WriteKEZBilanz(kez, tw, 1, "***", kGesamtsystem, y, nullptr);
  WriteA128Bilanz(ebw, ebwD, 1, "***", kGesamtsystem, y, nullptr, ebwB, ebwK);
  WriteOMABilanz(oma, omaD, 1, "***", kGesamtsystem, y, nullptr, omaB, omaK);
  WriteKLGBilanz(klg, nullptr, 1, "***", kGesamtsystem, y);

  TSimulation& s = FSim;
  const std::pair<TState*, const TFrachten*> gruppen[] = {
      {&s.BilanzNET, &net},         {&s.BilanzREG, &reg},
      {&s.BilanzKLG, &klg},         {&s.BilanzOMA, &oma},
      {&s.BilanzEBW, &ebw},         {&s.BilanzKEZ, &kez},
      {&s.BilanzAEO, &aeo},         {&s.BilanzOMADrossel, &omaD},
      {&s.BilanzOmaKUE, &omaK},     {&s.BilanzOmaBUE, &omaB},
      {&s.BilanzEBWDrossel, &ebwD}, {&s.BilanzEBWKUE, &ebwK},
      {&s.BilanzEBWBUE, &ebwB},     {&s.BilanzTW, &tw}};
  // Each yearly total goes into the Summe of a simulation Bilanz state, which the end-of-run
  // methods later read.
  for (const auto& [ziel, summe] : gruppen) ziel->Summe.AddAll(1.0, *summe);
  return jahr;
}

// ------------------------------------------------------------ balance rows

void TAuswertung::WriteKEZBilanz(const TFrachten& b, const TFrachten& b1, double h,
                                 const std::string& typ, const std::string& aName,
                                 const std::string& BilanzJahr, const TKEZ* e) {
  // Without an element the row takes the whole system's sealed area.
  const double AU = e ? e->AEb : FSim.AEBges;
  TNeueZeile z(FDM.CDSSumKEZ);
  z("Jahr", BilanzJahr)("Element", aName)("Typ", typ)("AU", AU);
  // A prefix test: both system names take the second branch, which writes only sums, taken from
  // b1.
  if (aName.rfind(kGesamtsystem, 0) != 0) {
    const double qr = Regenwasser(b1) / h;
    // Volumes are divided by h, ratios are not: with h = 2, Rain 600 and Neff 300 give N 300, NEFF
    // 150 and PSI 0.5.
    z("N", b1.Rain / h)("NEFF", b1.Neff / h)("PSI", b1.Neff * Kehrwert(b1.Rain))("QGES", b1.Q / h)(
        "QS", b1.QS / h)("QF", b1.QF / h)("QR", qr)("_QR", qr * Kehrwert(AU));
    z("SUMQGES", b.Q / h)("SUMQS", b.QS / h)("SUMQF", b.QF / h)("SUMQR", Regenwasser(b) / h);
  } else {
    const double sumqr = Regenwasser(b1) / h;
    z("SUMQGES", b1.Q / h)("SUMQS", b1.QS / h)("SUMQF", b1.QF / h)("SUMQR", sumqr)(
        "_SUMQR", sumqr * Kehrwert(AU));
  }
}

void TAuswertung::A128Zeile(TTabelle& t, bool mitTyp, const TFrachten& b, const TFrachten& d,
                            double h, const std::string& typ, const std::string& aName,
                            const std::string& BilanzJahr, const TBauwerk* e, const TFrachten& sBUE,
                            const TFrachten& sKUE) {
  // The sealed area upstream of the structure.
  const double AU = e ? e->SUM.SUMAEB : FSim.AEBges;
  // E0 below is overflow as percent of rain water: KUE 30 plus BUE 20 over qr 500 gives 10.
  const double qr = Regenwasser(b);
  TNeueZeile z(t);
  z("Jahr", BilanzJahr)("Element", aName);
  if (mitTyp) z("Typ", typ);
  z("AU", AU)("QZU", b.Q / h)("QS", b.QS / h)("QF", b.QF / h)("QR", qr / h)("QD", d.Q / h)(
      "QKUE", sKUE.Q / h)("TKUE", sKUE.Stunden / h)("QBUE", sBUE.Q / h)("TBUE", sBUE.Stunden / h)(
      "n", b.Anzahl / h)("E0", (sKUE.Q + sBUE.Q) * Kehrwert(qr) * 100);
}

void TAuswertung::WriteA128Bilanz(const TFrachten& b, const TFrachten& d, double h,
                                  const std::string& typ, const std::string& aName,
                                  const std::string& BilanzJahr, const TBauwerk* e,
                                  const TFrachten& sBUE, const TFrachten& sKUE) {
  // The same columns as the measure rows, with the Typ column added.
  A128Zeile(FDM.CDSSumA128, true, b, d, h, typ, aName, BilanzJahr, e, sBUE, sKUE);
}

void TAuswertung::WriteOMABilanz(const TFrachten& b, const TFrachten& d, double h,
                                 const std::string& typ, const std::string& aName,
                                 const std::string& BilanzJahr, const TBauwerk* e,
                                 const TFrachten& sBUE, const TFrachten& sKUE) {
  A128Zeile(FDM.CDSSumOMA, false, b, d, h, typ, aName, BilanzJahr, e, sBUE, sKUE);
}

void TAuswertung::WriteKLGBilanz(const TFrachten& b, const TKLG* plant, double h,
                                 const std::string& typ, const std::string& aName,
                                 const std::string& BilanzJahr) {
  (void)plant;
  (void)typ;
  // E0 is the relieved rain water as percent of the plant's rain.
  TNeueZeile{FDM.CDSSUMKLG}("Jahr", BilanzJahr)("Element", aName)("JAM", b.Q / h)(
      "JSM", (b.QS + b.QF) / h)("QRbehandelt", Regenwasser(b) / h)("QRentlastet", b.QRe / h)(
      "E0", b.QRe * Kehrwert(b.Rain) * 100);
}

void TAuswertung::WriteREGBilanz(const TFrachten& b, const std::string& BilanzJahr, double h,
                                 const std::string& aName) {
  // For a gauge, Q is written as N and the magnitude of the BSB field as V.
  TNeueZeile{FDM.CDSSumREG}("Jahr", BilanzJahr)("Regenschreiber", aName)("N", b.Q / h)(
      "V", std::fabs(b.BSB) / h)("Stunden", b.Stunden / h);
}

void TAuswertung::WriteESTBilanz(const TFrachten& b, const TFrachten& c, double h,
                                 const std::string& typ, const std::string& aName,
                                 const std::string& BilanzJahr, const TEST& e) {
  (void)h;  // extremes are not divided
  (void)typ;
  // QE1zul is HQ1pnat times X + 1 less HQ1ist.
  TNeueZeile{FDM.CDSSumEST}("Jahr", BilanzJahr)("Element", aName)("HQ1", e.HQ1pnat())(
      "QE1zul", e.HQ1pnat() * (e.X + 1) - e.HQ1ist())("maxQE", b.Q)("eQ", c.Q)("MNQ", e.MNQ())(
      "minO2", b.BSB)("eO2", c.BSB)("maxNH3", b.NH4)("eNH3", c.NH4)("maxAFS", b.AFS)("eAFS", c.AFS);
}

void TAuswertung::WriteFrachtenBauwerkeJahr(TBauwerk& e, const std::string& Zeitraum) {
  const std::string& name = e.Name();
  if (name == kGesamtsystem || name == kGesamtsystem365) return;
  // "Simulation" and "i.M." take the Summe sets; any other period text, such as a year, takes the
  // Jahr sets.
  const bool summe = Zeitraum == "Simulation" || Zeitraum == "i.M.";
  auto satz = [summe](const TState& s) { return summe ? s.Summe : s.Jahr; };
  const TFrachten gruppen[] = {satz(e.Zustand), satz(e.KUE.Zustand), satz(e.BUE.Zustand),
                               satz(e.Drossel)};
  // Annual means: volumes and hours scaled to 365 days, loads to kg per year.
  double fq = 1, fl = 0.001;
  if (Zeitraum == "i.M.") {
    // With 730 days fq is 0.5 and fl 0.0005; with 0 days fq is 365.
    fq = FSim.Tage == 0 ? 365.0 : 365.0 / FSim.Tage;
    fl = fq / 1000;
  }
  const auto* est = dynamic_cast<const TEST*>(&e);
  TTabelle& t = est ? FDM.CDSFrachtenGewaesser : FDM.CDSFrachtenBauwerke;
  // The row number is the table's count before this row is added.
  const int32_t nr = t.Anzahl();
  TNeueZeile z(t);
  z("Nr", nr)("Name", name)("Typ", e.Typ())("Jahr", Zeitraum);
  const char* suffixe[] = {"", "_KUE", "_BUE", "_ges"};
  for (int i = 0; i < 4; ++i) {
    const std::string s = suffixe[i];
    const TFrachten& f = gruppen[i];
    z("Q" + s, f.Q * fq)("BSB" + s, f.BSB * fl)("NH4" + s, f.NH4 * fl)("AFS" + s, f.AFS * fl)(
        "CSB" + s, f.CSB * fl)("T" + s, f.Stunden * fq);
  }
  // MQ over MNQ for discharges, 0 for other structures.
  z("AFS_Vorbelastung", est ? est->MQ() * Kehrwert(est->MNQ()) : 0.0);
}

// ------------------------------------------------------------- end of run

void TAuswertung::BilanzSimulationszeitraum() {
  const TSimulation& s = FSim;
  const double a = Jahresteiler(s);
  // Two passes: the whole period undivided and the annual mean divided by the year divisor.
  for (const auto& [h, name, jahr] : {std::tuple{1.0, kGesamtsystem, "Simulation"},
                                      std::tuple{a, kGesamtsystem365, "Jahresmittel"}}) {
    WriteKEZBilanz(s.BilanzKEZ.Summe, s.BilanzTW.Summe, h, "***", name, jahr, nullptr);
    WriteA128Bilanz(s.BilanzEBW.Summe, s.BilanzEBWDrossel.Summe, h, "***", name, jahr, nullptr,
                    s.BilanzEBWBUE.Summe, s.BilanzEBWKUE.Summe);
  }
  // Only the overflows of storage structures count toward these loads; the means are per year of
  // the period.
  CSBgesamt = s.BilanzEBWKUE.Summe.CSB + s.BilanzEBWBUE.Summe.CSB;
  AFSgesamt = s.BilanzEBWKUE.Summe.AFS + s.BilanzEBWBUE.Summe.AFS;
  CSBmittel = CSBgesamt / a;
  AFSmittel = AFSgesamt / a;
  for (const auto& [h, name, jahr] : {std::tuple{1.0, kGesamtsystem, "Simulation"},
                                      std::tuple{a, kGesamtsystem365, "Jahresmittel"}})
    WriteOMABilanz(s.BilanzOMA.Summe, s.BilanzOMADrossel.Summe, h, "***", name, jahr, nullptr,
                   s.BilanzOmaBUE.Summe, s.BilanzOmaKUE.Summe);
  for (const auto& [h, name, jahr] : {std::tuple{1.0, kGesamtsystem, "Simulation"},
                                      std::tuple{a, kGesamtsystem365, "Jahresmittel"}})
    WriteKLGBilanz(s.BilanzKLG.Summe, nullptr, h, "***", name, jahr);
}

void TAuswertung::Ausfuhr(const TBauwerk& b) {
  // Overflows without a link leave the system; the rain water in them
  // belongs to the volume balance of the sealed areas.
  if (!b.Owner) return;
  // Overflow with no KUE target, or BUE with no GEW target, leaves the system, and its rain water
  // adds to QExport.
  if (!b.Owner->KUE()) FSim.QExport += Regenwasser(b.KUE.Zustand.Summe);
  if (!b.Owner->GEW()) FSim.QExport += Regenwasser(b.BUE.Zustand.Summe);
}

void TAuswertung::MittelwerteBilanz() {
  const double x = Jahresteiler(FSim);
  for (const TGlied& g : FGlieder) {
    TElement& e = *g.e;
    const std::string typ = e.Typ();
    const std::string& name = e.Name();
    switch (g.art) {
      case TArt::Speicherbauwerk:
      case TArt::Massnahme: {
        const TBauwerk& b = *g.bauwerk;
        // Each storage structure and measure gets a whole-period row and an annual-mean row.
        for (const auto& [h, jahr] : {std::pair{1.0, "Simulation"}, std::pair{x, "i.M."}}) {
          if (g.art == TArt::Speicherbauwerk)
            WriteA128Bilanz(b.Zustand.Summe, b.Drossel.Summe, h, typ, name, jahr, &b,
                            b.BUE.Zustand.Summe, b.KUE.Zustand.Summe);
          else
            WriteOMABilanz(b.Zustand.Summe, b.Drossel.Summe, h, typ, name, jahr, &b,
                           b.BUE.Zustand.Summe, b.KUE.Zustand.Summe);
        }
        Ausfuhr(b);
        break;
      }
      case TArt::Einzugsgebiet: {
        auto& k = static_cast<TKEZ&>(e);
        const TState& eigen = k.TWZustand;
        WriteKEZBilanz(e.Zustand.Summe, eigen.Summe, 1, typ, name, "Simulation", &k);
        WriteKEZBilanz(e.Zustand.Summe, eigen.Summe, x, typ, name, "i.M.", &k);
        break;
      }
      case TArt::Klaeranlage:
        WriteKLGBilanz(e.Zustand.Summe, static_cast<TKLG*>(&e), 1, typ, name, "Simulation");
        WriteKLGBilanz(e.Zustand.Summe, static_cast<TKLG*>(&e), x, typ, name, "i.M.");
        break;
      case TArt::Einleitung: {
        auto& est = static_cast<TEST&>(e);
        // Discharges get only the whole-period row, since extremes are not averaged.
        WriteESTBilanz(est.MinMax.Summe, est.EKrit.Summe, 1, typ, name, "Simulation", est);
        break;
      }
      default:
        break;
    }
  }
  for (TREG* r : FSim.Regenschreiber) {
    WriteREGBilanz(r->Zustand.Summe, "Simulation", 1, r->Name());
    WriteREGBilanz(r->Zustand.Summe, "i.M.", x, r->Name());
  }
  // Freight rows for every structure, as sums and as means scaled to 365 days.
  for (TBauwerk* b : FBauwerke) {
    WriteFrachtenBauwerkeJahr(*b, "Simulation");
    WriteFrachtenBauwerkeJahr(*b, "i.M.");
  }
}

void TAuswertung::WriteSimReport() {
  const TSimulation& s = FSim;
  auto zahl = [](double v) { return Zahlformat(v, 9); };
  double P = 0;
  // Gross rain over all gauges, with the same factor 10 from mm and ha to cubic metres as the
  // depression storage below.
  for (const TREG* r : s.Regenschreiber) P += r->AEB * r->Zustand.Summe.Q * 10;
  // Shares of the gross rain in percent, through Kehrwert so that zero rain does not divide by
  // zero.
  auto pct = [P](double v) { return v * 100 * Kehrwert(P); };
  auto& R = FReport;

  // Integer division drops part days: 10.5 days are reported as 10.
  const long long tage = (Millisekunden(s.Ende) - Millisekunden(s.Start)) / kMsProTag;
  R.push_back({"Bilanzierungsdauer", std::to_string(tage) + " Tage", ""});
  R.push_back({"letzte Regenstunde", DatumZeitKurz(s.LetzterRegen), ""});
  R.push_back({"letztes Intervall", DatumZeitKurz(s.Zeit), ""});
  R.push_back({"Zeitschrittweite dt", ZahlKurz(s.dt_min) + " min", ""});
  R.push_back({"Zeitschritte", std::to_string(s.step), ""});
  // s.Dauer is subtracted as the start tick; without a clock the elapsed time shows 0.
  const uint32_t jetzt = Uhr ? Uhr() : s.Dauer;
  R.push_back({"Rechenzeit", std::to_string((jetzt - s.Dauer) / 1000) + " sec", ""});
  R.push_back({" ", "", ""});
  R.push_back({"Volumenbilanz befestigte Flächen", "", ""});

  const double QR = s.BilanzNET.Summe.QR;
  const double Qnat = s.BilanzNET.Summe.Qnat;
  R.push_back({"Regenwasserabfluss QR", zahl(QR) + " cbm", ""});
  R.push_back({"- Abfluss natürlicher Flächen", zahl(Qnat) + " cbm", ""});
  const std::pair<const char*, double> posten[] = {
      {"= QR befestigter Flächen", QR - Qnat},
      {"+ Verdunstung und Versickerung", s.BilanzTW.Summe.QRe * 10},
      {"+ Restinhalt Mulden", s.MuldenInhalt * 10},  // mm * ha -> m3
      {"+ Restinhalt Speicher", s.SystemInhalt},
      {"+ Überleitung extern", s.QExport}};
  // The items are summed to the rain load, and what is left of the gross rain is reported as
  // volume error.
  double belastung = 0;
  auto zeile = [&](const char* text, double v) {
    R.push_back({text, zahl(v) + " cbm", zahl(pct(v)) + " %"});
  };
  for (const auto& [text, v] : posten) {
    zeile(text, v);
    belastung += v;
  }
  zeile("= Niederschlagsbelastung", belastung);
  R.push_back({"Brutto-Niederschlag", zahl(P) + " cbm", zahl(100) + " %"});
  zeile("Volumenfehler/Systeminhalt", P - belastung);

  R.push_back({});
  const char* kA = "(QTZ-A 3-2)";
  // Loads are divided by 1000 and rounded half to even for the kg columns.
  R.push_back({"gesamte CSB-Entlastungsfracht", Ganzzahl(CSBgesamt / 1000) + "   kg", kA});
  R.push_back({"mittlere CSB-Entlastungsfracht", Ganzzahl(CSBmittel / 1000) + " kg/a", kA});
  R.push_back({"gesamte AFS63-Entlastungsfracht", Ganzzahl(AFSgesamt / 1000) + "   kg", kA});
  R.push_back({"mittlere AFS63-Entlastungsfracht", Ganzzahl(AFSmittel / 1000) + " kg/a", kA});
}

}  // namespace t21
