// New elements start from the column defaults, and the headless edits are
// the commits the editor and the element dialog make.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "document/elementeingabe.h"
#include "model/elements.h"
#include "storage/felder.h"

using namespace t21;
namespace fs = std::filesystem;

namespace {

// Base path of the example project, without extension.
const std::string kBeispiel = std::string(T21_QUELLE) + "/beispiel/Beispiel";

// The value of a column as the element's tables show it.
TWert Wert(const TDokument& d, const std::string& name, const char* tabelle, const char* spalte) {
  // An unknown name gives an empty value rather than a failure.
  const TElement* e = TM3Model::ElementOf(d.Model().Liste.Find(name));
  if (!e) return {};
  // Fresh working tables each time, so the element's values are read as its own SaveData writes
  // them, not as the document's tables hold them.
  auto dm = Arbeitstabellen();
  dm->SaveData(*e);
  const auto f = Feld(tabelle, spalte);
  // -1 when the column is unknown or the element writes no row for it; both give an empty TWert.
  const int z = f ? FeldZeile(*dm, *f) : -1;
  return z >= 0 ? dm->T(tabelle).Wert(z, spalte) : TWert{};
}

// One commit per new element, placed at 10, 20; returns 0 when Erzeuge gives no shape, so callers
// can assert that it was created.
uint64_t Neu(TDokument& d, const char* typ, const std::string& name) {
  TCommit c = d.Beginne("Neues Element");
  const TCadShape* s = c.Erzeuge(typ, name, 10, 20);
  d.Push(c);
  return s ? s->Id : 0;
}

class Eingabe : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named after the running test so that the .DEF file one test writes is never seen by another.
    ordner = fs::temp_directory_path() /
             ("t21_eingabe_" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(ordner);
    fs::create_directories(ordner);
    TLadeErgebnis e;
    d = TDokument::Oeffnen(kBeispiel, e);
    ASSERT_TRUE(d) << e.Fehler;
  }
  void TearDown() override { fs::remove_all(ordner); }

  fs::path ordner;
  std::unique_ptr<TDokument> d;
};

}  // namespace

