/*
 * Reads projects saved by older versions of the program into the data module and a drawing model.
 * ProjektOeffnen picks the version from the file extension and checks that the folder is complete.
 * It hands version 3 to A3_Laden and versions 1 and 2 to a TAltprojekt loader, which first fills
 * the data module's tables from the old data packets, renumbers duplicate IDs and reads the side
 * files. The loader then builds the shapes: for version 1 from the master table CDSHyd and its
 * VON/BIS names, for version 2 from a drawing whose shapes are matched to master records. Repairs
 * go to Fehlerprotokoll as tab-prefixed lines and notes go to Hinweise, while FDM.Aktuell is
 * shared state that each record read or deletion sets first.
 */
#include "storage/altprojekt.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <set>
#include <sstream>
#include <unordered_set>

#include "model/elementarten.h"
#include "model/elements.h"
#include "storage/dateiformat_alt.h"
#include "storage/datenpaket.h"
#include "storage/projektdatei.h"

namespace t21 {

namespace fs = std::filesystem;

namespace {

// Whether a folder of the version may lack the file of a table.
bool OhneDatei(const std::string& code, int v) {
  // AltformatDatei may return null for a code it does not know; such a table's file is then
  // required in both versions.
  const TAltDatei* d = AltformatDatei(code);
  return d && (v == 1 ? d->FehltInVersion1 : d->FehltInVersion2);
}

std::string Gross(std::string s) {
  // The cast to unsigned char keeps toupper from receiving a negative value for bytes above 0x7F,
  // so "mod" and "MOD" compare equal.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Getrimmt(const std::string& s) {
  // Strips only space, tab, CR and LF from both ends: " AB\r\n" gives "AB", and a string of blanks
  // only gives "".
  size_t a = 0, e = s.size();
  while (a < e && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r' || s[a] == '\n')) ++a;
  while (e > a && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n'))
    --e;
  return s.substr(a, e - a);
}

// Checks the byte structure only, by lead byte and the number of continuation bytes that must
// follow; an empty string counts as UTF-8.
bool IstUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // Number of continuation bytes; 9 for a byte that cannot start a character.
    const size_t n = c < 0x80           ? 0
                     : c < 0xC2         ? 9
                     : (c >> 5) == 0x6  ? 1
                     : (c >> 4) == 0xE  ? 2
                     : (c >> 3) == 0x1E ? 3
                                        : 9;
    // A character that would run past the end fails: a lone trailing 0xC3 has n = 1 and i + 1
    // equal to the size, so the text is rejected.
    if (n == 9 || (n > 0 && i + n >= s.size())) return false;
    for (size_t k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n + 1;
  }
  return true;
}

// Text of the Windows code page 1252 as UTF-8.
std::string Cp1252ZuUtf8(const std::string& s) {
  // Bytes 0x80 to 0x9F are looked up here by c - 0x80; bytes 0xA0 to 0xFF keep their own value as
  // the code point.
  static const char16_t k80[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  std::string r;
  // Every byte above 0x7F grows to two or three bytes, hence the extra reserve.
  r.reserve(s.size() + s.size() / 8);
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    // Example: byte 0xE9 stays code point 0xE9, which the branch below writes as 0xC3 0xA9 (0xC0 |
    // 3, 0x80 | 0x29).
    const char32_t u = c < 0x80 ? c : c < 0xA0 ? k80[c - 0x80] : c;
    if (u < 0x80) {
      r += static_cast<char>(u);
    } else if (u < 0x800) {
      r += static_cast<char>(0xC0 | (u >> 6));
      r += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      // Table entries are at most 16 bits, so three bytes always suffice and no four-byte form is
      // needed.
      r += static_cast<char>(0xE0 | (u >> 12));
      r += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      r += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return r;
}

// True when the XML declaration names an encoding.
bool MitKodierung(const std::string& s) {
  const auto a = s.find("<?xml");
  // The declaration must start within the first nine characters, which leaves room for a byte
  // order mark or a few blanks before it.
  if (a == std::string::npos || a > 8) return false;
  const auto e = s.find("?>", a);
  // Only the text between "<?xml" and "?>" is searched; without "?>" the rest of the text is
  // searched.
  return s.substr(a, e == std::string::npos ? std::string::npos : e - a).find("encoding") !=
         std::string::npos;
}

// Z, I, B and S read field s of row z of t and convert it to a number, integer, flag or text, so
// the loaders below stay short.
double Z(const TTabelle& t, int z, const char* s) {
  return AlsZahl(t.Wert(z, s));
}
int32_t I(const TTabelle& t, int z, const char* s) {
  return AlsGanzzahl(t.Wert(z, s));
}
bool B(const TTabelle& t, int z, const char* s) {
  return AlsBool(t.Wert(z, s));
}
std::string S(const TTabelle& t, int z, const char* s) {
  return AlsText(t.Wert(z, s));
}

// The tanks and overflows (not the discharge points and measures, which
// the older folders kept as structures of their own).
bool IstBauwerk(const TCadShape* s) {
  using enum TElementTyp;
  // A null shape is no structure, so callers may pass an unset overflow link.
  return s && (s->Ist(RU) || s->Ist(RUB) || s->Ist(RKB));
}

// Whether a master record's type is the root's.
bool IstWurzeltyp(std::string_view typ) {
  const TElementArt* a = ElementArtVon(typ);
  // A type code without a known element kind never counts as the root.
  return a && a->Art == TElementTyp::NET;
}

// Lays a tree out from the root: each shape 200 units right of its Parent,
// one row of 100 units per branch, a shape on the row of its last upstream
// descendant.
void BaumAnordnen(TCadShape* wurzel) {
  // One frame of an explicit depth-first stack: the shape, the index of its next upstream shape to
  // visit, and its original width and height, so that X2 and Y2 can follow the moved X1 and Y1.
  struct Rahmen {
    TCadShape* s;
    size_t naechster;
    double breite, hoehe;
  };
  // Current row: it grows before every upstream branch except a shape's first, so the first branch
  // continues its downstream shape's row.
  int zeile = 0;
  // Guards against visiting a shape twice if upstream lists ever lead back to one already placed.
  std::unordered_set<const TCadShape*> gesehen{wurzel};
  auto beginne = [](TCadShape* s) {
    const Rahmen r{s, 0, s->X2 - s->X1, s->Y2 - s->Y1};
    // X1 is set on entry, when the Parent's X1 is already final: root 0, its upstream shapes 200,
    // theirs 400.
    s->X1 = s->Parent() ? s->Parent()->X1 + 200 : 0;
    return r;
  };
  std::vector<Rahmen> stapel{beginne(wurzel)};
  while (!stapel.empty()) {
    Rahmen& f = stapel.back();
    const auto& zu = f.s->Zufluesse();
    if (f.naechster < zu.size()) {
      // Example: a shape with upstream A and B places A and A's descendants on the current row,
      // then moves one row down before B.
      if (f.naechster > 0) ++zeile;
      TCadShape* u = zu[f.naechster++];
      if (gesehen.insert(u).second) stapel.push_back(beginne(u));
      continue;
    }
    TCadShape* s = f.s;
    // Y1 is set on leaving, after all descendants: with a root and two leaves A and B, A gets Y1
    // 0, B gets 100 and the root, left last, also gets 100.
    s->Y1 = 100.0 * zeile;
    s->X2 = s->X1 + f.breite;
    s->Y2 = s->Y1 + f.hoehe;
    stapel.pop_back();
  }
}

}  // namespace

// The extension is compared case-insensitively; any other extension, or none, gives 0.
int ProjektVersion(const std::string& datei) {
  const std::string e = Gross(fs::path(datei).extension().string());
  if (e == ".TRE") return 1;
  if (e == ".MOD") return 2;
  if (e == ".T21") return 3;
  return 0;
}

// Returns the name as given when that file exists, else the first entry of its folder whose name
// matches ignoring case, keeping the folder prefix only when the input had one; errors of the
// folder scan count as not found and give "".
std::string DateiSuchen(const std::string& datei) {
  std::error_code ec;
  if (fs::is_regular_file(datei, ec)) return datei;
  const fs::path p(datei);
  const fs::path ordner = p.has_parent_path() ? p.parent_path() : fs::path(".");
  const std::string gesucht = Gross(p.filename().string());
  for (fs::directory_iterator it(ordner, ec), ende; !ec && it != ende; it.increment(ec))
    if (it->is_regular_file(ec) && Gross(it->path().filename().string()) == gesucht)
      return p.has_parent_path() ? it->path().string() : it->path().filename().string();
  return {};
}

// ------------------------------------------------------------- the loader

TAltprojekt::TAltprojekt(TDataModule1& dm, std::string programmordner)
    : FDM(dm), FProgrammordner(std::move(programmordner)) {}

void TAltprojekt::Protokoll(const std::string& name, const std::string& grund) {
  // The leading tab marks a repair line, which TOeffnenErgebnis::Repariert looks for; name and
  // reason are joined directly, the reasons bringing their own "::".
  Fehlerprotokoll.push_back("\t" + name + grund);
}

// Returns the first missing file, or "" when all are found: for versions 1 and 2 the table files
// ("s.CODE" or "s_CODE.xml"), except tables that version may lack, then the main files; version 3
// checks only the .T21 file and other versions check nothing.
std::string TAltprojekt::FehlendeDatei(const std::string& s, int v) const {
  if (v == 1 || v == 2)
    for (const auto& [code, t] : FDM.Dateien) {
      if (OhneDatei(code, v)) continue;
      const std::string f = v == 1 ? s + "." + code : s + "_" + code + ".xml";
      if (DateiSuchen(f).empty()) return f;
    }
  std::vector<std::string> haupt;
  if (v == 1) haupt = {s + ".TRE"};
  if (v == 2) haupt = {s + ".MOD", s + "_SHP.xml"};
  if (v == 3) haupt = {s + ".T21"};
  for (const auto& f : haupt)
    if (DateiSuchen(f).empty()) return f;
  return {};
}

namespace {

// The note on decimal commas read from a file of an older version.
std::string KommaHinweis(const std::string& datei, int n) {
  // Picks the singular for exactly one number, the plural otherwise, including zero.
  return "In der Datei " + datei + " wurden " + std::to_string(n) + (n == 1 ? " Zahl" : " Zahlen") +
         " mit Dezimalkomma gelesen; die Datei bleibt unverändert.";
}

// Reads a data packet of an older folder: text without a declared encoding
// that is not UTF-8 is taken as Windows-1252; number fields may hold a
// decimal comma. The file is only read.
std::shared_ptr<TTabelle> LiesAltesPaket(const std::string& datei, std::string& fehler,
                                         std::vector<std::string>& hinweise) {
  std::string text;
  // DateiLesen fills fehler on failure, which is then passed on unchanged.
  if (!DateiLesen(datei, text, fehler)) return nullptr;
  // Text that is valid UTF-8 or declares its encoding is left to the packet reader; only the rest
  // is converted, with a note.
  if (!IstUtf8(text) && !MitKodierung(text)) {
    text = Cp1252ZuUtf8(text);
    hinweise.push_back("Die Datei " + datei +
                       " enthält Zeichen des Windows-Zeichensatzes; sie wurden umgesetzt.");
  }
  std::string f;
  TPaketLesen lesen;
  // Lets number fields use a decimal comma; lesen.Kommata counts how many did, for the note below.
  lesen.Dezimalkomma = true;
  std::shared_ptr<TTabelle> t;
  try {
    t = LiesPaketText(text, f, &lesen);
  } catch (const std::bad_alloc&) {
    // Running out of memory on a large file becomes an ordinary read error instead of ending the
    // load; other exceptions pass on.
    f = "zu groß für den freien Arbeitsspeicher";
  }
  if (!t) fehler = "Die Datei " + datei + " kann nicht gelesen werden: " + f;
  if (t && lesen.Kommata > 0) hinweise.push_back(KommaHinweis(datei, lesen.Kommata));
  return t;
}

}  // namespace

// Clears ziel and fills it from the packet file quelle; a missing file leaves ziel empty and still
// counts as success, while a file that cannot be read returns false with Fehler set.
bool TAltprojekt::CopyDataSet(TTabelle& ziel, const std::string& quelle, int v) {
  ziel.Leeren();
  const std::string datei = DateiSuchen(quelle);
  if (datei.empty()) return true;
  auto q = LiesAltesPaket(datei, Fehler, Hinweise);
  if (!q) return false;

  TTabelle& hyd = FDM.T("CDSHyd");
  // Version 1 detail rows are checked against CDSHyd as filled so far, so the master table has to
  // be read before them.
  const bool master = &ziel == &hyd;
  std::set<std::string> vergeben;
  std::vector<int> quellspalte;
  // Maps each target column to the source column of the same name; -1 where the source lacks it,
  // so the new record's default stays.
  for (const TFeld& f : ziel.Schema().Felder) quellspalte.push_back(q->Schema().Index(f.Name));

  for (int r = 0; r < q->Anzahl(); ++r) {
    std::string n;
    int32_t masterId = 0;
    // In version 1 the first source column holds the element's name, trimmed for the lookups
    // below.
    if (v == 1) n = Getrimmt(AlsText(q->Wert(r, 0)));
    if (v == 1 && !master) {
      const int m = hyd.Finde("VON", n);
      // A name starting with '~' belongs to the master records that link a structure's overflow,
      // which have no detail row of their own.
      if (m < 0 || (!n.empty() && n[0] == '~')) {
        Protokoll(n, ":: wird gelöscht (kein Master-Datensatz)");
        continue;
      }
      // With two rows of one name in the same table the first wins and the later ones are dropped.
      if (vergeben.count(n)) {
        Protokoll(n, ":: wird gelöscht (doppelter Name)");
        continue;
      }
      // The master record's type must name this very table, or the row belongs to some other
      // element kind.
      if (FDM.GetTable(S(hyd, m, "TYP")) != &ziel) {
        Protokoll(n, ":: wird gelöscht (kein Master-Datensatz)");
        continue;
      }
      // The name is remembered here; column 0 is overwritten with the master ID after the copy, so
      // the detail row is keyed by ID.
      masterId = I(hyd, m, "ID");
      vergeben.insert(n);
    }
    // A new record receives its defaults; no master record is current, so
    // that no other element's record is touched.
    if (!master) FDM.Aktuell = -1;
    const int z = FDM.NewRecord(ziel);
    for (int s = 0; s < ziel.Spalten(); ++s) {
      const int qs = quellspalte[static_cast<size_t>(s)];
      if (qs < 0) continue;
      TWert w = q->Wert(r, qs);
      if (IstNull(w)) continue;
      const std::string& spalte = ziel.Schema().Felder[static_cast<size_t>(s)].Name;
      // The source's first column is replaced by the trimmed name, so a padded name in the file
      // matches its master record.
      if (v == 1 && qs == 0) w = n;
      if (v == 1 && master && (spalte == "BIS" || spalte == "TYP")) w = Getrimmt(AlsText(w));
      // Setze rejects a value outside the column's range; the default from NewRecord then stays
      // and a note names the row.
      if (!ziel.Setze(z, s, w))
        Hinweise.push_back(ziel.Schema().Name + "." + spalte + " = " + AlsText(w) +
                           (n.empty() ? std::string() : " (" + n + ")") +
                           " liegt außerhalb des zulässigen Bereichs; der Standardwert gilt.");
    }
    if (v == 1 && !master) ziel.Setze(z, 0, masterId);
    // Keeps IDCounter at the largest master ID read, so IDs handed out later do not collide.
    if (master) FDM.IDCounter = std::max(FDM.IDCounter, I(hyd, z, "ID"));
  }
  return true;
}

// Gives each master record that shares its ID with a later record a fresh ID from IDCounter, in
// CDSHyd and in the first detail row of its type's table with the old ID. Example: records A and B
// with ID 5 and IDCounter 9: A and its detail get 10, B keeps 5. Of three records with one ID, the
// first two are renumbered.
void TAltprojekt::DoppelteIDs() {
  TTabelle& hyd = FDM.T("CDSHyd");
  const size_t n = Fehlerprotokoll.size();
  // Name, ID and record of every master record; records are addressed
  // directly, so that two elements of the same name cannot be mixed up.
  struct TEintrag {
    std::string name;
    int32_t id;
    int zeile;
  };
  std::vector<TEintrag> liste;
  for (int z = 0; z < hyd.Anzahl(); ++z) liste.push_back({S(hyd, z, "VON"), I(hyd, z, "ID"), z});
  while (!liste.empty()) {
    const TEintrag e = liste.front();
    liste.erase(liste.begin());
    const auto b =
        std::find_if(liste.begin(), liste.end(), [&e](const TEintrag& x) { return x.id == e.id; });
    if (b == liste.end()) continue;
    ++FDM.IDCounter;
    if (TTabelle* t = FDM.GetTable(S(hyd, e.zeile, "TYP"))) {
      if (const int d = t->Finde("ID", e.id); d >= 0) t->Setze(d, "ID", FDM.IDCounter);
      // The names are logged only when both records use the same detail table, where the shared ID
      // made their detail rows ambiguous.
      if (FDM.GetTable(S(hyd, b->zeile, "TYP")) == t) {
        Fehlerprotokoll.push_back("\t" + b->name);
        Fehlerprotokoll.push_back("\t" + e.name);
      }
    }
    hyd.Setze(e.zeile, "ID", FDM.IDCounter);
  }
  // The heading lines go in front of the names logged here, and only when any were logged; n is
  // the log's size before.
  if (Fehlerprotokoll.size() > n)
    Fehlerprotokoll.insert(
        Fehlerprotokoll.begin() + static_cast<std::ptrdiff_t>(n),
        {"TamKor hat beim Öffnen des Projektes Verletzungen der referentiellen Integrität "
         "festgestellt und behoben.",
         "Bitte Überprüfen Sie unbedingt die Eingabedaten folgender Komponenten und korrigieren "
         "Sie diese erforderlichenfalls.",
         ""});
}

void TAltprojekt::Seitendateien(const std::string& s, TM3Model* m) {
  // The defaults file is read even without a model; only the print list and hydrographs below need
  // one.
  if (const std::string def = DateiSuchen(s + ".DEF"); !def.empty()) {
    int kommata = 0;
    FDM.LoadUserDefaults(def, &kommata);
    if (kommata > 0) Hinweise.push_back(KommaHinweis(def, kommata));
  }
  if (!m) return;
  if (const std::string prl = DateiSuchen(s + ".PRL"); !prl.empty()) {
    std::ifstream ein(prl, std::ios::binary);
    std::vector<std::string> liste;
    for (std::string z; std::getline(ein, z);) {
      // Strips the CR of Windows line ends and skips empty lines.
      if (!z.empty() && z.back() == '\r') z.pop_back();
      if (!z.empty()) liste.push_back(z);
    }
    // The list replaces PrintList only if reading reached the end of the file, so a file that
    // could not be opened or read leaves it as it was.
    if (ein.eof()) m->PrintList = liste;
  }
  // Hydrographs: the project's own files, else those of the program folder.
  auto ganglinien = [&](const char* eigen, const char* programm, const char* tabelle,
                        auto&& uebernehmen) {
    // The project's own file first; the program folder's file only when the project has none and a
    // program folder is known.
    std::string datei = DateiSuchen(s + eigen);
    if (datei.empty() && !FProgrammordner.empty())
      datei = DateiSuchen((fs::path(FProgrammordner) / programm).string());
    if (datei.empty()) return;
    std::string fehler;
    auto p = LiesAltesPaket(datei, fehler, Hinweise);
    // A hydrograph file that cannot be read is only a note; the load goes on with the hydrographs
    // unchanged.
    if (!p) {
      Hinweise.push_back(fehler + " Die Ganglinien bleiben unverändert.");
      return;
    }
    TTabelle& t = FDM.T(tabelle);
    // The table is cleared and refilled with the columns found by name, then handed to
    // uebernehmen, which rebuilds the model's list from it.
    t.Leeren();
    std::vector<int> quellspalte;
    for (const TFeld& f : t.Schema().Felder) quellspalte.push_back(p->Schema().Index(f.Name));
    for (int r = 0; r < p->Anzahl(); ++r) {
      const int z = t.Anhaengen();
      for (int c = 0; c < t.Spalten(); ++c)
        if (quellspalte[static_cast<size_t>(c)] >= 0)
          t.Setze(z, c, p->Wert(r, quellspalte[static_cast<size_t>(c)]));
    }
    uebernehmen(t);
  };
  ganglinien("_TWGanglinien.XML", "TWGanglinien.XML", "CDSTWGanglinie", [m](const TTabelle& t) {
    m->Referenz.SWGanglinien.Eintraege.clear();
    for (int r = 0; r < t.Anzahl(); ++r) {
      std::array<double, 24> w{};
      // Each row gives 24 values from the columns H0 to H23.
      for (int h = 0; h < 24; ++h)
        w[static_cast<size_t>(h)] = AlsZahl(t.Wert(r, "H" + std::to_string(h)));
      m->Referenz.SWGanglinien.AddGL(S(t, r, "NAME"), w);
    }
  });
  ganglinien("_FWGanglinien.XML", "FWGanglinien.XML", "CDSFWGanglinie", [m](const TTabelle& t) {
    m->Referenz.FWGanglinien.Eintraege.clear();
    for (int r = 0; r < t.Anzahl(); ++r) {
      std::array<double, 12> w{};
      // Each row gives 12 values from the columns H1 to H12, stored at indexes 0 to 11.
      for (int h = 1; h <= 12; ++h)
        w[static_cast<size_t>(h - 1)] = AlsZahl(t.Wert(r, "H" + std::to_string(h)));
      m->Referenz.FWGanglinien.AddGL(S(t, r, "NAME"), w);
    }
  });
}

bool TAltprojekt::Laden(const std::string& s, int v, TM3Model* m) {
  // Starts from an empty database, so nothing of an earlier project remains in the tables.
  FDM.CreateDatabase();
  for (const auto& [code, t] : FDM.Dateien) {
    bool ok = true;
    if (v == 1) {
      // Tables marked as skipped in version 1 are left empty; versions other than 1 use the file
      // names of version 2.
      if (const TAltDatei* d = AltformatDatei(code); d && d->UebergehtVersion1) continue;
      ok = CopyDataSet(*t, s + "." + code, 1);
    } else {
      ok = CopyDataSet(*t, s + "_" + code + ".xml", 2);
    }
    // The first file that cannot be read ends the load; tables read before it keep their rows
    // until the caller recreates the database.
    if (!ok) return false;
  }
  // Only version 1 copies log repairs, so this heading precedes exactly those lines.
  if (!Fehlerprotokoll.empty())
    Fehlerprotokoll.insert(
        Fehlerprotokoll.begin(),
        "TamKor hat beim Laden des mit der Version 1 erstellten Projekts folgende Fehler behoben:");
  // Duplicate IDs are renumbered before the side files and before any element reads its record.
  DoppelteIDs();
  Seitendateien(s, m);
  return true;
}

// ------------------------------------------------------ building the model

void TAltprojekt::ElementLesen(TElement& e, int masterZeile, const TNET& netz) {
  // GetData reads the current master record, so Aktuell must point at masterZeile first; netz
  // supplies what elements take from the project record.
  FDM.Aktuell = masterZeile;
  FDM.GetData(e, &netz);
}

// Uses the shape named kWurzelName if its element is a TNET, else the first TNET shape by index,
// else creates one and logs it; the root always ends at index 0 without a Parent.
TCadShape* TAltprojekt::Wurzel(TM3Model& m) {
  TCadShape* w = m.GetNode(kWurzelName);
  if (!w || !dynamic_cast<TNET*>(TM3Model::ElementOf(w))) {
    w = nullptr;
    for (int i = 0; i < m.Count() && !w; ++i)
      if (dynamic_cast<TNET*>(TM3Model::ElementOf(m.GetNode(i)))) w = m.GetNode(i);
  }
  if (!w) {
    Fehlerprotokoll.push_back("\tDas System hat kein geschlossenes Siedlungsgebiet");
    Fehlerprotokoll.push_back("\tTamKor hat ein neues geschlossenes Siedlungsgebiet angelegt");
    // The base class's CreateShape makes a bare shape, so the element is attached and the shape
    // registered in Liste by hand.
    w = m.TCadModel::CreateShape(Typcode(TElementTyp::NET), kWurzelName, 0, 0);
    m.SetElement(w, std::make_unique<TNET>());
    m.Liste.Add(w->Name, w);
  }
  m.Move(m.IndexOf(w), 0);
  w->SetParent(nullptr);
  return w;
}

// Successor chains that run in a circle never reach the root: the link that
// closes the circle is replaced by one to the root.
void TAltprojekt::Schleifen(TM3Model& m) {
  // Each shape whose link was replaced is logged as a corrected target.
  for (const TCadShape* c : ParentRingeLoesen(m))
    Protokoll(c->Name, ":: Name der Zielkomponente korrigiert.");
}

void TAltprojekt::MasterLoeschen(int z) {
  // DeleteRecord takes the element's name; Aktuell is set to the row first so the call works on
  // this record.
  FDM.Aktuell = z;
  FDM.DeleteRecord(AlsText(FDM.T("CDSHyd").Wert(z, "VON")));
}

// Cleans CDSHyd row by row and returns the names of the remaining records that are not the root,
// in table order. The root loses any BIS; a record aiming at itself, lacking a target or lacking
// its detail row is deleted, except that type ABS needs no detail row.
std::vector<std::string> TAltprojekt::MastersaetzePruefen() {
  TTabelle& hyd = FDM.T("CDSHyd");
  auto hatDetail = [&](int z) {
    const TTabelle* t = FDM.GetTable(S(hyd, z, "TYP"));
    // A type without a table of its own counts as having its detail row.
    return !t || t->Finde("ID", I(hyd, z, "ID")) >= 0;
  };
  std::vector<std::string> liste;
  // z only advances when the record stays, since a deletion moves the next record into row z.
  for (int z = 0; z < hyd.Anzahl();) {
    const std::string typ = S(hyd, z, "TYP"), von = S(hyd, z, "VON");
    const bool wurzel = IstWurzeltyp(typ);
    std::string bis = S(hyd, z, "BIS");
    if (wurzel && !bis.empty()) {
      hyd.Setze(z, "BIS", std::string());
      bis.clear();
      Protokoll(von, ":: Name der Zielkomponente korrigiert.");
    }
    if (bis == von) {
      if (wurzel) {
        hyd.Setze(z, "BIS", std::string());
        Protokoll(von, ":: Name der Zielkomponente korrigiert.");
      } else {
        // A record aiming at itself is deleted without a log line.
        MasterLoeschen(z);
        continue;
      }
    }
    if (!wurzel && bis.empty()) {
      MasterLoeschen(z);
      Protokoll(von, ":: gelöscht (Zielkomponente ist nicht definiert)");
      continue;
    }
    if (typ != "ABS" && !hatDetail(z)) {
      MasterLoeschen(z);
      Protokoll(von, ":: gelöscht (kein Detail-Datensatz)");
      continue;
    }
    if (!wurzel) liste.push_back(von);
    ++z;
  }
  return liste;
}

// Deletes every record whose BIS names no record in CDSHyd, together with its '~' overflow record,
// until a full pass finds nothing. Example: A aims at B and B at a missing X: the first pass
// deletes B, the next one A.
void TAltprojekt::UngueltigeZieleLoeschen(std::vector<std::string> liste) {
  TTabelle& hyd = FDM.T("CDSHyd");
  for (bool weiter = true; weiter;) {
    weiter = false;
    // Each change restarts the scan, because erase shifts the indexes and a deletion can make
    // earlier targets invalid.
    for (size_t i = 0; i < liste.size(); ++i) {
      const std::string name = liste[i];
      const int z = hyd.Finde("VON", name);
      // A name already deleted, for example as another element's '~' record, only leaves the list.
      if (z < 0) {
        liste.erase(liste.begin() + static_cast<std::ptrdiff_t>(i));
        weiter = true;
        break;
      }
      if (hyd.Finde("VON", S(hyd, z, "BIS")) >= 0) continue;
      MasterLoeschen(z);
      Protokoll(name, ":: gelöscht (ungültige Zielkomponente)");
      liste.erase(liste.begin() + static_cast<std::ptrdiff_t>(i));
      if (const int t = hyd.Finde("VON", "~" + name); t >= 0) {
        MasterLoeschen(t);
        liste.erase(std::remove(liste.begin(), liste.end(), "~" + name), liste.end());
      }
      weiter = true;
      break;
    }
  }
}

// Creates a shape for each master record except type ABS, removing shapes whose type yields no
// element, then fixes the root and reads each element's values; returns the root, or null when the
// model has no shapes.
TCadShape* TAltprojekt::ElementeAnlegen(TM3Model& m) {
  TTabelle& hyd = FDM.T("CDSHyd");
  std::vector<std::pair<TCadShape*, int>> neu;
  for (int z = 0; z < hyd.Anzahl(); ++z) {
    const std::string typ = NeuerTypcode(S(hyd, z, "TYP"));
    if (typ == "ABS") continue;
    TCadShape* s = m.CreateNewShape(typ, S(hyd, z, "VON"), 0, 0);
    // A shape created without an element is deleted again, so every shape left carries one.
    if (!s || !TM3Model::ElementOf(s)) {
      Hinweise.push_back("Element " + S(hyd, z, "VON") + " mit unbekanntem Typ \"" + typ +
                         "\" übergangen.");
      if (s) m.DeleteShape(s);
      continue;
    }
    neu.emplace_back(s, z);
  }
  if (m.Count() == 0) return nullptr;
  TCadShape* wurzel = Wurzel(m);
  const TNET& netz = m.Netz();
  // The project record first: the others read with its values.
  std::stable_partition(neu.begin(), neu.end(),
                        [](const auto& p) { return p.first->Ist(TElementTyp::NET); });
  // Each element reads the first master record with its name.
  for (const auto& [s, z] : neu)
    ElementLesen(*TM3Model::ElementOf(s), hyd.Finde("VON", s->Name), netz);
  return wurzel;
}

// Hangs every shape but the root under the shape named in its BIS; an empty or unknown target
// hangs it on the root, and an unknown one is logged.
void TAltprojekt::NachfolgerVerbinden(TM3Model& m, TCadShape* wurzel) {
  const TTabelle& hyd = FDM.T("CDSHyd");
  for (int i = 0; i < m.Count(); ++i) {
    TCadShape* s = m.GetNode(i);
    if (s == wurzel) continue;
    const int z = hyd.Finde("VON", s->Name);
    const std::string bis = z >= 0 ? S(hyd, z, "BIS") : std::string();
    TCadShape* p = bis.empty() ? nullptr : m.GetNode(bis);
    if (!bis.empty() && !p) Protokoll(s->Name, ":: Name der Zielkomponente korrigiert.");
    s->SetParent(p ? p : wurzel);
  }
}

// For tanks and overflows, the BIS of the record named "~" plus the shape's name gives the
// overflow target; that record is deleted once read. Without the record, with a target naming the
// shape itself or an unknown one, the link is cleared.
void TAltprojekt::KlaerueberlaeufeVerbinden(TM3Model& m) {
  const TTabelle& hyd = FDM.T("CDSHyd");
  for (int i = 0; i < m.Count(); ++i) {
    TCadShape* s = m.GetNode(i);
    if (!IstBauwerk(s)) continue;
    const int z = hyd.Finde("VON", "~" + s->Name);
    if (z < 0) {
      s->LoeseKUE();
      continue;
    }
    const std::string bis = S(hyd, z, "BIS");
    MasterLoeschen(z);
    TCadShape* k = bis != s->Name ? m.GetNode(bis) : nullptr;
    if (k && k != s)
      s->SetKUE(k);
    else
      s->LoeseKUE();
  }
}

namespace {

// The receiving water of combined and storm sewer nets: the first discharge
// point or root downstream, following a structure's overflow.
void GewaesserVerbinden(TM3Model& m) {
  // For each KEM and KER shape, walks downstream and sets the first NET or EST shape found as its
  // receiving water.
  for (int i = 0; i < m.Count(); ++i) {
    TCadShape* s = m.GetNode(i);
    if (!s->Ist(TElementTyp::KEM) && !s->Ist(TElementTyp::KER)) continue;
    std::unordered_set<const TCadShape*> gesehen{s};
    // A shape met twice ends the walk, so a circle of links leaves the receiving water unset
    // instead of looping.
    for (TCadShape* p = s->Parent(); p && gesehen.insert(p).second;) {
      if (p->Ist(TElementTyp::NET) || p->Ist(TElementTyp::EST)) {
        s->SetGEW(p);
        break;
      }
      // From a structure with an overflow the walk follows the overflow, not the Parent.
      p = IstBauwerk(p) && p->KUE() ? p->KUE() : p->Parent();
    }
  }
}

}  // namespace

// The order is needed: records are cleaned before shapes exist, Parents are linked before rings
// are broken, the layout follows the finished tree, and overflows are set before the receiving
// water walk uses them.
void TAltprojekt::Version1(TM3Model& m) {
  UngueltigeZieleLoeschen(MastersaetzePruefen());
  TCadShape* wurzel = ElementeAnlegen(m);
  if (!wurzel) return;
  NachfolgerVerbinden(m, wurzel);
  Schleifen(m);
  BaumAnordnen(wurzel);
  KlaerueberlaeufeVerbinden(m);
  GewaesserVerbinden(m);
}

namespace {

// The settings record of a version 2 drawing (".MOD"); a value it lacks
// stays as it is.
void EinstellungenLesen(const TTabelle& t, TM3Model& m) {
  TAnsichtEinstellungen& v = m.ParViewSettings;
  // zahl checks for an empty value itself, while ganz and schalter hand the fallback to the
  // converter.
  auto zahl = [&](const char* s, double alt) { return IstNull(t.Wert(0, s)) ? alt : Z(t, 0, s); };
  auto ganz = [&](const char* s, int alt) { return AlsGanzzahl(t.Wert(0, s), alt); };
  auto schalter = [&](const char* s, bool alt) { return AlsBool(t.Wert(0, s), alt); };
  v.OrgX = zahl("OrgX", v.OrgX);
  v.OrgY = zahl("OrgY", v.OrgY);
  v.Zoom = zahl("Zoom", v.Zoom);
  v.GridMinor = zahl("GridMinor", v.GridMinor);
  v.GridMajor = zahl("GridMajor", v.GridMajor);
  v.GridColor = ganz("GridColor", v.GridColor);
  v.ShowParent = schalter("ShowParent", v.ShowParent);
  v.ShowKUE = schalter("ShowKUE", v.ShowKUE);
  v.ShowGEW = schalter("ShowGEW", v.ShowGEW);
  m.Font.CharSet = ganz("FontCharSet", m.Font.CharSet);
  m.Font.Color = ganz("FontColor", m.Font.Color);
  m.Font.Size = ganz("FontSize", m.Font.Size);
  if (!IstNull(t.Wert(0, "FontName"))) m.Font.Name = S(t, 0, "FontName");
  SchriftstilLesen(S(t, 0, "FontStyle"), m.Font);
  v.SelPen.Color = ganz("SelPenColor", v.SelPen.Color);
  v.SelPen.Mode = ganz("SelPenMode", v.SelPen.Mode);
  v.SelPen.Width = ganz("SelPenWidth", v.SelPen.Width);
  m.AutoOeffnen = schalter("AutoOeffnen", m.AutoOeffnen);
  m.AmRasterAusrichten = schalter("AmRaster", m.AmRasterAusrichten);
  // Files with more than 20 columns also carry the three switches below.
  if (t.Spalten() > 20) {
    v.ShowBUE = schalter("ShowBUE", v.ShowBUE);
    v.ShowREG = schalter("ShowREG", v.ShowREG);
    v.ShowGrid = schalter("ShowGrid", v.ShowGrid);
  }
}

// The values of a shape of the type typ (as the row names it) from row r of
// a version 2 drawing; a value the row lacks stays as the new shape has it. The columns after
// Ausrichtung came with later releases of the version.
void FormwerteLesen(TCadShape& s, const std::string& typ, const TTabelle& t, int r) {
  // Reads onto a shape already created at X1/Y1; a value the row lacks keeps the shape's own.
  auto ganz = [&](const char* c, int alt) { return AlsGanzzahl(t.Wert(r, c), alt); };
  if (!IstNull(t.Wert(r, "X2"))) s.X2 = Z(t, r, "X2");
  if (!IstNull(t.Wert(r, "Y2"))) s.Y2 = Z(t, r, "Y2");
  s.Font.CharSet = ganz("FontCharSet", s.Font.CharSet);
  s.Font.Color = ganz("FontColor", s.Font.Color);
  s.Font.Size = ganz("FontSize", s.Font.Size);
  if (!IstNull(t.Wert(r, "FontName"))) s.Font.Name = S(t, r, "FontName");
  SchriftstilLesen(S(t, r, "FontStyle"), s.Font);
  s.Pen.Color = ganz("PenColor", s.Pen.Color);
  s.Pen.Mode = ganz("PenMode", s.Pen.Mode);
  s.Pen.Width = ganz("PenWidth", s.Pen.Width);
  s.Brush.Color = ganz("BrushColor", s.Brush.Color);
  s.Brush.Style = ganz("BrushStyle", s.Brush.Style);
  // The mirror flags and Solid are read without a fallback, unlike Visible below, which falls back
  // to true.
  s.HGespiegelt = B(t, r, "HGespiegelt");
  s.VGespiegelt = B(t, r, "VGespiegelt");
  s.Solid = B(t, r, "Solid");
  s.Visible = AlsBool(t.Wert(r, "Visible"), true);
  s.Ausrichtung = ganz("Ausrichtung", s.Ausrichtung);
  s.Val = S(t, r, "Val");
  // Polylines and polygons keep their points as text in Val; they are parsed into Koordinaten and
  // Val is cleared.
  if (typ == "POL" || typ == "POG") {
    s.Koordinaten = PunkteAusText(s.Val);
    s.Val.clear();
  }
  // Files with more than 26, 27 or 28 columns carry TextPos, Alignment and Format respectively.
  if (t.Spalten() > 26) s.TextPos = ganz("TextPos", s.TextPos);
  if (t.Spalten() > 27 && !IstNull(t.Wert(r, "Alignment"))) s.Al = S(t, r, "Alignment");
  if (t.Spalten() > 28) s.Fmt = S(t, r, "Format");
}

}  // namespace

bool TAltprojekt::Zeichnung(TM3Model& m, const std::string& datei) {
  const std::string modDatei = DateiSuchen(datei + ".MOD");
  const std::string shpDatei = DateiSuchen(datei + "_SHP.xml");
  // Both files must exist; the message names the .MOD file when it is missing, else the shape
  // file.
  if (modDatei.empty() || shpDatei.empty()) {
    Fehler = "Die Datei " + (modDatei.empty() ? datei + ".MOD" : datei + "_SHP.xml") +
             " wurde nicht gefunden.";
    return false;
  }
  auto mod = LiesAltesPaket(modDatei, Fehler, Hinweise);
  if (!mod) return false;
  auto shp = LiesAltesPaket(shpDatei, Fehler, Hinweise);
  if (!shp) return false;
  // A .MOD file without rows leaves the model's settings as they are.
  if (mod->Anzahl() > 0) EinstellungenLesen(*mod, m);
  FormenLesen(m, *shp);
  return true;
}

// Creates a shape for each row, giving a taken name a free one, then links the shapes by name and
// restores the selection once all exist.
void TAltprojekt::FormenLesen(TM3Model& m, const TTabelle& t) {
  // The shapes; a name taken already gets a free one.
  std::vector<TCadShape*> erzeugt;
  // Selections are collected and applied at the end, after all links are set.
  std::set<const TCadShape*> ausgewaehlt;
  std::set<std::string, NameLess> namen;
  // Per name taken, the number its next free name is searched from, so that
  // many shapes of one name do not search from "_2" every time.
  std::map<std::string, int, NameLess> naechste;
  for (int r = 0; r < t.Anzahl(); ++r) {
    const std::string name = S(t, r, "Name");
    const std::string typ = NeuerTypcode(S(t, r, "Typ"));
    std::string frei = name;
    if (namen.count(frei)) {
      // Counting starts at 2 for each name and continues after the suffix just used: three rows
      // "A" give "A", "A_2" and "A_3".
      int& k = naechste.try_emplace(name, 2).first->second;
      for (;; ++k) {
        const std::string anhang = "_" + std::to_string(k);
        // The name is cut so that name and suffix fit in 31 characters: a 31-character name
        // becomes its first 29 characters plus "_2"; since the cut name may itself be taken, the
        // loop checks again.
        frei = name.substr(0, std::min(name.size(), size_t{31} - anhang.size())) + anhang;
        if (!namen.count(frei)) break;
      }
      ++k;
    }
    TCadShape* s = m.TCadModel::CreateShape(typ, frei, Z(t, r, "X1"), Z(t, r, "Y1"));
    // Pushed even when null, so erzeugt[r] stays the shape of row r in the second pass.
    erzeugt.push_back(s);
    if (!s) {
      Hinweise.push_back("Form " + name + " mit unbekanntem Typ \"" + typ + "\" übergangen.");
      continue;
    }
    namen.insert(frei);
    if (frei != name) {
      Protokoll(name, ":: doppelter Name, umbenannt in " + frei);
      // FOriginal keeps the name in the file, by which Version2 finds the master records.
      FOriginal[s] = name;
    }
    FormwerteLesen(*s, typ, t, r);
    if (B(t, r, "Selected")) ausgewaehlt.insert(s);
  }

  // Second pass: the links by name; a NET shape moves to the front.
  for (int r = 0; r < t.Anzahl(); ++r) {
    TCadShape* s = erzeugt[static_cast<size_t>(r)];
    if (!s) continue;
    auto ziel = [&](const char* spalte) -> TCadShape* {
      const std::string n = S(t, r, spalte);
      if (n.empty()) return nullptr;
      TCadShape* z = m.GetNode(n);
      // A missing Parent target is a repair and is logged; missing overflow or receiving water
      // targets are only noted.
      if (!z && std::string(spalte) == "Parent")
        Protokoll(s->Name, ":: Name der Zielkomponente korrigiert.");
      else if (!z)
        Hinweise.push_back("Verbindung von " + s->Name + " zu unbekanntem Element " + n +
                           " übergangen.");
      return z;
    };
    if (TCadShape* p = ziel("Parent")) s->SetParent(p);
    if (TCadShape* k = ziel("KUE")) s->SetKUE(k);
    if (TCadShape* g = ziel("GEW")) s->SetGEW(g);
    // Every NET shape met moves to index 0, so with several the last one ends first.
    if (s->Ist(TElementTyp::NET)) m.Move(m.IndexOf(s), 0);
  }
  for (TCadShape* s : erzeugt)
    if (s && ausgewaehlt.count(s)) m.SetSelected(s);
}

// Attaches an element to every shape with M3 role and reads its master record, hangs shapes
// without Parent on the root and breaks rings. Example: two shapes named "A" in the file, the
// second renamed "A_2": the first reads the first record "A", the second the second one, whose VON
// becomes "A_2".
void TAltprojekt::Version2(TM3Model& m) {
  TTabelle& hyd = FDM.T("CDSHyd");
  // The k-th shape of a name reads the k-th master record of that name.
  std::map<std::string, int> vorkommen;
  std::vector<std::pair<TCadShape*, int>> neu;
  for (int i = 0; i < m.Count(); ++i) {
    TCadShape* s = m.GetNode(i);
    if (!s->IsM3Shape()) continue;
    const std::string name = s->Name;
    const auto umbenannt = FOriginal.find(s);
    const std::string original = umbenannt != FOriginal.end() ? umbenannt->second : name;
    const int k = vorkommen[original]++;
    int z = -1;
    // Finde with a start row steps through the records of that name; z stays -1 when there are
    // fewer than k + 1.
    for (int r = hyd.Finde("VON", original), n = 0; r >= 0;
         r = hyd.Finde("VON", original, r + 1), ++n)
      if (n == k) {
        z = r;
        break;
      }
    // The record's type is preferred; if it yields no element the shape's own type is tried, and
    // with neither the shape keeps no element.
    std::string typ = z >= 0 ? NeuerTypcode(S(hyd, z, "TYP")) : s->Typ();
    auto e = CreateHydElement(typ);
    if (!e) e = CreateHydElement(s->Typ());
    if (!e) continue;
    if (z < 0) {
      // No record of its own: the element gets the standard values.
      Protokoll(name, ":: kein Master-Datensatz, Standardwerte eingesetzt");
      // CreateRecords leaves the new master record current, which is why Aktuell gives its row.
      FDM.CreateRecords(name, "", e->Typ(), "");
      z = FDM.Aktuell;
    } else if (original != name) {
      hyd.Setze(z, "VON", name);
    }
    m.SetElement(s, std::move(e));
    m.Liste.Add(s->Name, s);
    neu.emplace_back(s, z);
  }
  if (m.Count() == 0) return;

  TCadShape* wurzel = Wurzel(m);
  const TNET& netz = m.Netz();
  std::stable_partition(neu.begin(), neu.end(), [](const auto& p) {
    return dynamic_cast<TNET*>(TM3Model::ElementOf(p.first)) != nullptr;
  });
  for (const auto& [s, z] : neu) ElementLesen(*TM3Model::ElementOf(s), z, netz);
  // Element shapes without a successor hang on the root.
  for (int j = 1; j < m.Count(); ++j) {
    // Starts at index 1 because Wurzel has moved the root to index 0.
    TCadShape* s = m.GetNode(j);
    if (s->IsM3Shape() && !s->Parent() && s != wurzel) s->SetParent(wurzel);
  }
  Schleifen(m);
}

// Returns false when loading fails; every exit recreates the database, so no partial tables
// remain. Drawing is set while the model is built and cleared again on every path.
bool TAltprojekt::ModellLaden(TM3Model& m, const std::string& datei, int version) {
  m.DeleteAll();
  m.PrintList.clear();
  m.FileName = datei;
  if (!Laden(datei, version, &m)) {
    FDM.CreateDatabase();
    return false;
  }
  m.Drawing = true;
  if (version == 1) {
    Version1(m);
  } else {
    if (!Zeichnung(m, datei)) {
      FDM.CreateDatabase();
      m.Drawing = false;
      return false;
    }
    Version2(m);
  }
  // An empty result is still a success; ProjektOeffnen then creates a new empty project.
  if (m.Count() == 0) {
    m.Drawing = false;
    FDM.CreateDatabase();
    return true;
  }
  TCadShape* wurzel = m.Root();
  // The root is hidden, unselected and made current before the check runs.
  wurzel->Visible = false;
  m.Deselect(wurzel);
  m.SetzeAktuell(wurzel);
  m.Modified = 0;
  auto meldung = FDM.Meldung;
  // During the check its messages become notes of this load; the earlier handler is restored
  // afterwards.
  FDM.Meldung = [this](const std::string& t) { Hinweise.push_back(t); };
  FDM.CheckDatabase(m);
  FDM.Meldung = meldung;
  m.Drawing = false;
  // As on the other exit paths, the database is recreated once the elements hold their values.
  FDM.CreateDatabase();
  TNET& netz = m.Netz();
  // The table is set up from the root's rainfall before everything is computed.
  netz.SetzePsiTafel(netz.Spenden.GetR15());
  m.AllesRechnen();
  return true;
}

// ------------------------------------------------------------ opening

bool TOeffnenErgebnis::Repariert() const {
  // Only tab-prefixed lines are repairs; headings and the closing text do not count.
  return std::any_of(Fehlerprotokoll.begin(), Fehlerprotokoll.end(),
                     [](const std::string& z) { return !z.empty() && z[0] == '\t'; });
}

// Rejects an unknown extension, a model already open under the same path without extension, and an
// incomplete folder of version 1 or 2. Version 3 goes to A3_Laden, using the .T21 file's name as
// found, ignoring case, or basis when none is found.
TOeffnenErgebnis ProjektOeffnen(TM3Model& m, TDataModule1& dm, const std::string& datei,
                                const TOeffnenOptionen& o) {
  TOeffnenErgebnis e;
  e.Version = ProjektVersion(datei);
  if (e.Version == 0) {
    e.Meldung = kUngueltigeDateibezeichnung;
    return e;
  }
  const std::string basis = OhneEndung(datei);
  for (const auto& offen : o.OffeneModelle)
    if (offen == basis) {
      e.Meldung = kModellBereitsGeladen;
      return e;
    }
  TAltprojekt lader(dm, o.Programmordner);
  // Only versions 1 and 2 are checked for their files here.
  if (e.Version < 3 && !lader.AlleDateienDa(basis, e.Version)) {
    e.Meldung = kProjektUnvollstaendig;
    e.Hinweise.push_back("Es fehlt die Datei " + lader.FehlendeDatei(basis, e.Version) + ".");
    return e;
  }

  m.Name = fs::path(basis).filename().string();
  m.AltesDateiformat = dm.AltesDateiformat = true;
  if (e.Version == 3) {
    const std::string t21 = DateiSuchen(basis + ".T21");
    const TLadeErgebnis l = A3_Laden(m, t21.empty() ? basis : OhneEndung(t21), &dm);
    e.Ok = l.Ok;
    e.Meldung = l.Fehler;
    e.Hinweise = l.Hinweise;
    e.Hinweisfenster = l.Meldung;
  } else {
    e.Ok = lader.ModellLaden(m, basis, e.Version);
    e.Meldung = lader.Fehler;
    // A successful load with no shapes yields a new project holding only a hidden root.
    if (e.Ok && m.Count() == 0) {
      // Nothing to build from: a new empty project.
      m.CreateNewShape(Typcode(TElementTyp::NET), kWurzelName, 0, 0);
      m.Root()->Visible = false;
      m.SetzeAktuell(m.Root());
      m.Modified = 0;
      m.AllesRechnen();
      lader.Fehlerprotokoll.push_back("\tDas System hat kein geschlossenes Siedlungsgebiet");
      lader.Fehlerprotokoll.push_back("\tTamKor hat ein neues leeres Projekt angelegt");
    }
    // The closing text is added only after a successful load.
    if (e.Ok)
      lader.Fehlerprotokoll.insert(
          lader.Fehlerprotokoll.end(),
          {"Tamkor21 hat wunschgemäß die Daten eines mit dem Programm Tamkor.M7 erstellten "
           "Projekts geladen.",
           "", "ToDo:", "Die Eingabedaten bedürfen einer händischen Überprüfung und Ergänzung.",
           "Dies betrifft in besonderem Maße die Kostra-Regenspenden der Komponente "
           "`geschlossenes Siedlungsgebiet` sowie die Teilflächeninformationen aller Misch- und "
           "Regenwassernetze.",
           "", "Hinweis:",
           "Beim Laden wurden alle Regenwasserkonzentrationen von Misch- und Regenwassernetzen "
           "entfernt.",
           "Diese gelten nun systemweit und sind als Konstanten im geschlossenen Siedlungsgebiet "
           "definiert.",
           "",
           "Einzelheiten enthält der Abschnitt `Neuerungen gegenüber QTZ TamKor.M7` im Kapitel 1 "
           "des Handbuchs."});
    e.Fehlerprotokoll = std::move(lader.Fehlerprotokoll);
    e.Hinweise = std::move(lader.Hinweise);
  }
  // The flag serves the load only: catchments created later get no legacy
  // sub-area.
  m.AltesDateiformat = dm.AltesDateiformat = false;
  // The last selected shape, or the root when nothing is selected, becomes the current one.
  if (e.Ok && m.Count() > 0) {
    TCadShape* letzte = m.LetzteSelektion();
    m.SetzeAktuell(letzte ? letzte : m.Root());
  }
  return e;
}

}  // namespace t21
