// The network and its results for GIS and databases: the layers of the
// network as GeoPackage, the result tables of a run with the elements' places
// as SQLite database. What t21 export --gpkg, t21 simulate --sqlite, t21
// results --sqlite and the application's "GeoPackage exportieren" share.
#pragma once

#include <string>
#include <vector>

#include "austausch/geodaten.h"
#include "model/network.h"
#include "simulation/ergebnisse.h"

namespace t21 {

// The coordinate system of an export without a choice: ETRS89 / UTM zone 32N.
inline constexpr int kStandardEpsg = 25832;

// The layers of the network: "elemente" (a point per element, at RW/HW where
// it has them, else at its position in the drawing), "verbindungen" (a line
// per link) and, with results, "ueberlaeufe" (the overflows of every
// structure per year, without geometry). Computes every element's
// verification on the way (gathers inflows), hence m is not const.
std::vector<TGeoSchicht> NetzSchichten(TM3Model& m, const TDataModule2* ergebnisse);

// The network of m (with the stored results whose entry file is ergebnisse,
// unless empty) as GeoPackage datei in EPSG:epsg. False with a German
// message; datei is then as it was.
bool SchreibeNetzGeoPackage(TM3Model& m, const std::string& ergebnisse, int epsg,
                            const std::string& datei, std::string& fehler);

// The result tables with the table "elemente" (from m when given, else from
// the results) and the table "lauf" as SQLite database datei. zeitpunkt is
// when the run was made (ISO 8601). False with a German message.
bool SchreibeErgebnisDatenbank(const TDataModule2& dm, const TM3Model* m,
                               const std::string& projekt, const std::string& zeitpunkt,
                               const std::string& datei, std::string& fehler);

}  // namespace t21
