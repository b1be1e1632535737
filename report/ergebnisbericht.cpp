/*
 * Builds the printable result report of a long-term simulation: an optional summary part, then one
 * part for each chosen entry of the section list, printed in list order. For a plain table
 * section, the constructor filters the rows and measures the printed columns. It then splits a
 * wide table into column blocks that fit a landscape page, each block becoming a part with its own
 * page header, column heads, row band and data set. The two assessment sections instead get one
 * part whose row band carries charts; a per-row callback fills the chart data and captions just
 * before each row prints. Fuelle hands every part to a TReport and hooks those callbacks into its
 * BeforePrintBand chain, and the print, preview and PDF entry points each build a report object,
 * fill a report and run it.
 */
#include "report/ergebnisbericht.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPageSize>
#include <QPdfWriter>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <sstream>

#include "cad/arten.h"
#include "report/dateiformat_eingabedaten.h"
#include "report/ergebnisdiagramme.h"
#include "report/textlauf.h"

namespace t21 {

namespace {

// Each entry holds a key, a group, a title and the table it prints. Keys are what AbschnitteAus
// accepts and what the constructor's selection is matched against, and the vector's order is the
// print order. Keys 36 and 37 take the assessment layout instead of the plain table layout.
const std::vector<TErgebnisAbschnitt> kAbschnitte{
    {1, "Protokoll", "Fehler, Warnungen und Hinweise", "CDSFehler"},
    {2, "Protokoll", "Report der Simulation", "CDSReport"},
    {3, "Protokoll", "Niederschlags-Abfluss-Ereignisse", "CDSEreignisse"},
    {5, "Eingabedaten", "System", "CDSBilSystem"},
    {6, "Eingabedaten", "Netze Trockenwetter", "CDSKEZTW"},
    {7, "Eingabedaten", "Netze Regenwasser", "CDSKEZRW"},
    {8, "Eingabedaten", "Netze Konzentrationen", "CDSKEZC"},
    {9, "Eingabedaten", "Netze Schmutzwasser-Ganglinien", "TWGanglinien"},
    {10, "Eingabedaten", "Netze Fremdwasser-Ganglinien", "FWGanglinien"},
    {11, "Eingabedaten", "Einzugsgebiete", "CDSBilFlaechen"},
    {12, "Eingabedaten", "Bauwerke", "CDSBilBauwerke"},
    {13, "Eingabedaten", "Maßnahmen Abbauleistung", "CDSOMAETA"},
    {14, "Eingabedaten", "Kläranlagen Abbauleistung", "CDSKLGETA"},
    {15, "Eingabedaten", "Gewässer Hydrologie", "CDSESTHydrologie"},
    {16, "Eingabedaten", "Gewässer Hydraulik", "CDSESTHydraulik"},
    {17, "Eingabedaten", "Gewässer Güte", "cdsEstGuete"},
    {18, "Eingabedaten", "Wiederbesiedlunspotential Verf. 2", "CDSWBP"},
    {19, "Eingabedaten", "Wiederbesiedlunspotential Verf. 1", "CDSWBP1"},
    {20, "Eingabedaten", "Regenschreiber", "CDSREG1"},
    {22, "Ergebnisse", "Hydrologie Einzugsgebiete", "CDSSumKEZ"},
    {23, "Ergebnisse", "Hydrologie QTZ-A 3-2", "CDSSumA128"},
    {24, "Ergebnisse", "Hydrologie Maßnahmen", "CDSSumOMA"},
    {25, "Ergebnisse", "Hydrologie Gewässer", "CDSSumEST"},
    {26, "Ergebnisse", "Hydrologie Kläranlagen", "CDSSUMKLG"},
    {27, "Ergebnisse", "Hydrologie Regenschreiber", "CDSSumREG"},
    {29, "Ergebnisse", "Frachten Bauwerke", "CDSFrachtenBauwerke"},
    {30, "Ergebnisse", "Frachten Gewässer", "CDSFrachtenGewaesser"},
    {31, "Ergebnisse", "Ereignisse Bauwerke", "CDSEreignisseBauwerke"},
    {32, "Ergebnisse", "Ereignisse Gewässer", "CDSEreignisseGewaesser"},
    {34, "Ergebnisse", "Extrem- und Mittelwerte", "CDSESTEreignisse"},
    {36, "Ergebnisse", "Auswertung Hydrologie", "CDSHDAbfluss"},
    {37, "Ergebnisse", "Auswertung Stoffe", "CDSHDAuswertung"},
    {39, "Eingabedaten", "Bewirtschaftungs-Scripts", "CDSScripts"},
};

// Landscape A4 less the margins (20 mm left, 10 mm right) in screen pixels.
constexpr int kBreite = static_cast<int>((297 - 30) / 25.4 * kBildschirmPpi);
// Point size of every label and field in the table sections and of the fonts used to measure them;
// summary headings print 0.5 larger.
constexpr double kPunkte = 7;
// Room kept between the page's frame and the texts.
constexpr int kRand = 4;
// Room for columns: kBreite less kRand at both ends. Column widths are clamped to half of it, and
// column blocks are filled up to it.
constexpr int kNutzbreite = kBreite - 2 * kRand;

// t counts days from the base day, with the fraction as the time of day, rounded to whole
// milliseconds. The base time is built in UTC, so no local offset or daylight shift enters. For
// example, t = 0.25 gives 06:00:00 on the base day.
std::string DatumZeit(double t) {
  const QDateTime d = QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC)
                          .addMSecs(static_cast<qint64>(std::llround(t * 86400000.0)));
  return d.toString("dd.MM.yyyy hh:mm:ss").toStdString();
}

// Static label of body size and 12 px height; the caption prints as given and is left aligned
// unless told otherwise.
TBandControl Text(int left, int top, int width, const std::string& caption, bool fett = false,
                  Qt::Alignment a = Qt::AlignLeft) {
  TBandControl k;
  k.Caption = caption;
  k.Left = left;
  k.Top = top;
  k.Width = width;
  k.Height = 12;
  k.Punkte = kPunkte;
  k.Fett = fett;
  k.Ausrichtung = a;
  return k;
}

// Same geometry as Text but bound to a data field. The caption stays empty, DataField names the
// column of the band's data set whose value prints, and the text is right aligned by default.
TBandControl Feld(int left, int top, int width, const std::string& feld, bool fett = false,
                  Qt::Alignment a = Qt::AlignRight) {
  TBandControl k = Text(left, top, width, {}, fett, a);
  k.Art = TControlArt::DBText;
  k.DataField = feld;
  return k;
}

// The labels of "Auswertung Stoffe" whose caption or visibility depends on
// the row's parameter; their tags name them (a label with another tag than
// those of the page header prints its caption).
enum : int {
  // Numbering starts at 101 so these tags never meet the tags 2, 13 and 14 that the page header
  // uses.
  kTagTitelExtrem = 101,  // "Verletzungen Extremgrenzwert" / AFS
  kTagEG,                 // "EG [mg/l]" / "kg/a"
  kTagAnzahl,             // "Anzahl" / "mg/l"
  // Controls with this tag are hidden on an AFS row and shown on every other row.
  kTagKlassen,            // shown for O2 and NH3 only
  // Controls with this tag are shown on an AFS row only; they overlap the class rows they replace.
  kTagAFS                 // shown for AFS only
};

// ------------------------------------------------------------ column heads

struct TKopfEintrag {
  // Field name as stored in the table, compared exactly; Name and Einheit become the head's two
  // lines.
  const char* Feld;
  const char* Name;
  const char* Einheit;
};

// The four groups of a structure's event and load rows.
struct TGruppenName {
  // Suffix is appended to a value's field name; the head takes Bauwerk or Gewaesser depending on
  // whether the table name contains "Gewaesser".
  const char* Suffix;
  const char* Bauwerk;
  const char* Gewaesser;
};
// For example, "Q_KUE" in CDSFrachtenBauwerke reads "Q KÜ" with "[m³]", and in
// CDSFrachtenGewaesser it reads "Q Überlauf".
constexpr TGruppenName kGruppen[] = {{"", "Zufluss", "Zufluss"},
                                     {"_KUE", "KÜ", "Überlauf"},
                                     {"_BUE", "BÜ", "Basisabfluss"},
                                     {"_ges", "Drossel", "Drossel"}};
// Each of these six values combines with each of the four suffixes, so 24 field names get a head
// from the group tables.
constexpr TKopfEintrag kGruppenWerte[] = {{"Q", "Q", "[m³]"},       {"BSB", "BSB5", "[kg]"},
                                          {"NH4", "NH4-N", "[kg]"}, {"AFS", "AFS63", "[kg]"},
                                          {"CSB", "CSB", "[kg]"},   {"T", "Dauer", "[h]"}};

// Columns that read alike in many tables.
const std::vector<TKopfEintrag> kAllgemein{
    {"Nr", "Nr.", ""},          {"Nr.", "Nr.", ""},       {"Name", "Element", ""},
    {"Element", "Element", ""}, {"Typ", "Typ", ""},       {"Jahr", "Zeitraum", ""},
    {"Start", "Beginn", ""},    {"Beginn", "Beginn", ""}, {"Ende", "Ende", ""},
    {"Dauer", "Dauer", "[h]"},  {"AU", "AE,b", "[ha]"},   {"E0", "Entlastungsrate", "[%]"},
};

// Built on first use and then shared. The key is a table name; "A128" serves both CDSSumA128 and
// CDSSumOMA through Spaltenkopf. Within a list, the first entry with the field name wins.
const std::map<std::string, std::vector<TKopfEintrag>>& Kopftabelle() {
  static const std::map<std::string, std::vector<TKopfEintrag>> k{
      {"CDSReport", {{"S1", "Bezeichnung", ""}, {"S2", "Wert", ""}, {"S3", "Bemerkung", ""}}},
      {"CDSFehler", {{"S1", "Art", ""}, {"S2", "Gegenstand", ""}, {"S3", "Meldung", ""}}},
      {"CDSEreignisse", {{"Entlastung", "Entlastung", ""}}},
      {"CDSFrachtenGewaesser", {{"AFS_Vorbelastung", "MQ/MNQ", "[-]"}}},
      {"CDSFrachtenBauwerke", {{"AFS_Vorbelastung", "MQ/MNQ", "[-]"}}},
      {"CDSSumKEZ",
       {{"N", "Niederschlag", "[mm]"},
        {"NEFF", "N eff", "[mm]"},
        {"PSI", "Abflussbeiwert", "[-]"},
        {"QGES", "Abfluss", "[m³]"},
        {"QS", "Schmutzw.", "[m³]"},
        {"QF", "Fremdw.", "[m³]"},
        {"QR", "Regenw.", "[m³]"},
        {"_QR", "Regenw./AE,b", "[m³/ha]"},
        {"SUMQGES", "Σ Abfluss", "[m³]"},
        {"SUMQS", "Σ Schmutzw.", "[m³]"},
        {"SUMQF", "Σ Fremdw.", "[m³]"},
        {"SUMQR", "Σ Regenw.", "[m³]"},
        {"_SUMQR", "Σ Regenw./AE,b", "[m³/ha]"}}},
      {"A128",
       {{"QZU", "Zufluss", "[m³]"},
        {"QS", "Schmutzw.", "[m³]"},
        {"QF", "Fremdw.", "[m³]"},
        {"QR", "Regenw.", "[m³]"},
        {"QD", "Drossel", "[m³]"},
        {"QKUE", "KÜ", "[m³]"},
        {"TKUE", "KÜ-Dauer", "[h]"},
        {"QBUE", "BÜ", "[m³]"},
        {"TBUE", "BÜ-Dauer", "[h]"},
        {"n", "Entlastungen", "[Anzahl]"}}},
      {"CDSSUMKLG",
       {{"JAM", "Jahresabwasser", "[m³]"},
        {"JSM", "Schmutzw.+Fremdw.", "[m³]"},
        {"QRbehandelt", "Regenw. behandelt", "[m³]"},
        {"QRentlastet", "Regenw. entlastet", "[m³]"}}},
      {"CDSSumREG",
       {{"Regenschreiber", "Regenschreiber", ""},
        {"N", "Niederschlag", "[mm]"},
        {"V", "Verdunstung", "[mm]"},
        {"Stunden", "Regendauer", "[h]"}}},
      {"CDSSumEST",
       {{"HQ1", "HQ1 pnat", "[l/s]"},
        {"QE1zul", "QE1 zul", "[l/s]"},
        {"maxQE", "max QE", "[l/s]"},
        {"eQ", "bei Ereignis", "[Nr.]"},
        {"MNQ", "MNQ", "[l/s]"},
        {"minO2", "min O2", "[mg/l]"},
        {"eO2", "bei Ereignis", "[Nr.]"},
        {"maxNH3", "max NH3", "[mg/l]"},
        {"eNH3", "bei Ereignis", "[Nr.]"},
        {"maxAFS", "max AFS63", "[mg/l]"},
        {"eAFS", "bei Ereignis", "[Nr.]"},
        {"maxCSB", "max CSB", "[mg/l]"},
        {"eCSB", "bei Ereignis", "[Nr.]"}}},
      {"CDSESTEreignisse",
       {{"Klasse", "Klasse", ""},
        {"MAXQ", "HQ1 + QE", "[l/s]"},
        {"Q", "Q", "[l/s]"},
        {"QE", "QE", "[l/s]"},
        {"MinO2", "min O2", "[mg/l]"},
        {"MaxNH3", "max NH3", "[mg/l]"},
        {"MaxAFS", "max AFS63", "[mg/l]"},
        {"MedO2_kurz", "O2 Mittel kurz", "[mg/l]"},
        {"MedO2_mittel", "O2 Mittel mittel", "[mg/l]"},
        {"MedO2_lang", "O2 Mittel lang", "[mg/l]"},
        {"MedNH3_kurz", "NH3 Mittel kurz", "[mg/l]"},
        {"MedNH3_mittel", "NH3 Mittel mittel", "[mg/l]"},
        {"MedNH3_lang", "NH3 Mittel lang", "[mg/l]"},
        {"MedAFS_kurz", "AFS63 Mittel kurz", "[mg/l]"},
        {"MedAFS_mittel", "AFS63 Mittel mittel", "[mg/l]"},
        {"MedAFS_lang", "AFS63 Mittel lang", "[mg/l]"}}},
      {"CDSHDAbfluss",
       {{"MNQ", "MNQ", "[l/s]"},
        {"HQ1pnat", "HQ1 pnat", "[l/s]"},
        {"HQ2pnat", "HQ1 zulässig", "[l/s]"},
        {"HQ1vorh", "HQ1 vorhanden", "[l/s]"},
        {"HQ2vorh", "HQ2 vorhanden", "[l/s]"},
        {"QE1vorh", "QE1 vorhanden", "[l/s]"},
        {"QE2vorh", "QE2 vorhanden", "[l/s]"},
        {"A", "Achsenabschnitt", "[l/s]"},
        {"B", "Steigung", "[l/s]"},
        {"OK", "Anforderung", ""},
        {"OKS", "Marke", ""}}},
      {"CDSHDAuswertung",
       {{"Parameter", "Parameter", ""},
        // An AFS row holds its load and concentration in G1, G3, E1, E3.
        {"G1", "EG selten | AFS zul.", "[mg/l | kg/a]"},
        {"G2", "BG selten", "[mg/l]"},
        {"G3", "D selten | AFS Grenzwert", "[- | mg/l]"},
        {"G4", "EG mittel", "[mg/l]"},
        {"G5", "BG mittel", "[mg/l]"},
        {"G6", "D mittel", "[-]"},
        {"G7", "EG häufig", "[mg/l]"},
        {"G8", "BG häufig", "[mg/l]"},
        {"G9", "D häufig", "[-]"},
        {"E1", "EG selten | AFS", "[Anzahl | kg/a]"},
        {"E2", "EG selten", "[1/a]"},
        {"E3", "EG selten | AFS", "[n_zul | mg/l]"},
        {"E4", "EG mittel", "[Anzahl]"},
        {"E5", "EG mittel", "[1/a]"},
        {"E6", "EG mittel", "n_zul"},
        {"E7", "EG häufig", "[Anzahl]"},
        {"E8", "EG häufig", "[1/a]"},
        {"E9", "EG häufig", "n_zul"},
        {"M1", "Mittel selten", "[Anzahl]"},
        {"M2", "Mittel selten", "[1/a]"},
        {"M3", "Mittel selten", "n_zul"},
        {"M4", "Mittel mittel", "[Anzahl]"},
        {"M5", "Mittel mittel", "[1/a]"},
        {"M6", "Mittel mittel", "n_zul"},
        {"M7", "Mittel häufig", "[Anzahl]"},
        {"M8", "Mittel häufig", "[1/a]"},
        {"M9", "Mittel häufig", "n_zul"},
        {"OK", "Anforderung", ""}}},
      {"CDSREG1", {{"Station", "Station", ""}}},
  };
  return k;
}

}  // namespace

