/*
 * Stores typed records in memory and converts values between the variant TWert and the column
 * types. Setze converts and range-checks each incoming value against its TFeld, Wert reads it
 * back, and the Als* helpers do the conversions for both sides and for callers. Each table keeps
 * its own copy of the schema's default expressions, taken at construction, which
 * AnhaengenMitVorgaben turns into values through Vorgabewert. Nested tables live inside a record
 * as shared pointers and are created by Kind on first write access. Free helpers read numbers with
 * a decimal comma, split and join lines, and read and write whole files with type and size checks.
 */
#include "storage/tabelle.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <new>
#include <stdexcept>

namespace t21 {

namespace {

// Folds only ASCII letters, so other bytes, including those of UTF-8 umlauts, must match exactly;
// texts of different byte length never match.
bool GleichOhneCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Strips blanks and tabs at both ends and a carriage return at the end, so a CR left from a CR LF
// line ending is removed; a line feed is kept.
std::string Getrimmt(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return std::string(s);
}

// Shared null that Wert returns by reference for rows or columns that do not exist, so callers
// always get a valid reference instead of an exception.
const TWert kNull{};

// Characters of UTF-8 text, for the widths of String columns.
size_t Zeichen(const std::string& s) {
  // Counts every byte except UTF-8 continuation bytes (10xxxxxx), that is one per character start:
  // "Grüße" is 7 bytes but 5 characters.
  size_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// Cuts the text to at most breite characters without splitting a UTF-8 sequence: the loop stops at
// the start byte of character breite + 1, so "Grüße" with width 3 gives "Grü" (4 bytes). A width
// of 0 or less means no limit.
std::string Gekuerzt(const std::string& s, int breite) {
  if (breite <= 0 || Zeichen(s) <= static_cast<size_t>(breite)) return s;
  size_t n = 0, i = 0;
  for (; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (n == static_cast<size_t>(breite)) break;
      ++n;
    }
  }
  return s.substr(0, i);
}

}  // namespace

// Linear search in which the first column whose name matches without case wins; -1 lets Wert and
// Setze treat a missing column as null or as a refused store.
int TSchema::Index(std::string_view name) const {
  for (size_t i = 0; i < Felder.size(); ++i)
    if (GleichOhneCase(Felder[i].Name, name)) return static_cast<int>(i);
  return -1;
}

bool IstNull(const TWert& w) {
  return std::holds_alternative<std::monostate>(w);
}

// Text goes through TextZuZahl, so "1,5" gives 1.5; null and nested tables give the fallback.
double AlsZahl(const TWert& w, double ersatz) {
  if (auto* i = std::get_if<int32_t>(&w)) return *i;
  if (auto* d = std::get_if<double>(&w)) return *d;
  if (auto* b = std::get_if<bool>(&w)) return *b ? 1 : 0;
  if (auto* s = std::get_if<std::string>(&w)) return TextZuZahl(*s, ersatz);
  return ersatz;
}

int32_t AlsGanzzahl(const TWert& w, int32_t ersatz) {
  if (auto* i = std::get_if<int32_t>(&w)) return *i;
  if (auto* d = std::get_if<double>(&w)) {
    if (!std::isfinite(*d) || std::fabs(*d) > 2147483647.0) return ersatz;
    return static_cast<int32_t>(std::nearbyint(*d));
  }
  if (auto* b = std::get_if<bool>(&w)) return *b ? 1 : 0;
  if (auto* s = std::get_if<std::string>(&w)) {
    const std::string t = Getrimmt(*s);
    int32_t v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec == std::errc() && r.ptr == t.data() + t.size() && !t.empty()) return v;
  }
  return ersatz;
}

// Doubles and null give the fallback; any integer other than 0 is true, and only "TRUE" and
// "FALSE" in any case are read from text.
bool AlsBool(const TWert& w, bool ersatz) {
  if (auto* b = std::get_if<bool>(&w)) return *b;
  if (auto* i = std::get_if<int32_t>(&w)) return *i != 0;
  if (auto* s = std::get_if<std::string>(&w)) {
    if (GleichOhneCase(*s, "TRUE")) return true;
    if (GleichOhneCase(*s, "FALSE")) return false;
  }
  return ersatz;
}

// Doubles use the shortest round-trip form of to_chars with a decimal point, so 0.1 gives "0.1";
// null and nested tables give an empty text.
std::string AlsText(const TWert& w) {
  if (auto* s = std::get_if<std::string>(&w)) return *s;
  if (auto* i = std::get_if<int32_t>(&w)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&w)) {
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, *d);
    return std::string(b, r.ptr);
  }
  if (auto* b = std::get_if<bool>(&w)) return *b ? "TRUE" : "FALSE";
  return {};
}

