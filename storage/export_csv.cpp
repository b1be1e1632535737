/*
 * Turns the model's elements into tab-separated text and formats numbers and dates for it. Each
 * element's row goes into the section of its kind, titled by kCSVTitel. The element also gets a
 * summary row in the element list, one load row per rain rate and, for kinds derived from TKEZ,
 * one row per sub-area. Zeile joins values and formats them through a TZahlenformat, which
 * ZahlenformatAus derives from the locale variables. TabellenText writes any table in the same
 * style.
 */
#include "storage/export_csv.h"

#include <langinfo.h>
#include <locale.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "model/datum.h"
#include "model/elementarten.h"
#include "model/elements.h"
#include "storage/felder.h"
#include "storage/tabelle.h"

namespace t21 {

// The index is the section number: 0 is the element list, 1 to 9 are the numbers CSVArt hands out,
// 10 holds the loads, 11 the rain intensities and 12 the sub-areas; CreateCSVFile opens every
// section with a line " " and this title.
const std::array<const char*, kCSVAbschnitte> kCSVTitel = {
    "Elemente",
    "geschlossenes Siedlungsgebiet",
    "Netze",
    "Regenüberlaufbecken",
    "Regenüberläufe",
    "Regenklärbecken",
    "Kläranlagen",
    "ortspez. Maßnahme",
    "Einleitungen",
    "Connectoren",
    "Frachten und Konzentrationen",
    "Regenspenden",
    "Teilflächen",
};

namespace {

// A line of values joined by the separator.
class Zeile {
 public:
  // FZ only refers to the caller's separator, so that text must outlive the Zeile; FF is used for
  // every number written through Zahl.
  explicit Zeile(std::string_view z, const TZahlenformat& f = TZahlenformat::Dezimalpunkt())
      : FZ(z), FF(f) {}
  // The separator goes before every value but the first, so Text("a").Text("b") with a tab gives
  // "a\tb" and no trailing separator.
  Zeile& Text(std::string_view t) {
    if (!FErster) FText += FZ;
    FErster = false;
    FText += t;
    return *this;
  }
  Zeile& Zahl(double v) { return Text(CSVZahl(v, FF)); }
  Zeile& Zahlen(std::initializer_list<double> l) {
    for (double v : l) Zahl(v);
    return *this;
  }
  Zeile& Ganz(long long v) { return Text(std::to_string(v)); }
  // A value of an element's description: numbers, integers, switches, texts.
  Zeile& Wert(const TWert& w) {
    if (const auto* d = std::get_if<double>(&w)) return Zahl(*d);
    if (const auto* i = std::get_if<int32_t>(&w)) return Ganz(*i);
    if (const auto* b = std::get_if<bool>(&w)) return Bool(*b);
    return Text(AlsText(w));
  }
  Zeile& Bool(bool b) { return Text(CSVBool(b)); }
  Zeile& Texte(std::initializer_list<const char*> l) {
    for (const char* t : l) Text(t);
    return *this;
  }
  const std::string& Str() const { return FText; }

 private:
  std::string_view FZ;
  TZahlenformat FF;
  std::string FText;
  bool FErster = true;
};

// Header names are plain texts, so the line's number format never applies here.
std::string Kopf(std::string_view z, std::initializer_list<const char*> namen) {
  return Zeile(z).Texte(namen).Str();
}

// The 18 durations in the order of the rain intensities; CreateCSVFile pairs entry d with
// Spenden.values[d + 1].
constexpr const char* kDauerstufenText[18] = {
    "5 min", "10 min", "15 min", "20 min", "30 min", "45 min", "60 min", "90 min", "120 min",
    "3 h",   "4 h",    "6 h",    "9 h",    "12 h",   "18 h",   "24 h",   "48 h",   "72 h"};

}  // namespace

std::string CSVZahl(double v) {
  return CSVZahl(v, TZahlenformat::Dezimalpunkt());
}

// NaN, infinities and zero get fixed words; any other value is written with up to 15 significant
// digits in the general form, and its decimal point is replaced by f.Dezimal.
std::string CSVZahl(double v, const TZahlenformat& f) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  // -0 compares equal to 0, so it is written as "0" rather than "-0".
  if (v == 0) return "0";  // also -0
  char b[64];
  const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::general, 15);
  std::string s(b, r.ptr);
  // Exponent as "E-5" / "E20": upper case, no plus sign, no leading zeros.
  const auto e = s.find('e');
  // Example: 1.5e-05 comes out of to_chars as "1.5e-05" and leaves here as "1.5E-5", while 1e+20
  // becomes "1E20"; with a decimal comma the first turns into "1,5E-5".
  if (e != std::string::npos) {
    std::string mantisse = s.substr(0, e);
    std::string exp = s.substr(e + 1);
    std::string vorzeichen;
    if (!exp.empty() && (exp[0] == '+' || exp[0] == '-')) {
      if (exp[0] == '-') vorzeichen = "-";
      exp.erase(0, 1);
    }
    while (exp.size() > 1 && exp[0] == '0') exp.erase(0, 1);
    s = mantisse + "E" + vorzeichen + exp;
  }
  if (const auto p = s.find('.'); p != std::string::npos) s.replace(p, 1, f.Dezimal);
  return s;
}

