/*
 * Implements the editing operations the editor runs on a TCadModel: naming rules, the creation
 * check, linking, drag connections, link splitting, moving, aligning, polyline vertices, the
 * rubber band, box grabs and the clipboard. The link functions leave the decision to
 * PruefeVerbindung and only apply its verdict with SetzeLink, using the mode the verdict returns.
 * The batch operations read the model's selection, and those that move or align call the optional
 * vorher callback on each shape before it changes. The clipboard keeps a private model that
 * Kopieren fills and Einfuegen reads; both create shapes first and rebuild links in a second pass,
 * so a link may point to a shape created later.
 */
#include "cad/bearbeiten.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <unordered_set>

#include "cad/ansicht.h"

namespace t21 {

namespace {

// Byte i of s folded to lower case: ASCII letters and the two-byte UTF-8
// forms of the Latin-1 capitals (U+00C0..U+00DE without the sign U+00D7).
unsigned char Gefaltet(std::string_view s, size_t i) {
  // Folds byte by byte, so a folded text keeps its byte length; an ASCII capital gains 32, so 'K'
  // (0x4B) becomes 'k' (0x6B).
  const auto b = static_cast<unsigned char>(s[i]);
  if (b >= 'A' && b <= 'Z') return static_cast<unsigned char>(b + 32);
  // A byte after 0xC3 in 0x80..0x9E is the second byte of a Latin-1 capital, and adding 0x20 gives
  // its small form: Ä (C3 84) becomes ä (C3 A4). The byte 0x97 is the multiplication sign and
  // stays as it is. The i > 0 test keeps s[i - 1] in range, and the lead byte 0xC3 is returned
  // unchanged.
  if (i > 0 && static_cast<unsigned char>(s[i - 1]) == 0xC3 && b >= 0x80 && b <= 0x9E && b != 0x97)
    return static_cast<unsigned char>(b + 0x20);
  return b;
}

bool In(std::string_view typ, std::initializer_list<std::string_view> codes) {
  return std::find(codes.begin(), codes.end(), typ) != codes.end();
}

// The first n characters of a UTF-8 text.
std::string ErsteZeichen(std::string_view s, size_t n) {
  // Counts lead bytes (those not of the form 10xxxxxx) and stops at the lead byte of character n +
  // 1, so the nth character keeps all its continuation bytes. For "Bäche" and n = 2, B and the C3
  // of ä are counted, A4 is skipped, and the c at index 3 breaks the loop, giving "Bä". n = 0
  // gives ""; an n beyond the text gives all of it.
  size_t zeichen = 0, i = 0;
  for (; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (zeichen == n) break;
      ++zeichen;
    }
  }
  return std::string(s.substr(0, i));
}

}  // namespace

// ------------------------------------------------------------------ names

bool NamenGleichOhneFall(std::string_view a, std::string_view b) {
  // Folding never changes the length, so texts of different byte length cannot match and are
  // rejected at once.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Gefaltet(a, i) != Gefaltet(b, i)) return false;
  return true;
}