// Copies the schema's defaults, so SetzeVorgabe changes this table only while the shared schema
// stays as it is.
TTabelle::TTabelle(std::shared_ptr<const TSchema> schema) : FSchema(std::move(schema)) {
  for (const auto& f : FSchema->Felder) FVorgaben.push_back(f.Vorgabe);
}

int TTabelle::Anhaengen() {
  // Nested tables are created when first asked for (Kind), not for every
  // record: a record of a table with many nested columns stays small.
  FZeilen.emplace_back(FSchema->Felder.size());
  return Anzahl() - 1;
}

// Nested columns are left null because Vorgabewert has nothing for them; Kind creates their table
// on demand.
int TTabelle::AnhaengenMitVorgaben() {
  const int z = Anhaengen();
  for (int i = 0; i < Spalten(); ++i)
    if (FSchema->Felder[static_cast<size_t>(i)].Typ != TFeldTyp::Nested)
      FZeilen[static_cast<size_t>(z)][static_cast<size_t>(i)] = Vorgabewert(i);
  return z;
}

// An index out of range is ignored; later records move down by one, so any index a caller holds
// for them shifts.
void TTabelle::Loeschen(int zeile) {
  if (zeile >= 0 && zeile < Anzahl()) FZeilen.erase(FZeilen.begin() + zeile);
}

const TWert& TTabelle::Wert(int zeile, int spalte) const {
  // An out-of-range row or column, including -1 from a failed name lookup in the overload below,
  // returns the shared kNull rather than throwing.
  if (zeile < 0 || zeile >= Anzahl() || spalte < 0 || spalte >= Spalten()) return kNull;
  return FZeilen[static_cast<size_t>(zeile)][static_cast<size_t>(spalte)];
}

const TWert& TTabelle::Wert(int zeile, std::string_view spalte) const {
  return Wert(zeile, FSchema->Index(spalte));
}

bool TTabelle::Setze(int zeile, std::string_view spalte, const TWert& w) {
  return Setze(zeile, FSchema->Index(spalte), w);
}

bool TTabelle::Setze(int zeile, int spalte, const TWert& w) {
  if (zeile < 0 || zeile >= Anzahl() || spalte < 0 || spalte >= Spalten()) return false;
  const TFeld& f = FSchema->Felder[static_cast<size_t>(spalte)];
  TWert& ziel = FZeilen[static_cast<size_t>(zeile)][static_cast<size_t>(spalte)];
  // Null is stored in a column of any type and skips the range check.
  if (IstNull(w)) {
    ziel = w;
    return true;
  }
  // A bound counts only when set. For Integer the rounded value is checked, so with Max 10 the
  // double 10.4 becomes 10 and is accepted.
  auto imBereich = [&f](double v) { return !(f.Min && v < *f.Min) && !(f.Max && v > *f.Max); };
  switch (f.Typ) {
    case TFeldTyp::Integer: {
      // Text that is not a plain integer becomes 0 here and is then range-checked and stored like
      // a real 0.
      const int32_t v = AlsGanzzahl(w);
      if (!imBereich(v)) return false;
      ziel = v;
      return true;
    }
    case TFeldTyp::Float:
    case TFeldTyp::Date: {
      // Text may use the decimal comma through AlsZahl; unreadable text becomes 0.
      const double v = AlsZahl(w);
      if (!imBereich(v)) return false;
      ziel = v;
      return true;
    }
    case TFeldTyp::Boolean:
      ziel = AlsBool(w);
      return true;
    case TFeldTyp::String:
      // String values are cut to the column width in characters; Memo keeps the full text.
      ziel = Gekuerzt(AlsText(w), f.Breite);
      return true;
    case TFeldTyp::Memo:
      ziel = AlsText(w);
      return true;
    case TFeldTyp::Nested:
      // Only a table pointer is accepted; any other value is refused and the record stays
      // unchanged.
      if (!std::holds_alternative<std::shared_ptr<TTabelle>>(w)) return false;
      ziel = w;
      return true;
  }
  // Reached only for a type value outside the enumeration.
  return false;
}

