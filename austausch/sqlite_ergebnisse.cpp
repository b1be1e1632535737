/*
 * Writes the result tables of a run, the element places and the run details into a new SQLite
 * database. All of it goes into a temporary file beside the target inside one transaction.
 * TNeueDatenbank removes that file and its journal on every early return, and keeps the file only
 * after commit, close and rename over datei. The functions before the writer supply its inputs:
 * places from a model or from the results, the balanced period, the version and a timestamp.
 */
#include "austausch/sqlite_ergebnisse.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>

#include "austausch/geodaten.h"
#include "cad/arten.h"
#include "model/datum.h"
#include "model/network.h"

#ifndef T21_PROGRAMMVERSION
#define T21_PROGRAMMVERSION "unbekannt"
#endif

namespace t21 {

namespace {

namespace fs = std::filesystem;

// Quotes a name as an SQL identifier, doubling inner quotes: a"b becomes "a""b".
std::string Bezeichner(const std::string& name) {
  std::string r = "\"";
  for (char c : name) {
    if (c == '"') r += '"';
    r += c;
  }
  return r + "\"";
}

const char* SqlTyp(TFeldTyp t) {
  switch (t) {
    case TFeldTyp::Integer:
    case TFeldTyp::Boolean:
      return "INTEGER";
    case TFeldTyp::Float:
      return "REAL";
    default:
      return "TEXT";
  }
}

// The open database of the new file; closes it and removes the file unless
// it was handed on.
class TNeueDatenbank {
 public:
  TNeueDatenbank(std::string pfad) : FPfad(std::move(pfad)) {}
  // Closes first so the file can be removed, together with the rollback journal SQLite keeps
  // beside it.
  ~TNeueDatenbank() {
    if (FDb) sqlite3_close(FDb);
    if (!FBehalten) {
      std::error_code ec;
      fs::remove(FPfad, ec);
      fs::remove(FPfad + "-journal", ec);
    }
  }
  bool Oeffnen() {
    std::error_code ec;
    // A leftover file of that name is removed, so the database starts empty.
    fs::remove(FPfad, ec);
    return sqlite3_open_v2(FPfad.c_str(), &FDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr) == SQLITE_OK;
  }
  bool Ausfuehren(const std::string& sql) {
    return sqlite3_exec(FDb, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  std::string Fehler() const { return FDb ? sqlite3_errmsg(FDb) : "keine Verbindung"; }
  // The null handle keeps the destructor from closing twice; the file must be closed before it is
  // renamed.
  bool Schliessen() {
    const bool ok = sqlite3_close(FDb) == SQLITE_OK;
    FDb = nullptr;
    return ok;
  }
  sqlite3* Db() { return FDb; }
  void Behalten() { FBehalten = true; }

 private:
  std::string FPfad;
  sqlite3* FDb = nullptr;
  bool FBehalten = false;
};

class TAnweisung {
 public:
  TAnweisung(sqlite3* db, const std::string& sql) {
    // A failed prepare leaves the statement null for Ok; finalizing null does nothing.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &FStmt, nullptr) != SQLITE_OK) FStmt = nullptr;
  }
  ~TAnweisung() { sqlite3_finalize(FStmt); }
  bool Ok() const { return FStmt != nullptr; }
  void Text(int i, const std::string& t) {
    // SQLITE_TRANSIENT makes SQLite copy the text before t goes away.
    sqlite3_bind_text(FStmt, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
  }
  void Zahl(int i, double v) {
    // NaN has no SQL form; an infinite value is kept as SQLite's own.
    if (std::isnan(v))
      sqlite3_bind_null(FStmt, i);
    else
      sqlite3_bind_double(FStmt, i, v);
  }
  void Ganz(int i, long long v) { sqlite3_bind_int64(FStmt, i, v); }
  void Null(int i) { sqlite3_bind_null(FStmt, i); }
  // Reset and cleared bindings ready the statement for the next row; a parameter not bound again
  // is NULL.
  bool Schritt() {
    const bool ok = sqlite3_step(FStmt) == SQLITE_DONE;
    sqlite3_reset(FStmt);
    sqlite3_clear_bindings(FStmt);
    return ok;
  }

 private:
  sqlite3_stmt* FStmt = nullptr;
};

void Binde(TAnweisung& a, int i, const TFeld& f, const TWert& w) {
  // Null is NULL for every type; booleans become 0/1 and dates ISO text.
  if (IstNull(w)) return a.Null(i);
  switch (f.Typ) {
    case TFeldTyp::Integer:
      return a.Ganz(i, AlsGanzzahl(w));
    case TFeldTyp::Boolean:
      return a.Ganz(i, AlsBool(w) ? 1 : 0);
    case TFeldTyp::Float:
      return a.Zahl(i, AlsZahl(w));
    case TFeldTyp::Date:
      return a.Text(i, IsoText(AlsZahl(w)));
    default:
      return a.Text(i, AlsText(w));
  }
}

bool Tabelle(TNeueDatenbank& db, const TTabelle& t) {
  const TSchema& s = t.Schema();
  // Columns follow the schema, with one placeholder per field: three fields give "?, ?, ?".
  std::string sql = "CREATE TABLE " + Bezeichner(s.Name) + " (";
  std::string werte;
  for (size_t i = 0; i < s.Felder.size(); ++i) {
    sql += (i ? ", " : "") + Bezeichner(s.Felder[i].Name) + " " + SqlTyp(s.Felder[i].Typ);
    werte += i ? ", ?" : "?";
  }
  if (!db.Ausfuehren(sql + ")")) return false;
  TAnweisung a(db.Db(), "INSERT INTO " + Bezeichner(s.Name) + " VALUES (" + werte + ")");
  if (!a.Ok()) return false;
  for (int z = 0; z < t.Anzahl(); ++z) {
    for (int i = 0; i < t.Spalten(); ++i)
      Binde(a, i + 1, s.Felder[static_cast<size_t>(i)], t.Wert(z, i));
    if (!a.Schritt()) return false;
  }
  return true;
}

bool Elemente(TNeueDatenbank& db, const std::vector<TElementLage>& elemente) {
  if (!db.Ausfuehren("CREATE TABLE elemente (name TEXT PRIMARY KEY, art TEXT, rw REAL, hw REAL, "
                     "gelaende REAL, strasse TEXT, x REAL, y REAL)"))
    return false;
  // The name is the key; of several places with one name only the first is stored.
  TAnweisung a(db.Db(), "INSERT OR IGNORE INTO elemente VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
  if (!a.Ok()) return false;
  for (const TElementLage& e : elemente) {
    a.Text(1, e.Name);
    a.Text(2, e.Typ);
    // A group whose flag is unset stays unbound and so NULL.
    if (e.MitKoordinaten) {
      a.Zahl(3, e.RW);
      a.Zahl(4, e.HW);
      a.Zahl(5, e.Gelaende);
    }
    if (e.AusModell) {
      a.Text(6, e.Strasse);
      a.Zahl(7, e.X);
      a.Zahl(8, e.Y);
    }
    if (!a.Schritt()) return false;
  }
  return true;
}

bool Lauf(TNeueDatenbank& db, const TLaufAngaben& l) {
  if (!db.Ausfuehren("CREATE TABLE lauf (projekt TEXT, von TEXT, bis TEXT, programmversion TEXT, "
                     "zeitpunkt TEXT)"))
    return false;
  TAnweisung a(db.Db(), "INSERT INTO lauf VALUES (?, ?, ?, ?, ?)");
  if (!a.Ok()) return false;
  a.Text(1, l.Projekt);
  // An unknown begin or end is NULL, not empty text.
  if (!l.Von.empty()) a.Text(2, l.Von);
  if (!l.Bis.empty()) a.Text(3, l.Bis);
  a.Text(4, l.Programmversion);
  a.Text(5, l.Zeitpunkt);
  return a.Schritt();
}

}  // namespace

// One place per shape with an element, in flow order, root included; coordinates count when RW or
// HW is not 0.
std::vector<TElementLage> ElementLagen(const TM3Model& m) {
  std::vector<TElementLage> r;
  for (const TCadShape* s : m.Fliessreihenfolge()) {
    const TElement* e = TM3Model::ElementOf(s);
    if (!e) continue;
    TElementLage l;
    l.Name = s->Name;
    l.Typ = s->Typ();
    l.RW = e->SUM.RW;
    l.HW = e->SUM.HW;
    l.Gelaende = e->SUM.Gelaende;
    l.MitKoordinaten = l.RW != 0 || l.HW != 0;
    l.Strasse = e->SUM.Strasse;
    l.X = s->HMiddle();
    l.Y = s->VMiddle();
    l.AusModell = true;
    r.push_back(std::move(l));
  }
  return r;
}

std::vector<TElementLage> ElementeAusErgebnissen(const TDataModule2& dm) {
  // The kind of the elements of tables without a kind column.
  using enum TElementTyp;
  // Tables without a Typ column take the kind from this map by name; rows of a table in neither
  // get no kind and are skipped.
  const std::map<std::string, TElementTyp> art{
      {"CDSSumOMA", OMA},       {"CDSSUMKLG", KLG}, {"CDSSumEST", EST}, {"CDSHDAbfluss", EST},
      {"CDSHDAuswertung", EST}, {"CDSSumREG", REG}, {"CDSREG1", REG}};
  std::vector<TElementLage> r;
  std::set<std::string> gesehen;
  for (const TTabelle* t : dm.Tabellen()) {
    const TSchema& s = t->Schema();
    // The name column is Name, else Element, else Regenschreiber; a table with none of them is
    // passed over.
    int name = s.Index("Name");
    if (name < 0) name = s.Index("Element");
    if (name < 0) name = s.Index("Regenschreiber");
    if (name < 0) continue;
    const int typ = s.Index("Typ");
    const auto a = art.find(s.Name);
    for (int z = 0; z < t->Anzahl(); ++z) {
      TElementLage l;
      l.Name = AlsText(t->Wert(z, name));
      l.Typ = typ >= 0 ? AlsText(t->Wert(z, typ)) : a != art.end() ? Typcode(a->second) : "";
      // The rows of the whole system: kind "***", or in tables without a
      // kind column the names "Gesamtsystem" and "Gesamtsystem (365 Tage)".
      if (l.Typ == "***" || (typ < 0 && l.Name.rfind("Gesamtsystem", 0) == 0)) continue;
      // Rows without name or kind are dropped; a name met in an earlier table keeps its first
      // entry.
      if (l.Name.empty() || l.Typ.empty() || !gesehen.insert(l.Name).second) continue;
      r.push_back(std::move(l));
    }
  }
  return r;
}

void ZeitraumAusBericht(const TDataModule2& dm, std::string& von, std::string& bis) {
  // The report writes "dd.mm.yy hh:nn:ss"; the century is that of the years
  // the balance tables name ("2001"), else the nearer one.
  std::set<int> jahre;
  for (const TTabelle* t : dm.Tabellen()) {
    const int j = t->Schema().Index("Jahr");
    if (j < 0) continue;
    for (int z = 0; z < t->Anzahl(); ++z) {
      const std::string text = AlsText(t->Wert(z, j));
      if (text.size() == 4 && text.find_first_not_of("0123456789") == std::string::npos)
        jahre.insert(std::stoi(text));
    }
  }
  auto lesen = [&jahre](const std::string& text, std::string& iso) {
    int tag = 0, monat = 0, jahr = 0, h = 0, mi = 0, s = 0;
    // A text not of six numbers, or a date EncodeDate rejects, leaves iso as it was.
    if (std::sscanf(text.c_str(), "%d.%d.%d %d:%d:%d", &tag, &monat, &jahr, &h, &mi, &s) != 6)
      return;
    // A two-digit year takes, from the balanced years and the year after each, the smallest one
    // with those last two digits. With years 2001 and 2002, "03" gives 2003 and "01" gives 2001.
    // Without a match, 0 to 49 fall in 2000 to 2049 and 50 to 99 in 1900 to 1999.
    if (jahr < 100) {
      // The end of a run may lie in the year after the last balanced one.
      int voll = jahr + (jahr < 50 ? 2000 : 1900);
      for (auto j = jahre.rbegin(); j != jahre.rend(); ++j)
        for (int c : {*j + 1, *j})
          if (c % 100 == jahr) voll = c;
      jahr = voll;
    }
    TDateTime d = 0;
    if (EncodeDate(jahr, monat, tag, d)) iso = IsoText(d + EncodeTime(h, mi, s, 0));
  };
  for (const TMeldungZeile& z : TDataModule2::Meldungen(dm.CDSReport)) {
    if (z.S1 == "Bilanzierungsbeginn") lesen(z.S2, von);
    if (z.S1 == "Bilanzierungsende") lesen(z.S2, bis);
  }
}

std::string Programmversion() {
  return T21_PROGRAMMVERSION;
}

// Local time without zone, as YYYY-MM-DDTHH:MM:SS.
std::string ZeitpunktIso(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
  return text;
}

bool SchreibeErgebnisseSqlite(const TDataModule2& dm, const std::vector<TElementLage>& elemente,
                              const TLaufAngaben& lauf, const std::string& datei,
                              std::string& fehler) {
  auto abbruch = [&](const std::string& grund) {
    fehler = "Datei " + datei + " kann nicht geschrieben werden: " + grund;
    return false;
  };
  std::string grund;
  if (!ZielSchreibbar(datei, grund)) return abbruch(grund);
  std::error_code ec;
  // The process id keeps two runs writing one target from sharing a temporary file.
  const std::string neu = datei + ".neu" + std::to_string(getpid());
  TNeueDatenbank db(neu);
  if (!db.Oeffnen()) return abbruch(db.Fehler());
  if (!db.Ausfuehren("BEGIN")) return abbruch(db.Fehler());
  for (const TTabelle* t : dm.Tabellen())
    if (!Tabelle(db, *t)) return abbruch("Tabelle " + t->Schema().Name + ": " + db.Fehler());
  if (!Elemente(db, elemente)) return abbruch("Tabelle elemente: " + db.Fehler());
  if (!Lauf(db, lauf)) return abbruch("Tabelle lauf: " + db.Fehler());
  if (!db.Ausfuehren("COMMIT")) return abbruch(db.Fehler());
  if (!db.Schliessen()) return abbruch("die Datenbank lässt sich nicht schließen");
  // The rename replaces datei only with a complete file; if it fails, the temporary file is
  // removed.
  fs::rename(neu, datei, ec);
  if (ec) return abbruch(ec.message());
  db.Behalten();
  return true;
}

}  // namespace t21
