// t21 import --gebiete: catchments from the polygons of a GeoPackage written
// here with GDAL, one undo step, the load report and the refusals.
#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <fstream>
#include <sstream>

#include "cad/bearbeiten.h"
#include "cli/gis.h"
#include "hilfen.h"
#include "model/catchments.h"

using namespace t21;
using namespace t21::test;

namespace {

// One feature of the test layer; befestigt and einwohner go into the real fields bef and ew, and
// the two null pointers let a case leave the name field unset or the feature without geometry.
struct TPolygon {
  const char* name;  // nullptr: null
  const char* wkt;   // nullptr: no geometry
  double befestigt, einwohner;
};

// A layer "flaechen" with the fields name, bef and ew in EPSG:epsg.
void SchreibeFlaechen(const std::string& datei, int epsg, const std::vector<TPolygon>& p) {
  // The drivers must be registered before the manager can return the GPKG driver.
  GDALAllRegister();
  GDALDriver* t = GetGDALDriverManager()->GetDriverByName("GPKG");
  // Zero size, zero bands and GDT_Unknown create a dataset for vector layers only.
  GDALDataset* ds = t->Create(datei.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
  // Being a gtest ASSERT in a void function, a failure returns from SchreibeFlaechen at once and
  // the test goes on with no file written.
  ASSERT_NE(ds, nullptr);
  OGRSpatialReference srs;
  srs.importFromEPSG(epsg);
  // With traditional GIS order the first WKT number is always x (easting or longitude), so
  // POLYGON((8 50,...)) in EPSG 4326 means longitude 8, latitude 50.
  srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  // wkbUnknown lets one layer hold polygons, multipolygons and the point of the mixed case.
  OGRLayer* l = ds->CreateLayer("flaechen", &srs, wkbUnknown, nullptr);
  OGRFieldDefn name("name", OFTString), bef("bef", OFTReal), ew("ew", OFTReal);
  l->CreateField(&name);
  l->CreateField(&bef);
  l->CreateField(&ew);
  for (const TPolygon& q : p) {
    OGRFeature f(l->GetLayerDefn());
    // A null name leaves the field unset, which the import reports as an object without a name
    // (object 5 of the mixed case).
    if (q.name) f.SetField("name", q.name);
    f.SetField("bef", q.befestigt);
    f.SetField("ew", q.einwohner);
    OGRGeometry* g = nullptr;
    // On a parse failure g stays null and the feature is written without geometry.
    if (q.wkt) OGRGeometryFactory::createFromWkt(q.wkt, &srs, &g);
    // The feature takes ownership of g.
    if (g) f.SetGeometryDirectly(g);
    ASSERT_EQ(l->CreateFeature(&f), OGRERR_NONE);
  }
  // Closing writes the GeoPackage out so that the import can open it.
  GDALClose(ds);
}

// 10 ha (500 m x 200 m), 5 ha (250 m x 200 m) and a multipolygon of 4 ha:
// 200 m x 200 m with a hole of 100 m x 100 m, and 100 m x 100 m.
const std::vector<TPolygon> kDrei{
    {"Neubaugebiet Nord",
     "POLYGON((500000 5400000,500500 5400000,500500 5400200,500000 5400200,500000 5400000))", 40,
     1200},
    {"Gewerbe Süd",
     "POLYGON((500000 5399000,500250 5399000,500250 5399200,500000 5399200,500000 5399000))", 75,
     0},
    {"Streulage",
     "MULTIPOLYGON(((501000 5399500,501200 5399500,501200 5399700,501000 5399700,501000 5399500),"
     "(501050 5399550,501150 5399550,501150 5399650,501050 5399650,501050 5399550)),"
     "((501300 5399500,501400 5399500,501400 5399600,501300 5399600,501300 5399500)))",
     20, 77},
};

// Each test works on a copy of the example folder in its own temporary folder, so imports and
// saves never touch the example itself.
class GebieteImport : public ::testing::Test {
 protected:
  TOrdner dir{"t21_import_"};
  std::string projekt, flaechen;
  std::unique_ptr<TDokument> d;

  void SetUp() override {
    // Every file of the example folder is copied, the project and whatever beside it the project
    // refers to.
    for (const auto& e : fs::directory_iterator(kBeispiel.parent_path()))
      fs::copy_file(e.path(), dir.Pfad / e.path().filename());
    projekt = dir / "Beispiel.T21";
    flaechen = dir / "flaechen.gpkg";
    SchreibeFlaechen(flaechen, 25832, kDrei);
    TLadeErgebnis e;
    d = TDokument::Oeffnen(dir / "Beispiel", e);
    ASSERT_TRUE(d) << e.Fehler;
  }

  // The source is the file, an empty layer name and the fields name, bef and ew; the new
  // catchments are connected to "RÜB Mitte".
  TGebieteImport Wahl(const std::string& datei) const {
    TGebieteImport o;
    o.Quelle = {datei, "", "name", "bef", "ew"};
    o.Nach = "RÜB Mitte";
    return o;
  }
  // dynamic_cast yields null when the element is not a TKEZ; the tests use null to show a
  // catchment is absent, as after the undo.
  const TKEZ* Gebiet(const std::string& name) const {
    return dynamic_cast<const TKEZ*>(TM3Model::ElementOf(d->Model().Liste.Find(name)));
  }
};

}  // namespace

TEST_F(GebieteImport, DreiFlaechenEinSchritt) {
  const int vorher = d->Model().Liste.Count();
  TImportBericht b;
  std::string fehler;
  ASSERT_TRUE(GebieteImportieren(*d, Wahl(flaechen), b, fehler)) << fehler;
  // The message, and so front(), is only evaluated when the expectation fails, that is when the
  // list is not empty.
  EXPECT_TRUE(b.Zeilen.empty()) << b.Zeilen.front();
  ASSERT_EQ(b.Neu.size(), 3u);
  EXPECT_EQ(d->Model().Liste.Count(), vorher + 3);
  struct Soll {
    const char* name;
    double ha, rw, hw;
    int b, e;
  } soll[] = {{"Neubaugebiet Nord", 10, 500250, 5400100, 40, 1200},
              {"Gewerbe Süd", 5, 500125, 5399100, 75, 0},
              // The centroid of the parts weighted by their area (hole out).
              {"Streulage", 4, (3 * 501100 + 1 * 501350) / 4.0, 5399600 - 1 * 50 / 4.0, 20, 77}};
  // For Streulage the first part is 200 m x 200 m minus the centred hole, 3 ha at (501100,
  // 5399600), the second 1 ha at (501350, 5399550), giving x = (3*501100 + 501350)/4 = 501162.5
  // and y = 5399600 - 50/4 = 5399587.5.
  for (const Soll& s : soll) {
    const TKEZ* k = Gebiet(s.name);
    ASSERT_NE(k, nullptr) << s.name;
    EXPECT_EQ(k->Owner->Typ(), "KEM");
    // AE is in hectares: 500 m x 200 m = 100000 m² = 10 ha.
    EXPECT_NEAR(k->AE, s.ha, 1e-6) << s.name;
    EXPECT_NEAR(k->SUM.RW, s.rw, 1e-6) << s.name;
    EXPECT_NEAR(k->SUM.HW, s.hw, 1e-6) << s.name;
    // B takes the bef field unchanged, e.g. 40 for Neubaugebiet Nord.
    EXPECT_NEAR(k->B, s.b, 1e-9) << s.name;
    EXPECT_EQ(k->SUM.E, s.e) << s.name;
    // The column defaults: water use, peak hours, slope group, sub-area values.
    EXPECT_EQ(k->WS, 120) << s.name;
    EXPECT_EQ(k->X, 12) << s.name;
    EXPECT_EQ(k->NGM, 2) << s.name;
    ASSERT_EQ(k->AEs.Liste.size(), 1u);
    EXPECT_EQ(k->AEs.Liste[0].Kategorie, 2);
    EXPECT_EQ(k->AEs.Liste[0].fD, 1);
    ASSERT_NE(k->Owner->Parent(), nullptr);
    EXPECT_EQ(k->Owner->Parent()->Name, "RÜB Mitte");
  }
  // Placed inside the drawing, east of west and north of south.
  const auto* nord = Gebiet("Neubaugebiet Nord")->Owner;
  const auto* sued = Gebiet("Gewerbe Süd")->Owner;
  const auto* streu = Gebiet("Streulage")->Owner;
  EXPECT_GT(nord->Y1, sued->Y1);
  EXPECT_GT(streu->X1, nord->X1);
  // One undo step "Import" takes all three away.
  EXPECT_EQ(d->RueckgaengigTitel(), kImportTitel);
  d->Rueckgaengig();
  EXPECT_EQ(d->Model().Liste.Count(), vorher);
  for (const Soll& s : soll) EXPECT_EQ(Gebiet(s.name), nullptr) << s.name;
  // Undoing the only change since opening leaves the document unmodified.
  EXPECT_FALSE(d->Modified());
}

// Of six objects only two become catchments: 1 has no geometry, 2 is a point, 3 encloses no area
// and 6 has a degree of sealing above 100, while 4 and 5 are kept under a new name.
TEST_F(GebieteImport, LadeberichtNenntUebersprungene) {
  const std::string datei = dir / "gemischt.gpkg";
  SchreibeFlaechen(datei, 25832,
                   {{"Ohne", nullptr, 0, 0},
                    {"Punkt", "POINT(500000 5400000)", 0, 0},
                    {"Null", "POLYGON((500000 5400000,500100 5400000,500000 5400000))", 0, 0},
                    {"Altstadt", "POLYGON((0 0,100 0,100 100,0 100,0 0))", 0, 0},
                    {nullptr, "POLYGON((0 0,100 0,100 100,0 100,0 0))", 0, 0},
                    {"Zu dicht", "POLYGON((0 0,100 0,100 100,0 100,0 0))", 130, 0}});
  TImportBericht b;
  std::string fehler;
  ASSERT_TRUE(GebieteImportieren(*d, Wahl(datei), b, fehler)) << fehler;
  std::string bericht;
  for (const std::string& z : b.Zeilen) bericht += z + "\n";
  EXPECT_EQ(b.Neu.size(), 2u) << bericht;
  for (const char* s :
       {"Objekt 1: keine Geometrie", "Objekt 2: keine Fläche (Point)", "Objekt 3 (Null): Fläche 0",
        "\"Altstadt\" schon vergeben, eindeutig gemacht als \"Altstadt.1\"",
        "Objekt 5: ohne Namen, benannt \"Fläche 5\"", "Objekt 6 (Zu dicht): Befestigungsgrad 130"})
    EXPECT_NE(bericht.find(s), std::string::npos) << s << "\n" << bericht;
  // The clash with the existing Altstadt is resolved by a suffix, and the 100 m x 100 m square
  // gives 1 ha.
  EXPECT_NE(Gebiet("Altstadt.1"), nullptr);
  EXPECT_NEAR(Gebiet("Altstadt.1")->AE, 1, 1e-9);
}

TEST_F(GebieteImport, UnbrauchbareEingabeAendertNichts) {
  const std::string geo = dir / "geo.gpkg";
  // A layer in EPSG 4326 carries geographic coordinates, which the import refuses.
  SchreibeFlaechen(geo, 4326, {{"A", "POLYGON((8 50,8.01 50,8.01 50.01,8 50.01,8 50))", 0, 0}});
  const std::string kaputt = dir / "kaputt.gpkg";
  // A plain text file under a .gpkg name, which GDAL cannot read as vector data.
  std::ofstream(kaputt) << "kein GeoPackage";
  struct Fall {
    TGebieteImport o;
    const char* meldung;
  };
  // Starts from the valid choice and changes just one setting, so each case fails for exactly one
  // reason.
  auto mit = [&](auto aendern) {
    TGebieteImport o = Wahl(flaechen);
    aendern(o);
    return o;
  };
  const Fall faelle[] = {
      {Wahl(geo), "geographische Koordinaten"},
      {Wahl(kaputt), "GDAL kann die Datei nicht als Vektordaten lesen"},
      {Wahl(dir / "fehlt.gpkg"), "Datei nicht gefunden"},
      {mit([](auto& o) { o.Quelle.Schicht = "gibtsnicht"; }),
       "Schicht gibtsnicht fehlt (vorhanden: flaechen)"},
      {mit([](auto& o) { o.Quelle.NamensFeld = "NAME_X"; }),
       "Feld NAME_X fehlt in Schicht flaechen (vorhanden: name, bef, ew)"},
      {mit([](auto& o) { o.Quelle.EinwohnerFeld = "einwohner"; }), "Feld einwohner fehlt"},
      {mit([](auto& o) { o.Nach = "Nirgendwo"; }), "Element Nirgendwo nicht gefunden!"},
      {mit([](auto& o) { o.Nach = "Regenschreiber 1"; }),
       "kann nicht an Regenschreiber 1 angeschlossen werden"},
      {mit([](auto& o) { o.Typ = "RUB"; }), "Typ RUB ist kein Einzugsgebiet"},
  };
  // Each refused import must leave revision, element count and undo stack as they were, so no case
  // can hide a partial change.
  const uint64_t revision = d->Revision();
  const int anzahl = d->Model().Count();
  for (const Fall& f : faelle) {
    TImportBericht b;
    std::string fehler;
    EXPECT_FALSE(GebieteImportieren(*d, f.o, b, fehler)) << f.meldung;
    EXPECT_NE(fehler.find(f.meldung), std::string::npos) << fehler;
    EXPECT_EQ(d->Revision(), revision) << f.meldung;
    EXPECT_EQ(d->Model().Count(), anzahl) << f.meldung;
    EXPECT_FALSE(d->KannRueckgaengig()) << f.meldung;
  }
}

// The command opens the project file, imports and saves it; the test checks the file on disk
// rather than an open document.
TEST_F(GebieteImport, BefehlSpeichertDasProjekt) {
  auto lies = [](const std::string& p) {
    std::ostringstream s;
    s << std::ifstream(p, std::ios::binary).rdbuf();
    return s.str();
  };
  const std::string vorher = lies(projekt);
  std::ostringstream out, err;
  TGebieteImport o = Wahl(dir / "fehlt.gpkg");
  EXPECT_EQ(GebieteImportBefehl(projekt, o, out, err), 2);
  // A failed command leaves the project file identical byte for byte.
  EXPECT_EQ(lies(projekt), vorher);
  o = Wahl(flaechen);
  o.Typ = "KES";
  ASSERT_EQ(GebieteImportBefehl(projekt, o, out, err), 0) << err.str();
  TLadeErgebnis e;
  // Reopening from disk shows the import was saved, with type KES instead of the default KEM.
  auto neu = TDokument::Oeffnen(dir / "Beispiel", e);
  ASSERT_TRUE(neu) << e.Fehler;
  const auto* k = TM3Model::ElementOf(neu->Model().Liste.Find("Neubaugebiet Nord"));
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->Owner->Typ(), "KES");
  EXPECT_EQ(k->SUM.E, 1200);  // a foul-sewer net takes the inhabitants as they are
  EXPECT_NEAR(k->SUM.RW, 500250, 1e-6);
}