// True is written as -1 and false as 0.
std::string CSVBool(bool b) {
  return b ? "-1" : "0";
}

std::string CSVDatum(double d) {
  return CSVDatum(d, TZahlenformat::Dezimalpunkt());
}

// The pattern is read in runs of one letter. A run of d or M of length two or more pads to two
// digits, so day 5 gives "05" for "dd" and "5" for "d". A run of y shorter than four gives the
// year's last two digits. Every other character is copied as often as it repeats.
std::string CSVDatum(double d, const TZahlenformat& f) {
  const TDatumTeile t = DecodeDateTime(d);
  auto zwei = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  std::string r;
  const std::string& m = f.Datum;
  for (size_t i = 0; i < m.size();) {
    size_t n = 1;
    while (i + n < m.size() && m[i + n] == m[i]) ++n;
    const char c = m[i];
    if (c == 'd')
      r += n >= 2 ? zwei(t.Tag) : std::to_string(t.Tag);
    else if (c == 'M')
      r += n >= 2 ? zwei(t.Monat) : std::to_string(t.Monat);
    else if (c == 'y')
      r += n >= 4 ? std::to_string(t.Jahr) : zwei(t.Jahr % 100);
    else
      r.append(n, c);
    i += n;
  }
  return r;
}

namespace {

// A locale's short date pattern from the C library's date format
// ("%d.%m.%Y" → "dd.MM.yyyy"); empty for a conversion it does not know.
std::string DatumsmusterAus(const std::string& d) {
  std::string r;
  for (size_t i = 0; i < d.size(); ++i) {
    if (d[i] != '%') {
      r += d[i];
      continue;
    }
    if (++i == d.size()) return {};
    switch (d[i]) {
      case 'd':
        r += "dd";
        break;
      case 'e':
        r += "d";
        break;
      case 'm':
        r += "MM";
        break;
      case 'Y':
        r += "yyyy";
        break;
      case 'y':
        r += "yy";
        break;
      default:
        return {};
    }
  }
  return r;
}

bool Gesetzt(const char* v) {
  return v && *v;
}

// The locale named for a category: LC_ALL, then the category, then LANG.
std::string Gebietsschema(const char* lcAll, const char* kategorie, const char* lang) {
  if (Gesetzt(lcAll)) return lcAll;
  if (Gesetzt(kategorie)) return kategorie;
  if (Gesetzt(lang)) return lang;
  return {};
}

// An empty name, "C", "POSIX" or a name starting with "C." (such as C.UTF-8) is treated as no
// locale, and the lookup is skipped.
bool IstC(const std::string& n) {
  return n.empty() || n == "C" || n == "POSIX" || n.rfind("C.", 0) == 0;
}

}  // namespace

