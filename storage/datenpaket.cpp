#include "storage/datenpaket.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/datum.h"

namespace t21 {

namespace {

const char* TypName(TFeldTyp t) {
  switch (t) {
    case TFeldTyp::Integer:
      return "i4";
    case TFeldTyp::Float:
      return "r8";
    case TFeldTyp::String:
      return "string";
    case TFeldTyp::Boolean:
      return "boolean";
    case TFeldTyp::Memo:
      return "bin.hex";
    case TFeldTyp::Date:
      return "date";
    case TFeldTyp::Nested:
      return "nested";
  }
  return "string";
}

// A code point of UTF-8 text at i (advancing i); a byte that starts no
// valid sequence is read as the Latin-1 character of that value, so that
// text of an older 8-bit file keeps its letters.
char32_t NaechstesZeichen(const std::string& t, size_t& i) {
  const auto b = [&t](size_t k) { return static_cast<unsigned char>(t[k]); };
  const unsigned char c = b(i);
  int n = c < 0x80             ? 0
          : (c & 0xE0) == 0xC0 ? 1
          : (c & 0xF0) == 0xE0 ? 2
          : (c & 0xF8) == 0xF0 ? 3
                               : -1;
  if (n > 0 && i + static_cast<size_t>(n) < t.size()) {
    char32_t z = c & (0x3F >> n);
    bool ok = true;
    for (int k = 1; k <= n && ok; ++k) {
      ok = (b(i + static_cast<size_t>(k)) & 0xC0) == 0x80;
      z = (z << 6) | (b(i + static_cast<size_t>(k)) & 0x3F);
    }
    // No overlong forms, no surrogates, nothing beyond U+10FFFF.
    const char32_t min = n == 1 ? 0x80 : n == 2 ? 0x800 : 0x10000;
    if (ok && z >= min && z <= 0x10FFFF && !(z >= 0xD800 && z <= 0xDFFF)) {
      i += static_cast<size_t>(n) + 1;
      return z;
    }
  }
  ++i;
  return c;
}

void Utf8Anhaengen(std::string& r, char32_t z) {
  if (z < 0x80) {
    r += static_cast<char>(z);
  } else if (z < 0x800) {
    r += static_cast<char>(0xC0 | (z >> 6));
    r += static_cast<char>(0x80 | (z & 0x3F));
  } else if (z < 0x10000) {
    r += static_cast<char>(0xE0 | (z >> 12));
    r += static_cast<char>(0x80 | ((z >> 6) & 0x3F));
    r += static_cast<char>(0x80 | (z & 0x3F));
  } else {
    r += static_cast<char>(0xF0 | (z >> 18));
    r += static_cast<char>(0x80 | ((z >> 12) & 0x3F));
    r += static_cast<char>(0x80 | ((z >> 6) & 0x3F));
    r += static_cast<char>(0x80 | (z & 0x3F));
  }
}

// Text as XML can hold it: valid UTF-8 (stray bytes as Latin-1), and every
// character XML does not allow at all (control characters other than tab,
// line feed and carriage return, U+FFFE, U+FFFF) as U+FFFD.
std::string XmlText(const std::string& t) {
  bool schlicht = true;
  for (char c : t) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80 || (u < 0x20 && c != '\t' && c != '\n' && c != '\r')) {
      schlicht = false;
      break;
    }
  }
  if (schlicht) return t;
  std::string r;
  r.reserve(t.size() + 8);
  for (size_t i = 0; i < t.size();) {
    char32_t z = NaechstesZeichen(t, i);
    if ((z < 0x20 && z != '\t' && z != '\n' && z != '\r') || z == 0xFFFE || z == 0xFFFF) z = 0xFFFD;
    Utf8Anhaengen(r, z);
  }
  return r;
}

// Whether z may stand in an XML name (at its start when erstes): ASCII
// letters, "_", digits, "-", "." and the letters of Latin-1; nothing else,
// so that every XML reader accepts the name, and no ":", which readers
// aware of namespaces take for a prefix.
bool NamensZeichen(char32_t z, bool erstes) {
  if ((z >= 'A' && z <= 'Z') || (z >= 'a' && z <= 'z') || z == '_') return true;
  if ((z >= 0xC0 && z <= 0xD6) || (z >= 0xD8 && z <= 0xF6) || (z >= 0xF8 && z <= 0xFF)) return true;
  return !erstes && ((z >= '0' && z <= '9') || z == '-' || z == '.');
}

