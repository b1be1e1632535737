// The commands ereignis and abgleich on the example project: their output,
// the files they write and their refusals.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/abgleich.h"
#include "cli/ereignis.h"
#include "cli/simulieren.h"
#include "model/regen.h"
#include "storage/datenpaket.h"
#include "storage/projektdatei.h"

using namespace t21;
namespace fs = std::filesystem;

namespace {

const fs::path kBeispiel = fs::path(T21_QUELLE) / "beispiel";

// out and err are shared by every call within a test. Tests that compare them reset them with
// str("") first.
class EreignisBefehle : public ::testing::Test {
 protected:
  // The folder name is set by a member initializer, so it exists before SetUp creates the
  // directory.
  fs::path dir = fs::temp_directory_path() / ("t21_cli_ereignis_" + std::to_string(getpid()));
  TM3Model m;
  std::ostringstream out, err;

  void SetUp() override {
    fs::create_directories(dir);
    // A failed load ends SetUp, and the test body does not run.
    const TLadeErgebnis g = A3_Laden(m, (kBeispiel / "Beispiel").string());
    ASSERT_TRUE(g.Ok) << g.Fehler;
    // Rain file names are made absolute so the simulation finds them regardless of the working
    // directory.
    for (int i = 0; i < m.Count(); ++i)
      if (auto* r = dynamic_cast<TREG*>(TM3Model::ElementOf(m.GetNode(i))))
        r->FileName = (kBeispiel / r->FileName).string();
  }
  void TearDown() override { fs::remove_all(dir); }

  // Event 2 of "RÜB Mitte" in January 2001. Tests change single fields of these options.
  TEreignisOptionen Januar() {
    TEreignisOptionen o;
    o.Von = "2001-01-01";
    o.Bis = "2001-01-31";
    o.Nr = 2;
    o.Element = "RÜB Mitte";
    return o;
  }
  // Splits everything in out at newlines, so out must be cleared between two commands.
  std::vector<std::string> Zeilen() const {
    std::vector<std::string> z;
    std::istringstream in(out.str());
    for (std::string s; std::getline(in, s);) z.push_back(s);
    return z;
  }
};

}  // namespace

TEST_F(EreignisBefehle, EreignisAlsTsvUndDateien) {
  TEreignisOptionen o = Januar();
  o.Aus = (dir / "rueb.xlsx").string();
  // The table goes to out as TSV and also to the file named in Aus. The title line goes to err.
  ASSERT_EQ(Ereignis(m, o, out, err), 0) << err.str();
  const auto z = Zeilen();
  ASSERT_GT(z.size(), 10u);
  EXPECT_EQ(z[0], "Zeit\tQD [l/s]\tSpeicher [m3]\tZufluss [l/s]\tQBUE [l/s]\tQKUE [l/s]");
  EXPECT_EQ(z[1].rfind("2001-01-", 0), 0u) << z[1];
  EXPECT_NE(err.str().find("RÜB Mitte: Ereignis 2 - "), std::string::npos) << err.str();
  EXPECT_GT(fs::file_size(o.Aus), 0u);

  // Any other name is written as a data packet with the extension ".xml";
  // a table parameter chooses the table.
  out.str("");
  // With another element and the "Hydraulik" table, the name "est.GL" is written as est.xml.
  o.Element = "Einleitung Mühlbach";
  o.Parameter = "Hydraulik";
  o.Aus = (dir / "est.GL").string();
  ASSERT_EQ(Ereignis(m, o, out, err), 0) << err.str();
  EXPECT_EQ(Zeilen()[0], "Zeit\tQ [l/s]\tv [m/s]\th [m]\thm [m]\tk2 [1/h]\ttc [h]");
  std::string fehler;
  const auto t = LiesPaket((dir / "est.xml").string(), fehler);
  ASSERT_TRUE(t) << fehler;
  // The rows in the saved packet plus one header line equal the printed lines.
  EXPECT_EQ(t->Anzahl() + 1, static_cast<int>(Zeilen().size()));
  EXPECT_EQ(t->Schema().Felder[2].Name, "v");
}

