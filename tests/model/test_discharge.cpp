#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "storage/elementbauer.h"
#include "support/netzbau.h"

using namespace t21;
using t21::test::Flaeche;
using t21::test::Netzbau;
using t21::test::StandardKEM;

namespace {

// Relative comparison for the hand-computed values.
#define EXPECT_NAHE(ist, soll) \
  EXPECT_NEAR((ist), (soll), 1e-9 * std::max(1.0, std::fabs(static_cast<double>(soll))))

using Meldungen = std::vector<std::string>;

// The river data of a discharge point; the defaults are those of a new point
// apart from the reach, which is a plain trapezoid 2 m wide with 1:1 banks.
struct Fluss {
  double bsb = 5, nh4 = 0.3, afs = 15, ph = 7.0, alk = 2.0, csb = 10;
  double solo = 100.5, solu = 100, len = 1000, bso = 2, hb = 1.5, bsp = 5, kst = 25;
  double hmnq = 0, vmnq = 0, ae0 = 20, mnq = 5, hq1 = 100, lquell = 5000;
  bool quelle = false, quelllauf = false, temporaer = false, organisch = false, stau = false;
  std::string eutroph = "0", guete = "II", struktur = "3";
  int lage = 0;
  bool zuflussO = false, zuflussU = false;
  int strukturO = 0, strukturU = 0, aufUndAb = 0, aufwander = 0;
  double x = 0.1;
  bool drosselung = false;
  double qd = 0;
  bool salmoniden = false;

  void Setze(TEST& e, const TNET& N) const {
    TElementBauer(e, N).Setze({{"BSB", bsb},
                               {"NH4", nh4},
                               {"AFS", afs},
                               {"PH", ph},
                               {"ALK", alk},
                               {"SOLO", solo},
                               {"SOLU", solu},
                               {"LEN", len},
                               {"BSO", bso},
                               {"HB", hb},
                               {"BWSP", bsp},
                               {"KST", kst},
                               {"HMNQ", hmnq},
                               {"VMNQ", vmnq},
                               {"AE0", ae0},
                               {"_MNQ", mnq},
                               {"_HQ1", hq1},
                               {"LQUELL", lquell},
                               {"QUELLE", quelle},
                               {"QUELLLAUF", quelllauf},
                               {"TEMPORAER", temporaer},
                               {"ORGANISCH", organisch},
                               {"STAU", stau},
                               {"EUTROPH", eutroph},
                               {"GUETE", guete},
                               {"STRUKTUR", struktur},
                               {"CSB", csb},
                               {"LAGE", lage},
                               {"WBP1ZuflussO", zuflussO},
                               {"WBP1ZuflussU", zuflussU},
                               {"WBP1StrukturO", strukturO},
                               {"WBP1StrukturU", strukturU},
                               {"WBP1AufUndAb", aufUndAb},
                               {"WBP1Aufwander", aufwander},
                               {"X", x},
                               {"Abflussdrosselung", drosselung},
                               {"QD", qd},
                               {"Volumen", 0},
                               {"Salmoniden", salmoniden}});
  }
};

// A discharge point computed directly on a hand-made inflow: rate i carries
// q_i l/s at BSB 20, NH4 5, pH 7.4, ALK 2.8 and an O2 deficit of 1 mg/l.
struct Direkt {
  TElement zufluss;
  TNET net;
  TEST e;

