/*
 * Writes the verification of every element in the model's flow order. Nachweis gives each
 * element's record, which is rendered as an aligned text block, as long-form TSV rows or as one
 * JSON object. kSpalten drives the flow and concentration columns in all three formats, so a
 * column added there appears in each of them. kQr and kAnzahlQr give the rain-runoff rates that
 * index the per-rate arrays. The JSON is assembled by hand, so every separator depends on the
 * first-item checks in the loops.
 */
#include "cli/ausgabe.h"

#include <cmath>
#include <cstdio>
#include <iomanip>

#include "model/format.h"
#include "model/nachweis.h"

namespace t21 {

// Leaves f unchanged and returns false for any other spelling, including other case such as
// "JSON".
bool FormatAusText(const std::string& s, Format& f) {
  if (s == "text")
    f = Format::Text;
  else if (s == "tsv")
    f = Format::Tsv;
  else if (s == "json")
    f = Format::Json;
  else
    return false;
  return true;
}

namespace {

// One output column: the label and unit of the text header, the decimals used in text output, and
// a function taking the value from a TParameter. The lambdas in kSpalten capture nothing, so they
// convert to this plain function pointer.
struct Spalte {
  const char* name;
  const char* einheit;
  int nachkomma;
  double (*wert)(const TParameter&);
};

const Spalte kSpalten[] = {
    {"Q", "l/s", 1, [](const TParameter& p) { return p.Q; }},
    {"BSB5", "mg/l", 2, [](const TParameter& p) { return p.cBSB(); }},
    {"NH4-N", "mg/l", 2, [](const TParameter& p) { return p.cNH4(); }},
    {"AFS63", "mg/l", 0, [](const TParameter& p) { return p.cAFS(); }},
    {"CSB", "mg/l", 0, [](const TParameter& p) { return p.cCSB(); }},
    {"pH", "-", 2, [](const TParameter& p) { return p.cPH(); }},
    {"ALK", "mmol/l", 2, [](const TParameter& p) { return p.cALK(); }},
    {"DO2", "mg/l", 2, [](const TParameter& p) { return p.cDO2(); }},
};

std::string QrText(int i) {
  // The rate at index 1 is printed with one decimal, every other rate with none.
  return ZahlText(kQr[static_cast<size_t>(i)], i == 1 ? 1 : 0);
}

}  // namespace

namespace {

// s padded with blanks to `breite` characters (UTF-8 counted by code point).
std::string Links(const std::string& s, size_t breite) {
  size_t n = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. For example,
  // "Überläufe" is 11 bytes but counts as 9.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  // A string already as wide as breite or wider still gets one blank, so neighbouring columns
  // never touch. For example, 50 code points with breite 44 give 51 characters.
  return n >= breite ? s + ' ' : s + std::string(breite - n, ' ');
}

void TextTabelle(const char* titel, const TParameterArray& a, std::ostream& out) {
  out << "  " << titel << '\n';
  out << "  " << std::setw(6) << "qr";
  for (const auto& s : kSpalten) out << std::setw(11) << s.name;
  out << "\n  " << std::setw(6) << "l/s*ha";
  for (const auto& s : kSpalten) out << std::setw(11) << s.einheit;
  out << '\n';
  // Each of the kAnzahlQr rows pairs the rate kQr[i] with a[i], so a must hold at least kAnzahlQr
  // entries.
  for (int i = 0; i < kAnzahlQr; ++i) {
    out << "  " << std::setw(6) << QrText(i);
    for (const auto& s : kSpalten) out << std::setw(11) << ZahlText(s.wert(a[i]), s.nachkomma);
    out << '\n';
  }
}

// A row "  meaning  symbol  value unit" with the value right-aligned.
void TextWert(const TNachweisWert& w, std::ostream& out) {
  out << "    " << Links(w.Bezeichnung, 44) << Links(w.Name, 12) << std::setw(16)
      << ZahlText(w.Wert, w.Nachkomma) << ' ' << w.Einheit << '\n';
}

void SchreibeText(const TElementNachweis& n, std::ostream& out) {
  out << n.Name << " (" << n.Typ << ")\n";
  TextTabelle("Zufluss", n.Zufluss, out);
  TextTabelle("Abfluss", n.Abfluss, out);
  out << "  Summen" << std::setw(64) << "Zulauf" << std::setw(16) << "Ablauf" << '\n';
  for (const auto& z : n.Summen)
    out << "    " << Links(z.Bezeichnung, 44) << Links(z.Name, 12) << std::setw(16)
        << ZahlText(z.Zulauf, z.Nachkomma) << std::setw(16) << ZahlText(z.Ablauf, z.Nachkomma)
        << ' ' << z.Einheit << '\n';
  if (!n.Bemessung.empty()) {
    out << "  Bemessung\n";
    for (const auto& w : n.Bemessung) TextWert(w, out);
  }
  if (!n.Bemessungsliste.empty()) {
    out << "  Bemessungsliste\n";
    for (const auto& z : n.Bemessungsliste) {
      // An entry with neither size nor value is a heading and is printed alone, without padding.
      if (z.Groesse.empty() && z.Wert.empty()) {
        out << "    " << z.Bezeichner << '\n';
        continue;
      }
      out << "    " << Links(z.Bezeichner, 56) << Links(z.Groesse, 16) << std::setw(14) << z.Wert
          << ' ' << z.Dimension << '\n';
    }
  }
  if (n.MitUeberlauf) {
    // setw counts bytes, and "Q KÜ" has 5 bytes for 4 visible characters. Width 13 therefore shows
    // 12 columns and lines up with the values written at width 12.
    out << "  Überläufe\n  " << std::setw(6) << "qr" << std::setw(13) << "Q KÜ" << std::setw(13)
        << "Q BÜ" << '\n';
    for (int i = 0; i < kAnzahlQr; ++i)
      out << "  " << std::setw(6) << QrText(i) << std::setw(12)
          << ZahlText(n.QKUE[static_cast<size_t>(i)], 2) << std::setw(12)
          << ZahlText(n.QBUE[static_cast<size_t>(i)], 2) << '\n';
  }
  for (const auto& p : n.Pruefungen) {
    out << "  " << p.Bezeichnung << ": " << (p.Erfuellt ? "erfüllt" : "nicht erfüllt") << '\n';
    for (const auto& w : p.Werte) TextWert(w, out);
  }
  if (!n.Gewaesser.empty()) {
    out << "  Gewässer\n  " << std::setw(6) << "qr";
    // Header names and units come from the first rate's entries only. Every rate's Gewaesser row
    // is thus printed as if it held the same quantities in the same order, and rows 0 to
    // kAnzahlQr-1 are read.
    for (const auto& w : n.Gewaesser.front()) out << std::setw(10) << w.Name;
    out << "\n  " << std::setw(6) << "l/s*ha";
    for (const auto& w : n.Gewaesser.front()) out << std::setw(10) << w.Einheit;
    out << '\n';
    for (int i = 0; i < kAnzahlQr; ++i) {
      out << "  " << std::setw(6) << QrText(i);
      for (const auto& w : n.Gewaesser[static_cast<size_t>(i)])
        out << std::setw(10) << ZahlText(w.Wert, w.Nachkomma);
      out << '\n';
    }
  }
  for (const auto& h : n.Hinweise) out << "  Hinweis: " << h << '\n';
  out << '\n';
}

void JsonTabelle(const TParameterArray& a, std::ostream& out) {
  out << '[';
  for (int i = 0; i < kAnzahlQr; ++i) {
    out << (i ? "," : "") << "{\"qr\":" << JsonZahl(kQr[static_cast<size_t>(i)]);
    for (const auto& s : kSpalten) out << ",\"" << s.name << "\":" << JsonZahl(s.wert(a[i]));
    out << '}';
  }
  out << ']';
}

void JsonWerte(const std::vector<TNachweisWert>& werte, std::ostream& out) {
  for (size_t k = 0; k < werte.size(); ++k)
    out << (k ? "," : "") << JsonText(werte[k].Name) << ':' << JsonZahl(werte[k].Wert);
}

void SchreibeJson(const TElementNachweis& n, std::ostream& out) {
  out << "{\"name\":" << JsonText(n.Name) << ",\"typ\":" << JsonText(n.Typ) << ",\"zufluss\":";
  JsonTabelle(n.Zufluss, out);
  out << ",\"abfluss\":";
  JsonTabelle(n.Abfluss, out);
  // Two passes write "summen":{"zulauf":{...},"ablauf":{...}}. The first pass opens the summen
  // object, and the closing "}}" of the second pass ends both.
  for (const bool zulauf : {true, false}) {
    out << (zulauf ? ",\"summen\":{\"zulauf\":{" : ",\"ablauf\":{");
    for (size_t k = 0; k < n.Summen.size(); ++k)
      out << (k ? "," : "") << JsonText(n.Summen[k].Name) << ':'
          << JsonZahl(zulauf ? n.Summen[k].Zulauf : n.Summen[k].Ablauf);
    out << (zulauf ? "}" : "}}");
  }
  if (!n.Bemessung.empty()) {
    out << ",\"bemessung\":{";
    JsonWerte(n.Bemessung, out);
    out << '}';
  }
  if (!n.Bemessungsliste.empty()) {
    out << ",\"bemessungsliste\":[";
    for (size_t k = 0; k < n.Bemessungsliste.size(); ++k) {
      const auto& z = n.Bemessungsliste[k];
      out << (k ? "," : "") << "{\"bezeichner\":" << JsonText(z.Bezeichner)
          << ",\"groesse\":" << JsonText(z.Groesse) << ",\"wert\":" << JsonText(z.Wert)
          << ",\"dimension\":" << JsonText(z.Dimension) << '}';
    }
    out << ']';
  }
  if (n.MitUeberlauf) {
    out << ",\"ueberlauf\":[";
    for (int i = 0; i < kAnzahlQr; ++i)
      out << (i ? "," : "") << "{\"qr\":" << JsonZahl(kQr[static_cast<size_t>(i)])
          << ",\"QKUE\":" << JsonZahl(n.QKUE[static_cast<size_t>(i)])
          << ",\"QBUE\":" << JsonZahl(n.QBUE[static_cast<size_t>(i)]) << '}';
    out << ']';
  }
  if (!n.Pruefungen.empty()) {
    out << ",\"pruefungen\":{";
    for (size_t k = 0; k < n.Pruefungen.size(); ++k) {
      const auto& p = n.Pruefungen[k];
      out << (k ? "," : "") << JsonText(p.Name)
          << ":{\"erfuellt\":" << (p.Erfuellt ? "true" : "false") << ',';
      JsonWerte(p.Werte, out);
      out << '}';
    }
    out << '}';
  }
  if (!n.Gewaesser.empty()) {
    out << ",\"gewaesser\":[";
    for (int i = 0; i < kAnzahlQr; ++i) {
      out << (i ? "," : "") << "{\"qr\":" << JsonZahl(kQr[static_cast<size_t>(i)]) << ',';
      const auto& g = n.Gewaesser[static_cast<size_t>(i)];
      // The row is copied into a vector because JsonWerte takes one; only begin and end of g are
      // used.
      JsonWerte(std::vector<TNachweisWert>(g.begin(), g.end()), out);
      out << '}';
    }
    out << ']';
  }
  out << ",\"hinweise\":[";
  for (size_t k = 0; k < n.Hinweise.size(); ++k) out << (k ? "," : "") << JsonText(n.Hinweise[k]);
  out << "]}";
}

// Long form: one value a row.
void SchreibeTsv(const TElementNachweis& n, std::ostream& out) {
  // Every row repeats the element's name and type, so the rows of all elements form one table
  // under the header written by SchreibeVerifikation.
  auto zeile = [&](const char* block, const std::string& groesse, const std::string& qr,
                   const std::string& wert) {
    out << n.Name << '\t' << n.Typ << '\t' << block << '\t' << groesse << '\t' << qr << '\t' << wert
        << '\n';
  };
  auto qr = [](int i) { return JsonZahl(kQr[static_cast<size_t>(i)]); };
  for (const bool zu : {true, false})
    for (int i = 0; i < kAnzahlQr; ++i)
      for (const auto& s : kSpalten)
        zeile(zu ? "zufluss" : "abfluss", s.name, qr(i),
              JsonZahl(s.wert(zu ? n.Zufluss[i] : n.Abfluss[i])));
  for (const auto& z : n.Summen) zeile("summen.zulauf", z.Name, "", JsonZahl(z.Zulauf));
  for (const auto& z : n.Summen) zeile("summen.ablauf", z.Name, "", JsonZahl(z.Ablauf));
  for (const auto& w : n.Bemessung) zeile("bemessung", w.Name, "", JsonZahl(w.Wert));
  // Headings (empty size) are left out, and the value goes out as its text unchanged.
  for (const auto& z : n.Bemessungsliste)
    if (!z.Groesse.empty()) zeile("bemessungsliste", z.Groesse, "", z.Wert);
  if (n.MitUeberlauf)
    for (int i = 0; i < kAnzahlQr; ++i) {
      zeile("ueberlauf", "QKUE", qr(i), JsonZahl(n.QKUE[static_cast<size_t>(i)]));
      zeile("ueberlauf", "QBUE", qr(i), JsonZahl(n.QBUE[static_cast<size_t>(i)]));
    }
  for (const auto& p : n.Pruefungen) {
    const std::string block = "pruefungen." + p.Name;
    zeile(block.c_str(), "erfuellt", "", p.Erfuellt ? "1" : "0");
    for (const auto& w : p.Werte) zeile(block.c_str(), w.Name, "", JsonZahl(w.Wert));
  }
  // Unlike text and JSON, this loop uses the actual size of Gewaesser, so an empty list gives no
  // rows.
  for (size_t i = 0; i < n.Gewaesser.size(); ++i)
    for (const auto& w : n.Gewaesser[i])
      zeile("gewaesser", w.Name, qr(static_cast<int>(i)), JsonZahl(w.Wert));
  for (const auto& h : n.Hinweise) zeile("hinweise", "", "", h);
}

}  // namespace

// Returns how many elements have at least one Hinweis. For JSON, the elements are wrapped in
// {"elemente":[...]}, each element starts on a new line, and all but the first are preceded by a
// comma.
int SchreibeVerifikation(TM3Model& m, Format f, std::ostream& out) {
  const auto reihe = m.Fliessreihenfolge();
  int mitMeldungen = 0;
  if (f == Format::Json) out << "{\"elemente\":[";
  if (f == Format::Tsv) out << "ELEMENT\tTYP\tBLOCK\tGROESSE\tQR\tWERT\n";
  bool erstes = true;
  for (TCadShape* shape : reihe) {
    // Nachweis receives the non-const model, since building the record gathers the element's
    // inflow.
    const TElementNachweis n = Nachweis(m, shape);
    if (!n.Hinweise.empty()) ++mitMeldungen;
    switch (f) {
      case Format::Text:
        SchreibeText(n, out);
        break;
      case Format::Tsv:
        SchreibeTsv(n, out);
        break;
      case Format::Json:
        out << (erstes ? "" : ",") << '\n';
        SchreibeJson(n, out);
        break;
    }
    erstes = false;
  }
  if (f == Format::Json) out << "\n]}\n";
  return mitMeldungen;
}

}  // namespace t21