// The result starts as the German format. Only the decimal separator and the date pattern are
// replaced, and only when the named locale can be created and gives a non-empty answer. A locale
// that is missing or named as C therefore keeps the German defaults. Each value is read before its
// locale is freed.
TZahlenformat ZahlenformatAus(const char* lcAll, const char* lcNumeric, const char* lcTime,
                              const char* lang) {
  TZahlenformat f = TZahlenformat::Deutsch();
  const std::string zahlen = Gebietsschema(lcAll, lcNumeric, lang);
  if (!IstC(zahlen)) {
    if (locale_t l = newlocale(LC_NUMERIC_MASK, zahlen.c_str(), locale_t(0))) {
      const char* p = nl_langinfo_l(RADIXCHAR, l);
      if (p && *p) f.Dezimal = p;
      freelocale(l);
    }
  }
  const std::string zeit = Gebietsschema(lcAll, lcTime, lang);
  if (!IstC(zeit)) {
    if (locale_t l = newlocale(LC_TIME_MASK, zeit.c_str(), locale_t(0))) {
      const char* d = nl_langinfo_l(D_FMT, l);
      if (d) {
        if (const std::string m = DatumsmusterAus(d); !m.empty()) f.Datum = m;
      }
      freelocale(l);
    }
  }
  return f;
}

// The variables are passed as the environment holds them; any that is unset arrives as null and is
// skipped by Gebietsschema.
TZahlenformat ZahlenformatAusUmgebung() {
  return ZahlenformatAus(std::getenv("LC_ALL"), std::getenv("LC_NUMERIC"), std::getenv("LC_TIME"),
                         std::getenv("LANG"));
}

namespace {

// The section of the tabular text an element kind's row goes into and its
// class as the element list names it; section 0 and no class: the kind has
// no section of its own.
struct TCSVArt {
  int Abschnitt;
  const char* Klasse;
};

// CSVString casts to the kind's class by section number, so each section here must stay paired
// with only the kinds whose class it casts to (1 only with NET, 3 with RUB, 4 with RU, 5 with
// RKB).
TCSVArt CSVArt(const TElement& e) {
  const TElementArt* art = ElementArtVon(e.Typ());
  if (!art) return {0, ""};
  switch (art->Art) {
    using enum TElementTyp;
    case NET:
      return {1, "Siedlungsgebiet"};
    case KEM:
      return {2, "MW-Netz"};
    case KES:
      return {2, "SW-Netz"};
    case KER:
      return {2, "RW-Netz"};
    case RUB:
      return {3, "Regenüberlaufbecken"};
    case RU:
      return {4, "Regenüberlauf"};
    case RKB:
      return {5, "Regenklärbecken"};
    case KLG:
      return {6, "Kläranlage"};
    case OMA:
      return {7, "ortspez. Maßnahme"};
    case EST:
      return {8, "Einleitungsstelle"};
    case CON:
      return {9, "Connector"};
    default:
      return {0, ""};
  }
}

// The descriptor table whose values make a kind's row (sections 2 and 6 to
// 9, and the rain gauge without a section), "" for none.
const char* CSVTabelle(const TElement& e) {
  const TElementArt* art = ElementArtVon(e.Typ());
  if (!art) return "";
  switch (art->Art) {
    using enum TElementTyp;
    case KEM:
    case KES:
    case KER:
    case KLG:
    case OMA:
    case EST:
    case CON:
    case REG:
      return ArtFelder(art->Code())->Tabelle;
    default:
      return "";
  }
}

}  // namespace

int CSVAbschnitt(const TElement& e) {
  return CSVArt(e).Abschnitt;
}

std::string CSVKlasse(const TElement& e) {
  return CSVArt(e).Klasse;
}

