/*
 * Keeps one static table of element kinds, built on the first call, and answers every lookup from
 * it: by kind, by type code (current or older) and by an element's own type code. Each row carries
 * a factory from Neu<T>, so a caller gets a new element of the row's class without naming that
 * class. The header declares the order of the rows as that of TElementTyp, and ElementArt indexes
 * the table by that order.
 */
#include "model/elementarten.h"

#include "model/elements.h"

namespace t21 {

namespace {

using enum TElementTyp;

// One instantiation per row; each matches the row's Erzeuge signature, a plain function returning
// std::unique_ptr<TElement>, so the table needs no captures.
template <class T>
std::unique_ptr<TElement> Neu() {
  return std::make_unique<T>();
}

// Kind, class, own table, tables, caption, "&Einfügen" entry and place,
// palette row, switched with the hydrological palette.
const std::vector<TElementArt>& Register() {
  // clang-format off
  static const std::vector<TElementArt> r{
      {NET, Neu<TNET>, "CDSNet", {"CDSHyd", "CDSNet", "CDSKOS"}, "geschlossenes Siedlungsgebiet", "", 0, 0, false},
      {KEM, Neu<TKEM>, "CDSKEZ", {"CDSHyd", "CDSKEZ", "CDSAEK"}, "MW-Netz", "&Mischwassernetz", 1, 1, true},
      {KES, Neu<TKES>, "CDSKEZ", {"CDSHyd", "CDSKEZ", "CDSAEK"}, "SW-Netz", "&Schmutzwassernetz", 2, 1, true},
      {KER, Neu<TKER>, "CDSKEZ", {"CDSHyd", "CDSKEZ", "CDSAEK"}, "RW-Netz", "&Regenwassernetz", 3, 1, true},
      {AEO, Neu<TAEO>, "CDSAEO", {"CDSHyd", "CDSAEO"}, "natürliches Einzugsgebiet", "&oberirdisches Einzugsgebiet", 12, 1, false},
      {RU, Neu<TRU>, "CDSEbw", {"CDSHyd", "CDSEbw"}, "RÜ", "Regen&überlauf", 4, 1, true},
      {RUB, Neu<TRUB>, "CDSEbw", {"CDSHyd", "CDSEbw"}, "RÜB /SK", "Regenüberlauf&becken / Stauraumkanal", 5, 1, true},
      {RKB, Neu<TRKB>, "CDSEbw", {"CDSHyd", "CDSEbw"}, "RKB", "Regenkl&ärbecken", 6, 1, true},
      {OMA, Neu<TOMA>, "CDSOma", {"CDSHyd", "CDSOma"}, "ortspezifische Maßnahme", "&Ortspezifische Massnahme", 7, 1, true},
      {KLG, Neu<TKLG>, "CDSKlg", {"CDSHyd", "CDSKlg"}, "KLG", "&Kläranlage", 8, 1, true},
      {EST, Neu<TEST>, "CDSEst", {"CDSHyd", "CDSEst"}, "Einleitung", "&Einleitungsstelle", 9, 1, true},
      {CON, Neu<TCON>, "CDSCON", {"CDSHyd", "CDSCON"}, "Connector", "&Connector", 10, 1, true},
      {REG, Neu<TREG>, "CDSREG", {"CDSHyd", "CDSREG"}, "Regenschreiber", "Rege&nschreiber", 11, 1, true},
      {AEK, Neu<TAEK>, "", {"CDSHyd"}, "AEV", "", 0, 2, false},
      {VFL, Neu<TVFL>, "", {"CDSHyd"}, "Versickerungsfläche", "", 0, 2, false},
      {VBE, Neu<TVBE>, "CDSVBE", {"CDSHyd", "CDSVBE"}, "Versickerungsbecken", "", 0, 2, false},
      {VMU, Neu<TVMU>, "", {"CDSHyd"}, "Versickerungsmulde", "", 0, 2, false},
      {VRI, Neu<TVRI>, "", {"CDSHyd"}, "Versickerungsrigole", "", 0, 2, false},
      {VSC, Neu<TVSC>, "", {"CDSHyd"}, "Versickerungsschacht", "", 0, 2, false},
  };
  // clang-format on
  return r;
}

}  // namespace

std::span<const TElementArt> ElementArten() {
  return Register();
}

// The enum value is used directly as the row index, so the rows of Register must stay in
// TElementTyp order, one row per kind; moving a row would make this return another kind.
const TElementArt& ElementArt(TElementTyp a) {
  return Register()[static_cast<size_t>(a)];
}

// The set is built anew at each call from the three sewer-net kinds; every other kind, AEO among
// them, gives false.
bool IstKanalnetz(TElementTyp a) {
  return TArtMenge{KEM, KES, KER}.Enthaelt(a);
}

// The empty code is answered before the scan. Otherwise the rows are scanned in table order and
// the first whose current code or older AlterCode equals code is returned, so an older code
// resolves to the kind that now carries it.
const TElementArt* ElementArtVon(std::string_view code) {
  if (code.empty()) return nullptr;
  for (const TElementArt& a : Register())
    if (a.Code() == code || a.Form().AlterCode == code) return &a;
  return nullptr;
}

// Goes through the element's Typ() string and the drawing's shape kinds rather than scanning
// Register; returns nullptr when ShapeArtVon finds no shape kind for that code.
const TElementArt* ElementArtVon(const TElement& e) {
  const TShapeArt* a = ShapeArtVon(e.Typ());
  return a ? &ElementArt(a->Art) : nullptr;
}

// An element whose kind cannot be found is of no kind, so the answer is false.
bool IstArt(const TElement& e, TElementTyp a) {
  const TElementArt* art = ElementArtVon(e);
  return art && art->Art == a;
}

}  // namespace t21
