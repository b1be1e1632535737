/*
 * Implements drawing shapes and the model that owns them: building a shape from a registered
 * graphic type or element kind, the link graph, the model's list and id index, the selection, the
 * connection rules and deletion. A shape holds raw Parent, KUE and GEW pointers, and each link
 * target records the linking shape in its FZufluesse list, which SetParent, SetKUE and SetGEW keep
 * in step. The model owns every shape through a unique_ptr in FShapes, and FNachId maps ids to
 * them. The selection stores ids, not pointers, and resolves them through that map, so a removed
 * shape simply drops out of it. CreateShape resolves the code, Add assigns the id, and the linking
 * and deleting methods go through the selection snapshot.
 */
#include "cad/shape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <unordered_set>

#include "cad/verbindung.h"

namespace t21 {

namespace {

// Table entry: the registered spelling of a graphic type and the box width and height it is
// constructed with.
struct ShapeTypeInfo {
  std::string_view code;
  double width, height;
};

// Brush colours of graphic shapes with one of their own (0x00BBGGRR); the
// network shapes take theirs from their kind.
int Pinselfarbe(std::string_view typ) {
  if (typ == "YON") return 0xFFFFFF;
  return -1;
}

// Registered graphic shape classes with the construction size of their box;
// the network shapes are the element kinds (cad/arten.h).
constexpr std::array<ShapeTypeInfo, 16> kShapeTypes{{
    {"CIR", 50, 50},
    {"Arc", 50, 50},
    {"Chord", 50, 50},
    {"PIE", 100, 100},
    {"POG", 0, 0},
    {"POL", 0, 0},
    {"Dim", 0, 0},
    {"LIN", 0, 0},
    {"TEX", 0, 0},
    {"REC", 50, 50},
    {"RRE", 50, 50},
    {"DOT", 12, 12},
    {"IMP", 0, 0},
    {"BMP", 50, 50},
    {"RAU", 50, 50},
    {"YON", 50, 50},
}};

// Case-insensitive for ASCII letters only, so "cir" matches "CIR"; other bytes must be equal.
bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lo = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
           return lo(x) == lo(y);
         });
}

// Returns the first table entry matching typ in any letter case, pointing into the static table,
// or nullptr when none matches.
const ShapeTypeInfo* FindType(std::string_view typ) {
  for (const auto& t : kShapeTypes)
    if (EqualNoCase(t.code, typ)) return &t;
  return nullptr;
}

// Same search over the element kinds of ShapeArten().
const TShapeArt* FindArt(std::string_view typ) {
  for (const TShapeArt& a : ShapeArten())
    if (EqualNoCase(a.Code, typ)) return &a;
  return nullptr;
}

// Exact, case-sensitive comparison, unlike FindType and FindArt; callers pass codes already in
// registered spelling.
bool In(std::string_view typ, std::initializer_list<std::string_view> codes) {
  return std::find(codes.begin(), codes.end(), typ) != codes.end();
}

}  // namespace

// Graphic types are tried before element kinds.
bool IsRegisteredShapeType(std::string_view typ) {
  return FindType(typ) || FindArt(typ);
}

// Gives the registered spelling: "cir" gives "CIR", "chord" gives "Chord". The empty result for
// unknown codes is what CreateShape treats as refusal.
std::string RegisteredShapeType(std::string_view typ) {
  if (const auto* t = FindType(typ)) return std::string(t->code);
  if (const auto* a = FindArt(typ)) return std::string(a->Code);
  return {};
}

bool IsM3ShapeType(std::string_view typ) {
  return FindArt(typ) != nullptr;
}

// ---------------------------------------------------------------- TCadShape

TCadShape::TCadShape(std::string typ) : FTyp(std::move(typ)), FArt(ShapeArtVon(FTyp)) {
  // -1 leaves the default brush; only element kinds and "YON" supply a colour.
  int farbe = -1;
  if (FArt) {
    X2 = FArt->Breite;
    Y2 = FArt->Hoehe;
    farbe = FArt->Pinselfarbe;
    bmp = FArt->Bild;
  } else if (const auto* info = FindType(FTyp)) {
    X2 = info->width;
    Y2 = info->height;
    farbe = Pinselfarbe(FTyp);
  }
  if (farbe >= 0) {
    Brush.Color = farbe;
    Brush.Style = 0;  // solid
  }
  // Rounded rectangles start with a corner size of 15 in X3 and Y3.
  if (FTyp == "RRE") X3 = Y3 = 15;
  // Runs after the size is set because "IMP" overrides X2 and Y2.
  Grafikwerte();
  if (FArt) {
    // Element kinds start horizontal (9) with their kind's text position; the NET kind starts
    // invisible.
    Ausrichtung = 9;
    TextPos = FArt->TextPos;
    Visible = FArt->Art != TElementTyp::NET;  // the root is not drawn
  }
}

