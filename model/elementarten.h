// The registry of element kinds: per kind the drawing's data (cad/arten.h:
// codes, symbol, colour, size, link rules) and what the model adds — the
// element class, the project tables the kind has rows in, its caption and
// the entry of the "&Einfügen" menu. Users loop over it or look a kind up
// instead of naming type codes.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cad/arten.h"

namespace t21 {

class TElement;

struct TElementArt {
  TElementTyp Art;
  // A new element of the kind's class.
  std::unique_ptr<TElement> (*Erzeuge)();
  // The table of the kind's own fields ("CDSKEZ"), or "" for kinds that
  // keep only the common record; and every project table it has rows in,
  // the common record's "CDSHyd" first.
  std::string_view Tabelle;
  std::vector<std::string_view> Tabellen;
  // The caption of the kind (the hint of its palette button).
  std::string_view Bezeichnung;
  // The entry of the "&Einfügen" menu ("" for none) and its place there.
  std::string_view Menuetext;
  int Menueplatz;
  // The row of the palette its tool button stands in (0: no tool), and
  // whether "&Hydrologische Komponenten" shows and hides that button.
  int Palettenzeile;
  bool Schaltbar;

  const TShapeArt& Form() const { return ShapeArt(Art); }
  std::string_view Code() const { return Form().Code; }
};

// Every kind, in the order of TElementTyp (the palette's, the root first).
std::span<const TElementArt> ElementArten();
const TElementArt& ElementArt(TElementTyp a);
// The kind of a type code, older codes mapped (KEZ, RUE, EBW), or nullptr.
const TElementArt* ElementArtVon(std::string_view code);
// The kind of an element (of its class), or nullptr for a plain element.
const TElementArt* ElementArtVon(const TElement& e);
// Whether the element is of kind a.
bool IstArt(const TElement& e, TElementTyp a);

// Whether the kind is a catchment with a sewer net (combined, foul or storm
// water, the classes of TKEZ): the kinds a catchment import may make.
bool IstKanalnetz(TElementTyp a);

}  // namespace t21
