/*
 * Tests how numbers typed the German way are read and written. LiesZahlDeutsch takes a point as
 * the thousands separator and a comma as the decimal mark. It sorts refusals into TEingabeFehler
 * kinds and adds a message. ZahlDeutsch writes numbers that read back to the same double.
 * LiesFeldwert and PruefeBereich add a column's range and integer rule, and start each message
 * with the column's label. The last test requires every number column without a lower bound to
 * have a quantity known to GroesseVon.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "storage/projekttabellen.h"
#include "storage/zahleingabe.h"

using namespace t21;

namespace {

// One case: the input text, the expected value or nullopt, and the expected error kind.
struct TFall {
  const char* Text;
  std::optional<double> Wert;  // nullopt: refused
  TEingabeFehler Fehler;
};

}  // namespace

TEST(Zahleingabe, ReadsNumbersTheGermanWay) {
  using F = TEingabeFehler;
  // A point followed by exactly three digits counts as thousands grouping, so "2.975" is 2975. Any
  // other digit count after a single point is refused as Dezimalpunkt. Broken groups, doubled
  // marks, inf, nan, overflow and trailing text count as KeineZahl. Blank text counts as Leer.
  const TFall faelle[] = {
      {"1.500", 1500, F::Keiner},
      {"1.500,25", 1500.25, F::Keiner},
      {"1,5", 1.5, F::Keiner},
      {"-5", -5, F::Keiner},
      {"\xE2\x88\x92"
       "5",
       -5, F::Keiner},  // typographic minus
      {"+7", 7, F::Keiner},
      {"  42 ", 42, F::Keiner},
      {"0,05", 0.05, F::Keiner},
      {",5", 0.5, F::Keiner},
      {"12.345.678,9", 12345678.9, F::Keiner},
      {"1,5e3", 1500, F::Keiner},
      {"1E-3", 0.001, F::Keiner},
      {"2.975", 2975, F::Keiner},  // as the program prints thousands
      {"1.5", std::nullopt, F::Dezimalpunkt},
      {"1.50", std::nullopt, F::Dezimalpunkt},
      {"1234.5", std::nullopt, F::Dezimalpunkt},
      {"-0.25", std::nullopt, F::Dezimalpunkt},
      {"1.5000", std::nullopt, F::Dezimalpunkt},
      {"1.50.000", std::nullopt, F::KeineZahl},
      {"1.500.5", std::nullopt, F::KeineZahl},
      {"1,5,3", std::nullopt, F::KeineZahl},
      {"1.5,3", std::nullopt, F::KeineZahl},
      {"abc", std::nullopt, F::KeineZahl},
      {"12abc", std::nullopt, F::KeineZahl},
      {"1,5e", std::nullopt, F::KeineZahl},
      {"-", std::nullopt, F::KeineZahl},
      {"inf", std::nullopt, F::KeineZahl},
      {"nan", std::nullopt, F::KeineZahl},
      {"1e400", std::nullopt, F::KeineZahl},
      {"", std::nullopt, F::Leer},
      {"   ", std::nullopt, F::Leer},
  };
  for (const TFall& f : faelle) {
    const TZahlEingabe z = LiesZahlDeutsch(f.Text);
    EXPECT_EQ(z.Fehler, f.Fehler) << f.Text;
    EXPECT_EQ(z.Wert.has_value(), f.Wert.has_value()) << f.Text;
    if (z.Wert && f.Wert) {
      EXPECT_DOUBLE_EQ(*z.Wert, *f.Wert) << f.Text;
    }
    // Meldung must be empty exactly when the result is Ok.
    EXPECT_EQ(z.Meldung.empty(), z.Ok()) << f.Text;
  }
  // The decimal point is refused with the way to write it.
  EXPECT_NE(LiesZahlDeutsch("1.5").Meldung.find("Komma"), std::string::npos);
  // The message names the comma and shows the same number written with one.
  EXPECT_NE(LiesZahlDeutsch("1.5").Meldung.find("(1,5)"), std::string::npos);
}

TEST(Zahleingabe, WritesWhatItReadsBack) {
  // Each value, 0.1 and 1/3 among them, must read back as the identical double, so ZahlDeutsch has
  // to print enough digits.
  for (double v : {0.0, -5.0, 1500.0, 1500.25, 0.05, 1e20, -1234567.125, 0.1, 1.0 / 3, -1.5e-20})
    EXPECT_EQ(*LiesZahlDeutsch(ZahlDeutsch(v)).Wert, v) << ZahlDeutsch(v);
  EXPECT_EQ(ZahlDeutsch(1500.25), "1.500,25");
  EXPECT_EQ(ZahlDeutsch(-5), "-5");
  EXPECT_EQ(ZahlDeutsch(1000000), "1.000.000");
  // Very small values are written in exponent form, still with a decimal comma.
  EXPECT_EQ(ZahlDeutsch(-1.5e-20), "-1,5e-20");
}

TEST(Zahleingabe, ChecksTheFieldsRangeAndNamesTheField) {
  struct TPruefung {
    const char* Tabelle;
    const char* Spalte;
    const char* Text;
    std::optional<double> Wert;
    const char* Meldung;  // the whole message when refused
  };
  // A nullptr Meldung means only the label prefix is checked. Ranges can be two-sided, only "bis"
  // or only "ab", with an optional unit.
  const TPruefung faelle[] = {
      {"CDSKEZ", "ED", "-5", std::nullopt,
       "Einwohnerdichte ED: -5 liegt außerhalb des zulässigen Bereichs 0 \xE2\x80\xA6 "
       "1.000.000 E/ha."},
      {"CDSKEZ", "ED", "1.500", 1500, ""},
      {"CDSKEZ", "ED", "1e20", std::nullopt,
       "Einwohnerdichte ED: 100.000.000.000.000.000.000 liegt außerhalb des zulässigen Bereichs "
       "0 \xE2\x80\xA6 1.000.000 E/ha."},
      {"CDSKEZ", "NGM", "7", std::nullopt,
       "mittlere Geländeneigungsgruppe NGm: 7 liegt außerhalb des zulässigen Bereichs 1 "
       "\xE2\x80\xA6 4."},
      {"CDSKEZ", "NGM", "0", std::nullopt, nullptr},
      {"CDSKEZ", "NGM", "2,5", 2.5, ""},
      {"CDSKEZ", "MV", "-1", -1, ""},  // a lower bound of its own
      {"CDSKEZ", "N", "2,5", std::nullopt, "Anzahl Speicher N: 2,5 ist keine ganze Zahl."},
      {"CDSKEZ", "N", "8", 8, ""},
      {"CDSKEZ", "ED", "abc", std::nullopt,
       "Einwohnerdichte ED: \xE2\x80\x9E"
       "abc\xE2\x80\x9C ist keine Zahl."},
      {"CDSKEZ", "ED", "1.5", std::nullopt, nullptr},
      {"CDSEbw", "V", "-1", std::nullopt, nullptr},
      {"CDSEbw", "QM", "0", 0, ""},
      {"CDSHyd", "GELAENDE", "-12,5", -12.5, ""},  // below sea level
      {"CDSHyd", "GELAENDE", "3.001", std::nullopt,
       "Gelände / Deckel oben: 3.001 liegt außerhalb des zulässigen Bereichs bis 3.000 m + NN."},
      {"CDSOma", "DO2", "-5", -5, ""},  // a supersaturated water
      {"CDSEbw", "rkrit", "-1", std::nullopt,
       "rkrit: -1 liegt außerhalb des zulässigen Bereichs ab 0."},
      {"CDSKEZ", "SWGL", "-3000000000", std::nullopt, nullptr},  // 32 bits
  };
  for (const TPruefung& p : faelle) {
    // Feld returns an optional column description for the table and column names.
    const auto f = Feld(p.Tabelle, p.Spalte);
    ASSERT_TRUE(f) << p.Spalte;
    const TZahlEingabe z = LiesFeldwert(*f, p.Text);
    EXPECT_EQ(z.Wert, p.Wert) << p.Spalte << " " << p.Text;
    if (z.Ok()) continue;
    // rfind at position 0 tests that the message starts with the label followed by ": ".
    EXPECT_EQ(z.Meldung.rfind(f->Label + ": ", 0), 0u) << z.Meldung;
    if (p.Meldung) {
      EXPECT_EQ(z.Meldung, p.Meldung);
    }
  }
  // A dialog with limits of its own passes them in the description.
  auto ed = *Feld("CDSKEZ", "ED");
  ed.Max = 300;
  EXPECT_EQ(PruefeBereich(ed, 301).Fehler, TEingabeFehler::AusserhalbBereich);
  EXPECT_EQ(BereichText(ed), "0 \xE2\x80\xA6 300 E/ha");
  // NaN must never count as in range.
  EXPECT_FALSE(PruefeBereich(ed, std::nan("")).Ok());
}

TEST(Zahleingabe, EveryNumberColumnWithoutALowerBoundIsDecided) {
  // A new column must be decided: may its quantity be negative or not?
  TDataModule1 dm;
  int entschieden = 0;
  for (const auto& [name, t] : dm.Tabellen)
    for (const TFeld& f : t->Schema().Felder) {
      if (f.Typ != TFeldTyp::Integer && f.Typ != TFeldTyp::Float) continue;
      if (f.Min) continue;
      // A non-empty quantity from GroesseVon marks the column as decided.
      EXPECT_NE(GroesseVon(name, f.Name), "") << name << "." << f.Name;
      ++entschieden;
    }
  // The lower limit proves the loops actually reached the number columns.
  EXPECT_GT(entschieden, 100);
  EXPECT_TRUE(NichtNegativ("CDSKEZ", "AEK"));
  EXPECT_TRUE(NichtNegativ("CDSKlg", "PH"));
  EXPECT_FALSE(NichtNegativ("CDSHyd", "RW"));
  EXPECT_FALSE(NichtNegativ("CDSKEZ", "O2Defizit"));
  // An unknown table gives false.
  EXPECT_FALSE(NichtNegativ("CDSNIX", "AE"));
}