TCadShape::~TCadShape() = default;

void TCadShape::Grafikwerte() {
  if (FTyp == "DOT") {
    Pen.Color = 0x808080;  // grey
    Val = "+";
  } else if (FTyp == "IMP") {
    // Font size in points turned into pixels at 96 per inch, at least 1; Size 12 gives f = 16 and
    // a box of 560 by 224. A negative size counts by its magnitude.
    const double f = std::max(1.0, std::round(std::abs(Font.Size) * 96.0 / 72.0));
    X2 = 35 * f;
    Y2 = 14 * f;
    Brush.Style = 0;  // solid
    Val = "Name#Straße#PLZ#Ort#Telefon#Fax#Mail#Nummer#Name#Variante#Auftraggeber#Datum#";
  } else if (FTyp == "BMP") {
    Pen.Style = 3;  // dash-dot
    Pen.Color = 0;
  } else if (FTyp == "TEX") {
    Fmt = "%s";
    Ausrichtung = 9;
  } else if (FTyp == "Dim") {
    Fmt = "%f";
  }
}

bool TCadShape::IsRoot() const {
  return FModel && FModel->Root() == this;
}

// Both give the magnitude, whichever corner is larger.
double TCadShape::Width() const {
  return std::fabs(X1 - X2);
}
double TCadShape::Height() const {
  return std::fabs(Y2 - Y1);
}

// The upstream shape after n in FZufluesse, or nullptr when n is absent or is the last one.
TCadShape* TCadShape::Naechster(const TCadShape* n) const {
  auto it = std::find(FZufluesse.begin(), FZufluesse.end(), n);
  if (it == FZufluesse.end() || ++it == FZufluesse.end()) return nullptr;
  return *it;
}

// Removes only the first matching entry: a shape that links here twice, say as parent and as KUE,
// is listed twice and each unlink removes one.
void TCadShape::RemoveZufluss(const TCadShape* s) {
  auto it = std::find(FZufluesse.begin(), FZufluesse.end(), s);
  if (it != FZufluesse.end()) FZufluesse.erase(it);
}

// The old parent's entry is removed before the new one is added. Setting the same parent again
// moves the entry to the end of the list. Unlike SetKUE, there is no check for p == this here.
void TCadShape::SetParent(TCadShape* p) {
  if (FParent) FParent->RemoveZufluss(this);
  if (p) p->FZufluesse.push_back(this);
  FParent = p;
}

// A link to itself is refused, and the old KUE is dropped first, so the upstream list never keeps
// an entry for a replaced link.
void TCadShape::SetKUE(TCadShape* p) {
  if (p == this) return;
  LoeseKUE();
  if (p) p->FZufluesse.push_back(this);
  FKUE = p;
}

void TCadShape::SetGEW(TCadShape* p) {
  if (p == this) return;
  LoeseGEW();
  if (p) p->FZufluesse.push_back(this);
  FGEW = p;
}

void TCadShape::LoeseKUE() {
  if (FKUE) FKUE->RemoveZufluss(this);
  FKUE = nullptr;
}

void TCadShape::LoeseGEW() {
  if (FGEW) FGEW->RemoveZufluss(this);
  FGEW = nullptr;
}

// Only parent links are released; entries from KUE or GEW links stay. Element kinds are hung on
// the root, graphic shapes get no parent, and when this is the root its element kinds are left in
// place.
void TCadShape::LoeseZufluesse() {
  TCadShape* root = FModel ? FModel->Root() : nullptr;
  const auto upstream = FZufluesse;  // SetParent changes the list
  for (TCadShape* s : upstream) {
    if (s->FParent != this) continue;
    if (s->IsM3Shape() && root == this) continue;  // already on the root
    s->SetParent(s->IsM3Shape() ? root : nullptr);
  }
}