  void Zulauf(double q0, double dq) {
    for (int i = 0; i < kAnzahlQr; ++i) {
      const double q = q0 + dq * i;
      zufluss.AB[i].SetData(q, 20 * q, 5 * q, 100 * q, 7.4 * q, 2.8 * q, 107 * q,
                            TParameter::cGK(2.8, 7.4) * q, q);
    }
    zufluss.SUM.QH24 = q0;  // the dry-weather flow of the sums
  }
  void Rechne(const Fluss& f) {
    f.Setze(e, net);
    e.Calc(TRechnung{zufluss, net});
  }
};

// ------------------------------------------------------------ the network
//
//   K1 (KEM) -> B (CSO tank) -Parent-> P (plant) -Parent-> E2
//                            -KUE, GEW-> E1 -KUE-> E2
//   K2 (KEM) -> U (CSO overflow) -Parent-> P,  -KUE-> E2
//   K1 -GEW-> E1, K2 -GEW-> E2; E1 and E2 hang on the root.
//
// Project record: 20 degC, 0 m: cO2sat = 9.080884, pKs = 2729.92/293.2 +
// 0.09018 = 9.400958; rain water BSB 20, NH4 5, pH 7.4, ALK 2.8, deficit 10 %;
// r15 = r(10) = 100 l/(s*ha) (the first series).
// K1: 20 ha at 50 % cat. II + 10 ha at 30 % cat. I; 60 E/ha, 150 l/(E*d), x 10,
//   qf 0.1: AEb 13, QH24 3.125, QH 7.5, QF 1.3, QT24 4.425;
//   PSIs = 43.33 % * 0.92 = 0.398667, AU 11.96, QR = 100 * 11.96 = 1196.
//   Rate i: Y = qr_i * 13, Q = 4.425 + Y, BSB = 3.125*300 + 20 Y,
//   NH4 = 3.125*50 + 5 Y, ALK = 4.425*3 + 2.8 Y, deficit 4.425*9.080884 + 0.9081 Y.
// K2: 10 ha at 40 % cat. II; 60 E/ha: AEb 4, QH24 1.041667, QT24 1.041667;
//   PSIs 0.368, AU 3.68, QR = 100 * 3.68 = 368.
// B: QD 30, MaxQKUE 100, both overflows 10 % deficit. All dry weather stays on
//   the throttle (QD > QT 8.8): rain flows S.QR = 30 - 4.425 = 25.575, the
//   rest 1196 - 25.575 = 1170.425 leaves as unreducible rain runoff.
// U: QD 10, one overflow with 10 % deficit: S.QR = 10 - 1.041667 = 8.958333,
//   overflow 368 - 8.958333 = 359.041667.
// P: BSB 8, NH4 10, pH 8.0, ALK 2.5, deficit 100 %; it receives
//   min(30, Q_K1) + min(10, Q_K2) and its sums QT24 5.466667, UQR 34.533333.
//
// E1: AE0 20 km2, MNq 5 (MNQ 100), Hq1 100 (HQ1pnat 2000); reach 1000 m,
//   fall 0.5 m (I = 5e-4), bSo 2, hB 1.5, bSp 5 (banks 1:1), kst 25;
//   background BSB 5, NH4 0.3, pH 7.8, ALK 2.5, no eutrophication.
//   Bank-full: A = 1.5 * 3.5 = 5.25 m2, U = 2 + 3 sqrt(2) = 6.2426 m,
//     v = sqrt(5e-4) * 25 * (5.25/6.2426)^(2/3) = 0.498 m/s, QVOLL = 2614.839 l/s.
//   Areas reaching the river: K1's (AEb 13). HQ1ist = 2000 - 100*13/100 = 1987.
//   QBEM = 1170.425 (the overflows' rain runoff; no AU): 1987 + 1170.425 > 2614.84:
//     "Q_voll < Q"; flood (2000 + 1170.425 - 13) / 2000 = 1.579 > 1.1.
//   Low flow 100 l/s: h 0.235777, v 0.189689 (observed 0.24 and 0.19: no
//   message).
// E2: AE0 50, MNq 2 (MNQ 100), Hq1 80 (4000); 2000 m, fall 0.5 m (2.5e-4),
//   bSo 4, hB 2, bSp 8, kst 30; background BSB 4, NH4 0.2, AFS 20, pH 8.2 + 0.5
//   (eutrophication "1", deficit 20 % of saturation), ALK 2.2; salmonids.
//   Areas: K2's 4 + E1's 13 = 17; HQ1ist = 4000 - 80*17/100 = 3986.4;
//   QBEM = 5.466667 + 34.533333 + 359.041667 = 399.041667; flood ratio
//   (4000 + 399.04 - 13.6) / 4000 = 1.0964 < 1.1.
//   Low flow 100 + 5.466667 l/s: h 0.177278 < 0.9 * 0.2 (observed).
//
// Rate 5 (qr 8 l/(s*ha)) at E1, by hand:
//   K1: Q = 4.425 + 104 = 108.425 l/s; B overflows 78.425 l/s at cBSB 27.830297,
//   cNH4 6.237030, pH 7.403912, ALK 2.808162, deficit 0.908088 mg/l.
//   Mixed with 100 l/s of river: Q 178.425, cBSB = (78.425*27.8303 + 500) /
//   178.425 = 15.0346, deficit = 78.425 * 0.908088 / 178.425 = 0.399147.
//   Depth at 178.425 l/s: h 0.332621, v 0.229956, hm 0.291110.
//   tf = 1000 / 0.229956 / 86400 = 0.0503317 d; hm < 0.5: h* = (10 - 13.5 hm)^-0.588;
//   K2 = (40/25 + 3) v^0.7 / h*^1.7 + 0.5 / hm = 11.689635 1/d; k1 = 0.72;
//   a = K2/k1 (1 - (K2 - k1) D0 / (k1 L0)) > 1: Tkrit = ln(a)/(K2 - k1) = 0.206835 d
//   >= tf, so Da = D(tf) = 0.625399 mg/l; O2 = 9.080884 - 0.625399 = 8.455485.
//   NH3 = cNH4 / (10^(pKs - pH) + 1) of the mixture = 0.0423337 mg/l.
//   Handed on: BSB = 78.425 * 15.0346 e^(-0.72 tf) = 78.425 * 14.499748 = 1137.1427.
// Rate 5 at E2: inflow 63.041667 l/s (40 through the plant, 23.041667 over U)
//   at cBSB 15.612335, cNH4 8.691025, pH 7.665583, deficit 6.093735; mixed with
//   100 l/s: depth 0.230340, v 0.167311, hm 0.218445, tf 0.138354 d,
//   K2 11.022644, a < 1 so Tkrit = 0 < tf: Da = D(0) = 3.470137,
//   O2 = 5.610747; NH3 = 0.128303 (> 0.1).
struct Soll {
  int i;
  double Q, O2, NH3, BSB, DO2;  // river below the point; what it hands on
};

const Soll kE1[] = {
    {0, 100, 8.931220795, 0.007335214916, 0, 0},
    {1, 100, 8.931220795, 0.007335214916, 0, 0},
    {2, 100, 8.931220795, 0.007335214916, 0, 0},
    {3, 100.425, 8.924121526, 0.008222721791, 2.107651787, 0.06662405151},
    {4, 126.425, 8.662806467, 0.03274312706, 286.2232013, 11.04769882},
    {5, 178.425, 8.455485017, 0.04233369047, 1137.142712, 49.04691525},
    {6, 282.425, 8.281627495, 0.04615569568, 3053.410012, 145.804368},
    {7, 490.425, 8.123008159, 0.04782947585, 7052.611813, 373.9786752},
    {8, 906.425, 8.011017429, 0.0486216414, 15181.06885, 862.7671493},
    {9, 1738.425, 7.96132021, 0.0490105508, 31547.63195, 1834.321302},
};
const Soll kE2[] = {
    {0, 105.4666667, 6.888154741, 0.09830729446, 20.45995246, 2.991418201},
    {1, 113.9666667, 6.374414039, 0.1595097433, 55.97328248, 9.331457427},
    {2, 122.4666667, 5.931987371, 0.1973876485, 95.20796116, 17.60536979},
    {3, 139.0416667, 5.224841858, 0.2416353517, 179.9684809, 38.84165209},
    {4, 147.0416667, 5.331963654, 0.1852460273, 283.0950682, 50.77676609},
    {5, 163.0416667, 5.61074706, 0.128303248, 484.4784517, 73.32433576},
    {6, 195.0416667, 6.031095977, 0.09161655003, 917.7852863, 119.32934},
    {7, 259.0416667, 6.560233925, 0.07093989933, 1901.835196, 215.5962341},
    {8, 387.0416667, 7.093530239, 0.0601393278, 4095.526767, 418.488352},
    {9, 643.0416667, 7.496306074, 0.0547167791, 8788.837591, 860.0964603},
};

class Flussnetz : public ::testing::Test {
 protected:
  Netzbau n;
  Fluss f1, f2;

