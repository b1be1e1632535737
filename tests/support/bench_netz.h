// The network of the simulation benchmark: 100 combined catchments of 6 ha
// (40 % sealed), each through its own CSO tank; ten tanks discharge at each
// of ten points along one river; one rain gauge with the given series.
// Larger networks of the same kind for the drawing and report benchmarks:
// `punkte` discharge points with `jePunkt` catchments and tanks each, laid
// out in columns.
#pragma once

#include <string>

#include "model/elements.h"
#include "model/network.h"
#include "storage/elementbauer.h"

namespace t21::test {

// The sizes of each catchment and its tank.
struct TBenchGroessen {
  double K = 5;  // storage constant in minutes (0: derived from the flow time)
  TAE Flaeche{"A", 6, 40, 2, 1, 2};
  double Drossel = 15, Volumen = 150;
};

inline void BaueBenchNetz(TM3Model& m, const std::string& regendatei, int punkte = 10,
                          int jePunkt = 10, const TBenchGroessen& g = {}) {
  TNET& net = m.Netz();
  TCadShape* reg = m.CreateNewShape("REG", "R", 0, 0);
  dynamic_cast<TREG&>(*TM3Model::ElementOf(reg)).FileName = regendatei;
  TCadShape* unten = m.Root();
  for (int p = punkte - 1; p >= 0; --p) {
    TCadShape* est = m.CreateNewShape("EST", "E" + std::to_string(p), 300 * p, 0);
    TElementBauer(dynamic_cast<TEST&>(*TM3Model::ElementOf(est)), net)
        .Setze({{"BSB", 4},
                {"NH4", 0.2},
                {"AFS", 12},
                {"PH", 7.4},
                {"ALK", 2.5},
                {"SOLO", 310 - 5 * p},
                {"SOLU", 305 - 5 * p},
                {"LEN", 1500},
                {"BSO", 2},
                {"HB", 1.2},
                {"BWSP", 5},
                {"KST", 30},
                {"HMNQ", 0.3},
                {"VMNQ", 0.4},
                {"AE0", 12 + 10 * p},
                {"_MNQ", 4},
                {"_HQ1", 120},
                {"LQUELL", 2500 + 1500 * p},
                {"QUELLE", false},
                {"QUELLLAUF", false},
                {"TEMPORAER", false},
                {"ORGANISCH", false},
                {"STAU", false},
                {"EUTROPH", "0"},
                {"GUETE", "II"},
                {"STRUKTUR", "3"},
                {"CSB", 9},
                {"LAGE", 0},
                {"WBP1ZuflussO", false},
                {"WBP1ZuflussU", false},
                {"WBP1StrukturO", 0},
                {"WBP1StrukturU", 0},
                {"WBP1AufUndAb", 0},
                {"WBP1Aufwander", 0},
                {"X", 0.1},
                {"Abflussdrosselung", false},
                {"QD", 0},
                {"Volumen", 0},
                {"Salmoniden", false}});
    est->SetParent(unten);
    unten = est;
    for (int k = 0; k < jePunkt; ++k) {
      const std::string nr = std::to_string(p * jePunkt + k);
      TCadShape* ke = m.CreateNewShape("KEM", "K" + nr, 300 * p, 100 + 80 * k);
      auto& kem = dynamic_cast<TKEM&>(*TM3Model::ElementOf(ke));
      TElementBauer(kem).Setze(
          {{"CHBSB", 400}, {"CHNH4", 60}, {"CHAFS", 0}, {"CHPH", 7.5}, {"CHCSB", 800},
           {"CGBSB", 300}, {"CGNH4", 40}, {"CGAFS", 0}, {"CGPH", 7.2}, {"CGCSB", 600},
           {"ED", 60},     {"WS", 150},   {"X", 10},    {"QG", 0.2},   {"AG", 10},
           {"BG", 250},    {"QF", 0.05},  {"NGM", 2},   {"Q1", 0},     {"TF", 15},
           {"PQRT24", 0},  {"PSIb", 0.9}, {"SWGL", 2},  {"FWGL", 0},   {"N", 3},
           {"K", g.K},     {"PSIa", 0.3}, {"MV", 2},    {"BV", 0.5}});
      kem.AEs.Liste = {g.Flaeche};
      TCadShape* b = m.CreateNewShape("RUB", "B" + nr, 300 * p + 150, 100 + 80 * k);
      TElementBauer(dynamic_cast<TRUB&>(*TM3Model::ElementOf(b)))
          .Setze({{"QM", g.Drossel},
                  {"MaxQKUE", 999999},
                  {"V", g.Volumen},
                  {"Nebenschluss", false},
                  {"Ased", 0},
                  {"O2DefizitBUE", 10},
                  {"O2DefizitKUE", 10},
                  {"rkrit", 15},
                  {"xDI", 0}});
      ke->SetParent(b);
      ke->SetREG(reg);
      ke->SetGEW(est);
      b->SetParent(est);
      b->SetKUE(est);
      b->SetGEW(est);
    }
  }
  m.AllesRechnen();
}

}  // namespace t21::test