// Order: the upstream parents are released first, then this shape's own parent is moved to the
// root (or to none for the root itself), then its own KUE and GEW. The copy is taken after that,
// and the shapes whose KUE or GEW still point here are unlinked from it.
void TCadShape::DeleteAllEdges() {
  LoeseZufluesse();
  TCadShape* root = FModel ? FModel->Root() : nullptr;
  SetParent(root != this ? root : nullptr);
  LoeseKUE();
  LoeseGEW();
  const auto upstream = FZufluesse;
  for (TCadShape* s : upstream) {
    if (s->FGEW == this) s->LoeseGEW();
    if (s->FKUE == this) s->LoeseKUE();
  }
}

// Depth-first search through the upstream lists: true when p is this shape or lies anywhere
// upstream of it; null gives false.
bool TCadShape::Erreicht(const TCadShape* p) const {
  if (!p) return false;
  // Flowcharts of graphic shapes may loop: walk with a visited set.
  std::vector<const TCadShape*> stack{this};
  std::unordered_set<const TCadShape*> seen{this};
  while (!stack.empty()) {
    const TCadShape* s = stack.back();
    stack.pop_back();
    if (s == p) return true;
    for (const TCadShape* u : s->FZufluesse)
      if (seen.insert(u).second) stack.push_back(u);
  }
  return false;
}

// Follows t's parent chain downstream: true when this is t or on the way from t. The seen set ends
// the walk at a loop.
bool TCadShape::TargetIsChildNode(const TCadShape* t) const {
  std::unordered_set<const TCadShape*> seen;
  for (const TCadShape* s = t; s && seen.insert(s).second; s = s->FParent)
    if (s == this) return true;
  return false;
}

// ---------------------------------------------------------------- TCadModel

TCadModel::TCadModel(std::string name) : Name(std::move(name)) {}

TCadModel::~TCadModel() {
  FreeAll();
}

// The id map and the selection are emptied too, so no lookup can reach a destroyed shape.
void TCadModel::FreeAll() {
  // Links point between shapes of this model only; drop them all at once.
  FShapes.clear();
  FNachId.clear();
  Auswahl.Leeren();
}

// Out-of-range indices give nullptr instead of failing.
TCadShape* TCadModel::Knoten(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return FShapes[static_cast<size_t>(index)].get();
}

TCadShape* TCadModel::KnotenNamens(std::string_view name) const {
  for (const auto& s : FShapes)
    if (s->Name == name) return s.get();
  return nullptr;
}

TCadShape* TCadModel::KnotenMitId(uint64_t id) const {
  const auto it = FNachId.find(id);
  return it == FNachId.end() ? nullptr : it->second;
}

// Searches from the end of the list; -1 when s is not in this model.
int TCadModel::IndexOf(const TCadShape* s) const {
  for (int i = Count() - 1; i >= 0; --i)
    if (FShapes[static_cast<size_t>(i)].get() == s) return i;
  return -1;
}

// An unknown type gives nullptr and adds nothing. The width and height from construction are kept
// and the box is moved to start at (x, y).
TCadShape* TCadModel::CreateShape(std::string_view typ, std::string_view name, double x, double y) {
  const std::string code = RegisteredShapeType(typ);
  if (code.empty()) return nullptr;
  auto s = std::make_unique<TCadShape>(code);
  s->Name = std::string(name);
  // The box keeps the size the shape was constructed with.
  const double w = s->X2 - s->X1, h = s->Y2 - s->Y1;
  s->X1 = x;
  s->Y1 = y;
  s->X2 = x + w;
  s->Y2 = y + h;
  // A new text shape shows its own name.
  if (s->Typ() == "TEX") s->Val = s->Name;
  TCadShape* raw = s.get();
  Add(std::move(s));
  return raw;
}

// Example: the next id is 5 and a shape brings 9, so it keeps 9 and the next id becomes 10.
// Another shape bringing 9 gets 10, and the next id becomes 11. Returns the new index, always the
// last one.
int TCadModel::Add(std::unique_ptr<TCadShape> s) {
  s->FModel = this;
  // A shape that brings its id (loading, undo) keeps it; ids are never
  // handed out twice.
  if (s->Id == 0 || GetNodeById(s->Id)) s->Id = FNaechsteId;
  FNaechsteId = std::max(FNaechsteId, s->Id + 1);
  FNachId[s->Id] = s.get();
  FShapes.push_back(std::move(s));
  return Count() - 1;
}