TEST(NeueElemente, EveryKindWhoseTablesAssignDefaultsStartsFromThem) {
  struct TFall {
    const char* Typ;
    const char* Tabelle;
    const char* Spalte;
    TWert Erwartet;
  };
  const TFall faelle[] = {
      {"KEM", "CDSKEZ", "WS", 120.0},
      {"KEM", "CDSKEZ", "X", 12.0},
      {"KEM", "CDSKEZ", "AG", 8.0},
      {"KEM", "CDSKEZ", "BG", 220.0},
      {"KEM", "CDSKEZ", "NGM", 2.0},
      {"KEM", "CDSKEZ", "N", int32_t{3}},
      {"KEM", "CDSKEZ", "PSIb", 0.9},
      {"KEM", "CDSKEZ", "PSIa", 0.3},
      {"KEM", "CDSKEZ", "MV", -1.0},
      {"KEM", "CDSKEZ", "BV", 0.3},
      {"KEM", "CDSKEZ", "CHBSB", 500.0},
      {"KEM", "CDSKEZ", "CGCSB", 600.0},
      {"KES", "CDSKEZ", "WS", 120.0},
      {"KES", "CDSKEZ", "NGM", 2.0},
      {"KER", "CDSKEZ", "BG", 220.0},
      {"KEZ", "CDSKEZ", "AG", 8.0},  // an older code
      {"RUB", "CDSEbw", "MaxQKUE", 999999.0},
      {"RUB", "CDSEbw", "O2DefizitBUE", 10.0},
      {"RUB", "CDSEbw", "O2DefizitKUE", 10.0},
      {"RUB", "CDSEbw", "rkrit", 15.0},
      {"RU", "CDSEbw", "MaxQKUE", 999999.0},
      {"RKB", "CDSEbw", "MaxQKUE", 999999.0},
      {"KLG", "CDSKlg", "BSB", 5.0},
      {"KLG", "CDSKlg", "NH4", 10.0},
      {"KLG", "CDSKlg", "PH", 7.4},
      {"KLG", "CDSKlg", "ALK", 2.8},
      {"KLG", "CDSKlg", "O2Defizit", 80.0},
      // A new measure is a retention basin: no removal, deficits of 10 %.
      {"OMA", "CDSOma", "BSB", 0.0},
      {"OMA", "CDSOma", "AFS", 0.0},
      {"OMA", "CDSOma", "DO2", 10.0},
      {"OMA", "CDSOma", "DO2KUE", 10.0},
      {"OMA", "CDSOma", "DO2BUE", 10.0},
      {"OMA", "CDSOma", "N", 0.5},
      {"OMA", "CDSOma", "MaxQKUE", 999999.0},
      {"OMA", "CDSOma", "ART", std::string("Regenrückhaltebecken")},
      {"EST", "CDSEst", "KST", 25.0},
      {"EST", "CDSEst", "BSB", 5.0},
      {"EST", "CDSEst", "NH4", 0.3},
      {"EST", "CDSEst", "AFS", 15.0},
      {"EST", "CDSEst", "PH", 7.0},
      {"EST", "CDSEst", "ALK", 2.0},
      {"EST", "CDSEst", "X", 0.1},
      {"AEO", "CDSAEO", "kB", 1.0},
      {"AEO", "CDSAEO", "kD", 1.0},
      {"VBE", "CDSVBE", "FZ", 1.2},
      {"VBE", "CDSVBE", "FA", 1.0},
      {"VBE", "CDSVBE", "Z", 1.0},
      {"VBE", "CDSVBE", "KFS", 0.0001},
      {"VBE", "CDSVBE", "KFB", 0.0001},
      {"VBE", "CDSVBE", "Regen", std::string("Reinhold (n=0,1)")},
      {"CON", "CDSCON", "TF", 0.0},
  };
  // A default-constructed document has no project file and so no project defaults: only the
  // built-in column defaults apply.
  TDokument d;
  int n = 0;
  for (const TFall& f : faelle) {
    // A counter makes every name unique, for example "KEM1", "KEM2", because a name that already
    // exists is refused.
    const std::string name = std::string(f.Typ) + std::to_string(++n);
    ASSERT_NE(Neu(d, f.Typ, name), 0u) << f.Typ;
    const TWert w = Wert(d, name, f.Tabelle, f.Spalte);
    // Text defaults are compared as text, all others as numbers, so an expected int32_t 3 matches
    // a stored 3.0.
    if (const auto* s = std::get_if<std::string>(&f.Erwartet))
      EXPECT_EQ(AlsText(w), *s) << f.Typ << "." << f.Spalte;
    else
      EXPECT_DOUBLE_EQ(AlsZahl(w), AlsZahl(f.Erwartet)) << f.Typ << "." << f.Spalte;
  }
  // One step each; the staging tables are empty again, the defaults stay.
  EXPECT_EQ(d.Tabellen().T("CDSHyd").Anzahl(), 0);
  // The staging tables are emptied after each push, while the values already given to the elements
  // remain.
  EXPECT_EQ(d.Tabellen().T("CDSKEZ").Anzahl(), 0);
  d.Rueckgaengig();
  // After the loop n equals the number of cases, so the last element's name is its type followed
  // by n; undo removes only that one and keeps the one made before it.
  EXPECT_FALSE(d.Model().Liste.Find(faelle[n - 1].Typ + std::to_string(n)));
  EXPECT_TRUE(d.Model().Liste.Find(faelle[n - 2].Typ + std::to_string(n - 1)));
}

TEST_F(Eingabe, TheProjectsDefaultsFileAndF4ReachNewElements) {
  std::string fehler;
  const std::string basis = (ordner / "P").string();
  // The project is saved first so that a .DEF file can be placed beside its .T21.
  ASSERT_TRUE(d->SpeichernUnter(basis, fehler)) << fehler;
  {
    std::ofstream def(basis + ".DEF", std::ios::binary);
    // One entry per CRLF line, table name and column name written together, then "=" and a value
    // that may use a decimal comma.
    def << "CDSKEZWS=150\r\nCDSEbwO2DefizitKUE=12,5\r\n";
  }
  TLadeErgebnis e;
  auto p = TDokument::Oeffnen(basis, e);
  ASSERT_TRUE(p) << e.Fehler;
  // WS comes from the .DEF file as 150, AG, which the file does not name, keeps the built-in 8.
  Neu(*p, "KEM", "Neu");
  EXPECT_DOUBLE_EQ(AlsZahl(Wert(*p, "Neu", "CDSKEZ", "WS")), 150);
  EXPECT_DOUBLE_EQ(AlsZahl(Wert(*p, "Neu", "CDSKEZ", "AG")), 8);  // not in the file
  Neu(*p, "RUB", "Becken");
  // 12,5 with a decimal comma arrives as 12.5.
  EXPECT_DOUBLE_EQ(AlsZahl(Wert(*p, "Becken", "CDSEbw", "O2DefizitKUE")), 12.5);
  // F4 and the defaults editor change the document's column defaults.
  TTabelle& kez = p->VorgabenTabellen().T("CDSKEZ");
  // Changing the document's default for WS reaches a later KES too, since KES also fills CDSKEZ.
  kez.SetzeVorgabe(kez.Schema().Index("WS"), "130");
  Neu(*p, "KES", "Neu 2");
  EXPECT_DOUBLE_EQ(AlsZahl(Wert(*p, "Neu 2", "CDSKEZ", "WS")), 130);
}

