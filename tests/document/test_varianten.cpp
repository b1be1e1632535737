// The plan of variants: read from semicolons or tabs with both decimals,
// and refused with the row and column named.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "document/varianten.h"
#include "model/network.h"
#include "storage/projektdatei.h"

using namespace t21;
namespace fs = std::filesystem;

TEST(VariantenPlan, SemicolonsTabsAndBothDecimals) {
  struct Fall {
    const char* Text;
    const char* Name;
    const char* Wert;
  };
  // The first case has a byte-order mark and the NAME column first, the second has tabs and the
  // name column last in lower case, and the third has quoted cells with CRLF and no name column,
  // so its variant is named after its row. A point decimal such as "1.5" comes back as "1,5",
  // while "1.500,5" stays as written.
  const Fall faelle[] = {
      {"\xEF\xBB\xBFNAME;RÜB Mitte.V;Altstadt.ED\nklein;300;1.500,5\n", "klein", "1.500,5"},
      {"RÜB Mitte.V\tAltstadt.ED\tname\n300\t1.5\tklein\n", "klein", "1,5"},
      {"\"RÜB Mitte.V\";Altstadt.ED\r\n300;\"2,25\"\r\n", "Zeile 2", "2,25"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.Text);
    std::istringstream in(f.Text);
    std::vector<TVariante> plan;
    std::string fehler;
    ASSERT_TRUE(PlanLesen(in, "P.csv", plan, fehler)) << fehler;
    ASSERT_EQ(plan.size(), 1u);
    // Row numbers count the header as row 1.
    EXPECT_EQ(plan[0].Zeile, 2);
    EXPECT_EQ(plan[0].Name, f.Name);
    ASSERT_EQ(plan[0].Aenderungen.size(), 2u);
    EXPECT_EQ(plan[0].Aenderungen[0].Element, "RÜB Mitte");
    EXPECT_EQ(plan[0].Aenderungen[0].Spalte, "V");
    EXPECT_EQ(plan[0].Aenderungen[0].Wert, "300");
    EXPECT_EQ(plan[0].Aenderungen[1].Element, "Altstadt");
    EXPECT_EQ(plan[0].Aenderungen[1].Wert, f.Wert);
  }
  // An empty cell keeps the project's value.
  std::istringstream in("RÜB Mitte.V;Altstadt.ED\n;7\n\n400;\n");
  std::vector<TVariante> plan;
  std::string fehler;
  ASSERT_TRUE(PlanLesen(in, "P.csv", plan, fehler));
  // The blank third line yields no variant but is still counted, so the second variant is row 4.
  // The empty cell in row 2 leaves that variant only its Altstadt change.
  ASSERT_EQ(plan.size(), 2u);
  EXPECT_EQ(plan[0].Aenderungen.size(), 1u);
  EXPECT_EQ(plan[1].Zeile, 4);
  EXPECT_EQ(plan[1].Aenderungen[0].Spalte, "V");
}

TEST(VariantenPlan, RefusalsNameRowAndColumn) {
  struct Fall {
    const char* Text;
    const char* Teil;
  };
  // A header cell without a dot is refused by its column, a row longer than the header by its
  // count of values, and empty input as an empty plan.
  const Fall faelle[] = {
      {"NAME;Volumen\nx;3\n", "Zeile 1, Spalte 2 \"Volumen\""},
      {"NAME;RÜB Mitte.V\nx;3;4\n", "Zeile 2: 3 Werte"},
      {"", "der Plan ist leer"},
  };
  for (const Fall& f : faelle) {
    std::istringstream in(f.Text);
    std::vector<TVariante> plan;
    std::string fehler;
    EXPECT_FALSE(PlanLesen(in, "P.csv", plan, fehler));
    EXPECT_NE(fehler.find(f.Teil), std::string::npos) << fehler;
    // Each message begins with the file name passed in.
    EXPECT_EQ(fehler.rfind("P.csv", 0), 0u) << fehler;
  }
  TM3Model m;
  ASSERT_TRUE(A3_Laden(m, (fs::path(T21_QUELLE) / "beispiel" / "Beispiel").string()).Ok);
  const Fall pruefen[] = {
      {"RÜB Süd.V\n300\n", "Zeile 1, Spalte \"RÜB Süd.V\": das Projekt hat kein Element"},
      {"RÜB Mitte.XYZ\n300\n", "Zeile 1, Spalte \"RÜB Mitte.XYZ\""},
  };
  for (const Fall& f : pruefen) {
    std::istringstream in(f.Text);
    std::vector<TVariante> plan;
    std::string fehler;
    // Reading takes unknown elements and columns as they are; only the check against the loaded
    // example project refuses them.
    ASSERT_TRUE(PlanLesen(in, "P.csv", plan, fehler));
    EXPECT_FALSE(PlanPruefen(m, plan, "P.csv", fehler));
    EXPECT_NE(fehler.find(f.Teil), std::string::npos) << fehler;
  }
}