// Invalid or equal indices do nothing. Insertion happens in the shortened list, so the shape ends
// at index to.
void TCadModel::Move(int from, int to) {
  if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to) return;
  auto s = std::move(FShapes[static_cast<size_t>(from)]);
  FShapes.erase(FShapes.begin() + from);
  FShapes.insert(FShapes.begin() + to, std::move(s));
}

// Hands ownership back to the caller. The shape leaves the list, the id map and the selection, and
// stops being current. Its links are not changed here.
std::unique_ptr<TCadShape> TCadModel::Remove(TCadShape* p) {
  const int i = IndexOf(p);
  if (i < 0) return nullptr;
  auto s = std::move(FShapes[static_cast<size_t>(i)]);
  FShapes.erase(FShapes.begin() + i);
  FNachId.erase(s->Id);
  Auswahl.Entfernen(s->Id);
  if (Auswahl.Aktuell == s->Id) Auswahl.Aktuell = 0;
  return s;
}

// Snapshot of every link as ids, in list order, with 0 where a link is empty.
std::vector<TStrukturEintrag> TCadModel::Struktur() const {
  std::vector<TStrukturEintrag> r;
  r.reserve(FShapes.size());
  auto id = [](const TCadShape* s) { return s ? s->Id : uint64_t{0}; };
  for (const auto& s : FShapes) {
    TStrukturEintrag e{s->Id, id(s->FParent), id(s->FKUE), id(s->FGEW), {}};
    e.Zufluesse.reserve(s->FZufluesse.size());
    for (const TCadShape* u : s->FZufluesse) e.Zufluesse.push_back(u->Id);
    r.push_back(std::move(e));
  }
  return r;
}

// Everything is checked before anything changes, and false leaves the model untouched. With equal
// sizes and distinct, existing ids, st is a permutation of the shapes, so reordering loses none of
// them.
bool TCadModel::SetzeStruktur(const std::vector<TStrukturEintrag>& st) {
  if (st.size() != FShapes.size()) return false;
  std::vector<TCadShape*> shapes;
  shapes.reserve(st.size());
  std::unordered_set<uint64_t> ids;
  for (const auto& e : st) {
    TCadShape* s = GetNodeById(e.Id);
    if (!s || !ids.insert(e.Id).second) return false;
    shapes.push_back(s);
    for (uint64_t u : e.Zufluesse)
      if (!GetNodeById(u)) return false;
    for (uint64_t z : {e.Parent, e.KUE, e.GEW})
      if (z && !GetNodeById(z)) return false;
  }
  // Reorder: every shape is held by its unique_ptr in FShapes.
  std::unordered_map<const TCadShape*, std::unique_ptr<TCadShape>> besitz;
  for (auto& s : FShapes) besitz[s.get()] = std::move(s);
  FShapes.clear();
  for (TCadShape* s : shapes) FShapes.push_back(std::move(besitz[s]));
  for (size_t i = 0; i < st.size(); ++i) {
    TCadShape* s = shapes[i];
    const auto& e = st[i];
    s->FParent = GetNodeById(e.Parent);
    s->FKUE = GetNodeById(e.KUE);
    s->FGEW = GetNodeById(e.GEW);
    s->FZufluesse.clear();
    for (uint64_t u : e.Zufluesse) s->FZufluesse.push_back(GetNodeById(u));
  }
  return true;
}

// ---------------------------------------------------------------- selection

void TAuswahl::Hinzufuegen(uint64_t id) {
  // A duplicate is ignored; FIds keeps the order in which ids were selected.
  if (FMenge.insert(id).second) FIds.push_back(id);
}

void TAuswahl::Entfernen(uint64_t id) {
  // FIds is searched only when the id was present, so the iterator found is always valid.
  if (FMenge.erase(id)) FIds.erase(std::find(FIds.begin(), FIds.end(), id));
}

void TAuswahl::Leeren() {
  FIds.clear();
  FMenge.clear();
}

// Null, the root and shapes of another model are never selected.
void TCadModel::SetSelected(TCadShape* sh) {
  if (!sh || sh == Root() || sh->FModel != this) return;
  Auswahl.Hinzufuegen(sh->Id);
}

void TCadModel::Deselect(TCadShape* sh) {
  if (sh) Auswahl.Entfernen(sh->Id);
}

