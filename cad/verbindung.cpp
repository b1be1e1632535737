/*
 * Judges whether shape n may be linked to shape p in one link kind and, when not, words the reason
 * in German. PruefeVerbindung checks in order whether the kind applies to n at all, then
 * self-links and links to n's own predecessor, then the model's bare rules (IsNodeAllowed for
 * Parent, IsAbsAllowed otherwise). On a refusal by those rules, RegelGrund looks through
 * connectors at both ends, so it names the shapes the rule actually decided on, and appends the
 * kinds that would be allowed. ZulaessigeZiele finds those kinds by probing the same rules with a
 * bare shape of each kind. SetzeLink then makes the link named by the verdict's Modus.
 */
#include "cad/verbindung.h"

#include <initializer_list>
#include <iterator>

#include "cad/shape.h"

namespace t21 {

namespace {

// A kind's name and its forms with the indefinite article, as the reasons
// need them.
struct TName {
  // The views point into the registry entry or into the literals of kGrafik, and are valid only as
  // long as those are.
  std::string_view Code, Name, Nominativ, Akkusativ, Dativ, Genitiv;
};

TName NameVon(const TShapeArt& a) {
  return {a.Code, a.Name, a.Nominativ, a.Akkusativ, a.Dativ, a.Genitiv};
}

// The element kinds in the order the reasons list what is allowed: the
// plant and the structures first, the connector and the root last.
constexpr TElementTyp kNennfolge[] = {
    TElementTyp::KLG, TElementTyp::RU,  TElementTyp::RUB, TElementTyp::RKB, TElementTyp::OMA,
    TElementTyp::KEM, TElementTyp::KES, TElementTyp::KER, TElementTyp::AEO, TElementTyp::AEK,
    TElementTyp::EST, TElementTyp::VFL, TElementTyp::VBE, TElementTyp::VMU, TElementTyp::VRI,
    TElementTyp::VSC, TElementTyp::REG, TElementTyp::CON, TElementTyp::NET};
// Only the count is checked: adding a kind to the registry without listing it here stops the
// build.
static_assert(std::size(kNennfolge) == kArtenAnzahl);

// The graphic shapes, after the element kinds.
constexpr TName kGrafik[] = {
    {"REC", "Rechteck", "ein Rechteck", "ein Rechteck", "einem Rechteck", "eines Rechtecks"},
    {"RRE", "abgerundetes Rechteck", "ein abgerundetes Rechteck", "ein abgerundetes Rechteck",
     "einem abgerundeten Rechteck", "eines abgerundeten Rechtecks"},
    {"CIR", "Ellipse", "eine Ellipse", "eine Ellipse", "einer Ellipse", "einer Ellipse"},
    {"RAU", "Raute", "eine Raute", "eine Raute", "einer Raute", "einer Raute"},
    {"YON", "Entscheidung", "eine Entscheidung", "eine Entscheidung", "einer Entscheidung",
     "einer Entscheidung"},
    {"DOT", "Punkt", "ein Punkt", "einen Punkt", "einem Punkt", "eines Punkts"},
    {"LIN", "Linie", "eine Linie", "eine Linie", "einer Linie", "einer Linie"},
    {"Arc", "Bogen", "ein Bogen", "einen Bogen", "einem Bogen", "eines Bogens"},
    {"Chord", "Kreisabschnitt", "ein Kreisabschnitt", "einen Kreisabschnitt",
     "einem Kreisabschnitt", "eines Kreisabschnitts"},
    {"PIE", "Kreisausschnitt", "ein Kreisausschnitt", "einen Kreisausschnitt",
     "einem Kreisausschnitt", "eines Kreisausschnitts"},
    {"POL", "Poly-Linie", "eine Poly-Linie", "eine Poly-Linie", "einer Poly-Linie",
     "einer Poly-Linie"},
    {"POG", "Polygon", "ein Polygon", "ein Polygon", "einem Polygon", "eines Polygons"},
    {"TEX", "Text", "ein Text", "einen Text", "einem Text", "eines Texts"},
    {"Dim", "Vermaßung", "eine Vermaßung", "eine Vermaßung", "einer Vermaßung", "einer Vermaßung"},
    {"IMP", "Beschriftungsfeld", "ein Beschriftungsfeld", "ein Beschriftungsfeld",
     "einem Beschriftungsfeld", "eines Beschriftungsfelds"},
    {"BMP", "Bild", "ein Bild", "ein Bild", "einem Bild", "eines Bilds"},
};

// Looks in the element registry first, then matches the graphic codes exactly, so "arc" finds
// nothing while "Arc" does. Unknown codes get a generic "Element" with an empty Code, and
// Artbezeichnung relies on that empty Code.
TName Art(std::string_view typ) {
  if (const TShapeArt* a = ShapeArtVon(typ)) return NameVon(*a);
  for (const TName& a : kGrafik)
    if (a.Code == typ) return a;
  return {"", "Element", "ein Element", "ein Element", "einem Element", "eines Elements"};
}

TName Art(TElementTyp a) {
  return NameVon(ShapeArt(a));
}

// Only an ASCII a–z first letter is raised, so "ein Rechteck" becomes "Ein Rechteck"; a leading
// umlaut stays as it is.
std::string Gross(std::string_view s) {
  std::string r(s);
  if (!r.empty() && r[0] >= 'a' && r[0] <= 'z') r[0] = static_cast<char>(r[0] - 'a' + 'A');
  return r;
}

// Joins the names with ", "; an empty list gives "".
std::string Liste(const std::vector<std::string>& namen) {
  std::string r;
  for (const std::string& n : namen) r += (r.empty() ? "" : ", ") + n;
  return r;
}

// The names of the element kinds for which the flag holds, in the order of
// the registry; and after them the names of further (graphic) kinds.
std::string Namen(bool TShapeArt::*flag, std::initializer_list<std::string_view> grafik = {}) {
  // flag is a member pointer into TShapeArt. For example, Namen(&TShapeArt::HatKUE, {"YON"}) lists
  // every registry kind with a clarifier overflow, then "Entscheidung".
  std::vector<std::string> n;
  for (const TShapeArt& a : ShapeArten())
    if (a.*flag) n.emplace_back(a.Name);
  for (std::string_view c : grafik) n.emplace_back(Art(c).Name);
  return Liste(n);
}

// A decision box passes its "ja" exit on like a clarifier overflow.
bool MitKUE(const TCadShape& n) {
  // Of the graphic shapes, only the decision box "YON" counts as having a KUE exit.
  return n.Art() ? n.Art()->HatKUE : n.Typ() == "YON";
}

bool MitBUE(const TCadShape& n) {
  // Only element kinds can carry a tank overflow.
  return n.Art() && n.Art()->HatBUE;
}

bool Regel(const TCadModel& m, TVerbindeModus modus, const TCadShape& p, const TCadShape& n) {
  // The target comes first in the model's rules, so p is passed before n.
  return modus == TVerbindeModus::Parent ? m.IsNodeAllowed(&p, &n) : m.IsAbsAllowed(&p, &n);
}

// Bounds both connector walks, so a cycle of connectors ends after this many steps instead of
// looping.
constexpr int kMaxTiefe = 10000;  // guards walks along connectors

// The shape whose kind the rule decided on at the target end: a connector
// passes the decision on to what it drains into.
const TCadShape* WirksamesZiel(const TCadShape* p) {
  // Returns nullptr when the chain ends in a connector without a Parent, which RegelGrund handles.
  // A connector cycle stops on a connector once the step limit is reached.
  for (int i = 0; p && p->IsConnector() && i < kMaxTiefe; ++i) p = p->Parent();
  return p;
}

// At the source end: a connector with inflows is refused for the first
// inflow that may not go there.
const TCadShape* WirksameQuelle(const TCadModel& m, TVerbindeModus modus, const TCadShape& p,
                                const TCadShape* n, int tiefe = 0) {
  // Descends into the first inflow the rule refuses. A non-connector, or a connector none of whose
  // inflows is refused, is returned as the culprit.
  if (tiefe > kMaxTiefe || !n->IsConnector()) return n;
  for (const TCadShape* u : n->Zufluesse())
    if (!Regel(m, modus, p, *u)) return WirksameQuelle(m, modus, p, u, tiefe + 1);
  return n;
}

// The reason the bare rule refused linking n to p.
std::string RegelGrund(const TCadModel& m, TVerbindeModus modus, const TCadShape& n,
                       const TCadShape& p) {
  const TCadShape* q = WirksameQuelle(m, modus, p, &n);
  const TCadShape* z = WirksamesZiel(&p);
  std::string vorne;
  // When connectors lie at both ends, the source's prefix replaces the target's because it is
  // assigned second.
  if (z != &p) vorne = "Über den Connector " + p.Name + ": ";
  if (q != &n) vorne = "Über den Connector " + n.Name + ": ";
  const TName qa = Art(q->Typ());
  // Without a shape beyond the connector its own kind is named.
  const TName za = Art(z ? z->Typ() : p.Typ());
  // The allowed list is that of the effective source q, not of n, so it matches the kind the
  // sentence names.
  const std::string zulaessig = Liste(ZulaessigeZiele(m, modus, *q));
  std::string satz;
  if (modus == TVerbindeModus::Parent) {
    // The rain gauge case must come before the general empty-list sentence, which would otherwise
    // catch it.
    if (zulaessig.empty() && q->IsRegenschreiber())
      return vorne +
             "Ein Regenschreiber hat keinen Abfluss; er wird Einzugsgebieten über die "
             "Regenschreiber-Zuordnung zugeordnet.";
    if (zulaessig.empty()) return vorne + Gross(qa.Nominativ) + " hat keine Folgekomponente.";
    if (!q->IsM3Shape()) {
      satz = Gross(qa.Nominativ) + " kann nicht mit " + std::string(za.Dativ) + " verbunden werden";
    } else {
      std::string subjekt = "Der Abfluss " + std::string(qa.Genitiv);
      if (q->IsBauwerk()) subjekt = "Ein Drosselabfluss";
      // Checked after IsBauwerk, so a plant's own subject wins even if its kind is also flagged as
      // a structure.
      if (q->Ist(TElementTyp::KLG)) subjekt = "Der Ablauf einer Kläranlage";
      satz = subjekt + " kann nicht direkt in " + std::string(za.Akkusativ) + " geführt werden";
    }
  } else {
    // Only KUE and BUE reach this branch, because GEW and REG never call RegelGrund; any mode
    // other than KUE is worded as a tank overflow.
    const std::string art =
        modus == TVerbindeModus::KUE ? "Ein Klärüberlauf" : "Ein Beckenüberlauf";
    if (zulaessig.empty()) return vorne + art + " kann nirgends hin geführt werden.";
    satz = art + " kann nicht in " + std::string(za.Akkusativ) + " geführt werden";
  }
  return vorne + satz + "; zulässig: " + zulaessig + ".";
}

TVerbindungsUrteil Erlaubt(TVerbindeModus modus) {
  // Neither Uebergangen nor MitMeldung is set on an allowed verdict.
  return {true, modus, {}, false, false};
}

TVerbindungsUrteil Abgelehnt(std::string grund, bool uebergangen = false, bool meldung = false) {
  // Every refusal carries Modus Keiner, so a SetzeLink with a refused verdict's Modus changes
  // nothing.
  return {false, TVerbindeModus::Keiner, std::move(grund), uebergangen, meldung};
}

}  // namespace

std::string Verbindungsart(TVerbindeModus modus) {
  switch (modus) {
    case TVerbindeModus::Parent:
      return "Folgekomponente";
    case TVerbindeModus::KUE:
      return "Klärüberlauf";
    case TVerbindeModus::GEW:
      return "Gewässer-Zuordnung";
    case TVerbindeModus::BUE:
      return "Beckenüberlauf";
    case TVerbindeModus::REG:
      return "Regenschreiber-Zuordnung";
    case TVerbindeModus::Keiner:
      break;
  }
  return {};
}

std::string Artbezeichnung(std::string_view typ) {
  const TName a = Art(typ);
  // An unknown code is returned unchanged, so "XYZ" gives "XYZ".
  return a.Code.empty() ? std::string(typ) : std::string(a.Name);
}

std::string SelbstMeldung(const TCadShape& n) {
  return "Element " + n.Name + " kann nicht mit sich selbst verbunden werden.";
}

std::string VorgaengerMeldung(const TCadShape& n, const TCadShape& p) {
  return "Element " + n.Name + " kann nicht mit eigenem Vorgänger Element " + p.Name +
         " verbunden werden.";
}

void SetzeLink(TCadShape& n, TCadShape& p, TVerbindeModus art) {
  // The rain gauge shares the KUE slot, and the tank overflow shares the GEW slot (see REG() and
  // BUE() in the shape).
  if (art == TVerbindeModus::Parent)
    n.SetParent(&p);
  else if (art == TVerbindeModus::KUE || art == TVerbindeModus::REG)
    n.SetKUE(&p);
  else if (art != TVerbindeModus::Keiner)
    n.SetGEW(&p);
}

std::vector<std::string> ZulaessigeZiele(const TCadModel& m, TVerbindeModus modus,
                                         const TCadShape& n) {
  // GEW and REG each have a single fixed target kind; only Parent, KUE and BUE are probed against
  // the rules.
  switch (modus) {
    case TVerbindeModus::GEW:
      return {std::string(Art(TElementTyp::EST).Name)};
    case TVerbindeModus::REG:
      return {std::string(Art(TElementTyp::REG).Name)};
    case TVerbindeModus::Keiner:
      return {};
    default:
      break;
  }
  std::vector<std::string> r;
  auto probe = [&](const TName& a) {
    // The probe shape has only its type code, with no model, name or links, so the rules must
    // decide on the kind alone. It is destroyed after each probe.
    const TCadShape ziel{std::string(a.Code)};
    if (Regel(m, modus, ziel, n)) r.emplace_back(a.Name);
  };
  for (const TElementTyp a : kNennfolge)
    // The root is no target in the drawing; a connector is named last.
    if (a != TElementTyp::NET && a != TElementTyp::CON) probe(Art(a));
  for (const TName& a : kGrafik) probe(a);
  // A connector passes a link between elements on to anything that takes it.
  if (!r.empty() && n.IsM3Shape()) r.emplace_back(Art(TElementTyp::CON).Name);
  return r;
}

TVerbindungsUrteil PruefeVerbindung(const TCadModel& m, TVerbindeModus modus, const TCadShape& n,
                                    const TCadShape& p) {
  const TName na = Art(n.Typ());
  switch (modus) {
    case TVerbindeModus::Parent:
      // The self check comes first because IsParentOf also returns true for the shape itself; this
      // ordering gives the self message instead of the predecessor message.
      if (&n == &p) return Abgelehnt(SelbstMeldung(n), false, true);
      // p lying upstream of n means the new link would close a cycle. Network shapes are refused,
      // while graphic shapes go on to the bare rule.
      if (n.IsParentOf(&p)) {
        if (n.IsM3Shape()) return Abgelehnt(VorgaengerMeldung(n, p), false, true);
        // Flowcharts may loop.
      }
      if (m.IsNodeAllowed(&p, &n)) return Erlaubt(modus);
      return Abgelehnt(RegelGrund(m, modus, n, p));
    case TVerbindeModus::KUE:
      // The applicability check comes first, so a shape without this exit is passed over when a
      // selection is linked, whatever the target.
      if (!MitKUE(n))
        return Abgelehnt(Gross(na.Nominativ) + " hat keinen Klärüberlauf; einen haben: " +
                             Namen(&TShapeArt::HatKUE, {"YON"}) + ".",
                         true);
      // This check precedes the self and predecessor checks, so a rain gauge target always gets
      // this sentence.
      if (p.IsRegenschreiber())
        return Abgelehnt(
            "Ein Klärüberlauf kann nicht in einen Regenschreiber geführt werden; "
            "zulässig: " +
            Liste(ZulaessigeZiele(m, modus, n)) + ".");
      if (&n == &p) return Abgelehnt(SelbstMeldung(n), false, true);
      if (n.IsParentOf(&p)) {
        if (n.IsM3Shape()) return Abgelehnt(VorgaengerMeldung(n, p), false, true);
        // The "nein" exit of a decision may loop back: as its Parent.
        if (m.IsNodeAllowed(&p, &n)) return Erlaubt(TVerbindeModus::Parent);
        return Abgelehnt(RegelGrund(m, TVerbindeModus::Parent, n, p));
      }
      if (m.IsAbsAllowed(&p, &n)) return Erlaubt(modus);
      return Abgelehnt(RegelGrund(m, modus, n, p));
    case TVerbindeModus::BUE:
      if (!MitBUE(n))
        return Abgelehnt(Gross(na.Nominativ) + " hat keinen Beckenüberlauf; einen haben: " +
                             Namen(&TShapeArt::HatBUE) + ".",
                         true);
      if (&n == &p) return Abgelehnt(SelbstMeldung(n), false, true);
      // There is no flowchart exemption here, because only element shapes can have a tank
      // overflow.
      if (n.IsParentOf(&p)) return Abgelehnt(VorgaengerMeldung(n, p), false, true);
      if (m.IsAbsAllowed(&p, &n)) return Erlaubt(modus);
      return Abgelehnt(RegelGrund(m, modus, n, p));
    case TVerbindeModus::GEW:
      if (!n.IsEinzugsgebiet())
        return Abgelehnt("Ein Gewässer wird nur Einzugsgebieten zugeordnet (" +
                             Namen(&TShapeArt::Einzugsgebiet) + "), nicht " +
                             std::string(na.Dativ) + ".",
                         true);
      // GEW and REG skip the self and predecessor checks. A wrong target kind is refused with
      // neither Uebergangen nor MitMeldung set.
      if (!p.IsEinleitung()) return Abgelehnt(kMeldungNurEinleitung);
      return Erlaubt(modus);
    case TVerbindeModus::REG:
      if (!n.IsEinzugsgebiet())
        return Abgelehnt("Ein Regenschreiber wird nur Einzugsgebieten zugeordnet (" +
                             Namen(&TShapeArt::Einzugsgebiet) + "), nicht " +
                             std::string(na.Dativ) + ".",
                         true);
      if (!p.IsRegenschreiber()) return Abgelehnt(kMeldungNurRegenschreiber);
      return Erlaubt(modus);
    case TVerbindeModus::Keiner:
      break;
  }
  // Keiner, and any value outside the enum, is refused with an empty reason and passed over.
  return Abgelehnt({}, true);
}

}  // namespace t21