// Each header must list its columns in the order CSVString writes them. Section 2 starts with the
// six CR values and three cDN values of the network, then the catchment table's own columns.
// Section 3 has 26 value columns after the name.
std::string CSVHeader(const TElement& e, std::string_view z) {
  switch (CSVAbschnitt(e)) {
    case 1:
      return Kopf(z, {"ELEMENT", "Nummer", "Name", "Variante", "Auftraggeber", "Datum", "HNA",
                      "PSIa", "ZEBEV"});
    case 2: {
      // The project's rain water, then the catchment's own values.
      Zeile r(z);
      r.Texte({"ELEMENT", "CR BSB5", "CR NH4-N", "CR AFS", "CR CSB", "CR pH", "CR ALK",
               "CR BSB5 (dN)", "CR NH4-N (dN)", "CR AFS (dN)"});
      for (const std::string& k : FelderCSVKopf(CSVTabelle(e))) r.Text(k);
      return r.Str();
    }
    case 3:
      return Kopf(z,
                  {"Element", "QD",    "QKRIT", "maxQKÜ", "VOLUMEN", "NEBENSCHLUSS", "E0",  "ct",
                   "cb",      "ce",    "ac",    "ah",     "n",       "Qr24",         "_qr", "_qt",
                   "af",      "QRE",   "QRMIN", "m",      "m_erf",   "xa",           "VS",  "V",
                   "QRKRIT",  "Rkrit", "VSMIN"});
    case 4:
      return Kopf(z, {"ELEMENT", "QD", "QKRIT", "ct", "m", "m_erf", "QRKRIT", "Rkrit", "QD_erf"});
    case 5:
      return Kopf(z, {"ELEMENT", "QD", "Qkrit", "maxQKÜ", "VOLUMEN", "NEBENSCHLUSS"});
    default: {
      // sections 6 to 9 and the rows of kinds without a section
      Zeile r(z);
      r.Text("ELEMENT");
      for (const std::string& k : FelderCSVKopf(CSVTabelle(e))) r.Text(k);
      return r.Str();
    }
  }
}

// The row starts with the first value and not with the element's name; CreateCSVFile puts the name
// and a separator in front of it.
std::string CSVString(const TElement& e, const TNET& netz, std::string_view z,
                      const TZahlenformat& f) {
  Zeile r(z, f);
  switch (CSVAbschnitt(e)) {
    case 1: {
      const auto& n = static_cast<const TNET&>(e);
      r.Text(n.Nummer).Text(n.Name()).Text(n.Variante).Text(n.Auftraggeber);
      r.Text(CSVDatum(n.Datum, f)).Zahl(n.HNA).Zahl(n.PSIa).Ganz(n.ZEBEV);
      break;
    }
    case 2: {
      const TParameter& cr = netz.CR;
      const TParameter& dn = netz.cDN;
      // These nine values come from the network passed in, not from the element, so every
      // catchment row repeats them.
      r.Zahlen({cr.BSB, cr.NH4, cr.AFS, cr.CSB, cr.PH, cr.ALK, dn.BSB, dn.NH4, dn.AFS});
      for (const TWert& w : FelderCSVWerte(e, CSVTabelle(e), netz)) r.Wert(w);
      break;
    }
    case 3: {
      // ac, QRMIN, Rkrit and VSMIN are set by no computation.
      const auto& b = static_cast<const TRUB&>(e);
      r.Zahlen({b.QD, b.QKRIT, b.MaxQKUE}).Ganz(b.Volumen).Bool(b.Nebenschluss);
      r.Zahlen({b.e0,    b.ctCSB, b.cbAFS, b.ceAFS, 0,        b.ah, b.n,
                b.QR,    b._qr,   b._qt24, b.af,    b.QRE,    0,    b.m,
                b.m_erf, b.xa,    b.VS,    b.Verf,  b.QRKRIT, 0,    0});
      break;
    }
    case 4: {
      const auto& u = static_cast<const TRU&>(e);
      r.Zahlen({u.QD, u.QKRIT, u.ct, u.m, u.m_erf, u.QRKRIT, u.Rkrit, u.QD_erf});
      break;
    }
    case 5: {
      const auto& k = static_cast<const TRKB&>(e);
      r.Zahlen({k.QD, k.QKRIT, k.MaxQKUE}).Ganz(k.Volumen).Bool(k.Nebenschluss);
      break;
    }
    default:
      // sections 6 to 9 and the rain gauge
      for (const TWert& w : FelderCSVWerte(e, CSVTabelle(e), netz)) r.Wert(w);
      break;
  }
  return r.Str();
}

// After ELEMENT, FOLGEELEMENT and KLASSE come 37 columns: CSVString writes 29 numbers, the street
// text and 7 more numbers.
std::string CSVHeader(const TSUM&, std::string_view z) {
  return Kopf(z,
              {"ELEMENT",  "FOLGEELEMENT", "KLASSE", "E",      "QHx",     "QGx",       "QSx",
               "QF",       "QTx",          "QH24",   "QG24",   "QS24",    "QT24",      "UQR",
               "QR",       "AE",           "AEb",    "Sum AE", "Sum AEb", "Sum AE M3", "Sum AEb M3",
               "NGm",      "Sum TF",       "l TF",   "QRT24",  "Sum QD",  "Sum V",     "CSB",
               "BSCSB",    "QT24 direkt",  "RW",     "HW",     "STRASSE", "fD",        "SUM AEb1",
               "SUM AEb2", "SUM AEb3",     "AU",     "AFS63r", "AFS63e"});
}

