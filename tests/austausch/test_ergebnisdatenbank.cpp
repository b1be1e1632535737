// The result tables of a run as SQLite database: t21 simulate --sqlite and
// t21 results --sqlite, read back with the sqlite3 command.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "cli/gis.h"
#include "cli/simulieren.h"
#include "hilfen.h"

using namespace t21;
using namespace t21::test;

namespace {

// Rows per table of the json output: a table opens with a line "NAME":[ and
// each of its rows is a line beginning with "{".
std::map<std::string, int> JsonZeilen(const std::string& json) {
  std::map<std::string, int> r;
  std::istringstream in(json);
  std::string zeile, tabelle;
  while (std::getline(in, zeile)) {
    if (zeile.rfind("\"", 0) == 0 && zeile.find("\":[") != std::string::npos) {
      tabelle = zeile.substr(1, zeile.find("\":[") - 1);
      r[tabelle] = 0;
    } else if (zeile.rfind("{", 0) == 0 && !tabelle.empty()) {
      ++r[tabelle];
    }
  }
  return r;
}

std::string Sql(const std::string& db, const std::string& abfrage, int& code) {
  return Ausfuehren("sqlite3 -batch -bail " + Zitiert(db) + " " + Zitiert(abfrage), code);
}

std::string Sql(const std::string& db, const std::string& abfrage) {
  int code = 0;
  std::string r = Sql(db, abfrage, code);
  EXPECT_EQ(code, 0) << abfrage << "\n" << r;
  while (!r.empty() && r.back() == '\n') r.pop_back();
  return r;
}

// The SQL blocks of the folder's README (```sql ... ```).
std::vector<std::string> ReadmeAbfragen() {
  std::ifstream in(fs::path(T21_QUELLE) / "austausch" / "README.md");
  std::vector<std::string> r;
  std::string zeile, block;
  bool drin = false;
  while (std::getline(in, zeile)) {
    if (!drin && zeile == "```sql") {
      drin = true;
      block.clear();
    } else if (drin && zeile == "```") {
      drin = false;
      r.push_back(block);
    } else if (drin) {
      block += zeile + "\n";
    }
  }
  return r;
}

class ErgebnisDatenbank : public ::testing::Test {
 protected:
  TOrdner dir{"t21_sqlite_"};
  TM3Model m;
  std::string json;
  int code = -1;

  void SetUp() override {
    ASSERT_TRUE(BeispielOeffnen(m));
    TSimulierOptionen o;
    o.Von = "2001-01-01";
    o.Bis = "2002-12-31 23:55";
    o.Aus = dir.Pfad.string();
    o.Basis = "Beispiel";
    o.Sqlite = dir / "e.sqlite";
    o.Ausgabe = Format::Json;
    std::ostringstream out, err;
    code = Simuliere(m, o, out, err);
    json = out.str();
    ASSERT_EQ(code, 0) << err.str();
  }

  // Every table of the json output has as many rows in the database.
  void ZeilenWieJson(const std::string& db) {
    const auto zeilen = JsonZeilen(json);
    ASSERT_EQ(zeilen.size(), 18u);
    for (const auto& [tabelle, anzahl] : zeilen)
      EXPECT_EQ(Sql(db, "SELECT count(*) FROM \"" + tabelle + "\""), std::to_string(anzahl))
          << tabelle;
    EXPECT_GT(zeilen.at("CDSEreignisse"), 50);
  }
};

}  // namespace

