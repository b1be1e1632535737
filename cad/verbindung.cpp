#include "cad/verbindung.h"

#include <algorithm>
#include <initializer_list>

#include "cad/shape.h"

namespace t21 {

namespace {

// A kind's name and its forms with the indefinite article, as the reasons
// need them.
struct TArt {
  std::string_view Code, Name, Nominativ, Akkusativ, Dativ, Genitiv;
};

// In the order the reasons list what is allowed: the plant and the
// structures first, the connector last.
constexpr TArt kArten[] = {
    {"KLG", "Kläranlage", "eine Kläranlage", "eine Kläranlage", "einer Kläranlage",
     "einer Kläranlage"},
    {"RU", "Regenüberlauf", "ein Regenüberlauf", "einen Regenüberlauf", "einem Regenüberlauf",
     "eines Regenüberlaufs"},
    {"RUB", "Regenüberlaufbecken", "ein Regenüberlaufbecken", "ein Regenüberlaufbecken",
     "einem Regenüberlaufbecken", "eines Regenüberlaufbeckens"},
    {"RKB", "Regenklärbecken", "ein Regenklärbecken", "ein Regenklärbecken",
     "einem Regenklärbecken", "eines Regenklärbeckens"},
    {"OMA", "ortsspezifische Maßnahme", "eine ortsspezifische Maßnahme",
     "eine ortsspezifische Maßnahme", "einer ortsspezifischen Maßnahme",
     "einer ortsspezifischen Maßnahme"},
    {"KEM", "Mischwassernetz", "ein Mischwassernetz", "ein Mischwassernetz",
     "einem Mischwassernetz", "eines Mischwassernetzes"},
    {"KES", "Schmutzwassernetz", "ein Schmutzwassernetz", "ein Schmutzwassernetz",
     "einem Schmutzwassernetz", "eines Schmutzwassernetzes"},
    {"KER", "Regenwassernetz", "ein Regenwassernetz", "ein Regenwassernetz",
     "einem Regenwassernetz", "eines Regenwassernetzes"},
    {"AEO", "oberirdisches Einzugsgebiet", "ein oberirdisches Einzugsgebiet",
     "ein oberirdisches Einzugsgebiet", "einem oberirdischen Einzugsgebiet",
     "eines oberirdischen Einzugsgebiets"},
    {"AEK", "Teilfläche (AEV)", "eine Teilfläche (AEV)", "eine Teilfläche (AEV)",
     "einer Teilfläche (AEV)", "einer Teilfläche (AEV)"},
    {"EST", "Einleitungsstelle", "eine Einleitungsstelle", "eine Einleitungsstelle",
     "einer Einleitungsstelle", "einer Einleitungsstelle"},
    {"VFL", "Versickerungsfläche", "eine Versickerungsfläche", "eine Versickerungsfläche",
     "einer Versickerungsfläche", "einer Versickerungsfläche"},
    {"VBE", "Versickerungsbecken", "ein Versickerungsbecken", "ein Versickerungsbecken",
     "einem Versickerungsbecken", "eines Versickerungsbeckens"},
    {"VMU", "Versickerungsmulde", "eine Versickerungsmulde", "eine Versickerungsmulde",
     "einer Versickerungsmulde", "einer Versickerungsmulde"},
    {"VRI", "Versickerungsrigole", "eine Versickerungsrigole", "eine Versickerungsrigole",
     "einer Versickerungsrigole", "einer Versickerungsrigole"},
    {"VSC", "Versickerungsschacht", "ein Versickerungsschacht", "einen Versickerungsschacht",
     "einem Versickerungsschacht", "eines Versickerungsschachts"},
    {"REG", "Regenschreiber", "ein Regenschreiber", "einen Regenschreiber", "einem Regenschreiber",
     "eines Regenschreibers"},
    {"CON", "Connector", "ein Connector", "einen Connector", "einem Connector", "eines Connectors"},
    {"NET", "geschlossenes Siedlungsgebiet", "das geschlossene Siedlungsgebiet",
     "das geschlossene Siedlungsgebiet", "dem geschlossenen Siedlungsgebiet",
     "des geschlossenen Siedlungsgebiets"},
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

const TArt& Art(std::string_view typ) {
  for (const TArt& a : kArten)
    if (a.Code == typ) return a;
  static const TArt unbekannt{
      "", "Element", "ein Element", "ein Element", "einem Element", "eines Elements"};
  return unbekannt;
}

std::string Gross(std::string_view s) {
  std::string r(s);
  if (!r.empty() && r[0] >= 'a' && r[0] <= 'z') r[0] = static_cast<char>(r[0] - 'a' + 'A');
  return r;
}

bool In(std::string_view typ, std::initializer_list<std::string_view> codes) {
  return std::find(codes.begin(), codes.end(), typ) != codes.end();
}

std::string Liste(const std::vector<std::string>& namen) {
  std::string r;
  for (const std::string& n : namen) r += (r.empty() ? "" : ", ") + n;
  return r;
}

std::string Namen(std::initializer_list<std::string_view> codes) {
  std::vector<std::string> n;
  for (std::string_view c : codes) n.emplace_back(Art(c).Name);
  return Liste(n);
}

// The kinds each link applies to.
const std::initializer_list<std::string_view> kMitKUE = {"RU", "RUB", "RKB", "OMA", "EST", "YON"};
const std::initializer_list<std::string_view> kMitBUE = {"RUB", "RKB", "OMA"};
const std::initializer_list<std::string_view> kEinzugsgebiete = {"KEM", "KES", "KER", "AEO", "AEK"};

bool Regel(const TCadModel& m, TVerbindeModus modus, const TCadShape& p, const TCadShape& n) {
  return modus == TVerbindeModus::Parent ? m.IsNodeAllowed(&p, &n) : m.IsAbsAllowed(&p, &n);
}

constexpr int kMaxTiefe = 10000;  // guards walks along connectors

// The shape whose kind the rule decided on at the target end: a connector
// passes the decision on to what it drains into.
const TCadShape* WirksamesZiel(const TCadShape* p) {
  for (int i = 0; p && p->IsConnector() && i < kMaxTiefe; ++i) p = p->Parent();
  return p;
}

// At the source end: a connector with inflows is refused for the first
// inflow that may not go there.
const TCadShape* WirksameQuelle(const TCadModel& m, TVerbindeModus modus, const TCadShape& p,
                                const TCadShape* n, int tiefe = 0) {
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
  if (z != &p) vorne = "Über den Connector " + p.Name + ": ";
  if (q != &n) vorne = "Über den Connector " + n.Name + ": ";
  const TArt& qa = Art(q->Typ());
  // Without a shape beyond the connector its own kind is named.
  const TArt& za = Art(z ? z->Typ() : p.Typ());
  const std::string zulaessig = Liste(ZulaessigeZiele(m, modus, *q));
  std::string satz;
  if (modus == TVerbindeModus::Parent) {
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
      if (q->Typ() == "KLG") subjekt = "Der Ablauf einer Kläranlage";
      satz = subjekt + " kann nicht direkt in " + std::string(za.Akkusativ) + " geführt werden";
    }
  } else {
    const std::string art =
        modus == TVerbindeModus::KUE ? "Ein Klärüberlauf" : "Ein Beckenüberlauf";
    if (zulaessig.empty()) return vorne + art + " kann nirgends hin geführt werden.";
    satz = art + " kann nicht in " + std::string(za.Akkusativ) + " geführt werden";
  }
  return vorne + satz + "; zulässig: " + zulaessig + ".";
}

TVerbindungsUrteil Erlaubt(TVerbindeModus modus) {
  return {true, modus, {}, false, false};
}

TVerbindungsUrteil Abgelehnt(std::string grund, bool uebergangen = false, bool meldung = false) {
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
  const TArt& a = Art(typ);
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
  if (art == TVerbindeModus::Parent)
    n.SetParent(&p);
  else if (art == TVerbindeModus::KUE || art == TVerbindeModus::REG)
    n.SetKUE(&p);
  else if (art != TVerbindeModus::Keiner)
    n.SetGEW(&p);
}

std::vector<std::string> ZulaessigeZiele(const TCadModel& m, TVerbindeModus modus,
                                         const TCadShape& n) {
  switch (modus) {
    case TVerbindeModus::GEW:
      return {std::string(Art("EST").Name)};
    case TVerbindeModus::REG:
      return {std::string(Art("REG").Name)};
    case TVerbindeModus::Keiner:
      return {};
    default:
      break;
  }
  std::vector<std::string> r;
  for (const TArt& a : kArten) {
    if (a.Code == "NET" || a.Code == "CON") continue;  // the root is no target in the drawing
    const TCadShape probe{std::string(a.Code)};
    if (Regel(m, modus, probe, n)) r.emplace_back(a.Name);
  }
  // A connector passes a link between elements on to anything that takes it.
  if (!r.empty() && n.IsM3Shape()) r.emplace_back(Art("CON").Name);
  return r;
}

TVerbindungsUrteil PruefeVerbindung(const TCadModel& m, TVerbindeModus modus, const TCadShape& n,
                                    const TCadShape& p) {
  const TArt& na = Art(n.Typ());
  switch (modus) {
    case TVerbindeModus::Parent:
      if (&n == &p) return Abgelehnt(SelbstMeldung(n), false, true);
      if (n.IsParentOf(&p)) {
        if (n.IsM3Shape()) return Abgelehnt(VorgaengerMeldung(n, p), false, true);
        // Flowcharts may loop.
      }
      if (m.IsNodeAllowed(&p, &n)) return Erlaubt(modus);
      return Abgelehnt(RegelGrund(m, modus, n, p));
    case TVerbindeModus::KUE:
      if (!In(n.Typ(), kMitKUE))
        return Abgelehnt(
            Gross(na.Nominativ) + " hat keinen Klärüberlauf; einen haben: " + Namen(kMitKUE) + ".",
            true);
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
      if (!In(n.Typ(), kMitBUE))
        return Abgelehnt(Gross(na.Nominativ) +
                             " hat keinen Beckenüberlauf; einen haben: " + Namen(kMitBUE) + ".",
                         true);
      if (&n == &p) return Abgelehnt(SelbstMeldung(n), false, true);
      if (n.IsParentOf(&p)) return Abgelehnt(VorgaengerMeldung(n, p), false, true);
      if (m.IsAbsAllowed(&p, &n)) return Erlaubt(modus);
      return Abgelehnt(RegelGrund(m, modus, n, p));
    case TVerbindeModus::GEW:
      if (!n.IsEinzugsgebiet())
        return Abgelehnt("Ein Gewässer wird nur Einzugsgebieten zugeordnet (" +
                             Namen(kEinzugsgebiete) + "), nicht " + std::string(na.Dativ) + ".",
                         true);
      if (!p.IsEinleitung()) return Abgelehnt(kMeldungNurEinleitung);
      return Erlaubt(modus);
    case TVerbindeModus::REG:
      if (!n.IsEinzugsgebiet())
        return Abgelehnt("Ein Regenschreiber wird nur Einzugsgebieten zugeordnet (" +
                             Namen(kEinzugsgebiete) + "), nicht " + std::string(na.Dativ) + ".",
                         true);
      if (!p.IsRegenschreiber()) return Abgelehnt(kMeldungNurRegenschreiber);
      return Erlaubt(modus);
    case TVerbindeModus::Keiner:
      break;
  }
  return Abgelehnt({}, true);
}

}  // namespace t21
