/*
 * Reads numbers typed in German notation, writes numbers back in that notation and checks them
 * against the permitted range of a table column. LiesFeldwert runs the chain: LiesZahlDeutsch
 * trims the text, Normalform rewrites it for std::from_chars and Endlich rejects overflow, then
 * PruefeBereich checks integrality, the bounds and the 32-bit limits of Integer columns. The
 * permitted range is the field's own Min and Max, with a lower bound of 0 added from the kGroessen
 * table for columns that cannot be negative. Failed results carry a German message prefixed with
 * the field's label.
 */
#include "storage/zahleingabe.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "model/format.h"

namespace t21 {

namespace {

// ------------------------------------------------------------- quantities

// What the number columns of the project tables hold, and whether it may be
// negative. A column is named once; "ID" columns are identifiers in every
// table. Columns with a lower bound of their own (NGM, N, MV, Kategorie,
// the infiltration facilities' permeabilities and factors) keep it.
struct TGroesse {
  // Component name of the table, compared exactly.
  const char* Tabelle;
  // The kind of quantity, returned by GroesseVon.
  const char* Art;
  // When true, ZulaessigerBereich adds a lower bound of 0 unless the field has one.
  bool NichtNegativ;
  const char* Spalten;  // separated by blanks
};

// Groesse scans the entries in order and takes the first whose table and column word match; the
// same column name in different tables is a separate entry, as "AE" in CDSAEK and CDSHRU.
constexpr TGroesse kGroessen[] = {
    // May be negative.
    {"CDSHyd", "Koordinate", false, "RW HW"},
    {"CDSHyd", "Höhe", false, "GELAENDE"},
    {"CDSNet", "Höhe", false, "mNN"},
    {"CDSEst", "Höhe", false, "SOLO SOLU"},
    {"CDSNet", "Sauerstoffdefizit", false, "crDO2"},
    {"CDSKEZ", "Sauerstoffdefizit", false, "O2Defizit"},
    {"CDSEbw", "Sauerstoffdefizit", false, "O2DefizitBUE O2DefizitKUE"},
    {"CDSKlg", "Sauerstoffdefizit", false, "O2Defizit"},
    {"CDSOma", "Sauerstoffdefizit", false, "DO2 DO2BUE DO2KUE"},
    {"CDSKEZ", "Kennung", false, "SWGL FWGL"},
    {"CDSTWGanglinie", "Kennung", false, "NR"},
    {"CDSFWGanglinie", "Kennung", false, "NR"},
    // Stored with the discharge point, read by no computation and shown in
    // no dialog: left as they come.
    {"CDSEst", "ohne Verwendung", false, "SO SU LO SOEH SUEH SUEH2"},

    // Cannot be negative.
    {"CDSKEZ", "Fläche", true, "AEK"},
    {"CDSEbw", "Fläche", true, "Ased"},
    {"CDSEst", "Fläche", true, "AE0"},
    {"CDSAEK", "Fläche", true, "AE"},
    {"CDSHRU", "Fläche", true, "AE"},
    {"CDSKEZ", "Einwohner", true, "ED"},
    {"CDSNet", "Abfluss", true, "R15"},
    {"CDSKEZ", "Abfluss", true, "Q1 WS QG QF"},
    {"CDSEbw", "Abfluss", true, "QM MaxQKUE rkrit"},
    {"CDSOma", "Abfluss", true, "QD MaxQKUE"},
    {"CDSEst", "Abfluss", true, "_MNQ _HQ1 QD"},
    {"CDSKOS", "Abfluss", true,
     "R5 R10 R15 R20 R30 R45 R60 R90 R120 R180 R240 R360 R540 R720 R1080 R1440 R2880 R4320"},
    {"CDSVFL", "Abfluss", true, "R"},
    {"CDSNet", "Niederschlag", true, "HNA"},
    {"CDSEbw", "Volumen", true, "V"},
    {"CDSOma", "Volumen", true, "Volumen"},
    {"CDSEst", "Volumen", true, "Volumen"},
    {"CDSNet", "Konzentration", true, "CrBSB CRNH4 CRPH CRALK dnBSB dnNH4"},
    {"CDSKEZ", "Konzentration", true,
     "CHBSB CHNH4 CHCSB CHALK CHPH CHAFS CGBSB CGNH4 CGPH CGAFS CGALK CGCSB"},
    {"CDSKlg", "Konzentration", true, "BSB NH4 AFS PH ALK CSB"},
    {"CDSOma", "Konzentration", true, "PH ALK"},
    {"CDSEst", "Konzentration", true, "BSB NH4 AFS CSB PH ALK"},
    {"CDSPAR", "Konzentration", true, "CH CG CF CR"},
    {"CDSETA", "Konzentration", true, "Wert"},
    {"CDSKEZ", "Zeit", true, "X AG BG TF K"},
    {"CDSCON", "Zeit", true, "TF"},
    {"CDSOma", "Häufigkeit", true, "N"},
    {"CDSEst", "Häufigkeit", true, "N"},
    {"CDSKOS", "Häufigkeit", true, "T"},
    {"CDSKEZ", "Länge", true, "BV"},
    {"CDSEbw", "Länge", true, "xDI"},
    {"CDSEst", "Länge", true, "BSO BWSP HB HMNQ LQUELL LEN"},
    {"CDSVBE", "Länge", true, "LS BS M Z"},
    {"CDSVMU", "Länge", true, "L B Z M"},
    {"CDSVRI", "Länge", true, "LR BR HR DI DA"},
    {"CDSVSC", "Länge", true, "HR DI DA HF HS"},
    {"CDSEst", "Geschwindigkeit", true, "VMNQ"},
    {"CDSNet", "Beiwert", true, "PSIA cS cI cM"},
    {"CDSKEZ", "Beiwert", true, "B PQRT24 PSI PSIb PSInb PSIa PSIm"},
    {"CDSOma", "Beiwert", true, "BSB NH4 AFS CSB"},
    {"CDSEst", "Beiwert", true, "KST X"},
    {"CDSAEO", "Beiwert", true, "kB kD"},
    {"CDSHRU", "Beiwert", true, "CN"},
    {"CDSAEK", "Beiwert", true, "PSI B"},
    {"CDSVRI", "Beiwert", true, "SR AAUS A"},
    {"CDSTWGanglinie", "Beiwert", true,
     "H0 H1 H2 H3 H4 H5 H6 H7 H8 H9 H10 H11 H12 H13 H14 H15 H16 H17 H18 H19 H20 H21 H22 H23"},
    {"CDSFWGanglinie", "Beiwert", true, "H1 H2 H3 H4 H5 H6 H7 H8 H9 H10 H11 H12"},
    {"CDSNet", "Temperatur", true, "crT"},
    {"CDSKEZ", "Temperatur", true, "chT cgT"},
    {"CDSKlg", "Temperatur", true, "T"},
    {"CDSEst", "Temperatur", true, "T"},
};

// Whole-word match in a blank-separated list, so "R1" does not match "R10"; the last word has no
// trailing blank and ends the scan.
bool EnthaeltWort(std::string_view liste, std::string_view wort) {
  while (!liste.empty()) {
    const auto p = liste.find(' ');
    if (liste.substr(0, p) == wort) return true;
    if (p == std::string_view::npos) break;
    liste.remove_prefix(p + 1);
  }
  return false;
}

// A column named "ID" in any table is an identifier that may be negative and is checked before the
// list; a column not in the list gives null, so it gets neither an added bound nor a quantity
// name.
const TGroesse* Groesse(std::string_view tabelle, std::string_view spalte) {
  static constexpr TGroesse kKennung{"", "Kennung", false, "ID"};
  if (spalte == "ID") return &kKennung;
  for (const TGroesse& g : kGroessen)
    if (tabelle == g.Tabelle && EnthaeltWort(g.Spalten, spalte)) return &g;
  return nullptr;
}

// ---------------------------------------------------------------- reading

std::string_view Beschnitten(std::string_view s) {
  // Also strips line breaks, so text pasted with a trailing newline still reads.
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

bool Ziffer(char c) {
  return c >= '0' && c <= '9';
}

// The text in the form std::from_chars reads (digits, ".", exponent), or
// nullopt when it is no German number. punkt: read "." as the decimal
// point instead (to tell whether the point was meant as one).
std::optional<std::string> Normalform(std::string_view s, bool punkt) {
  // A leading plus is dropped, and a hyphen or the three-byte UTF-8 minus sign both become "-".
  std::string r;
  if (s.starts_with("+")) {
    s.remove_prefix(1);
  } else if (s.starts_with("-")) {
    s.remove_prefix(1);
    r += '-';
  } else if (s.starts_with("\xE2\x88\x92")) {  // U+2212 MINUS SIGN
    s.remove_prefix(3);
    r += '-';
  }
  const char komma = punkt ? '.' : ',';
  // Whole part: digits, in groups of three after a thousands point.
  size_t i = 0, gruppe = 0, ziffern = 0;
  bool gruppiert = false;
  // With punkt false each point closes a digit group: the first group may have 1 to 3 digits,
  // every later one exactly 3. "1.234,5" gives "1234.5"; "12.34" and "1234.567" are refused. With
  // punkt true the point is not consumed here and ends the whole part.
  for (; i < s.size(); ++i) {
    if (Ziffer(s[i])) {
      r += s[i];
      ++gruppe;
      ++ziffern;
    } else if (!punkt && s[i] == '.') {
      if (gruppe == 0 || (gruppiert ? gruppe != 3 : gruppe > 3)) return std::nullopt;
      gruppiert = true;
      gruppe = 0;
    } else {
      break;
    }
  }
  // The group after the last thousands point must be complete too, so "1.23" is refused.
  if (gruppiert && gruppe != 3) return std::nullopt;
  if (i < s.size() && s[i] == komma) {
    r += '.';
    for (++i; i < s.size() && Ziffer(s[i]); ++i, ++ziffern) r += s[i];
  }
  // A sign or a decimal comma alone has no digits and is refused.
  if (ziffern == 0) return std::nullopt;
  // An exponent needs at least one digit after its optional sign: "1,5e3" gives "1.5e3", while
  // "1e" is refused.
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    r += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) r += s[i++];
    const size_t anfang = i;
    for (; i < s.size() && Ziffer(s[i]); ++i) r += s[i];
    if (i == anfang) return std::nullopt;
  }
  // Anything left over, such as a second comma or a unit, makes the text no number.
  if (i != s.size()) return std::nullopt;
  return r;
}

// Out-of-range text such as "1e400" makes from_chars fail, and any non-finite result is refused as
// well.
std::optional<double> Endlich(const std::string& normal) {
  double v = 0;
  const auto [p, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), v);
  if (ec != std::errc() || p != normal.data() + normal.size() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

std::string Zitiert(std::string_view s) {
  return "\xE2\x80\x9E" + std::string(s) + "\xE2\x80\x9C";  // „…“
}

TZahlEingabe Abgelehnt(TEingabeFehler art, std::string meldung) {
  TZahlEingabe r;
  r.Fehler = art;
  r.Meldung = std::move(meldung);
  return r;
}

// Successful results pass unchanged; only the messages of refused ones get the label.
TZahlEingabe MitLabel(TZahlEingabe r, const TFeldBeschreibung& f) {
  if (!r.Ok()) r.Meldung = f.Label + ": " + r.Meldung;
  return r;
}

}  // namespace

TZahlEingabe LiesZahlDeutsch(std::string_view text) {
  const std::string_view s = Beschnitten(text);
  if (s.empty()) return Abgelehnt(TEingabeFehler::Leer, "Bitte geben Sie eine Zahl ein.");
  // A valid form that cannot be held as a finite double is reported as too large.
  if (const auto n = Normalform(s, false)) {
    if (const auto v = Endlich(*n)) {
      TZahlEingabe r;
      r.Wert = *v;
      return r;
    }
    return Abgelehnt(TEingabeFehler::KeineZahl, Zitiert(s) + " ist als Zahl zu groß.");
  }
  // A point where the decimal comma belongs ("1.5"): say how to write it.
  if (s.find(',') == std::string_view::npos && s.find('.') == s.rfind('.'))
    if (const auto n = Normalform(s, true); n && Endlich(*n)) {
      // Reached only for text with no comma and at most one point that reads as a number with a
      // decimal point, such as "1.5"; the hint then shows "1,5". "1.500" never gets here, since
      // the first reading took it as 1500.
      std::string komma(s);
      komma[komma.find('.')] = ',';
      return Abgelehnt(TEingabeFehler::Dezimalpunkt,
                       Zitiert(s) +
                           " ist keine gültige Zahl: Dezimalstellen werden mit Komma "
                           "geschrieben (" +
                           komma + "), der Punkt trennt Tausender (1.500).");
    }
  // Everything else, including letters or a second comma, is no number.
  return Abgelehnt(TEingabeFehler::KeineZahl, Zitiert(s) + " ist keine Zahl.");
}

// Non-finite values are left to ZahlText; otherwise the fewest decimals from 0 to 16 whose text
// LiesZahlDeutsch reads back to exactly v win.
std::string ZahlDeutsch(double v) {
  if (!std::isfinite(v)) return ZahlText(v, 0);
  for (int n = 0; n < 17; ++n) {
    const std::string s = ZahlText(v, n);
    const auto z = LiesZahlDeutsch(s);
    if (z.Ok() && *z.Wert == v) return s;
  }
  // Very small: with an exponent ("1,5e-20"), as few digits as read back.
  std::string r;
  // Falls back to %g with 1 to 17 significant digits, point replaced by comma, stopping at the
  // first text that reads back: 1.5e-20 gives "1,5e-20" at two digits. If none reads back, the
  // 17-digit text is returned.
  for (int stellen = 1; stellen <= 17; ++stellen) {
    char b[40];
    std::snprintf(b, sizeof b, "%.*g", stellen, v);
    r = b;
    for (char& c : r)
      if (c == '.') c = ',';
    const auto z = LiesZahlDeutsch(r);
    if (z.Ok() && *z.Wert == v) break;
  }
  return r;
}

bool NichtNegativ(std::string_view tabelle, std::string_view spalte) {
  const TGroesse* g = Groesse(tabelle, spalte);
  return g && g->NichtNegativ;
}

std::string GroesseVon(std::string_view tabelle, std::string_view spalte) {
  const TGroesse* g = Groesse(tabelle, spalte);
  return g ? g->Art : "";
}

TZulaessig ZulaessigerBereich(const TFeldBeschreibung& f) {
  TZulaessig b{f.Min, f.Max};
  // Only an absent lower bound is replaced; a field's own bound, even a negative one, is kept, and
  // Max is never changed.
  if (!b.Min && NichtNegativ(f.Tabelle, f.Spalte)) b.Min = 0.0;
  return b;
}

std::string BereichText(const TFeldBeschreibung& f) {
  const TZulaessig b = ZulaessigerBereich(f);
  std::string r;
  // Without any bound the text is empty and no unit is appended; the unit is also left out when it
  // is empty or "-".
  if (b.Min && b.Max)
    r = ZahlDeutsch(*b.Min) + " \xE2\x80\xA6 " + ZahlDeutsch(*b.Max);  // …
  else if (b.Max)
    r = "bis " + ZahlDeutsch(*b.Max);
  else if (b.Min)
    r = "ab " + ZahlDeutsch(*b.Min);
  else
    return r;
  if (!f.Einheit.empty() && f.Einheit != "-") r += " " + f.Einheit;
  return r;
}

TZahlEingabe PruefeBereich(const TFeldBeschreibung& f, double wert) {
  if (!std::isfinite(wert))
    return MitLabel(Abgelehnt(TEingabeFehler::KeineZahl, ZahlDeutsch(wert) + " ist keine Zahl."),
                    f);
  // Checked before the range, so 2,5 in an Integer column is refused as not whole even when it
  // also lies out of range.
  if (f.Typ == TFeldTyp::Integer && wert != std::trunc(wert))
    return MitLabel(
        Abgelehnt(TEingabeFehler::KeineGanzzahl, ZahlDeutsch(wert) + " ist keine ganze Zahl."), f);
  const TZulaessig b = ZulaessigerBereich(f);
  // Whole numbers are stored in 32 bits.
  const bool ganz = f.Typ == TFeldTyp::Integer;
  // For Float columns the limits are infinite, and a finite value never exceeds them.
  const double unten = ganz ? std::numeric_limits<int32_t>::min() : -HUGE_VAL;
  const double oben = ganz ? std::numeric_limits<int32_t>::max() : HUGE_VAL;
  if ((b.Min && wert < *b.Min) || (b.Max && wert > *b.Max) || wert < unten || wert > oben) {
    std::string bereich = BereichText(f);
    // BereichText is empty only when there are no bounds, which here means an Integer value
    // outside the 32-bit range, so the message names those limits.
    if (bereich.empty()) bereich = ZahlDeutsch(unten) + " \xE2\x80\xA6 " + ZahlDeutsch(oben);
    return MitLabel(
        Abgelehnt(TEingabeFehler::AusserhalbBereich,
                  ZahlDeutsch(wert) + " liegt außerhalb des zulässigen Bereichs " + bereich + "."),
        f);
  }
  TZahlEingabe r;
  r.Wert = wert;
  return r;
}

// Parse errors and range errors both come back with the field's label in front.
TZahlEingabe LiesFeldwert(const TFeldBeschreibung& f, std::string_view text) {
  const TZahlEingabe z = LiesZahlDeutsch(text);
  if (!z.Ok()) return MitLabel(z, f);
  return PruefeBereich(f, *z.Wert);
}

}  // namespace t21