// The saved table keeps the time of every step and is well-formed XML:
// its column names ("QD [l/s]") are kept in the column list, the attributes
// carry encoded names.
TEST_F(EreignisBefehle, GespeicherteTabelleBehaeltDieUhrzeit) {
  TEreignisOptionen o = Januar();
  o.Aus = (dir / "e.xml").string();
  ASSERT_EQ(Ereignis(m, o, out, err), 0) << err.str();
  std::string fehler;
  const auto t = LiesPaket(o.Aus, fehler);
  ASSERT_TRUE(t) << fehler;
  ASSERT_GT(t->Anzahl(), 10);
  EXPECT_TRUE(t->Schema().Felder[0].MitUhrzeit);
  EXPECT_EQ(t->Schema().Felder[1].Name, "QD [l/s]");
  // Consecutive times differ by five minutes in days, 5/1440 ≈ 0.003472. A time stored without its
  // clock part would give 0 or whole days instead.
  for (int z = 1; z < t->Anzahl(); ++z)
    ASSERT_NEAR(AlsZahl(t->Wert(z, "Zeit")) - AlsZahl(t->Wert(z - 1, "Zeit")), 5.0 / 1440, 1e-8)
        << z;
  // The well-formedness check runs only where xmllint is installed. Otherwise it is skipped.
  if (std::system("xmllint --version >/dev/null 2>&1") == 0) {
    const std::string befehl = "xmllint --noout '" + o.Aus + "'";
    EXPECT_EQ(std::system(befehl.c_str()), 0);
  }
}

// --von after --bis: refused before anything is computed or written, the
// cause on stderr.
TEST_F(EreignisBefehle, EndeVorDemAnfangWirdAbgewiesen) {
  TSimulierOptionen s;
  s.Von = "2001-01-31";
  s.Bis = "2001-01-01";
  s.Aus = (dir / "lauf").string();
  // End before start returns 2, prints the exact message, writes nothing to out and creates no
  // output folder.
  EXPECT_EQ(Simuliere(m, s, out, err), 2);
  EXPECT_EQ(err.str(),
            "t21: Simulations-Ende <= Simulationsanfang! Das Ende 01.01.2001 00:00:00 liegt nicht "
            "nach dem Anfang 31.01.2001 00:00:00.\n");
  EXPECT_TRUE(out.str().empty());
  EXPECT_FALSE(fs::exists(dir / "lauf"));
  TEreignisOptionen o = Januar();
  o.Von = "2001-01-31";
  // An equal start and end are refused too, since the rule is end <= start.
  o.Bis = "2001-01-31";
  err.str("");
  EXPECT_EQ(Ereignis(m, o, out, err), 2);
  EXPECT_NE(err.str().find("Simulations-Ende <= Simulationsanfang!"), std::string::npos);
}

TEST_F(EreignisBefehle, EreignisAlsJson) {
  TEreignisOptionen o = Januar();
  o.Element = "Einleitung Mühlbach";
  o.Parameter = "Dosis NH3";
  o.Ausgabe = Format::Json;
  ASSERT_EQ(Ereignis(m, o, out, err), 0) << err.str();
  const std::string j = out.str();
  EXPECT_EQ(j.rfind("{\"Titel\":\"Einleitung Mühlbach: Ereignis 2 - ", 0), 0u) << j.substr(0, 80);
  EXPECT_NE(j.find("\"Label\":\"kumulierter Grenzwert [g]\""), std::string::npos);
  EXPECT_NE(j.find("\"Grenzwert\":"), std::string::npos);
  // The JSON object ends with a newline.
  EXPECT_EQ(j.back(), '\n');
}

// Each case changes one field of the January options. An unknown event, element or parameter gives
// code 1, and an invalid date gives code 2.
TEST_F(EreignisBefehle, EreignisAbweisungen) {
  struct Fall {
    const char* name;
    void (*aendern)(TEreignisOptionen&);
    int code;
    const char* meldung;
  };
  const Fall faelle[] = {
      {"Nummer", [](TEreignisOptionen& o) { o.Nr = 500; }, 1, "Es gibt kein Ereignis 500"},
      {"Element", [](TEreignisOptionen& o) { o.Element = "Nirgends"; }, 1,
       "Die Komponente Nirgends gibt es nicht"},
      {"Parameter", [](TEreignisOptionen& o) { o.Parameter = "Mulden"; }, 1,
       "Den Parameter \"Mulden\" gibt es hier nicht"},
      {"Datum", [](TEreignisOptionen& o) { o.Von = "32.13.2001"; }, 2, "kein gültiges Datum"},
  };
  for (const Fall& f : faelle) {
    TEreignisOptionen o = Januar();
    f.aendern(o);
    err.str("");
    EXPECT_EQ(Ereignis(m, o, out, err), f.code) << f.name;
    EXPECT_NE(err.str().find(f.meldung), std::string::npos) << f.name << ": " << err.str();
  }
}

