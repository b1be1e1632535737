/*
 * Builds the network's GIS layers and its result database. NetzSchichten walks the shapes in flow
 * order and makes each mapped element a point of "elemente" and each of its links a line of
 * "verbindungen". With results it also adds the table "ueberlaeufe". TWerte fills a feature's
 * values by field name over an all-null start, so fields not set for an element's kind stay null.
 * The two writers load or gather their input and hand it to the GeoPackage or SQLite writer.
 */
#include "austausch/netz_export.h"

#include <array>
#include <cmath>
#include <map>

#include "austausch/sqlite_ergebnisse.h"
#include "model/catchments.h"
#include "model/nachweis.h"
#include "model/structures.h"

namespace t21 {

namespace {

using A = TGeoFeld::TArt;

// The field name of the outflow at the rain-runoff rate of entry i: q_0,
// q_0_5, q_1, ... q_128.
std::string AbflussFeld(int i) {
  // Entry 0 gives q_0 and entry 1 gives q_0_5; from entry 2 the rate doubles: i = 2 gives 1 << 0 =
  // 1 (q_1), and i = 9 gives 1 << 7 = 128 (q_128).
  return i == 0 ? "q_0" : i == 1 ? "q_0_5" : "q_" + std::to_string(1 << (i - 2));
}

// The checks of a discharge point as the verification names them.
constexpr std::array<const char*, 4> kPruefungen{"hydraulik", "ammoniak", "sauerstoff", "afs63"};
// The parameters of the assessment of a run, as its report names them.
constexpr std::array<const char*, 4> kBewertungen{"Abfluss", "O2", "NH3", "AFS"};

// Inputs, one outflow field per rain-runoff rate, the messages and one verification field per
// check; every name set through TWerte must be here or among the result fields.
std::vector<TGeoFeld> ElementFelder() {
  std::vector<TGeoFeld> f{
      {"name", A::Text},         {"art", A::Text},      {"strasse", A::Text},
      {"folgeelement", A::Text}, {"lage", A::Text},     {"rw", A::Zahl},
      {"hw", A::Zahl},           {"gelaende", A::Zahl}, {"ae_ha", A::Zahl},
      {"aeb_ha", A::Zahl},       {"b_proz", A::Zahl},   {"ed", A::Zahl},
      {"ws", A::Zahl},           {"qf", A::Zahl},       {"tf_min", A::Zahl},
      {"ngm", A::Zahl},          {"qd_ls", A::Zahl},    {"max_qkue_ls", A::Zahl},
      {"volumen_m3", A::Ganz},   {"e", A::Zahl},        {"qt24_ls", A::Zahl}};
  for (int i = 0; i < kAnzahlQr; ++i) f.push_back({AbflussFeld(i), A::Zahl});
  f.push_back({"meldungen", A::Text});
  for (const char* p : kPruefungen) f.push_back({std::string("nachweis_") + p, A::Text});
  return f;
}

std::vector<TGeoFeld> ErgebnisFelder() {
  std::vector<TGeoFeld> f{{"ue_anzahl_jahr", A::Zahl},
                          {"ue_volumen_m3_jahr", A::Zahl},
                          {"kue_dauer_h_jahr", A::Zahl},
                          {"bue_dauer_h_jahr", A::Zahl},
                          {"e0_proz", A::Zahl}};
  for (const char* p : kBewertungen) f.push_back({std::string("bewertung_") + p, A::Text});
  return f;
}

std::string Verknuepft(const std::vector<std::string>& zeilen) {
  std::string r;
  // Joins with "; " between lines only: {"a", "b"} gives "a; b", and an empty list gives an empty
  // text.
  for (const std::string& z : zeilen) r += (r.empty() ? "" : "; ") + z;
  return r;
}

// Sets the value of the field named feld.
class TWerte {
 public:
  // Resets werte to one null per field, so unset fields stay null. werte is held by reference, so
  // the object must not be used once that vector is moved away.
  TWerte(const std::vector<TGeoFeld>& felder, std::vector<TGeoWert>& werte) : FWerte(werte) {
    werte.assign(felder.size(), std::monostate{});
    for (size_t i = 0; i < felder.size(); ++i) FIndex[felder[i].Name] = i;
  }
  // at() throws std::out_of_range for a name the layer does not have.
  void operator()(const std::string& feld, TGeoWert w) { FWerte[FIndex.at(feld)] = std::move(w); }

