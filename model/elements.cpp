/*
 * Turns a type code, current or older, into its current code, a new element of its class or its
 * caption, through the kind registry.
 */
#include "model/elements.h"

#include "model/elementarten.h"

namespace t21 {

// An unknown code comes back unchanged, not empty.
std::string NeuerTypcode(std::string_view typ) {
  const TElementArt* a = ElementArtVon(typ);
  return a ? std::string(a->Code()) : std::string(typ);
}

std::unique_ptr<TElement> CreateHydElement(std::string_view typ) {
  const TElementArt* a = ElementArtVon(typ);
  return a ? a->Erzeuge() : nullptr;
}

std::string Typbezeichnung(std::string_view typ) {
  const TElementArt* a = ElementArtVon(typ);
  return a ? std::string(a->Bezeichnung) : std::string();
}

}  // namespace t21