std::string Klein(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

// The attribute names of a table's columns: the column's name where XML
// allows it as a name, else the name with every other character as "_"
// (and "_" before a first character that cannot begin a name or before
// "xml"); a name taken before (in any case) gets "_2", "_3" ... The column
// list then keeps the name itself as "fieldname".
std::vector<std::string> AttributNamen(const TSchema& s) {
  std::vector<std::string> r;
  std::unordered_set<std::string> vergeben;
  for (const TFeld& f : s.Felder) {
    const std::string name = XmlText(f.Name);
    std::string a;
    for (size_t i = 0; i < name.size();) {
      const char32_t z = NaechstesZeichen(name, i);
      if (a.empty() && !NamensZeichen(z, true)) {
        a += '_';
        if (NamensZeichen(z, false)) Utf8Anhaengen(a, z);
      } else {
        if (NamensZeichen(z, false))
          Utf8Anhaengen(a, z);
        else
          a += '_';
      }
    }
    // Names beginning with "xml" belong to XML itself ("xmlns" declares a
    // namespace).
    if (a.empty() || Klein(a).rfind("xml", 0) == 0) a = "_" + a;
    std::string frei = a;
    for (int n = 2; !vergeben.insert(Klein(frei)).second; ++n) frei = a + "_" + std::to_string(n);
    r.push_back(std::move(frei));
  }
  return r;
}

// The attribute names of every table written, by schema.
using TNamen = std::unordered_map<const TSchema*, std::vector<std::string>>;
const std::vector<std::string>& Namen(TNamen& namen, const TSchema& s) {
  auto it = namen.find(&s);
  if (it == namen.end()) it = namen.emplace(&s, AttributNamen(s)).first;
  return it->second;
}

void Felder(pugi::xml_node knoten, const TSchema& s, TNamen& namen) {
  auto felder = knoten.append_child("FIELDS");
  const std::vector<std::string>& attr = Namen(namen, s);
  for (size_t i = 0; i < s.Felder.size(); ++i) {
    const TFeld& f = s.Felder[i];
    auto e = felder.append_child("FIELD");
    if (attr[i] != f.Name) e.append_attribute("fieldname") = XmlText(f.Name).c_str();
    e.append_attribute("attrname") = attr[i].c_str();
    e.append_attribute("fieldtype") =
        f.Typ == TFeldTyp::Date && f.MitUhrzeit ? "dateTime" : TypName(f.Typ);
    if (f.Typ == TFeldTyp::String) e.append_attribute("WIDTH") = f.Breite > 0 ? f.Breite : 255;
    if (f.Typ == TFeldTyp::Memo) e.append_attribute("SUBTYPE") = "Text";
    if (f.Typ == TFeldTyp::Nested && f.Nested) {
      Felder(e, *f.Nested, namen);
      e.append_child("PARAMS");
    }
  }
}

std::string ZahlText(double v) {
  char b[40];
  const auto r = std::to_chars(b, b + sizeof b, v);
  return std::string(b, r.ptr);
}

// A date as the packet holds it: yyyymmdd, with the time of day
// yyyymmddThh:nn:sszzz.
std::string DatumText(double t, bool mitUhrzeit) {
  if (mitUhrzeit) t = std::round(t * 86400000.0) / 86400000.0;
  const auto d = DecodeDateTime(t);
  char b[40];
  if (mitUhrzeit)
    std::snprintf(b, sizeof b, "%04d%02d%02dT%02d:%02d:%02d%03d", d.Jahr, d.Monat, d.Tag, d.Stunde,
                  d.Minute, d.Sekunde, d.Milli);
  else
    std::snprintf(b, sizeof b, "%04d%02d%02d", d.Jahr, d.Monat, d.Tag);
  return b;
}

void Zeilen(pugi::xml_node ziel, const TTabelle& t, const std::string& zeilenName, TNamen& namen) {
  const TSchema& s = t.Schema();
  const std::vector<std::string>& attr = Namen(namen, s);
  for (int z = 0; z < t.Anzahl(); ++z) {
    auto row = ziel.append_child(zeilenName.c_str());
    for (int i = 0; i < t.Spalten(); ++i) {
      const TFeld& f = s.Felder[static_cast<size_t>(i)];
      const TWert& w = t.Wert(z, i);
      if (f.Typ == TFeldTyp::Nested || IstNull(w)) continue;
      std::string text;
      switch (f.Typ) {
        case TFeldTyp::Integer:
          text = std::to_string(AlsGanzzahl(w));
          break;
        case TFeldTyp::Float:
          text = ZahlText(AlsZahl(w));
          break;
        case TFeldTyp::Boolean:
          text = AlsBool(w) ? "TRUE" : "FALSE";
          break;
        case TFeldTyp::Date:
          text = DatumText(AlsZahl(w), f.MitUhrzeit);
          break;
        default:
          text = XmlText(AlsText(w));
          break;
      }
      row.append_attribute(attr[static_cast<size_t>(i)].c_str()) = text.c_str();
    }
    for (int i = 0; i < t.Spalten(); ++i) {
      const TFeld& f = s.Felder[static_cast<size_t>(i)];
      if (f.Typ != TFeldTyp::Nested) continue;
      const TTabelle* k = t.Kind(z, f.Name);
      if (!k || k->Anzahl() == 0) continue;
      const std::string& a = attr[static_cast<size_t>(i)];
      Zeilen(row.append_child(a.c_str()), *k, "ROW" + a, namen);
    }
  }
}

// Writer that escapes line breaks and tabs in attribute values, which XML
// would otherwise turn into blanks on reading.
struct TextSchreiber : pugi::xml_writer {
  std::string text;
  void write(const void* data, size_t size) override {
    text.append(static_cast<const char*>(data), size);
  }
};

TFeldTyp TypAus(const std::string& s) {
  if (s == "i4" || s == "i2" || s == "i8" || s == "ui4" || s == "ui2") return TFeldTyp::Integer;
  if (s == "r8" || s == "r4" || s == "fixed" || s == "fixedFMT") return TFeldTyp::Float;
  if (s == "boolean") return TFeldTyp::Boolean;
  if (s == "date" || s == "dateTime" || s == "date:time") return TFeldTyp::Date;
  if (s == "bin.hex") return TFeldTyp::Memo;
  if (s == "nested") return TFeldTyp::Nested;
  return TFeldTyp::String;
}

bool GleichOhneCase(const char* a, const std::string& b) {
  size_t i = 0;
  for (; a[i] && i < b.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return !a[i] && i == b.size();
}

// Nested tables deeper than this are refused: the program's own packets nest
// three levels, and the reader follows the nesting by recursion.
constexpr int kMaxTiefe = 32;

// The attribute names of a packet's columns as it declares them, by column,
// and those of its nested tables.
struct TAttribute {
  std::vector<std::string> Name;
  std::vector<std::unique_ptr<TAttribute>> Kind;  // per column; null unless nested
};

// The columns of a FIELDS element; null when the nesting is deeper than
// kMaxTiefe. A column is named by its "fieldname" (a name XML does not
// allow as an attribute name) or else by its "attrname"; its values are
// the row attributes of its "attrname".
std::shared_ptr<TSchema> SchemaAus(pugi::xml_node felder, const std::string& name, TAttribute& attr,
                                   int tiefe = 0) {
  if (tiefe > kMaxTiefe) return nullptr;
  auto s = std::make_shared<TSchema>();
  s->Name = name;
  std::unordered_set<std::string> namen;
  for (auto f : felder.children()) {
    if (std::string(f.name()) != "FIELD") continue;
    TFeld feld;
    const std::string a = f.attribute("attrname").as_string();
    feld.Name = f.attribute("fieldname").as_string();
    if (feld.Name.empty()) feld.Name = a;
    // A second column of a name already taken (in any case) is left out:
    // values and nested tables are found by name.
    if (!namen.insert(Klein(feld.Name)).second) continue;
    const std::string typ = f.attribute("fieldtype").as_string();
    feld.Typ = TypAus(typ);
    feld.MitUhrzeit = typ == "dateTime";
    feld.Breite = f.attribute("WIDTH").as_int(0);
    std::unique_ptr<TAttribute> kind;
    if (feld.Typ == TFeldTyp::Nested) {
      kind = std::make_unique<TAttribute>();
      feld.Nested = SchemaAus(f.child("FIELDS"), feld.Name, *kind, tiefe + 1);
      if (!feld.Nested) return nullptr;
    }
    s->Felder.push_back(std::move(feld));
    attr.Name.push_back(a.empty() ? s->Felder.back().Name : a);
    attr.Kind.push_back(std::move(kind));
  }
  return s;
}

// A date yyyymmdd, optionally followed by the time of day Thh:nn:ss and
// milliseconds; false when the text is none.
bool DatumAus(const std::string& t, TDateTime& dt) {
  int j = 0, m = 0, d = 0;
  if (t.size() < 8 || std::sscanf(t.c_str(), "%4d%2d%2d", &j, &m, &d) != 3 ||
      !EncodeDate(j, m, d, dt))
    return false;
  if (t.size() > 8 && t[8] == 'T') {
    int h = 0, mi = 0, se = 0, ms = 0;
    const int n = std::sscanf(t.c_str() + 9, "%2d:%2d:%2d%3d", &h, &mi, &se, &ms);
    if (n < 2 || h < 0 || h > 23 || mi < 0 || mi > 59 || se < 0 || se > 59 || ms < 0) return false;
    dt += (dt < 0 ? -1 : 1) * EncodeTime(h, mi, se, ms);
  }
  return true;
}

TWert WertAus(const TFeld& f, const char* roh, TPaketLesen* lesen) {
  const std::string t = roh;
  const bool zahl = f.Typ == TFeldTyp::Integer || f.Typ == TFeldTyp::Float;
  if (zahl && t.find(',') != std::string::npos) {
    // A decimal comma: a number only when the reader asks for it (files of
    // older versions); otherwise no number, like any other text.
    const double v = lesen && lesen->Dezimalkomma ? TextZuZahl(t, std::nan("")) : std::nan("");
    if (std::isnan(v)) return f.Typ == TFeldTyp::Integer ? TWert(int32_t{0}) : TWert(0.0);
    ++lesen->Kommata;
    if (f.Typ == TFeldTyp::Integer) return AlsGanzzahl(TWert(v), 0);
    return v;
  }
  switch (f.Typ) {
    case TFeldTyp::Integer: {
      TWert w = t;
      const int32_t v = AlsGanzzahl(w, 0);
      return v;
    }
    case TFeldTyp::Float:
      return TextZuZahl(t, 0);
    case TFeldTyp::Boolean:
      return t == "TRUE" || t == "true" || t == "1";
    case TFeldTyp::Date: {
      TDateTime dt = 0;
      if (DatumAus(t, dt)) return dt;
      return TWert{};
    }
    default:
      return t;
  }
}

// What reading the rows of one packet may still allocate: a record takes a
// value for every column, so a short file of many empty records in a table
// of many columns could claim memory out of all proportion to its size.
struct TZellenGrenze {
  size_t Frei = 0;
  bool Ueberschritten = false;
};

void LiesZeilen(pugi::xml_node quelle, TTabelle& t, const TAttribute& attr, TPaketLesen* lesen,
                TZellenGrenze& grenze) {
  const TSchema& s = t.Schema();
  const size_t spalten = s.Felder.size() + 1;
  for (auto row : quelle.children()) {
    if (row.type() != pugi::node_element) continue;
    if (grenze.Frei < spalten) {
      grenze.Ueberschritten = true;
      return;
    }
    grenze.Frei -= spalten;
    const int z = t.Anhaengen();
    for (auto a : row.attributes()) {
      for (int i = 0; i < t.Spalten(); ++i) {
        const TFeld& f = s.Felder[static_cast<size_t>(i)];
        if (f.Typ == TFeldTyp::Nested ||
            !GleichOhneCase(a.name(), attr.Name[static_cast<size_t>(i)]))
          continue;
        t.Setze(z, i, WertAus(f, a.value(), lesen));
        break;
      }
    }
    for (auto kind : row.children()) {
      if (kind.type() != pugi::node_element) continue;
      for (size_t i = 0; i < s.Felder.size(); ++i) {
        const TFeld& f = s.Felder[i];
        if (f.Typ == TFeldTyp::Nested && GleichOhneCase(kind.name(), attr.Name[i])) {
          LiesZeilen(kind, t.Kind(z, f.Name), *attr.Kind[i], lesen, grenze);
          if (grenze.Ueberschritten) return;
          break;
        }
      }
    }
  }
}

// The XML parser's findings in German.
const char* XmlFehler(pugi::xml_parse_status s) {
  switch (s) {
    case pugi::status_out_of_memory:
      return "zu wenig Speicher";
    case pugi::status_unrecognized_tag:
      return "unbekannte Markierung";
    case pugi::status_bad_pi:
      return "fehlerhafte Verarbeitungsanweisung";
    case pugi::status_bad_comment:
      return "fehlerhafter Kommentar";
    case pugi::status_bad_cdata:
      return "fehlerhafter CDATA-Abschnitt";
    case pugi::status_bad_doctype:
      return "fehlerhafte Dokumenttyp-Deklaration";
    case pugi::status_bad_pcdata:
      return "fehlerhafter Text";
    case pugi::status_bad_start_element:
      return "fehlerhaftes Anfangs-Tag";
    case pugi::status_bad_attribute:
      return "fehlerhaftes Attribut";
    case pugi::status_bad_end_element:
      return "fehlerhaftes End-Tag";
    case pugi::status_end_element_mismatch:
      return "Anfangs- und End-Tag passen nicht zueinander";
    case pugi::status_no_document_element:
      return "kein Wurzelelement";
    default:
      return "nicht lesbar";
  }
}

// The packet's document; false with fehler set when the text is empty,
// binary or no XML.
bool Dokument(const std::string& text, pugi::xml_document& doc, std::string& fehler) {
  size_t i = 0;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
  while (i < text.size() &&
         (text[i] == ' ' || text[i] == '\r' || text[i] == '\n' || text[i] == '\t'))
    ++i;
  if (i >= text.size()) {
    fehler = "Die Datei ist leer.";
    return false;
  }
  if (text[i] != '<') {
    fehler = "Die Datei ist ein Datenpaket in binärer Form; diese Form kann nicht gelesen werden.";
    return false;
  }
  const auto ok = doc.load_buffer(text.data(), text.size(), pugi::parse_default);
  if (!ok) {
    fehler = std::string("Die Datei ist kein lesbares XML-Datenpaket: ") + XmlFehler(ok.status) +
             " (bei Zeichen " + std::to_string(ok.offset) + ")";
    return false;
  }
  return true;
}

}  // namespace

std::string PaketAlsText(const TTabelle& t) {
  pugi::xml_document doc;
  auto dp = doc.append_child("DATAPACKET");
  dp.append_attribute("Version") = "2.0";
  auto meta = dp.append_child("METADATA");
  TNamen namen;
  Felder(meta, t.Schema(), namen);
  meta.append_child("PARAMS");
  Zeilen(dp.append_child("ROWDATA"), t, "ROW", namen);
  TextSchreiber w;
  doc.save(w, "", pugi::format_raw | pugi::format_no_declaration);
  // Line breaks and tabs inside attribute values as character references.
  std::string r = "<?xml version=\"1.0\" standalone=\"yes\"?>";
  r.reserve(w.text.size() + 64);
  for (char c : w.text) {
    if (c == '\n')
      r += "&#10;";
    else if (c == '\r')
      r += "&#13;";
    else if (c == '\t')
      r += "&#9;";
    else
      r += c;
  }
  return r;
}

bool SchreibePaket(const TTabelle& t, const std::string& datei, std::string& fehler) {
  const std::string text = PaketAlsText(t);
  return SchreibeDateiAtomar(datei, text, fehler);
}

std::shared_ptr<TTabelle> LiesPaketText(const std::string& text, std::string& fehler,
                                        TPaketLesen* lesen) {
  pugi::xml_document doc;
  if (!Dokument(text, doc, fehler)) return nullptr;
  auto dp = doc.child("DATAPACKET");
  auto felder = dp.child("METADATA").child("FIELDS");
  if (!dp || !felder) {
    fehler = "Die Datei ist kein XML-Datenpaket.";
    return nullptr;
  }
  TAttribute attr;
  auto schema = SchemaAus(felder, "", attr);
  if (!schema) {
    fehler = "Die Datei ist kein lesbares XML-Datenpaket: die Tabellen sind tiefer als " +
             std::to_string(kMaxTiefe) + " Ebenen geschachtelt.";
    return nullptr;
  }
  auto t = std::make_shared<TTabelle>(schema);
  // A million values and eight for every byte of the file: far beyond what
  // the program's packets hold (a value takes at least a few bytes there).
  TZellenGrenze grenze{(size_t{1} << 20) + 8 * text.size(), false};
  LiesZeilen(dp.child("ROWDATA"), *t, attr, lesen, grenze);
  if (grenze.Ueberschritten) {
    fehler =
        "Die Datei ist kein lesbares XML-Datenpaket: sie beschreibt mehr Datensätze, als eine "
        "Datei "
        "dieser Größe enthalten kann.";
    return nullptr;
  }
  return t;
}

std::optional<std::string> ErsterWert(const std::string& text, std::string_view spalte) {
  pugi::xml_document doc;
  std::string fehler;
  if (!Dokument(text, doc, fehler)) return std::nullopt;
  const std::string name(spalte);
  for (auto row : doc.child("DATAPACKET").child("ROWDATA").children()) {
    if (row.type() != pugi::node_element) continue;
    for (auto a : row.attributes())
      if (GleichOhneCase(a.name(), name)) return std::string(a.value());
    return std::string();
  }
  return std::nullopt;
}

std::shared_ptr<TTabelle> LiesPaket(const std::string& datei, std::string& fehler,
                                    TPaketLesen* lesen) {
  std::string text;
  if (!DateiLesen(datei, text, fehler)) return nullptr;
  try {
    return LiesPaketText(text, fehler, lesen);
  } catch (const std::bad_alloc&) {
    fehler = "Die Datei " + datei + " ist zu groß für den freien Arbeitsspeicher.";
    return nullptr;
  }
}

}  // namespace t21
