// t21 export --gpkg: the network as GeoPackage layers, read back with
// GDAL's ogrinfo.
#include <gtest/gtest.h>

#include <sstream>

#include "austausch/netz_export.h"
#include "cli/gis.h"
#include "cli/simulieren.h"
#include "hilfen.h"

using namespace t21;
using namespace t21::test;

namespace {

// -ro opens the GeoPackage read only; any nonzero exit code of ogrinfo fails the calling test.
std::string Ogrinfo(const std::string& argumente) {
  int code = 0;
  const std::string r = Ausfuehren("ogrinfo -ro " + argumente, code);
  EXPECT_EQ(code, 0) << argumente << "\n" << r;
  return r;
}

// The value of a field of the element named name, as ogrinfo prints it.
std::string Feldwert(const std::string& gpkg, const std::string& feld, const std::string& name) {
  const std::string r =
      Ogrinfo("-q " + Zitiert(gpkg) + " -sql " +
              Zitiert("SELECT " + feld + " FROM elemente WHERE name = '" + name + "'"));
  // ogrinfo prints a selected field as a line like "q_128 (Real) = 1668.52"; the text after "= "
  // up to the line end is returned, or an empty string when the field or the "= " is missing.
  const auto p = r.find(feld + " (");
  if (p == std::string::npos) return "";
  const auto g = r.find("= ", p);
  return g == std::string::npos ? "" : r.substr(g + 2, r.find('\n', g) - g - 2);
}

class GeoPackage : public ::testing::Test {
 protected:
  TOrdner dir{"t21_gpkg_"};
  TM3Model m;
  int elemente = 0, verbindungen = 0;

  // The counts are taken from the model itself, so the feature counts of the export can be checked
  // without fixed numbers.
  void SetUp() override {
    ASSERT_TRUE(BeispielOeffnen(m));
    // Every element but the root, every link between two of them.
    for (int i = 0; i < m.Count(); ++i) {
      const TCadShape* s = m.GetNode(i);
      if (!TM3Model::ElementOf(s) || s->IsRoot()) continue;
      ++elemente;
      // Each element may yield up to three links: to its parent, to KUE and to GEW, each counted
      // only when it is an element other than the root.
      for (const TCadShape* z : {s->Parent(), s->KUE(), s->GEW()})
        verbindungen += z && !z->IsRoot() && TM3Model::ElementOf(z) ? 1 : 0;
    }
  }
};

}  // namespace

TEST_F(GeoPackage, ElementeUndVerbindungen) {
  const std::string gpkg = dir / "n.gpkg";
  std::ostringstream err;
  ASSERT_EQ(GeoPackageExportieren(kBeispiel.string(), gpkg, "", kStandardEpsg, err), 0)
      << err.str();
  const std::string info = Ogrinfo("-so " + Zitiert(gpkg) + " elemente");
  EXPECT_NE(info.find("Geometry: Point"), std::string::npos) << info;
  EXPECT_NE(info.find("Feature Count: " + std::to_string(elemente) + "\n"), std::string::npos)
      << info;
  EXPECT_NE(info.find("ID[\"EPSG\",25832]"), std::string::npos) << info;
  for (const char* feld :
       {"name: String", "art: String", "strasse: String", "q_0: Real", "q_0_5: Real", "q_128: Real",
        "meldungen: String", "ae_ha: Real", "qd_ls: Real", "nachweis_hydraulik: String"})
    EXPECT_NE(info.find(feld), std::string::npos) << feld << "\n" << info;
  EXPECT_EQ(info.find("ue_anzahl_jahr"), std::string::npos) << "Ergebnisfelder ohne Ergebnisse";
  // The verification's outflow of "Altstadt" at qr 128: 1668,52 l/s.
  EXPECT_NEAR(std::stod(Feldwert(gpkg, "q_128", "Altstadt")), 1668.52, 0.005);
  EXPECT_EQ(Feldwert(gpkg, "art", "Altstadt"), "KEM");
  EXPECT_EQ(Feldwert(gpkg, "lage", "Altstadt"), "Zeichnung");
  const std::string linien = Ogrinfo("-so " + Zitiert(gpkg) + " verbindungen");
  EXPECT_NE(linien.find("Geometry: Line String"), std::string::npos) << linien;
  EXPECT_NE(linien.find("Feature Count: " + std::to_string(verbindungen) + "\n"), std::string::npos)
      << linien;
  // Gauß-Krüger zone 3 on request.
  ASSERT_EQ(GeoPackageExportieren(kBeispiel.string(), gpkg, "", 31467, err), 0) << err.str();
  EXPECT_NE(Ogrinfo("-so " + Zitiert(gpkg) + " elemente").find("ID[\"EPSG\",31467]"),
            std::string::npos);
}

