/*
 * Reads and writes vector GIS data through GDAL. Reading opens a file with OeffneVektordatei,
 * picks a layer and turns each polygon feature into a TFlaeche with its area in hectares and its
 * centroid. Writing builds a GeoPackage under a temporary name in the target folder, writes all
 * layers in one transaction, and renames the file over the target only when every step succeeded.
 * TStillesGdal keeps GDAL quiet while it lives and supplies GDAL's last message for the German
 * error texts. Registrieren makes sure the drivers are registered before any open or create.
 */
#include "austausch/geodaten.h"

#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <mutex>

namespace t21 {

namespace {

namespace fs = std::filesystem;

void Registrieren() {
  static std::once_flag einmal;
  // call_once registers the drivers once, even when several threads call this.
  std::call_once(einmal, [] { GDALAllRegister(); });
}

// GDAL's messages go to the caller's message instead of the terminal while
// this lives; Letzte() is GDAL's last one.
class TStillesGdal {
 public:
  TStillesGdal() {
    CPLPushErrorHandler(CPLQuietErrorHandler);
    // Resetting the last error means Fehler and Letzte see only what happened since this object
    // was made.
    CPLErrorReset();
  }
  ~TStillesGdal() { CPLPopErrorHandler(); }
  static std::string Letzte() {
    const char* m = CPLGetLastErrorMsg();
    return m && *m ? m : "unbekannter Fehler";
  }
  // True when the last error was CE_Failure or CE_Fatal; warnings do not count.
  static bool Fehler() { return CPLGetLastErrorType() >= CE_Failure; }
};

// Lets unique_ptr close a dataset with GDALClose, which also writes out pending changes.
struct TSchliessen {
  void operator()(GDALDataset* d) const { GDALClose(d); }
};
using TDatensatz = std::unique_ptr<GDALDataset, TSchliessen>;

// Opens a vector file for reading; null with the cause.
TDatensatz OeffneVektordatei(const std::string& datei, std::string& grund) {
  std::error_code ec;
  // A missing path or a folder is reported here, before GDAL tries to open it.
  if (!fs::is_regular_file(datei, ec)) {
    grund = "Datei nicht gefunden";
    return nullptr;
  }
  Registrieren();
  TDatensatz ds(GDALDataset::FromHandle(
      GDALOpenEx(datei.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr)));
  if (!ds) grund = "GDAL kann die Datei nicht als Vektordaten lesen";
  return ds;
}

// Every kind other than text and whole numbers becomes a floating-point field.
OGRFieldType FeldTyp(TGeoFeld::TArt a) {
  switch (a) {
    case TGeoFeld::TArt::Text:
      return OFTString;
    case TGeoFeld::TArt::Ganz:
      return OFTInteger64;
    default:
      return OFTReal;
  }
}

bool SchreibeSchicht(GDALDataset& ds, OGRSpatialReference& srs, const TGeoSchicht& s,
                     std::string& grund) {
  using G = TGeoSchicht::TGeometrie;
  // Point and line layers carry the reference system and their geometry type; every other kind
  // becomes a table without geometry.
  const bool punkte = s.Geometrie == G::Punkt, linien = s.Geometrie == G::Linie;
  OGRLayer* l = punkte || linien ? ds.CreateLayer(s.Name.c_str(), &srs,
                                                  linien ? wkbLineString : wkbPoint, nullptr)
                                 : ds.CreateLayer(s.Name.c_str(), nullptr, wkbNone, nullptr);
  if (!l) {
    grund = "Schicht " + s.Name + ": " + TStillesGdal::Letzte();
    return false;
  }
  for (const TGeoFeld& f : s.Felder) {
    OGRFieldDefn d(f.Name.c_str(), FeldTyp(f.Art));
    if (l->CreateField(&d) != OGRERR_NONE) {
      grund = "Feld " + f.Name + ": " + TStillesGdal::Letzte();
      return false;
    }
  }
  for (const TGeoObjekt& o : s.Objekte) {
    OGRFeature f(l->GetLayerDefn());
    // Values pair with fields by position, and values beyond the last field are dropped. A NaN or
    // infinite double leaves its field unset, as does any alternative not handled here.
    for (size_t i = 0; i < o.Werte.size() && i < s.Felder.size(); ++i) {
      const int k = static_cast<int>(i);
      const TGeoWert& w = o.Werte[i];
      if (const auto* d = std::get_if<double>(&w)) {
        if (std::isfinite(*d)) f.SetField(k, *d);
      } else if (const auto* g = std::get_if<long long>(&w)) {
        f.SetField(k, static_cast<GIntBig>(*g));
      } else if (const auto* t = std::get_if<std::string>(&w)) {
        f.SetField(k, t->c_str());
      }
    }
    // A line takes every point in order. A point layer takes only the first point, and an object
    // without points gets no geometry.
    if (linien) {
      OGRLineString linie;
      for (const TGeoPunkt& p : o.Punkte) linie.addPoint(p.X, p.Y);
      f.SetGeometry(&linie);
    } else if (punkte && !o.Punkte.empty()) {
      OGRPoint punkt(o.Punkte.front().X, o.Punkte.front().Y);
      f.SetGeometry(&punkt);
    }
    if (l->CreateFeature(&f) != OGRERR_NONE) {
      grund = "Schicht " + s.Name + ": " + TStillesGdal::Letzte();
      return false;
    }
  }
  return true;
}

// The area of a polygon geometry in the units of its coordinates, or -1 when
// it is no polygon.
double PolygonFlaeche(const OGRGeometry& g) {
  // wkbFlatten drops Z and M, so 3D polygons count too; curved and multi forms are measured as
  // well.
  switch (wkbFlatten(g.getGeometryType())) {
    case wkbPolygon:
    case wkbCurvePolygon:
      return g.toCurvePolygon()->get_Area();
    case wkbMultiPolygon:
    case wkbMultiSurface:
      return g.toMultiSurface()->get_Area();
    default:
      return -1;
  }
}

// Comma-separated for error texts, "keine" when the dataset has no layer.
std::string SchichtNamen(GDALDataset& ds) {
  std::string r;
  for (int i = 0; i < ds.GetLayerCount(); ++i)
    r += (i ? ", " : "") + std::string(ds.GetLayer(i)->GetName());
  return r.empty() ? "keine" : r;
}

// Comma-separated for error texts, "keine" when the layer has no field.
std::string FeldNamen(const OGRFeatureDefn& d) {
  std::string r;
  for (int i = 0; i < d.GetFieldCount(); ++i)
    r += (i ? ", " : "") + std::string(d.GetFieldDefn(i)->GetNameRef());
  return r.empty() ? "keine" : r;
}

}  // namespace

// Checks what can be known before writing. The target must not be a folder, and its parent folder
// must exist and be writable, with a bare file name meaning the current folder. An existing target
// file must be writable too.
bool ZielSchreibbar(const std::string& datei, std::string& grund) {
  std::error_code ec;
  if (fs::is_directory(datei, ec)) {
    grund = "ein Ordner dieses Namens besteht";
    return false;
  }
  fs::path ordner = fs::path(datei).parent_path();
  if (ordner.empty()) ordner = ".";
  if (!fs::is_directory(ordner, ec)) {
    grund = "der Ordner " + ordner.string() + " besteht nicht";
    return false;
  }
  if (access(ordner.c_str(), W_OK) != 0 ||
      (fs::exists(datei, ec) && access(datei.c_str(), W_OK) != 0)) {
    grund = "keine Schreibberechtigung";
    return false;
  }
  return true;
}

bool PruefeEpsg(int epsg, std::string& fehler) {
  TStillesGdal still;
  OGRSpatialReference srs;
  // Zero and negative codes are refused without asking GDAL; the quiet handler keeps a failed
  // lookup off the terminal.
  if (epsg <= 0 || srs.importFromEPSG(epsg) != OGRERR_NONE) {
    fehler = "EPSG " + std::to_string(epsg) + " ist kein bekanntes Koordinatensystem";
    return false;
  }
  return true;
}

bool SchreibeGeoPackage(const std::string& datei, int epsg,
                        const std::vector<TGeoSchicht>& schichten, std::string& fehler) {
  auto abbruch = [&](const std::string& grund) {
    fehler = "Datei " + datei + " kann nicht geschrieben werden: " + grund;
    return false;
  };
  std::string grund;
  if (!ZielSchreibbar(datei, grund)) return abbruch(grund);
  if (!PruefeEpsg(epsg, grund)) return abbruch(grund);
  Registrieren();
  TStillesGdal still;
  OGRSpatialReference srs;
  srs.importFromEPSG(epsg);
  // Easting before northing, as GeoPackage stores coordinates.
  srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  GDALDriver* treiber = GetGDALDriverManager()->GetDriverByName("GPKG");
  if (!treiber) return abbruch("GDAL kann keine GeoPackages schreiben");
  // The temporary file sits beside the target, so the final rename stays in one folder: for
  // netz.gpkg and process 4711 it is .netz.gpkg.neu4711.gpkg.
  const fs::path ziel(datei);
  // The driver wants the extension .gpkg.
  const std::string neu = (ziel.parent_path() / ("." + ziel.filename().string() + ".neu" +
                                                 std::to_string(getpid()) + ".gpkg"))
                              .string();
  // Removes the temporary file together with SQLite's journal, WAL and shared-memory side files,
  // ignoring errors.
  auto aufraeumen = [&neu] {
    std::error_code ec;
    for (const char* s : {"", "-journal", "-wal", "-shm"}) fs::remove(neu + s, ec);
  };
  // A leftover from an earlier run under the same process id is removed before creating.
  aufraeumen();
  {
    // Zero size and GDT_Unknown make a dataset without raster data.
    TDatensatz ds(treiber->Create(neu.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    if (!ds) {
      aufraeumen();
      return abbruch(TStillesGdal::Letzte());
    }
    // All layers go in one transaction.
    ds->StartTransaction();
    for (const TGeoSchicht& s : schichten)
      if (!SchreibeSchicht(*ds, srs, s, grund)) {
        // The dataset is closed before its files are deleted.
        ds.reset();
        aufraeumen();
        return abbruch(grund);
      }
    if (ds->CommitTransaction() != OGRERR_NONE) {
      grund = TStillesGdal::Letzte();
      ds.reset();
      aufraeumen();
      return abbruch(grund);
    }
  }
  // Closing the dataset at the end of the block can still fail, so the last GDAL error is checked
  // after it.
  if (TStillesGdal::Fehler()) {
    grund = TStillesGdal::Letzte();
    aufraeumen();
    return abbruch(grund);
  }
  std::error_code ec;
  // Only now is the target replaced; the rename overwrites an existing file of that name.
  fs::rename(neu, datei, ec);
  if (ec) {
    aufraeumen();
    return abbruch(ec.message());
  }
  return true;
}

bool LeseSchichten(const std::string& datei, std::vector<TSchichtInfo>& schichten,
                   std::string& fehler) {
  // Lists every layer with its field names, for a caller to offer in a TFlaechenWahl.
  schichten.clear();
  TStillesGdal still;
  std::string grund;
  TDatensatz ds = OeffneVektordatei(datei, grund);
  if (!ds) {
    fehler = "Datei " + datei + ": " + grund;
    return false;
  }
  for (int i = 0; i < ds->GetLayerCount(); ++i) {
    OGRLayer* l = ds->GetLayer(i);
    TSchichtInfo s{l->GetName(), {}};
    const OGRFeatureDefn* d = l->GetLayerDefn();
    for (int f = 0; f < d->GetFieldCount(); ++f)
      s.Felder.push_back(d->GetFieldDefn(f)->GetNameRef());
    schichten.push_back(std::move(s));
  }
  return true;
}

bool LeseFlaechen(const TFlaechenWahl& w, std::vector<TFlaeche>& flaechen,
                  std::vector<std::string>& uebersprungen, std::string& fehler) {
  flaechen.clear();
  uebersprungen.clear();
  auto abbruch = [&](const std::string& grund) {
    fehler = "Datei " + w.Datei + ": " + grund;
    flaechen.clear();
    uebersprungen.clear();
    return false;
  };
  TStillesGdal still;
  std::string grund;
  TDatensatz ds = OeffneVektordatei(w.Datei, grund);
  if (!ds) return abbruch(grund);
  OGRLayer* l = nullptr;
  // The named layer is used, else the only one. No layers, or several without a name, are errors,
  // and the latter lists the names.
  if (!w.Schicht.empty()) {
    l = ds->GetLayerByName(w.Schicht.c_str());
    if (!l)
      return abbruch("Schicht " + w.Schicht + " fehlt (vorhanden: " + SchichtNamen(*ds) + ")");
  } else if (ds->GetLayerCount() == 1) {
    l = ds->GetLayer(0);
  } else if (ds->GetLayerCount() == 0) {
    return abbruch("die Datei enthält keine Schicht");
  } else {
    return abbruch("die Datei hat mehrere Schichten, bitte eine wählen (" + SchichtNamen(*ds) +
                   ")");
  }
  const std::string schicht = l->GetName();
  const OGRSpatialReference* srs = l->GetSpatialRef();
  // Areas need metric coordinates, so no reference system, a geographic one, or one that is
  // neither projected nor local is refused.
  if (!srs)
    return abbruch("Schicht " + schicht +
                   " hat kein Koordinatensystem; ein projiziertes (Meter) ist nötig, um Flächen zu "
                   "berechnen");
  if (srs->IsGeographic())
    return abbruch("Schicht " + schicht + " hat geographische Koordinaten (" + srs->GetName() +
                   "); Flächen lassen sich nur in einem projizierten Koordinatensystem (z. B. "
                   "EPSG 25832) berechnen");
  if (!srs->IsProjected() && !srs->IsLocal())
    return abbruch("Schicht " + schicht + " hat kein projiziertes Koordinatensystem");
  // GetLinearUnits gives metres per coordinate unit. With unit 1, a polygon of 25 000 square units
  // is 25 000 m², which is 2.5 ha.
  const double meter = srs->GetLinearUnits();
  OGRFeatureDefn* d = l->GetLayerDefn();
  // An empty field name means not chosen and yields index -1; a named field must exist.
  auto feld = [&](const std::string& name, int& index) {
    index = name.empty() ? -1 : d->GetFieldIndex(name.c_str());
    return name.empty() || index >= 0;
  };
  int iName = -1, iBef = -1, iEinw = -1;
  // The pairs hold references, so feld writes straight into iName, iBef and iEinw.
  const std::pair<const std::string&, int&> felder[] = {
      {w.NamensFeld, iName}, {w.BefestigtFeld, iBef}, {w.EinwohnerFeld, iEinw}};
  for (const auto& [name, index] : felder)
    if (!feld(name, index))
      return abbruch("Feld " + name + " fehlt in Schicht " + schicht +
                     " (vorhanden: " + FeldNamen(*d) + ")");
  // The name field is the only required one.
  if (iName < 0) return abbruch("kein Namensfeld gewählt");
  l->ResetReading();
  // A feature that cannot be used is skipped with a reason line instead of failing the read: no
  // geometry, not a polygon, an area not above 0 (NaN included), or no centroid.
  for (auto& f : *l) {
    const std::string objekt = "Objekt " + std::to_string(f->GetFID());
    const OGRGeometry* g = f->GetGeometryRef();
    if (!g || g->IsEmpty()) {
      uebersprungen.push_back(objekt + ": keine Geometrie");
      continue;
    }
    const double a = PolygonFlaeche(*g);
    if (a < 0) {
      uebersprungen.push_back(objekt + ": keine Fläche (" +
                              OGRGeometryTypeToName(g->getGeometryType()) + ")");
      continue;
    }
    TFlaeche fl;
    fl.Fid = f->GetFID();
    // An unset or null name becomes an empty text.
    fl.Name = f->IsFieldSetAndNotNull(iName) ? f->GetFieldAsString(iName) : "";
    fl.FlaecheHa = a * meter * meter / 10000;
    if (!(fl.FlaecheHa > 0)) {
      uebersprungen.push_back(objekt + (fl.Name.empty() ? "" : " (" + fl.Name + ")") +
                              ": Fläche 0");
      continue;
    }
    OGRPoint c;
    if (g->Centroid(&c) != OGRERR_NONE) {
      uebersprungen.push_back(objekt + ": kein Schwerpunkt");
      continue;
    }
    fl.RW = c.getX();
    fl.HW = c.getY();
    // Optional values stay unset when their field was not chosen or is null for this feature.
    if (iBef >= 0 && f->IsFieldSetAndNotNull(iBef)) fl.Befestigt = f->GetFieldAsDouble(iBef);
    if (iEinw >= 0 && f->IsFieldSetAndNotNull(iEinw)) fl.Einwohner = f->GetFieldAsDouble(iEinw);
    flaechen.push_back(std::move(fl));
  }
  // A GDAL error during the loop discards everything read so far.
  if (TStillesGdal::Fehler()) return abbruch(TStillesGdal::Letzte());
  return true;
}

}  // namespace t21