// Without a unit only the name prints. Otherwise name and unit are joined by a newline for
// two-line heads or by a space, for example "Abfluss\n[m³]".
std::string TSpaltenkopf::Text(bool zweiZeilen) const {
  if (Einheit.empty()) return Name;
  return Name + (zweiZeilen ? "\n" : " ") + Einheit;
}

// Tries the sources in a fixed order and returns at the first hit. The order is: the table's own
// list, the input column description (only when it has a head), group names for event and load
// tables, and the general columns. As a last resort it returns the field name itself with no unit.
// An earlier source therefore overrides a later one; for example, "Dauer" in CDSSumKEZ is not in
// its list and falls through to the general "Dauer [h]".
TSpaltenkopf Spaltenkopf(const std::string& tabelle, const std::string& feld) {
  const auto& k = Kopftabelle();
  // Both structure sums share one list of heads.
  const std::string schluessel =
      tabelle == "CDSSumA128" || tabelle == "CDSSumOMA" ? std::string("A128") : tabelle;
  if (const auto t = k.find(schluessel); t != k.end())
    for (const TKopfEintrag& e : t->second)
      if (feld == e.Feld) return {e.Name, e.Einheit};
  // Only an input column with a head counts; one without falls through to the next source.
  if (const TEingabespalte* c = Eingabespalte(tabelle, feld); c && c->Kopf)
    return {c->Kopf, c->Einheit};
  // rfind at position 0 tests for a prefix, so every table whose name begins with these words
  // takes part, including CDSEreignisse. That table's own "Entlastung" has already been matched
  // above.
  if (tabelle.rfind("CDSEreignisse", 0) == 0 || tabelle.rfind("CDSFrachten", 0) == 0) {
    const bool gewaesser = tabelle.find("Gewaesser") != std::string::npos;
    for (const TGruppenName& g : kGruppen)
      for (const TKopfEintrag& w : kGruppenWerte)
        if (feld == std::string(w.Feld) + g.Suffix)
          return {std::string(w.Name) + " " + (gewaesser ? g.Gewaesser : g.Bauwerk), w.Einheit};
  }
  // Columns common to many tables, such as "Nr" or "AU", are tried only after all table-specific
  // sources.
  for (const TKopfEintrag& e : kAllgemein)
    if (feld == e.Feld) return {e.Name, e.Einheit};
  // An unknown field prints under its own name, with an empty unit line.
  return {feld, ""};
}

