/*
 * Keeps the twelve table files of the older folder formats in one fixed list, each entry with its
 * code, its project table, whether version 1 or 2 may lack it and whether version 1 skips it.
 */
#include "storage/dateiformat_alt.h"

#include <array>

namespace t21 {

namespace {

// code, table, lacking in version 1, lacking in version 2, skipped by version 1
constexpr std::array<TAltDatei, 12> kDateien{{
    {"HYD", "CDSHyd", false, false, false},
    {"NET", "CDSNet", false, false, false},
    {"KEZ", "CDSKEZ", false, false, false},
    {"EBW", "CDSEbw", false, false, false},
    {"KLG", "CDSKlg", false, false, false},
    {"OMA", "CDSOma", false, false, false},
    {"EST", "CDSEst", false, false, false},
    {"CON", "CDSCON", true, false, true},
    {"REG", "CDSREG", true, true, true},
    {"AEO", "CDSAEO", true, true, false},
    {"PAR", "CDSPAR", true, true, true},
    {"ETA", "CDSETA", true, true, true},
}};

}  // namespace

std::span<const TAltDatei> AltformatDateien() {
  return kDateien;
}

// Matches the code exactly, case included, so "kez" or any code not in the list gives nullptr.
const TAltDatei* AltformatDatei(std::string_view code) {
  for (const TAltDatei& d : kDateien)
    if (d.Code == code) return &d;
  return nullptr;
}

}  // namespace t21