  void SetUp() override {
    n.Neu("KEM", "K1");
    n.Neu("KEM", "K2");
    n.Neu("RUB", "B");
    n.Neu("RU", "U");
    n.Neu("KLG", "P");
    n.Neu("EST", "E1");
    n.Neu("EST", "E2");
    n.Parent("K1", "B").Parent("B", "P").KUE("B", "E1").GEW("B", "E1");
    n.Parent("K2", "U").Parent("U", "P").KUE("U", "E2");
    n.Parent("P", "E2");
    n.KUE("E1", "E2");
    n.GEW("K1", "E1").GEW("K2", "E2");

    auto& k1 = n.El<TKEM>("K1");
    StandardKEM(k1);
    k1.QF = 0.1;
    k1.AEs.Liste = {Flaeche(20, 50, 2), Flaeche(10, 30, 1)};
    auto& k2 = n.El<TKEM>("K2");
    StandardKEM(k2);
    k2.AEs.Liste = {Flaeche(10, 40, 2)};
    TElementBauer(n.El<TRUB>("B"))
        .Setze({{"QM", 30},
                {"MaxQKUE", 100},
                {"V", 500},
                {"Nebenschluss", false},
                {"Ased", 0},
                {"O2DefizitBUE", 10},
                {"O2DefizitKUE", 10},
                {"rkrit", 15},
                {"xDI", 0}});
    TElementBauer(n.El<TRU>("U"))
        .Setze({{"QM", 10},
                {"MaxQKUE", 999999},
                {"V", 0},
                {"Nebenschluss", false},
                {"Ased", 0},
                {"O2DefizitBUE", 10},
                {"O2DefizitKUE", 10},
                {"rkrit", 15},
                {"xDI", 0}});
    TElementBauer(n.El<TKLG>("P"), n.Netz())
        .Setze({{"BSB", 8}, {"NH4", 10}, {"PH", 8.0}, {"ALK", 2.5}, {"O2Defizit", 100}});

    f1.ph = 7.8;
    f1.alk = 2.5;
    f1.hmnq = 0.24;
    f1.vmnq = 0.19;
    f1.strukturO = 2;
    f1.strukturU = 3;
    f1.aufwander = 3;
    f1.Setze(n.El<TEST>("E1"), n.Netz());

    f2.bsb = 4;
    f2.nh4 = 0.2;
    f2.afs = 20;
    f2.ph = 8.2;
    f2.alk = 2.2;
    f2.csb = 12;
    f2.solo = 99;
    f2.solu = 98.5;
    f2.len = 2000;
    f2.bso = 4;
    f2.hb = 2;
    f2.bsp = 8;
    f2.kst = 30;
    f2.hmnq = 0.2;
    f2.vmnq = 0.14;
    f2.ae0 = 50;
    f2.mnq = 2;
    f2.hq1 = 80;
    f2.eutroph = "1";
    f2.guete = "I-II";
    f2.struktur = "1";
    f2.lage = 1;
    f2.salmoniden = true;
    f2.Setze(n.El<TEST>("E2"), n.Netz());
  }

  static void Vergleiche(const TEST& e, const Soll (&soll)[kAnzahlQr]) {
    for (const Soll& s : soll) {
      SCOPED_TRACE(s.i);
      EXPECT_NAHE(e.CG[s.i].Q, s.Q);
      EXPECT_NAHE(e.AP[s.i].cO2, s.O2);
      EXPECT_NAHE(e.AP[s.i].cNH3, s.NH3);
      EXPECT_NAHE(e.AB[s.i].BSB, s.BSB);
      EXPECT_NAHE(e.AB[s.i].DO2, s.DO2);
    }
  }
};

}  // namespace