void TCadModel::ChangeSelection(TCadShape* sh) {
  if (!sh) return;
  if (IsSelected(sh))
    Deselect(sh);
  else
    SetSelected(sh);
}

void TCadModel::SelectAll(bool flag) {
  if (!flag) {
    Auswahl.Leeren();
    return;
  }
  // Starts at index 1, so the first shape in the list is never selected here.
  for (int i = 1; i < Count(); ++i) SetSelected(FShapes[static_cast<size_t>(i)].get());
}

// The most recently selected id that still resolves to a shape.
TCadShape* TCadModel::LetzteAusgewaehlte() const {
  const auto& ids = Auswahl.Ids();
  for (auto it = ids.rbegin(); it != ids.rend(); ++it)
    if (TCadShape* s = KnotenMitId(*it)) return s;
  return nullptr;
}

namespace {

// The selected shapes of a model, the most recently selected first.
template <class Shape, class Model>
std::vector<Shape*> Ausgewaehlte(Model& m) {
  std::vector<Shape*> r;
  const auto& ids = m.Auswahl.Ids();
  for (auto it = ids.rbegin(); it != ids.rend(); ++it)
    if (Shape* s = m.GetNodeById(*it)) r.push_back(s);
  return r;
}

}  // namespace

std::vector<const TCadShape*> TCadModel::Selection() const {
  return Ausgewaehlte<const TCadShape>(*this);
}

std::vector<TCadShape*> TCadModel::Selection() {
  return Ausgewaehlte<TCadShape>(*this);
}

// Example: A then B selected. The snapshot is B, A; B goes to index 1, then A goes to index 1 and
// pushes B to 2. The result is A, B after the first shape, and the selection is cleared.
void TCadModel::SelectedNachHintenSetzen() {
  std::vector<TCadShape*> sel = Selection();
  // Taken from the most recent: each goes to index 1, so the first selected
  // ends up first after the root.
  for (TCadShape* s : sel) Move(IndexOf(s), 1);
  Auswahl.Leeren();
}

// With flag false only the most recently selected shape is handled.
template <class F>
void TCadModel::ForSelection(bool flag, F&& f) {
  // Linking does not change the selection, so a snapshot of it is safe.
  for (TCadShape* n : Selection()) {
    f(n);
    if (!flag) break;
  }
}

// ---------------------------------------------------------- connection rules

namespace {

constexpr int kMaxRuleDepth = 10000;  // guards the connector recursion

bool NodeRule(const TCadShape* p, const TCadShape* n, int depth);

// The connector rule: a connector that already has upstream shapes may only
// go where everything flowing into it may go.
template <class Rule>
bool WithConnectorRule(const TCadShape* p, const TCadShape* n, int depth, Rule rule) {
  if (depth > kMaxRuleDepth) return false;
  if (n->IsConnector() && n->Count() > 0) {
    for (const TCadShape* u : n->Zufluesse())
      if (!WithConnectorRule(p, u, depth + 1, rule)) return false;
    return true;
  }
  return rule(p, n, depth);
}

// A null target accepts anything. A kind marked Durchlaessig passes the question on to its own
// parent, one that takes all accepts any element kind, and otherwise the kind's list decides.
// Flowchart graphic shapes accept only each other.
bool NodeBase(const TCadShape* p, const TCadShape* n, int depth) {
  if (!p) return true;
  if (depth > kMaxRuleDepth) return false;
  if (const TShapeArt* t = p->Art()) {
    if (t->Durchlaessig) return NodeRule(p->Parent(), n, depth + 1);
    if (t->NimmtAlle) return n->IsM3Shape();
    return n->Art() && t->Zufluesse.Enthaelt(n->Art()->Art);
  }
  const std::string& t = p->Typ();
  if (In(t, {"REC", "RRE", "CIR", "YON", "RAU", "DOT"}))
    return In(n->Typ(), {"REC", "RRE", "CIR", "YON", "RAU", "DOT"});
  return false;
}

bool NodeRule(const TCadShape* p, const TCadShape* n, int depth) {
  return WithConnectorRule(p, n, depth, NodeBase);
}

bool AbsRule(const TCadShape* p, const TCadShape* n, int depth);

// For an overflow, the target kind must take overflows and n's kind must have one. Graphic
// flowchart shapes take overflows only from "YON".
bool AbsBase(const TCadShape* p, const TCadShape* n, int depth) {
  if (!p) return true;
  if (depth > kMaxRuleDepth) return false;
  if (const TShapeArt* t = p->Art()) {
    if (t->Durchlaessig) return AbsRule(p->Parent(), n, depth + 1);
    return t->NimmtUeberlauf && n->Art() && n->Art()->HatKUE;
  }
  if (In(p->Typ(), {"REC", "RRE", "CIR", "YON", "RAU", "DOT"})) return n->Typ() == "YON";
  return false;
}

bool AbsRule(const TCadShape* p, const TCadShape* n, int depth) {
  return WithConnectorRule(p, n, depth, AbsBase);
}

}  // namespace

