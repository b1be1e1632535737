/*
 * Keeps a run's input echo: one table per entry of Eingabetabellen(), each with a flag whether it
 * is held. Fuellen rebuilds every table from a model, with the help of the project tables' records
 * that TDataModule1 writes, and marks every table held. Speichern writes each held table to
 * base_NAME.xml, and Laden reads these files into a fresh object that replaces this one only when
 * every existing file loaded. Tabelle hands out held tables only, Leer an empty table with the
 * same columns.
 */
#include "report/eingabedaten.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include "model/catchments.h"
#include "model/discharge.h"
#include "model/elementarten.h"
#include "model/plant.h"
#include "model/structures.h"
#include "report/dateiformat_eingabedaten.h"
#include "storage/datenpaket.h"
#include "storage/projekttabellen.h"

namespace t21 {

using namespace eingabeformat;

namespace {

// A table without columns of its own, a hydrograph table, takes a copy of a project schema:
// "TWGanglinien" the dry-weather one, any other such name the infiltration one. The copy is
// renamed so that file names and lookups use the echo's name. String columns get width 64, others
// 0.
std::shared_ptr<const TSchema> SchemaVon(const TEingabetabelle& d) {
  if (d.Spalten.empty()) {
    auto s = std::make_shared<TSchema>(*ProjektSchema(
        std::string(d.Name) == "TWGanglinien" ? "CDSTWGanglinie" : "CDSFWGanglinie"));
    s->Name = d.Name;
    return s;
  }
  auto s = std::make_shared<TSchema>();
  s->Name = d.Name;
  for (const TEingabespalte& c : d.Spalten) {
    TFeld f;
    f.Name = c.Name;
    f.Typ = c.Typ;
    f.Breite = c.Typ == TFeldTyp::String ? 64 : 0;
    s->Felder.push_back(std::move(f));
  }
  return s;
}

bool GleichOhneCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string NameVon(const TCadShape* s) {
  return s ? s->Name : std::string();
}

// A new row of t with the element's name, and the columns that the record
// `quelle` of a project table holds under the same names.
int Zeile(TTabelle& t, const std::string& element, const TTabelle* quelle = nullptr, int qz = -1) {
  // Without a source record only Element is filled. With one, a column takes the record's value
  // when the source has a column of the same name and the value is not null; every other column
  // keeps the new row's default.
  const int z = t.Anhaengen();
  t.Setze(z, "Element", element);
  if (quelle && qz >= 0)
    for (int i = 0; i < t.Spalten(); ++i) {
      const int q = quelle->Schema().Index(t.Schema().Felder[static_cast<size_t>(i)].Name);
      if (q >= 0 && !IstNull(quelle->Wert(qz, q))) t.Setze(z, i, quelle->Wert(qz, q));
    }
  return z;
}

}  // namespace

// Every table gets its schema and starts empty and not held.
TEingabedaten::TEingabedaten() {
  for (const TEingabetabelle& d : Eingabetabellen()) FTabellen.emplace_back(SchemaVon(d));
  FGehalten.assign(FTabellen.size(), false);
}

const std::vector<std::string>& TEingabedaten::Namen() {
  static const std::vector<std::string> n = [] {
    std::vector<std::string> r;
    for (const TEingabetabelle& d : Eingabetabellen()) r.push_back(d.Name);
    return r;
  }();
  return n;
}

// Linear search under a case-insensitive comparison; -1 when no table matches.
int TEingabedaten::Index(std::string_view name) const {
  for (size_t i = 0; i < FTabellen.size(); ++i)
    if (GleichOhneCase(FTabellen[i].Schema().Name, name)) return static_cast<int>(i);
  return -1;
}

const TTabelle* TEingabedaten::Tabelle(std::string_view name) const {
  const int i = Index(name);
  // nullptr both for an unknown name and for a known table that is not held, such as one whose
  // file did not exist on Laden.
  return i >= 0 && FGehalten[size_t(i)] ? &FTabellen[size_t(i)] : nullptr;
}

// The static instance is built on first use and never filled, so this gives the empty table with
// the right columns even when this object does not hold it.
const TTabelle* TEingabedaten::Leer(std::string_view name) const {
  static const TEingabedaten leer;
  const int i = leer.Index(name);
  return i >= 0 ? &leer.FTabellen[size_t(i)] : nullptr;
}

std::vector<const TTabelle*> TEingabedaten::Gehaltene() const {
  std::vector<const TTabelle*> r;
  for (size_t i = 0; i < FTabellen.size(); ++i)
    if (FGehalten[i]) r.push_back(&FTabellen[i]);
  return r;
}

void TEingabedaten::Leeren() {
  for (TTabelle& t : FTabellen) t.Leeren();
  FGehalten.assign(FTabellen.size(), false);
}

namespace {

// An element's row of the system table: its kind and its links.
void Systemzeile(TTabelle& t, const TCadShape& s, const TElement& e) {
  // The same two links of the shape, GEW and KUE, go into different columns by kind: for a TKEZ
  // GEW is Gewaesserzuordnung and KUE Regenschreiber, otherwise KUE is Klaerueberlauf and GEW
  // Beckenueberlauf. A missing link gives an empty name.
  const int z = Zeile(t, s.Name);
  t.Setze(z, "Typ", e.Typ());
  t.Setze(z, "Folgeelement", NameVon(s.Parent()));
  if (dynamic_cast<const TKEZ*>(&e)) {
    t.Setze(z, "Gewaesserzuordnung", NameVon(s.GEW()));
    t.Setze(z, "Regenschreiber", NameVon(s.KUE()));
  } else {
    t.Setze(z, "Klaerueberlauf", NameVon(s.KUE()));
    t.Setze(z, "Beckenueberlauf", NameVon(s.GEW()));
  }
}

// The project's hydrographs: dry-weather (24 hours) and infiltration water
// (12 months).
void Ganglinien(const TReferenzListen& r, TTabelle& tw, TTabelle& fw) {
  // NR is the position in the list. Dry-weather rows fill H0 to H23 from werte[0..23];
  // infiltration rows fill H1 to H12 from werte[0..11].
  for (int i = 0; i < r.SWGanglinien.Count(); ++i) {
    const auto& g = r.SWGanglinien.Eintraege[static_cast<size_t>(i)];
    const int z = tw.Anhaengen();
    tw.Setze(z, "NR", i);
    tw.Setze(z, "NAME", g.name);
    for (int h = 0; h < 24; ++h) tw.Setze(z, "H" + std::to_string(h), g.werte[size_t(h)]);
  }
  for (int i = 0; i < r.FWGanglinien.Count(); ++i) {
    const auto& g = r.FWGanglinien.Eintraege[static_cast<size_t>(i)];
    const int z = fw.Anhaengen();
    fw.Setze(z, "NR", i);
    fw.Setze(z, "NAME", g.name);
    for (int h = 1; h <= 12; ++h) fw.Setze(z, "H" + std::to_string(h), g.werte[size_t(h - 1)]);
  }
}

}  // namespace

void TEingabedaten::Fuellen(const TM3Model& m) {
  Leeren();
  // Every table is marked held, including those left empty, so Speichern writes a file for each of
  // them.
  FGehalten.assign(FTabellen.size(), true);
  auto T = [this](int i) -> TTabelle& { return FTabellen[size_t(i)]; };
  // The elements' entered values as their project-table records hold them.
  TDataModule1 dm;
  for (int i = 0; i < m.Count(); ++i) {
    const TCadShape* s = m.GetNode(i);
    const TElement* e = TM3Model::ElementOf(s);
    const TElementArt* art = e ? ElementArtVon(*e) : nullptr;
    // Shapes without an element and elements of the NET kind get no rows.
    if (!e || (art && art->Art == TElementTyp::NET)) continue;
    const std::string typ = e->Typ();
    const std::string& name = s->Name;
    // eigene reads the last row of the kind's table, so it is only valid after this SaveData and
    // before the next element's.
    dm.SaveData(*e);
    // The record SaveData wrote into the kind's own table.
    auto eigene = [&] {
      const TTabelle& t = dm.T(art->Tabelle);
      return std::make_pair(&t, t.Anzahl() - 1);
    };
    Systemzeile(T(kSystem), *s, *e);
    if (!e->Script.empty()) {
      TTabelle& t = T(kScripts);
      const int z = Zeile(t, name);
      t.Setze(z, "Script", Zeilen(e->Script));
      t.Setze(z, "Aktiv", e->ScriptActive);
    }
    auto flaechen = [&] {
      TTabelle& t = T(kFlaechen);
      const int z = Zeile(t, name);
      t.Setze(z, "Typ", typ);
      const TSUM& u = e->SUM;
      t.Setze(z, "AE", u.AE);
      t.Setze(z, "AEB", u.AEB);
      t.Setze(z, "AU", u.AU);
      t.Setze(z, "SUMAE", u.SUMAE);
      t.Setze(z, "SUMAEB", u.SUMAEB);
      t.Setze(z, "E", u.E);
    };
    if (const auto* k = dynamic_cast<const TKEZ*>(e)) {
      const auto [q, qz] = eigene();
      // All three catchment tables take their columns from the same record; AEb is then set on the
      // row just appended to the KEZRW table.
      for (int n : {kKEZTW, kKEZRW, kKEZC}) T(n).Setze(Zeile(T(n), name, q, qz), "Typ", typ);
      T(kKEZRW).Setze(T(kKEZRW).Anzahl() - 1, "AEb", k->AEb);
      flaechen();
    } else if (dynamic_cast<const TOMA*>(e)) {
      const auto [q, qz] = eigene();
      Zeile(T(kOMAETA), name, q, qz);
      flaechen();
    }
    // Structures other than TEST; a TEBW also gets an area row.
    if (const auto* b = dynamic_cast<const TBauwerk*>(e); b && !dynamic_cast<const TEST*>(e)) {
      TTabelle& t = T(kBauwerke);
      const int z = Zeile(t, name);
      t.Setze(z, "Typ", typ);
      t.Setze(z, "QD", b->QD);
      t.Setze(z, "V", b->Volumen);
      t.Setze(z, "Nebenschluss", b->Nebenschluss);
      t.Setze(z, "MaxQKUE", b->MaxQKUE);
      t.Setze(z, "Ased", b->Ased);
      t.Setze(z, "rkrit", b->rkrit);
      t.Setze(z, "xDI", b->xDI);
      t.Setze(z, "O2DefizitBUE", b->DO2BUE);
      t.Setze(z, "O2DefizitKUE", b->Do2KUE);
      if (dynamic_cast<const TEBW*>(e)) flaechen();
    }
    if (dynamic_cast<const TKLG*>(e)) {
      const auto [q, qz] = eigene();
      Zeile(T(kKLGETA), name, q, qz);
    }
    if (const auto* est = dynamic_cast<const TEST*>(e)) {
      const auto [q, qz] = eigene();
      flaechen();
      const int h = Zeile(T(kESTHydrologie), name, q, qz);
      TTabelle& hy = T(kESTHydrologie);
      hy.Setze(h, "MNQ", est->MNQ());
      hy.Setze(h, "MQ", est->MQ());
      hy.Setze(h, "HQ1pnat", est->HQ1pnat());
      hy.Setze(h, "HQ1ist", est->HQ1ist());
      // Lage 1 gives "Mittelgebirge", any other value "Tiefland".
      hy.Setze(h, "Lage", est->Lage == 1 ? "Mittelgebirge" : "Tiefland");
      for (int n : {kESTHydraulik, kESTGuete, kWBP, kWBP1}) Zeile(T(n), name, q, qz);
    }
    if (const auto* aeo = dynamic_cast<const TAEO*>(e)) {
      TTabelle& t = T(kAEO);
      const int z = Zeile(t, name);
      t.Setze(z, "AE", aeo->HRU.AE);
      t.Setze(z, "kB", aeo->kB);
      t.Setze(z, "kD", aeo->kD);
      // One row per hydrological unit, tagged with the element's name so its rows link back to
      // their element.
      for (const THRU& u : aeo->HRUs) {
        TTabelle& h = T(kHRU);
        const int r = Zeile(h, name);
        h.Setze(r, "Bezeichnung", u.Bezeichnung);
        h.Setze(r, "AE", u.AE);
        h.Setze(r, "CN", u.CN2);
      }
    }
  }
  Ganglinien(m.Referenz, T(kTWGL), T(kFWGL));
}

std::vector<std::string> TEingabedaten::Dateien(const std::string& basis) const {
  std::vector<std::string> r;
  for (const TTabelle* t : Gehaltene()) r.push_back(basis + "_" + t->Schema().Name + ".xml");
  return r;
}

// Stops at the first failing write, with SchreibePaket's message in fehler; files already written
// stay on disk.
bool TEingabedaten::Speichern(const std::string& basis, std::string& fehler) const {
  for (const TTabelle* t : Gehaltene())
    if (!SchreibePaket(*t, basis + "_" + t->Schema().Name + ".xml", fehler)) return false;
  return true;
}

// A missing file leaves its table not held without counting as a failure. An unreadable file makes
// the result false, but the remaining files are still tried so every message is collected. *this
// changes only when all went well.
bool TEingabedaten::Laden(const std::string& basis, std::vector<std::string>& meldungen) {
  TEingabedaten neu;
  bool alle = true;
  for (size_t i = 0; i < neu.FTabellen.size(); ++i) {
    TTabelle& t = neu.FTabellen[i];
    const std::string name = basis + "_" + t.Schema().Name + ".xml";
    std::error_code ec;
    if (!std::filesystem::exists(name, ec)) continue;  // saved before the echo was kept
    std::string fehler;
    const auto gelesen = LiesPaket(name, fehler);
    if (!gelesen) {
      meldungen.push_back("Datei " + name + "konnte nicht geladen werden");
      alle = false;
      continue;
    }
    // Every column that the file holds under the same name.
    std::vector<std::pair<int, int>> spalten;
    // Columns are matched by name: a column only in the file is ignored, one only in the echo
    // keeps its default, and null values are skipped.
    for (int k = 0; k < t.Spalten(); ++k) {
      const int q = gelesen->Schema().Index(t.Schema().Felder[size_t(k)].Name);
      if (q >= 0) spalten.emplace_back(k, q);
    }
    for (int z = 0; z < gelesen->Anzahl(); ++z) {
      const int n = t.Anhaengen();
      for (const auto& [k, q] : spalten)
        if (!IstNull(gelesen->Wert(z, q))) t.Setze(n, k, gelesen->Wert(z, q));
    }
    // Held once its file was read, even when the file had no rows.
    neu.FGehalten[i] = true;
  }
  if (alle) *this = std::move(neu);
  return alle;
}

}  // namespace t21