TEST_F(Eingabe, ANewElementFollowsTheNameAndLinkRulesAsOneStep) {
  const uint64_t rev = d->Revision();
  const int anzahl = d->Model().Count();
  // Lower-case type and a name padded with spaces: the element is created with type "KEM" and the
  // trimmed name "Test".
  const TEingabeErgebnis r = ElementNeuAnlegen(*d, {"kem", " Test ", 5, 6, "RÜB Mitte"});
  ASSERT_TRUE(r.Ok) << r.Meldung;
  const TCadShape* s = d->Model().GetNodeById(r.Id);
  EXPECT_EQ(s->Name, "Test");
  EXPECT_EQ(s->Typ(), "KEM");
  EXPECT_EQ(s->Parent(), d->Model().Liste.Find("RÜB Mitte"));
  EXPECT_EQ(s->X1, 5);
  // Created through ElementNeuAnlegen, it still starts from the column default of WS, 120.
  EXPECT_DOUBLE_EQ(AlsZahl(Wert(*d, "Test", "CDSKEZ", "WS")), 120);
  EXPECT_NE(d->Revision(), rev);
  d->Rueckgaengig();
  // One undo takes back the whole creation, element and link alike.
  EXPECT_EQ(d->Model().Count(), anzahl);
  EXPECT_EQ(d->Revision(), rev);

  // Without a position it goes beside the drawing, without a successor to
  // the root.
  const TEingabeErgebnis frei = ElementNeuAnlegen(*d, {"RU", "Frei", {}, {}, ""});
  ASSERT_TRUE(frei.Ok);
  EXPECT_EQ(d->Model().GetNodeById(frei.Id)->Parent(), d->Model().Root());
  d->Rueckgaengig();

  struct TAbgelehnt {
    TNeuesElement Neu;
    const char* Meldung;  // a part of it
  };
  // Each case must fail with a message containing the given part; "altstadt" is refused although
  // the existing element is written "Altstadt", and a name of 32 characters is one too long.
  const TAbgelehnt abgelehnt[] = {
      {{"XYZ", "A", {}, {}, ""}, "Unbekannter Elementtyp"},
      {{"REC", "A", {}, {}, ""}, "Unbekannter Elementtyp"},
      {{"NET", "A", {}, {}, ""}, "nur einmal"},
      {{"KEM", "altstadt", {}, {}, ""}, "existiert bereits"},
      {{"KEM", "", {}, {}, ""}, "Elementbezeichnung"},
      {{"KEM", "~A", {}, {}, ""}, "~"},
      {{"KEM", std::string(32, 'a'), {}, {}, ""}, "31 Zeichen"},
      {{"KEM", "A", {}, {}, "Gibtsnicht"}, "Element Gibtsnicht nicht gefunden!"},
      // A catchment drains into no rain gauge.
      {{"KEM", "A", {}, {}, "Regenschreiber 1"}, "verbunden"},
  };
  for (const auto& a : abgelehnt) {
    const TEingabeErgebnis x = ElementNeuAnlegen(*d, a.Neu);
    EXPECT_FALSE(x.Ok) << a.Neu.Typ << " " << a.Neu.Name;
    EXPECT_NE(x.Meldung.find(a.Meldung), std::string::npos) << x.Meldung;
  }
  // No refused element was created and none moved the revision.
  EXPECT_EQ(d->Model().Count(), anzahl);
  EXPECT_EQ(d->Revision(), rev);
  EXPECT_FALSE(d->Model().Liste.Find("A"));
}