size_t Zeichenzahl(std::string_view s) {
  size_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// Strips every byte up to and including the space, so tabs, line ends and other control bytes go
// too; bytes from 0x80 on compare as unsigned and are kept.
std::string Getrimmt(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return std::string(s);
}

// Scans every shape of the model, graphic ones included; ausser lets a rename ignore the shape
// being renamed.
bool NameBelegt(const TCadModel& m, std::string_view name, const TCadShape* ausser) {
  for (int i = 0; i < m.Count(); ++i) {
    const TCadShape* s = m.GetNode(i);
    if (s != ausser && NamenGleichOhneFall(s->Name, name)) return true;
  }
  return false;
}

// The checks run in this order and the first failure wins. All but the first apply to the trimmed
// text, so a name that differs from an existing one only by surrounding blanks counts as taken.
// The length limit counts characters, not bytes, and the message's 31 is the value of
// kMaxNamenLaenge.
std::string PruefeName(const TCadModel& m, std::string_view name, const TCadShape* ausser) {
  const std::string s = Getrimmt(name);
  if (s.empty()) return "Sie müssen eine Elementbezeichnung eingeben!";
  if (Zeichenzahl(s) > kMaxNamenLaenge)
    return "Die Länge des Element-Namens ist auf 31 Zeichen begrenzt!";
  if (s.front() == '~') return "Der Element-Name darf nicht mit dem Zeichen \"~\" beginnen!";
  if (NameBelegt(m, s, ausser)) return "Ein Element mit diesem Namen existiert bereits!";
  return {};
}

std::string NamensVorschlag(const TCadModel& m, std::string_view basis) {
  // Every name below this bound is taken at most once, so the search ends.
  for (int n = 1;; ++n) {
    // The ending is ASCII, so its byte size equals its character count. With a 40-character basis
    // and n = 1, ".1" leaves 29 characters of basis for 31 in all; at n = 10, ".10" leaves 28.
    const std::string endung = "." + std::to_string(n);
    // Prevents unsigned underflow should the ending ever be longer than 31.
    const size_t platz = kMaxNamenLaenge > endung.size() ? kMaxNamenLaenge - endung.size() : 0;
    const std::string name = ErsteZeichen(basis, platz) + endung;
    if (!NameBelegt(m, name)) return name;
  }
}

std::string FreierName(const TCadModel& m, std::string_view name) {
  // Keeps the name unchanged only if it is non-empty, at most 31 characters long and unused;
  // unlike PruefeName, it neither trims nor tests for '~'.
  if (!name.empty() && Zeichenzahl(name) <= kMaxNamenLaenge && !NameBelegt(m, name))
    return std::string(name);
  return NamensVorschlag(m, name);
}

// --------------------------------------------------------------- creating

bool KannErzeugen(const TCadModel& m, std::string_view typ, std::string* meldung) {
  // A type the registry does not know gives false without setting meldung.
  const std::string t = RegisteredShapeType(typ);
  if (t.empty()) return false;
  // Only the root kind is restricted: an existing NET shape refuses a second one.
  if (const TShapeArt* a = ShapeArtVon(t); a && a->Art == TElementTyp::NET) {
    for (int i = 0; i < m.Count(); ++i) {
      if (m.GetNode(i)->Ist(TElementTyp::NET)) {
        if (meldung) *meldung = kMeldungZweiteWurzel;
        return false;
      }
    }
  }
  return true;
}

void AmRaster(TCadShape& s, double gridMinor) {
  // Skips a grid step that is zero, negative, NaN or infinite; the negated comparison is what
  // catches NaN.
  if (!(gridMinor > 0) || !std::isfinite(gridMinor)) return;
  // Rounds the anchor to the nearest grid line, with halves rounded away from zero: with gridMinor
  // 10, X1 = 23 becomes 20 and 25 becomes 30, and the whole figure shifts by the difference.
  const double x = gridMinor * std::round(s.X1 / gridMinor);
  const double y = gridMinor * std::round(s.Y1 / gridMinor);
  Verschiebe(s, x - s.X1, y - s.Y1);
}

// ---------------------------------------------------------------- linking

bool VerbindeEinzeln(TCadModel& m, TVerbindeModus modus, TCadShape& n, TCadShape& p,
                     std::string* grund) {
  // The verdict may name a different mode than the one requested, so SetzeLink takes u.Modus
  // rather than modus.
  const TVerbindungsUrteil u = PruefeVerbindung(m, modus, n, p);
  if (!u.Erlaubt) {
    if (grund) *grund = u.Grund;
    return false;
  }
  SetzeLink(n, p, u.Modus);
  return true;
}

TVerbindenErgebnis Verbinde(TCadModel& m, TVerbindeModus modus, TCadShape* p) {
  TVerbindenErgebnis r;
  // A null target or the mode Keiner links nothing and reports no reason.
  if (!p || modus == TVerbindeModus::Keiner) return r;
  std::string uebergangen;
  for (TCadShape* n : m.Selection()) {
    const TVerbindungsUrteil u = PruefeVerbindung(m, modus, *n, *p);
    if (u.Erlaubt) {
      SetzeLink(*n, *p, u.Modus);
      ++r.Verbunden;
    } else if (u.Uebergangen) {
      if (uebergangen.empty()) uebergangen = u.Grund;
    } else if (r.Grund.find(u.Grund) == std::string::npos) {
      r.Grund += (r.Grund.empty() ? "" : " ") + u.Grund;
    }
  }
  // The passed-over reason is reported only when nothing was linked and nothing was refused.
  if (r.Grund.empty() && r.Verbunden == 0) r.Grund = uebergangen;
  return r;
}

TAnschlussTreffer AnschlussBei(const TCadModel& m, const TAnsicht& v, TPixel p, int toleranz) {
  // Walking the drawing order backwards tests the topmost shape first; the first shape with any
  // dot in range wins, even when a lower shape has a closer one.
  const auto folge = Zeichenfolge(m);
  for (auto it = folge.rbegin(); it != folge.rend(); ++it) {
    const TCadShape* s = *it;
    if (!s->IsM3Shape() || s->IsRoot()) continue;
    std::vector<std::pair<TPixel, TAnschluss>> punkte;
    if (s->IsRegenschreiber()) {
      punkte.push_back({DockAb(*s, v), TAnschluss::Ab});
    } else if (s->Width() > 13) {
      punkte.push_back({DockAb(*s, v), TAnschluss::Ab});
      punkte.push_back({DockZu(*s, v), TAnschluss::Zu});
    }
    if (s->Art()->HatKUE) punkte.push_back({DockKUE(*s, v), TAnschluss::KUE});
    if (s->Art()->HatBUE) punkte.push_back({DockBUE(*s, v), TAnschluss::BUE});
    TAnschlussTreffer best;
    // Distances are compared squared in long long. The bound starts at toleranz squared and
    // shrinks to each hit, and <= lets a later dot at the same distance replace an earlier one.
    // With toleranz 5, a dot 3 across and 4 down (25) still counts.
    long long naechste = static_cast<long long>(toleranz) * toleranz;
    for (const auto& [q, art] : punkte) {
      const long long dx = q.X - p.X, dy = q.Y - p.Y;
      if (dx * dx + dy * dy <= naechste) {
        naechste = dx * dx + dy * dy;
        best = {s, art};
      }
    }
    if (best.Shape) return best;
  }
  return {};
}

TZiehVerbindung ZiehVerbindung(const TCadModel& m, const TCadShape& quelle, TAnschluss art,
                               const TCadShape& ziel) {
  auto urteil = [&m](TVerbindeModus modus, const TCadShape& n, const TCadShape& p) {
    return TZiehVerbindung{modus, &n, &p, PruefeVerbindung(m, modus, n, p)};
  };
  // Overflow dots link quelle's overflow to ziel. A drag from an inlet becomes the drag from
  // ziel's outlet onto quelle, which the recursive call sends to the outlet branch below.
  switch (art) {
    case TAnschluss::KUE:
      return urteil(TVerbindeModus::KUE, quelle, ziel);
    case TAnschluss::BUE:
      return urteil(TVerbindeModus::BUE, quelle, ziel);
    case TAnschluss::Zu:
      return ZiehVerbindung(m, ziel, TAnschluss::Ab, quelle);
    default:
      break;
  }
  // From a rain gauge's outlet the roles swap: the catchment ziel takes the REG link and the gauge
  // is its target.
  if (quelle.IsRegenschreiber()) return urteil(TVerbindeModus::REG, ziel, quelle);
  TZiehVerbindung r = urteil(TVerbindeModus::Parent, quelle, ziel);
  // The receiving-water fallback applies only when the Parent link was refused without a message;
  // a refusal that carries a message stands.
  if (!r.Urteil.Erlaubt && !r.Urteil.MitMeldung && quelle.IsEinzugsgebiet() && ziel.IsEinleitung())
    return urteil(TVerbindeModus::GEW, quelle, ziel);
  return r;
}

TCadShape* TeileLink(TCadShape& s, int sender, const TAnsicht& v, std::string* meldung) {
  TCadModel* m = s.Model();
  if (!m) return nullptr;
  TCadShape* ziel = nullptr;
  // Chooses the field that holds the link: senders 2 and 5 read KUE, while 3 and 4 both read GEW,
  // so the tank overflow (4) is kept in the GEW field while its line starts at the BUE dock.
  switch (sender) {
    case 1:
      ziel = s.Parent();
      break;
    case 2:
    case 5:
      ziel = s.KUE();
      break;
    case 3:
    case 4:
      ziel = s.GEW();
      break;
    default:
      return nullptr;
  }
  // A shape below the root is not linked: there is no line to split.
  if (!ziel || ziel == m->Root()) return nullptr;
  // The KUE field of a catchment is its rain gauge, its GEW field the
  // receiving water: a connector can be neither.
  if (sender == 5 || (sender == 2 && s.IsEinzugsgebiet())) {
    if (meldung) *meldung = kMeldungKeinRegenschreiberTeilen;
    return nullptr;
  }
  if ((sender == 3 || sender == 4) && s.IsEinzugsgebiet()) {
    if (meldung) *meldung = kMeldungKeinGewaesserTeilen;
    return nullptr;
  }
  TPixel von;
  switch (sender) {
    case 2:
      von = DockKUE(s, v);
      break;
    case 4:
      von = DockBUE(s, v);
      break;
    default:
      von = DockAb(s, v);
      break;
  }
  const TPixel bis = DockZu(*ziel, v);
  // A dot is split by another dot and anything else by a connector, named after its type code with
  // the first free suffix, such as CON.1.
  const std::string typ = s.Typ() == "DOT" ? "DOT" : Typcode(TElementTyp::CON);
  const std::string name = NamensVorschlag(*m, typ);
  // The new shape's anchor is the midpoint of the line in pixels, shifted 6 pixels left and 6
  // down: for a line from (100, 40) to (200, 80), the midpoint is (150, 60) and the anchor pixel
  // is (144, 66).
  const int mx = (von.X + bis.X) / 2, my = (von.Y + bis.Y) / 2;
  TCadShape* con = m->CreateShape(typ, name, v.PaperX(mx - 6), v.PaperY(my + 6));
  if (!con) return nullptr;
  // s is relinked to the connector before the connector takes the old target, so the chain s,
  // connector, ziel replaces the direct link; sender 5 has already returned and never reaches this
  // point.
  switch (sender) {
    case 1:
      s.SetParent(con);
      break;
    case 2:
      s.SetKUE(con);
      break;
    default:
      s.SetGEW(con);
      break;
  }
  con->SetParent(ziel);
  m->SetSelected(con);
  return con;
}

// ----------------------------------------------------------------- moving

void Verschiebe(TCadShape& s, double dx, double dy) {
  s.X1 += dx;
  s.X2 += dx;
  s.Y1 += dy;
  s.Y2 += dy;
  // Only arc-class shapes use the third and fourth points, so other shapes keep theirs untouched.
  if (IstKlasse(s, "Arc")) {
    s.X3 += dx;
    s.X4 += dx;
    s.Y3 += dy;
    s.Y4 += dy;
  }
  for (TPunkt& k : s.Koordinaten) {
    k.X += dx;
    k.Y += dy;
  }
}

void Bewege(TCadShape& s, const TAnsicht& v, int dx, int dy) {
  // The shift is the anchor's new pixel position converted back to drawing units, so the anchor
  // lands exactly on a view pixel and the rest of the figure moves by the same amount.
  const double x = v.PaperX(static_cast<double>(v.ViewX(s.X1)) + dx);
  const double y = v.PaperY(static_cast<double>(v.ViewY(s.Y1)) + dy);
  Verschiebe(s, x - s.X1, y - s.Y1);
}

void BewegeAuswahl(TCadModel& m, const TAnsicht& v, int dx, int dy,
                   const TVorDerAenderung& vorher) {
  for (TCadShape* s : m.Selection()) {
    if (vorher) vorher(*s);
    Bewege(*s, v, dx, dy);
  }
}

void BewegeAuswahlMitZufluessen(TCadModel& m, const TAnsicht& v, int dx, int dy,
                                const TVorDerAenderung& vorher) {
  // The visited set makes each shape move once, even when upstream branches share shapes, form a
  // loop, or are reached from two selected starts.
  std::unordered_set<const TCadShape*> bewegt;
  for (TCadShape* start : m.Selection()) {
    std::vector<TCadShape*> offen{start};
    while (!offen.empty()) {
      TCadShape* n = offen.back();
      offen.pop_back();
      if (!bewegt.insert(n).second) continue;
      if (vorher) vorher(*n);
      Bewege(*n, v, dx, dy);
      for (TCadShape* u : n->Zufluesse())
        if (!m.IsSelected(u) && !bewegt.count(u) && u != m.Root()) offen.push_back(u);
    }
  }
}

// ---------------------------------------------------------------- aligning

bool Ausrichten(TCadModel& m, THorizontal h, TVertikal v, double gridMinor,
                const TVorDerAenderung& vorher) {
  std::vector<TCadShape*> reihe;
  // The ids come in the order of selecting; ids without a shape are dropped, and fewer than two
  // remaining shapes make the function return false.
  for (uint64_t id : m.Auswahl.Ids())
    if (TCadShape* s = m.GetNodeById(id)) reihe.push_back(s);
  if (reihe.size() < 2) return false;
  const bool raster = gridMinor > 0 && std::isfinite(gridMinor);
  auto snap = [&](double w) { return raster ? gridMinor * std::round(w / gridMinor) : w; };
  // The reference extent is fixed before the loop, so moving the first shape cannot shift the
  // target for the others; in the edge modes the first shape gets a zero shift and is skipped.
  const TAusdehnung r = GetExt(*reihe.front());
  for (size_t i = 0; i < reihe.size(); ++i) {
    TCadShape& s = *reihe[i];
    const TAusdehnung e = GetExt(s);
    double dx = 0, dy = 0;
    switch (h) {
      case THorizontal::Oben:
        // Oben matches MaxY, so the larger Y is the top in drawing units.
        dy = r.MaxY - e.MaxY;
        break;
      case THorizontal::Zentriert:
        dy = (r.MinY + r.MaxY) / 2 - (e.MinY + e.MaxY) / 2;
        break;
      case THorizontal::Unten:
        dy = r.MinY - e.MinY;
        break;
      case THorizontal::AmRaster:
        // Grid mode snaps each shape's lower or left edge on its own: with grid 10 and MinY 23, dy
        // is -3. Without a valid grid, snap returns its input and nothing moves.
        dy = snap(e.MinY) - e.MinY;
        break;
      case THorizontal::Keine:
        break;
    }
    switch (v) {
      case TVertikal::Links:
        dx = r.MinX - e.MinX;
        break;
      case TVertikal::Mittig:
        dx = (r.MinX + r.MaxX) / 2 - (e.MinX + e.MaxX) / 2;
        break;
      case TVertikal::Rechts:
        dx = r.MaxX - e.MaxX;
        break;
      case TVertikal::AmRaster:
        dx = snap(e.MinX) - e.MinX;
        break;
      case TVertikal::Keine:
        break;
    }
    // Unshifted shapes are skipped without calling vorher; the result is true even if no shape
    // moved.
    if (dx == 0 && dy == 0) continue;
    if (vorher) vorher(s);
    Verschiebe(s, dx, dy);
  }
  return true;
}

// --------------------------------------------------------------- polylines

int PunktEinfuegen(TCadShape& s, TPunkt p, double toleranz) {
  auto& k = s.Koordinaten;
  for (size_t i = 0; i + 1 < k.size(); ++i) {
    const TPunkt a = k[i], b = k[i + 1];
    // The segment's bounding box, widened by toleranz, is a cheap filter that also confines the
    // line distance below to points near the segment itself.
    if (p.X < std::min(a.X, b.X) - toleranz || p.X > std::max(a.X, b.X) + toleranz) continue;
    if (p.Y < std::min(a.Y, b.Y) - toleranz || p.Y > std::max(a.Y, b.Y) + toleranz) continue;
    // Distance from the line through a and b; a vertical or horizontal
    // segment is measured like any other.
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double laenge = std::hypot(dx, dy);
    // The cross product divided by the length is the perpendicular distance; a zero-length segment
    // falls back to the distance to its point. For a (0, 0), b (10, 0), p (5, 1) and toleranz 2,
    // the distance is 10 / 10 = 1, so p is inserted at index 1.
    const double abstand = laenge > 0 ? std::fabs(dy * (p.X - a.X) - dx * (p.Y - a.Y)) / laenge
                                      : std::hypot(p.X - a.X, p.Y - a.Y);
    if (abstand < toleranz) {
      k.insert(k.begin() + static_cast<std::ptrdiff_t>(i + 1), p);
      return static_cast<int>(i + 1);
    }
  }
  // With fewer than two vertices, or no segment near enough, p becomes the last vertex.
  k.push_back(p);
  return static_cast<int>(k.size() - 1);
}

// ------------------------------------------------------------- rubber band

TGummiband Gummiband(TPixel von, TPixel bis, bool mindestens) {
  TGummiband g;
  g.Rect = {std::min(von.X, bis.X), std::min(von.Y, bis.Y), std::max(von.X, bis.X),
            std::max(von.Y, bis.Y)};
  g.NachLinks = bis.X < von.X;
  g.NachOben = bis.Y < von.Y;
  // The minimum grows only the right and bottom edges: a drag from (50, 50) to (40, 55) gives (40,
  // 50, 50, 55), which becomes (40, 50, 60, 70), with NachLinks set.
  if (mindestens) {
    g.Rect.Right = std::max(g.Rect.Right, g.Rect.Left + kGummibandMinimum);
    g.Rect.Bottom = std::max(g.Rect.Bottom, g.Rect.Top + kGummibandMinimum);
  }
  return g;
}

bool IstGummibandTyp(std::string_view typ) {
  // Codes are compared exactly, so dimension lines are listed under both DIM and Dim.
  return In(typ, {"REC", "LIN", "CIR", "RRE", "YON", "DIM", "Dim", "BMP", "RAU"});
}

// ------------------------------------------------------------------ grabs

bool HatKastenGriffe(const TCadShape& s) {
  // Network shapes and IMP shapes get no resizing grabs, even when they are of class REC.
  return !s.IsM3Shape() && IstKlasse(s, "REC") && s.Typ() != "IMP";
}

int ZieheGriff(TCadShape& s, int griff, double dx, double dy) {
  switch (griff) {
    case 3:
      s.X2 += dx;
      break;
    case 6:
      s.Y2 += dy;
      break;
    case 9:
      s.X1 += dx;
      break;
    case 12:
      s.Y1 += dy;
      break;
    // Any other grab changes nothing and is handed back as it came.
    default:
      return griff;
  }
  // The test uses >=, so an edge dragged exactly onto the other also swaps. With X1 = 0, X2 = 10
  // and grab 3 moved by -15, X2 becomes -5, the edges swap to -5 and 0, and grab 9 is returned.
  if ((griff == 3 || griff == 9) && s.X1 >= s.X2) {
    std::swap(s.X1, s.X2);
    griff = griff == 3 ? 9 : 3;
  }
  if ((griff == 6 || griff == 12) && s.Y1 >= s.Y2) {
    std::swap(s.Y1, s.Y2);
    griff = griff == 6 ? 12 : 6;
  }
  return griff;
}

// ------------------------------------------------------------- clipboard

TZwischenablage::TZwischenablage(TModellFabrik neuesModell, TDatenKopieren datenKopieren)
    : FFabrik(std::move(neuesModell)), FDaten(std::move(datenKopieren)) {}

int TZwischenablage::Kopieren(const TCadModel& quelle) {
  // The root is never copied; with nothing else selected the function returns 0 and the previous
  // clipboard model stays.
  std::vector<const TCadShape*> auswahl;
  for (const TCadShape* s : quelle.Selection())
    if (s != quelle.Root()) auswahl.push_back(s);
  if (auswahl.empty()) return 0;
  // Without a factory a plain model is used; either way it is named Zwischenablage.
  auto modell = FFabrik ? FFabrik() : std::make_unique<TCadModel>("Zwischenablage");
  modell->Name = "Zwischenablage";
  std::map<const TCadShape*, TCadShape*> kopie;
  for (const TCadShape* s : auswahl) {
    // Each copy is created at its source's anchor and receives the drawing values, then the
    // element data through FDaten; a failed creation is skipped and not counted.
    TCadShape* k = modell->CreateShape(s->Typ(), s->Name, s->X1, s->Y1);
    if (!k) continue;
    AssignValues(*k, *s);
    if (FDaten) FDaten(*s, *k);
    kopie[s] = k;
  }
  auto abbild = [&](const TCadShape* z) -> TCadShape* {
    const auto it = z ? kopie.find(z) : kopie.end();
    return it == kopie.end() ? nullptr : it->second;
  };
  // Links are rebuilt only after every copy exists; a link to a shape outside the copy maps to
  // nullptr and is dropped.
  for (const auto& [s, k] : kopie) {
    k->SetParent(abbild(s->Parent()));
    k->SetKUE(abbild(s->KUE()));
    k->SetGEW(abbild(s->GEW()));
  }
  // The copies are left unselected in the clipboard model, and FModell is replaced only now, after
  // the copy has succeeded.
  modell->SelectAll(false);
  FModell = std::move(modell);
  return static_cast<int>(kopie.size());
}

TAusdehnung TZwischenablage::Ausdehnung() const {
  return FModell ? GetExt(*FModell, false) : TAusdehnung{};
}

std::vector<TCadShape*> TZwischenablage::Einfuegen(TCadModel& ziel, double dx, double dy) const {
  std::vector<TCadShape*> neu;
  if (!FModell) return neu;
  ziel.SelectAll(false);
  std::map<const TCadShape*, TCadShape*> abbild;
  for (int i = 0; i < FModell->Count(); ++i) {
    const TCadShape* q = FModell->GetNode(i);
    // The clipboard root, any type the target refuses (such as a second root) and failed creations
    // are all skipped.
    if (q == FModell->Root() || !KannErzeugen(ziel, q->Typ())) continue;
    const std::string name = FreierName(ziel, q->Name);
    TCadShape* n = ziel.CreateShape(q->Typ(), name, q->X1, q->Y1);
    if (!n) continue;
    AssignValues(*n, *q);
    if (FDaten) FDaten(*q, *n);
    Verschiebe(*n, dx, dy);
    // Network shapes start under the target's root and graphic shapes with no parent; the link
    // pass below replaces this when the parent was pasted too.
    n->SetParent(n->IsM3Shape() ? ziel.Root() : nullptr);
    abbild[q] = n;
    neu.push_back(n);
  }
  auto finde = [&](const TCadShape* z) -> TCadShape* {
    const auto it = z ? abbild.find(z) : abbild.end();
    return it == abbild.end() ? nullptr : it->second;
  };
  // KUE and GEW are set only when their target was pasted; otherwise those fields are left as
  // creation and AssignValues made them.
  for (const auto& [q, n] : abbild) {
    if (TCadShape* p = finde(q->Parent())) n->SetParent(p);
    if (TCadShape* k = finde(q->KUE())) n->SetKUE(k);
    if (TCadShape* g = finde(q->GEW())) n->SetGEW(g);
  }
  return neu;
}

}  // namespace t21
