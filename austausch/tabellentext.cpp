/*
 * Turns result tables into text for tools. JsonText escapes quotes, backslashes and control
 * characters, keeps well-formed UTF-8 sequences and re-encodes any other byte as the Latin-1
 * character it stands for. Maschinenwert formats one cell by its field type. Tabellenzeilen writes
 * one table and Tabellen writes every table of dm, with the JSON brackets and commas around them.
 * The two public functions only choose between JSON and TSV.
 */
#include "austausch/tabellentext.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <variant>

#include "model/datum.h"

namespace t21 {

namespace {

// Length of the well-formed UTF-8 sequence at s[i] (1 to 4), or 0.
size_t Utf8Laenge(const std::string& s, size_t i) {
  // Bytes are read as unsigned so that bytes above 0x7F compare correctly with the hex bounds even
  // where char is signed.
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) return 1;
  size_t n;
  unsigned min, max = 0xBF;
  // Lead bytes 0xC0 and 0xC1 would give overlong forms; continuation bytes and 0xF5 and above fall
  // to the final else and give 0.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2, min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    // After 0xE0 the second byte must be at least 0xA0, which refuses overlong forms; after 0xED
    // it must be at most 0x9F, which refuses surrogates.
    n = 3, min = c == 0xE0 ? 0xA0 : 0x80, max = c == 0xED ? 0x9F : 0xBF;
  } else if (c >= 0xF0 && c <= 0xF4) {
    // After 0xF0 at least 0x90 (overlong), after 0xF4 at most 0x8F, which keeps code points at or
    // below U+10FFFF.
    n = 4, min = c == 0xF0 ? 0x90 : 0x80, max = c == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  // The length is checked before any byte is read, so a sequence cut off at the end of s gives 0.
  if (i + n > s.size() || b(i + 1) < min || b(i + 1) > max) return 0;
  for (size_t k = 2; k < n; ++k)
    if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
  return n;
}

}  // namespace

std::string JsonText(const std::string& s) {
  std::string r = "\"";
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      const size_t n = Utf8Laenge(s, i);
      if (n == 0) {
        // A byte with no sequence becomes the two-byte form of the same code point, so 0xE9 gives
        // 0xC3 0xA9.
        r += static_cast<char>(0xC0 | (c >> 6));
        r += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        r.append(s, i, n);
        // Skips the continuation bytes; the loop adds the last one.
        i += n - 1;
      }
      continue;
    }
    switch (c) {
      case '"':
        r += "\\\"";
        break;
      case '\\':
        r += "\\\\";
        break;
      case '\n':
        r += "\\n";
        break;
      case '\r':
        r += "\\r";
        break;
      case '\t':
        r += "\\t";
        break;
      default:
        if (c < 0x20) {
          char b[8];
          std::snprintf(b, sizeof b, "\\u%04x", c);
          r += b;
        } else {
          r += static_cast<char>(c);
        }
    }
  }
  return r + "\"";
}

std::string JsonZahl(double v) {
  if (!std::isfinite(v)) return "null";
  char b[32];
  // 17 significant digits give back the same double when read, so 0.1 is written as
  // 0.10000000000000001.
  std::snprintf(b, sizeof b, "%.17g", v);
  return b;
}

namespace {

// A value for tools: numbers in full precision with a decimal point, dates
// as ISO 8601, texts as they are (as JSON texts for json).
std::string Maschinenwert(const TFeld& f, const TWert& w, bool json) {
  // An empty value is null in JSON and an empty cell in TSV, whatever the field's type.
  if (IstNull(w)) return json ? "null" : "";
  // Date fields are taken by their numeric value, whichever alternative the value holds.
  if (f.Typ == TFeldTyp::Date) {
    const std::string t = IsoText(AlsZahl(w));
    return json ? JsonText(t) : t;
  }
  if (const auto* b = std::get_if<bool>(&w)) return *b ? "true" : "false";
  if (const auto* i = std::get_if<int32_t>(&w)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&w)) {
    // NaN or infinity become null only in JSON; TSV keeps AlsText's form.
    if (json && !std::isfinite(*d)) return "null";
    return AlsText(w);
  }
  std::string t = AlsText(w);
  if (json) return JsonText(t);
  // A tab or line break would split a TSV cell or row, so each becomes a blank; JSON escapes them
  // instead.
  for (char& c : t)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return t;
}

void Tabellenzeilen(const TTabelle& t, bool json, std::ostream& out) {
  const TSchema& s = t.Schema();
  if (!json) {
    // The header line begins with the table name like every row, so the lines of several tables in
    // one stream can be told apart.
    out << s.Name;
    for (const TFeld& feld : s.Felder) out << "\t" << feld.Name;
    out << "\n";
    for (int z = 0; z < t.Anzahl(); ++z) {
      out << s.Name;
      for (int i = 0; i < t.Spalten(); ++i)
        out << "\t" << Maschinenwert(s.Felder[static_cast<size_t>(i)], t.Wert(z, i), false);
      out << "\n";
    }
    return;
  }
  out << JsonText(s.Name) << ":[";
  for (int z = 0; z < t.Anzahl(); ++z) {
    // Each row goes on its own line, with a comma before every row but the first.
    out << (z ? ",\n" : "\n") << "{";
    for (int i = 0; i < t.Spalten(); ++i) {
      const TFeld& feld = s.Felder[static_cast<size_t>(i)];
      out << (i ? "," : "") << JsonText(feld.Name) << ":"
          << Maschinenwert(feld, t.Wert(z, i), true);
    }
    out << "}";
  }
  out << "]";
}

void Tabellen(const TDataModule2& dm, bool json, std::ostream& out) {
  if (json) out << "{";
  bool erste = true;
  for (const TTabelle* t : dm.Tabellen()) {
    // A comma goes before every table but the first, so the object stays valid JSON; with no
    // tables the output is "{", a line break and "}".
    if (json) out << (erste ? "\n" : ",\n");
    erste = false;
    Tabellenzeilen(*t, json, out);
  }
  if (json) out << "\n}\n";
}

}  // namespace

void ErgebnistabellenAlsJson(const TDataModule2& dm, std::ostream& out) {
  Tabellen(dm, true, out);
}

void ErgebnistabellenAlsTsv(const TDataModule2& dm, std::ostream& out) {
  Tabellen(dm, false, out);
}

}  // namespace t21