TEST_F(Eingabe, SettingAFieldIsTheDialogsCommitWithItsChecks) {
  const uint64_t rev = d->Revision();
  const double ed = AlsZahl(Wert(*d, "Altstadt", "CDSKEZ", "ED"));
  // 33 characters, one more than STRASSE allows.
  const std::string lang(33, 's');
  auto einwohner = [&] { return TM3Model::ElementOf(d->Model().Liste.Find("Altstadt"))->SUM.E; };
  const double e0 = einwohner();
  ASSERT_GT(ed, 0);
  struct TAbgelehnt {
    const char* Element;
    const char* Feld;
    const char* Wert;
    const char* Meldung;  // a part of it
  };
  // Refusals cover a value out of range, a point used as the decimal mark, text that is no number,
  // a fraction for an integer, an unknown field or element, a word that is neither yes nor no,
  // overlong text, and values that would not come back as given.
  const TAbgelehnt abgelehnt[] = {
      {"Altstadt", "ED", "-5", "Einwohnerdichte ED: -5 liegt außerhalb"},
      {"Altstadt", "NGM", "7", "mittlere Geländeneigungsgruppe NGm: 7 liegt außerhalb"},
      {"Altstadt", "ED", "1.5", "Komma"},
      {"Altstadt", "ED", "viel", "ist keine Zahl"},
      {"Altstadt", "N", "2,5", "keine ganze Zahl"},
      {"Altstadt", "GIBTSNICHT", "1", "kein Feld"},
      {"Altstadt", "VON", "x", "kein Feld"},
      {"Gibtsnicht", "ED", "1", "Element Gibtsnicht nicht gefunden!"},
      {"RÜB Mitte", "Nebenschluss", "vielleicht", "weder"},
      {"Altstadt", "STRASSE", lang.c_str(), "höchstens 32 Zeichen"},
      // Columns the element does not read back are no values to set.
      {"Altstadt", "PSIm", "0,5", "würde 0 statt 0,5 übernehmen"},
      // Nor is one the element would round.
      {"RÜB Mitte", "V", "1.200,5", "würde 1.200 statt 1.200,5 übernehmen"},
  };
  for (const auto& a : abgelehnt) {
    const TEingabeErgebnis r = ElementFeldSetzen(*d, a.Element, a.Feld, a.Wert);
    EXPECT_FALSE(r.Ok) << a.Feld << " " << a.Wert;
    EXPECT_NE(r.Meldung.find(a.Meldung), std::string::npos) << r.Meldung;
  }
  // No refusal changed the revision or the stored ED.
  EXPECT_EQ(d->Revision(), rev);
  EXPECT_DOUBLE_EQ(AlsZahl(Wert(*d, "Altstadt", "CDSKEZ", "ED")), ed);

  struct TGesetzt {
    const char* Element;
    const char* Feld;
    const char* Wert;
    const char* Tabelle;
    const char* Spalte;
    double Erwartet;
  };
  // A point is read as a thousands separator ("1.500" gives 1500), a field name matches regardless
  // of case, and "ja" sets Nebenschluss to 1.
  const TGesetzt gesetzt[] = {
      {"Altstadt", "ED", "1.500", "CDSKEZ", "ED", 1500},
      {"Altstadt", "ngm", "2,5", "CDSKEZ", "NGM", 2.5},
      {"Altstadt", "GELAENDE", "-3,5", "CDSHyd", "GELAENDE", -3.5},
      {"RÜB Mitte", "QM", "42", "CDSEbw", "QM", 42},
      {"RÜB Mitte", "QD", "43", "CDSEbw", "QM", 43},  // the project file's name
      {"RÜB Mitte", "V", "1.200", "CDSEbw", "V", 1200},
      {"RÜB Mitte", "Nebenschluss", "ja", "CDSEbw", "Nebenschluss", 1},
  };
  for (const auto& g : gesetzt) {
    const uint64_t vorher = d->Revision();
    const TEingabeErgebnis r = ElementFeldSetzen(*d, g.Element, g.Feld, g.Wert);
    ASSERT_TRUE(r.Ok) << r.Meldung;
    // Every accepted value is its own step and moves the revision.
    EXPECT_NE(d->Revision(), vorher);
    EXPECT_DOUBLE_EQ(AlsZahl(Wert(*d, g.Element, g.Tabelle, g.Spalte)), g.Erwartet) << g.Feld;
  }
  // The network was recomputed: the catchment's inhabitants follow ED.
  EXPECT_NEAR(einwohner(), e0 * 1500 / ed, 1e-9 * e0 * 1500 / ed);
  // Each value is one undo step.
  for (size_t i = 0; i < std::size(gesetzt); ++i) d->Rueckgaengig();
  // After undoing all seven steps the revision is the one from before the refusals, which changed
  // nothing.
  EXPECT_EQ(d->Revision(), rev);
  EXPECT_DOUBLE_EQ(AlsZahl(Wert(*d, "Altstadt", "CDSKEZ", "ED")), ed);
}

// A value is named by its table's column or by its column in the project
// file ("QD" of a structure, without regard to case); the named values of a
// kind without a record of its own are no such columns ("Kf" of a basin).
TEST(NeueElemente, AFieldByItsColumnOrItsProjectFileColumn) {
  // Lower-case "qd" finds the column QM, the same mapping that setting QD of a structure relies
  // on.
  EXPECT_EQ(FeldDesElements("RUB", "qd", nullptr)->Spalte, "QM");
  EXPECT_EQ(FeldDesElements("VBE", "KFS", nullptr)->Spalte, "KFS");
  std::string meldung;
  // "Kf" is refused, and the message points to the fields of CDSVBE.
  EXPECT_FALSE(FeldDesElements("VBE", "Kf", &meldung));
  EXPECT_NE(meldung.find("Felder von CDSVBE"), std::string::npos) << meldung;
}