TEST_F(Flussnetz, ChecksOfBothPointsForAllTenRates) {
  n.Rechnen();
  const TEST& e1 = n.El<TEST>("E1");
  const TEST& e2 = n.El<TEST>("E2");

  // the inputs the checks rest on
  EXPECT_NAHE(n.Element("K1").SUM.QR, 1196);
  EXPECT_NAHE(n.Element("K2").SUM.QR, 368);
  EXPECT_NAHE(e1.Profil.QVOLL, 2614.839022029933);
  EXPECT_NAHE(e1.SUM.SUMAEBM3, 13);
  EXPECT_NAHE(e2.SUM.SUMAEBM3, 17);
  EXPECT_NAHE(e1.HQ1ist(), 1987);
  EXPECT_NAHE(e2.HQ1ist(), 3986.4);
  EXPECT_NAHE(e1.SUM.QBEM(), 1170.425);
  EXPECT_NAHE(e2.SUM.QBEM(), 399.0416666666667);
  EXPECT_NAHE(e1.Profil.HTW, 0.2357767070188595);
  EXPECT_NAHE(e1.Profil.VTW, 0.1896891737901483);
  EXPECT_NAHE(e2.Profil.HTW, 0.1772780898218925);
  // the reach's flow time at QBEM + HQ1ist joins the governing flow time:
  //   E1: 10 + 1000 / 0.498065 / 60 = 43.46286; E2: 10 + 2000 / 0.490071 / 60
  EXPECT_NAHE(e1.SUM.SUMTF, 43.46286301482247);
  EXPECT_NAHE(e2.SUM.SUMTF, 78.01738624535503);
  EXPECT_EQ(e1.SUM.QR, 0);  // no impermeable area reaches the points directly
  // MQ = (20 - 13/100) * 320000 / 365 / 86400 * 1000; QE1zul = 2000 * 0.1 +
  // 100 * 13/100; BEL = 1170.425 / 2614.839 * 100; banks 1:1
  EXPECT_NAHE(e1.MQ(), 201.6235413495687);
  EXPECT_NAHE(e1.QE1zul(), 213);
  EXPECT_NAHE(e1.BEL(), 44.76088165042696);
  EXPECT_EQ(e1.Neigung(), 1);

  Vergleiche(e1, kE1);
  Vergleiche(e2, kE2);

  // rate 5 in detail (the hand computation above)
  const TAbflussParameter& a1 = e1.AP[5];
  EXPECT_NAHE(a1.H, 0.332621096936917);
  EXPECT_NAHE(a1.V, 0.2299558962662539);
  EXPECT_NAHE(a1.HM, 0.2911101249202571);
  EXPECT_NAHE(a1.TF, 0.05033171256749623);
  EXPECT_NAHE(a1.K2, 11.68963458248612);
  EXPECT_NAHE(a1.Tc, 0.2068346635596052);
  EXPECT_NAHE(a1.Dtf, 0.6253989831051161);
  EXPECT_NAHE(a1.Da, 0.6253989831051161);
  EXPECT_NAHE(a1.cRestBSB, 14.49974768476601);
  const TAbflussParameter& a2 = e2.AP[5];
  EXPECT_EQ(a2.Tc, 0);
  EXPECT_NAHE(a2.Da, 3.470136939739331);
  EXPECT_NAHE(a2.Dtf, 1.163109093305798);

  EXPECT_EQ(e1.FEHLER, (Meldungen{"Q_voll < Q", "Q Gew > (1 + x) * HQ1 pnat"}));
  EXPECT_EQ(e2.FEHLER, (Meldungen{"hMNQ(ber.) < 0,9 * hMNQ(beob.)", "NH3-N > 0.1 mg/l"}));

  // AFS63 balance: z = 9600 resp. 6400 (salmonids) kg/(km2*a); 4800 natural
  //   E1: 9600*20 = 192000; 4800*20 + the overflows' load; 4800*20 + 4800*13/100
  //   E2: 6400*50 = 320000; 4800*50 + U's and the plant's load; 1600*50 + 48*17
  EXPECT_NAHE(e1.AFSzulaessig, 192000);
  EXPECT_NAHE(e1.AFSLast, 96000 + n.El<TRUB>("B").BE);
  EXPECT_NAHE(e1.AFSezul, 96624);
  EXPECT_NAHE(e2.AFSzulaessig, 320000);
  EXPECT_NAHE(e2.AFSLast, 240000 + n.El<TRU>("U").KUE.SUM.AFS63r + n.Element("P").SUM.AFS63r);
  EXPECT_NAHE(e2.AFSezul, 80816);
  // recolonisation: classes 2 and 3 give 3 points, high obstacles + 2: n = 1;
  // E2 without classes: 7 points, n = 0.5
  EXPECT_EQ(e1.WBP.WBP1Punkte, 5);
  EXPECT_EQ(e1.WBP.WBP1N, 1);
  EXPECT_EQ(e2.WBP.WBP1Punkte, 7);
  EXPECT_EQ(e2.WBP.WBP1N, 0.5);
}

TEST_F(Flussnetz, ChainedPointReadsTheUpstreamPointOfTheSamePass) {
  // E2 reads the area sums of E1 over the KUE link. Computed before E1 it
  // would take E1's old (here still empty) sums; the pass computes every
  // point upstream along any link first, so one pass makes them current and
  // the second one changes nothing. (Were the depths iterated from the depth
  // of the previous pass, the second pass would still move every hydraulic
  // value within the stopping rule.)
  n.m.Rechnen(n.Shape("E2"));
  EXPECT_NAHE(n.El<TEST>("E2").SUM.SUMAEBM3, 0);  // K2 not computed either

  n.m.RechneAb();
  const TEST& e2 = n.El<TEST>("E2");
  EXPECT_NAHE(e2.SUM.SUMAEBM3, 17);
  EXPECT_NAHE(e2.SUM.SUMAEM3, 40);  // 10 ha of K2, 30 ha of K1 via E1
  const TParameterArray cg = e2.CG, ab = e2.AB;
  const TAbflussArray ap = e2.AP;
  const TSUM sum = e2.SUM;
  const Meldungen fehler = e2.FEHLER;
  const double htw = e2.Profil.HTW;

  n.m.RechneAb();
  for (int i = 0; i < kAnzahlQr; ++i) {
    EXPECT_EQ(e2.CG[i].Q, cg[i].Q);
    EXPECT_EQ(e2.CG[i].DO2, cg[i].DO2);
    EXPECT_EQ(e2.AB[i].BSB, ab[i].BSB);
    EXPECT_EQ(e2.AP[i].H, ap[i].H);
    EXPECT_EQ(e2.AP[i].cO2, ap[i].cO2);
    EXPECT_EQ(e2.AP[i].cNH3, ap[i].cNH3);
  }
  EXPECT_EQ(e2.SUM.SUMTF, sum.SUMTF);
  EXPECT_EQ(e2.Profil.HTW, htw);
  EXPECT_EQ(e2.FEHLER, fehler);
  Vergleiche(e2, kE2);
}

// The root takes the areas that reach a river from every discharge point
// it gathers: E1 directly and once more inside E2 (over E1's KUE link), so
// today it shows 13 + 17 = 30 ha. Counted once they are the 17 ha of E2.
// Enable when the inflow step hands a chained point's areas on only along
// its KUE link.
TEST_F(Flussnetz, RootCountsTheAreasOfTheChainedPointOnce) {
  n.Rechnen();
  EXPECT_NAHE(n.Element(kWurzelName).SUM.SUMAEB, 17);
  EXPECT_NAHE(n.Element(kWurzelName).SUM.SUMAEM3, 40);
}

// ---------------------------------------------------------------- profile

