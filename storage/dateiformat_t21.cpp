/*
 * Builds the field schema of the project file (".T21") as a tree of nested records and maps
 * element kinds to the records that hold them. ProjektdateiSchema assembles the tree from the
 * bottom up: the MOD settings record holds the SHP shapes, each shape holds a nested HYD element
 * record, and HYD holds one nested record per element kind. KindSatz builds each kind record from
 * a fixed column list plus the file columns of the kind's data module table. It finds that table
 * through DateiSatz, so it depends on DateiSatz knowing every kind it is given.
 */
#include "storage/dateiformat_t21.h"

#include <string>
#include <vector>

#include "storage/felder.h"

namespace t21 {

namespace {

using S = std::shared_ptr<TSchema>;

// Only strings use the width; every other type is built with width 0.
TFeld F(const char* name, TFeldTyp t, int breite = 0) {
  TFeld f;
  f.Name = name;
  f.Typ = t;
  f.Breite = breite;
  return f;
}
TFeld Str(const char* n, int b) {
  return F(n, TFeldTyp::String, b);
}
TFeld Int(const char* n) {
  return F(n, TFeldTyp::Integer);
}
TFeld Flt(const char* n) {
  return F(n, TFeldTyp::Float);
}
TFeld Bool(const char* n) {
  return F(n, TFeldTyp::Boolean);
}
TFeld Nest(const char* n, S s) {
  TFeld f = F(n, TFeldTyp::Nested);
  f.Nested = std::move(s);
  return f;
}

// A nested table under its own name.
TFeld Nest(S s) {
  // The name is copied from s before s is moved into Nested; in the other order, s would already
  // be empty when its name is read.
  TFeld f = F(s->Name.c_str(), TFeldTyp::Nested);
  f.Nested = std::move(s);
  return f;
}

S Schema(const char* name, std::vector<TFeld> felder) {
  auto s = std::make_shared<TSchema>();
  s->Name = name;
  s->Felder = std::move(felder);
  return s;
}

// The record of an element kind (its nested record, unter): the columns
// files of every release have, in their order, then a column for every
// value the descriptors of the kind's table keep in the file that those
// lack, so that a new value of a kind needs no second list here.
S KindSatz(TElementTyp art, bool unter, std::vector<TFeld> felder) {
  // art must be a kind that DateiSatz maps; for any other kind DateiSatz returns nullptr.
  const TDateiSatz& satz = *DateiSatz(art);
  // unter picks the nested record: EST gives record "EST" filled from CDSEst, while RU gives "BAU"
  // filled from CDSEbw.
  auto s = Schema(unter ? satz.Unter : satz.Satz, std::move(felder));
  // A descriptor column whose name the fixed list already has is skipped, so fixed columns keep
  // their place and type; new columns are appended in descriptor order.
  for (TFeld& c : DateiSpalten(unter ? satz.UnterTabelle : satz.Tabelle))
    if (s->Index(c.Name) < 0) s->Felder.push_back(std::move(c));
  return s;
}

}  // namespace

// valLang only adds the ValLang memo column to the shape record; otherwise the schema is the same,
// and it is built anew on each call.
std::shared_ptr<const TSchema> ProjektdateiSchema(bool valLang) {
  using enum TElementTyp;
  std::vector<TFeld> kos{Str("Name", 32)};
  // KOS gets Name, then one float per column of kKosSpalten, then R4320 last.
  for (const char* c : kKosSpalten) kos.push_back(Flt(c));
  kos.push_back(Flt("R4320"));  // the 72-hour intensity, which R72h does not hold
  // Hydrograph names are wider than 32 characters already in the program's
  // own list; readers take the width from the packet.
  std::vector<TFeld> swgl{Int("Nr"), Str("Name", 64)};
  // SWGL gets 24 values, H0 to H23, and FWGL gets 12 values, H1 to H12.
  for (int h = 0; h < 24; ++h) swgl.push_back(Flt(("H" + std::to_string(h)).c_str()));
  std::vector<TFeld> fwgl{Int("Nr"), Str("Name", 64)};
  for (int h = 1; h <= 12; ++h) fwgl.push_back(Flt(("H" + std::to_string(h)).c_str()));
  // PAR is a plain schema, not a kind record, so no descriptor columns are added to it.
  auto par =
      Schema("PAR", {Str("Name", 32), Str("Art", 3), Flt("Q"), Flt("BSB"), Flt("NH4"), Flt("AFS"),
                     Flt("CSB"), Flt("PH"), Flt("ALK"), Flt("DO2"), Flt("xxx"), Flt("T")});
  // The three nested tables sit inside the NET record, after its fixed columns and before any
  // descriptor columns that KindSatz appends.
  auto net = KindSatz(NET, false,
                      {Str("NUMMER", 20),
                       Str("PROJEKTNAME", 40),
                       Str("AUFTRAGGEBER", 40),
                       Str("VARIANTE", 40),
                       F("DATUM", TFeldTyp::Date),
                       Flt("R15"),
                       Flt("HNA"),
                       Flt("PSIA"),
                       Int("ZEBEV"),
                       Bool("NAM"),
                       Flt("cS"),
                       Flt("cI"),
                       Flt("cM"),
                       Int("crCSB"),
                       Int("ckCSB"),
                       Int("ctAFS63"),
                       Int("ckAFS63"),
                       Flt("Temperatur"),
                       Flt("mNN"),
                       Nest("KOS", Schema("KOS", kos)),
                       Nest("SWGL", Schema("SWGL", swgl)),
                       Nest("FWGL", Schema("FWGL", fwgl))});
  auto est =
      KindSatz(EST, true,
               {Flt("KST"),         Flt("BSO"),        Flt("BWSP"),      Flt("HB"),
                Flt("HMNQ"),        Flt("VMNQ"),       Flt("AEO"),       Flt("_MNQ"),
                Flt("_HQ1"),        Flt("LQUELL"),     Bool("QUELLE"),   Bool("QUELLLAUF"),
                Bool("TEMPORAER"),  Bool("ORGANISCH"), Bool("STAU"),     Str("GUETE", 6),
                Str("STRUKTUR", 1), Str("EUTROPH", 1), Flt("SOLO"),      Flt("SOLU"),
                Flt("LEN"),         Int("SO"),         Int("SU"),        Int("LO"),
                Int("StrukturO"),   Int("StrukturU"),  Bool("ZuflussO"), Bool("ZuflussU"),
                Int("AufUndAb"),    Int("Aufwander"),  Flt("X"),         Bool("Abflussdrosselung"),
                Flt("QD"),          Int("Volumen"),    Int("Lage"),      Bool("Salmoniden")});
  auto oma = KindSatz(OMA, true, {Flt("N"), Str("ART", 60)});
  // Although it is built from RU, this BAU record serves RU, RUB and RKB alike, because DateiSatz
  // maps all three to it; EST and OMA nest in it under their own names.
  auto bau =
      KindSatz(RU, false,
               {Flt("QD"), Int("V"), Bool("Nebenschluss"), Flt("MaxQKUE"), Flt("O2DefizitBUE"),
                Flt("O2DefizitKUE"), Flt("Ased"), Flt("rkrit"), Flt("xDI"), Nest(est), Nest(oma)});
  // AES is nested in the KEZ record; AEKF below repeats its columns and adds AEb before Kategorie.
  auto aes = Schema("AES", {Str("Name", 32), Flt("AE"), Int("B"), Flt("fD"), Int("Kategorie")});
  auto kez =
      KindSatz(KEM, false,
               {Flt("AEK"), Int("B"),    Flt("NGM"),  Flt("Q1"),   Flt("WS"),       Flt("ED"),
                Flt("X"),   Flt("QG"),   Flt("AG"),   Flt("BG"),   Flt("QF"),       Flt("PQRT24"),
                Flt("PSI"), Flt("TF"),   Flt("PSIe"), Int("SWGL"), Int("FWGL"),     Flt("K"),
                Int("N"),   Flt("PSIa"), Flt("MV"),   Flt("BV"),   Nest("AES", aes)});
  // Each element record holds one nested table per kind; REG and CON get their records from
  // KindSatz here, with a single fixed column each.
  auto hyd = Schema(
      "HYD",
      {Str("VON", 32), Str("BIS", 32), Str("TYP", 3), Flt("RW"), Flt("HW"), Flt("GELAENDE"),
       Str("MEMO", 512), Str("STRASSE", 32), F("Script", TFeldTyp::Memo), Bool("ScriptAktiv"),
       F("MEMOLANG", TFeldTyp::Memo), Nest(net), Nest(KindSatz(REG, false, {Str("FileName", 256)})),
       Nest(bau), Nest(KindSatz(CON, false, {Flt("TF")})), Nest(kez), Nest("PAR", par),
       // sub-areas of a sub-area element or an infiltration facility and
       // named input values of the kinds older files had no place for
       Nest("AEKF", Schema("AEKF", {Str("Name", 32), Flt("AE"), Int("B"), Flt("fD"), Flt("AEb"),
                                    Int("Kategorie")})),
       Nest("WERTE", Schema("WERTE", {Str("Name", 32), Flt("Wert"), Str("Text", 64)}))});
  std::vector<TFeld> shpFelder{Str("Name", 32),     Str("Typ", 3),
                               Str("Parent", 32),   Str("KUE", 32),
                               Str("GEW", 32),      Flt("X1"),
                               Flt("Y1"),           Flt("X2"),
                               Flt("Y2"),           Int("FontCharSet"),
                               Int("FontColor"),    Int("FontSize"),
                               Str("FontName", 32), Str("FontStyle", 4),
                               Int("PenColor"),     Int("PenMode"),
                               Int("PenWidth"),     Int("BrushColor"),
                               Int("BrushStyle"),   Bool("HGespiegelt"),
                               Bool("VGespiegelt"), Bool("Solid"),
                               Bool("Selected"),    Bool("Visible"),
                               Int("Ausrichtung"),  Str("Val", static_cast<int>(kValBreite)),
                               Int("TextPos"),      Str("Alignment", 3),
                               Str("Format", 3),    Int("ShapeID")};
  // ValLang and then HYD are appended after the fixed columns, so HYD is always the last shape
  // column.
  if (valLang) shpFelder.push_back(F("ValLang", TFeldTyp::Memo));
  shpFelder.push_back(Nest("HYD", hyd));
  auto shp = Schema("SHP", std::move(shpFelder));
  // The top record holds the drawing's settings and ends with the nested SHP table of its shapes.
  return Schema(
      "MOD", {Str("ProgVersion", 255), Flt("OrgX"),         Flt("OrgY"),         Flt("Zoom"),
              Flt("GridMinor"),        Flt("GridMajor"),    Int("GridColor"),    Bool("ShowParent"),
              Bool("ShowKUE"),         Bool("ShowGEW"),     Int("FontCharSet"),  Int("FontColor"),
              Int("FontSize"),         Str("FontName", 32), Str("FontStyle", 4), Int("SelPenColor"),
              Int("SelPenMode"),       Int("SelPenWidth"),  Bool("AutoOeffnen"), Bool("AmRaster"),
              Bool("ShowBUE"),         Bool("ShowREG"),     Bool("ShowGrid"),    Nest("SHP", shp)});
}

// The static records give pointers that stay valid for the whole run, and kinds that share a
// record share one object, so KEM, KES and KER return the same address.
const TDateiSatz* DateiSatz(TElementTyp art) {
  static const TDateiSatz netz{"NET", "CDSNet"};
  static const TDateiSatz gebiet{"KEZ", "CDSKEZ"};
  static const TDateiSatz bauwerk{"BAU", "CDSEbw"};
  // EST and OMA name BAU and CDSEbw as their record and add a second pair for their own nested
  // record and table.
  static const TDateiSatz einleitung{"BAU", "CDSEbw", "EST", "CDSEst"};
  static const TDateiSatz massnahme{"BAU", "CDSEbw", "OMA", "CDSOma"};
  static const TDateiSatz connector{"CON", "CDSCON"};
  static const TDateiSatz regenschreiber{"REG", "CDSREG"};
  switch (art) {
    using enum TElementTyp;
    case NET:
      return &netz;
    case KEM:
    case KES:
    case KER:
      return &gebiet;
    case RU:
    case RUB:
    case RKB:
      return &bauwerk;
    case EST:
      return &einleitung;
    case OMA:
      return &massnahme;
    case CON:
      return &connector;
    case REG:
      return &regenschreiber;
    default:
      return nullptr;
  }
}

}  // namespace t21