// True only for the "OK" column of the two assessment tables. The test spalte >= 0 keeps a table
// without "OK", whose Index returns -1, from matching a column index of -1.
bool IstBewertungsspalte(const TTabelle& t, int spalte) {
  const std::string& n = t.Schema().Name;
  return (n == "CDSHDAbfluss" || n == "CDSHDAuswertung") && spalte >= 0 &&
         spalte == t.Schema().Index("OK");
}

// Returns "verletzt", "eingehalten", or an empty text when the table is neither assessment table
// or a needed value is missing or null. Hydrology reads the stored OK flag, and a true flag gives
// "verletzt". An AFS row compares the mean concentration E3 with the limit G3. Any other parameter
// is violated when any one of six counts exceeds its allowed number; for example, E1 = 3 against
// E3 = 2 gives "verletzt" whatever the other pairs hold.
std::string Bewertungstext(const TTabelle& t, int z) {
  const TSchema& s = t.Schema();
  auto zahl = [&](const char* f) { return AlsZahl(t.Wert(z, f)); };
  // A field counts as present only when the schema has it and the row's value is not null.
  auto da = [&](const char* f) { return s.Index(f) >= 0 && !IstNull(t.Wert(z, f)); };
  bool verletzt = false;
  if (s.Name == "CDSHDAbfluss") {
    if (!da("OK")) return {};
    verletzt = AlsBool(t.Wert(z, "OK"));
  } else if (s.Name == "CDSHDAuswertung") {
    const std::string p = AlsText(t.Wert(z, "Parameter"));
    if (p == "AFS") {
      // The long-term mean concentration against the limit.
      if (!da("E3") || !da("G3")) return {};
      verletzt = zahl("E3") > zahl("G3");
    } else {
      // The numbers of violations over the whole period against the
      // numbers allowed.
      bool alle = true;
      // Each count 1, 4, 7 is paired with its allowed number 3, 6, 9, for the extreme (E) and the
      // mean (M) classes alike. All twelve must be present.
      for (const char* f : {"E1", "E3", "E4", "E6", "E7", "E9", "M1", "M3", "M4", "M6", "M7", "M9"})
        alle = alle && da(f);
      if (!alle) return {};
      verletzt = zahl("E1") > zahl("E3") || zahl("E4") > zahl("E6") || zahl("E7") > zahl("E9") ||
                 zahl("M1") > zahl("M3") || zahl("M4") > zahl("M6") || zahl("M7") > zahl("M9");
    }
  } else {
    return {};
  }
  return verletzt ? "verletzt" : "eingehalten";
}

// Decides whether a column prints without decimals. Integer columns always do, and types other
// than Float never do. A Float column qualifies only if every non-null, finite value in the given
// rows is whole, and with no rows it qualifies at once. For example, 2.0 and 5.0 give true, while
// one 2.5 gives false.
bool Ganzzahlig(const TTabelle& t, int spalte, const std::vector<int>& zeilen) {
  const TFeld& f = t.Schema().Felder[size_t(spalte)];
  if (f.Typ == TFeldTyp::Integer) return true;
  if (f.Typ != TFeldTyp::Float) return false;
  for (int z : zeilen) {
    const TWert& w = t.Wert(z, spalte);
    if (IstNull(w)) continue;
    const double v = AlsZahl(w);
    if (std::isfinite(v) && v != std::floor(v)) return false;
  }
  return true;
}

// The verdict column prints the verdict computed from other fields, not its stored value.
// Otherwise a null value gives an empty text, and the text follows the field type: dates through
// DatumZeit, flags as Ja/Nein, floats through a picture chosen by ganzzahlig.
std::string Zellentext(const TTabelle& t, int z, int spalte, bool ganzzahlig) {
  if (IstBewertungsspalte(t, spalte)) return Bewertungstext(t, z);
  const TFeld& feld = t.Schema().Felder[size_t(spalte)];
  const TWert& w = t.Wert(z, spalte);
  if (IstNull(w)) return {};
  switch (feld.Typ) {
    case TFeldTyp::Date:
      return DatumZeit(AlsZahl(w));
    case TFeldTyp::Integer:
      return AlsText(w);  // numbers of events, hydrographs, volumes: no grouping
    case TFeldTyp::Float: {
      // Event numbers read without grouping, as in the event tables.
      const bool nummer = feld.Name.size() > 1 && feld.Name[0] == 'e' &&
                          std::isupper(static_cast<unsigned char>(feld.Name[1]));
      // A column with any fraction prints three decimals. A whole column prints event numbers
      // without grouping and other figures with thousands grouping.
      return FormatiereBild(AlsZahl(w), !ganzzahlig ? "###,##0.000" : nummer ? "0" : "###,##0");
    }
    case TFeldTyp::Boolean:
      return AlsBool(w) ? "Ja" : "Nein";
    default:
      return AlsText(w);
  }
}

namespace {

// A figure of the run report ("1.234,560000000 cbm", "12,5 %") as a number;
// false for another text.
bool ReportZahl(std::string text, double& v) {
  // Each unit is cut from its last occurrence to the end, so "12,5 %" becomes "12,5". Only the
  // leading and trailing blanks left over are then trimmed.
  for (const char* einheit : {" cbm", " %", " kg/a", " kg"})
    if (const auto p = text.rfind(einheit); p != std::string::npos) text.erase(p);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  // Nothing left after trimming gives false and leaves v untouched.
  if (text.empty()) return false;
  std::string z;
  for (char c : text) {
    // Dots are thousands separators and are dropped, and the decimal comma becomes a point.
    // "1.234,560000000" thus becomes "1234.560000000" and parses as 1234.56; a dotted decimal such
    // as "1.5" would read as 15.
    if (c == '.') continue;
    z += c == ',' ? '.' : c;
  }
  char* ende = nullptr;
  v = std::strtod(z.c_str(), &ende);
  // True only if strtod consumed the whole text. Any trailing or leading non-number, such as "ca.
  // 5", makes it false.
  return ende && *ende == '\0';
}

// stellen decimals after the grouped integer part, and none for 0 or less; for example, 1 gives
// the picture "###,##0.0".
std::string Zahltext(double v, int stellen) {
  return FormatiereBild(v,
                        stellen > 0 ? "###,##0." + std::string(size_t(stellen), '0') : "###,##0");
}

}  // namespace