 private:
  std::vector<TGeoWert>& FWerte;
  std::map<std::string, size_t> FIndex;
};

// The rows of the structures' overflows in a balance table (CDSSumA128,
// CDSSumOMA), without the rows of the whole system.
template <class F>
void Ueberlaufzeilen(const TTabelle& t, F&& zeile) {
  for (int z = 0; z < t.Anzahl(); ++z) {
    const std::string name = AlsText(t.Wert(z, "Element"));
    // A prefix test, so "Gesamtsystem (365 Tage)" is left out as well as "Gesamtsystem".
    if (name.rfind("Gesamtsystem", 0) == 0) continue;
    zeile(z, name, AlsText(t.Wert(z, "Jahr")));
  }
}

TGeoPunkt Lage(const TCadShape* s) {
  const TElement* e = TM3Model::ElementOf(s);
  // RW and HW both 0 count as not georeferenced; then, as for a shape without element, the middle
  // of the shape in the drawing is used.
  if (e && (e->SUM.RW != 0 || e->SUM.HW != 0)) return {e->SUM.RW, e->SUM.HW};
  return {s->HMiddle(), s->VMiddle()};
}

// Only the first matching kind, in the order catchment, structure, connection, sets its inputs; e
// and qt24_ls are set for all. The volume is cut to an integer, 12.7 giving 12.
void Eingaben(TWerte& w, const TElement& e) {
  if (const auto* k = dynamic_cast<const TKEZ*>(&e)) {
    w("ae_ha", k->AE);
    w("aeb_ha", k->AEb);
    w("b_proz", k->B);
    w("ed", k->ED);
    w("ws", k->WS);
    w("qf", k->QF);
    w("tf_min", k->TF);
    w("ngm", k->NGM);
  } else if (const auto* b = dynamic_cast<const TBauwerk*>(&e)) {
    w("qd_ls", b->QD);
    w("max_qkue_ls", b->MaxQKUE);
    w("volumen_m3", static_cast<long long>(b->Volumen));
  } else if (const auto* c = dynamic_cast<const TCON*>(&e)) {
    w("tf_min", c->TF);
  }
  w("e", e.SUM.E);
  w("qt24_ls", e.SUM.QT24());
}

void Ergebnisse(TWerte& w, const TCadShape* s, const TDataModule2& dm) {
  const std::string& name = s->Name;
  for (const TTabelle* t : {&dm.CDSSumA128, &dm.CDSSumOMA})
    Ueberlaufzeilen(*t, [&](int z, const std::string& element, const std::string& jahr) {
      // Only the element's annual mean row ("i.M.") counts. The volume adds clarifier and basin
      // overflow, and a row in CDSSumOMA, read second, overwrites one from CDSSumA128.
      if (element != name || jahr != "i.M.") return;
      w("ue_anzahl_jahr", AlsZahl(t->Wert(z, "n")));
      w("ue_volumen_m3_jahr", AlsZahl(t->Wert(z, "QKUE")) + AlsZahl(t->Wert(z, "QBUE")));
      w("kue_dauer_h_jahr", AlsZahl(t->Wert(z, "TKUE")));
      w("bue_dauer_h_jahr", AlsZahl(t->Wert(z, "TBUE")));
      w("e0_proz", AlsZahl(t->Wert(z, "E0")));
    });
  // Only discharge points are assessed; others keep the bewertung fields null.
  if (!s->IsEinleitung()) return;
  // Assessed are the parameters the assessment tables hold a row for.
  auto bewertet = [&](const std::string& p) {
    // Flow counts as assessed with any row of the element in CDSHDAbfluss; other parameters need a
    // row with both element and parameter in CDSHDAuswertung.
    if (p == "Abfluss") return dm.CDSHDAbfluss.Finde("Element", name) >= 0;
    for (int z = 0; z < dm.CDSHDAuswertung.Anzahl(); ++z)
      if (AlsText(dm.CDSHDAuswertung.Wert(z, "Element")) == name &&
          AlsText(dm.CDSHDAuswertung.Wert(z, "Parameter")) == p)
        return true;
    return false;
  };
  for (const char* p : kBewertungen)
    if (bewertet(p))
      w(std::string("bewertung_") + p, AnforderungenVerletzt(dm, name, p)
                                           ? "Anforderungen verletzt"
                                           : "Anforderungen eingehalten");
}

// One row per overflow row of both tables, every year included, where the element fields take only
// the mean.
TGeoSchicht Ueberlaeufe(const TDataModule2& dm) {
  TGeoSchicht s;
  s.Name = "ueberlaeufe";
  s.Geometrie = TGeoSchicht::TGeometrie::Keine;
  s.Felder = {{"name", A::Text},           {"jahr", A::Text},           {"anzahl", A::Zahl},
              {"volumen_kue_m3", A::Zahl}, {"volumen_bue_m3", A::Zahl}, {"dauer_kue_h", A::Zahl},
              {"dauer_bue_h", A::Zahl},    {"e0_proz", A::Zahl}};
  for (const TTabelle* t : {&dm.CDSSumA128, &dm.CDSSumOMA})
    Ueberlaufzeilen(*t, [&](int z, const std::string& element, const std::string& jahr) {
      TGeoObjekt o;
      TWerte w(s.Felder, o.Werte);
      w("name", element);
      w("jahr", jahr);
      w("anzahl", AlsZahl(t->Wert(z, "n")));
      w("volumen_kue_m3", AlsZahl(t->Wert(z, "QKUE")));
      w("volumen_bue_m3", AlsZahl(t->Wert(z, "QBUE")));
      w("dauer_kue_h", AlsZahl(t->Wert(z, "TKUE")));
      w("dauer_bue_h", AlsZahl(t->Wert(z, "TBUE")));
      w("e0_proz", AlsZahl(t->Wert(z, "E0")));
      s.Objekte.push_back(std::move(o));
    });
  return s;
}

// The German name of the link of s to its downstream shape.
const char* Verbindungsart(const TCadShape& s, char link) {
  // P is the downstream link: a throttle after structures and OMA, an outlet otherwise. A
  // catchment's K leads to the rain gauge and its other link to the water. A discharge point's
  // other links lead to the one downstream. Elsewhere K is the clarifier overflow and G the basin
  // overflow.
  if (link == 'P') return s.IsBauwerk() || s.IsOMA() ? "Drossel" : "Ablauf";
  if (s.IsEinzugsgebiet()) return link == 'K' ? "Regenschreiber" : "Gewässerzuordnung";
  if (s.IsEinleitung()) return "Unterlieger";
  if (link == 'K') return "Klärüberlauf";
  return "Beckenüberlauf";
}

}  // namespace

std::vector<TGeoSchicht> NetzSchichten(TM3Model& m, const TDataModule2* ergebnisse) {
  TGeoSchicht elemente;
  elemente.Name = "elemente";
  elemente.Felder = ElementFelder();
  if (ergebnisse)
    for (TGeoFeld& f : ErgebnisFelder()) elemente.Felder.push_back(std::move(f));
  TGeoSchicht verbindungen;
  verbindungen.Name = "verbindungen";
  verbindungen.Geometrie = TGeoSchicht::TGeometrie::Linie;
  verbindungen.Felder = {{"von", A::Text}, {"nach", A::Text}, {"art", A::Text}, {"link", A::Text}};
  // The root carries the project record; it has no place on a map.
  auto aufKarte = [](const TCadShape* s) { return s && TM3Model::ElementOf(s) && !s->IsRoot(); };
  for (TCadShape* s : m.Fliessreihenfolge()) {
    if (!aufKarte(s)) continue;
    const TElement& e = *TM3Model::ElementOf(s);
    const TElementNachweis n = Nachweis(m, s);
    TGeoObjekt o;
    o.Punkte.push_back(Lage(s));
    TWerte w(elemente.Felder, o.Werte);
    w("name", s->Name);
    w("art", s->Typ());
    w("strasse", e.SUM.Strasse);
    // Named only when the downstream element is itself mapped.
    if (aufKarte(s->Parent())) w("folgeelement", s->Parent()->Name);
    const bool georeferenziert = e.SUM.RW != 0 || e.SUM.HW != 0;
    w("lage", georeferenziert ? "RW/HW" : "Zeichnung");
    if (georeferenziert) {
      w("rw", e.SUM.RW);
      w("hw", e.SUM.HW);
      w("gelaende", e.SUM.Gelaende);
    }
    Eingaben(w, e);
    for (int i = 0; i < kAnzahlQr; ++i) w(AbflussFeld(i), e.AB[i].Q);
    w("meldungen", Verknuepft(n.Hinweise));
    for (const TPruefung& p : n.Pruefungen)
      w("nachweis_" + p.Name, p.Erfuellt ? "erfüllt" : "nicht erfüllt");
    // w writes into o.Werte, so the move of o below must follow its last use.
    if (ergebnisse) Ergebnisse(w, s, *ergebnisse);
    elemente.Objekte.push_back(std::move(o));
    // Up to three lines per element, each from its own place to the target's, skipping null or
    // unmapped targets.
    const std::pair<TCadShape*, char> links[] = {
        {s->Parent(), 'P'}, {s->KUE(), 'K'}, {s->GEW(), 'G'}};
    for (const auto& [ziel, link] : links) {
      if (!aufKarte(ziel)) continue;
      TGeoObjekt v;
      v.Punkte = {Lage(s), Lage(ziel)};
      TWerte vw(verbindungen.Felder, v.Werte);
      vw("von", s->Name);
      vw("nach", ziel->Name);
      vw("art", Verbindungsart(*s, link));
      vw("link", link == 'P' ? "Parent" : link == 'K' ? "KUE" : "GEW");
      verbindungen.Objekte.push_back(std::move(v));
    }
  }
  std::vector<TGeoSchicht> r{std::move(elemente), std::move(verbindungen)};
  if (ergebnisse) r.push_back(Ueberlaeufe(*ergebnisse));
  return r;
}

bool SchreibeNetzGeoPackage(TM3Model& m, const std::string& ergebnisse, int epsg,
                            const std::string& datei, std::string& fehler) {
  TDataModule2 dm;
  // Without an entry file nothing is loaded and the layers carry no result fields.
  if (!ergebnisse.empty()) {
    std::vector<std::string> meldungen;
    if (!dm.Laden(ergebnisse, meldungen)) {
      fehler = Verknuepft(meldungen);
      if (fehler.empty()) fehler = "Ergebnisse " + ergebnisse + " können nicht gelesen werden";
      return false;
    }
  }
  // dm outlives the write, so the pointer handed to NetzSchichten stays valid.
  return SchreibeGeoPackage(datei, epsg, NetzSchichten(m, ergebnisse.empty() ? nullptr : &dm),
                            fehler);
}

bool SchreibeErgebnisDatenbank(const TDataModule2& dm, const TM3Model* m,
                               const std::string& projekt, const std::string& zeitpunkt,
                               const std::string& datei, std::string& fehler) {
  TLaufAngaben lauf;
  lauf.Projekt = projekt;
  ZeitraumAusBericht(dm, lauf.Von, lauf.Bis);
  lauf.Programmversion = Programmversion();
  lauf.Zeitpunkt = zeitpunkt;
  // Element places come from the model's shapes when a model is given, else from the names and
  // kinds in the result tables.
  return SchreibeErgebnisseSqlite(dm, m ? ElementLagen(*m) : ElementeAusErgebnissen(dm), lauf,
                                  datei, fehler);
}

}  // namespace t21