TEST(Profil, BankFullAndAboveIt) {
  // bSo 2, hB 1.5, bSp 5: banks 1:1; I = 0.5/1000; kst 25
  //   A = 1.5 * (2 + 1.5) = 5.25, U = 2 + 2 * 1.5 * sqrt(2) = 6.242641
  //   v = sqrt(5e-4) * 25 * (5.25/6.242641)^(2/3) = 0.498, Q = v A 1000
  //   hm at bank height = (2*1.5 + 1.5^2) / (2 + 2*1.5) = 1.05
  TEST e;
  TNET net;
  Fluss().Setze(e, net);
  TProfil& p = e.Profil;
  p.Vollfuellung();
  EXPECT_NAHE(p.FVOLL, 5.25);
  EXPECT_NAHE(p.QVOLL, 2614.839022029933);
  EXPECT_NAHE(p.VVOLL, 2614.839022029933 / 5250);
  EXPECT_NAHE(p.IS1(), 5e-4);
  EXPECT_NAHE(p.IS2(), 2000);
  EXPECT_NAHE(p.GetBel(1307.4195110149665), 50);

  double h = 0, v = 0, A = 0, hm = 0, B = 0;
  p.H_alt = 0.7;
  p.StricklerInterpolation(5000, h, v, A, hm, B);
  EXPECT_EQ(h, 1.5);
  EXPECT_EQ(v, p.VVOLL);
  EXPECT_EQ(A, 5.25);
  EXPECT_EQ(B, 5);
  EXPECT_NAHE(hm, 1.05);
  EXPECT_EQ(p.H_alt, 0.7);  // no iteration

  // a reach without fall has the gradient 1e-7
  p.SOLU = p.SOLO + 1;
  EXPECT_EQ(p.IS1(), 1e-7);
}

TEST(Profil, DepthForAFlowMeetsTheStoppingRule) {
  TEST e;
  TNET net;
  Fluss().Setze(e, net);
  TProfil& p = e.Profil;
  p.Vollfuellung();
  for (double q : {0.5, 12.0, 178.425, 2000.0}) {
    SCOPED_TRACE(q);
    double h = 0, v = 0, A = 0, hm = 0, B = 0;
    p.H_alt = 0;
    p.StricklerInterpolation(q, h, v, A, hm, B);
    double a = 0, qc = 0, vc = 0;
    p.ManningStrickler(h, a, qc, vc);
    EXPECT_TRUE(std::fabs(qc - q) < 1e-4 * q || std::fabs(qc - q) < 0.001);
    EXPECT_NAHE(A, a);
    EXPECT_NAHE(v, vc);
    EXPECT_NAHE(B, 2 + 2 * h);
    EXPECT_NAHE(hm, A / B);
    EXPECT_EQ(p.H_alt, h);
  }
}