// Gathers the summary as rows of a kind and up to six texts. The blocks come in a fixed order: run
// report lines, the sealed-area volume balance (only if its heading row exists), mean-year
// overflows of the structures, guideline loads (only if any), and one block of verdicts per
// discharge point.
std::vector<TZusammenfassungsZeile> Zusammenfassung(const TDataModule2& dm) {
  using A = TZusammenfassungsZeile::TArt;
  std::vector<TZusammenfassungsZeile> r;
  auto zeile = [&r](A art, std::vector<std::string> s) { r.push_back({art, std::move(s)}); };
  const TTabelle& rep = dm.CDSReport;
  auto text = [&rep](int z, const char* f) { return AlsText(rep.Wert(z, f)); };
  // A text of spaces only counts as blank, as does an empty one.
  auto leer = [](const std::string& x) { return x.find_first_not_of(' ') == std::string::npos; };

  // The run: its period and steps, up to the first blank row.
  int z = 0;
  zeile(A::Ueberschrift, {"Simulation"});
  // Copies report rows from the top until the first blank S1, skipping only the computing-time
  // line. z is left on that blank row for the next search.
  for (; z < rep.Anzahl() && !leer(text(z, "S1")); ++z)
    if (text(z, "S1") != "Rechenzeit")
      zeile(A::Zeile, {text(z, "S1"), text(z, "S2"), text(z, "S3")});
  // The volume balance of the sealed areas, in whole cubic metres.
  for (; z < rep.Anzahl(); ++z)
    if (text(z, "S1") == "Volumenbilanz befestigte Flächen") break;
  // The search continued from the blank row. If no balance heading follows, z equals the row count
  // and the whole block is left out.
  if (z < rep.Anzahl()) {
    zeile(A::Leer, {});
    zeile(A::Ueberschrift, {"Volumenbilanz befestigte Flächen"});
    zeile(A::Kopf, {"", "Volumen [m³]", "Anteil [%]"});
    // ++z steps past the heading row itself, and the block ends at the next blank S1. Each figure
    // is rewritten when ReportZahl can read it, for example "1.234,560000000 cbm" becomes
    // Zahltext(1234.56, 0), and otherwise kept as the raw text.
    for (++z; z < rep.Anzahl() && !leer(text(z, "S1")); ++z) {
      double v = 0, a = 0;
      const bool zahl = ReportZahl(text(z, "S2"), v);
      const bool anteil = ReportZahl(text(z, "S3"), a);
      zeile(A::Zeile, {text(z, "S1"), zahl ? Zahltext(v, 0) : text(z, "S2"),
                       anteil ? Zahltext(a, 1) : text(z, "S3")});
    }
  }
  // The overflow loads of the run (the rows marked with the guideline).
  std::vector<std::vector<std::string>> frachten;
  // Scans the whole report, not from z onward, so load rows anywhere are found.
  for (int k = 0; k < rep.Anzahl(); ++k)
    if (text(k, "S3") == "(QTZ-A 3-2)") frachten.push_back({text(k, "S1"), text(k, "S2")});
  // The overflows of every structure in the mean year.
  std::vector<std::vector<std::string>> bauwerke;
  // Only mean-year rows ("i.M.") count, and the system totals, whose element name starts with
  // "Gesamtsystem", are skipped.
  for (const TTabelle* t : {&dm.CDSSumA128, &dm.CDSSumOMA})
    for (int k = 0; k < t->Anzahl(); ++k) {
      const std::string jahr = AlsText(t->Wert(k, "Jahr"));
      const std::string name = AlsText(t->Wert(k, "Element"));
      if (jahr != "i.M." || name.rfind("Gesamtsystem", 0) == 0) continue;
      auto zahl = [&](const char* f) { return AlsZahl(t->Wert(k, f)); };
      // A table without a "Typ" column, such as the measures sum, is labelled with the type code
      // of OMA.
      const std::string typ =
          t->Schema().Index("Typ") >= 0 ? AlsText(t->Wert(k, "Typ")) : Typcode(TElementTyp::OMA);
      // The overflow count and duration sum the KÜ and BÜ values with one decimal; the volume sums
      // them with no decimals; the rate has one decimal.
      bauwerke.push_back({name + " (" + typ + ")", Zahltext(zahl("n"), 1),
                          Zahltext(zahl("QKUE") + zahl("QBUE"), 0),
                          Zahltext(zahl("TKUE") + zahl("TBUE"), 1), Zahltext(zahl("E0"), 1)});
    }
  zeile(A::Leer, {});
  zeile(A::Ueberschrift, {"Entlastungen der Bauwerke im Jahresmittel"});
  if (bauwerke.empty()) {
    zeile(A::Zeile, {"keine Bauwerke"});
  } else {
    zeile(A::Kopf, {"Bauwerk", "Entlastungen [1/a]", "Volumen [m³/a]", "Dauer [h/a]",
                    "Entlastungsrate [%]"});
    for (auto& b : bauwerke) zeile(A::Zeile, std::move(b));
  }
  if (!frachten.empty()) {
    zeile(A::Leer, {});
    zeile(A::Ueberschrift, {"Entlastungsfrachten (QTZ-A 3-2)"});
    for (auto& f : frachten) zeile(A::Zeile, std::move(f));
  }
  // The verdicts of the assessment, per discharge point.
  std::vector<std::string> stellen;
  // Discharge points in first-seen order, hydrology table first; a name found in both tables is
  // kept once.
  for (const TTabelle* t : {&dm.CDSHDAbfluss, &dm.CDSHDAuswertung})
    for (int k = 0; k < t->Anzahl(); ++k) {
      const std::string n = AlsText(t->Wert(k, "Element"));
      if (std::find(stellen.begin(), stellen.end(), n) == stellen.end()) stellen.push_back(n);
    }
  zeile(A::Leer, {});
  zeile(A::Ueberschrift, {"Bewertung der Einleitungsstellen"});
  if (stellen.empty()) zeile(A::Zeile, {"keine Bewertung"});
  for (const std::string& e : stellen) {
    // Each point starts with its own head row; columns four and five stay empty in every verdict
    // row.
    zeile(A::Kopf, {e, "vorhanden", "zulässig", "", "", "Ergebnis"});
    const TTabelle& h = dm.CDSHDAbfluss;
    // The present HQ1 is set against HQ2pnat, which the assessment tables head "HQ1 zulässig".
    for (int k = 0; k < h.Anzahl(); ++k)
      if (AlsText(h.Wert(k, "Element")) == e)
        zeile(A::Zeile, {"Hydrologie: HQ1 [l/s]", Zahltext(AlsZahl(h.Wert(k, "HQ1vorh")), 1),
                         Zahltext(AlsZahl(h.Wert(k, "HQ2pnat")), 1), "", "", Bewertungstext(h, k)});
    const TTabelle& d = dm.CDSHDAuswertung;
    for (int k = 0; k < d.Anzahl(); ++k) {
      if (AlsText(d.Wert(k, "Element")) != e) continue;
      const std::string p = AlsText(d.Wert(k, "Parameter"));
      auto zahl = [&](const std::string& f) { return AlsZahl(d.Wert(k, f)); };
      // An AFS row prints its mean concentration E3 against the limit G3 and skips the class rows.
      if (p == "AFS") {
        zeile(A::Zeile, {"AFS63: mittlere Konzentration [mg/l]", Zahltext(zahl("E3"), 1),
                         Zahltext(zahl("G3"), 1), "", "", Bewertungstext(d, k)});
        continue;
      }
      // Violations per class (selten / mittel / häufig) over the whole
      // period against the numbers allowed.
      for (const char g : {'E', 'M'}) {
        std::string vorh, zul;
        bool verletzt = false;
        for (int c = 0; c < 3; ++c) {
          // Class c pairs field 3c+1 with 3c+3, for example E1/E3, E4/E6 and E7/E9.
          const std::string n = g + std::to_string(3 * c + 1), nz = g + std::to_string(3 * c + 3);
          vorh += (c ? " / " : "") + Zahltext(zahl(n), 0);
          // An allowed number with a fraction, such as 0.5, keeps one decimal; a whole one prints
          // none.
          zul += (c ? " / " : "") + Zahltext(zahl(nz), zahl(nz) == std::floor(zahl(nz)) ? 0 : 1);
          verletzt = verletzt || zahl(n) > zahl(nz);
        }
        zeile(A::Zeile,
              {p + (g == 'E' ? ": Verletzungen Extremwert" : ": Verletzungen Mittelwert") +
                   " (selten / mittel / häufig)",
               vorh, zul, "", "", verletzt ? "verletzt" : "eingehalten"});
      }
    }
  }
  return r;
}

// The static section list, in print order.
const std::vector<TErgebnisAbschnitt>& ErgebnisAbschnitte() {
  return kAbschnitte;
}

// Commas and semicolons both separate the tokens, and surrounding blanks are trimmed. A token must
// equal a key's decimal text exactly, so "05" matches nothing. Keys are returned in the given
// order, duplicates included. Unmatched tokens are appended to unbekannt, which is not cleared
// first. For example, "5, 12;x" yields the keys 5 and 12 and reports "x".
std::vector<int> AbschnitteAus(const std::string& text, std::vector<std::string>& unbekannt) {
  std::vector<int> r;
  std::string t = text;
  std::replace(t.begin(), t.end(), ',', ';');
  std::istringstream ein(t);
  for (std::string s; std::getline(ein, s, ';');) {
    // A token of spaces only is cleared entirely here, because erase up to npos removes
    // everything; it is then skipped.
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    if (s.empty()) continue;
    bool gefunden = s == std::to_string(kZusammenfassung);
    if (gefunden) r.push_back(kZusammenfassung);
    for (const TErgebnisAbschnitt& a : kAbschnitte)
      if (std::to_string(a.Schluessel) == s) {
        r.push_back(a.Schluessel);
        gefunden = true;
      }
    if (!gefunden) unbekannt.push_back(s);
  }
  return r;
}

// One column block of a section: its bands and data.
struct TErgebnisbericht::TTeil {
  // Daten is the data set the row band reads through Zeile.Daten, which points into this object.
  // Each part therefore lives behind its own heap pointer, so moving the pointer into FTeile keeps
  // that address valid.
  TDatenmenge Daten;
  TBand Kopf, Spaltenkopf, Zeile, Fuss;
  std::string Titel, Gruppe;
  int Schluessel = 0;
  // False leaves the column-head band out when the part is handed to the report.
  bool MitSpaltenkopf = true;
  // Assessment sections: the element and parameter of each printed row, the
  // charts of the row being printed, and what sets them for a row.
  std::vector<std::string> Elemente, Parameter;
  // Filled by VorZeile and read by the chart controls' drawing callbacks.
  TDiagrammDaten Diagramme[2];
  // Called with the index of the row about to print; the index refers to the data set's rows and
  // so to Elemente and Parameter.
  std::function<void(int)> VorZeile;
};