std::string CSVString(const TSUM& s, std::string_view z, const TZahlenformat& f) {
  Zeile r(z, f);
  // NGm and fD are written as weighted means: the summed products AExNG and SumAEbxfD times
  // Kehrwert of the summed areas SUMAE and SUMAEB.
  r.Zahlen({s.E,
            s.QH,
            s.QG,
            s.QS(),
            s.QF,
            s.QT(),
            s.QH24,
            s.QG24,
            s.QS24(),
            s.QT24(),
            s.UQR,
            s.QR,
            s.AE,
            s.AEB,
            s.SUMAE,
            s.SUMAEB,
            s.SUMAEM3,
            s.SUMAEBM3,
            Kehrwert(s.SUMAE) * s.AExNG,
            s.SUMTF,
            s.LTF,
            s.QRT24,
            s.SUMQD,
            s.SUMVerf,
            s.CSB,
            s.BSCSB,
            s.QT24DIREKT,
            s.RW,
            s.HW});
  r.Text(s.Strasse);
  r.Zahlen({Kehrwert(s.SUMAEB) * s.SumAEbxfD, s.SumAEb1, s.SumAEb2, s.SumAEb3, s.AU, s.AFS63r,
            s.AFS63e});
  return r.Str();
}

// The column qrab is not written by CSVString; CreateCSVFile puts the rain rate in front of the 11
// values.
std::string CSVHeader(const TParameter&, std::string_view z) {
  return Kopf(z, {"ELEMENT", "qrab", "Q", "BSB5", "NH4-N", "AFS63", "pH-WERT", "ALKALINITÄT", "CSB",
                  "c BSB5", "c NH4-N", "c AFS63", "c CSB"});
}

std::string CSVString(const TParameter& p, std::string_view z, const TZahlenformat& f) {
  return Zeile(z, f)
      .Zahlen({p.Q, p.BSB, p.NH4, p.AFS, p.cPH(), p.cALK(), p.CSB, p.cBSB(), p.cNH4(), p.cAFS(),
               p.cCSB()})
      .Str();
}

std::string CSVHeader(const TSpenden&, std::string_view z) {
  return Kopf(z, {"Dauerstufe", "Regenspende"});
}

