/*
 * Sets up the project record and derives its dependent values. The constructor fills the date, the
 * rain-water defaults and the first entry of the standard rain-series list, then calls
 * WerteAbleiten. Calc takes over the inflow gathered for the root.
 */
#include "model/net.h"

#include <chrono>
#include <cmath>

namespace t21 {

double JetztAlsDatum() {
  using namespace std::chrono;
  const double sek = duration<double>(system_clock::now().time_since_epoch()).count();
  return 25569.0 + sek / 86400.0;  // 1970-01-01 is day 25569
}

TNET::TNET() {
  Datum = JetztAlsDatum();
  CR.BSB = 20;
  CR.NH4 = 5;
  CR.PH = 7.4;
  CR.ALK = 2.8;
  cDN.BSB = 10;
  cDN.NH4 = 2;
  const auto& liste = StandardReferenzListen().Kostra;
  if (liste.Count() > 0) Spenden = liste.Eintraege.front();
  WerteAbleiten();
}

void TNET::WerteAbleiten() {
  // The saturation first: the rain water's deficit is a share of it at the
  // project's temperature and altitude.
  cO2sat = O2Saettigung(Temperatur, mNN);
  pks = PKsWert(Temperatur);
  // Clear wipes every field, so the four entered values are saved in r first and written back
  // afterwards.
  const TParameter r = CR;
  CR.Clear();
  CR.BSB = r.BSB;
  CR.NH4 = r.NH4;
  CR.PH = r.PH;
  CR.ALK = r.ALK;
  CR.CSB = 107;
  CR.DO2 = crDO2 / 100 * cO2sat;
  SetzePsiTafel(Spenden.GetR15());
}

void TNET::Calc(const TRechnung& r) {
  SetzePsiTafel(Spenden.GetR15());
  SUM.ZufluesseUebernehmen(r.Zufluss.SUM);
  r.Zufluss.AB.AssignTo(AB);
  SUM.SUMAEB = r.Zufluss.SUM.SUMAEBM3;
  SUM.SUMAEM3 = r.Zufluss.SUM.SUMAEM3;
}

double TNET::GetPSIs(double myNGM, double myB) const {
  double ng = myNGM;
  // A NaN or anything up to 1 becomes 1.
  if (!(ng > 1)) ng = 1;
  if (ng >= 4) ng = 4;
  const int k = static_cast<int>(ng);
  // For myNGM 2.5: k is 2 and f is 0.5, so the result lies midway between psi(2) and psi(3). Each
  // psi(j) adds myB percent of table entry 4+j to entry j-1.
  const double f = ng - k;
  auto psi = [&](int j) {
    return PsiTafel[static_cast<size_t>(j - 1)] + myB * PsiTafel[static_cast<size_t>(4 + j)] / 100;
  };
  const double pk = psi(k), pk1 = psi(k + 1);
  return pk + f * (pk1 - pk);
}

}  // namespace t21