namespace {

// The page header of a section: title, group, project, page number, a rule;
// every text clear of the page's frame.
void Seitenkopf(TBand& kopf, const std::string& projekt) {
  // The title (tag 13), the group (tag 14) and the page number (tag 2) get no caption here; only
  // their tags mark them. The page label and the number sit side by side at the right edge, 4 px
  // apart, and the rule at 44 closes the 46 px band.
  kopf.Name = "Seitenkopf";
  kopf.Height = 46;
  TBandControl titel;
  titel.Tag = 13;
  titel.Left = kRand;
  titel.Top = 4;
  titel.Width = kBreite / 2;
  titel.Height = 20;
  titel.Punkte = 11;
  titel.Fett = true;
  kopf.Controls.push_back(titel);
  TBandControl gruppe;
  gruppe.Tag = 14;
  gruppe.Left = kRand;
  gruppe.Top = 26;
  gruppe.Width = kBreite / 2;
  gruppe.Height = 14;
  kopf.Controls.push_back(gruppe);
  TBandControl name;
  // An empty project name leaves off the dash and the project.
  name.Caption = "Tamkor21 – Langzeitsimulation" + (projekt.empty() ? "" : " – " + projekt);
  name.Left = kBreite / 2;
  name.Top = 4;
  name.Width = kBreite / 2 - kRand;
  name.Height = 14;
  name.Ausrichtung = Qt::AlignRight;
  kopf.Controls.push_back(name);
  TBandControl seite;
  seite.Caption = "Seite";
  seite.Left = kBreite - kRand - 96;
  seite.Top = 26;
  seite.Width = 46;
  seite.Height = 14;
  seite.Ausrichtung = Qt::AlignRight;
  kopf.Controls.push_back(seite);
  // The same control is reused for the number. Its Top and Height carry over from the page label,
  // and only caption, tag, position and alignment change.
  seite.Caption.clear();
  seite.Tag = 2;
  seite.Left = kBreite - kRand - 46;
  seite.Width = 46;
  seite.Ausrichtung = Qt::AlignLeft;
  kopf.Controls.push_back(seite);
  TBandControl linie;
  linie.Art = TControlArt::Shape;
  linie.Left = 0;
  linie.Top = 44;
  linie.Width = kBreite;
  linie.Height = 1;
  kopf.Controls.push_back(linie);
}

}  // namespace

namespace {

// Widths measured with room to spare: the text of a device whose font rounds
// to a slightly larger size still fits its column.
int BreiteVon(const QFont& f, const std::string& x) {
  // For example, a text measured at 100 px is counted as 106.
  return static_cast<int>(std::ceil(TextBreite(f, x) * 1.06));
}

// The printed columns of a table section: those that hold a value in a
// printed row (all of them for a table without rows, so that its heads still
// show), their texts, heads and widths from the widest of them.
struct TSpaltensatz {
  // Indices of the table's columns that print; every other vector here is indexed by position in
  // this list.
  std::vector<int> Spalten;
  std::vector<std::vector<std::string>> Texte;  // per printed row and column
  std::vector<TSpaltenkopf> Koepfe;
  std::vector<int> Breite;
  // True for numeric columns other than the verdict; these print right aligned.
  std::vector<bool> Rechts;
};

// A column prints if any printed row holds a value in it, or if it is the verdict column. The
// width is the widest of the bold head lines and the body texts, plus 8, clamped between 24 and
// half the usable width; a widest text of 100 px thus gives 108, and one of 10 px gives 24.
TSpaltensatz Spaltensatz(const TTabelle& t, const std::vector<int>& zeilen, const QFont& schrift,
                         const QFont& fett) {
  const TSchema& s = t.Schema();
  TSpaltensatz c;
  for (int i = 0; i < t.Spalten(); ++i) {
    bool belegt = zeilen.empty();
    for (size_t k = 0; k < zeilen.size() && !belegt; ++k)
      belegt = !IstNull(t.Wert(zeilen[k], i)) || IstBewertungsspalte(t, i);
    if (belegt) c.Spalten.push_back(i);
  }
  const size_t n = c.Spalten.size();
  c.Texte.assign(zeilen.size(), std::vector<std::string>(n));
  c.Koepfe.resize(n);
  c.Breite.resize(n);
  c.Rechts.resize(n);
  for (size_t j = 0; j < n; ++j) {
    const int i = c.Spalten[j];
    const TFeld& feld = s.Felder[size_t(i)];
    c.Koepfe[j] = Spaltenkopf(s.Name, feld.Name);
    c.Rechts[j] = (feld.Typ == TFeldTyp::Float || feld.Typ == TFeldTyp::Integer) &&
                  !IstBewertungsspalte(t, i);
    // Decided over the printed rows only, so a filtered-out row with a fraction does not force
    // decimals.
    const bool ganz = Ganzzahlig(t, i, zeilen);
    int b = std::max(BreiteVon(fett, c.Koepfe[j].Name), BreiteVon(fett, c.Koepfe[j].Einheit));
    for (size_t k = 0; k < zeilen.size(); ++k) {
      c.Texte[k][j] = Zellentext(t, zeilen[k], i, ganz);
      b = std::max(b, BreiteVon(schrift, c.Texte[k][j]));
    }
    c.Breite[j] = std::clamp(b + 8, 24, kNutzbreite / 2);
  }
  return c;
}

// Column blocks that fit the page; a block after the first repeats the name
// column.
std::vector<std::vector<int>> Spaltenbloecke(const TSchema& s, const TSpaltensatz& c) {
  // The column repeated in every block: the first of "Name", "Element" or "Regenschreiber" that
  // the schema has, or -1.
  const int nameFeld = [&] {
    for (const char* k : {"Name", "Element", "Regenschreiber"})
      if (s.Index(k) >= 0) return s.Index(k);
    return -1;
  }();
  const size_t n = c.Spalten.size();
  int name = -1;
  // Its position among the printed columns, or -1 when it does not print.
  for (size_t j = 0; j < n; ++j)
    if (c.Spalten[j] == nameFeld) name = int(j);
  std::vector<std::vector<int>> bloecke;
  std::vector<int> block;
  int x = 0;
  // Greedy packing. Columns join the current block while their sum stays within the usable width,
  // and a block never starts empty. Each new block begins with the name column, unless that is the
  // column that overflowed. With hypothetical widths 200, 300, 400 and 500 against 1000, the first
  // block takes the first three (900), and the next starts with the name column (200) and adds the
  // fourth (700).
  for (size_t j = 0; j < n; ++j) {
    if (!block.empty() && x + c.Breite[j] > kNutzbreite) {
      bloecke.push_back(block);
      block.clear();
      x = 0;
      if (name >= 0 && name != int(j)) {
        block.push_back(name);
        x = c.Breite[size_t(name)];
      }
    }
    block.push_back(int(j));
    x += c.Breite[j];
  }
  if (!block.empty()) bloecke.push_back(block);
  return bloecke;
}

// One block's data, column heads and fields. The last column of a block
// takes what room is left, so that long texts (messages) need not be cut.
void Blockspalten(const TSchema& s, const TSpaltensatz& c, const std::vector<int>& bl,
                  const QFont& schrift, TDatenmenge& d, TBand& spaltenkopf, TBand& zeile) {
  // bl holds positions into the column set; w gets the block's widths in that order.
  std::vector<int> w;
  int summe = 0;
  for (int j : bl) {
    w.push_back(c.Breite[size_t(j)]);
    summe += c.Breite[size_t(j)];
  }
  // Only a left-aligned last column absorbs the rest of the line. For example, a block summing to
  // 700 of 1000 usable pixels gives that column 300 more.
  if (!w.empty() && !c.Rechts[size_t(bl.back())]) w.back() += kNutzbreite - summe;
  for (int j : bl) {
    // Field names are listed in block order, the same order in which each row's values are pushed,
    // so a value sits at the index of its name.
    d.Felder.push_back(s.Felder[size_t(c.Spalten[size_t(j)])].Name);
    d.Formate.emplace_back();
  }
  for (size_t k = 0; k < c.Texte.size(); ++k) {
    std::vector<TDatenmenge::TFeld> z;
    for (size_t m = 0; m < bl.size(); ++m) {
      // What does not fit its column is cut with an ellipsis.
      std::string text = c.Texte[k][size_t(bl[m])];
      // 6 px stay as the gap between columns, matching the controls' width w - 6. The elision
      // width is divided by 1.06 to undo the margin BreiteVon adds.
      const int platz = w[m] - 6;
      if (BreiteVon(schrift, text) > platz) {
        const QFontMetricsF fm(schrift);
        text =
            fm.elidedText(QString::fromStdString(text), Qt::ElideRight, platz / 1.06).toStdString();
      }
      z.emplace_back(std::move(text));
    }
    d.Zeilen.push_back(std::move(z));
  }
  // Columns run from kRand left to right. Each has a two-line bold head at heights 2 and 14 and a
  // field at the top of the 13 px row.
  int left = kRand;
  for (size_t m = 0; m < bl.size(); ++m) {
    const int j = bl[m];
    const Qt::Alignment al = c.Rechts[size_t(j)] ? Qt::AlignRight : Qt::AlignLeft;
    const int wk = w[m] - 6;
    spaltenkopf.Controls.push_back(Text(left, 2, wk, c.Koepfe[size_t(j)].Name, true, al));
    spaltenkopf.Controls.push_back(Text(left, 14, wk, c.Koepfe[size_t(j)].Einheit, true, al));
    zeile.Controls.push_back(
        Feld(left, 0, wk, s.Felder[size_t(c.Spalten[size_t(j)])].Name, false, al));
    left += w[m];
  }
}

}  // namespace

