// Data packets are well-formed XML whatever their tables hold: column names
// XML does not allow as attribute names, texts with stray bytes or control
// characters, date-times; the program reads its own packets back with the
// names and values it wrote.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>

#include "model/datum.h"
#include "storage/datenpaket.h"

using namespace t21;
namespace fs = std::filesystem;

namespace {

TDateTime Zeitpunkt(int j, int mo, int t, int h, int mi, int s = 0) {
  TDateTime d = 0;
  EncodeDate(j, mo, t, d);
  return d + EncodeTime(h, mi, s, 0);
}

TFeld Feld(std::string name, TFeldTyp typ, bool uhrzeit = false) {
  TFeld f;
  f.Name = std::move(name);
  f.Typ = typ;
  f.Breite = typ == TFeldTyp::String ? 32 : 0;
  f.MitUhrzeit = uhrzeit;
  return f;
}

// The column names of the event tables and more that XML refuses as names.
// ("a_b" is also what "a:b" becomes as a name.)
const char* const kNamen[] = {"Zeit",
                              "QD [l/s]",
                              "Speicher [m3]",
                              "Temperatur [°C]",
                              "HQ1 ist + QE",
                              "pot. V",
                              "a:b",
                              "1. Wert",
                              "a_b",
                              "Gewässer",
                              "°",
                              "xmlns"};

class PaketXml : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("t21_paketxml_" + std::to_string(getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }

  TTabelle Tabelle() {
    auto s = std::make_shared<TSchema>();
    s->Felder.push_back(Feld(kNamen[0], TFeldTyp::Date, true));
    for (size_t i = 1; i < std::size(kNamen); ++i)
      s->Felder.push_back(Feld(kNamen[i], i == 9 ? TFeldTyp::String : TFeldTyp::Float));
    auto kind = std::make_shared<TSchema>();
    kind->Felder.push_back(Feld("Q [l/s]", TFeldTyp::Float));
    TFeld n = Feld("Zeilen [alle]", TFeldTyp::Nested);
    n.Nested = kind;
    s->Felder.push_back(n);
    TTabelle t(s);
    for (int z = 0; z < 3; ++z) {
      const int r = t.Anhaengen();
      t.Setze(r, 0, Zeitpunkt(2001, 2, 10, 10, 5 * z));
      for (int i = 1; i < 9; ++i) t.Setze(r, i, 1.5 * i + z);
      t.Setze(r, "xmlns", 7.0 + z);  // as a namespace declaration it would need a URI
      t.Kind(r, "Zeilen [alle]").Setze(t.Kind(r, "Zeilen [alle]").Anhaengen(), 0, 2.0 * z);
    }
    // A stray byte of an 8-bit file, control characters XML does not
    // allow, a tab and a line break, markup characters.
    t.Setze(0, 9,
            std::string("M\xFC"
                        "hlbach\x01\x1F<&\">\t\n"));
    t.Setze(1, 9, std::string("Gew\xC3\xA4sser \xEF\xBF\xBF"));
    return t;
  }
};

// xmllint where it is installed (libxml2-utils); pugixml is no strict judge
// of names and characters.
bool Wohlgeformt(const fs::path& datei) {
  if (std::system("xmllint --version >/dev/null 2>&1") != 0) return true;
  const std::string befehl = "xmllint --noout '" + datei.string() + "' 2>/dev/null";
  return std::system(befehl.c_str()) == 0;
}

}  // namespace

