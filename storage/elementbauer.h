// Builds an element, or changes one, by setting its values by field, named
// as the kind's table names them (or, for a value the table does not hold,
// as the project file does):
//
//   auto k = TElementBauer("KEM").Setze("ED", 40).Setze("WS", 150).Nimm();
//   TElementBauer(n.El<TRUB>("S")).Setze({{"QM", 15}, {"V", 100}});
//
// Every value goes through the kind's field descriptor, and the kind derives
// what follows from it as when it reads its record; the discharge point and
// the treatment plant take the project record of the element's model (or
// the one given). A name the kind does not take throws
// (std::invalid_argument), so that no value goes silently into the wrong
// place.
#pragma once

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "model/elements.h"
#include "model/network.h"
#include "storage/felder.h"

namespace t21 {

class TElementBauer {
 public:
  // A value as a test writes it: number, whole number, switch or text.
  struct TFeldwert {
    TWert W;
    TFeldwert(double v) : W(v) {}
    TFeldwert(int v) : W(int32_t{v}) {}
    TFeldwert(bool v) : W(v) {}
    TFeldwert(const char* v) : W(std::string(v)) {}
    TFeldwert(std::string v) : W(std::move(v)) {}
    TFeldwert(TWert v) : W(std::move(v)) {}
  };

  // A new element of the kind (with its own initial values).
  explicit TElementBauer(std::string_view typ) : FEigenes(CreateHydElement(typ)) {
    if (!FEigenes) throw std::invalid_argument("keine Elementart " + std::string(typ));
    FElement = FEigenes.get();
  }
  // An element that exists (in a network, or a test's own).
  explicit TElementBauer(TElement& e) : FElement(&e) {}
  TElementBauer(TElement& e, const TNET& netz) : FElement(&e), FNetz(&netz) {}

  TElementBauer& Setze(std::string_view feld, const TFeldwert& w) {
    if (!FeldSetzen(*FElement, feld, w.W, Netz()))
      throw std::invalid_argument(FElement->Typ() + " hat kein Feld " + std::string(feld));
    return *this;
  }
  TElementBauer& Setze(std::initializer_list<std::pair<std::string_view, TFeldwert>> werte) {
    for (const auto& [feld, w] : werte) Setze(feld, w);
    return *this;
  }

  TElement& Element() const { return *FElement; }
  template <class T>
  T& Als() const {
    return dynamic_cast<T&>(*FElement);
  }
  // The new element made by the first constructor.
  std::unique_ptr<TElement> Nimm() { return std::move(FEigenes); }

 private:
  const TNET& Netz() const {
    if (FNetz) return *FNetz;
    if (const auto* n = dynamic_cast<const TNET*>(FElement)) return *n;
    if (FElement->Owner)
      if (const auto* m = dynamic_cast<const TM3Model*>(FElement->Owner->Model())) return m->Netz();
    static const TNET standard;
    return standard;
  }

  std::unique_ptr<TElement> FEigenes;
  TElement* FElement = nullptr;
  const TNET* FNetz = nullptr;
};

}  // namespace t21