// The fonts are built at screen density, the unit in which all layout is measured. The summary
// comes first when selected; sections then follow kAbschnitte's order, not the order of
// o.Abschnitte. An empty selection prints everything.
TErgebnisbericht::TErgebnisbericht(const TDataModule2& dm, const TErgebnisberichtOptionen& o)
    : FProjekt(o.Projekt), FDm(dm), FLogarithmisch(o.Logarithmisch) {
  const QFont schrift = Schrift(Schriftfamilie("Arial"), kPunkte, kBildschirmPpi);
  const QFont fett = Schrift(Schriftfamilie("Arial"), kPunkte, kBildschirmPpi, true);
  const auto gewaehlt = [&o](int schluessel) {
    return o.Abschnitte.empty() ||
           std::find(o.Abschnitte.begin(), o.Abschnitte.end(), schluessel) != o.Abschnitte.end();
  };
  if (gewaehlt(kZusammenfassung)) Zusammenfassungsteil();
  for (const TErgebnisAbschnitt& a : kAbschnitte) {
    if (!gewaehlt(a.Schluessel)) continue;
    const TTabelle* t = dm.Tabelle(a.Tabelle);
    // A table the data module lacks may come from the extra tables. The first one with a matching
    // schema name is used, and null entries are passed over.
    for (const TTabelle* w : o.Weitere)
      if (!t && w && w->Schema().Name == a.Tabelle) t = w;
    if (!t) continue;  // a table the results do not hold: nothing to print
    // A filter registered under the table's name picks the rows; without one every row prints.
    const auto f = o.Filter.find(t->Schema().Name);
    std::vector<int> zeilen;
    for (int z = 0; z < t->Anzahl(); ++z)
      if (f == o.Filter.end() || f->second(*t, z)) zeilen.push_back(z);
    // The assessment sections take their own layout with charts and are never split into column
    // blocks.
    if (a.Schluessel == 36 || a.Schluessel == 37) {
      Bewertungsteil(a, *t, zeilen);
      continue;
    }
    const TSchema& s = t->Schema();
    const TSpaltensatz c = Spaltensatz(*t, zeilen, schrift, fett);
    const std::vector<std::vector<int>> bloecke = Spaltenbloecke(s, c);
    // One part per column block, sharing group and key; parts after the first get "(Fortsetzung)"
    // in their title.
    for (size_t bi = 0; bi < bloecke.size(); ++bi) {
      auto teil = std::make_unique<TTeil>();
      teil->Schluessel = a.Schluessel;
      teil->Gruppe = a.Gruppe;
      teil->Titel = std::string(a.Titel) + (bi > 0 ? " (Fortsetzung)" : "");
      Seitenkopf(teil->Kopf, FProjekt);
      teil->Spaltenkopf.Name = "Spaltenkopf";
      teil->Spaltenkopf.Height = 28;
      teil->Zeile.Name = "Zeile";
      teil->Zeile.Height = 13;
      // The row band reads this part's own data set, and the pointer stays valid because the part
      // is heap allocated.
      teil->Zeile.Daten = &teil->Daten;
      Blockspalten(s, c, bloecke[bi], schrift, teil->Daten, teil->Spaltenkopf, teil->Zeile);
      FTeile.push_back(std::move(teil));
    }
  }
}

// The summary part: six data fields S1 to S6, one row band and no column heads. Each printed row's
// bold weight, size and first-column width follow its kind through VorZeile.
void TErgebnisbericht::Zusammenfassungsteil() {
  auto teil = std::make_unique<TTeil>();
  TTeil& tl = *teil;
  tl.Schluessel = kZusammenfassung;
  tl.Gruppe = "Protokoll";
  tl.Titel = "Zusammenfassung";
  tl.MitSpaltenkopf = false;
  Seitenkopf(tl.Kopf, FProjekt);
  tl.Zeile.Name = "Zeile";
  tl.Zeile.Height = 14;
  tl.Zeile.Daten = &tl.Daten;
  // Six columns: a label, four figures and a verdict or remark.
  const int x[7] = {kRand, 300, 450, 600, 740, 880, kBreite - kRand};
  for (int i = 0; i < 6; ++i) {
    const std::string f = "S" + std::to_string(i + 1);
    tl.Daten.Felder.push_back(f);
    tl.Daten.Formate.emplace_back();
    // The label and the verdict or remark column are left aligned; the four figures are right
    // aligned.
    TBandControl k = Feld(x[i], 1, x[i + 1] - x[i] - 8, f, false,
                          i == 0 || i == 5 ? Qt::AlignLeft : Qt::AlignRight);
    tl.Zeile.Controls.push_back(k);
  }
  const std::vector<TZusammenfassungsZeile> zeilen = Zusammenfassung(FDm);
  std::vector<TZusammenfassungsZeile::TArt> arten;
  const QFont fett = Schrift(Schriftfamilie("Arial"), kPunkte, kBildschirmPpi, true);
  const QFontMetricsF fm(fett);
  for (const TZusammenfassungsZeile& z : zeilen) {
    std::vector<TDatenmenge::TFeld> r;
    for (int i = 0; i < 6; ++i) {
      // A heading has the whole width; other texts their column.
      const bool ganz = i == 0 && z.Art == TZusammenfassungsZeile::TArt::Ueberschrift;
      // The divisors leave room for the bold face, and for a heading also the larger size. A
      // heading may use the full width. For example, a figure in column 1 is cut at (450 - 300 -
      // 8) / 1.08, about 131 px.
      const double platz = ((ganz ? x[6] : x[i + 1]) - x[i] - 8) / (ganz ? 1.4 : 1.08);
      // A row with fewer than six texts fills the rest with empty ones.
      const QString q =
          QString::fromStdString(i < int(z.Spalten.size()) ? z.Spalten[size_t(i)] : "");
      r.emplace_back(fm.elidedText(q, Qt::ElideRight, platz).toStdString());
    }
    tl.Daten.Zeilen.push_back(std::move(r));
    arten.push_back(z.Art);
  }
  TTeil* p = &tl;
  // Headings and heads print bold; a heading runs over the whole width.
  tl.VorZeile = [p, arten, x](int z) {
    const auto art =
        z >= 0 && z < int(arten.size()) ? arten[size_t(z)] : TZusammenfassungsZeile::TArt::Zeile;
    std::vector<TBandControl>& c = p->Zeile.Controls;
    const bool ueberschrift = art == TZusammenfassungsZeile::TArt::Ueberschrift;
    for (size_t i = 0; i < c.size(); ++i) {
      c[i].Fett = art != TZusammenfassungsZeile::TArt::Zeile;
      c[i].Punkte = ueberschrift ? kPunkte + 0.5 : kPunkte;
      c[i].Top = ueberschrift ? 0 : 1;
      c[i].Height = ueberschrift ? 13 : 12;
    }
    c[0].Width = (ueberschrift ? x[6] : x[1]) - x[0] - 8;
  };
  FTeile.push_back(std::move(teil));
}

