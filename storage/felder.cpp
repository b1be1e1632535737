/*
 * Connects the members of each element kind to their names in three places: an input-table column,
 * a project-file column or named value, and a CSV header. Each kind's fields are a list of
 * TElementFeld entries, most built from member-pointer templates that supply a reader and a
 * writer. kArten links element kinds to their table name, their list and an optional step that
 * derives dependent values. The public functions look up that entry and copy values between an
 * element and a table row, a file table or a CSV line. FeldSetzen is the only one that also runs
 * the derive step. Field descriptions for the input tables merge the schema's column data with the
 * labels and units of kTexte.
 */
#include "storage/felder.h"

#include <cmath>
#include <type_traits>

#include "model/elementarten.h"
#include "model/elements.h"

namespace t21 {

namespace {

// One label entry, found by the pair of table and column name.
struct TText {
  // Compared with the table name passed to Feld and FelderVon, so it must match the ProjektSchema
  // name exactly.
  const char* Tabelle;
  const char* Spalte;
  // Replaces the bare column name as the field's label.
  const char* Label;
  // An empty string means the field has no unit.
  const char* Einheit;
};

// Labels and units of the input fields, in the order of the dialogs.
const TText kTexte[] = {
    // common element record
    {"CDSHyd", "GELAENDE", "Gelände / Deckel oben", "m + NN"},
    {"CDSHyd", "RW", "Rechtswert", "m"},
    {"CDSHyd", "HW", "Hochwert", "m"},
    {"CDSHyd", "STRASSE", "Straße", ""},
    {"CDSHyd", "MEMO", "Notiz", ""},
    {"CDSHyd", "Script", "Script", ""},
    {"CDSHyd", "ScriptAktiv", "aktiv", ""},
    // project record
    {"CDSNet", "NUMMER", "Projektnummer", ""},
    {"CDSNet", "PROJEKTNAME", "Projektname", ""},
    {"CDSNet", "DATUM", "Datum der Projekt-Erstellung", ""},
    {"CDSNet", "VARIANTE", "Variante", ""},
    {"CDSNet", "AUFTRAGGEBER", "Auftraggeber", ""},
    {"CDSNet", "HNA", "mittlere Jahresniederschlagshöhe hNa", "mm"},
    {"CDSNet", "PSIA", "Jahresabflussbeiwert PSIa", "-"},
    {"CDSNet", "mNN", "mittlere Geländehöhe", "mNN"},
    {"CDSNet", "ZEBEV", "Berechnung Niederschlagsabfluß", ""},
    {"CDSNet", "CrBSB", "BSB5", "mg/l"},
    {"CDSNet", "CRNH4", "N ges", "mg/l"},
    {"CDSNet", "crT", "Wassertemperatur", "°C"},
    {"CDSNet", "dnBSB", "BSB5", "mg/l"},
    {"CDSNet", "dnNH4", "N ges", "mg/l"},
    {"CDSNet", "crDO2", "O2-Defizit", "%"},
    {"CDSNet", "CRPH", "pH-Wert", "-"},
    {"CDSNet", "CRALK", "Alkalinität", "mmol/l"},
    {"CDSNet", "NAM", "Wasserhaushaltsmodell anwenden", ""},
    {"CDSNet", "cS", "Anpassung Bodenspeicher cS", "-"},
    {"CDSNet", "cM", "Schmelzfaktor Schnee cM", "mm/d"},
    {"CDSNet", "cI", "Größe Interzeptionsspeicher cI", "mm"},
    {"CDSKOS", "R5", "5 min", "l/(s*ha)"},
    {"CDSKOS", "R10", "10 min", "l/(s*ha)"},
    {"CDSKOS", "R15", "15 min", "l/(s*ha)"},
    {"CDSKOS", "R20", "20 min", "l/(s*ha)"},
    {"CDSKOS", "R30", "30 min", "l/(s*ha)"},
    {"CDSKOS", "R45", "45 min", "l/(s*ha)"},
    {"CDSKOS", "R60", "60 min", "l/(s*ha)"},
    {"CDSKOS", "R90", "90 min", "l/(s*ha)"},
    {"CDSKOS", "R120", "2 h", "l/(s*ha)"},
    {"CDSKOS", "R180", "3 h", "l/(s*ha)"},
    {"CDSKOS", "R240", "4 h", "l/(s*ha)"},
    {"CDSKOS", "R360", "6 h", "l/(s*ha)"},
    {"CDSKOS", "R540", "9 h", "l/(s*ha)"},
    {"CDSKOS", "R720", "12 h", "l/(s*ha)"},
    {"CDSKOS", "R1080", "18 h", "l/(s*ha)"},
    {"CDSKOS", "R1440", "24 h", "l/(s*ha)"},
    {"CDSKOS", "R2880", "48 h", "l/(s*ha)"},
    {"CDSKOS", "R4320", "72 h", "l/(s*ha)"},
    // catchments
    {"CDSKEZ", "ED", "Einwohnerdichte ED", "E/ha"},
    {"CDSKEZ", "WS", "Wasserverbrauch ws", "l/(E*d)"},
    {"CDSKEZ", "X", "Stundenmittel x", "h/d"},
    {"CDSKEZ", "QG", "gewerbliche Abflussspende qg", "l/(s*ha)"},
    {"CDSKEZ", "AG", "Arbeitsstunden ag", "h/d"},
    {"CDSKEZ", "BG", "Arbeitstage bg", "d/a"},
    {"CDSKEZ", "QF", "Fremdwasserspende qf", "l/(s*ha)"},
    {"CDSKEZ", "PQRT24", "Regenwasser aus Trennsystemen", "%"},
    {"CDSKEZ", "CHBSB", "BSB5", "mg/l"},
    {"CDSKEZ", "CHNH4", "NH4-N", "mg/l"},
    {"CDSKEZ", "CHPH", "pH-Wert", "-"},
    {"CDSKEZ", "CHCSB", "CSB", "mg/l"},
    {"CDSKEZ", "CGBSB", "BSB5", "mg/l"},
    {"CDSKEZ", "CGNH4", "NH4-N", "mg/l"},
    {"CDSKEZ", "CGPH", "pH-Wert", "-"},
    {"CDSKEZ", "CGCSB", "CSB", "mg/l"},
    {"CDSKEZ", "NGM", "mittlere Geländeneigungsgruppe NGm", "-"},
    {"CDSKEZ", "Q1", "Niederschlagsabfluss Q1", "l/s"},
    {"CDSKEZ", "TF", "Fließzeit TF", "min"},
    {"CDSKEZ", "PSIb", "Abflussbeiwert befestigter Flächen PSIb", "-"},
    {"CDSKEZ", "PSIa", "Abflussbeiwert unbefestigter Flächen PSIa", "-"},
    {"CDSKEZ", "N", "Anzahl Speicher N", "-"},
    {"CDSKEZ", "K", "Speicherkonstante K", "min"},
    {"CDSKEZ", "MV", "Muldenverlust MV", "mm"},
    {"CDSKEZ", "BV", "Benetzungsverlust BV", "mm"},
    {"CDSKEZ", "SWGL", "Trockenwetterganglinie", ""},
    {"CDSKEZ", "FWGL", "Fremdwasserganglinie", ""},
    {"CDSAEK", "Bezeichnung", "Bezeichnung", ""},
    {"CDSAEK", "AE", "AE", "ha"},
    {"CDSAEK", "B", "B", "%"},
    {"CDSAEK", "PSI", "fD", "-"},
    {"CDSAEK", "Kategorie", "Kategorie", ""},
    // structures
    {"CDSEbw", "QM", "Drosselabfluss Qm", "l/s"},
    {"CDSEbw", "V", "Speichervolumen V", "cbm"},
    {"CDSEbw", "MaxQKUE", "max QKUE", "l/s"},
    {"CDSEbw", "Nebenschluss", "Nebenschluss", ""},
    {"CDSEbw", "Ased", "Absetzfläche Ased", "m²"},
    {"CDSEbw", "O2DefizitKUE", "Klärüberlauf", "%"},
    {"CDSEbw", "O2DefizitBUE", "Beckenüberlauf", "%"},
    {"CDSEbw", "xDI", "längengewichtetes Produkt dI", "m"},
    // treatment plant
    {"CDSKlg", "BSB", "BSB5", "mg/l"},
    {"CDSKlg", "NH4", "NH4-N", "mg/l"},
    {"CDSKlg", "PH", "pH-Wert", "-"},
    {"CDSKlg", "ALK", "Alkalinität", "mmol/l"},
    {"CDSKlg", "O2Defizit", "O2-Defizit", "%"},
    // site-specific measure
    {"CDSOma", "ART", "Art der Maßnahme", ""},
    {"CDSOma", "QD", "Drosselabfluss QD", "l/s"},
    {"CDSOma", "N", "Überlaufhäufigkeit n", "1/a"},
    {"CDSOma", "Volumen", "Speichervolumen", "cbm"},
    {"CDSOma", "MaxQKUE", "max QKUE", "l/s"},
    {"CDSOma", "Nebenschluss", "Nebenschluss", ""},
    {"CDSOma", "BSB", "BSB5", "%"},
    {"CDSOma", "NH4", "N anorg ges", "%"},
    {"CDSOma", "AFS", "AFS63", "%"},
    {"CDSOma", "CSB", "CSB", "%"},
    {"CDSOma", "PH", "pH-Wert", "-"},
    {"CDSOma", "ALK", "Alkalinität", "mmol/l"},
    {"CDSOma", "DO2", "O2-Defizit Drossel", "%"},
    {"CDSOma", "DO2KUE", "O2-Defizit KÜ / FÜ", "%"},
    {"CDSOma", "DO2BUE", "O2-Defizit BÜ", "%"},
    // discharge point
    {"CDSEst", "SOLO", "Sohle oben", "mNN"},
    {"CDSEst", "SOLU", "Sohle unten", "mNN"},
    {"CDSEst", "LEN", "Länge", "m"},
    {"CDSEst", "BSO", "Sohlbreite", "m"},
    {"CDSEst", "HB", "Böschungshöhe", "m"},
    {"CDSEst", "BWSP", "Wasserspiegelbreite bei Böschungshöhe", "m"},
    {"CDSEst", "KST", "Strickler-Beiwert kst", "m^(1/3)/s"},
    {"CDSEst", "HMNQ", "Fließtiefe bei MNQ", "m"},
    {"CDSEst", "VMNQ", "Fließgeschwindigkeit bei MNQ", "m/s"},
    {"CDSEst", "QD", "Drosselabfluss", "l/s"},
    {"CDSEst", "Volumen", "Volumen", "cbm"},
    {"CDSEst", "Abflussdrosselung", "Abflussdrosselung", ""},
    {"CDSEst", "QUELLE", "Quellbereich", ""},
    {"CDSEst", "QUELLLAUF", "Quelllauf", ""},
    {"CDSEst", "TEMPORAER", "temporäres Gewässer", ""},
    {"CDSEst", "ORGANISCH", "organisch geprägtes Gewässer", ""},
    {"CDSEst", "STAU", "staureguliert", ""},
    {"CDSEst", "Salmoniden", "Salmonidengewässer", ""},
    {"CDSEst", "AE0", "AEo", "km^2"},
    {"CDSEst", "_MNQ", "MNq", "l/(s * km^2)"},
    {"CDSEst", "_HQ1", "Hq1 p nat", "l/(s * km^2)"},
    {"CDSEst", "LQUELL", "Quellabstand", "m"},
    {"CDSEst", "LAGE", "Lage", ""},
    {"CDSEst", "X", "x", "-"},
    {"CDSEst", "BSB", "BSB5", "mg/l"},
    {"CDSEst", "NH4", "NH4-N", "mg/l"},
    {"CDSEst", "AFS", "AFS63", "mg/l"},
    {"CDSEst", "CSB", "CSB", "mg/l"},
    {"CDSEst", "PH", "pH-Wert bei MNQ", "-"},
    {"CDSEst", "ALK", "Alkalinität bei MNQ", "mmol/l"},
    {"CDSEst", "EUTROPH", "Eutrophierung", ""},
    {"CDSEst", "GUETE", "Gewässergüteklasse", ""},
    {"CDSEst", "STRUKTUR", "Strukturgüteklasse", ""},
    {"CDSEst", "WBP1StrukturO", "Strukturen oberhalb", ""},
    {"CDSEst", "WBP1StrukturU", "Strukturen unterhalb", ""},
    {"CDSEst", "WBP1ZuflussO", "Zuflüsse oberhalb", ""},
    {"CDSEst", "WBP1ZuflussU", "Zuflüsse unterhalb", ""},
    {"CDSEst", "WBP1AufUndAb", "Auf- und Abwanderungshindernisse", ""},
    {"CDSEst", "WBP1Aufwander", "Aufwanderungshindernisse", ""},
    // connector, rain gauge
    {"CDSCON", "TF", "Fließzeit TF", "min"},
    {"CDSREG", "FileName", "Regendatei", ""},
};

// Linear search, so the first entry for a pair wins. It returns nullptr when the pair has no
// entry, which FelderVon uses to tell labelled columns from the rest.
const TText* Text(std::string_view tabelle, std::string_view spalte) {
  for (const TText& t : kTexte)
    if (tabelle == t.Tabelle && spalte == t.Spalte) return &t;
  return nullptr;
}

}  // namespace

bool TFeldBeschreibung::ImBereich(double v) const {
  if (!std::isfinite(v)) return false;
  if (Min && v < *Min) return false;
  if (Max && v > *Max) return false;
  return true;
}

// Returns nullopt when the table has no schema or the schema lacks the column. Otherwise it copies
// type, bounds and default from the schema column.
std::optional<TFeldBeschreibung> Feld(std::string_view tabelle, std::string_view spalte) {
  const auto schema = ProjektSchema(tabelle);
  if (!schema) return std::nullopt;
  const int i = schema->Index(spalte);
  if (i < 0) return std::nullopt;
  const TFeld& c = schema->Felder[static_cast<size_t>(i)];
  TFeldBeschreibung f;
  f.Tabelle = std::string(tabelle);
  // Takes the schema's spelling of the column, not the caller's.
  f.Spalte = c.Name;
  f.Typ = c.Typ;
  f.Min = c.Min;
  f.Max = c.Max;
  f.Vorgabe = c.Vorgabe;
  // The column name serves as the label unless kTexte has an entry. The unit then stays empty.
  f.Label = c.Name;
  if (const TText* t = Text(tabelle, c.Name)) {
    f.Label = t->Label;
    f.Einheit = t->Einheit;
  }
  return f;
}

// Returns an empty string for an unknown kind as well as for a kind without a table of its own.
std::string TabelleVon(std::string_view typ) {
  const TElementArt* art = ElementArtVon(typ);
  return art ? std::string(art->Tabelle) : std::string();
}

// Returns an empty list when CreateHydElement rejects the kind. Otherwise it returns the kind's
// table fields, any companion table's fields, and finally the common element record fields.
std::vector<TFeldBeschreibung> FelderVon(std::string_view typ) {
  std::vector<TFeldBeschreibung> r;
  if (!CreateHydElement(typ)) return r;
  const std::string tabelle = TabelleVon(typ);
  // Appends the fields of one table, doing nothing when the table has no schema. kTexte entries
  // whose column the schema lacks are dropped because Feld returns nullopt.
  auto alle = [&](const std::string& name) {
    const auto schema = ProjektSchema(name);
    if (!schema) return;
    // The fields with a label first, in the dialog's order; then the rest.
    for (const TText& t : kTexte)
      if (name == t.Tabelle)
        if (auto f = Feld(name, t.Spalte)) r.push_back(*f);
    // Takes the schema columns that have no label, in schema order. ID is left out. Because Text
    // decides the split, no column is taken twice.
    for (const TFeld& c : schema->Felder)
      if (c.Name != "ID" && !Text(name, c.Name))
        if (auto f = Feld(name, c.Name)) r.push_back(*f);
  };
  // The kind's own table comes first.
  if (!tabelle.empty()) alle(tabelle);
  // The project also shows the rain-series table, and catchments show their area table.
  if (tabelle == "CDSNet") alle("CDSKOS");
  if (tabelle == "CDSKEZ") alle("CDSAEK");
  // Appended for every kind accepted above. Feld must find each of these columns in CDSHyd's
  // schema, because its result is dereferenced directly.
  for (const char* s : {"GELAENDE", "RW", "HW", "STRASSE", "MEMO", "Script", "ScriptAktiv"})
    r.push_back(*Feld("CDSHyd", s));
  return r;
}

namespace {

// Primary template left undefined, so only the specialisation below can be used.
template <class T>
struct TMitglied;
// Matches only pointer-to-data-member types. It yields the owning class K and the member type W,
// which Lies and Schreib use for the downcast and the conversion.
template <class K, class W>
struct TMitglied<W K::*> {
  using Klasse = K;
  using Wert = W;
};

// A member as a value: switches, whole numbers, texts; everything else
// that is a number (a pH field among them) as a double.
template <class W>
TWert AlsWert(const W& v) {
  // bool is tested before is_integral because bool counts as integral and would otherwise become
  // an int32_t. Other integers are narrowed to int32_t, and every other arithmetic type becomes a
  // double.
  if constexpr (std::is_same_v<W, bool> || std::is_same_v<W, std::string>)
    return TWert(v);
  else if constexpr (std::is_integral_v<W>)
    return TWert(static_cast<int32_t>(v));
  else
    return TWert(static_cast<double>(v));
}

// Mirror of AlsWert for writing a value back into a member.
template <class W>
void Zuweisen(W& ziel, const TWert& w) {
  // The tests run in the same order as in AlsWert, for the same bool-before-integral reason.
  if constexpr (std::is_same_v<W, bool>)
    ziel = AlsBool(w);
  else if constexpr (std::is_same_v<W, std::string>)
    ziel = AlsText(w);
  else if constexpr (std::is_integral_v<W>)
    ziel = AlsGanzzahl(w);
  else
    ziel = AlsZahl(w);
}

// A member F of the element.
template <auto F>
TWert Lies(const TElement& e) {
  using K = typename TMitglied<decltype(F)>::Klasse;
  // Downcasts to the member's owning class, so the element passed in must really be of that class.
  // The kind's entry in kArten guarantees this only when ArtFelder picked the list.
  return AlsWert(static_cast<const K&>(e).*F);
}
template <auto F>
void Schreib(TElement& e, const TWert& w) {
  using K = typename TMitglied<decltype(F)>::Klasse;
  // Writes through the same downcast as Lies. The conversion follows the member's declared type.
  Zuweisen(static_cast<K&>(e).*F, w);
}
template <auto F>
TElementFeld Wert(const char* spalte, const char* datei, const char* csv, bool eingabe = true) {
  // Field order of the record: table column, file name, CSV header, reader, writer, input flag. A
  // null name keeps the value out of that place.
  return {spalte, datei, csv, &Lies<F>, &Schreib<F>, eingabe};
}

// A value F of the element's quality record P.
template <auto P, auto F>
TWert LiesSatz(const TElement& e) {
  using K = typename TMitglied<decltype(P)>::Klasse;
  // Goes one member deeper: first the part P of the element, then its member F.
  return AlsWert((static_cast<const K&>(e).*P).*F);
}
template <auto P, auto F>
void SchreibSatz(TElement& e, const TWert& w) {
  using K = typename TMitglied<decltype(P)>::Klasse;
  Zuweisen((static_cast<K&>(e).*P).*F, w);
}
template <auto P, auto F>
TElementFeld Satz(const char* spalte, const char* csv, bool eingabe = true) {
  // Satz gives no file name, so the file functions skip these values. They reach the project file
  // only by another route, such as the quality records named in the comments on the lists.
  return {spalte, nullptr, csv, &LiesSatz<P, F>, &SchreibSatz<P, F>, eingabe};
}

// A member F of the element kept as it is when the file has no value.
template <auto F>
void SchreibWennDa(TElement& e, const TWert& w) {
  // A null value leaves the member unchanged, so a file or table without the column keeps the
  // element's current value.
  if (!IstNull(w)) Schreib<F>(e, w);
}
template <auto F>
TElementFeld WertWennDa(const char* spalte, const char* datei, const char* csv) {
  // Always an input field, with the null-skipping writer.
  return {spalte, datei, csv, &Lies<F>, &SchreibWennDa<F>, true};
}
// A value F of the element's part P (a quality record, a profile).
template <auto P, auto F>
TElementFeld Teil(const char* spalte, const char* datei, const char* csv = nullptr,
                  bool eingabe = true) {
  // Like Satz, but it may carry a file name, so profile and recolonisation values also go into the
  // file.
  return {spalte, datei, csv, &LiesSatz<P, F>, &SchreibSatz<P, F>, eingabe};
}

// The project record. Its GetData hands the table to SetData, which derives
// the saturation and the rain water's oxygen from temperature and altitude
// and takes the rain series; values that older files lack stay as they are.
const std::vector<TElementFeld> kNET = {
    Wert<&TNET::Nummer>("NUMMER", "NUMMER", nullptr),
    Wert<&TNET::ProjektName>("PROJEKTNAME", "PROJEKTNAME", nullptr),
    Wert<&TNET::Auftraggeber>("AUFTRAGGEBER", "AUFTRAGGEBER", nullptr),
    Wert<&TNET::Variante>("VARIANTE", "VARIANTE", nullptr),
    WertWennDa<&TNET::Datum>("DATUM", "DATUM", nullptr),
    WertWennDa<&TNET::HNA>("HNA", "HNA", nullptr),
    WertWennDa<&TNET::PSIa>("PSIA", "PSIA", nullptr),
    Wert<&TNET::ZEBEV>("ZEBEV", "ZEBEV", nullptr),
    Wert<&TNET::NAM>("NAM", "NAM", nullptr),
    WertWennDa<&TNET::cS>("cS", "cS", nullptr),
    WertWennDa<&TNET::cI>("cI", "cI", nullptr),
    WertWennDa<&TNET::cM>("cM", "cM", nullptr),
    WertWennDa<&TNET::crCSB>(nullptr, "crCSB", nullptr),
    WertWennDa<&TNET::ckCSB>(nullptr, "ckCSB", nullptr),
    WertWennDa<&TNET::ctAFS63>(nullptr, "ctAFS63", nullptr),
    WertWennDa<&TNET::ckAFS63>(nullptr, "ckAFS63", nullptr),
    WertWennDa<&TNET::Temperatur>("crT", "Temperatur", nullptr),
    WertWennDa<&TNET::mNN>("mNN", "mNN", nullptr),
    {"R15", nullptr, nullptr,
     [](const TElement& e) { return TWert(static_cast<const TNET&>(e).Spenden.GetR15()); }, nullptr,
     false},
    {"Regenreihe", nullptr, nullptr,
     [](const TElement& e) { return TWert(static_cast<const TNET&>(e).Spenden.name); }, nullptr,
     false},
    Satz<&TNET::CR, &TParameter::BSB>("CrBSB", nullptr),
    Satz<&TNET::CR, &TParameter::NH4>("CRNH4", nullptr),
    Satz<&TNET::CR, &TParameter::PH>("CRPH", nullptr),
    Satz<&TNET::CR, &TParameter::ALK>("CRALK", nullptr),
    Satz<&TNET::cDN, &TParameter::BSB>("dnBSB", nullptr),
    Satz<&TNET::cDN, &TParameter::NH4>("dnNH4", nullptr),
    Wert<&TNET::crDO2>("crDO2", nullptr, nullptr),
};

// Catchments. The concentrations go into the file as quality records of
// their own; the alkalinity follows from the pH when the element takes its
// inputs, so the table only shows it.
const std::vector<TElementFeld> kKEZ = {
    Satz<&TKEZ::CH, &TParameter::BSB>("CHBSB", "CH BSB5"),
    Satz<&TKEZ::CH, &TParameter::NH4>("CHNH4", "CH NH4-N"),
    Satz<&TKEZ::CH, &TParameter::AFS>("CHAFS", "CH AFS"),
    Satz<&TKEZ::CH, &TParameter::CSB>("CHCSB", "CH CSB"),
    Satz<&TKEZ::CH, &TParameter::PH>("CHPH", "CH pH"),
    Satz<&TKEZ::CH, &TParameter::ALK>("CHALK", "CH ALK", false),
    Satz<&TKEZ::CG, &TParameter::BSB>("CGBSB", "CG BSB5"),
    Satz<&TKEZ::CG, &TParameter::NH4>("CGNH4", "CG NH4-N"),
    Satz<&TKEZ::CG, &TParameter::AFS>("CGAFS", "CG AFS"),
    Satz<&TKEZ::CG, &TParameter::CSB>("CGCSB", "CG CSB"),
    Satz<&TKEZ::CG, &TParameter::PH>("CGPH", "CG pH"),
    Satz<&TKEZ::CG, &TParameter::ALK>("CGALK", "CG ALK", false),
    Wert<&TKEZ::NGM>("NGM", "NGM", "NGM"),
    Wert<&TKEZ::ED>("ED", "ED", "ED"),
    Wert<&TKEZ::WS>("WS", "WS", "WS"),
    Wert<&TKEZ::QG>("QG", "QG", "QG"),
    Wert<&TKEZ::AG>("AG", "AG", "AG"),
    Wert<&TKEZ::BG>("BG", "BG", "BG"),
    Wert<&TKEZ::QF>("QF", "QF", "QF"),
    Wert<&TKEZ::PQRT24>("PQRT24", "PQRT24", "PQRT24"),
    Wert<&TKEZ::X>("X", "X", "X"),
    Wert<&TKEZ::PSIa>("PSIa", "PSIa", "PSIa"),
    // the computed runoff coefficient, headed PSIe in the text
    Wert<&TKEZ::PSIs>("PSI", "PSI", "PSIe", false),
    Wert<&TKEZ::AE>("AEK", "AEK", "AE", false),
    Wert<&TKEZ::TF>("TF", "TF", "TF"),
    // the computed degree of sealing: rounded in the table, 0 in the file
    {"B", nullptr, nullptr,
     [](const TElement& e) {
       // The table shows the sealing degree as a whole number, for example 37.6 becomes 38. It has
       // no writer, so the table cannot set it.
       return TWert(static_cast<int32_t>(std::lround(static_cast<const TKEZ&>(e).B)));
     },
     nullptr, false},
    {nullptr, "B", nullptr, [](const TElement&) { return TWert(int32_t{0}); },
     [](TElement& e, const TWert& w) { static_cast<TKEZ&>(e).B = AlsGanzzahl(w); }, false},
    {nullptr, nullptr, "B", &Lies<&TKEZ::B>, nullptr, false},
    Wert<&TKEZ::QR1>("Q1", "Q1", "QR1"),
    Wert<&TKEZ::SWGL>("SWGL", "SWGL", "SW-GANGL."),
    Wert<&TKEZ::FWGL>("FWGL", "FWGL", "FW-GANGL."),
    // a whole number of reservoirs in every place
    {"N", "N", "n", &Lies<&TKEZ::N>,
     [](TElement& e, const TWert& w) { static_cast<TKEZ&>(e).N = AlsGanzzahl(w); }, true},
    Wert<&TKEZ::K>("K", "K", "k"),
    Wert<&TKEZ::MV>("MV", "MV", "MV"),
    Wert<&TKEZ::BV>("BV", "BV", "BV"),
    Wert<&TKEZ::PSIe>("PSIb", "PSIe", nullptr),
};

// Structures: the tanks' table, and in the project file the record of
// every structure (discharge points and measures too). Older files may lack
// Ased; it then stays as it is.
const std::vector<TElementFeld> kEBW = {
    Wert<&TBauwerk::QD>("QM", "QD", nullptr),
    Wert<&TBauwerk::Volumen>("V", "V", nullptr),
    Wert<&TBauwerk::Nebenschluss>("Nebenschluss", "Nebenschluss", nullptr),
    Wert<&TBauwerk::MaxQKUE>("MaxQKUE", "MaxQKUE", nullptr),
    Wert<&TBauwerk::DO2BUE>("O2DefizitBUE", "O2DefizitBUE", nullptr),
    Wert<&TBauwerk::Do2KUE>("O2DefizitKUE", "O2DefizitKUE", nullptr),
    {"Ased", "Ased", nullptr, &Lies<&TBauwerk::Ased>,
     [](TElement& e, const TWert& w) {
       // Skips null so that a file without Ased keeps the value the structure already has.
       if (!IstNull(w)) static_cast<TBauwerk&>(e).Ased = AlsZahl(w);
     },
     true},
    Wert<&TBauwerk::rkrit>("rkrit", "rkrit", nullptr),
    Wert<&TBauwerk::xDI>("xDI", "xDI", nullptr),
};

// Treatment plant: the effluent. The element takes its inputs together with
// the project's COD and AFS63 effluent (SetData), so they are read back by
// the plant's GetData.
const std::vector<TElementFeld> kKLG = {
    Satz<&TKLG::ETA, &TParameter::BSB>("BSB", "eta BSB5"),
    Satz<&TKLG::ETA, &TParameter::NH4>("NH4", "eta NH4-N"),
    Satz<&TKLG::ETA, &TParameter::AFS>("AFS", "eta AFS", false),
    Satz<&TKLG::ETA, &TParameter::CSB>("CSB", "eta CSB", false),
    Satz<&TKLG::ETA, &TParameter::PH>("PH", "eta pH"),
    Satz<&TKLG::ETA, &TParameter::ALK>("ALK", "eta ALK"),
    Satz<&TKLG::ETA, &TParameter::DO2>("O2Defizit", nullptr),
};

// A removal rate of a measure: a fraction on the element, in % in the table.
template <double TParameter::*F>
TElementFeld Prozent(const char* spalte) {
  // The element stores a fraction and the table shows a percentage. For example, an ETA.BSB of
  // 0.85 reads as 85, and entering 90 stores 0.9.
  return {spalte,
          nullptr,
          nullptr,
          [](const TElement& e) { return TWert(static_cast<const TOMA&>(e).ETA.*F * 100); },
          [](TElement& e, const TWert& w) { static_cast<TOMA&>(e).ETA.*F = AlsZahl(w) / 100; },
          true};
}

// Site-specific measure. Its structure values go into the file's structure
// record (above); the removal rates, effluent values and deficits into a
// quality record of their own. Its GetData passes the table to SetData,
// which also sets the structure values it has no column for.
const std::vector<TElementFeld> kOMA = {
    Wert<&TOMA::Art>("ART", "ART", "ART"),
    {"N", "N", "n", &Lies<&TOMA::N>,
     [](TElement& e, const TWert& w) {
       // A null overflow frequency leaves N unchanged.
       if (!IstNull(w)) static_cast<TOMA&>(e).N = AlsZahl(w);
     },
     true},
    Satz<&TOMA::ETA, &TParameter::BSB>(nullptr, "eta BSB5"),
    Satz<&TOMA::ETA, &TParameter::NH4>(nullptr, "eta NH4-N"),
    Satz<&TOMA::ETA, &TParameter::AFS>(nullptr, "eta AFS"),
    Satz<&TOMA::ETA, &TParameter::CSB>(nullptr, "eta CSB"),
    Satz<&TOMA::ETA, &TParameter::PH>("PH", "eta pH"),
    Satz<&TOMA::ETA, &TParameter::ALK>("ALK", "eta ALK"),
    Wert<&TOMA::QD>("QD", nullptr, "QD"),
    Wert<&TOMA::MaxQKUE>("MaxQKUE", nullptr, "maxQKÜ"),
    Wert<&TOMA::Volumen>("Volumen", nullptr, "VOLUMEN"),
    Wert<&TOMA::Nebenschluss>("Nebenschluss", nullptr, "Nebenschluss"),
    Prozent<&TParameter::BSB>("BSB"),
    Prozent<&TParameter::NH4>("NH4"),
    Prozent<&TParameter::AFS>("AFS"),
    Prozent<&TParameter::CSB>("CSB"),
    Satz<&TOMA::ETA, &TParameter::DO2>("DO2", nullptr),
    Wert<&TOMA::DO2BUE>("DO2BUE", nullptr, nullptr),
    Wert<&TOMA::Do2KUE>("DO2KUE", nullptr, nullptr),
};

// Surface areas. In the project file the values of the kinds without a
// record of their own are named values (WerteInDatei).
const std::vector<TElementFeld> kAEO = {
    Wert<&TAEO::kB>("kB", "kB", nullptr),
    Wert<&TAEO::kD>("kD", "kD", nullptr),
};

// The infiltration facilities: permeability, safety factor, frequency,
// duration and intensity of every kind, then the kind's own sizes. Only the
// basin takes its values from its table; the tables of the others name the
// values for whoever sets them by column.
std::vector<TElementFeld> Versickerung(const char* kf, const char* fz, const char* n,
                                       const char* rd, const char* rdn, const char* reihe,
                                       std::initializer_list<TElementFeld> eigene) {
  // The six shared values always use the file names Kf, FZ, N, RD, RDN and Reihe. A null
  // table-column argument keeps the value out of that kind's table.
  std::vector<TElementFeld> r = {
      Wert<&TVersickerung::Kf>(kf, "Kf", nullptr),
      Wert<&TVersickerung::FZ>(fz, "FZ", nullptr),
      Wert<&TVersickerung::N>(n, "N", nullptr),
      Wert<&TVersickerung::RD>(rd, "RD", nullptr),
      Wert<&TVersickerung::RDN>(rdn, "RDN", nullptr),
      Wert<&TVersickerung::Reihe>(reihe, "Reihe", nullptr),
  };
  // The kind's own sizes follow the shared values, so they come after them in every table and file
  // order built from this list.
  r.insert(r.end(), eigene.begin(), eigene.end());
  return r;
}
// The surface infiltration has table columns only for permeability, frequency, duration and
// intensity. It has no sizes of its own.
const std::vector<TElementFeld> kVFL = Versickerung("KF", nullptr, "N", "D", "R", nullptr, {});
// The basin's table names the series column Regen. Its depth member h appears in the table as Z.
const std::vector<TElementFeld> kVBE =
    Versickerung("KFS", "FZ", nullptr, nullptr, nullptr, "Regen",
                 {Wert<&TVBE::Ls>("LS", "Ls", nullptr), Wert<&TVBE::Bs>("BS", "Bs", nullptr),
                  Wert<&TVBE::KFb>("KFB", "KFb", nullptr), Wert<&TVBE::Fa>("FA", "Fa", nullptr),
                  Wert<&TVBE::m>("M", "m", nullptr), Wert<&TVBE::h>("Z", "h", nullptr),
                  Wert<&TVBE::Vorreinigung>("Vorreinigung", "Vorreinigung", nullptr)});
// The shaft shares the column names KF, FZ and Regen with the trench and the ditch.
const std::vector<TElementFeld> kVSC =
    Versickerung("KF", "FZ", nullptr, nullptr, nullptr, "Regen",
                 {Wert<&TVSC::KFF>("KFF", "KFF", nullptr), Wert<&TVSC::HR>("HR", "HR", nullptr),
                  Wert<&TVSC::DI>("DI", "DI", nullptr), Wert<&TVSC::DA>("DA", "DA", nullptr),
                  Wert<&TVSC::HF>("HF", "HF", nullptr), Wert<&TVSC::HS>("HS", "HS", nullptr)});
// The hollow's columns B, L and Z map to BM, LM and ZM. Its series column is named Reihe, unlike
// the others.
const std::vector<TElementFeld> kVMU =
    Versickerung("KF", "FZ", nullptr, nullptr, nullptr, "Reihe",
                 {Wert<&TVMU::BM>("B", "BM", nullptr), Wert<&TVMU::LM>("L", "LM", nullptr),
                  Wert<&TVMU::ZM>("Z", "ZM", nullptr), Wert<&TVMU::M>("M", "M", nullptr)});
// A gets a table column but no file name, so it is never written to the project file.
const std::vector<TElementFeld> kVRI =
    Versickerung("KF", "FZ", nullptr, nullptr, nullptr, "Regen",
                 {Wert<&TVRI::LR>("LR", "LR", nullptr), Wert<&TVRI::BR>("BR", "BR", nullptr),
                  Wert<&TVRI::HR>("HR", "HR", nullptr), Wert<&TVRI::SR>("SR", "SR", nullptr),
                  Wert<&TVRI::AAus>("AAUS", "AAus", nullptr), Wert<&TVRI::DI>("DI", "DI", nullptr),
                  Wert<&TVRI::DA>("DA", "DA", nullptr), Wert<&TVRI::A>("A", nullptr, nullptr)});

// The entered background of a discharge point: its set CV holds loads, the
// table concentrations, the pH without the surcharge of a eutrophic river.
double EingabePH(const TEST& est) {
  // The set CV carries the surcharge added for a eutrophic river, and this function removes it
  // again.
  const double ph = est.CV.cPH();
  // For example, a CV pH of 7.8 with code "1" or "2" gives 7.3, and with code "3" gives 6.8. Any
  // other code, "0" included, leaves it unchanged.
  if (est.EUTROPH == "1" || est.EUTROPH == "2") return ph - 0.5;
  if (est.EUTROPH == "3") return ph - 1.0;
  return ph;
}
// The table shows the background as the element holds it and takes it back
// as entered (Hintergrund, from which the element derives CV).
template <double (TParameter::*F)() const, double THintergrund::*H>
TElementFeld Hintergrund(const char* spalte) {
  // Reading calls the concentration accessor F on the element's CV. Writing stores the entered
  // value into member H of Hintergrund and leaves CV alone. CV changes only once the derive step
  // rebuilds it.
  return {spalte,
          nullptr,
          nullptr,
          [](const TElement& e) { return TWert((static_cast<const TEST&>(e).CV.*F)()); },
          [](TElement& e, const TWert& w) { static_cast<TEST&>(e).Hintergrund.*H = AlsZahl(w); },
          true};
}

// Discharge point: its profile, river, protection and recolonisation values.
// Its GetData hands the table to SetData, which builds the background set
// with the project's oxygen saturation; the file keeps the background as a
// quality record of its own.
const std::vector<TElementFeld>
    kEST =
        {
            Teil<&TEST::Profil, &TProfil::SOLO>("SOLO", "SOLO", "Sohle oben"),
            Teil<&TEST::Profil, &TProfil::SOLU>("SOLU", "SOLU", "Sohle unten"),
            Teil<&TEST::Profil, &TProfil::LEN>("LEN", "LEN", "Länge"),
            Wert<&TEST::Drosselung>("Abflussdrosselung", "Abflussdrosselung", "Abflussdrosselung"),
            // the throttle of the point; the file keeps it in the structure record
            Wert<&TEST::QD>("QD", nullptr, "QD"),
            Wert<&TEST::MaxQKUE>(nullptr, nullptr, "maxQKUE"),
            Wert<&TEST::Volumen>("Volumen", nullptr, "Volumen"),
            Teil<&TEST::Profil, &TProfil::PB>("BSO", "BSO", "Sohlbreite"),
            Teil<&TEST::Profil, &TProfil::PH>("HB", "HB", "Böschungshöhe"),
            Teil<&TEST::Profil, &TProfil::BWSP>("BWSP", "BWSP", "Spiegelbreite"),
            {"KST", "KST", "Stricklerwert", &LiesSatz<&TEST::Profil, &TProfil::KB>,
             [](TElement& e, const TWert& w) {
               // A null Strickler value leaves the profile's KB unchanged.
               if (!IstNull(w)) static_cast<TEST&>(e).Profil.KB = AlsZahl(w);
             },
             true},
            Wert<&TEST::HMNQ>("HMNQ", "HMNQ", "Fließtiefe bei MNQ"),
            Wert<&TEST::VMNQ>("VMNQ", "VMNQ", "Fließgeschwindigkeit bei MNQ"),
            Wert<&TEST::AE0>("AE0", "AEO", "AEo"),
            Wert<&TEST::_mnq>("_MNQ", "_MNQ", "MNq"),
            Wert<&TEST::_HQ1pnat>("_HQ1", "_HQ1", "Hq1"),
            Wert<&TEST::LQuell>("LQUELL", "LQUELL", "Quellabstand"),
            WertWennDa<&TEST::X>("X", "X", "x"),
            {nullptr, nullptr, "Lage",
             [](const TElement& e) {
               // The position is converted to a double for the CSV only. The file and table go
               // through the LAGE entry further down.
               return TWert(static_cast<double>(static_cast<const TEST&>(e).Lage));
             },
             nullptr, false},
            // the background set as the element holds it (loads)
            Satz<&TEST::CV, &TParameter::BSB>(nullptr, "cv BSB5", false),
            Satz<&TEST::CV, &TParameter::NH4>(nullptr, "cv NH4-N", false),
            Satz<&TEST::CV, &TParameter::AFS>(nullptr, "cv AFS 63", false),
            Satz<&TEST::CV, &TParameter::PH>(nullptr, "cv pH", false),
            Satz<&TEST::CV, &TParameter::ALK>(nullptr, "cv ALK", false),
            Wert<&TEST::QUELL>("QUELLE", "QUELLE", "QUELLE"),
            Wert<&TEST::QUELLLAUF>("QUELLLAUF", "QUELLLAUF", "QUELLLAUF"),
            Wert<&TEST::TEMPORAER>("TEMPORAER", "TEMPORAER", "TEMPORAER"),
            Wert<&TEST::ORGANISCH>("ORGANISCH", "ORGANISCH", "ORGANISCH"),
            Wert<&TEST::STAU>("STAU", "STAU", "STAU"),
            Wert<&TEST::Salmoniden>("Salmoniden", "Salmoniden", "SALMONIDEN"),
            Wert<&TEST::GUETE>("GUETE", "GUETE", "GUETE"),
            Wert<&TEST::STRUKTUR>("STRUKTUR", "STRUKTUR", "STRUKTURGUETE"),
            // a file without the code: "0"
            {"EUTROPH", "EUTROPH", "EUTROPH", &Lies<&TEST::EUTROPH>,
             [](TElement& e, const TWert& w) {
               // A missing or null code becomes "0", the code that EingabePH treats as not
               // eutrophic.
               static_cast<TEST&>(e).EUTROPH = IstNull(w) ? std::string("0") : AlsText(w);
             },
             true},
            WertWennDa<&TEST::Lage>("LAGE", "Lage", "LAGE"),
            {nullptr, nullptr, "D0", nullptr, nullptr, false,
             [](const TElement& e, const TNET& n) {
               // Uses the reader that takes the project, because D0 needs its oxygen saturation.
               // FelderCSVWerte falls back to this reader because the plain reader is null.
               return TWert(static_cast<const TEST&>(e).D0(n.cO2sat));
             }},
            // the recolonisation potential; codes as texts in the table
            Teil<&TEST::WBP, &TWBP::WBP1StrukturO>("WBP1StrukturO", "StrukturO", "WBP: Struktur O"),
            Teil<&TEST::WBP, &TWBP::WBP1StrukturU>("WBP1StrukturU", "StrukturU", "WBP: Struktur U"),
            Teil<&TEST::WBP, &TWBP::WBP1Aufwander>("WBP1Aufwander", "Aufwander", "WBP: Aufwander"),
            Teil<&TEST::WBP, &TWBP::WBP1AufUndAb>("WBP1AufUndAb", "AufUndAb", "WBP: AufUndAb"),
            Teil<&TEST::WBP, &TWBP::WBP1ZuflussO>("WBP1ZuflussO", "ZuflussO", nullptr),
            Teil<&TEST::WBP, &TWBP::WBP1ZuflussU>("WBP1ZuflussU", "ZuflussU", nullptr),
            // the inflow flags read True or False in the text
            {nullptr, nullptr, "WBP: Zufluss O",
             [](const TElement& e) {
               // Writes the flag as the text "True" or "False" rather than as a switch.
               return TWert(
                   std::string(static_cast<const TEST&>(e).WBP.WBP1ZuflussO ? "True" : "False"));
             },
             nullptr, false},
            {nullptr, nullptr, "WBP: Zufluss U",
             [](const TElement& e) {
               // Same for the downstream inflow flag.
               return TWert(
                   std::string(static_cast<const TEST&>(e).WBP.WBP1ZuflussU ? "True" : "False"));
             },
             nullptr, false},
            Teil<&TEST::WBP, &TWBP::WBP1Punkte>(nullptr, nullptr, "WBP: Punkte", false),
            Teil<&TEST::WBP, &TWBP::WBP1N>(nullptr, nullptr, "WBP: N", false),
            {nullptr, nullptr, "MNQ",
             [](const TElement& e) { return TWert(static_cast<const TEST&>(e).MNQ()); }, nullptr,
             false},
            {nullptr, nullptr, "HQ1",
             [](const TElement& e) { return TWert(static_cast<const TEST&>(e).HQ1pnat()); },
             nullptr, false},
            // the background as entered
            Hintergrund<&TParameter::cBSB, &THintergrund::BSB>("BSB"),
            Hintergrund<&TParameter::cNH4, &THintergrund::NH4>("NH4"),
            // the suspended solids: the limit of the point and its background
            {
                "AFS", nullptr, nullptr, &Lies<&TEST::AFSgrenzwert>,
                [](TElement& e, const TWert& w) {
                  // One entered value sets both the point's limit and its background. The table
                  // reads back only the limit.
                  auto& est = static_cast<TEST&>(e);
                  // Both members get the same number.
                  est.AFSgrenzwert = est.Hintergrund.AFS = AlsZahl(w);
                },
                true},
            Hintergrund<&TParameter::cCSB, &THintergrund::CSB>("CSB"),
            {"PH", nullptr, nullptr,
             [](const TElement& e) { return TWert(EingabePH(static_cast<const TEST&>(e))); },
             [](TElement& e, const TWert& w) { static_cast<TEST&>(e).Hintergrund.PH = AlsZahl(w); },
             true},
            Hintergrund<&TParameter::cALK, &THintergrund::ALK>("ALK"),
};

// Connectors and rain gauges.
const std::vector<TElementFeld> kCON = {Wert<&TCON::TF>("TF", "TF", "TF")};
// The rain gauge's file name appears under the CSV header Datei.
const std::vector<TElementFeld> kREG = {Wert<&TREG::FileName>("FileName", "FileName", "Datei")};

// Returned by ElementFelder for unknown tables, so callers simply loop over nothing.
const std::vector<TElementFeld> kKeine;

// What each kind derives from its entered values.
void NetzAbleiten(TElement& e, const TNET&) {
  // The derive steps below run after FeldSetzen writes a value. The project derives from its own
  // members and ignores the project passed in.
  static_cast<TNET&>(e).WerteAbleiten();
}
void KezAbleiten(TElement& e, const TNET&) {
  // Catchments recompute their concentrations after a change.
  static_cast<TKEZ&>(e).KonzentrationenSetzen();
}
void BauwerkAbleiten(TElement& e, const TNET&) {
  // A structure's active throttle follows the entered throttle QD after every change.
  auto& b = static_cast<TBauwerk&>(e);
  // QD is copied unchanged.
  b.QDaktiv = b.QD;
}
void EstAbleiten(TElement& e, const TNET& n) {
  // The saturation comes from the project's temperature and altitude, so a discharge point depends
  // on the project passed to FeldSetzen.
  static_cast<TEST&>(e).WerteAbleiten(O2Saettigung(n.Temperatur, n.mNN));
}
void OmaAbleiten(TElement& e, const TNET&) {
  // The measure derives from its own members only.
  static_cast<TOMA&>(e).WerteAbleiten();
}
void KlgAbleiten(TElement& e, const TNET& n) {
  // The plant needs the whole project, for the project's effluent values.
  static_cast<TKLG&>(e).WerteAbleiten(n);
}

// One field list shared by several element kinds.
struct TArtEintrag {
  // The kinds served by this entry. DateiSpalten builds its sample element from the first one.
  std::initializer_list<TElementTyp> Arten;
  // The table name, the field list, the derive step or null, and an optional flag.
  TArtFelder Felder;
};
// Each kind must appear in one entry only, because ArtFelder stops at the first match. The
// trailing true is set for the surface and infiltration kinds, which have no derive step.
const TArtEintrag kArten[] = {
    {{TElementTyp::NET}, {"CDSNet", &kNET, &NetzAbleiten}},
    {{TElementTyp::KEM, TElementTyp::KES, TElementTyp::KER}, {"CDSKEZ", &kKEZ, &KezAbleiten}},
    {{TElementTyp::RU, TElementTyp::RUB, TElementTyp::RKB}, {"CDSEbw", &kEBW, &BauwerkAbleiten}},
    {{TElementTyp::KLG}, {"CDSKlg", &kKLG, &KlgAbleiten}},
    {{TElementTyp::OMA}, {"CDSOma", &kOMA, &OmaAbleiten}},
    {{TElementTyp::EST}, {"CDSEst", &kEST, &EstAbleiten}},
    {{TElementTyp::CON}, {"CDSCON", &kCON, nullptr}},
    {{TElementTyp::REG}, {"CDSREG", &kREG, nullptr}},
    {{TElementTyp::AEO}, {"CDSAEO", &kAEO, nullptr, true}},
    {{TElementTyp::VBE}, {"CDSVBE", &kVBE, nullptr, true}},
    {{TElementTyp::VFL}, {"CDSVFL", &kVFL, nullptr, true}},
    {{TElementTyp::VSC}, {"CDSVSC", &kVSC, nullptr, true}},
    {{TElementTyp::VMU}, {"CDSVMU", &kVMU, nullptr, true}},
    {{TElementTyp::VRI}, {"CDSVRI", &kVRI, nullptr, true}},
};

}  // namespace

// Maps a type name to its entry through the element kind. It returns nullptr when the name is
// unknown or the kind has no entry. For example, KEM, KES and KER all get the catchment list.
const TArtFelder* ArtFelder(std::string_view typ) {
  const TElementArt* art = ElementArtVon(typ);
  if (!art) return nullptr;
  for (const TArtEintrag& a : kArten)
    for (TElementTyp x : a.Arten)
      if (x == art->Art) return &a.Felder;
  // Reached for kinds such as ones missing from kArten.
  return nullptr;
}

// True only for a known kind that names a table.
bool UeberTabelle(std::string_view typ) {
  const TElementArt* art = ElementArtVon(typ);
  return art && !art->Tabelle.empty();
}

// Matches the table name exactly. The first entry with that name wins.
const std::vector<TElementFeld>& ElementFelder(std::string_view tabelle) {
  for (const TArtEintrag& a : kArten)
    if (tabelle == a.Felder.Tabelle) return *a.Felder.Felder;
  return kKeine;
}

// Sets one value by name and then derives. Column names are searched before file names, and only
// entries with a writer count. The Eingabe flag is not checked, so values the input table treats
// as computed can still be set here. It returns false when the kind has no entry or no writable
// field carries the name.
bool FeldSetzen(TElement& e, std::string_view name, const TWert& w, const TNET& netz) {
  const TArtFelder* art = ArtFelder(e.Typ());
  if (!art) return false;
  const TElementFeld* feld = nullptr;
  // The first writable entry whose table column matches wins.
  for (const TElementFeld& f : *art->Felder)
    if (f.Schreiben && f.Spalte && name == f.Spalte) {
      feld = &f;
      break;
    }
  // Only when no table column matches is the name tried as a file name.
  if (!feld)
    for (const TElementFeld& f : *art->Felder)
      if (f.Schreiben && f.Datei && name == f.Datei) {
        feld = &f;
        break;
      }
  if (!feld) return false;
  feld->Schreiben(e, w);
  // Runs only after a successful write. For example, setting QD on a structure also updates
  // QDaktiv.
  if (art->Ableiten) art->Ableiten(e, netz);
  return true;
}

// Appends one row per field that has both a file name and a reader. Each row holds Name plus
// either Text or Wert. Rows already in the table are kept.
void WerteInDatei(const TElement& e, TTabelle& t) {
  const TArtFelder* art = ArtFelder(e.Typ());
  if (!art) return;
  // numbers, texts, switches
  for (int durchgang = 0; durchgang < 3; ++durchgang)
    for (const TElementFeld& f : *art->Felder) {
      // Fields without a file name or reader never reach the file.
      if (!f.Datei || !f.Lesen) continue;
      const TWert w = f.Lesen(e);
      const bool text = std::holds_alternative<std::string>(w);
      const bool schalter = std::holds_alternative<bool>(w);
      // Pass 0 takes numbers, pass 1 texts and pass 2 switches, so the rows come grouped in that
      // order. Within a group they keep the list order.
      if (durchgang != (text ? 1 : schalter ? 2 : 0)) continue;
      // Adds a new row and returns its index, which the following Setze calls fill.
      const int r = t.Anhaengen();
      t.Setze(r, "Name", std::string(f.Datei));
      if (text)
        t.Setze(r, "Text", w);
      else
        t.Setze(r, "Wert", schalter ? (std::get<bool>(w) ? 1.0 : 0.0) : AlsZahl(w));
    }
}

// Reads the named-value rows back into the element. The element's current value type, found
// through the reader, decides which column of the row is used. No derive step runs here.
void WerteAusDatei(TElement& e, const TTabelle& t) {
  const TArtFelder* art = ArtFelder(e.Typ());
  if (!art) return;
  // Rows whose Name matches no field are ignored. If a name appears twice, the later row wins.
  for (int z = 0; z < t.Anzahl(); ++z) {
    const std::string name = AlsText(t.Wert(z, "Name"));
    for (const TElementFeld& f : *art->Felder) {
      if (!f.Datei || !f.Schreiben || name != f.Datei) continue;
      // Any entry with a file name and a writer must also have a reader, because its result picks
      // the column.
      const TWert w = f.Lesen(e);
      if (std::holds_alternative<std::string>(w))
        f.Schreiben(e, TWert(AlsText(t.Wert(z, "Text"))));
      else if (std::holds_alternative<bool>(w))
        f.Schreiben(e, TWert(AlsZahl(t.Wert(z, "Wert")) != 0));
      else
        f.Schreiben(e, TWert(AlsZahl(t.Wert(z, "Wert"))));
    }
  }
}

// Writes every field that has a table column and a reader into row z, including computed ones
// marked as not input.
void FelderInTabelle(const TElement& e, std::string_view tabelle, TTabelle& t, int z) {
  for (const TElementFeld& f : ElementFelder(tabelle))
    if (f.Spalte && f.Lesen) t.Setze(z, f.Spalte, f.Lesen(e));
}

// Writes back only input fields. Computed values shown in the table are never written back. No
// derive step follows.
void FelderAusTabelle(TElement& e, std::string_view tabelle, const TTabelle& t, int z) {
  for (const TElementFeld& f : ElementFelder(tabelle))
    if (f.Spalte && f.Eingabe && f.Schreiben) f.Schreiben(e, t.Wert(z, f.Spalte));
}

// Builds the file columns of a table, in list order. Each column's type comes from the value a
// fresh element of the table's first kind holds. It returns an empty list when no kArten entry has
// this table.
std::vector<TFeld> DateiSpalten(std::string_view tabelle) {
  std::vector<TFeld> r;
  // A new element of a kind of the table gives each value's type.
  std::unique_ptr<TElement> muster;
  for (const TArtEintrag& a : kArten)
    if (tabelle == a.Felder.Tabelle) muster = ElementArt(*a.Arten.begin()).Erzeuge();
  if (!muster) return r;
  const auto schema = ProjektSchema(tabelle);
  for (const TElementFeld& f : ElementFelder(tabelle)) {
    if (!f.Datei || !f.Lesen) continue;
    TFeld c;
    c.Name = f.Datei;
    const TWert w = f.Lesen(*muster);
    // The variant held by the default value decides the file column type.
    if (std::holds_alternative<bool>(w)) {
      c.Typ = TFeldTyp::Boolean;
    } else if (std::holds_alternative<int32_t>(w)) {
      c.Typ = TFeldTyp::Integer;
    } else if (std::holds_alternative<std::string>(w)) {
      // Finds the table column of the same field, if the field has one and the schema exists.
      const int i = f.Spalte && schema ? schema->Index(f.Spalte) : -1;
      const TFeld* spalte = i >= 0 ? &schema->Felder[static_cast<size_t>(i)] : nullptr;
      // Takes a fixed-width String with the table column's width only when that column is a
      // String. Every other text becomes Memo.
      c.Typ = spalte && spalte->Typ == TFeldTyp::String ? TFeldTyp::String : TFeldTyp::Memo;
      if (c.Typ == TFeldTyp::String) c.Breite = spalte->Breite;
    } else {
      // Every other number, a double or anything not matched above, becomes Float.
      c.Typ = TFeldTyp::Float;
    }
    r.push_back(std::move(c));
  }
  return r;
}

// Writes every field with a file name and a reader into row z of a table laid out by DateiSpalten.
void FelderInDatei(const TElement& e, std::string_view tabelle, TTabelle& t, int z) {
  for (const TElementFeld& f : ElementFelder(tabelle))
    if (f.Datei && f.Lesen) t.Setze(z, f.Datei, f.Lesen(e));
}

// Unlike WerteAusDatei, this takes each value as the row holds it. A null reaches the writer
// unchanged, which the WertWennDa entries use to keep their value.
void FelderAusDatei(TElement& e, std::string_view tabelle, const TTabelle& t, int z) {
  for (const TElementFeld& f : ElementFelder(tabelle))
    if (f.Datei && f.Schreiben) f.Schreiben(e, t.Wert(z, f.Datei));
}

// Only fields with a CSV header count, in list order. FelderCSVWerte yields its values in the same
// order.
std::vector<std::string> FelderCSVKopf(std::string_view tabelle) {
  std::vector<std::string> r;
  for (const TElementFeld& f : ElementFelder(tabelle))
    if (f.CSV) r.emplace_back(f.CSV);
  return r;
}

// Each CSV field must have a reader, or else the reader that takes the project, as D0 has.
std::vector<TWert> FelderCSVWerte(const TElement& e, std::string_view tabelle, const TNET& netz) {
  std::vector<TWert> r;
  for (const TElementFeld& f : ElementFelder(tabelle))
    if (f.CSV) r.push_back(f.Lesen ? f.Lesen(e) : f.LesenImNetz(e, netz));
  return r;
}

// A new data module whose tables carry no Min or Max bounds. Only the defaults of each column are
// carried over from the original tables.
std::unique_ptr<TDataModule1> Arbeitstabellen() {
  auto dm = std::make_unique<TDataModule1>();
  for (auto& [name, t] : dm->Tabellen) {
    // Copies the schema, so removing the bounds leaves the original table's schema untouched.
    auto schema = std::make_shared<TSchema>(t->Schema());
    for (TFeld& f : schema->Felder) {
      f.Min.reset();
      f.Max.reset();
    }
    auto neu = std::make_unique<TTabelle>(schema);
    for (int i = 0; i < neu->Spalten(); ++i) neu->SetzeVorgabe(i, t->Vorgabe(i));
    // Retargets every Dateien pointer to the new table. This must happen before the assignment
    // below, which destroys the old table and would leave those pointers dangling.
    for (auto& [code, zeiger] : dm->Dateien)
      if (zeiger == t.get()) zeiger = neu.get();
    t = std::move(neu);
  }
  return dm;
}

// Returns the row that holds the current element's value of field f. It returns -1 when no element
// is current or the table is unknown.
int FeldZeile(const TDataModule1& dm, const TFeldBeschreibung& f) {
  if (dm.Aktuell < 0) return -1;
  // The common record has one row per element, so its row is the current index itself.
  if (f.Tabelle == "CDSHyd") return dm.Aktuell;
  const auto it = dm.Tabellen.find(f.Tabelle);
  if (it == dm.Tabellen.end()) return -1;
  // Any other table gives the row that DetailZeile finds for the current element.
  return dm.DetailZeile(*it->second);
}

}  // namespace t21
