/*
 * Holds the kind table as one constexpr array built at compile time by the helper A, one row per
 * TElementTyp in enum order, and answers lookups from it. A turns the grouped arguments (the five
 * name forms and the TFlags bundle) into the flat TShapeArt fields and derives Bildkopie from the
 * kind itself, so no row sets that flag by hand. A static_assert checks that row i holds kind i,
 * which lets ShapeArt index the array directly; ShapeArtVon instead searches by code.
 */
#include "cad/arten.h"

namespace t21 {

namespace {

using enum TElementTyp;

// Brush colours in the 0x00BBGGRR order of TShapeArt::Pinselfarbe, so red sits in the lowest byte;
// kKlar is the -1 that means a clear brush.
constexpr int kGelb = 0x00FFFF, kRot = 0x0000FF, kHimmelblau = 0xF0CAA6, kGruen = 0x008000,
              kAqua = 0xFFFF00, kWeiss = 0xFFFFFF, kKlar = -1;

// What may drain into the structures, the combined and foul sewer nets and
// the plant.
constexpr TArtMenge kNetzZufluesse{KEM, KER, KES, OMA, RU, RKB, RUB, CON, AEO};

// Class chains for the Klassen field, nearest class first; each array has room for three names,
// and the shorter lists leave the remaining slots default-constructed.
constexpr std::array<std::string_view, 3> kEBW{"EBW", "M3Shape"}, kKEZ{"KEZ", "M3Shape"},
    kEllipse{"M3Ellipse", "M3Shape"}, kM3{"M3Shape"},
    kVersickerung{"VERSICKERUNG", "EBW", "M3Shape"};

// Groups the seven boolean fields of a row, so each table entry names only the flags it sets with
// designated initialisers; any flag not named stays false.
struct TFlags {
  bool KUE = false, BUE = false, Gebiet = false, Bauwerk = false, Ueberlauf = false,
       Durchlaessig = false, Alle = false;
};

// Builds one row; textpos defaults to 12, the caption above the shape, and only the connector
// passes 0. The braced return is aggregate initialisation, so its order must follow the field
// order of TShapeArt.
constexpr TShapeArt A(TElementTyp art, std::string_view code, std::string_view alt,
                      std::array<std::string_view, 5> namen, TSymbol symbol, int farbe,
                      double breite, double hoehe, int bild,
                      std::array<std::string_view, 3> klassen, TArtMenge zufluesse, TFlags f,
                      int textpos = 12) {
  // The kinds whose symbol is the box with its docks.
  constexpr TArtMenge kBildkopie{KEM, KES, KER, RU, RUB, RKB, OMA, KLG, CON};
  // clang-format off
  return {art, code, alt, namen[0], namen[1], namen[2], namen[3], namen[4], symbol, farbe,
          breite, hoehe, bild, klassen, zufluesse, f.KUE, f.BUE, f.Gebiet, f.Bauwerk,
          f.Ueberlauf, f.Durchlaessig, f.Alle, textpos, kBildkopie.Enthaelt(art)};
  // clang-format on
}

// Flag sets shared by the catchment rows: AEO and AEK take kGebiet, while the three sewer nets
// also accept overflows.
constexpr TFlags kGebiet{.Gebiet = true}, kGebietMitUeberlauf{.Gebiet = true, .Ueberlauf = true};

// Row order must equal the enum order, which is checked below. Zufluesse differ by kind: the root
// has none but sets Alle, the rain-water net KER takes no combined or foul structures, RKB's chain
// puts RUB first so a clarifier counts as an overflow tank, and the five infiltration kinds take
// only AEK.
constexpr std::array<TShapeArt, kArtenAnzahl> kArten{{
    A(NET, "NET", "",
      {"geschlossenes Siedlungsgebiet", "das geschlossene Siedlungsgebiet",
       "das geschlossene Siedlungsgebiet", "dem geschlossenen Siedlungsgebiet",
       "des geschlossenen Siedlungsgebiets"},
      TSymbol::Keins, kKlar, 0, 0, -1, kM3, {}, {.Alle = true}),
    A(KEM, "KEM", "KEZ",
      {"Mischwassernetz", "ein Mischwassernetz", "ein Mischwassernetz", "einem Mischwassernetz",
       "eines Mischwassernetzes"},
      TSymbol::Dreieck, kGelb, 50, 50, -1, kKEZ, kNetzZufluesse, kGebietMitUeberlauf),
    A(KES, "KES", "",
      {"Schmutzwassernetz", "ein Schmutzwassernetz", "ein Schmutzwassernetz",
       "einem Schmutzwassernetz", "eines Schmutzwassernetzes"},
      TSymbol::Dreieck, kRot, 50, 50, -1, kKEZ, kNetzZufluesse, kGebietMitUeberlauf),
    A(KER, "KER", "",
      {"Regenwassernetz", "ein Regenwassernetz", "ein Regenwassernetz", "einem Regenwassernetz",
       "eines Regenwassernetzes"},
      TSymbol::Dreieck, kHimmelblau, 50, 50, -1, kKEZ, {KLG, KER, OMA, CON, RKB, AEO},
      kGebietMitUeberlauf),
    A(AEO, "AEO", "",
      {"oberirdisches Einzugsgebiet", "ein oberirdisches Einzugsgebiet",
       "ein oberirdisches Einzugsgebiet", "einem oberirdischen Einzugsgebiet",
       "eines oberirdischen Einzugsgebiets"},
      TSymbol::Dreieck, kGruen, 50, 50, -1, kKEZ, {}, kGebiet),
    A(RU, "RU", "RUE",
      {"Regenüberlauf", "ein Regenüberlauf", "einen Regenüberlauf", "einem Regenüberlauf",
       "eines Regenüberlaufs"},
      TSymbol::Ueberlauf, kGelb, 50, 50, -1, kEBW, kNetzZufluesse,
      {.KUE = true, .Bauwerk = true, .Ueberlauf = true}),
    A(RUB, "RUB", "EBW",
      {"Regenüberlaufbecken", "ein Regenüberlaufbecken", "ein Regenüberlaufbecken",
       "einem Regenüberlaufbecken", "eines Regenüberlaufbeckens"},
      TSymbol::Becken, kGelb, 70, 50, -1, kEBW, kNetzZufluesse,
      {.KUE = true, .BUE = true, .Bauwerk = true, .Ueberlauf = true}),
    A(RKB, "RKB", "",
      {"Regenklärbecken", "ein Regenklärbecken", "ein Regenklärbecken", "einem Regenklärbecken",
       "eines Regenklärbeckens"},
      TSymbol::Becken, kHimmelblau, 70, 50, -1, {"RUB", "EBW", "M3Shape"}, {KER, OMA, CON, RKB},
      {.KUE = true, .BUE = true, .Bauwerk = true, .Ueberlauf = true}),
    A(OMA, "OMA", "",
      {"ortsspezifische Maßnahme", "eine ortsspezifische Maßnahme", "eine ortsspezifische Maßnahme",
       "einer ortsspezifischen Maßnahme", "einer ortsspezifischen Maßnahme"},
      TSymbol::Becken, kGruen, 70, 50, -1, kM3, {KEM, KER, KES, OMA, RU, RKB, RUB, CON, AEO, KLG},
      {.KUE = true, .BUE = true, .Ueberlauf = true}),
    A(KLG, "KLG", "",
      {"Kläranlage", "eine Kläranlage", "eine Kläranlage", "einer Kläranlage", "einer Kläranlage"},
      TSymbol::Ellipse, kGruen, 50, 50, -1, kEllipse, kNetzZufluesse, {.Ueberlauf = true}),
    A(EST, "EST", "",
      {"Einleitungsstelle", "eine Einleitungsstelle", "eine Einleitungsstelle",
       "einer Einleitungsstelle", "einer Einleitungsstelle"},
      TSymbol::Einleitung, kHimmelblau, 50, 20, -1, kM3, {KLG, KER, OMA, CON, RKB, EST, AEO},
      {.KUE = true, .Ueberlauf = true}),
    A(CON, "CON", "",
      {"Connector", "ein Connector", "einen Connector", "einem Connector", "eines Connectors"},
      TSymbol::Ellipse, kKlar, 12, 12, -1, kEllipse, {}, {.Durchlaessig = true}, 0),
    A(REG, "REG", "",
      {"Regenschreiber", "ein Regenschreiber", "einen Regenschreiber", "einem Regenschreiber",
       "eines Regenschreibers"},
      TSymbol::Regenschreiber, kWeiss, 50, 50, -1, kM3, {}, {}),
    A(AEK, "AEK", "",
      {"Teilfläche (AEV)", "eine Teilfläche (AEV)", "eine Teilfläche (AEV)",
       "einer Teilfläche (AEV)", "einer Teilfläche (AEV)"},
      TSymbol::Dreieck, kAqua, 50, 50, -1, kKEZ, {}, kGebiet),
    A(VFL, "VFL", "",
      {"Versickerungsfläche", "eine Versickerungsfläche", "eine Versickerungsfläche",
       "einer Versickerungsfläche", "einer Versickerungsfläche"},
      TSymbol::Versickerung, kAqua, 50, 50, 70, kVersickerung, {AEK}, {}),
    A(VBE, "VBE", "",
      {"Versickerungsbecken", "ein Versickerungsbecken", "ein Versickerungsbecken",
       "einem Versickerungsbecken", "eines Versickerungsbeckens"},
      TSymbol::Versickerung, kAqua, 50, 50, 71, kVersickerung, {AEK}, {}),
    A(VMU, "VMU", "",
      {"Versickerungsmulde", "eine Versickerungsmulde", "eine Versickerungsmulde",
       "einer Versickerungsmulde", "einer Versickerungsmulde"},
      TSymbol::Versickerung, kAqua, 50, 50, 72, kVersickerung, {AEK}, {}),
    A(VRI, "VRI", "",
      {"Versickerungsrigole", "eine Versickerungsrigole", "eine Versickerungsrigole",
       "einer Versickerungsrigole", "einer Versickerungsrigole"},
      TSymbol::Versickerung, kAqua, 50, 50, 73, kVersickerung, {AEK}, {}),
    A(VSC, "VSC", "",
      {"Versickerungsschacht", "ein Versickerungsschacht", "einen Versickerungsschacht",
       "einem Versickerungsschacht", "eines Versickerungsschachts"},
      TSymbol::Versickerung, kAqua, 50, 50, 74, kVersickerung, {AEK}, {}),
}};

// True when every row's Art equals its index. A table with fewer initialisers than kArtenAnzahl
// would leave trailing rows value-initialised with Art NET (zero) and fail here too, since only
// row 0 may hold NET.
constexpr bool InTArtFolge() {
  for (size_t i = 0; i < kArten.size(); ++i)
    if (static_cast<size_t>(kArten[i].Art) != i) return false;
  return true;
}
static_assert(InTArtFolge(), "the table is indexed by TElementTyp");

}  // namespace

// Returns a view over the static table, valid for the whole run, in the order of TElementTyp.
std::span<const TShapeArt> ShapeArten() {
  return kArten;
}

// Indexes by the enum value without a range check, so a must be one of the 19 enumerators; the
// static_assert guarantees that the row found belongs to that kind.
const TShapeArt& ShapeArt(TElementTyp a) {
  return kArten[static_cast<size_t>(a)];
}

// Linear search over Code only, so AlterCode is never matched; an empty code gives nullptr before
// the loop runs.
const TShapeArt* ShapeArtVon(std::string_view code) {
  if (code.empty()) return nullptr;
  for (const TShapeArt& a : kArten)
    if (a.Code == code) return &a;
  return nullptr;
}

// Copies the code into an owning string; for example, TElementTyp::CON gives "CON".
std::string Typcode(TElementTyp a) {
  return std::string(ShapeArt(a).Code);
}

}  // namespace t21
