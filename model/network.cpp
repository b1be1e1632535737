/*
 * Keeps element names unique without regard to case, ties drawing shapes to their element objects
 * and runs the compute pass. CreateNewShape attaches an element, hangs each new element shape
 * under the root and registers its name. DeleteShape first undoes the links of the upstream
 * shapes. The compute pass gathers a shape's inflow from its upstream links into the model's
 * accumulator and hands it to the element's Calc. GeheZu does this upstream-first for everything
 * above a shape; RechneFolgeElemente does it from a shape downstream.
 */
#include "model/network.h"

#include <algorithm>
#include <unordered_set>

namespace t21 {

// ------------------------------------------------------------------- names

namespace {

// Byte i of s folded to lower case: ASCII letters and the two-byte UTF-8
// forms of the Latin-1 capitals (U+00C0..U+00DE without the sign U+00D7).
unsigned char Gefaltet(std::string_view s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b >= 'A' && b <= 'Z') return static_cast<unsigned char>(b + 32);
  // In UTF-8 a Latin-1 capital is C3 80..9E and its small letter is C3 A0..BE, so adding 0x20 to
  // the second byte folds it: "Ä" (C3 84) becomes "ä" (C3 A4).
  if (i > 0 && static_cast<unsigned char>(s[i - 1]) == 0xC3 && b >= 0x80 && b <= 0x9E && b != 0x97)
    return static_cast<unsigned char>(b + 0x20);
  return b;
}

// Compares the folded bytes; when one name is a prefix of the other, the shorter sorts first:
// "Abc" against "abcd" gives -1.
int Vergleiche(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = Gefaltet(a, i), y = Gefaltet(b, i);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// UTF-8 continuation bytes (10xxxxxx) are not counted, so "Ä" counts as one character.
size_t Zeichenzahl(std::string_view s) {
  size_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// Strips spaces and control bytes (up to 0x20) at both ends; bytes from 0x80 up stay.
std::string_view Getrimmt(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

bool NameLess::operator()(std::string_view a, std::string_view b) const {
  return Vergleiche(a, b) < 0;
}

bool NamenGleich(std::string_view a, std::string_view b) {
  return Vergleiche(a, b) == 0;
}

bool TElementListe::Add(const std::string& name, TCadShape* shape) {
  // An entry whose name is equal without regard to case stays untouched, and the call returns
  // false.
  return FEintraege.emplace(name, shape).second;
}

void TElementListe::Remove(std::string_view name) {
  // NameLess is not transparent, so the lookup key has to be built as a std::string.
  auto it = FEintraege.find(std::string(name));
  if (it == FEintraege.end()) return;
  FEintraege.erase(it);
}

TCadShape* TElementListe::Eintrag(std::string_view name) const {
  auto it = FEintraege.find(std::string(name));
  return it == FEintraege.end() ? nullptr : it->second;
}

std::vector<std::string> TElementListe::Names() const {
  std::vector<std::string> r;
  r.reserve(FEintraege.size());
  // The names come out in NameLess order.
  for (const auto& [name, shape] : FEintraege) r.push_back(name);
  return r;
}

void TElementListe::Clear() {
  FEintraege.clear();
}

// ------------------------------------------------------------------ model

TM3Model::TM3Model(std::string name)
    : TCadModel(std::move(name)), Referenz(StandardReferenzListen()) {
  // CreateNewShape does not make the root current; Modified is reset so that a new model counts as
  // unchanged.
  CreateNewShape(Typcode(TElementTyp::NET), kWurzelName, 0, 0);
  Modified = 0;
  RechneAb(Root());
}

TM3Model::~TM3Model() {
  DeleteAll();
}

TNET& TM3Model::Netz() {
  // The fallback record serves when the root is missing or carries no TNET.
  if (auto* n = dynamic_cast<TNET*>(ElementOf(Root()))) return *n;
  return FErsatzNetz;
}

const TNET& TM3Model::Netz() const {
  if (const auto* n = dynamic_cast<const TNET*>(ElementOf(Root()))) return *n;
  return FErsatzNetz;
}

const TElement* TM3Model::ElementOf(const TCadShape* s) {
  return s ? dynamic_cast<const TElement*>(s->Data()) : nullptr;
}

TElement* TM3Model::ElementOf(TCadShape* s) {
  return s ? dynamic_cast<TElement*>(s->Data()) : nullptr;
}

TCadShape* TM3Model::CreateShape(std::string_view typ, std::string_view von, double x, double y) {
  // The project tables receive their records here once they exist.
  TCadShape* s = CreateNewShape(typ, von, x, y);
  // Unlike CreateNewShape, this also makes the new shape current.
  if (s) SetzeAktuell(s);
  return s;
}

TCadShape* TM3Model::CreateNewShape(std::string_view typ, std::string_view von, double x,
                                    double y) {
  const std::string t = NeuerTypcode(typ);
  auto element = CreateHydElement(t);
  TCadShape* s = TCadModel::CreateShape(t, von, x, y);
  if (!s) return nullptr;
  if (element) SetElement(s, std::move(element));
  // Every element shape other than the root drains into the root until it is linked elsewhere.
  if (s->Typ() != Typcode(TElementTyp::NET) && s->IsM3Shape() && Root() != s) s->SetParent(Root());
  ++Modified;
  // Only shapes that carry data enter the element list.
  if (s->Data()) Liste.Add(s->Name, s);
  return s;
}

void TM3Model::SetElement(TCadShape* shape, std::unique_ptr<TElement> e) {
  if (!shape) return;
  if (e) e->Owner = shape;
  shape->SetData(std::move(e));
}

std::string TM3Model::CheckName(std::string_view s) const {
  s = Getrimmt(s);
  // An empty return means the name is acceptable; otherwise the German message is returned.
  if (s.empty()) return "Sie müssen eine Elementbezeichnung eingeben!";
  // This counts characters, not bytes: 31 umlauts take 62 bytes and still pass.
  if (Zeichenzahl(s) > 31) return "Die Länge des Element-Namens ist auf 31 Zeichen begrenzt!";
  if (s.front() == '~') return "Der Element-Name darf nicht mit dem Zeichen \"~\" beginnen!";
  // The lookup ignores case, so "becken" is rejected while "Becken" exists.
  if (Liste.Contains(s)) return "Ein Element mit diesem Namen existiert bereits!";
  return {};
}

void TM3Model::RenameNode(const std::string& s, TCadShape* node) {
  if (!node) return;
  ++Modified;
  // The old entry goes first: a new name that differs only in case would otherwise collide with
  // it, and Add would fail.
  Liste.Remove(node->Name);
  Liste.Add(s, node);
  SetzeAktuell(node);
  node->Name = s;
}

bool TM3Model::FindNode(std::string_view sText) {
  TCadShape* s = Liste.Find(sText);
  if (!s) {
    Meldung("Element " + std::string(sText) + " nicht gefunden!");
    return false;
  }
  SetzeAktuell(s);
  SelectAll(false);
  SetSelected(s);
  // Loads the found shape's inflow into the accumulator.
  HoleZufluss(s);
  return true;
}

void TM3Model::DeleteShape(TCadShape* p) {
  if (!p || p == Root()) return;
  if (VorDemLoeschen) VorDemLoeschen(*p);
  TCadShape* root = Root();
  // A shape linked twice stands twice in the list; each entry undoes one link.
  const auto upstream = p->Zufluesse();
  for (TCadShape* s : upstream) {
    if (s->KUE() == p)
      s->LoeseKUE();
    else if (s->GEW() == p)
      s->LoeseGEW();
    else if (s->Parent() == p)
      s->SetParent(root);
  }
  // A graphic shape may carry an element's name: only its own entry goes.
  if (Liste.Find(p->Name) == p) Liste.Remove(p->Name);
  // Drops the element before the base class deletes the shape.
  p->SetData(nullptr);
  TCadModel::DeleteShape(p);
  ++Modified;
}

void TM3Model::StrangLoeschen(TCadShape* p) {
  if (!p || p == Root()) return;
  // Delete from the sources down: each shape before its own downstream.
  while (p->Count() > 0) {
    // The set stops the descent when graphic shapes form a loop.
    std::unordered_set<const TCadShape*> gesehen{p};
    TCadShape* s = p->GetFirstChild();
    while (s->Count() > 0 && gesehen.insert(s).second) s = s->GetFirstChild();
    // A walk that comes back to the root ends the loop, so the root is never deleted.
    if (s == Root()) break;
    DeleteShape(s);
  }
  DeleteShape(p);
  AllesRechnen();
}

void TM3Model::SelectedDelete() {
  for (TCadShape* s : Selection()) DeleteShape(s);
  SetzeAktuell(Root());
  AllesRechnen();
  HoleZufluss(Root());
}

void TM3Model::DeleteAll() {
  FreeAll();
  Liste.Clear();
}

void TM3Model::CopyShape(const TCadShape* from, TCadShape* to) {
  if (!from || !to) return;
  to->Solid = from->Solid;
  to->HGespiegelt = from->HGespiegelt;
  to->VGespiegelt = from->VGespiegelt;
  to->ShowArrows = from->ShowArrows;
  to->Ausrichtung = from->Ausrichtung;
  to->TextPos = from->TextPos;
  to->Val = from->Val;
  to->Al = from->Al;
  to->Fmt = from->Fmt;
  const TElement* a = ElementOf(from);
  TElement* b = ElementOf(to);
  if (a && b) b->AssignValues(*a);
}

void TM3Model::SelectedGeoReferenzierung() {
  for (TCadShape* s : Selection()) {
    const TElement* e = ElementOf(s);
    // Shapes with both coordinates zero are skipped; the others move so that X1/Y1 lands on RW/HW
    // and keep their size.
    if (!e || (e->SUM.RW == 0 && e->SUM.HW == 0)) continue;
    const double dx = e->SUM.RW - s->X1, dy = e->SUM.HW - s->Y1;
    s->X1 += dx;
    s->X2 += dx;
    s->Y1 += dy;
    s->Y2 += dy;
  }
}

void TM3Model::KonfigurierteElementeAusblenden() {
  // Walks backwards and stops before index 0.
  for (int i = Count() - 1; i >= 1; --i) {
    TCadShape* s = GetNode(i);
    const TElement* e = ElementOf(s);
    if (!e || e->SUM.QBEM() == 0) continue;
    s->Visible = false;
    Deselect(s);
  }
}

// ------------------------------------------------------------ compute pass

void TM3Model::HoleZufluss(TCadShape* p) {
  SammleZufluss(p, FZufluss);
}

void TM3Model::SammleZufluss(const TCadShape* p, TElement& ziel) const {
  if (!ElementOf(p)) return;
  // The target is emptied before the rain-gauge return, so a gauge ends up with no inflow.
  ziel.Leeren();
  // A rain gauge has no inflow: its shape lists the catchments it rains on.
  if (p->IsRegenschreiber()) return;
  const TSpenden& spenden = Netz().Spenden;
  // A shape linked here by more than one link occurs more than once in the
  // list; it is gathered at its first occurrence, all its links at once.
  const auto& zu = p->Zufluesse();
  std::unordered_set<const TCadShape*> gesammelt;
  // Both branches skip later repeats: for {A, B, A}, entry 2 finds A at 0 and is skipped. From 17
  // entries up, a hash set replaces the linear search.
  const bool vieleZufluesse = zu.size() > 16;
  for (size_t k = 0; k < zu.size(); ++k) {
    const TCadShape* r = zu[k];
    const TElement* e = ElementOf(r);
    if (!e) continue;
    if (vieleZufluesse ? !gesammelt.insert(r).second
                       : std::find(zu.begin(), zu.begin() + static_cast<std::ptrdiff_t>(k), r) !=
                             zu.begin() + static_cast<std::ptrdiff_t>(k))
      continue;
    const auto* bauwerk =
        (r->IsBauwerk() || r->IsOMA()) ? dynamic_cast<const TBauwerk*>(e) : nullptr;
    // A parent link passes the element's whole outflow.
    if (r->Parent() == p && !r->IsRegenschreiber()) e->GibAbfluss(ziel, spenden);
    if (r->KUE() == p) {
      // A structure passes the flow of its clarifier overflow here and that of its tank overflow
      // below; a connector passes its whole outflow.
      if (bauwerk)
        bauwerk->KUE.GibAbfluss(ziel, spenden);
      else if (r->IsConnector())
        e->GibAbfluss(ziel, spenden);
    }
    if (r->GEW() == p) {
      if (bauwerk)
        bauwerk->BUE.GibAbfluss(ziel, spenden);
      else if (r->IsConnector())
        e->GibAbfluss(ziel, spenden);
    }
    // A discharge point chained to another one downstream reaches the river
    // through that one: its areas count there, not a second time below.
    const bool kette = r->IsEinleitung() && r->KUE() && r->KUE()->IsEinleitung();
    // Areas are added through an overflow link, through a connector, or from a discharge point. A
    // chained discharge point adds them only at the point its KUE leads to, not again through its
    // parent link.
    if (r->GEW() == p || (r->IsEinleitung() && (!kette || r->KUE() == p)) || r->IsConnector()) {
      ziel.SUM.SUMAEM3 += e->SUM.SUMAEM3;
      ziel.SUM.SUMAEBM3 += e->SUM.SUMAEBM3;
    }
  }
}

void TM3Model::Rechnen(TCadShape* t) {
  HoleZufluss(t);
  // Rechnung hands Calc the accumulator together with the project record.
  if (TElement* e = ElementOf(t)) e->Calc(Rechnung());
}

void TM3Model::GeheZu(TCadShape* p) {
  // Post-order visits each upstream shape before the shapes it drains into, so every inflow is
  // computed before it is gathered.
  NachVorgaengern(p, [this](TCadShape* s) {
    if (ElementOf(s)) Rechnen(s);
  });
}

namespace {

// The element shapes of m in the order of the compute pass.
template <class Shape, class Model>
std::vector<Shape*> ElementeUpstreamZuerst(Model& m) {
  std::vector<Shape*> r;
  TM3Model::NachVorgaengern(m.Root(), [&r](Shape* s) {
    if (TM3Model::ElementOf(s)) r.push_back(s);
  });
  return r;
}

}  // namespace

std::vector<const TCadShape*> TM3Model::Fliessreihenfolge() const {
  return ElementeUpstreamZuerst<const TCadShape>(*this);
}

std::vector<TCadShape*> TM3Model::Fliessreihenfolge() {
  return ElementeUpstreamZuerst<TCadShape>(*this);
}

void TM3Model::RechneFolgeElemente(TCadShape* p) {
  RechneFolgeElemente(p, 0);
}

void TM3Model::RechneFolgeElemente(TCadShape* p, int tiefe) {
  // Network shapes cannot form loops; the step budget ends loops of graphic
  // shapes.
  if (tiefe > Count()) return;
  // The parent chain is followed iteratively and the two overflow branches recursively; each stage
  // is capped at Count()+1 steps.
  for (int schritte = 0; p && schritte <= Count(); ++schritte) {
    if (ElementOf(p)) Rechnen(p);
    if (p->KUE()) RechneFolgeElemente(p->KUE(), tiefe + 1);
    if (p->GEW()) RechneFolgeElemente(p->GEW(), tiefe + 1);
    p = p->Parent();
  }
}

void TM3Model::RechneAb(TCadShape* p) {
  if (RechnenAufgeschoben) return;
  if (!p) p = Root();
  if (!p) return;
  // From the root the whole network is computed; from any other shape only that shape and what
  // lies downstream of it.
  if (p == Root())
    GeheZu(p);
  else
    RechneFolgeElemente(p);
}

void TM3Model::AllesRechnen() {
  if (RechnenAufgeschoben) return;
  ++Rechenlaeufe;
  // The counter rises once per call, although the network is computed twice.
  RechneAb(Root());
  RechneAb(Root());
}

}  // namespace t21
