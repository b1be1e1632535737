// t21 element neu / setze on a copy of the example project.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "cli/element.h"
#include "cli/exportieren.h"

using namespace t21;
namespace fs = std::filesystem;

namespace {

std::string Lies(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Splits a line at tabs. getline drops an empty field after a final tab, and an empty line gives
// no fields.
std::vector<std::string> Felder(const std::string& zeile) {
  std::vector<std::string> r;
  std::stringstream s(zeile);
  for (std::string f; std::getline(s, f, '\t');) r.push_back(f);
  return r;
}

class ElementBefehl : public ::testing::Test {
 protected:
  // Each test gets its own folder, named by process id and test name and cleared first, holding a
  // copy of the example project and its two XML files. The commands change only that copy.
  void SetUp() override {
    ordner = fs::temp_directory_path() /
             ("t21_element_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(ordner);
    fs::create_directories(ordner);
    const fs::path quelle = fs::path(T21_QUELLE) / "beispiel";
    for (const char* f : {"Beispiel.T21", "Beispiel_TWGanglinien.XML", "Beispiel_FWGanglinien.XML"})
      fs::copy_file(quelle / f, ordner / f);
    kopie = (ordner / "Beispiel.T21").string();
  }
  void TearDown() override { fs::remove_all(ordner); }

  // The columns of the element's row in its section of the exported text,
  // by header.
  std::map<std::string, std::string> Zeile(const std::string& name) {
    // Exports the current copy afresh on each call, so it sees every change made so far.
    const std::string csv = (ordner / "x.csv").string();
    std::ostringstream err;
    EXPECT_EQ(Exportieren(kopie, csv, "", err, true), 0) << err.str();
    std::stringstream text(Lies(csv));
    std::vector<std::string> kopf;
    for (std::string z; std::getline(text, z);) {
      // Strips the CR of CRLF lines so the last column compares cleanly.
      if (!z.empty() && z.back() == '\r') z.pop_back();
      const auto f = Felder(z);
      // A line with a "WS" field starts a section and becomes the header until the next such line.
      if (std::find(f.begin(), f.end(), "WS") != f.end()) kopf = f;
      // The first line that has the name as a whole field and follows some header is the row. If
      // there is none, the result is an empty map.
      if (std::find(f.begin(), f.end(), name) == f.end() || kopf.empty()) continue;
      std::map<std::string, std::string> r;
      // Columns beyond the shorter of row and header are ignored.
      for (size_t i = 0; i < f.size() && i < kopf.size(); ++i) r[kopf[i]] = f[i];
      return r;
    }
    return {};
  }

  fs::path ordner;
  std::string kopie;
};

}  // namespace

// A new KEM given no values gets the defaults, for example WS 120 and BG 220.
TEST_F(ElementBefehl, ANewCatchmentHasTheDefaultsInTheExport) {
  std::ostringstream err;
  ASSERT_EQ(ElementNeuBefehl(kopie, {"KEM", "Test", {}, {}, ""}, err), 0) << err.str();
  const auto z = Zeile("Test");
  ASSERT_FALSE(z.empty());
  for (const auto& [spalte, wert] :
       std::map<std::string, double>{{"WS", 120}, {"X", 12}, {"AG", 8}, {"BG", 220}, {"NGM", 2}}) {
    ASSERT_TRUE(z.count(spalte)) << spalte;
    EXPECT_DOUBLE_EQ(std::stod(z.at(spalte)), wert) << spalte;
  }
}

TEST_F(ElementBefehl, TheProjectsDefaultsFileHoldsForANewCatchment) {
  {
    // A Beispiel.DEF beside the project, with CDSKEZWS=150, makes the new element's WS 150 instead
    // of 120. The inner block closes the stream so the file is complete before the command reads
    // it.
    std::ofstream def(ordner / "Beispiel.DEF", std::ios::binary);
    def << "CDSKEZWS=150\r\n";
  }
  std::ostringstream err;
  ASSERT_EQ(ElementNeuBefehl(kopie, {"KEM", "Test", {}, {}, ""}, err), 0) << err.str();
  EXPECT_DOUBLE_EQ(std::stod(Zeile("Test").at("WS")), 150);
  // A refused name writes nothing.
  const std::string vorher = Lies(kopie);
  std::ostringstream err2;
  // "test" differs from the existing "Test" only in case and is still refused with code 2.
  EXPECT_EQ(ElementNeuBefehl(kopie, {"KEM", "test", {}, {}, ""}, err2), 2);
  EXPECT_NE(err2.str().find("existiert bereits"), std::string::npos) << err2.str();
  EXPECT_EQ(Lies(kopie), vorher);
}

TEST_F(ElementBefehl, RefusedValuesLeaveTheFileAsItWas) {
  const std::string vorher = Lies(kopie);
  // Lists the folder's file names sorted, so any file added by a refused command shows up as a
  // difference.
  const auto dateien = [&] {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(ordner)) r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
  };
  const auto vorherDateien = dateien();
  // Each refusal must name the field's long name, and neither the project file nor the folder may
  // change.
  for (const auto& [feld, wert, name] :
       {std::tuple{"ED", "-5", "Einwohnerdichte ED"},
        std::tuple{"NGM", "7", "mittlere Geländeneigungsgruppe NGm"},
        std::tuple{"ED", "1.5", "Einwohnerdichte ED"}}) {
    std::ostringstream err;
    EXPECT_EQ(ElementSetzenBefehl(kopie, "Altstadt", feld, wert, err), 2) << feld;
    EXPECT_NE(err.str().find(name), std::string::npos) << err.str();
    EXPECT_EQ(Lies(kopie), vorher);
    EXPECT_EQ(dateien(), vorherDateien);
  }
  std::ostringstream err;
  // "1.500" is accepted and exported as 1500, while "1.5" above is refused.
  ASSERT_EQ(ElementSetzenBefehl(kopie, "Altstadt", "ED", "1.500", err), 0) << err.str();
  EXPECT_DOUBLE_EQ(std::stod(Zeile("Altstadt").at("ED")), 1500);
}
