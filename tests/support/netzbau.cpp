/*
 * Implements the test network builder: shapes are created on the model `m`, found again by name,
 * and linked without editor checks. Lookups throw `std::runtime_error` naming the missing type or
 * element, so a wrong name fails the test at once. The link methods return `*this`, so calls
 * chain. `Flaeche` derives the sealed area, and `Bauwerksstrang` wires one structure between two
 * shapes.
 */
#include "support/netzbau.h"

#include <stdexcept>

#include "storage/elementbauer.h"

namespace t21::test {

// Every shape starts at position 0,0; a null result means `CreateNewShape` did not know the type.
TCadShape* Netzbau::Neu(const std::string& typ, const std::string& name) {
  TCadShape* s = m.CreateNewShape(typ, name, 0, 0);
  if (!s) throw std::runtime_error("unbekannter Typ " + typ);
  return s;
}

// Looks in `m.Liste` first and falls back to `m.GetNode`; only a miss in both throws.
TCadShape* Netzbau::Shape(const std::string& name) {
  TCadShape* s = m.Liste.Find(name);
  if (!s) s = m.GetNode(name);
  if (!s) throw std::runtime_error("kein Element " + name);
  return s;
}

TElement& Netzbau::Element(const std::string& name) {
  TElement* e = TM3Model::ElementOf(Shape(name));
  if (!e) throw std::runtime_error("kein Element an " + name);
  return *e;
}

Netzbau& Netzbau::Parent(const std::string& von, const std::string& nach) {
  Shape(von)->SetParent(Shape(nach));
  return *this;
}

Netzbau& Netzbau::KUE(const std::string& von, const std::string& nach) {
  Shape(von)->SetKUE(Shape(nach));
  return *this;
}

Netzbau& Netzbau::GEW(const std::string& von, const std::string& nach) {
  Shape(von)->SetGEW(Shape(nach));
  return *this;
}

// The sealed area is computed in double: 6 ha at 40 % gives 6 * 40 / 100 = 2.4 ha.
TAE Flaeche(double ae, int b, int kategorie, double fD) {
  TAE a;
  a.AE = ae;
  a.B = b;
  a.Kategorie = kategorie;
  a.fD = fD;
  a.AEb = ae * b / 100;
  return a;
}

void StandardKEM(TKEZ& k) {
  TElementBauer(k).Setze(
      {{"CHBSB", 300}, {"CHNH4", 50}, {"CHAFS", 0},  {"CHPH", 7.5}, {"CHCSB", 600}, {"CGBSB", 0},
       {"CGNH4", 0},   {"CGAFS", 0},  {"CGPH", 7},   {"CGCSB", 0},  {"ED", 60},     {"WS", 150},
       {"X", 10},      {"QG", 0},     {"AG", 0},     {"BG", 0},     {"QF", 0},      {"NGM", 1},
       {"Q1", 0},      {"TF", 10},    {"PQRT24", 0}, {"PSIb", 0},   {"SWGL", 0},    {"FWGL", 0},
       {"N", 3},       {"K", 5},      {"PSIa", 0.3}, {"MV", 2},     {"BV", 0.5}});
}

void Bauwerksstrang(Netzbau& n, const std::string& quelle, const std::string& bauwerk,
                    const std::string& ziel) {
  n.Parent(quelle, bauwerk);
  // The structure first hangs below `quelle`, then links its parent, KUE and GEW all to `ziel`.
  n.Parent(bauwerk, ziel).KUE(bauwerk, ziel).GEW(bauwerk, ziel);
}

}  // namespace t21::test