// Throws std::out_of_range for an unknown or non-nested column, and vector::at throws it for a row
// out of range. A null slot or an empty pointer is replaced by an empty table of the column's
// nested schema. The reference may dangle once the record is deleted or its value replaced, unless
// another owner holds the pointer.
TTabelle& TTabelle::Kind(int zeile, std::string_view spalte) {
  const int s = FSchema->Index(spalte);
  if (s < 0 || FSchema->Felder[static_cast<size_t>(s)].Typ != TFeldTyp::Nested)
    throw std::out_of_range("keine geschachtelte Tabelle: " + std::string(spalte));
  TWert& w = FZeilen.at(static_cast<size_t>(zeile)).at(static_cast<size_t>(s));
  auto* p = std::get_if<std::shared_ptr<TTabelle>>(&w);
  if (!p || !*p) {
    w = std::make_shared<TTabelle>(FSchema->Felder[static_cast<size_t>(s)].Nested);
    p = std::get_if<std::shared_ptr<TTabelle>>(&w);
  }
  return **p;
}

// Never creates a table: a null slot, an unknown column or a bad row all give null.
const TTabelle* TTabelle::Kind(int zeile, std::string_view spalte) const {
  const TWert& w = Wert(zeile, spalte);
  auto* p = std::get_if<std::shared_ptr<TTabelle>>(&w);
  return p ? p->get() : nullptr;
}

// Compares only stored texts, exactly and with case; numbers in the column are not converted. A
// negative start counts as 0.
int TTabelle::Finde(std::string_view spalte, std::string_view text, int ab) const {
  const int s = FSchema->Index(spalte);
  if (s < 0) return -1;
  for (int z = std::max(ab, 0); z < Anzahl(); ++z) {
    const auto* t =
        std::get_if<std::string>(&FZeilen[static_cast<size_t>(z)][static_cast<size_t>(s)]);
    if (t && *t == text) return z;
  }
  return -1;
}

int TTabelle::Finde(std::string_view spalte, int32_t wert, int ab) const {
  const int s = FSchema->Index(spalte);
  if (s < 0) return -1;
  for (int z = std::max(ab, 0); z < Anzahl(); ++z) {
    const TWert& w = FZeilen[static_cast<size_t>(z)][static_cast<size_t>(s)];
    // Null is skipped; other values go through AlsGanzzahl, so a double matches when it rounds to
    // wert, and the fallback wert + 1 keeps unreadable text from matching.
    if (!IstNull(w) && AlsGanzzahl(w, wert + 1) == wert) return z;
  }
  return -1;
}

// An unknown column gives an empty expression, which Vorgabewert turns into null.
std::string TTabelle::Vorgabe(int spalte) const {
  if (spalte < 0 || spalte >= Spalten()) return {};
  return FVorgaben[static_cast<size_t>(spalte)];
}

void TTabelle::SetzeVorgabe(int spalte, std::string ausdruck) {
  if (spalte >= 0 && spalte < Spalten())
    FVorgaben[static_cast<size_t>(spalte)] = std::move(ausdruck);
}

// Float reads the expression with a decimal comma ("0,0" gives 0.0); Integer needs a plain
// integer, otherwise 0; String and Memo drop the first and last character as quotes ("'Projekt 1'"
// gives Projekt 1, a one-character expression an empty text); Boolean is true only for exactly
// "TRUE"; Date and Nested give null.
TWert TTabelle::Vorgabewert(int spalte) const {
  const std::string a = Vorgabe(spalte);
  if (a.empty()) return {};
  switch (FSchema->Felder[static_cast<size_t>(spalte)].Typ) {
    case TFeldTyp::Float:
      return TextZuZahl(a, 0);
    case TFeldTyp::Integer: {
      TWert t = a;
      return AlsGanzzahl(t, 0);
    }
    case TFeldTyp::String:
    case TFeldTyp::Memo:
      return a.size() >= 2 ? a.substr(1, a.size() - 2) : std::string();
    case TFeldTyp::Boolean:
      return a == "TRUE";
    default:
      return {};
  }
}

// The separator goes only between lines, with no trailing CR LF, so ZeilenAus gives the same lines
// back.
std::string Zeilen(const std::vector<std::string>& z) {
  std::string r;
  for (size_t i = 0; i < z.size(); ++i) r += (i ? "\r\n" : "") + z[i];
  return r;
}

// An empty text has no lines, but a text ending in a line break yields a final empty line: "a\r\n"
// gives "a" and "". A CR LF pair counts as one break, a lone CR or LF as one each.
std::vector<std::string> ZeilenAus(const std::string& t) {
  std::vector<std::string> r;
  if (t.empty()) return r;
  std::string z;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
    if (t[i] == '\n' || t[i] == '\r') {
      r.push_back(z);
      z.clear();
    } else {
      z += t[i];
    }
  }
  r.push_back(z);
  return r;
}