TEST_F(GeoPackage, MitErgebnissen) {
  TSimulierOptionen o;
  o.Von = "2001-01-01";
  o.Bis = "2001-12-31 23:55";
  o.Aus = dir.Pfad.string();
  o.Basis = "Beispiel";
  std::ostringstream out, err;
  // The simulation writes Beispiel_CDSReport.s21 into the temporary folder, which the export then
  // reads as results.
  ASSERT_EQ(Simuliere(m, o, out, err), 0) << err.str();
  const std::string gpkg = dir / "n.gpkg";
  ASSERT_EQ(GeoPackageExportieren(kBeispiel.string(), gpkg, dir / "Beispiel_CDSReport.s21",
                                  kStandardEpsg, err),
            0)
      << err.str();
  EXPECT_GT(std::stod(Feldwert(gpkg, "ue_anzahl_jahr", "RÜB Mitte")), 0);
  EXPECT_GT(std::stod(Feldwert(gpkg, "ue_volumen_m3_jahr", "RÜB Mitte")), 0);
  // The assessment field's name is bewertung_ followed by the assessed quantity, here Abfluss.
  EXPECT_EQ(Feldwert(gpkg, "bewertung_Abfluss", "Einleitung Mühlbach"), "Anforderungen verletzt");
  // The overflows per year: one row a year and one for the mean of "RÜB Mitte".
  const std::string info = Ogrinfo("-so " + Zitiert(gpkg) + " ueberlaeufe");
  // Overflows per year are a table without geometry in the GeoPackage.
  EXPECT_NE(info.find("Geometry: None"), std::string::npos) << info;
  EXPECT_NE(info.find("Feature Count: 3\n"), std::string::npos) << info;
}

TEST_F(GeoPackage, UnbrauchbareEingabeAendertNichts) {
  const std::string gpkg = dir / "n.gpkg";
  std::ostringstream err;
  // A first good export gives the file whose size every refused export below must leave alone.
  ASSERT_EQ(GeoPackageExportieren(kBeispiel.string(), gpkg, "", kStandardEpsg, err), 0);
  const auto vorher = fs::file_size(gpkg);
  struct Fall {
    std::string projekt, ziel, ergebnisse;
    int epsg;
    const char* meldung;
  } faelle[] = {
      {kBeispiel.string(), gpkg, "", 1, "EPSG 1 ist kein bekanntes Koordinatensystem"},
      {kBeispiel.string(), dir / "fehlt/n.gpkg", "", kStandardEpsg, "besteht nicht"},
      {kBeispiel.string(), dir.Pfad.string(), "", kStandardEpsg, "ein Ordner dieses Namens"},
      {kBeispiel.string(), gpkg, dir / "fehlt_CDSReport.s21", kStandardEpsg, "fehlt_"},
      {dir / "fehlt.T21", gpkg, "", kStandardEpsg, "fehlt.T21"},
  };
  // Each case fails for one reason (an unknown EPSG code, a missing folder, a folder as target,
  // missing results, a missing project) with exit code 2 and names the cause in the error text.
  for (const Fall& f : faelle) {
    std::ostringstream e;
    EXPECT_EQ(GeoPackageExportieren(f.projekt, f.ziel, f.ergebnisse, f.epsg, e), 2) << f.meldung;
    EXPECT_NE(e.str().find(f.meldung), std::string::npos) << e.str();
  }
  EXPECT_EQ(fs::file_size(gpkg), vorher);
  // A refused export leaves no temporary file ending in .neu in the folder.
  for (const auto& e : fs::directory_iterator(dir.Pfad))
    EXPECT_EQ(e.path().filename().string().find(".neu"), std::string::npos) << e.path();
}
