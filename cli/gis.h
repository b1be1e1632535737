// Exchange with GIS and databases: the network as GeoPackage layers, the
// result tables of a run as SQLite database (austausch/ does the writing).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "austausch/gebiete_import.h"
#include "austausch/geodaten.h"
#include "model/network.h"
#include "simulation/ergebnisse.h"

namespace t21 {

// The coordinate system of an export without --epsg: ETRS89 / UTM zone 32N.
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

// t21 export PROJEKT --gpkg NETZ.gpkg [--ergebnisse NAME_CDSReport.s21]
// [--epsg N]: 0 written, 2 unusable input or target.
int GeoPackageExportieren(const std::string& projekt, const std::string& gpkg,
                          const std::string& ergebnisse, int epsg, std::ostream& err);

// t21 results NAME_CDSReport.s21 --sqlite ERG.sqlite [--projekt P.T21]:
// 0 written, 2 unusable input or target.
int ErgebnisseAlsDatenbank(const std::string& ergebnisse, const std::string& projekt,
                           const std::string& datei, std::ostream& err);

// t21 import PROJEKT.T21 --gebiete FLAECHEN [--layer L] --name FELD
// [--befestigt FELD] [--einwohner FELD] [--typ KEM|KES|KER] [--nach ZIEL]:
// adds the catchments as one undo step, prints the load report on out and
// saves the project. 0 imported (the report may list skipped features), 2
// nothing imported (the project file is untouched).
int GebieteImportBefehl(const std::string& projekt, const TGebieteImport& o, std::ostream& out,
                        std::ostream& err);

}  // namespace t21
