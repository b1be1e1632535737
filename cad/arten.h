// The kinds of network elements as the drawing knows them: per kind its type
// code and the older code read as it, the names the messages use, the
// symbol, brush colour, construction size and picture of its shape, the
// shape classes it belongs to, the links it has, and which kinds may drain
// into it. The one table the drawing asks instead of naming codes; the
// element registry of the model (model/elementarten.h) builds on it with
// the element classes, tables and captions. Free of any GUI toolkit.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace t21 {

// The element kinds, in the order of the registry (the palette's, the root
// first).
enum class TElementTyp : uint8_t {
  NET,
  KEM,
  KES,
  KER,
  AEO,
  RU,
  RUB,
  RKB,
  OMA,
  KLG,
  EST,
  CON,
  REG,
  AEK,
  VFL,
  VBE,
  VMU,
  VRI,
  VSC,
};
inline constexpr size_t kArtenAnzahl = 19;

// A set of kinds, one bit per kind.
class TArtMenge {
 public:
  constexpr TArtMenge() = default;
  constexpr TArtMenge(std::initializer_list<TElementTyp> arten) {
    for (const TElementTyp a : arten) FBits |= Bit(a);
  }
  constexpr bool Enthaelt(TElementTyp a) const { return (FBits & Bit(a)) != 0; }
  constexpr bool Leer() const { return FBits == 0; }

 private:
  static constexpr uint32_t Bit(TElementTyp a) { return uint32_t{1} << static_cast<unsigned>(a); }
  uint32_t FBits = 0;
};

// How a kind's symbol is drawn in its box.
enum class TSymbol : uint8_t {
  Keins,           // the root: not drawn
  Dreieck,         // catchments: a triangle pointing downstream
  Ueberlauf,       // overflow: box with a diagonal, the overflow's dock
  Becken,          // tanks and measures: box with two bars, both overflow docks
  Einleitung,      // discharge point
  Ellipse,         // plant, connector
  Versickerung,    // infiltration: box with the kind's picture
  Regenschreiber,  // rain gauge
};

struct TShapeArt {
  TElementTyp Art;
  std::string_view Code;
  std::string_view AlterCode;  // older code read as this kind, or ""
  // The name and its forms with the indefinite article, as messages need them.
  std::string_view Name, Nominativ, Akkusativ, Dativ, Genitiv;
  TSymbol Symbol;
  int Pinselfarbe;  // 0x00BBGGRR; -1: clear brush
  double Breite, Hoehe;
  int Bild;  // index of the picture in the main window's image list, -1: none
  // The abstract shape classes above the kind's own, nearest first (for a
  // structure EBW, then M3Shape); a clarifier is also an overflow tank.
  std::array<std::string_view, 3> Klassen;
  // The kinds that may take this kind as their Parent.
  TArtMenge Zufluesse;
  // Links: the clarifier overflow (KUE), the tank overflow (BUE), the
  // receiving-water and rain-gauge links of catchments (GEW, REG).
  bool HatKUE, HatBUE, Einzugsgebiet;
  // A structure with a throttle (shares the structure shape).
  bool Bauwerk;
  // May take the overflows (KUE, BUE) of kinds that have them.
  bool NimmtUeberlauf;
  // A connector: what may drain into it is what may drain into its Parent.
  bool Durchlaessig;
  // The root: any network shape may drain into it.
  bool NimmtAlle;
  // Where a new shape's caption stands (0: none, 12: above).
  int TextPos;
  // The symbol follows from its box and docks alone: a painted copy of it
  // may be reused for every shape of the same size and orientation.
  bool Bildkopie;
};

// Every kind, in the order of TElementTyp.
std::span<const TShapeArt> ShapeArten();
const TShapeArt& ShapeArt(TElementTyp a);
// The kind of a type code (exact spelling, no older code), or nullptr.
const TShapeArt* ShapeArtVon(std::string_view code);
// The type code of a kind.
std::string Typcode(TElementTyp a);

}  // namespace t21