// Every comma becomes a point before parsing, so "1,5" and "1.5" both give 1.5, but "1.000,5"
// becomes "1.000.5" and gives the fallback. A leading plus is skipped because from_chars rejects
// it, and the whole trimmed text must be consumed.
double TextZuZahl(std::string_view text, double ersatz) {
  std::string t = Getrimmt(text);
  for (char& c : t)
    if (c == ',') c = '.';
  if (t.empty()) return ersatz;
  const char* a = t.data();
  if (*a == '+') ++a;
  double v = 0;
  const auto r = std::from_chars(a, t.data() + t.size(), v);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return ersatz;
  return v;
}

// A point before the last slash or backslash belongs to a folder, so "a.b/c" stays as it is; only
// the last extension goes: "x.tar.gz" gives "x.tar".
std::string OhneEndung(const std::string& datei) {
  const auto punkt = datei.find_last_of('.');
  const auto trenner = datei.find_last_of("/\\");
  if (punkt == std::string::npos || (trenner != std::string::npos && punkt < trenner)) return datei;
  return datei.substr(0, punkt);
}

// The text goes to datei + ".tmp" first; an existing file of that name is overwritten.
bool SchreibeDateiAtomar(const std::string& datei, const std::string& text, std::string& fehler) {
  const std::string temp = datei + ".tmp";
  {
    std::ofstream aus(temp, std::ios::binary | std::ios::trunc);
    aus << text;
    aus.flush();
    // The stream state after flush covers failures both of opening and of writing; the partial
    // temporary file is removed.
    if (!aus) {
      fehler = "Die Datei " + datei + " kann nicht geschrieben werden.";
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  // The stream was closed at the end of the block above, so its buffer is on disk and the file is
  // no longer open when it is renamed.
  std::error_code ec;
  // std::filesystem::rename replaces an existing file at datei; on failure the temporary file is
  // removed and datei is left untouched.
  std::filesystem::rename(temp, datei, ec);
  if (ec) {
    fehler = "Die Datei " + datei + " kann nicht geschrieben werden: " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

bool DateiLesen(const std::string& datei, std::string& text, std::string& fehler,
                std::uintmax_t grenze) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // With ec the call does not throw; a failed query gives file_type none or unknown, which is
  // handled below.
  const fs::file_status st = fs::status(datei, ec);
  if (st.type() == fs::file_type::not_found) {
    fehler = "Die Datei " + datei + " wurde nicht gefunden.";
    return false;
  }
  if (st.type() == fs::file_type::none || st.type() == fs::file_type::unknown) {
    fehler = "Die Datei " + datei + " kann nicht gelesen werden.";
    return false;
  }
  if (st.type() == fs::file_type::directory) {
    fehler = datei + " ist ein Ordner, keine Datei.";
    return false;
  }
  if (st.type() != fs::file_type::regular) {
    fehler = datei +
             " ist keine gewöhnliche Datei (sondern etwa ein Gerät oder eine Pipe) und wird nicht "
             "gelesen.";
    return false;
  }
  // If the size cannot be queried, ec is set and this check is skipped; the read loop still
  // enforces the bound. The shift by 20 divides by 2^20, rounding down.
  const std::uintmax_t groesse = fs::file_size(datei, ec);
  if (!ec && groesse > grenze) {
    fehler = "Die Datei " + datei + " ist zu groß (" + std::to_string(groesse >> 20) +
             " MB, höchstens " + std::to_string(grenze >> 20) + " MB).";
    return false;
  }
  std::ifstream ein(datei, std::ios::binary);
  if (!ein) {
    fehler = "Die Datei " + datei + " kann nicht gelesen werden.";
    return false;
  }
  try {
    // Read in pieces up to the bound: the file may have grown since.
    std::string r;
    if (!ec) r.reserve(static_cast<size_t>(groesse));
    char puffer[1 << 16];
    // Reads 64 KiB pieces. The last read sets failbit, yet gcount reports the bytes it got, so the
    // tail is appended before the loop ends.
    while (ein.read(puffer, sizeof puffer) || ein.gcount() > 0) {
      r.append(puffer, static_cast<size_t>(ein.gcount()));
      if (r.size() > grenze) {
        fehler = "Die Datei " + datei + " ist zu groß (höchstens " + std::to_string(grenze >> 20) +
                 " MB).";
        return false;
      }
    }
    // End of file leaves only eof and fail set; bad means a read error.
    if (ein.bad()) {
      fehler = "Die Datei " + datei + " kann nicht gelesen werden.";
      return false;
    }
    // text is replaced only on success, so every failure leaves it untouched.
    text = std::move(r);
  } catch (const std::bad_alloc&) {
    fehler = "Die Datei " + datei + " ist zu groß für den freien Arbeitsspeicher.";
    return false;
  }
  return true;
}

}  // namespace t21