TEST_F(EreignisBefehle, AbgleichMitDerEigenenGanglinie) {
  TAbgleichOptionen o;
  o.Element = "Altstadt";
  // Without a measurement file, a period is required, and the refusal names --von and --bis.
  EXPECT_EQ(Abgleich(m, o, out, err), 2);
  EXPECT_NE(err.str().find("--von und --bis"), std::string::npos);

  o.Von = "2001-01-13";
  o.Bis = "2001-01-14";
  // Speichern writes the computed hydrograph with a "T;Q" header and CRLF endings, so getline
  // keeps the "\r".
  o.Speichern = (dir / "altstadt.MGL").string();
  ASSERT_EQ(Abgleich(m, o, out, err), 0) << err.str();
  EXPECT_TRUE(out.str().empty());
  std::ifstream in(o.Speichern);
  std::string kopf;
  std::getline(in, kopf);
  EXPECT_EQ(kopf, "T;Q\r");

  TAbgleichOptionen v;
  v.Element = "Altstadt";
  v.Messung = o.Speichern;
  // Compared against its own saved hydrograph, the volume and peak deviations are 0 and REFF is 1,
  // printed with decimal commas.
  ASSERT_EQ(Abgleich(m, v, out, err), 0) << err.str();
  EXPECT_EQ(out.str(),
            "VOL:\t0,000\tVolumen-Abweichung\nREFF:\t1,000\tGanglinien-Abweichung\n"
            "SA:\t0,000\tScheitelabfluss-Abweichung\n");

  // The file's third line has a date but no value. The whole file is refused with code 2.
  std::ofstream(dir / "kaputt.MGL") << "T;Q\n13.01.2001 00:00:00;1\n13.01.2001;\n";
  v.Messung = (dir / "kaputt.MGL").string();
  err.str("");
  EXPECT_EQ(Abgleich(m, v, out, err), 2);
  EXPECT_NE(err.str().find("Ungültiger Eintrag in Zeile 2 der Messwert-Datei"), std::string::npos)
      << err.str();
  v.Messung.clear();
  v.Von = "2001-01-13";
  v.Bis = "2001-01-14";
  v.Element = "Nirgends";
  // An unknown element gives code 1, unlike the file errors, which give 2.
  EXPECT_EQ(Abgleich(m, v, out, err), 1);
}

// t21 simulate --out keeps the start states; t21 ereignis --ergebnisse then
// gives what it gives after running the long simulation itself, and a run
// saved without them is refused with the reason.
TEST_F(EreignisBefehle, EreignisAusGespeichertemLauf) {
  TSimulierOptionen s;
  s.Von = "2001-01-01";
  s.Bis = "2001-01-31";
  s.Aus = dir.string();
  // Basis names the files in Aus: Lauf_CDSReport.s21 and Lauf_Startzustaende.xml.
  s.Basis = "Lauf";
  std::ostringstream so, se;
  ASSERT_EQ(Simuliere(m, s, so, se), 0) << se.str();
  ASSERT_TRUE(fs::exists(dir / "Lauf_Startzustaende.xml"));

  TEreignisOptionen o = Januar();
  // The event is computed directly for comparison.
  ASSERT_EQ(Ereignis(m, o, out, err), 0) << err.str();
  const std::string gerechnet = out.str();
  out.str("");
  o.Von.clear();
  o.Bis.clear();
  // With no period given, the event comes from the saved run and must print exactly what the
  // direct computation printed.
  o.Ergebnisse = (dir / "Lauf_CDSReport.s21").string();
  ASSERT_EQ(Ereignis(m, o, out, err), 0) << err.str();
  EXPECT_EQ(out.str(), gerechnet);

  // Without the saved start states, the saved run is refused with code 2.
  fs::remove(dir / "Lauf_Startzustaende.xml");
  err.str("");
  EXPECT_EQ(Ereignis(m, o, out, err), 2);
  EXPECT_NE(err.str().find("keine Anfangszustände"), std::string::npos) << err.str();
}
