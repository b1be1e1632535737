/*
 * Builds a small example network into a model. Two KEM catchments feed a CON collector; the CON
 * and a KES feed a RUB, and the RUB discharges into an EST. One REG rain gauge serves the three
 * catchment elements. Each element is created at a drawing position and its fields are set by name
 * through TElementBauer; the links are made afterwards and the whole model is computed once.
 */
#include "cli/beispiel.h"

#include "cad/arten.h"
#include "storage/elementbauer.h"

namespace t21 {

namespace {
TAE Flaeche(const char* name, double ae, int b, int kategorie, double fD) {
  TAE a;
  a.Bezeichnung = name;
  a.AE = ae;
  a.B = b;
  a.fD = fD;
  // AEb is the share b percent of ae. For example, "Dachflächen" with 20 and b 50 gives AEb 10.
  a.AEb = ae * b / 100;
  a.Kategorie = kategorie;
  return a;
}
}  // namespace

void BaueBeispielnetz(TM3Model& m) {
  using enum TElementTyp;
  TNET& net = m.Netz();
  net.ProjektName = "Beispiel Tamkor21";
  net.Nummer = "2026-001";
  EncodeDate(2026, 1, 15, net.Datum);

  auto* altstadt = m.CreateNewShape(Typcode(KEM), "Altstadt", 0, 200);
  // A dynamic_cast to a reference throws std::bad_cast when the created element is not of the cast
  // class. A type code that does not match the cast therefore stops the build.
  auto& a = dynamic_cast<TKEM&>(*TM3Model::ElementOf(altstadt));
  TElementBauer(a).Setze(
      {{"CHBSB", 400}, {"CHNH4", 60}, {"CHAFS", 0},  {"CHPH", 7.5},  {"CHCSB", 800}, {"CGBSB", 300},
       {"CGNH4", 40},  {"CGAFS", 0},  {"CGPH", 7.2}, {"CGCSB", 600}, {"ED", 60},     {"WS", 150},
       {"X", 10},      {"QG", 0.2},   {"AG", 10},    {"BG", 250},    {"QF", 0.05},   {"NGM", 2},
       {"Q1", 0},      {"TF", 15},    {"PQRT24", 0}, {"PSIb", 0.9},  {"SWGL", 2},    {"FWGL", 0},
       {"N", 3},       {"K", 5},      {"PSIa", 0.3}, {"MV", 2},      {"BV", 0.5}});
  a.AEs.Liste = {Flaeche("Dachflächen", 20, 50, 2, 1.0), Flaeche("Höfe", 10, 30, 1, 0.8)};

  auto* neubau = m.CreateNewShape(Typcode(KEM), "Neubaugebiet", 0, 100);
  auto& b = dynamic_cast<TKEM&>(*TM3Model::ElementOf(neubau));
  TElementBauer(b).Setze(
      {{"CHBSB", 400}, {"CHNH4", 60}, {"CHAFS", 0},  {"CHPH", 7.5}, {"CHCSB", 800}, {"CGBSB", 0},
       {"CGNH4", 0},   {"CGAFS", 0},  {"CGPH", 7},   {"CGCSB", 0},  {"ED", 45},     {"WS", 130},
       {"X", 12},      {"QG", 0},     {"AG", 0},     {"BG", 0},     {"QF", 0.03},   {"NGM", 1.5},
       {"Q1", 0},      {"TF", 10},    {"PQRT24", 0}, {"PSIb", 0.9}, {"SWGL", 1},    {"FWGL", 0},
       {"N", 3},       {"K", 5},      {"PSIa", 0.3}, {"MV", 2},     {"BV", 0.5}});
  b.AEs.Liste = {Flaeche("Wohnstraßen", 15, 45, 2, 1.0)};

  auto* gewerbe = m.CreateNewShape(Typcode(KES), "Gewerbe", 0, 0);
  auto& g = dynamic_cast<TKES&>(*TM3Model::ElementOf(gewerbe));
  TElementBauer(g).Setze(
      {{"CHBSB", 400}, {"CHNH4", 60}, {"CHAFS", 0}, {"CHPH", 7.5}, {"CHCSB", 800},
       {"CGBSB", 500}, {"CGNH4", 30}, {"CGAFS", 0}, {"CGPH", 7.0}, {"CGCSB", 1000},
       {"ED", 500},    {"WS", 150},   {"X", 10},    {"QG", 2},     {"AG", 10},
       {"BG", 250},    {"QF", 0.5},   {"NGM", 1},   {"Q1", 0},     {"TF", 0},
       {"PQRT24", 10}, {"PSIb", 0.9}, {"SWGL", 0},  {"FWGL", 0},   {"N", 3},
       {"K", 5},       {"PSIa", 0.3}, {"MV", 2},    {"BV", 0.5}});

  auto* sammler = m.CreateNewShape(Typcode(CON), "Sammler", 100, 150);
  dynamic_cast<TCON&>(*TM3Model::ElementOf(sammler)).TF = 5;
  auto* rueb = m.CreateNewShape(Typcode(RUB), "RÜB Mitte", 200, 150);
  TElementBauer(dynamic_cast<TRUB&>(*TM3Model::ElementOf(rueb)))
      .Setze({{"QM", 40},
              {"MaxQKUE", 999999},
              {"V", 900},
              {"Nebenschluss", false},
              {"Ased", 0},
              {"O2DefizitBUE", 10},
              {"O2DefizitKUE", 10},
              {"rkrit", 15},
              {"xDI", 0}});
  auto* est = m.CreateNewShape(Typcode(EST), "Einleitung Mühlbach", 300, 150);
  // Mühlbach: trapezoid 2 m wide at the bottom, 1,2 m deep, 5 m wide at the
  // top, 1 500 m reach with 5 m fall; 12 km2 natural catchment.
  TElementBauer(dynamic_cast<TEST&>(*TM3Model::ElementOf(est)), net)
      .Setze({{"BSB", 4},
              {"NH4", 0.2},
              {"AFS", 12},
              {"PH", 7.4},
              {"ALK", 2.5},
              {"SOLO", 310},
              {"SOLU", 305},
              {"LEN", 1500},
              {"BSO", 2},
              {"HB", 1.2},
              {"BWSP", 5},
              {"KST", 30},
              {"HMNQ", 0.3},
              {"VMNQ", 0.4},
              {"AE0", 12},
              {"_MNQ", 4},
              {"_HQ1", 120},
              {"LQUELL", 2500},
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
  auto* reg = m.CreateNewShape(Typcode(REG), "Regenschreiber 1", 0, 300);

  // Links are set only after all elements exist, because each call names another shape. SetParent
  // sets the flow target, and the RUB additionally points its KUE and GEW links at the EST.
  altstadt->SetParent(sammler);
  neubau->SetParent(sammler);
  gewerbe->SetParent(rueb);
  sammler->SetParent(rueb);
  rueb->SetParent(est);
  rueb->SetKUE(est);
  rueb->SetGEW(est);
  for (auto* k : {altstadt, neubau}) {
    k->SetREG(reg);
    k->SetGEW(est);
  }
  gewerbe->SetREG(reg);
  // The computation runs last so that it sees the complete links and all field values.
  m.AllesRechnen();
}

}  // namespace t21