namespace {

// "Hydrologie": the table row without the mark OKS, which repeats the
// verdict.
void Hochwasserzeilen(const TTabelle& t, const std::vector<int>& zeilen, TDatenmenge& daten,
                      TBand& spaltenkopf, TBand& zeile) {
  // The table's columns except OKS share the width in equal slots: breite is the usable width over
  // n + 1, and the first column takes two slots. For example, with 11 columns, breite is a twelfth
  // of it and column j (j > 0) starts at kRand + breite × (j + 1).
  const TSchema& s = t.Schema();
  std::vector<int> spalten;
  for (int i = 0; i < t.Spalten(); ++i)
    if (s.Felder[size_t(i)].Name != "OKS") spalten.push_back(i);
  const int n = int(spalten.size());
  const int breite = kNutzbreite / std::max(n + 1, 1);
  spaltenkopf.Height = 28;
  for (int j = 0; j < n; ++j) {
    const int i = spalten[size_t(j)];
    const TFeld& feld = s.Felder[size_t(i)];
    daten.Felder.push_back(feld.Name);
    daten.Formate.emplace_back();
    // Strings and the verdict print left aligned, everything else right aligned.
    const bool links = feld.Typ == TFeldTyp::String || IstBewertungsspalte(t, i);
    const Qt::Alignment al = links ? Qt::AlignLeft : Qt::AlignRight;
    const int w = j == 0 ? breite * 2 : breite;
    const int x = kRand + (j == 0 ? 0 : breite * (j + 1));
    const TSpaltenkopf k = Spaltenkopf(s.Name, feld.Name);
    spaltenkopf.Controls.push_back(Text(x, 2, w - 6, k.Name, true, al));
    spaltenkopf.Controls.push_back(Text(x, 14, w - 6, k.Einheit, true, al));
    zeile.Controls.push_back(Feld(x, 0, w - 6, feld.Name, false, al));
  }
  for (int z : zeilen) {
    std::vector<TDatenmenge::TFeld> r;
    // Passing false prints every float with three decimals, regardless of whether the column is
    // whole.
    for (int i : spalten) r.emplace_back(Zellentext(t, z, i, false));
    daten.Zeilen.push_back(std::move(r));
  }
}

// "Auswertung Stoffe": per row the element, the parameter, its requirement
// and the class table's figures.
void Stoffzeilen(const TTabelle& t, const std::vector<int>& zeilen, TDatenmenge& daten) {
  // Thirty fields: Element, Parameter, Anforderung, then G1 to G9, E1 to E9 and M1 to M9. A field
  // the table lacks prints empty, and Anforderung carries the verdict behind "Anforderungen ", or
  // nothing when no verdict exists.
  const TSchema& s = t.Schema();
  std::vector<std::string> felder{"Element", "Parameter", "Anforderung"};
  for (const char* g : {"G", "E", "M"})
    for (int i = 1; i <= 9; ++i) felder.push_back(g + std::to_string(i));
  for (const std::string& f : felder) {
    daten.Felder.push_back(f);
    daten.Formate.emplace_back();
  }
  for (int z : zeilen) {
    std::vector<TDatenmenge::TFeld> r;
    const bool afs = s.Index("Parameter") >= 0 && AlsText(t.Wert(z, "Parameter")) == "AFS";
    for (const std::string& f : felder) {
      if (f == "Anforderung") {
        const std::string u = Bewertungstext(t, z);
        r.emplace_back(u.empty() ? u : "Anforderungen " + u);
        continue;
      }
      const int i = s.Index(f);
      if (i < 0) {
        r.emplace_back(std::string());
        continue;
      }
      const TWert& w = t.Wert(z, i);
      // The numbers of violations and those allowed are counts (the allowed
      // 0,5 a half); the rest two decimals. An AFS row holds loads there.
      const bool anzahl = !afs && (f[0] == 'E' || f[0] == 'M') && (f[1] - '0') % 3 != 2;
      const double v = AlsZahl(w);
      // Non-float fields print their text unchanged.
      if (s.Felder[size_t(i)].Typ != TFeldTyp::Float)
        r.emplace_back(AlsText(w));
      else if (IstNull(w))
        r.emplace_back(std::string());
      else
        r.emplace_back(FormatiereBild(v, !anzahl              ? "###,##0.00"
                                         : v == std::floor(v) ? "###,##0"
                                                              : "###,##0.0"));
    }
    daten.Zeilen.push_back(std::move(r));
  }
}

// The class table (O2, NH3) and the long-term loads and concentrations (AFS)
// of a row of "Auswertung Stoffe", each marked for the parameters it serves.
void Klassentabelle(std::vector<TBandControl>& c) {
  // The row's own labels and fields: element, parameter and verdict on top, then the extreme and
  // mean class tables from y 20. Their columns stay left of the charts at x 372 because the last
  // of the five 52 px columns ends before it. The AFS controls reuse rows 48 and 62 of the class
  // table, so exactly one of the two sets must be visible on a row.
  c.push_back(Feld(kRand, 0, 250, "Element", true, Qt::AlignLeft));
  c.push_back(Feld(kRand + 256, 0, 60, "Parameter", true, Qt::AlignLeft));
  c.push_back(Feld(kRand + 256 + 66, 0, 200, "Anforderung", true, Qt::AlignLeft));
  // Returns a tagged copy; the control passed in is not changed.
  auto markiert = [](TBandControl k, int tag) {
    k.Tag = tag;
    return k;
  };
  // Column positions of the class table.
  const int x0 = kRand, x1 = kRand + 96, w = 52;
  auto spalte = [&](int i) { return x1 + i * w; };
  // These two heads stay visible on AFS rows too, with new captions from Stoffbeschriftung.
  c.push_back(markiert(Text(x0, 20, 360, "Verletzungen Extremgrenzwert", true), kTagTitelExtrem));
  c.push_back(markiert(Text(x0, 34, 92, "Häufigkeitsklasse", true), kTagKlassen));
  c.push_back(markiert(Text(spalte(0), 34, w - 4, "EG [mg/l]", true, Qt::AlignRight), kTagEG));
  c.push_back(markiert(Text(spalte(1), 34, w - 4, "Anzahl", true, Qt::AlignRight), kTagAnzahl));
  c.push_back(markiert(Text(spalte(2), 34, w - 4, "n [1/a]", true, Qt::AlignRight), kTagKlassen));
  c.push_back(markiert(Text(spalte(3), 34, w - 4, "n_zul", true, Qt::AlignRight), kTagKlassen));
  const char* klassen[3] = {"selten", "mittel", "häufig"};
  for (int k = 0; k < 3; ++k) {
    const int y = 48 + k * 14;
    c.push_back(markiert(Text(x0, y, 92, klassen[k]), kTagKlassen));
    // Class k shows the limit G(1+3k) and the extreme triple E(1+3k) to E(3+3k).
    const std::string g = "G" + std::to_string(1 + 3 * k);
    c.push_back(markiert(Feld(spalte(0), y, w - 4, g), kTagKlassen));
    for (int j = 0; j < 3; ++j)
      c.push_back(markiert(Feld(spalte(1 + j), y, w - 4, "E" + std::to_string(1 + 3 * k + j)),
                           kTagKlassen));
  }
  c.push_back(markiert(Text(x0, 96, 360, "Verletzungen Mittelwert", true), kTagKlassen));
  c.push_back(markiert(Text(x0, 110, 92, "Häufigkeitsklasse", true), kTagKlassen));
  const char* mittel[5] = {"BG [mg/l]", "m", "Anzahl", "n [1/a]", "n_zul"};
  for (int j = 0; j < 5; ++j)
    c.push_back(
        markiert(Text(spalte(j), 110, w - 4, mittel[j], true, Qt::AlignRight), kTagKlassen));
  for (int k = 0; k < 3; ++k) {
    const int y = 124 + k * 14;
    c.push_back(markiert(Text(x0, y, 92, klassen[k]), kTagKlassen));
    // Mean class k shows G(2+3k) under "BG [mg/l]", G(3+3k) under "m", and the triple M(1+3k) to
    // M(3+3k).
    c.push_back(markiert(Feld(spalte(0), y, w - 4, "G" + std::to_string(2 + 3 * k)), kTagKlassen));
    c.push_back(markiert(Feld(spalte(1), y, w - 4, "G" + std::to_string(3 + 3 * k)), kTagKlassen));
    for (int j = 0; j < 3; ++j)
      c.push_back(markiert(Feld(spalte(2 + j), y, w - 4, "M" + std::to_string(1 + 3 * k + j)),
                           kTagKlassen));
  }
  // AFS: the mean of the period and the limit, as load and concentration.
  c.push_back(markiert(Text(x0, 48, 92, "Jahresmittelwert"), kTagAFS));
  // The AFS load E1 prints under the head relabelled "kg/a", and the concentration E3 under the
  // one relabelled "mg/l"; G1 and G3 give the limit in the same two units.
  c.push_back(markiert(Feld(spalte(0), 48, w - 4, "E1"), kTagAFS));
  c.push_back(markiert(Feld(spalte(1), 48, w - 4, "E3"), kTagAFS));
  c.push_back(markiert(Text(x0, 62, 92, "Grenzwert"), kTagAFS));
  c.push_back(markiert(Feld(spalte(0), 62, w - 4, "G1"), kTagAFS));
  c.push_back(markiert(Feld(spalte(1), 62, w - 4, "G3"), kTagAFS));
}

// The captions of a row's parameter, whatever the row before showed.
void Stoffbeschriftung(std::vector<TBandControl>& controls, bool afs) {
  // Sets every tagged control for both cases, because the controls are shared and the previous row
  // may have left the other state. Controls with other tags are untouched.
  for (TBandControl& k : controls) switch (k.Tag) {
      case kTagTitelExtrem:
        k.Caption =
            afs ? "Gewässerbelastung im langjährigen Mittel" : "Verletzungen Extremgrenzwert";
        break;
      case kTagEG:
        k.Caption = afs ? "kg/a" : "EG [mg/l]";
        break;
      case kTagAnzahl:
        k.Caption = afs ? "mg/l" : "Anzahl";
        break;
      case kTagKlassen:
        k.Visible = !afs;
        break;
      case kTagAFS:
        k.Visible = afs;
        break;
      default:
        break;
    }
}

}  // namespace

