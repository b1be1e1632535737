// t21 varianten: a variant's results against the same change made with
// t21 element setze and t21 simulate, and a refused value failing its row.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/element.h"
#include "cli/simulieren.h"
#include "cli/varianten.h"
#include "storage/projektdatei.h"

using namespace t21;
namespace fs = std::filesystem;

namespace {

std::string Lies(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The JSON of the result tables without the line of the run time.
std::string OhneRechenzeit(const std::string& json) {
  std::stringstream s(json);
  std::string r;
  for (std::string z; std::getline(s, z);)
    if (z.find("Rechenzeit") == std::string::npos) r += z + "\n";
  return r;
}

}  // namespace

class VariantenLauf : public ::testing::Test {
 protected:
  void SetUp() override {
    ordner = fs::temp_directory_path() / ("t21_varianten_" + std::to_string(::getpid()));
    fs::remove_all(ordner);
    const fs::path quelle = fs::path(T21_QUELLE) / "beispiel";
    for (const char* sub : {"projekt", "setze"}) {
      fs::create_directories(ordner / sub);
      for (const char* f : {"Beispiel.T21", "Beispiel_TWGanglinien.XML",
                            "Beispiel_FWGanglinien.XML", "Beispiel_Regen.REG"})
        fs::copy_file(quelle / f, ordner / sub / f);
    }
    std::ofstream(ordner / "plan.csv")
        << "NAME;RÜB Mitte.V;Altstadt.ED\ngroß;400;\nklein;150;55,5\n";
  }
  void TearDown() override { fs::remove_all(ordner); }

  // The single run of the project in folder sub as t21 simulate --format json.
  std::string Einzellauf(const char* sub) {
    TM3Model m("Simulation");
    const std::string datei = (ordner / sub / "Beispiel.T21").string();
    EXPECT_TRUE(A3_Laden(m, OhneEndung(datei)).Ok);
    RegendateienNebenDemProjekt(m, datei);
    TSimulierOptionen o;
    o.Von = "2001-01-01";
    o.Bis = "2001-07-01";
    o.Ausgabe = Format::Json;
    std::ostringstream out, err;
    EXPECT_EQ(Simuliere(m, o, out, err), 0) << err.str();
    return out.str();
  }

  TVariantenOptionen Optionen(const char* aus) {
    TVariantenOptionen o;
    o.Projekt = (ordner / "projekt" / "Beispiel.T21").string();
    o.Plan = (ordner / "plan.csv").string();
    o.Von = "2001-01-01";
    o.Bis = "2001-07-01";
    o.Aus = (ordner / aus).string();
    o.Jobs = 2;
    return o;
  }

  fs::path ordner;
};

TEST_F(VariantenLauf, EachVariantAsElementSetzeAndSimulate) {
  std::ostringstream err;
  ASSERT_EQ(VariantenRechnen(Optionen("aus"), err), 0) << err.str();
  // Row 3: both changes made with t21 element setze.
  std::ostringstream e2;
  ASSERT_EQ(ElementSetzenBefehl((ordner / "setze" / "Beispiel.T21").string(), "RÜB Mitte", "V",
                                "150", e2),
            0)
      << e2.str();
  ASSERT_EQ(ElementSetzenBefehl((ordner / "setze" / "Beispiel.T21").string(), "Altstadt", "ED",
                                "55,5", e2),
            0)
      << e2.str();
  const std::string variante = Lies(ordner / "aus" / "Variante_0003_Ergebnisse.json");
  EXPECT_GT(variante.size(), 10000u);
  EXPECT_TRUE(OhneRechenzeit(variante) == OhneRechenzeit(Einzellauf("setze")));
  // Row 2 differs from it, and the project itself is as it was.
  EXPECT_FALSE(OhneRechenzeit(Lies(ordner / "aus" / "Variante_0002_Ergebnisse.json")) ==
               OhneRechenzeit(variante));
  EXPECT_EQ(Lies(ordner / "projekt" / "Beispiel.T21"),
            Lies(fs::path(T21_QUELLE) / "beispiel" / "Beispiel.T21"));

  // The summary: both variants, the tank's overflows per year, the verdicts
  // of the discharge point, the volume balance.
  const std::string json = Lies(ordner / "aus" / "Varianten.json");
  for (const char* teil : {"\"Variante\":\"groß\"", "\"Variante\":\"klein\"", "\"RÜB Mitte\"",
                           "\"Einleitung Mühlbach\"", "Brutto-Niederschlag"})
    EXPECT_NE(json.find(teil), std::string::npos) << teil;
  for (const char* t : {"Laeufe", "Bauwerke", "Bewertung", "Bilanz"}) {
    EXPECT_TRUE(fs::exists(ordner / "aus" / (std::string("Varianten_") + t + ".csv"))) << t;
    EXPECT_TRUE(fs::exists(ordner / "aus" / (std::string("Varianten_") + t + ".xlsx"))) << t;
  }

  // Each row alone (as array jobs run them) and joined: the same summary.
  for (int zeile : {3, 2}) {
    TVariantenOptionen o = Optionen("einzeln");
    o.Nur = zeile;
    ASSERT_EQ(VariantenRechnen(o, err), 0) << err.str();
  }
  ASSERT_EQ(VariantenZusammenfassen((ordner / "einzeln").string(), err), 0) << err.str();
  for (const char* t : {"Bauwerke", "Bewertung", "Bilanz"})
    EXPECT_EQ(Lies(ordner / "einzeln" / (std::string("Varianten_") + t + ".csv")),
              Lies(ordner / "aus" / (std::string("Varianten_") + t + ".csv")))
        << t;
}

TEST_F(VariantenLauf, ValueOutOfRangeFailsTheRowOnly) {
  std::ofstream(ordner / "plan.csv") << "RÜB Mitte.V\n-5\n300\n";
  std::ostringstream err;
  EXPECT_EQ(VariantenRechnen(Optionen("aus"), err), 1);
  EXPECT_NE(err.str().find("Zeile 2, Spalte \"RÜB Mitte.V\""), std::string::npos) << err.str();
  const std::string laeufe = Lies(ordner / "aus" / "Varianten_Laeufe.csv");
  EXPECT_NE(laeufe.find("3;Zeile 3;abgeschlossen"), std::string::npos) << laeufe;
}