// The text has 13 sections in the order of kCSVTitel. Each starts with " " and its title, and its
// header comes before its first row. A section that gets no rows keeps only those two lines. The
// rain intensities are always written with their header.
std::string CreateCSVFile(const TM3Model& m, const TZahlenformat& f) {
  // The separator is fixed as a tab; the number format only changes decimal separators and dates.
  const std::string_view z = "\t";
  std::array<std::vector<std::string>, kCSVAbschnitte> teil;
  std::array<bool, kCSVAbschnitte> kopf;
  kopf.fill(true);
  for (int s = 0; s < kCSVAbschnitte; ++s)
    teil[static_cast<size_t>(s)] = {" ", kCSVTitel[static_cast<size_t>(s)]};
  auto& elemente = teil[0];
  auto& frachten = teil[10];
  auto& flaechen = teil[12];
  const TNET& netz = m.Netz();

  // Shapes without an element are skipped. Every other shape adds one row to its section, one to
  // the element list and kAnzahlQr rows to the loads.
  for (int i = 0; i < m.Count(); ++i) {
    const TCadShape* shape = m.GetNode(i);
    const TElement* e = TM3Model::ElementOf(shape);
    if (!e) continue;
    const std::string& name = shape->Name;
    const int s = CSVAbschnitt(*e);
    auto& ziel = teil[static_cast<size_t>(s)];
    if (kopf[static_cast<size_t>(s)]) {
      ziel.push_back(CSVHeader(*e, z));
      kopf[static_cast<size_t>(s)] = false;
    }
    ziel.push_back(name + std::string(z) + CSVString(*e, netz, z, f));

    if (kopf[0]) {
      elemente.push_back(CSVHeader(e->SUM, z));
      kopf[0] = false;
    }
    // The following element is the parent shape's name, or "-" for a shape without a parent.
    const std::string folge = shape->Parent() ? shape->Parent()->Name : "-";
    elemente.push_back(name + std::string(z) + folge + std::string(z) + CSVKlasse(*e) +
                       std::string(z) + CSVString(e->SUM, z, f));

    if (kopf[10]) {
      frachten.push_back(CSVHeader(e->AB[0], z));
      kopf[10] = false;
    }
    // One load row per rain rate: rate q is written from kQr[q] as qrab, followed by the element's
    // AB[q].
    for (int q = 0; q < kAnzahlQr; ++q)
      frachten.push_back(name + std::string(z) + CSVZahl(kQr[static_cast<size_t>(q)], f) +
                         std::string(z) + CSVString(e->AB[q], z, f));

    if (const auto* k = dynamic_cast<const TKEZ*>(e)) {
      if (kopf[12]) {
        flaechen.push_back(
            Kopf(z, {"Element", "Bezeichnung", "AE", "B", "fD", "AEb", "Kategorie"}));
        kopf[12] = false;
      }
      for (const TAE& a : k->AEs.Liste)
        flaechen.push_back(Zeile(z, f)
                               .Text(name)
                               .Text(a.Bezeichnung)
                               .Zahl(a.AE)
                               .Ganz(a.B)
                               .Zahl(a.fD)
                               .Zahl(a.AEb)
                               .Ganz(a.Kategorie)
                               .Str());
    }
  }

  auto& spenden = teil[11];
  spenden.push_back(CSVHeader(netz.Spenden, z));
  // Entry 0 of Spenden.values is not written; the 18 rows use entries 1 to 18.
  for (size_t d = 0; d < 18; ++d)
    spenden.push_back(std::string(kDauerstufenText[d]) + std::string(z) +
                      CSVZahl(netz.Spenden.values[d + 1], f));

  std::string text;
  bool erste = true;
  // Lines are joined by CR LF with none after the last; SaveToCSV appends the final one.
  for (const auto& a : teil)
    for (const auto& zeile : a) {
      if (!erste) text += "\r\n";
      erste = false;
      text += zeile;
    }
  return text;
}

bool SaveToCSV(const TM3Model& m, const std::string& datei, std::string& fehler,
               const TZahlenformat& f) {
  // The text is written through SchreibeDateiAtomar, and fehler carries its message when that
  // fails.
  const std::string text = CreateCSVFile(m, f) + "\r\n";
  return SchreibeDateiAtomar(datei, text, fehler);
}

// The header uses each column's Label, or its Name when the label is empty. Booleans are written
// as "True"/"False", unlike CSVBool's -1/0. Each row starts after a CR LF, so the text has no
// trailing line break.
std::string TabellenText(const TTabelle& t, const TZahlenformat& f) {
  const auto& felder = t.Schema().Felder;
  auto wert = [&](const TFeld& feld, const TWert& w) -> std::string {
    switch (feld.Typ) {
      case TFeldTyp::Float:
        return CSVZahl(AlsZahl(w), f);
      case TFeldTyp::Date:
        return CSVDatum(AlsZahl(w), f);
      case TFeldTyp::Integer:
        return std::to_string(AlsGanzzahl(w));
      case TFeldTyp::Boolean:
        return AlsBool(w) ? "True" : "False";
      default:
        return AlsText(w);
    }
  };
  std::string r;
  for (size_t s = 0; s < felder.size(); ++s)
    r += (s ? "\t" : "") + (felder[s].Label.empty() ? felder[s].Name : felder[s].Label);
  for (int z = 0; z < t.Anzahl(); ++z) {
    r += "\r\n";
    for (int s = 0; s < t.Spalten(); ++s) {
      const TFeld& feld = felder[static_cast<size_t>(s)];
      const TWert& w = t.Wert(z, s);
      if (IstNull(w) || feld.Typ == TFeldTyp::Nested) continue;
      r += wert(feld, w);
      if (s + 1 < t.Spalten()) r += '\t';
    }
  }
  return r;
}

}  // namespace t21
