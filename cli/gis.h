// The commands of the exchange with GIS and databases: t21 export --gpkg,
// t21 results --sqlite and t21 import --gebiete. The layers, the database and
// the import are austausch/'s.
#pragma once

#include <ostream>
#include <string>

#include "austausch/gebiete_import.h"

namespace t21 {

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
