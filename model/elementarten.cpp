#include "model/elementarten.h"

#include "model/elements.h"

namespace t21 {

namespace {

using enum TArt;

template <class T>
std::unique_ptr<TElement> Neu() {
  return std::make_unique<T>();
}

const std::vector<TElementArt>& Register() {
  static const std::vector<TElementArt> r{
      {NET,
       Neu<TNET>,
       "CDSNet",
       {"CDSHyd", "CDSNet", "CDSKOS"},
       "geschlossenes Siedlungsgebiet",
       "",
       0},
      {KEM, Neu<TKEM>, "CDSKEZ", {"CDSHyd", "CDSKEZ", "CDSAEK"}, "MW-Netz", "&Mischwassernetz", 1},
      {KES,
       Neu<TKES>,
       "CDSKEZ",
       {"CDSHyd", "CDSKEZ", "CDSAEK"},
       "SW-Netz",
       "&Schmutzwassernetz",
       2},
      {KER, Neu<TKER>, "CDSKEZ", {"CDSHyd", "CDSKEZ", "CDSAEK"}, "RW-Netz", "&Regenwassernetz", 3},
      {AEO,
       Neu<TAEO>,
       "CDSAEO",
       {"CDSHyd", "CDSAEO"},
       "natürliches Einzugsgebiet",
       "&oberirdisches Einzugsgebiet",
       12},
      {RU, Neu<TRU>, "CDSEbw", {"CDSHyd", "CDSEbw"}, "RÜ", "Regen&überlauf", 4},
      {RUB,
       Neu<TRUB>,
       "CDSEbw",
       {"CDSHyd", "CDSEbw"},
       "RÜB /SK",
       "Regenüberlauf&becken / Stauraumkanal",
       5},
      {RKB, Neu<TRKB>, "CDSEbw", {"CDSHyd", "CDSEbw"}, "RKB", "Regenkl&ärbecken", 6},
      {OMA,
       Neu<TOMA>,
       "CDSOma",
       {"CDSHyd", "CDSOma"},
       "ortspezifische Maßnahme",
       "&Ortspezifische Massnahme",
       7},
      {KLG, Neu<TKLG>, "CDSKlg", {"CDSHyd", "CDSKlg"}, "KLG", "&Kläranlage", 8},
      {EST, Neu<TEST>, "CDSEst", {"CDSHyd", "CDSEst"}, "Einleitung", "&Einleitungsstelle", 9},
      {CON, Neu<TCON>, "CDSCON", {"CDSHyd", "CDSCON"}, "Connector", "&Connector", 10},
      {REG, Neu<TREG>, "CDSREG", {"CDSHyd", "CDSREG"}, "Regenschreiber", "Rege&nschreiber", 11},
      {AEK, Neu<TAEK>, "", {"CDSHyd"}, "AEV", "", 0},
      {VFL, Neu<TVFL>, "", {"CDSHyd"}, "Versickerungsfläche", "", 0},
      {VBE, Neu<TVBE>, "CDSVBE", {"CDSHyd", "CDSVBE"}, "Versickerungsbecken", "", 0},
      {VMU, Neu<TVMU>, "", {"CDSHyd"}, "Versickerungsmulde", "", 0},
      {VRI, Neu<TVRI>, "", {"CDSHyd"}, "Versickerungsrigole", "", 0},
      {VSC, Neu<TVSC>, "", {"CDSHyd"}, "Versickerungsschacht", "", 0},
  };
  return r;
}

}  // namespace

std::span<const TElementArt> ElementArten() {
  return Register();
}

const TElementArt& ElementArt(TArt a) {
  return Register()[static_cast<size_t>(a)];
}

const TElementArt* ElementArtVon(std::string_view code) {
  if (code.empty()) return nullptr;
  for (const TElementArt& a : Register())
    if (a.Code() == code || a.Form().AlterCode == code) return &a;
  return nullptr;
}

}  // namespace t21
