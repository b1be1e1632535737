// Exchange with geographic information systems through GDAL: writing point
// and line layers into a GeoPackage, reading polygons from any vector file
// GDAL reads (GeoPackage, shapefile, ...).
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace t21 {

// A field of a layer and its type.
struct TGeoFeld {
  enum class TArt { Text, Zahl, Ganz };
  std::string Name;
  TArt Art = TArt::Zahl;
};

// A value of a feature's field: null, number, integer or text.
using TGeoWert = std::variant<std::monostate, double, long long, std::string>;

struct TGeoPunkt {
  double X = 0, Y = 0;
};

// A feature: a point (one vertex), a line (two or more) or no geometry, as
// its layer has, and one value per field of its layer.
struct TGeoObjekt {
  std::vector<TGeoPunkt> Punkte;
  std::vector<TGeoWert> Werte;
};

struct TGeoSchicht {
  std::string Name;
  enum class TGeometrie { Punkt, Linie, Keine };  // Keine: a table of attributes only
  TGeometrie Geometrie = TGeometrie::Punkt;
  std::vector<TGeoFeld> Felder;
  std::vector<TGeoObjekt> Objekte;
};

// Writes the layers as a new GeoPackage in the coordinate system EPSG:epsg
// (a new file replaces datei only when complete). False with a German
// message naming the file and the cause; datei is then as it was.
bool SchreibeGeoPackage(const std::string& datei, int epsg,
                        const std::vector<TGeoSchicht>& schichten, std::string& fehler);

// Whether EPSG:epsg is a coordinate system GDAL knows; the message otherwise.
bool PruefeEpsg(int epsg, std::string& fehler);

// One polygon read from a vector file: its name, its area (ha, of all its
// parts, holes taken out), its centroid in the file's coordinates and the
// values of the chosen fields (absent when the field is null).
struct TFlaeche {
  long long Fid = 0;  // the feature's number in its layer
  std::string Name;   // empty when the name field is empty or null
  double FlaecheHa = 0;
  double RW = 0, HW = 0;
  std::optional<double> Befestigt, Einwohner;
};

struct TFlaechenWahl {
  std::string Datei;
  std::string Schicht;  // empty: the file's only (first) layer
  std::string NamensFeld;
  std::string BefestigtFeld, EinwohnerFeld;  // empty: not read
};

// Reads the polygons of a layer. A projected coordinate system is required
// (areas in ha from metres). Features without geometry, of another geometry
// type or of area 0 are skipped, each with a line in uebersprungen. False
// with a German message (file, layer or field missing, not readable,
// geographic or missing coordinate system); nothing is read then.
bool LeseFlaechen(const TFlaechenWahl& w, std::vector<TFlaeche>& flaechen,
                  std::vector<std::string>& uebersprungen, std::string& fehler);

// The layers of a vector file with their fields, for choosing them.
struct TSchichtInfo {
  std::string Name;
  std::vector<std::string> Felder;
};
bool LeseSchichten(const std::string& datei, std::vector<TSchichtInfo>& schichten,
                   std::string& fehler);

// Checks that a file can be written at datei: its folder exists and is
// writable, and datei is not a folder. The German cause otherwise.
bool ZielSchreibbar(const std::string& datei, std::string& grund);

}  // namespace t21
