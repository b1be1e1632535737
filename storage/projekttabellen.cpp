/*
 * Keeps the project's tables by name and maps model elements to and from their records. Tables
 * come from each legacy-format file, registered in Dateien under the file's code, plus those in
 * kUebrige. "CDSHyd" is the master registry: one row per element holding VON, TYP and an ID, and
 * detail rows in the kind tables carry the same ID. Aktuell indexes the current master row, and
 * every detail lookup goes through it, so it must point at an element's master row before that
 * element's detail rows are created, read or deleted. Column default expressions start from the
 * schema, are kept in StandardVorgaben, and can be saved to and reloaded from a .DEF file.
 */
#include "storage/projekttabellen.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "model/elementarten.h"
#include "model/elements.h"
#include "storage/dateiformat_alt.h"
#include "storage/datenpaket.h"
#include "storage/felder.h"

namespace t21 {

namespace {

// These tables get no entry in Dateien, so GetTable never returns them and SaveUserDefaults and
// LoadUserDefaults skip their columns.
constexpr const char* kUebrige[] = {
    "CDSHRU", "CDSAEK", "CDSKOS",         "CDSVFL",         "CDSVBE",      "CDSVMU",
    "CDSVRI", "CDSVSC", "CDSTWGanglinie", "CDSFWGanglinie", "CDSStrassen", "CDSAdresse"};

// Tables whose new records receive the column defaults. The surface
// area's table is one of them: read from an empty record, a new area's
// storage constants would be 0 days instead of their default 1.
bool MitVorgaben(const std::string& name) {
  // Comparison is exact and case-sensitive. NewRecord fills no column defaults for tables not
  // listed here.
  for (const char* n : {"CDSHyd", "CDSNet", "CDSKEZ", "CDSEbw", "CDSKlg", "CDSOma", "CDSEst",
                        "CDSCON", "CDSVBE", "CDSAEO"})
    if (name == n) return true;
  return false;
}

// Column kKosSpalten[i] holds TSpenden::values[i + 1] and column "T" holds values[0], so values
// needs at least 19 entries.
constexpr const char* kKosSpalten[18] = {"R5",   "R10",  "R15",   "R20",   "R30",   "R45",
                                         "R60",  "R90",  "R120",  "R180",  "R240",  "R360",
                                         "R540", "R720", "R1080", "R1440", "R2880", "R4320"};

// Z, I, B and S read the cell in row z, column s, and convert it to a number, integer, bool or
// text.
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

}  // namespace

// Dateien holds non-owning pointers, and ownership stays with Tabellen. The last loop records
// every file table's schema default, so SetDefaultExpression can bring back a default whose
// expression is empty.
TDataModule1::TDataModule1() {
  for (const TAltDatei& d : AltformatDateien()) {
    auto t = std::make_unique<TTabelle>(ProjektSchema(d.Tabelle));
    Dateien.emplace_back(d.Code, t.get());
    Tabellen.emplace(d.Tabelle, std::move(t));
  }
  for (const char* name : kUebrige)
    Tabellen.emplace(name, std::make_unique<TTabelle>(ProjektSchema(name)));
  for (const auto& [code, t] : Dateien)
    for (int i = 0; i < t->Spalten(); ++i)
      StandardVorgaben.push_back({t->Schema().Name, i, t->Vorgabe(i)});
}

// There is no lookup check, so name must already be a key of Tabellen.
TTabelle& TDataModule1::T(std::string_view name) const {
  return *Tabellen.find(name)->second;
}

// Only Dateien is searched, in its order, and the first match is returned.
TTabelle* TDataModule1::GetTable(std::string_view typ) const {
  if (typ.empty()) return nullptr;
  // An element kind's code (older codes included) names the table of its
  // kind, where that is one of the data module's files (the catchments'
  // kinds share "CDSKEZ", the tanks' "CDSEbw"); any other name is a file's
  // code ("PAR").
  const TElementArt* art = ElementArtVon(typ);
  for (const auto& [c, t] : Dateien)
    if (c == typ || (art && !art->Tabelle.empty() && t->Schema().Name == art->Tabelle)) return t;
  return nullptr;
}

// An empty expression is first refilled from the constructor's snapshot for this table and column
// index. If the evaluated default is null, the cell keeps its current value.
void TDataModule1::SetDefaultExpression(TTabelle& t, int zeile, int spalte) {
  if (t.Vorgabe(spalte).empty())
    for (const TVorgabe& v : StandardVorgaben)
      if (v.Tabelle == t.Schema().Name && v.Spalte == spalte) t.SetzeVorgabe(spalte, v.Ausdruck);
  const TWert w = t.Vorgabewert(spalte);
  if (!IstNull(w)) t.Setze(zeile, spalte, w);
}

void TDataModule1::SetDefaultExpressions(TTabelle& t, int zeile,
                                         std::initializer_list<const char*> spalten) {
  for (const char* s : spalten) SetDefaultExpression(t, zeile, t.Schema().Index(s));
}

// A master row gets the next counter value as its ID, so the first element after CreateDatabase
// gets 1. A detail row copies the current master row's ID, which is why callers set Aktuell first.
// With no current row, the ID keeps its default. Tables whose column 0 is not "ID" get no ID at
// all.
int TDataModule1::NewRecord(TTabelle& t) {
  const int z = t.Anhaengen();
  const std::string& name = t.Schema().Name;
  if (MitVorgaben(name))
    for (int i = 0; i < t.Spalten(); ++i) SetDefaultExpression(t, z, i);
  if (t.Schema().Index("ID") == 0) {
    if (&t == &T("CDSHyd"))
      t.Setze(z, 0, ++IDCounter);
    else if (Aktuell >= 0)
      t.Setze(z, 0, T("CDSHyd").Wert(Aktuell, "ID"));
  }
  // OMA_RRB_Standard finds the new row by the master's ID or, failing that, takes the last row.
  // Aktuell is the same after the call as before it.
  if (name == "CDSOma") {
    const int alt = Aktuell;
    OMA_RRB_Standard();
    Aktuell = alt;
  } else if (name == "CDSVBE") {
    t.Setze(z, "Regen", std::string("Reinhold (n=0,1)"));
  } else if (name == "CDSNet") {
    t.Setze(z, "Regenreihe", std::string("Reinhold (n=1,0)"));
    // floor drops the fractional part of the date value before it is stored.
    t.Setze(z, "DATUM", std::floor(JetztAlsDatum()));
  }
  return z;
}

// Returns the first row of t whose ID equals the current master row's ID. A missing master ID is
// read as -1, and there is no current row the result is -1.
int TDataModule1::DetailZeile(const TTabelle& t) const {
  if (Aktuell < 0) return -1;
  return t.Finde("ID", AlsGanzzahl(T("CDSHyd").Wert(Aktuell, "ID"), -1));
}

// At ws of 20 or more, four concentrations are scaled by Kehrwert(ws) and the other two get fixed
// values, while chT is left as it is. Below 20, all seven columns, chT included, return to their
// defaults and a message is shown.
void TDataModule1::KEZ_ch_Standard() {
  TTabelle& t = T("CDSKEZ");
  const int z = DetailZeile(t);
  if (z < 0) return;
  const double ws = Z(t, z, "WS");
  if (ws >= 20) {
    t.Setze(z, "CHBSB", 60 * 1000 * Kehrwert(ws));
    t.Setze(z, "CHNH4", 11 * 1000 * Kehrwert(ws) - 2);
    t.Setze(z, "CHAFS", 150.0);
    t.Setze(z, "CHCSB", 120 * 1000 * Kehrwert(ws));
    t.Setze(z, "CHPH", 7.4);
    t.Setze(z, "CHALK", 3.0);
  } else {
    SetDefaultExpressions(t, z, {"CHBSB", "CHNH4", "CHAFS", "CHCSB", "CHPH", "CHALK", "chT"});
    MeldungZeigen("Der spezifische Wasserverbrauch ws muss größer als 20 l/(E*d) sein");
  }
}

// This does nothing when the current element has no detail row.
void TDataModule1::KEZ_cg_Standard() {
  TTabelle& t = T("CDSKEZ");
  if (const int z = DetailZeile(t); z >= 0)
    SetDefaultExpressions(t, z, {"CGBSB", "CGNH4", "CGAFS", "CGCSB", "CGPH", "CGALK", "cgT"});
}

// Like the other *_Standard helpers, this resets only these columns of the current element's row.
void TDataModule1::NET_cr_Standard() {
  TTabelle& t = T("CDSNet");
  if (const int z = DetailZeile(t); z >= 0)
    SetDefaultExpressions(t, z,
                          {"CrBSB", "CRNH4", "CRPH", "CRALK", "dnBSB", "dnNH4", "crDO2", "crT"});
}

// The six concentrations are zeroed and the three oxygen values are set to 10. Every CDSETA row
// with this element's ID then gets Wert 0. The fallbacks differ (-1 here, -2 in CDSETA), so a
// missing ID on one side never matches a missing ID on the other.
void TDataModule1::OMA_RRB_Standard() {
  TTabelle& t = T("CDSOma");
  // The record just appended is the current one of its table.
  int z = DetailZeile(t);
  if (z < 0) z = t.Anzahl() - 1;
  if (z < 0) return;
  for (const char* s : {"BSB", "NH4", "AFS", "PH", "ALK", "CSB"}) t.Setze(z, s, 0.0);
  for (const char* s : {"DO2", "DO2KUE", "DO2BUE"}) t.Setze(z, s, 10.0);
  TTabelle& eta = T("CDSETA");
  const int32_t id = AlsGanzzahl(t.Wert(z, "ID"), -1);
  for (int r = 0; r < eta.Anzahl(); ++r)
    if (AlsGanzzahl(eta.Wert(r, "ID"), -2) == id) eta.Setze(r, "Wert", 0.0);
}

// These nine columns are the ones OMA_RRB_Standard sets to fixed values, restored here to their
// defaults.
void TDataModule1::OMA_RBF_Standard() {
  TTabelle& t = T("CDSOma");
  if (const int z = DetailZeile(t); z >= 0)
    SetDefaultExpressions(t, z,
                          {"BSB", "NH4", "AFS", "PH", "ALK", "CSB", "DO2", "DO2KUE", "DO2BUE"});
}

void TDataModule1::KLG_eta() {
  TTabelle& t = T("CDSKlg");
  if (const int z = DetailZeile(t); z >= 0)
    SetDefaultExpressions(t, z, {"BSB", "NH4", "AFS", "CSB", "PH", "ALK", "T"});
}

// After the four defaults are restored, the first four CDSETA rows with this ID get 5, 0.3, 15 and
// 10, in row order. If fewer rows match, the remaining values go unused.
void TDataModule1::EST_GK2_Standard() {
  TTabelle& t = T("CDSEst");
  const int z = DetailZeile(t);
  if (z < 0) return;
  SetDefaultExpressions(t, z, {"BSB", "NH4", "AFS", "CSB"});
  TTabelle& eta = T("CDSETA");
  const int32_t id = AlsGanzzahl(t.Wert(z, "ID"), -1);
  const double werte[4] = {5.0, 0.3, 15.0, 10.0};
  int k = 0;
  for (int r = 0; r < eta.Anzahl() && k < 4; ++r)
    if (AlsGanzzahl(eta.Wert(r, "ID"), -2) == id) eta.Setze(r, "Wert", werte[k++]);
}

// Each line of the file is the table name and the field name joined without a separator, then "="
// and the expression, ending in CRLF. For example, table "CDSNet" and field "DATUM" give
// "CDSNetDATUM=…". If the write fails, the message goes to *fehler when it is given.
bool TDataModule1::SaveUserDefaults(const std::string& s, std::string* fehler) const {
  std::string text;
  for (const auto& [code, t] : Dateien)
    for (int i = 0; i < t->Spalten(); ++i)
      text += t->Schema().Name + t->Schema().Felder[static_cast<size_t>(i)].Name + "=" +
              t->Vorgabe(i) + "\r\n";
  std::string f;
  if (SchreibeDateiAtomar(s + ".DEF", text, f)) return true;
  if (fehler) *fehler = f;
  return false;
}

// Lines are split at their first '=', so expressions may contain '='. Lines without '=' are
// ignored, and a later duplicate key wins. Columns without a key keep their expression. The result
// is false only when the file cannot be opened.
bool TDataModule1::LoadUserDefaults(const std::string& datei, int* kommata) {
  if (kommata) *kommata = 0;
  std::ifstream ein(datei, std::ios::binary);
  if (!ein) return false;
  std::map<std::string, std::string> werte;
  for (std::string z; std::getline(ein, z);) {
    if (!z.empty() && z.back() == '\r') z.pop_back();
    const auto p = z.find('=');
    if (p != std::string::npos) werte[z.substr(0, p)] = z.substr(p + 1);
  }
  for (const auto& [code, t] : Dateien)
    for (int i = 0; i < t->Spalten(); ++i) {
      const TFeld& f = t->Schema().Felder[static_cast<size_t>(i)];
      const auto it = werte.find(t->Schema().Name + f.Name);
      if (it == werte.end()) continue;
      std::string ausdruck = it->second;
      // Files of older versions hold decimal commas; numbers get the point,
      // texts keep what they hold.
      const bool zahl =
          f.Typ == TFeldTyp::Integer || f.Typ == TFeldTyp::Float || f.Typ == TFeldTyp::Date;
      if (zahl && ausdruck.find(',') != std::string::npos) {
        // Every comma is replaced, so "1,5" becomes "1.5". Each changed expression adds one to
        // *kommata.
        std::replace(ausdruck.begin(), ausdruck.end(), ',', '.');
        if (kommata) ++*kommata;
      }
      t->SetzeVorgabe(i, std::move(ausdruck));
    }
  return true;
}

// The second and fourth parameters are not used. Aktuell is set before the detail NewRecord, so
// the detail row copies the master's fresh ID.
void TDataModule1::CreateRecords(const std::string& von, const std::string&, const std::string& typ,
                                 const std::string&) {
  TTabelle& hyd = T("CDSHyd");
  const int z = NewRecord(hyd);
  hyd.Setze(z, "VON", von);
  hyd.Setze(z, "TYP", typ);
  Aktuell = z;
  if (TTabelle* d = GetTable(typ)) NewRecord(*d);
}

// Street and address tables keep their rows. The next master ID will be 1, and there is no current
// row afterwards.
void TDataModule1::CreateDatabase() {
  for (auto& [name, t] : Tabellen)
    if (name != "CDSStrassen" && name != "CDSAdresse") t->Leeren();
  IDCounter = 0;
  Aktuell = -1;
}

// Moves to the first master row with this name. If none matches, Aktuell is unchanged.
void TDataModule1::SetCursor(std::string_view name) {
  const int z = T("CDSHyd").Finde("VON", name);
  if (z >= 0) Aktuell = z;
}

// Only the detail row in the table GetTable resolves for the kind is removed here, together with
// the master row. The cursor then moves to the first row, or to -1 when the registry is empty.
void TDataModule1::DeleteRecord(std::string_view name) {
  TTabelle& hyd = T("CDSHyd");
  if (Aktuell < 0 || S(hyd, Aktuell, "VON") != name) SetCursor(name);
  if (Aktuell < 0 || S(hyd, Aktuell, "VON") != name) return;
  if (TTabelle* d = GetTable(S(hyd, Aktuell, "TYP")))
    if (const int z = DetailZeile(*d); z >= 0) d->Loeschen(z);
  hyd.Loeschen(Aktuell);
  Aktuell = hyd.Anzahl() > 0 ? 0 : -1;
}

// Nothing changes unless the current row already holds the old name, so callers position the
// cursor first.
void TDataModule1::ChangeElementName(std::string_view alt, std::string_view neu) {
  TTabelle& hyd = T("CDSHyd");
  if (Aktuell >= 0 && S(hyd, Aktuell, "VON") == alt) hyd.Setze(Aktuell, "VON", std::string(neu));
}

// A new master row is appended on every call, with no check for an existing row of the same name.
// It becomes current before any detail NewRecord, so the kind row, the series row and each area
// row all carry its ID.
void TDataModule1::SaveData(const TElement& e) {
  TTabelle& hyd = T("CDSHyd");
  const int z = NewRecord(hyd);
  Aktuell = z;
  hyd.Setze(z, "VON", e.Name());
  if (e.Owner && e.Owner->Parent()) hyd.Setze(z, "BIS", e.Owner->Parent()->Name);
  hyd.Setze(z, "TYP", e.Typ());
  hyd.Setze(z, "RW", e.SUM.RW);
  hyd.Setze(z, "HW", e.SUM.HW);
  hyd.Setze(z, "GELAENDE", e.SUM.Gelaende);
  hyd.Setze(z, "STRASSE", e.SUM.Strasse);
  hyd.Setze(z, "MEMO", Zeilen(e.Memo));
  hyd.Setze(z, "Script", Zeilen(e.Script));
  hyd.Setze(z, "ScriptAktiv", e.ScriptActive);

  const TArtFelder* art = ArtFelder(e.Typ());
  if (!art || !UeberTabelle(e.Typ())) return;
  TTabelle& t = T(art->Tabelle);
  FelderInTabelle(e, art->Tabelle, t, NewRecord(t));
  const TElementTyp typ = ElementArtVon(e.Typ())->Art;
  if (typ == TElementTyp::NET) {
    const auto& n = static_cast<const TNET&>(e);
    TTabelle& kos = T("CDSKOS");
    const int k = NewRecord(kos);
    kos.Setze(k, "Name", n.Spenden.name);
    kos.Setze(k, "T", n.Spenden.values[0]);
    for (int i = 0; i < 18; ++i)
      kos.Setze(k, kKosSpalten[i], n.Spenden.values[static_cast<size_t>(i + 1)]);
  } else if (IstKanalnetz(typ)) {
    TTabelle& aek = T("CDSAEK");
    for (const TAE& a : static_cast<const TKEZ&>(e).AEs.Liste) {
      const int f = NewRecord(aek);
      aek.Setze(f, "Bezeichnung", a.Bezeichnung);
      aek.Setze(f, "AE", a.AE);
      aek.Setze(f, "PSI", a.fD);
      aek.Setze(f, "B", a.B);
      aek.Setze(f, "Kategorie", a.Kategorie);
    }
  }
}

// When the list is empty and no own row exists, n.Spenden is left unchanged.
void TDataModule1::RegenreiheLesen(TNET& n, const std::string& reihe) const {
  // The series the record names, from the series table when it holds one,
  // else from the reference list; none: the first of the list.
  const auto& liste = StandardReferenzListen().Kostra;
  const TTabelle& kos = T("CDSKOS");
  if (const int k = DetailZeile(kos); k >= 0) {
    TSpenden eigene;
    eigene.name = S(kos, k, "Name");
    eigene.values[0] = Z(kos, k, "T");
    for (int i = 0; i < 18; ++i)
      eigene.values[static_cast<size_t>(i + 1)] = Z(kos, k, kKosSpalten[i]);
    n.Spenden = eigene;
  } else if (const TSpenden* r = liste.Find(reihe)) {
    n.Spenden = *r;
  } else if (liste.Count() > 0) {
    n.Spenden = liste.Eintraege.front();
  }
}

// NGM and N are raised to at least 1. In the old format, one area is built from the AEK and B
// columns and appended to the list without clearing it. For example, AE 2.0 and B 40 give AEb 0.8.
void TDataModule1::GebietLesen(TKEZ& k, const TTabelle& t, int r) const {
  if (k.NGM <= 1) k.NGM = 1;
  if (k.N <= 1) k.N = 1;
  if (AltesDateiformat) {
    TAE a;
    a.Bezeichnung = " ";
    a.AE = Z(t, r, "AEK");
    a.B = I(t, r, "B");
    a.fD = 1.0;
    a.AEb = a.B * a.AE / 100;
    a.Kategorie = 2;
    k.AEs.Liste.push_back(a);
  }
}

// The network comes from the argument, else from the owner's TM3Model, else from a static default.
// With no current row, nothing is read. Kind fields are read first, then the kind-specific parts,
// then Ableiten with the network. Position and memo follow, and script data is read only for
// TBauwerk elements.
void TDataModule1::GetData(TElement& e, const TNET* netz) {
  if (!netz && e.Owner && e.Owner->Model())
    if (auto* m = dynamic_cast<TM3Model*>(e.Owner->Model())) netz = &m->Netz();
  static const TNET ersatz;
  const TNET& net = netz ? *netz : ersatz;
  const TTabelle& hyd = T("CDSHyd");
  if (Aktuell < 0) return;
  if (const TArtFelder* art = ArtFelder(e.Typ()); art && UeberTabelle(e.Typ())) {
    const TTabelle& t = T(art->Tabelle);
    // A record outside the registry (the infiltration basin's) is found by
    // the master's ID.
    const int r = GetTable(e.Typ()) == &t ? DetailZeile(t)
                                          : t.Finde("ID", AlsGanzzahl(hyd.Wert(Aktuell, "ID"), -1));
    if (r >= 0) {
      FelderAusTabelle(e, art->Tabelle, t, r);
      const TElementTyp typ = ElementArtVon(e.Typ())->Art;
      if (typ == TElementTyp::NET)
        RegenreiheLesen(static_cast<TNET&>(e), S(t, r, "Regenreihe"));
      else if (IstKanalnetz(typ))
        GebietLesen(static_cast<TKEZ&>(e), t, r);
      if (art->Ableiten) art->Ableiten(e, net);
    }
  }
  e.SUM.SetLage(Z(hyd, Aktuell, "RW"), Z(hyd, Aktuell, "HW"), Z(hyd, Aktuell, "GELAENDE"),
                S(hyd, Aktuell, "STRASSE"));
  e.Memo = ZeilenAus(S(hyd, Aktuell, "MEMO"));
  if (dynamic_cast<TBauwerk*>(&e)) {
    e.ScriptActive = B(hyd, Aktuell, "ScriptAktiv");
    e.Script = ZeilenAus(S(hyd, Aktuell, "Script"));
  }
}

// Rows are walked from last to first, so a deletion never shifts a row that has not been visited
// yet. Rows with TYP "ABS" are kept even without a matching element. Aktuell is set to the row so
// DeleteRecord removes that very row.
void TDataModule1::CheckDatabase(const TM3Model& m) {
  TTabelle& hyd = T("CDSHyd");
  for (const std::string& name : m.Liste.Names())
    if (hyd.Finde("VON", name) < 0) MeldungZeigen(name + " nicht in Datenbank gefunden");
  for (int z = hyd.Anzahl() - 1; z >= 0; --z) {
    const std::string name = S(hyd, z, "VON");
    if (S(hyd, z, "TYP") != "ABS" && !m.Liste.Contains(name)) {
      Aktuell = z;
      DeleteRecord(name);
    }
  }
}

// Shapes that are neither elements nor have a parent are skipped. Other non-element shapes get
// only a master row with VON, BIS and TYP.
void TDataModule1::SaveComponents(const TM3Model& m) {
  TTabelle& hyd = T("CDSHyd");
  for (int i = 0; i < m.Count(); ++i) {
    const TCadShape* s = m.GetNode(i);
    if (const TElement* e = TM3Model::ElementOf(s)) {
      SaveData(*e);
    } else if (s->Parent()) {
      const int z = NewRecord(hyd);
      hyd.Setze(z, "VON", s->Name);
      hyd.Setze(z, "BIS", s->Parent()->Name);
      hyd.Setze(z, "TYP", s->Typ());
    }
  }
}

// After CreateRecords the new master row stays current, so the extra record copies its ID and
// GetData reads the new records into the shape's element.
TCadShape* ElementAnlegen(TDataModule1& dm, TM3Model& m, const std::string& typ,
                          const std::string& name, double x, double y) {
  const std::string code = NeuerTypcode(typ);
  dm.CreateRecords(name, "", code, "");
  // An infiltration basin keeps its values in a table outside the registry,
  // keyed by the master's ID; its new record receives that table's defaults
  // as well.
  if (const std::string t = TabelleVon(code); !t.empty() && dm.GetTable(code) != &dm.T(t))
    dm.NewRecord(dm.T(t));
  TCadShape* s = m.CreateShape(code, name, x, y);
  if (TElement* e = TM3Model::ElementOf(s)) dm.GetData(*e);
  return s;
}

// Each list goes into a standalone table whose NR is the list index counted from 0. TW profiles
// fill H0 to H23, and FW profiles fill H1 to H12 from werte[0] to werte[11]. The second file is
// written only if the first one succeeds, and fehler holds the message of whichever write failed.
bool SchreibeGanglinien(const TReferenzListen& r, const std::string& basis, std::string& fehler) {
  TTabelle tw(ProjektSchema("CDSTWGanglinie"));
  for (int i = 0; i < r.SWGanglinien.Count(); ++i) {
    const auto& g = r.SWGanglinien.Eintraege[static_cast<size_t>(i)];
    const int z = tw.Anhaengen();
    tw.Setze(z, "NR", i);
    tw.Setze(z, "NAME", g.name);
    for (int h = 0; h < 24; ++h)
      tw.Setze(z, "H" + std::to_string(h), g.werte[static_cast<size_t>(h)]);
  }
  TTabelle fw(ProjektSchema("CDSFWGanglinie"));
  for (int i = 0; i < r.FWGanglinien.Count(); ++i) {
    const auto& g = r.FWGanglinien.Eintraege[static_cast<size_t>(i)];
    const int z = fw.Anhaengen();
    fw.Setze(z, "NR", i);
    fw.Setze(z, "NAME", g.name);
    for (int h = 1; h <= 12; ++h)
      fw.Setze(z, "H" + std::to_string(h), g.werte[static_cast<size_t>(h - 1)]);
  }
  return SchreibePaket(tw, basis + "_TWGanglinien.XML", fehler) &&
         SchreibePaket(fw, basis + "_FWGanglinien.XML", fehler);
}

}  // namespace t21