TEST_F(PaketXml, NamesAndTextsXmlRefusesAreEncodedAndReadBack) {
  const TTabelle t = Tabelle();
  const fs::path datei = dir / "tabelle.xml";
  std::string fehler;
  ASSERT_TRUE(SchreibePaket(t, datei.string(), fehler)) << fehler;
  EXPECT_TRUE(Wohlgeformt(datei));

  // The column list keeps each name as it is; the attributes are names.
  const std::string text = PaketAlsText(t);
  pugi::xml_document d;
  ASSERT_TRUE(d.load_string(text.c_str()));
  auto feld = d.child("DATAPACKET").child("METADATA").child("FIELDS").child("FIELD");
  EXPECT_STREQ(feld.attribute("attrname").value(), "Zeit");
  EXPECT_FALSE(feld.attribute("fieldname"));
  EXPECT_STREQ(feld.attribute("fieldtype").value(), "dateTime");
  feld = feld.next_sibling();
  EXPECT_STREQ(feld.attribute("fieldname").value(), "QD [l/s]");
  EXPECT_STREQ(feld.attribute("attrname").value(), "QD__l_s_");
  EXPECT_NE(text.find("ROW Zeit=\"20010210T10:05:00000\""), std::string::npos);

  const auto r = LiesPaket(datei.string(), fehler);
  ASSERT_TRUE(r) << fehler;
  ASSERT_EQ(r->Spalten(), t.Spalten());
  for (int i = 0; i < t.Spalten(); ++i)
    EXPECT_EQ(r->Schema().Felder[static_cast<size_t>(i)].Name,
              t.Schema().Felder[static_cast<size_t>(i)].Name);
  EXPECT_TRUE(r->Schema().Felder[0].MitUhrzeit);
  ASSERT_EQ(r->Anzahl(), 3);
  for (int z = 0; z < 3; ++z) {
    EXPECT_NEAR(AlsZahl(r->Wert(z, "Zeit")), Zeitpunkt(2001, 2, 10, 10, 5 * z), 1e-9);
    for (int i = 1; i < 9; ++i) EXPECT_EQ(AlsZahl(r->Wert(z, i)), 1.5 * i + z) << kNamen[i];
    EXPECT_EQ(AlsZahl(r->Wert(z, "xmlns")), 7.0 + z);
    const TTabelle* k = static_cast<const TTabelle&>(*r).Kind(z, "Zeilen [alle]");
    ASSERT_TRUE(k);
    EXPECT_EQ(AlsZahl(k->Wert(0, 0)), 2.0 * z);
  }
  // The stray byte read as Latin-1, the characters XML forbids as U+FFFD,
  // everything else as it was.
  EXPECT_EQ(AlsText(r->Wert(0, 9)), "Mühlbach\xEF\xBF\xBD\xEF\xBF\xBD<&\">\t\n");
  EXPECT_EQ(AlsText(r->Wert(1, 9)), "Gewässer \xEF\xBF\xBD");
}

// A packet of another writer may name a column by its attribute alone or
// give both; older packets keep reading as before.
TEST_F(PaketXml, ColumnsByFieldnameOrAttrname) {
  const std::string text =
      "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
      "<FIELD attrname=\"A\" fieldtype=\"r8\"/>"
      "<FIELD fieldname=\"B [m]\" attrname=\"B_m\" fieldtype=\"r8\"/>"
      "<FIELD attrname=\"T\" fieldtype=\"date\"/>"
      "</FIELDS><PARAMS/></METADATA><ROWDATA><ROW A=\"1\" B_m=\"2\" T=\"20010210\"/>"
      "</ROWDATA></DATAPACKET>";
  std::string fehler;
  const auto t = LiesPaketText(text, fehler);
  ASSERT_TRUE(t) << fehler;
  EXPECT_EQ(AlsZahl(t->Wert(0, "A")), 1);
  EXPECT_EQ(AlsZahl(t->Wert(0, "B [m]")), 2);
  EXPECT_FALSE(t->Schema().Felder[2].MitUhrzeit);
  TDateTime tag = 0;
  EncodeDate(2001, 2, 10, tag);
  EXPECT_EQ(AlsZahl(t->Wert(0, "T")), tag);
  // A plain date column stays a date.
  EXPECT_NE(PaketAlsText(*t).find("T=\"20010210\""), std::string::npos);
}

// Only regular files are read: a folder is named as one, a device or pipe
// (which may never end) is refused before anything is read.
TEST_F(PaketXml, OnlyRegularFilesAreRead) {
  std::string fehler;
  EXPECT_FALSE(LiesPaket(dir.string(), fehler));
  EXPECT_EQ(fehler, dir.string() + " ist ein Ordner, keine Datei.");
  EXPECT_FALSE(LiesPaket("/dev/zero", fehler));
  EXPECT_NE(fehler.find("keine gewöhnliche Datei"), std::string::npos) << fehler;
  const fs::path fifo = dir / "pipe.xml";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(LiesPaket(fifo.string(), fehler));
  EXPECT_NE(fehler.find("keine gewöhnliche Datei"), std::string::npos) << fehler;
  // A file beyond the bound is refused by its size.
  std::ofstream(dir / "gross.xml") << std::string(2048, ' ');
  std::string text;
  EXPECT_FALSE(DateiLesen((dir / "gross.xml").string(), text, fehler, 1024));
  EXPECT_NE(fehler.find("zu groß"), std::string::npos) << fehler;
  EXPECT_TRUE(DateiLesen((dir / "gross.xml").string(), text, fehler, 4096));
  EXPECT_EQ(text.size(), 2048u);
}