// A null shape is refused; the depth count starts at 0.
bool TCadModel::IsNodeAllowed(const TCadShape* p, const TCadShape* n) const {
  return n && NodeRule(p, n, 0);
}

bool TCadModel::IsAbsAllowed(const TCadShape* p, const TCadShape* n) const {
  return n && AbsRule(p, n, 0);
}

// ------------------------------------------------------- linking the selection

// Refused links give a message only for a link to the shape itself or to
// one of its own predecessors; the rules refuse the rest silently here (the
// editor asks PruefeVerbindung for the reason).
void TCadModel::SelectedVerbinden(TVerbindeModus modus, TCadShape* p, bool flag) {
  if (!p) return;
  ForSelection(flag, [&](TCadShape* n) {
    const TVerbindungsUrteil u = PruefeVerbindung(*this, modus, *n, *p);
    if (u.Erlaubt)
      SetzeLink(*n, *p, u.Modus);
    else if (u.MitMeldung)
      Meldung(u.Grund);
  });
}

void TCadModel::SelectedSetParent(TCadShape* p) {
  SelectedVerbinden(TVerbindeModus::Parent, p, true);
}

void TCadModel::SelectedSetKUE(TCadShape* p, bool flag) {
  SelectedVerbinden(TVerbindeModus::KUE, p, flag);
}

void TCadModel::SelectedSetBUE(TCadShape* p, bool flag) {
  SelectedVerbinden(TVerbindeModus::BUE, p, flag);
}

// Only catchments are linked, without any rule check, and null p releases their GEW.
void TCadModel::SelectedSetGEW(TCadShape* p, bool flag) {
  ForSelection(flag, [&](TCadShape* n) {
    if (n->IsEinzugsgebiet()) n->SetGEW(p);
  });
}

// The REG link of a catchment is stored in its KUE slot.
void TCadModel::SelectedSetREG(TCadShape* p, bool flag) {
  ForSelection(flag, [&](TCadShape* n) {
    if (n->IsEinzugsgebiet()) n->SetKUE(p);
  });
}

// Shapes already on the root are skipped; all others are hung on the root.
void TCadModel::SelectedLoeseAbfluss() {
  TCadShape* root = Root();
  ForSelection(true, [&](TCadShape* n) {
    if (n->Parent() != root) n->SetParent(root);
  });
}

void TCadModel::SelectedLoeseZufluesse() {
  ForSelection(true, [](TCadShape* n) { n->LoeseZufluesse(); });
}
void TCadModel::SelectedLoeseKUE() {
  ForSelection(true, [](TCadShape* n) { n->LoeseKUE(); });
}
void TCadModel::SelectedLoeseGEW() {
  ForSelection(true, [](TCadShape* n) { n->LoeseGEW(); });
}
void TCadModel::SelectedDeleteAllEdges() {
  ForSelection(true, [](TCadShape* n) { n->DeleteAllEdges(); });
}

// ------------------------------------------------------------------ deleting

void TCadModel::DeleteShape(TCadShape* p) {
  // The root is never deleted. The callback runs before unlinking, so it still sees the shape's
  // links. DeleteAllEdges leaves the shape on the root, and SetParent(nullptr) takes it off again;
  // the discarded unique_ptr from Remove destroys the shape.
  if (!p || p == Root()) return;
  if (VorDemLoeschen) VorDemLoeschen(*p);
  p->DeleteAllEdges();
  p->SetParent(nullptr);  // off the root's upstream list
  Remove(p);
}

void TCadModel::SelectedDelete() {
  // Works on a snapshot: each Remove also deselects the shape.
  for (TCadShape* s : Selection()) DeleteShape(s);
}

}  // namespace t21