// One part for the whole section, never split into blocks. Element and parameter are stored per
// printed row in the same order as the data rows, so VorZeile's row index finds them.
void TErgebnisbericht::Bewertungsteil(const TErgebnisAbschnitt& a, const TTabelle& t,
                                      const std::vector<int>& zeilen) {
  auto teil = std::make_unique<TTeil>();
  TTeil& tl = *teil;
  tl.Schluessel = a.Schluessel;
  tl.Gruppe = a.Gruppe;
  tl.Titel = a.Titel;
  Seitenkopf(tl.Kopf, FProjekt);
  tl.Spaltenkopf.Name = "Spaltenkopf";
  tl.Zeile.Name = "Zeile";
  tl.Zeile.Daten = &tl.Daten;
  const TSchema& s = t.Schema();
  for (int z : zeilen) {
    tl.Elemente.push_back(AlsText(t.Wert(z, "Element")));
    // A table without a "Parameter" column stores an empty parameter for every row.
    tl.Parameter.push_back(s.Index("Parameter") >= 0 ? AlsText(t.Wert(z, "Parameter")) : "");
  }
  TTeil* p = &tl;
  TBandControl chart;
  chart.Art = TControlArt::Chart;
  // Hydrology: the table row at the top, with the element's flood chart below it from y 18, in a
  // row band 302 px high.
  if (a.Schluessel == 36) {
    // The table row, its flood statistics below.
    Hochwasserzeilen(t, zeilen, tl.Daten, tl.Spaltenkopf, tl.Zeile);
    chart.Left = kRand;
    chart.Top = 18;
    chart.Width = kBreite / 2;
    chart.Height = 270;
    const bool log = FLogarithmisch;
    // Draws the part's first chart slot. The log flag is copied when the part is built, and `this`
    // is kept for Flaeche's print flag.
    chart.Zeichnen = [this, p, log, w = chart.Width, h = chart.Height](QPainter& q,
                                                                       const QRect& r) {
      ZeichneDiagramm(q, Flaeche(r, w, h), p->Diagramme[0], log);
    };
    tl.Zeile.Controls.push_back(chart);
    tl.Zeile.Height = 18 + 270 + 14;
    // Loads the flood data of the row's element; an index outside the rows leaves the chart empty.
    tl.VorZeile = [this, p](int z) {
      p->Diagramme[0] = z >= 0 && z < int(p->Elemente.size())
                            ? HochwasserDaten(FDm, p->Elemente[size_t(z)])
                            : TDiagrammDaten{};
    };
    FTeile.push_back(std::move(teil));
    return;
  }
  // "Auswertung Stoffe": per row the element and parameter, the class table
  // (O2, NH3) or the long-term loads and concentrations (AFS), and the two
  // charts of the parameter.
  tl.MitSpaltenkopf = false;
  Stoffzeilen(t, zeilen, tl.Daten);
  std::vector<TBandControl>& c = tl.Zeile.Controls;
  Klassentabelle(c);
  // Two charts of width cb, 8 px apart, fill the room from x 372 to the right edge less kRand.
  const int cx = 372, cb = (kBreite - kRand - cx) / 2 - 4, ch = 250;
  for (int i = 0; i < 2; ++i) {
    chart.Left = cx + i * (cb + 8);
    chart.Top = 18;
    chart.Width = cb;
    chart.Height = ch;
    // i is captured by value so each chart draws its own slot.
    chart.Zeichnen = [this, p, i, w = chart.Width, h = chart.Height](QPainter& q, const QRect& r) {
      ZeichneDiagramm(q, Flaeche(r, w, h), p->Diagramme[i]);
    };
    c.push_back(chart);
  }
  // A grey rule 8 px below the charts separates consecutive rows; the row band is 282 px high.
  TBandControl linie;
  linie.Art = TControlArt::Shape;
  linie.Left = 0;
  linie.Top = 18 + ch + 8;
  linie.Width = kBreite;
  linie.Height = 1;
  linie.Stift = QPen(QColor(0x80, 0x80, 0x80), 0);
  c.push_back(linie);
  tl.Zeile.Height = 18 + ch + 14;
  // Both chart slots are cleared first, so a row without a known parameter (number 0) shows no
  // charts left from the row before. Captions switch to the AFS set when the number is 3 and back
  // otherwise.
  tl.VorZeile = [this, p](int z) {
    const bool da = z >= 0 && z < int(p->Elemente.size());
    const int parameter = da ? ParameterNummer(p->Parameter[size_t(z)]) : 0;
    p->Diagramme[0] = p->Diagramme[1] = TDiagrammDaten{};
    if (parameter > 0)
      DosisDaten(FDm, p->Elemente[size_t(z)], parameter, p->Diagramme[0], p->Diagramme[1]);
    Stoffbeschriftung(p->Zeile.Controls, parameter == 3);
  };
  FTeile.push_back(std::move(teil));
}

// Defaulted here, where TTeil is a complete type, so the parts held in FTeile can be destroyed.
TErgebnisbericht::~TErgebnisbericht() = default;

// When printing, the chart is drawn from the origin in the control's own screen-pixel size and
// scaled by the replay. Otherwise it fills the rectangle it is given.
QRectF TErgebnisbericht::Flaeche(const QRect& r, int breite, int hoehe) const {
  // Printing replays the chart's picture scaled from screen pixels to the
  // device: the chart is drawn in the control's own size then.
  if (FDruck) return QRectF(0, 0, breite, hoehe);
  return QRectF(r);
}

// The report keeps pointers to the bands and data of the parts, so this object must outlive the
// report's printing or preview, as the entry points below ensure. Every part is added selected,
// with its page header and row band and, when wanted, its column heads.
void TErgebnisbericht::Fuelle(TReport& r) {
  r.Orientation = TAusrichtung::Querformat;
  r.MarginTop = 20;
  r.MarginLeft = 20;
  for (const auto& t : FTeile) {
    TSingleReport* s =
        r.AddBand(t->Gruppe, t->Titel, nullptr, nullptr, &t->Kopf, nullptr,
                  t->MitSpaltenkopf ? &t->Spaltenkopf : nullptr, nullptr, &t->Zeile, t->Schluessel);
    s->Selected = true;
  }
  // Each row of an assessment section prepares its own charts and captions.
  std::vector<TTeil*> teile;
  for (const auto& t : FTeile)
    if (t->VorZeile) teile.push_back(t.get());
  // Without assessment or summary parts the report's band hook stays as it was.
  if (teile.empty()) return;
  auto vorher = r.BeforePrintBand;
  // Finds the row band's part by address and lets it prepare the row first, then calls any handler
  // set before, so an existing hook keeps working.
  r.BeforePrintBand = [teile, vorher](const TBand& b, const TDatenmenge* d, int zeile) {
    for (TTeil* t : teile)
      if (&b == &t->Zeile) t->VorZeile(zeile);
    if (vorher) vorher(b, d, zeile);
  };
}

// Prints straight to the given device with the print flag set, so charts are drawn at control
// size. Returns the number of pages printed, or -1 with the report's error text.
int ErgebnisberichtDrucken(const TDataModule2& dm, const TErgebnisberichtOptionen& o,
                           QPagedPaintDevice& geraet, std::string& fehler) {
  TErgebnisbericht bericht(dm, o);
  bericht.FDruck = true;
  TRepPrinter drucker;
  drucker.Previewing = false;
  drucker.SetzeDrucker(&geraet);
  TReport r(drucker);
  bericht.Fuelle(r);
  r.Print();
  if (!r.Fehler.empty()) {
    fehler = r.Fehler;
    return -1;
  }
  return r.PageNumber;
}

// Renders pages for preview without the print flag being set here. Returns true when the report
// left no error text; the error text is always overwritten, and emptied on success.
bool ErgebnisberichtVorschau(const TDataModule2& dm, const TErgebnisberichtOptionen& o,
                             TPages& seiten, std::string& fehler) {
  TErgebnisbericht bericht(dm, o);
  TRepPrinter drucker;
  TReport r(drucker);
  bericht.Fuelle(r);
  r.Preview(seiten);
  fehler = r.Fehler;
  return fehler.empty();
}

// A 300 dpi landscape A4 writer without margins of its own; the report's margins set in Fuelle
// place the content. Errors are prefixed with the file name.
int ErgebnisberichtAlsPdf(const TDataModule2& dm, const TErgebnisberichtOptionen& o,
                          const std::string& datei, std::string& fehler) {
  QPdfWriter pdf(QString::fromStdString(datei));
  pdf.setResolution(300);
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setPageOrientation(QPageLayout::Landscape);
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  pdf.setTitle("Tamkor21 – Langzeitsimulation");
  pdf.setCreator("Tamkor21");
  const int seiten = ErgebnisberichtDrucken(dm, o, pdf, fehler);
  if (seiten < 0) {
    fehler = datei + ": " + fehler;
    return -1;
  }
  // Success also requires the file to exist afterwards; otherwise it reports that the file cannot
  // be written.
  if (!QFileInfo::exists(QString::fromStdString(datei))) {
    fehler = datei + ": kann nicht geschrieben werden";
    return -1;
  }
  return seiten;
}

}  // namespace t21