TEST(Profil, MissingDataGiveZeroDepth) {
  struct Fall {
    const char* was;
    double q, kst, bso, hb, bsp;
  };
  const Fall faelle[] = {
      {"kein Abfluss", 0, 25, 2, 1.5, 5},      {"kst 0", 100, 0, 2, 1.5, 5},
      {"Sohlbreite 0", 100, 25, 0, 1.5, 5},    {"Böschungshöhe 0", 100, 25, 2, 0, 5},
      {"Spiegelbreite 0", 100, 25, 2, 1.5, 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    TProfil p;
    p.SOLO = 100.5;
    p.SOLU = 100;
    p.LEN = 1000;
    p.PB = f.bso;
    p.KB = f.kst;
    p.PKZ = 41;
    p.PH = f.hb;
    p.BWSP = f.bsp;
    p.Vollfuellung();
    double h = 1, v = 1, A = 1, hm = 1, B = 1;
    p.StricklerInterpolation(f.q, h, v, A, hm, B);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(A, 0);
    EXPECT_EQ(hm, 0);
    EXPECT_EQ(B, 0);
  }
}

TEST(Profil, RawIterationDependsOnItsStartButTheChecksDoNot) {
  // The iteration starts from the depth found last, so within the stopping
  // rule its result depends on the calls before. The checks of a discharge
  // point start every depth from the same value: computing again, or on a
  // fresh point, gives bit for bit the same results.
  TEST e;
  TNET net;
  Fluss().Setze(e, net);
  TProfil& p = e.Profil;
  p.Vollfuellung();
  double h1 = 0, h2 = 0, v = 0, A = 0, hm = 0, B = 0;
  p.H_alt = 0;
  p.StricklerInterpolation(178.425, h1, v, A, hm, B);
  p.StricklerInterpolation(1738.425, h2, v, A, hm, B);
  p.StricklerInterpolation(178.425, h2, v, A, hm, B);
  EXPECT_NE(h1, h2);
  EXPECT_NEAR(h1, h2, 1e-4);

  Direkt d;
  d.Zulauf(5, 40);
  d.Rechne(Fluss());
  const TEST& a = d.e;
  const TParameterArray ab = a.AB, cg = a.CG;
  const TAbflussArray ap = a.AP;
  const double htw = a.Profil.HTW, sumtf = a.SUM.SUMTF;
  d.Rechne(Fluss());
  Direkt frisch;
  frisch.Zulauf(5, 40);
  frisch.Rechne(Fluss());
  for (const TEST* x : {&d.e, &frisch.e}) {
    EXPECT_EQ(x->Profil.HTW, htw);
    EXPECT_EQ(x->SUM.SUMTF, sumtf);
    for (int i = 0; i < kAnzahlQr; ++i) {
      EXPECT_EQ(x->AP[i].H, ap[i].H);
      EXPECT_EQ(x->AP[i].cO2, ap[i].cO2);
      EXPECT_EQ(x->AP[i].cNH3, ap[i].cNH3);
      EXPECT_EQ(x->AB[i].BSB, ab[i].BSB);
      EXPECT_EQ(x->CG[i].DO2, cg[i].DO2);
    }
  }
}

// ------------------------------------------------------------ oxygen sag

TEST(Sauerstoff, SagAlongTheReach) {
  // Given v and hm (no hydraulics), kst 25, 20 degC, saturation 9.080884,
  // k1 = 0.72/d. tf = LEN / v / 86400; h* = hm (hm >= 0.5) else
  // (10 - 13.5 hm)^-0.588; K2 = (40/25 + 3) v^0.7 / h*^1.7 + 0.5/hm;
  // D(t) = D0 e^(-K2 t) + k1 L0/(K2 - k1) (e^(-k1 t) - e^(-K2 t));
  // a = K2/k1 (1 - (K2 - k1) D0/(k1 L0)); Tkrit = ln(a)/(K2 - k1), 0 when
  // that is not positive; Da = D(tf) if Tkrit >= tf, else D(Tkrit).
  struct Fall {
    const char* was;
    double v, hm, len, L0, D0;
    double K2, Tc, Dtf, Da, rest;
  };
  const Fall faelle[] = {
      // no load, no deficit: the river stays saturated
      {"sauber", 0.3, 0.4, 1000, 0, 0, 10.35406686053653, 0.276714235170049, 0, 0, 0},
      // high reaeration, a < 0: the deficit only falls, Da = D0
      {"fallend", 0.3, 0.4, 1000, 10, 1, 10.35406686053653, 0, 0.896322753910284, 1,
       9.726044771163483},
      // the sag lies beyond the reach: Da = D(tf)
      {"kurz", 0.3, 0.8, 1000, 10, 1, 3.518941395622535, 0.3910150998699055, 1.129142919179196,
       1.129142919179196, 9.726044771163483},
      // the sag lies within the reach: Da = D(Tkrit)
      {"lang", 0.3, 0.8, 50000, 10, 1, 3.518941395622535, 0.3910150998699055, 0.6396616035846185,
       1.544020841074821, 2.493522087772962},
      // K2 < k1 (slow, deep river), a < 1: the sag still lies at ln(a)/(K2 - k1)
      {"langsam", 0.05, 2, 20000, 10, 1, 0.4238944983566026, 1.653005487730016, 2.689673875516669,
       5.166460101997008, 0.356739933472524},
      // K2 < k1, a > 1: the deficit only falls, the sag would lie before the point
      {"langsam fallend", 0.05, 2, 20000, 1, 5, 0.4238944983566026, 0, 0.9574678257829463, 5,
       0.0356739933472524},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    TEST e;
    e.Profil.LEN = f.len;
    TAbflussParameter p;
    p.V = f.v;
    p.HM = f.hm;
    const double c = e.CalcO2(0, f.L0, f.D0, 20, 9.080884, p, false);
    EXPECT_NAHE(p.TF, f.len / f.v / 86400);
    EXPECT_NAHE(p.K2, f.K2);
    EXPECT_NAHE(p.Tc, f.Tc);
    EXPECT_NAHE(p.Dtf, f.Dtf);
    EXPECT_NAHE(p.Da, f.Da);
    EXPECT_NAHE(p.cO2, 9.080884 - f.Da);
    EXPECT_EQ(c, p.cO2);
    EXPECT_NAHE(p.cRestBSB, f.rest);
  }
}

TEST(Sauerstoff, EqualRatesAndStandingWater) {
  // No velocity: tf = 0; hm = 0.5/0.72 gives K2 = k1, where the terms with
  // 1/(K2 - k1) vanish: D(t) = D0 e^(-K2 t), a = 1, Tkrit = 0, Da = D0.
  TEST e;
  e.Profil.LEN = 1000;
  TAbflussParameter p;
  p.V = 0;
  p.HM = 0.5 / 0.72;
  EXPECT_NAHE(e.CalcO2(0, 10, 1, 20, 9.080884, p, false), 8.080884);
  EXPECT_NAHE(p.K2, 0.72);
  EXPECT_EQ(p.TF, 0);
  EXPECT_EQ(p.Tc, 0);
  EXPECT_NAHE(p.Da, 1);
  EXPECT_NAHE(p.cRestBSB, 10);
  // a deficit above saturation gives no negative oxygen
  EXPECT_EQ(e.CalcO2(0, 0, 12, 20, 9.080884, p, false), 0);
}

// -------------------------------------------------------------- the checks

TEST(Einleitung, BanOnDischarge) {
  struct Fall {
    const char* was;
    double lquell;
    int flag;  // 0 none, 1..5 source, spring run, temporary, organic, dammed
    const char *struktur, *guete;
    int lage;
    bool verbot;
  };
  const Fall faelle[] = {
      {"149 m", 149, 0, "3", "II", 0, true},
      {"150 m", 150, 0, "3", "II", 0, false},
      {"Quelle", 5000, 1, "3", "II", 0, true},
      {"Quelllauf", 5000, 2, "3", "II", 0, true},
      {"temporär", 5000, 3, "3", "II", 0, true},
      {"organisch", 5000, 4, "3", "II", 0, true},
      {"Stau", 5000, 5, "3", "II", 0, true},
      {"Struktur 2 nie", 5000, 0, "2", "?", 0, false},
      {"Struktur ? Güte ?", 5000, 0, "?", "?", 1, true},
      {"Struktur 1 Güte I", 5000, 0, "1", "I", 1, true},
      {"Struktur 1 Güte I-II Tiefland", 5000, 0, "1", "I-II", 0, true},
      {"Struktur 1 Güte I-II Mittelgebirge", 5000, 0, "1", "I-II", 1, false},
      {"Struktur 1 Güte II", 5000, 0, "1", "II", 0, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    Fluss fl;
    fl.lquell = f.lquell;
    fl.quelle = f.flag == 1;
    fl.quelllauf = f.flag == 2;
    fl.temporaer = f.flag == 3;
    fl.organisch = f.flag == 4;
    fl.stau = f.flag == 5;
    fl.struktur = f.struktur;
    fl.guete = f.guete;
    fl.lage = f.lage;
    Direkt d;
    d.Zulauf(5, 10);
    d.Rechne(fl);
    const auto& m = d.e.FEHLER;
    EXPECT_EQ(std::count(m.begin(), m.end(), "Einleitungsverbot"), f.verbot ? 1 : 0);
  }
}

TEST(Einleitung, LowFlowMessagesOnceEach) {
  // Reach of the default river, MNQ 100 l/s and no urban flow at low flow:
  // computed h 0.235777 m, v 0.189689 m/s. Other checks stay quiet (HQ1pnat
  // 2000 < QVOLL 2614.8; flood ratio 1; background only below 1 l/s inflow).
  struct Fall {
    double hmnq, vmnq;
    Meldungen soll;
  };
  const Fall faelle[] = {
      {0.2358, 0.1897, {}},
      {0.2, 0.19, {"hMNQ(ber.) > 1,1 * hMNQ(beob.)"}},
      {0.3, 0.19, {"hMNQ(ber.) < 0,9 * hMNQ(beob.)"}},
      {0.24, 0.15, {"vMNQ(ber.) > 1,1 * vMNQ(beob.)"}},
      {0.24, 0.25, {"vMNQ(ber.) < 0,9 * vMNQ(beob.)"}},
      {0, 0, {"hMNQ(ber.) > 1,1 * hMNQ(beob.)", "vMNQ(ber.) > 1,1 * vMNQ(beob.)"}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.hmnq);
    Fluss fl;
    fl.hmnq = f.hmnq;
    fl.vmnq = f.vmnq;
    Direkt d;
    d.Zulauf(0, 0.1);
    d.Rechne(fl);
    EXPECT_NAHE(d.e.Profil.HTW, 0.2357767070188595);
    EXPECT_NAHE(d.e.Profil.VTW, 0.1896891737901483);
    EXPECT_EQ(d.e.FEHLER, f.soll);
  }
}

TEST(Einleitung, ProfileAndOxygenMessages) {
  // Hq1 150 l/(s*km2) on 20 km2: HQ1pnat 3000 > QVOLL 2614.8, and with no
  // impervious area HQ1ist = 3000 as well. An inflow of 300 l/s per rate step
  // with 6 mg/l deficit and BSB 20 brings the oxygen below 5 mg/l.
  Fluss fl;
  fl.hmnq = 0.2358;
  fl.vmnq = 0.1897;
  fl.hq1 = 150;
  Direkt d;
  d.Zulauf(0, 300);
  for (int i = 0; i < kAnzahlQr; ++i) d.zufluss.AB[i].DO2 = 6 * d.zufluss.AB[i].Q;
  d.Rechne(fl);
  EXPECT_EQ(d.e.FEHLER, (Meldungen{"Qvoll < HQ1pnat", "Q_voll < Q", "O2-Gehalt < 5 mg/l"}));
}

TEST(Einleitung, Background) {
  // Saturation at 20 degC and 0 m: 9.080884 mg/l. q = MNq * AEo, at least
  // 1e-6 l/s; eutrophication 1 and 2 raise the pH by 0.5 and give 20 % of
  // saturation as deficit, 3 by 1.0 with 40 %.
  struct Fall {
    std::string eutroph;
    double ae0;
    double q, ph, do2;
  };
  const Fall faelle[] = {
      {"0", 20, 100, 7.0, 0},
      {"1", 20, 100, 7.5, 0.2 * 9.080884},
      {"2", 20, 100, 7.5, 0.2 * 9.080884},
      {"3", 20, 100, 8.0, 0.4 * 9.080884},
      {"0", 0, 1e-6, 7.0, 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.eutroph);
    Fluss fl;
    fl.eutroph = f.eutroph;
    fl.ae0 = f.ae0;
    TEST e;
    TNET net;
    fl.Setze(e, net);
    EXPECT_NAHE(e.CV.Q, f.q);
    EXPECT_NEAR(e.CV.cPH(), f.ph, 1e-12);
    EXPECT_NAHE(e.CV.cDO2(), f.do2);
    EXPECT_NAHE(e.D0(net.cO2sat), f.do2);
    EXPECT_NAHE(e.CV.cBSB(), 5);
    EXPECT_NAHE(e.CV.cNH4(), 0.3);
    EXPECT_NAHE(e.CV.cAFS(), 15);
    EXPECT_NAHE(e.CV.cALK(), 2);
    EXPECT_NAHE(e.CV.cCSB(), 10);
    EXPECT_EQ(e.AFSgrenzwert, 15);
  }
  // a new point has the same background as one set to the defaults
  TEST neu;
  EXPECT_NAHE(neu.CV.Q, 1e-6);
  EXPECT_NEAR(neu.CV.cPH(), 7.0, 1e-12);
  EXPECT_NAHE(neu.CV.cBSB(), 5);
}

TEST(Einleitung, Recolonisation) {
  struct Fall {
    int o, u, auf, aufab;
    bool zo, zu;
    int punkte;
    double n;
  };
  const Fall faelle[] = {
      {2, 3, 0, 0, false, false, 3, 2},  // Trunc(2.5 + 0.5)
      {2, 3, 3, 0, false, false, 5, 1},   {2, 3, 0, 3, false, false, 5, 1},
      {2, 3, 2, 2, false, false, 4, 1},   {2, 3, 0, 2, false, false, 4, 1},
      {2, 3, 1, 1, false, false, 3, 2},   {0, 3, 0, 0, false, false, 7, 0.5},
      {3, 0, 0, 0, false, false, 7, 0.5}, {1, 1, 0, 0, true, true, 0, 2},
      {4, 5, 0, 0, false, false, 5, 1},   {5, 6, 0, 0, true, false, 5, 1},
      {6, 7, 1, 1, false, false, 7, 0.5},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(testing::Message() << f.o << "/" << f.u << " " << f.auf << "/" << f.aufab);
    TWBP w;
    w.WBP1StrukturO = f.o;
    w.WBP1StrukturU = f.u;
    w.WBP1Aufwander = f.auf;
    w.WBP1AufUndAb = f.aufab;
    w.WBP1ZuflussO = f.zo;
    w.WBP1ZuflussU = f.zu;
    w.Calc();
    EXPECT_EQ(w.WBP1Punkte, f.punkte);
    EXPECT_EQ(w.WBP1N, f.n);
  }
}

// ------------------------------------------------------------ edge cases

TEST(Einleitung, RiverWithoutLowFlow) {
  // MNq 0: the background flow is 1e-6 l/s; the urban dry-weather flow of
  // 5 l/s alone gives the low-flow depth, so the point is checked.
  Fluss fl;
  fl.mnq = 0;
  Direkt d;
  d.Zulauf(5, 40);
  d.Rechne(fl);
  const TEST& e = d.e;
  EXPECT_EQ(e.MNQ(), 0);
  EXPECT_EQ(e.CV.Q, 1e-6);
  EXPECT_GT(e.Profil.HTW, 0);
  EXPECT_EQ(std::count(e.FEHLER.begin(), e.FEHLER.end(), "nicht konfiguriert"), 0);
  for (int i = 0; i < kAnzahlQr; ++i) {
    SCOPED_TRACE(i);
    const double q = 5 + 40.0 * i;
    EXPECT_NAHE(e.CG[i].Q, q + 1e-6);
    EXPECT_NAHE(e.AB[i].Q, q);
    // the whole river flow counts as urban
    EXPECT_NAHE(e.AB[i].BSB, (q + 1e-6) * e.AP[i].cRestBSB);
    EXPECT_TRUE(std::isfinite(e.AP[i].cO2));
    EXPECT_TRUE(std::isfinite(e.AP[i].cNH3));
  }
}

TEST(Einleitung, NothingUpstream) {
  // A point alone under the root with a river: the river alone is checked;
  // nothing is handed on.
  Netzbau n;
  n.Neu("EST", "E");
  Fluss fl;
  fl.hmnq = 0.2358;
  fl.vmnq = 0.1897;
  fl.Setze(n.El<TEST>("E"), n.Netz());
  n.Rechnen();
  const TEST& e = n.El<TEST>("E");
  EXPECT_TRUE(e.FEHLER.empty());
  for (int i = 0; i < kAnzahlQr; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(e.AB[i].Q, 0);
    EXPECT_EQ(e.AB[i].BSB, 0);
    EXPECT_EQ(e.AB[i].DO2, 0);
    EXPECT_NAHE(e.CG[i].Q, 100);
    EXPECT_NAHE(e.CG[i].cBSB(), 5);
    EXPECT_EQ(e.AP[i].cO2, e.AP[0].cO2);
    EXPECT_EQ(n.Element(kWurzelName).AB[i].Q, 0);
  }

  // Without low flow there is no depth at all: only "nicht konfiguriert",
  // even for a point that would be banned.
  fl.mnq = 0;
  fl.lquell = 10;
  fl.Setze(n.El<TEST>("E"), n.Netz());
  n.Rechnen();
  EXPECT_EQ(e.Profil.HTW, 0);
  EXPECT_EQ(e.FEHLER, Meldungen{"nicht konfiguriert"});
}

TEST(Einleitung, ThrottledPoint) {
  // MNQ 100, throttle 150: urban outflow min(150 - 100, Q), the river below at
  // most 150 l/s. Inflow rate i: 10 + 20 i l/s; its sums QT24 10, unreducible
  // rain runoff 190 (QBEM 200 > QD); HQ1 0 so HQ1ist = 0:
  //   UQR = min(190 + 0, 150 - 0 - 10 - 0) = 140; SUMTF, QR, AU 0.
  Fluss fl;
  fl.drosselung = true;
  fl.qd = 150;
  fl.hq1 = 0;
  Direkt d;
  d.Zulauf(10, 20);
  d.zufluss.SUM.UQR = 190;
  d.zufluss.SUM.SUMTF = 25;
  d.zufluss.SUM.AU = 7;
  d.Rechne(fl);
  const TEST& e = d.e;
  EXPECT_NAHE(e.SUM.UQR, 140);
  EXPECT_EQ(e.SUM.SUMTF, 0);
  EXPECT_EQ(e.SUM.QR, 0);
  EXPECT_EQ(e.SUM.AU, 0);
  for (int i = 0; i < kAnzahlQr; ++i) {
    SCOPED_TRACE(i);
    const double q = 10 + 20.0 * i, qd = std::min(50.0, q);
    EXPECT_NAHE(e.AB[i].Q, qd);
    EXPECT_NAHE(e.AB[i].NH4, 5 * qd);
    EXPECT_NAHE(e.CG[i].Q, std::min(150.0, q + 100));
    EXPECT_NAHE(e.AB[i].BSB, qd * e.AP[i].cRestBSB);
  }
  EXPECT_EQ(std::count(e.FEHLER.begin(), e.FEHLER.end(), "QD < MNQ"), 0);
}

TEST(Einleitung, ThrottleBelowLowFlowPassesNothing) {
  // QD 60 < MNQ 100: no urban water leaves the point, and with it no BOD and
  // no oxygen deficit (the urban share of the river is 60 - 100 < 0).
  Fluss fl;
  fl.drosselung = true;
  fl.qd = 60;
  Direkt d;
  d.Zulauf(10, 20);
  d.Rechne(fl);
  const TEST& e = d.e;
  for (int i = 0; i < kAnzahlQr; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(e.AB[i].Q, 0);
    EXPECT_EQ(e.AB[i].BSB, 0);
    EXPECT_EQ(e.AB[i].DO2, 0);
    EXPECT_NAHE(e.CG[i].Q, 60);
  }
  EXPECT_EQ(std::count(e.FEHLER.begin(), e.FEHLER.end(), "QD < MNQ"), 1);
}

TEST(Einleitung, AssignValuesCopiesTheInput) {
  Fluss fl;
  fl.ae0 = 33;
  fl.kst = 31;
  fl.eutroph = "2";
  fl.guete = "II-III";
  fl.struktur = "4";
  fl.stau = true;
  fl.salmoniden = true;
  fl.strukturO = 4;
  fl.drosselung = true;
  fl.qd = 77;
  Direkt d;
  d.Zulauf(5, 10);
  d.Rechne(fl);
  d.e.WBP_ERHOBEN = 1;
  TEST b;
  b.AssignValues(d.e);
  EXPECT_EQ(b.AE0, 33);
  EXPECT_EQ(b.Profil.KB, 31);
  EXPECT_EQ(b.Profil.LEN, 1000);
  EXPECT_EQ(b.Profil.BWSP, 5);
  EXPECT_EQ(b.EUTROPH, "2");
  EXPECT_EQ(b.GUETE, "II-III");
  EXPECT_EQ(b.STRUKTUR, "4");
  EXPECT_TRUE(b.STAU);
  EXPECT_TRUE(b.Salmoniden);
  EXPECT_EQ(b.WBP.WBP1StrukturO, 4);
  EXPECT_EQ(b.WBP_ERHOBEN, 1);
  EXPECT_TRUE(b.Drosselung);
  EXPECT_EQ(b.QD, 77);
  EXPECT_EQ(b.CV.Q, d.e.CV.Q);
  EXPECT_EQ(b.CV.DO2, d.e.CV.DO2);
  // results are not copied
  EXPECT_EQ(b.CG[5].Q, 0);
  EXPECT_EQ(b.AP[5].cO2, 0);
}
