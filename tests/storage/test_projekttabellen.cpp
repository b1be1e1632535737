// The project tables: defaults, standard values, the defaults file and the
// way elements pass through the tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "model/elements.h"
#include "storage/elementbauer.h"
#include "storage/projekttabellen.h"
#include "support/netzbau.h"

using namespace t21;
using t21::test::Flaeche;
using t21::test::Netzbau;
namespace fs = std::filesystem;

namespace {

// Each test gets a fresh TDataModule1 and its own temporary directory, created in SetUp and
// removed in TearDown. The Meldung hook collects messages in meldungen instead of showing them, so
// tests can compare them in order.
class Tabellen : public ::testing::Test {
 protected:
  TDataModule1 dm;
  std::vector<std::string> meldungen;
  // The process id in the name keeps test processes running side by side from sharing or removing
  // each other's directory.
  fs::path dir = fs::temp_directory_path() / ("t21_tab_" + std::to_string(::getpid()));
  void SetUp() override {
    fs::create_directories(dir);
    // Installed before any test step, so every message dm raises lands in meldungen; the
    // DomesticWastewater and ElementsThroughTheTables tests compare the whole list, order
    // included.
    dm.Meldung = [this](const std::string& m) { meldungen.push_back(m); };
  }
  void TearDown() override { fs::remove_all(dir); }
  // Reads one column of the row that DetailZeile picks for the table, converted with AlsZahl.
  double W(const char* tabelle, const char* spalte) {
    const TTabelle& t = dm.T(tabelle);
    return AlsZahl(t.Wert(dm.DetailZeile(t), spalte));
  }
  // Binary mode keeps the "\r\n" line ends exactly as written, so the searches below can match
  // them byte for byte.
  static std::string Lies(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
};

}  // namespace

TEST_F(Tabellen, RegistryAndTableOfAType) {
  const char* codes[] = {"HYD", "NET", "KEZ", "EBW", "KLG", "OMA",
                         "EST", "CON", "REG", "AEO", "PAR", "ETA"};
  // Dateien is ordered, and each entry's first member is the file code compared against codes at
  // the same position.
  ASSERT_EQ(dm.Dateien.size(), 12u);
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(dm.Dateien[i].first, codes[i]);
  // a kind's code (older ones included) or a file's code; a kind whose
  // table is not one of the files has none
  const std::pair<const char*, const char*> tabellen[] = {
      {"RU", "CDSEbw"},  {"RUB", "CDSEbw"}, {"RKB", "CDSEbw"}, {"RUE", "CDSEbw"}, {"EBW", "CDSEbw"},
      {"KEM", "CDSKEZ"}, {"KER", "CDSKEZ"}, {"KEZ", "CDSKEZ"}, {"EST", "CDSEst"}, {"AEO", "CDSAEO"},
      {"HYD", "CDSHyd"}, {"PAR", "CDSPAR"}, {"ABS", nullptr},  {"VFL", nullptr},  {"VBE", nullptr},
      {"AEK", nullptr},  {"", nullptr},
  };
  // Entries with nullptr must give nullptr, the empty code among them; the others must return the
  // very table object T hands out, compared by address.
  for (const auto& [typ, tabelle] : tabellen)
    EXPECT_EQ(dm.GetTable(typ), tabelle ? &dm.T(tabelle) : nullptr) << typ;
  // columns with their types, ranges and labels
  const TSchema& kez = dm.T("CDSKEZ").Schema();
  // Index returns a signed position, cast before indexing Felder.
  const TFeld& ngm = kez.Felder[static_cast<size_t>(kez.Index("NGM"))];
  EXPECT_EQ(ngm.Typ, TFeldTyp::Float);
  // The default is kept as an expression in text form with a decimal comma, not as a number.
  EXPECT_EQ(ngm.Vorgabe, "2,0");
  // Both optional bounds are dereferenced, so this column must have Min and Max set.
  EXPECT_EQ(*ngm.Min, 1);
  EXPECT_EQ(*ngm.Max, 4);
  EXPECT_EQ(ngm.Label, "MittlereGeländeneigungsGruppe");
  EXPECT_EQ(dm.T("CDSEst").Schema().Felder.size(), 62u);
}

// With kind "KEM", CreateRecords fills a CDSHyd row and a CDSKEZ detail row from the column
// defaults. IDs come from one counter across all records: K gets 1, O gets 2 and the NET record P
// gets 3.
TEST_F(Tabellen, NewRecordsGetDefaultsAndIDs) {
  dm.CreateRecords("K", "", "KEM", "");
  EXPECT_EQ(AlsGanzzahl(dm.T("CDSHyd").Wert(dm.Aktuell, "ID")), 1);
  EXPECT_EQ(W("CDSKEZ", "WS"), 120);
  EXPECT_EQ(W("CDSKEZ", "N"), 3);
  EXPECT_EQ(W("CDSKEZ", "MV"), -1);
  EXPECT_EQ(W("CDSKEZ", "ID"), 1);
  // An OMA record starts with the retention-basin values, which differ from the column defaults.
  dm.CreateRecords("O", "", "OMA", "");
  // the retention-basin values, not the column defaults 80/60/90/80
  EXPECT_EQ(W("CDSOma", "BSB"), 0);
  EXPECT_EQ(W("CDSOma", "DO2KUE"), 10);
  EXPECT_EQ(AlsText(dm.T("CDSOma").Wert(dm.DetailZeile(dm.T("CDSOma")), "ART")),
            "Regenrückhaltebecken");
  // OMA_RBF_Standard overwrites the current OMA detail row with the soil-filter values 80/60/60
  // for BSB, NH4 and DO2.
  dm.OMA_RBF_Standard();
  EXPECT_EQ(W("CDSOma", "BSB"), 80);
  EXPECT_EQ(W("CDSOma", "NH4"), 60);
  EXPECT_EQ(W("CDSOma", "DO2"), 60);
  dm.CreateRecords("P", "", "NET", "");
  EXPECT_EQ(AlsText(dm.T("CDSNet").Wert(dm.DetailZeile(dm.T("CDSNet")), "Regenreihe")),
            "Reinhold (n=1,0)");
  // DATUM is filled with a date number, not left at zero.
  EXPECT_GT(W("CDSNet", "DATUM"), 40000);
  EXPECT_EQ(W("CDSNet", "ID"), 3);
  // a value outside the column's range is refused
  TTabelle& hyd = dm.T("CDSHyd");
  // Setze returns false and leaves the value unset when it lies outside the column's range; 1e8 is
  // too large for RW, while 3500000 lies inside the range.
  EXPECT_FALSE(hyd.Setze(dm.Aktuell, "RW", 1e8));
  EXPECT_TRUE(hyd.Setze(dm.Aktuell, "RW", 3500000.0));
  // CreateDatabase empties every table and resets IDCounter. The reference hyd stays usable
  // because the table object itself remains.
  dm.CreateDatabase();
  EXPECT_EQ(dm.IDCounter, 0);
  EXPECT_EQ(hyd.Anzahl(), 0);
}

TEST_F(Tabellen, DomesticWastewaterFromWaterUse) {
  dm.CreateRecords("K", "", "KEM", "");
  TTabelle& t = dm.T("CDSKEZ");
  const int z = dm.DetailZeile(t);
  t.Setze(z, "WS", 20.0);
  dm.KEZ_ch_Standard();
  // Worked case: WS = 20 passes without a message and gives CHBSB 3000, CHNH4 548 and CHCSB 6000,
  // twice the BSB.
  EXPECT_DOUBLE_EQ(W("CDSKEZ", "CHBSB"), 3000);
  EXPECT_DOUBLE_EQ(W("CDSKEZ", "CHNH4"), 548);
  EXPECT_DOUBLE_EQ(W("CDSKEZ", "CHCSB"), 6000);
  EXPECT_TRUE(meldungen.empty());
  t.Setze(z, "WS", 19.9);
  dm.KEZ_ch_Standard();
  // At WS = 19.9 the values fall back to 500 and 90, and exactly one message is raised.
  EXPECT_EQ(W("CDSKEZ", "CHBSB"), 500);
  EXPECT_EQ(W("CDSKEZ", "CHNH4"), 90);
  ASSERT_EQ(meldungen.size(), 1u);
  EXPECT_EQ(meldungen[0], "Der spezifische Wasserverbrauch ws muss größer als 20 l/(E*d) sein");
}

TEST_F(Tabellen, UserDefaultsFile) {
  const std::string basis = (dir / "p").string();
  // SaveUserDefaults appends ".DEF" to the base path and writes one "TableColumn=expression" line
  // per column with "\r\n" ends. Numbers keep their decimal comma and texts are quoted.
  ASSERT_TRUE(dm.SaveUserDefaults(basis));
  const std::string text = Lies(basis + ".DEF");
  EXPECT_NE(text.find("CDSKEZWS=120,0\r\n"), std::string::npos);
  EXPECT_NE(text.find("CDSNetPROJEKTNAME='Projekt 1'\r\n"), std::string::npos);
  // This file uses bare "\n" ends and holds an unknown column and a line without "=". Loading
  // still succeeds, and the one known line is applied.
  std::ofstream(basis + "2.DEF") << "CDSKEZWS=150,0\nCDSKEZGIBTSNICHT=1\nunsinn\n";
  // A separate module, so the loaded defaults cannot mix with dm's.
  TDataModule1 b;
  ASSERT_TRUE(b.LoadUserDefaults(basis + "2.DEF"));
  b.CreateRecords("K", "", "KEM", "");
  const TTabelle& t = b.T("CDSKEZ");
  EXPECT_EQ(AlsZahl(t.Wert(b.DetailZeile(t), "WS")), 150);
  EXPECT_EQ(AlsZahl(t.Wert(b.DetailZeile(t), "X")), 12);  // not in the file: unchanged
}

TEST_F(Tabellen, CommaRepair) {
  // A defaults file of an older version: the decimal commas of number
  // columns become points as it is read, on every line; texts keep their
  // commas; the file itself is only read.
  const std::string p = (dir / "alt.DEF").string();
  const std::string text =
      "CDSHydID=0\r\nCDSKEZWS=150,5\r\nCDSNetRegenreihe='Reinhold (n=1,0)'\r\n"
      "CDSNetPSIA=0.65\r\nCDSNetPROJEKTNAME='Nord, Süd'\r\nCDSKEZX=11,25\r\n";
  std::ofstream(p, std::ios::binary) << text;
  // Starts at -1 so the test shows LoadUserDefaults wrote the count of repaired lines.
  int kommata = -1;
  ASSERT_TRUE(dm.LoadUserDefaults(p, &kommata));
  // An identical file and no "~" backup show that loading never rewrites the file.
  EXPECT_EQ(Lies(p), text);
  EXPECT_FALSE(fs::exists(p + "~"));
  // Two lines are repaired, WS=150,5 and X=11,25. The commas in Regenreihe and PROJEKTNAME lie
  // inside quotes, and PSIA already has a point.
  EXPECT_EQ(kommata, 2);
  const std::tuple<const char*, const char*, const char*> faelle[] = {
      {"CDSKEZ", "WS", "150.5"},
      {"CDSKEZ", "X", "11.25"},
      {"CDSNet", "PSIA", "0.65"},
      {"CDSNet", "Regenreihe", "'Reinhold (n=1,0)'"},
      {"CDSNet", "PROJEKTNAME", "'Nord, Süd'"},
  };
  for (const auto& [tabelle, spalte, ausdruck] : faelle) {
    const TTabelle& t = dm.T(tabelle);
    // Vorgabe returns the stored expression text, so text values keep their quotes.
    EXPECT_EQ(t.Vorgabe(t.Schema().Index(spalte)), ausdruck) << tabelle << spalte;
  }
  dm.CreateRecords("K", "", "KEM", "");
  EXPECT_EQ(W("CDSKEZ", "WS"), 150.5);
  EXPECT_EQ(W("CDSKEZ", "X"), 11.25);
  // saved again, the file holds the repaired expressions
  ASSERT_TRUE(dm.SaveUserDefaults((dir / "neu").string()));
  const std::string neu = Lies((dir / "neu.DEF").string());
  for (const char* z : {"CDSKEZWS=150.5\r\n", "CDSNetRegenreihe='Reinhold (n=1,0)'\r\n",
                        "CDSNetPROJEKTNAME='Nord, Süd'\r\n"})
    EXPECT_NE(neu.find(z), std::string::npos) << z;

  // TextZuZahl takes a comma or a point and trims spaces; for text that is not a number it returns
  // its second argument.
  EXPECT_EQ(TextZuZahl("12,5", -1), 12.5);
  EXPECT_EQ(TextZuZahl(" 3.25 ", -1), 3.25);
  EXPECT_EQ(TextZuZahl("x", -1), -1);
  // Only the last path part counts, so the dot in the directory name is not taken for an
  // extension.
  EXPECT_EQ(OhneEndung("ordner.neu/projekt.T21"), "ordner.neu/projekt");
  EXPECT_EQ(OhneEndung("ordner.neu/projekt"), "ordner.neu/projekt");
}

TEST_F(Tabellen, NewElementsTakeTheColumnDefaults) {
  Netzbau n;
  // ElementAnlegen returns the new shape, which the model also makes its current node; the
  // element's fields take the column defaults.
  TCadShape* s = ElementAnlegen(dm, n.m, "KEM", "Neu", 10, 20);
  const auto& k = n.El<TKEM>("Neu");
  EXPECT_EQ(n.m.CurrentNode(), s);
  EXPECT_EQ(k.WS, 120);
  EXPECT_EQ(k.X, 12);
  EXPECT_EQ(k.CH.BSB, 500);
  EXPECT_EQ(k.NGM, 2);
  EXPECT_EQ(k.PSIe, 0.9);
  EXPECT_EQ(k.MV, -1);
  ElementAnlegen(dm, n.m, "CON", "C", 0, 0);
  EXPECT_EQ(n.El<TCON>("C").TF, 0);
}

TEST_F(Tabellen, ElementsThroughTheTablesAndBack) {
  Netzbau a;
  a.Neu("KEM", "K");
  auto& k = a.El<TKEM>("K");
  // TElementBauer sets fields by column name, and prefixed names such as CHBSB go into nested
  // members such as CH.BSB.
  TElementBauer(k).Setze(
      {{"CHBSB", 400}, {"CHNH4", 60},  {"CHAFS", 100}, {"CHPH", 7.5}, {"CHCSB", 800},
       {"CGBSB", 300}, {"CGNH4", 40},  {"CGAFS", 90},  {"CGPH", 7.2}, {"CGCSB", 600},
       {"ED", 60},     {"WS", 150},    {"X", 10},      {"QG", 0.2},   {"AG", 10},
       {"BG", 250},    {"QF", 0.05},   {"NGM", 2.5},   {"Q1", 3},     {"TF", 15},
       {"PQRT24", 4},  {"PSIb", 0.85}, {"SWGL", 2},    {"FWGL", 0},   {"N", 4},
       {"K", 7},       {"PSIa", 0.25}, {"MV", 1.5},    {"BV", 0.4}});
  // Arguments are right value, high value, height and street; they come back as SUM.HW and
  // SUM.Strasse.
  k.SUM.SetLage(3500000, 5600000, 120, "Hauptstraße");
  k.Memo = {"eins", "zwei"};
  a.Neu("RUB", "B");
  TElementBauer(a.El<TRUB>("B"))
      .Setze({{"QM", 25},
              {"MaxQKUE", 999999},
              {"V", 800},
              {"Nebenschluss", true},
              {"Ased", 3},
              {"O2DefizitBUE", 12},
              {"O2DefizitKUE", 14},
              {"rkrit", 15},
              {"xDI", 0.01}});
  a.El<TRUB>("B").Script = {"QD := 1;"};
  a.El<TRUB>("B").ScriptActive = true;
  a.Neu("CON", "C");
  a.El<TCON>("C").TF = 4;
  a.Neu("REG", "R");
  a.El<TREG>("R").FileName = "r.reg";
  a.Netz().Spenden = *StandardReferenzListen().Kostra.Find("Muster A138 (n=0,1)");
  TElementBauer(a.Netz()).Setze({{"HNA", 700},         {"PSIA", 0.6},     {"NUMMER", "7"},
                                 {"PROJEKTNAME", "P"}, {"VARIANTE", "V"}, {"AUFTRAGGEBER", "A"},
                                 {"DATUM", 45000},     {"ZEBEV", 1},      {"NAM", true},
                                 {"cS", 0.7},          {"cI", 0.06},      {"cM", 2.47},
                                 {"CrBSB", 25},        {"CRNH4", 6},      {"CRPH", 7.1},
                                 {"CRALK", 2.5},       {"dnBSB", 11},     {"dnNH4", 3},
                                 {"crDO2", 20},        {"crT", 12},       {"mNN", 250}});
  a.Neu("EST", "E");
  // The EST and KLG builders are also given the network element besides their own.
  TElementBauer(a.El<TEST>("E"), a.Netz())
      .Setze({{"BSB", 4},
              {"NH4", 0.2},
              {"AFS", 12},
              {"PH", 7.0},
              {"ALK", 2.1},
              {"SOLO", 310},
              {"SOLU", 305},
              {"LEN", 1500},
              {"BSO", 2},
              {"HB", 1.2},
              {"BWSP", 5},
              {"KST", 30},
              {"HMNQ", 0.3},
              {"VMNQ", 0.4},
              {"AE0", 12},
              {"_MNQ", 4},
              {"_HQ1", 120},
              {"LQUELL", 2500},
              {"QUELLE", false},
              {"QUELLLAUF", true},
              {"TEMPORAER", false},
              {"ORGANISCH", false},
              {"STAU", true},
              {"EUTROPH", "2"},
              {"GUETE", "II"},
              {"STRUKTUR", "3"},
              {"CSB", 9},
              {"LAGE", 1},
              {"WBP1ZuflussO", true},
              {"WBP1ZuflussU", false},
              {"WBP1StrukturO", 2},
              {"WBP1StrukturU", 3},
              {"WBP1AufUndAb", 1},
              {"WBP1Aufwander", 0},
              {"X", 0.2},
              {"Abflussdrosselung", true},
              {"QD", 80},
              {"Volumen", 500},
              {"Salmoniden", true}});
  a.Neu("OMA", "O");
  TElementBauer(a.El<TOMA>("O"))
      .Setze({{"QD", 15},
              {"BSB", 80},
              {"NH4", 60},
              {"AFS", 90},
              {"PH", 7.1},
              {"ALK", 2.2},
              {"CSB", 80},
              {"N", 0.2},
              {"ART", "Retentionsbodenfilter"},
              {"Volumen", 300},
              {"MaxQKUE", 999999},
              {"Nebenschluss", false},
              {"DO2", 60},
              {"DO2KUE", 30},
              {"DO2BUE", 10}});
  a.Neu("KLG", "P");
  TElementBauer(a.El<TKLG>("P"), a.Netz())
      .Setze({{"BSB", 5}, {"NH4", 3}, {"PH", 7.3}, {"ALK", 2.7}, {"O2Defizit", 70}});
  a.Neu("AEO", "W");
  TElementBauer(a.El<TAEO>("W")).Setze({{"kD", 2.5}, {"kB", 0.8}});
  a.Neu("VBE", "V");
  TElementBauer(a.El<TVBE>("V"))
      .Setze({{"Regen", "Reinhold (n=0,2)"},
              {"FZ", 1.15},
              {"FA", 0.8},
              {"LS", 20},
              {"BS", 10},
              {"M", 2},
              {"Z", 1.5},
              {"KFS", 1e-5},
              {"KFB", 2e-5},
              {"Vorreinigung", true}});
  // K is linked to B; SaveComponents stores the link as BIS in K's CDSHyd row, as checked next.
  a.Parent("K", "B");
  dm.SaveComponents(a.m);
  // Finde returns the row index, or a negative value when no row matches.
  EXPECT_EQ(AlsText(dm.T("CDSHyd").Wert(dm.T("CDSHyd").Finde("VON", "K"), "BIS")), "B");

  Netzbau b;
  // For each name, SetCursor must come first: it moves Aktuell to that row, TYP tells which kind
  // to create in b, and GetData fills the new element from the tables.
  for (const char* name : {"K", "B", "C", "R", "E", "O", "P", "W", "V"}) {
    dm.SetCursor(name);
    const std::string typ = AlsText(dm.T("CDSHyd").Wert(dm.Aktuell, "TYP"));
    b.Neu(typ, name);
    dm.GetData(b.Element(name));
  }
  // kWurzelName selects the network's own record, which is read into b's root.
  dm.SetCursor(kWurzelName);
  dm.GetData(b.Netz());
  const auto& k2 = b.El<TKEM>("K");
  EXPECT_EQ(k2.CH.AFS, 100);
  EXPECT_EQ(k2.CG.PH, 7.2);
  EXPECT_EQ(k2.NGM, 2.5);
  EXPECT_EQ(k2.N, 4);
  EXPECT_EQ(k2.PSIe, 0.85);
  EXPECT_EQ(k2.SUM.Strasse, "Hauptstraße");
  EXPECT_EQ(k2.SUM.HW, 5600000);
  EXPECT_EQ(k2.Memo, k.Memo);
  EXPECT_TRUE(k2.Script.empty());  // only structures read their script
  const auto& b2 = b.El<TRUB>("B");
  // Column and field names differ: QM comes back as QD, V as Volumen and O2DefizitKUE as Do2KUE.
  EXPECT_EQ(b2.QD, 25);
  EXPECT_EQ(b2.Volumen, 800);
  EXPECT_EQ(b2.Do2KUE, 14);
  EXPECT_EQ(b2.Script, (std::vector<std::string>{"QD := 1;"}));
  EXPECT_TRUE(b2.ScriptActive);
  EXPECT_EQ(b.El<TCON>("C").TF, 4);
  EXPECT_EQ(b.El<TREG>("R").FileName, "r.reg");
  const auto& e1 = a.El<TEST>("E");
  const auto& e2 = b.El<TEST>("E");
  EXPECT_EQ(e2.Profil.LEN, 1500);
  EXPECT_EQ(e2.GUETE, "II");
  EXPECT_EQ(e2.EUTROPH, "2");
  EXPECT_EQ(e2.WBP.WBP1StrukturU, 3);
  EXPECT_EQ(e2.Lage, 1);
  EXPECT_EQ(e2.Volumen, 500);
  EXPECT_TRUE(e2.Salmoniden);
  // These values are compared through the derived cPH and cNH4, within a tolerance.
  EXPECT_NEAR(e2.CV.cPH(), e1.CV.cPH(), 1e-9);
  EXPECT_NEAR(e2.CV.cNH4(), e1.CV.cNH4(), 1e-9);
  EXPECT_EQ(b.El<TOMA>("O").Art, "Retentionsbodenfilter");
  // BSB was stored as 80 and comes back as ETA.BSB 0.8, so the percentage is read as a fraction.
  EXPECT_NEAR(b.El<TOMA>("O").ETA.BSB, 0.8, 1e-12);
  EXPECT_EQ(b.El<TOMA>("O").QD, 15);
  EXPECT_EQ(b.El<TKLG>("P").ETA.NH4, 3);
  EXPECT_EQ(b.El<TKLG>("P").ETA.DO2, 70);
  EXPECT_EQ(b.El<TAEO>("W").kD, 2.5);
  EXPECT_EQ(b.El<TVBE>("V").Ls, 20);
  EXPECT_EQ(b.El<TVBE>("V").Reihe, "Reinhold (n=0,2)");
  EXPECT_TRUE(b.El<TVBE>("V").Vorreinigung);
  const TNET& n2 = b.Netz();
  EXPECT_EQ(n2.ProjektName, "P");
  EXPECT_EQ(n2.ZEBEV, 1);
  // The column crT is read into Temperatur.
  EXPECT_EQ(n2.Temperatur, 12);
  EXPECT_EQ(n2.mNN, 250);
  EXPECT_EQ(n2.Spenden.values, StandardReferenzListen().Kostra.Find("Muster A138 (n=0,1)")->values);

  // renaming, deleting and checking against the element list
  dm.SetCursor("C");
  dm.ChangeElementName("C", "C2");
  EXPECT_GE(dm.T("CDSHyd").Finde("VON", "C2"), 0);
  const int vorher = dm.T("CDSCON").Anzahl();
  // DeleteRecord removes both the CDSHyd row and the detail row, so CDSCON shrinks by one.
  dm.DeleteRecord("C2");
  EXPECT_LT(dm.T("CDSHyd").Finde("VON", "C2"), 0);
  EXPECT_EQ(dm.T("CDSCON").Anzahl(), vorher - 1);
  // Now b lacks R and has X. CheckDatabase drops R's record, which has no shape, and reports C,
  // which the tables know only as C2, and X, which has no record.
  b.m.DeleteShape(b.Shape("R"));
  b.Neu("KEM", "X");
  dm.CheckDatabase(b.m);
  EXPECT_LT(dm.T("CDSHyd").Finde("VON", "R"), 0);
  EXPECT_EQ(meldungen, (std::vector<std::string>{"C nicht in Datenbank gefunden",
                                                 "X nicht in Datenbank gefunden"}));
}

// Worked case: in the old format AEK 12 and B 40 become a single sub-area with AEb = 12 × 40 / 100
// = 4.8, Kategorie 2 and a one-space Bezeichnung.
TEST_F(Tabellen, OldFormatCatchmentsGetTheirSubArea) {
  dm.CreateRecords("K", "", "KEM", "");
  TTabelle& t = dm.T("CDSKEZ");
  t.Setze(dm.DetailZeile(t), "AEK", 12.0);
  t.Setze(dm.DetailZeile(t), "B", 40);
  // Must be set before GetData for the conversion to happen.
  dm.AltesDateiformat = true;
  TKEM k;
  dm.GetData(k);
  ASSERT_EQ(k.AEs.Liste.size(), 1u);
  EXPECT_EQ(k.AEs.Liste[0].Bezeichnung, " ");
  EXPECT_DOUBLE_EQ(k.AEs.Liste[0].AEb, 4.8);
  EXPECT_EQ(k.AEs.Liste[0].Kategorie, 2);
}