TEST_F(ErgebnisDatenbank, SimulateSchreibtJedeTabelleMitTypen) {
  const std::string db = dir / "e.sqlite";
  ZeilenWieJson(db);
  // Typed columns: integers, reals, texts, times as ISO 8601, Booleans 0/1.
  EXPECT_EQ(Sql(db,
                "SELECT group_concat(name || ':' || type, ' ') FROM "
                "pragma_table_info('CDSEreignisse')"),
            "Nr.:INTEGER Beginn:TEXT Ende:TEXT Dauer:TEXT Entlastung:INTEGER");
  EXPECT_EQ(Sql(db, "SELECT type FROM pragma_table_info('CDSSumA128') WHERE name = 'QKUE'"),
            "REAL");
  EXPECT_EQ(Sql(db,
                "SELECT Beginn, typeof(Entlastung) FROM CDSEreignisse ORDER BY \"Nr.\" "
                "LIMIT 1"),
            "2001-01-05T02:00:00|integer");
  EXPECT_EQ(Sql(db, "SELECT count(*) FROM CDSEreignisse WHERE Entlastung NOT IN (0, 1)"), "0");
  // The elements with their kind and drawing position, and the run.
  int elemente = 0;
  for (int i = 0; i < m.Count(); ++i) elemente += TM3Model::ElementOf(m.GetNode(i)) ? 1 : 0;
  EXPECT_EQ(Sql(db, "SELECT count(*) FROM elemente"), std::to_string(elemente));
  EXPECT_EQ(Sql(db, "SELECT art, x IS NOT NULL, rw IS NULL FROM elemente WHERE name = 'Altstadt'"),
            "KEM|1|1");
  EXPECT_EQ(
      Sql(db,
          "SELECT projekt, von, bis, programmversion <> '', zeitpunkt LIKE '20__-__-__T__:__:__' "
          "FROM lauf"),
      "Beispiel|2001-01-01T00:00:00|2002-12-31T23:55:00|1|1");
}

TEST_F(ErgebnisDatenbank, ReadmeAbfragenLaufen) {
  const auto abfragen = ReadmeAbfragen();
  ASSERT_EQ(abfragen.size(), 3u);
  for (const std::string& a : abfragen) {
    int c = 0;
    const std::string r = Sql(dir / "e.sqlite", a, c);
    EXPECT_EQ(c, 0) << a << "\n" << r;
    EXPECT_FALSE(r.empty()) << a;
  }
}

TEST_F(ErgebnisDatenbank, ResultsSchreibtGespeichertenLauf) {
  const std::string ergebnisse = dir / "Beispiel_CDSReport.s21";
  const std::string db = dir / "r.sqlite";
  std::ostringstream err;
  ASSERT_EQ(ErgebnisseAlsDatenbank(ergebnisse, "", db, err), 0) << err.str();
  ZeilenWieJson(db);
  // Without the project the elements are those the results name.
  EXPECT_EQ(Sql(db, "SELECT art, x IS NULL FROM elemente WHERE name = 'RÜB Mitte'"), "RUB|1");
  EXPECT_EQ(Sql(db, "SELECT count(*) FROM elemente WHERE name LIKE 'Gesamtsystem%'"), "0");
  EXPECT_EQ(Sql(db, "SELECT projekt, von, bis FROM lauf"),
            "Beispiel|2001-01-01T00:00:00|2002-12-31T23:55:00");
  // With the project, their location too.
  ASSERT_EQ(ErgebnisseAlsDatenbank(ergebnisse, kBeispiel.string(), db, err), 0) << err.str();
  EXPECT_EQ(Sql(db, "SELECT art, x IS NOT NULL FROM elemente WHERE name = 'RÜB Mitte'"), "RUB|1");
}

TEST_F(ErgebnisDatenbank, UnbrauchbaresZielAendertNichts) {
  const std::string db = dir / "e.sqlite";
  const auto vorher = fs::file_size(db);
  std::ostringstream err;
  // A target in a missing folder, a folder as target, results that are missing.
  EXPECT_EQ(ErgebnisseAlsDatenbank(dir / "Beispiel_CDSReport.s21", "", dir / "fehlt/x.sqlite", err),
            2);
  EXPECT_NE(err.str().find("fehlt/x.sqlite kann nicht geschrieben werden"), std::string::npos)
      << err.str();
  fs::create_directories(dir / "ordner.sqlite");
  EXPECT_EQ(ErgebnisseAlsDatenbank(dir / "Beispiel_CDSReport.s21", "", dir / "ordner.sqlite", err),
            2);
  EXPECT_EQ(ErgebnisseAlsDatenbank(dir / "fehlt_CDSReport.s21", "", db, err), 2);
  EXPECT_EQ(fs::file_size(db), vorher);
  // Replacing leaves no temporary file behind.
  ASSERT_EQ(ErgebnisseAlsDatenbank(dir / "Beispiel_CDSReport.s21", "", db, err), 0) << err.str();
  for (const auto& e : fs::directory_iterator(dir.Pfad))
    EXPECT_EQ(e.path().string().find(".neu"), std::string::npos) << e.path();
}
