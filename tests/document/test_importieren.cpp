// Opening any format is one use case of the document: an older project
// folder is read without writing a file or making a commit, and it keeps
// what its folder holds beside the tables (defaults, print list). The
// results of a long run belong to the document with their revision.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "document/dokument.h"
#include "model/elements.h"
#include "simulation/ergebnisse.h"
#include "storage/datenpaket.h"
#include "storage/felder.h"

using namespace t21;
namespace fs = std::filesystem;

namespace {

std::map<fs::path, std::string> Inhalt(const fs::path& dir) {
  std::map<fs::path, std::string> r;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream f(e.path(), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    r[e.path()] = s.str();
  }
  return r;
}

std::string Paket(const TM3Model& m) {
  return PaketAlsText(*ModellAlsPaket(m));
}

class Importieren : public ::testing::TestWithParam<std::pair<std::string, std::string>> {
 protected:
  void SetUp() override {
    ordner = fs::temp_directory_path() /
             ("t21_import_" + GetParam().first + "_" + std::to_string(::getpid()));
    fs::remove_all(ordner);
    fs::create_directories(ordner);
    fs::copy(fs::path(T21_QUELLE) / "tests/storage/daten" / GetParam().first, ordner,
             fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(ordner); }
  fs::path ordner;
};

}  // namespace

TEST_P(Importieren, OlderFolderWritesNothingMakesNoCommitAndKeepsItsSideFiles) {
  const fs::path datei = ordner / GetParam().second;
  const std::string basis = (ordner / datei.stem()).string();
  {
    std::ofstream(basis + ".DEF", std::ios::binary) << "CDSKEZWS=150\r\n";
    std::ofstream(basis + ".PRL", std::ios::binary) << "Deckblatt\r\nElemente\r\n";
  }
  const auto vorher = Inhalt(ordner);

  TImport i;
  auto d = TDokument::Importieren(datei.string(), i);
  ASSERT_TRUE(d) << i.Fehler;
  EXPECT_TRUE(i.Umgewandelt);
  EXPECT_FALSE(i.Protokoll.empty());
  EXPECT_EQ(Inhalt(ordner), vorher);
  // Changed until saved as a project file, with no step to undo.
  EXPECT_TRUE(d->Modified());
  EXPECT_FALSE(d->KannRueckgaengig());
  EXPECT_EQ(d->DateiName(), basis);

  // The model is what its project file gives, as the folder read and
  // written through a file gives it.
  TM3Model alt;
  TDataModule1 dm;
  ASSERT_TRUE(ProjektOeffnen(alt, dm, datei.string()).Ok);
  const fs::path zwischen = ordner / "zwischen";
  fs::create_directories(zwischen);
  std::string fehler;
  ASSERT_TRUE(A3_SaveAs(alt, (zwischen / "P").string(), fehler)) << fehler;
  TLadeErgebnis e;
  auto ueberDatei = TDokument::Oeffnen((zwischen / "P").string(), e);
  ASSERT_TRUE(ueberDatei) << e.Fehler;
  ueberDatei->SetzeDateiName(basis);
  EXPECT_EQ(Paket(d->Model()), Paket(ueberDatei->Model()));

  // The folder's print list and defaults stay the project's: saving keeps
  // them instead of writing the design defaults over them.
  EXPECT_EQ(d->Model().PrintList, (std::vector<std::string>{"Deckblatt", "Elemente"}));
  TCommit c = d->Beginne("Neues Element");
  c.Erzeuge("KEM", "Neu", 0, 0);
  d->Push(c);
  auto tab = Arbeitstabellen();
  tab->SaveData(*TM3Model::ElementOf(d->Model().Liste.Find("Neu")));
  const auto f = Feld("CDSKEZ", "WS");
  ASSERT_TRUE(f);
  EXPECT_DOUBLE_EQ(AlsZahl(tab->T("CDSKEZ").Wert(FeldZeile(*tab, *f), "WS")), 150);
}

INSTANTIATE_TEST_SUITE_P(Ordner, Importieren,
                         ::testing::Values(std::pair<std::string, std::string>{"mod",
                                                                               "Altnetz.MOD"},
                                           std::pair<std::string, std::string>{"tre", "Uralt.TRE"}),
                         [](const auto& i) { return i.param.first; });

TEST(Oeffnen, EveryFormatByItsImporterAndNoneWithoutOne) {
  TImport i;
  auto d = TDokument::Importieren(std::string(T21_QUELLE) + "/beispiel/Beispiel.T21", i);
  ASSERT_TRUE(d) << i.Fehler;
  EXPECT_FALSE(d->Modified());
  EXPECT_FALSE(i.Umgewandelt);
  EXPECT_EQ(d->DateiName(), std::string(T21_QUELLE) + "/beispiel/Beispiel");
  EXPECT_FALSE(TDokument::Importieren("projekt.txt", i));
  EXPECT_EQ(i.Fehler, kUngueltigeDateibezeichnung);
  EXPECT_EQ(ImportFilter(),
            "TamKor21-Datei  (*.T21);;TamKor 2 - Datei     (*.MOD);;TamKor 1 - Datei     (*.TRE)");
}

TEST(LetzterLauf, TheResultsCarryTheRevisionTheyWereComputedFrom) {
  TImport i;
  auto d = TDokument::Importieren(std::string(T21_QUELLE) + "/beispiel/Beispiel.T21", i);
  ASSERT_TRUE(d) << i.Fehler;
  EXPECT_FALSE(d->LetzterLauf());
  EXPECT_FALSE(d->LaufAktuell());
  TDataModule2 ergebnisse;
  d->LaufUebernehmen(ergebnisse, {}, d->Revision());
  const auto lauf = d->LetzterLauf();
  ASSERT_TRUE(lauf);
  EXPECT_EQ(lauf->Revision, d->Revision());
  EXPECT_TRUE(d->LaufAktuell());
  // An edit leaves the results of the revision before; undo returns to it.
  TCommit c = d->Beginne("Verschieben");
  c.Aendern(d->Model().Liste.Find("Altstadt"))->X1 += 5;
  d->Push(c);
  EXPECT_EQ(d->LetzterLauf(), lauf);
  EXPECT_FALSE(d->LaufAktuell());
  d->Rueckgaengig();
  EXPECT_TRUE(d->LaufAktuell());
}
