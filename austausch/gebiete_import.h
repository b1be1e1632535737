// Catchments from polygons of a GIS file: one new catchment per polygon,
// all of them in one commit on the document (one undo step "Import").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "austausch/geodaten.h"
#include "cad/arten.h"
#include "document/dokument.h"

namespace t21 {

struct TGebieteImport {
  TFlaechenWahl Quelle;
  std::string Typ = Typcode(TElementTyp::KEM);  // KEM, KES or KER
  std::string Nach;  // the element the catchments drain to; empty: none (the root)
};

struct TImportBericht {
  // The load report: features skipped and names changed, each with why.
  std::vector<std::string> Zeilen;
  std::vector<uint64_t> Neu;  // the shapes of the new catchments, in file order
};

// The title of the undo step.
inline constexpr const char* kImportTitel = "Import";

// Reads the polygons and adds one catchment of the kind per polygon: its
// sub-area with the polygon's area (ha) and the sealed share (percent, else
// the column default), its population from the population field (a
// combined net keeps it as density per ha, a foul-sewer net as inhabitants;
// a storm-sewer net has none), RW/HW at the polygon's centroid, placed in the
// drawing at the centroid scaled into the drawing's extent, everything else
// from the column defaults, its main flow to Nach. False with a German
// message when the file, the kind or Nach is unusable or no polygon can be
// taken; the document is then unchanged.
bool GebieteImportieren(TDokument& d, const TGebieteImport& o, TImportBericht& bericht,
                        std::string& fehler);

}  // namespace t21
