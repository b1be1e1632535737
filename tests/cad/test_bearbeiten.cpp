/*
 * Checks the editing operations on a network model: name checks and suggestions, which shapes may
 * be created, linking the selection to a target in each mode, splitting a link with a connector,
 * moving, snapping and aligning, polyline points, rubber band and handle dragging, and copy and
 * paste. Each test builds shapes in the fixture's model, sets the selection with Waehle, calls the
 * function under test and checks positions, names, links and returned reason texts. Modell
 * collects the messages the model would show, so a test can tell a message that was shown from a
 * reason that was only returned.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cad/bearbeiten.h"
#include "model/network.h"

using namespace t21;

namespace {

// A network model with the messages it would show.
class Modell : public TM3Model {
 public:
  // Every text the model would show, in call order. The linking tests require it to stay empty
  // when a refusal must come back in the result instead.
  std::vector<std::string> Meldungen;
  // Appends rather than shows, so back() is always the latest message.
  void Meldung(const std::string& t) override { Meldungen.push_back(t); }
};

// Each test gets a fresh model and view, so names and links never carry over between tests.
class Bearbeiten : public ::testing::Test {
 protected:
  Modell m;
  TAnsicht v;  // zoom 0.9, origin (-10, -10)

  // With zoom 1 and origin 0, a screen offset of n pixels moves a shape n paper units. The moving
  // tests depend on this: a screen y of -7 adds 7 on paper.
  Bearbeiten() {
    v.Zoom = 1;
    v.OrgX = v.OrgY = 0;
    v.Width = 800;
    v.Height = 600;
  }
  // Creates a shape at (x, y) in the fixture's model and returns the model's pointer to it.
  TCadShape* Neu(const char* typ, const char* name, double x = 0, double y = 0) {
    return m.CreateShape(typ, name, x, y);
  }
  // Clears the whole selection first, so only the listed shapes are selected afterwards.
  void Waehle(std::initializer_list<TCadShape*> s) {
    m.SelectAll(false);
    for (TCadShape* x : s) m.SetSelected(x);
  }
};

// ------------------------------------------------------------------ names

TEST_F(Bearbeiten, NamenPruefenUeberAlleShapesOhneGrossKlein) {
  // One network shape and one graphic shape, so the duplicate checks cover both kinds.
  Neu("KEM", "Netz A");
  Neu("REC", "Kasten");  // graphic shapes are not in the element list
  // An empty expected message means the name is accepted.
  struct Fall {
    const char* name;
    const char* meldung;
  } faelle[] = {
      {"  ", "Sie müssen eine Elementbezeichnung eingeben!"},
      {"netz a", "Ein Element mit diesem Namen existiert bereits!"},
      {"KASTEN", "Ein Element mit diesem Namen existiert bereits!"},
      {"~x", "Der Element-Name darf nicht mit dem Zeichen \"~\" beginnen!"},
      {"0123456789012345678901234567890", ""},
      {"01234567890123456789012345678901",
       "Die Länge des Element-Namens ist auf 31 Zeichen begrenzt!"},
      {"  Neu  ", ""},
      {"ÄÖÜäöüßÄÖÜäöüßÄÖÜäöüßÄÖÜäöüßÄÖÜ", ""},  // 31 characters, 62 bytes
  };
  // In the table, a name of blanks counts as empty, and "netz a" and "KASTEN" clash without regard
  // to case. 31 characters pass while 32 are refused, and surrounding blanks do not block
  // acceptance. The umlaut line is 62 bytes but 31 characters, so the limit counts characters.
  for (const Fall& f : faelle) EXPECT_EQ(PruefeName(m, f.name), f.meldung) << f.name;
  // Umlauts fold like the element list folds them.
  Neu("KEM", "Über");
  // "über" clashes with "Über", so case folding also covers umlauts.
  EXPECT_NE(PruefeName(m, "über"), "");
  // Renaming a shape to its own name in another case is fine.
  EXPECT_EQ(PruefeName(m, "NETZ A", m.GetNode("Netz A")), "");
}

// A suggestion is the base in upper case plus the first free ".n", where any shape of any kind can
// hold a name, compared without case.
TEST_F(Bearbeiten, VorschlaegeSindFreiOhneGrossKleinUndHoechstens31Zeichen) {
  Neu("KEM", "kem.1");
  // "kem.1" already blocks "KEM.1", so the first free number is 2.
  EXPECT_EQ(NamensVorschlag(m, "KEM"), "KEM.2");
  Neu("REC", "KEM.2");  // a graphic shape takes the name as well
  // The graphic shape named "KEM.2" moves the suggestion on to 3.
  EXPECT_EQ(NamensVorschlag(m, "KEM"), "KEM.3");
  const std::string lang(31, 'x');
  const std::string v1 = NamensVorschlag(m, lang);
  // 31 characters plus ".1" would be 33, so the base is cut to 29 and the suggestion is exactly
  // 31, which PruefeName accepts.
  EXPECT_EQ(v1, std::string(29, 'x') + ".1");
  EXPECT_EQ(PruefeName(m, v1), "");
  // A free name comes back unchanged. A taken one gets ".1" appended to the whole name, so "KEM.1"
  // gives "KEM.1.1", not "KEM.2".
  EXPECT_EQ(FreierName(m, "frei"), "frei");
  EXPECT_EQ(FreierName(m, "KEM.1"), "KEM.1.1");
  // Multi-byte characters are cut at a character boundary.
  const std::string umlaute = "ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ";
  // 31 two-byte umlauts: the result still has 31 characters and ends in ".1", so 29 whole umlauts
  // are kept.
  const std::string v2 = NamensVorschlag(m, umlaute);
  EXPECT_EQ(Zeichenzahl(v2), 31u);
  EXPECT_EQ(v2.substr(v2.size() - 2), ".1");
}

// The fixture's TM3Model already has its root, so a second NET is refused and the optional message
// pointer receives the reason. A fresh TCadModel has no root yet.
TEST_F(Bearbeiten, DieWurzelGibtEsNurEinmal) {
  std::string meldung;
  EXPECT_FALSE(KannErzeugen(m, "NET", &meldung));
  EXPECT_EQ(meldung, kMeldungZweiteWurzel);
  EXPECT_TRUE(KannErzeugen(m, "KEM"));
  EXPECT_TRUE(KannErzeugen(m, "DIM"));
  // An unregistered type cannot be created at all.
  EXPECT_FALSE(KannErzeugen(m, "XYZ"));
  TCadModel leer;
  EXPECT_TRUE(KannErzeugen(leer, "NET"));
}

// ---------------------------------------------------------------- linking

TEST_F(Bearbeiten, VerbindungsregelnDerModi) {
  // Each case gets its own model, so no link from an earlier case can affect the rules checked in
  // a later one.
  struct Fall {
    const char* quelle;
    const char* ziel;
    TVerbindeModus modus;
    bool verbunden;
  } faelle[] = {
      {"KEM", "RUB", TVerbindeModus::Parent, true},  {"KEM", "EST", TVerbindeModus::Parent, false},
      {"KER", "EST", TVerbindeModus::Parent, true},  {"AEK", "VFL", TVerbindeModus::Parent, true},
      {"KEM", "VFL", TVerbindeModus::Parent, false}, {"RUB", "EST", TVerbindeModus::KUE, true},
      {"KEM", "EST", TVerbindeModus::KUE, false},    {"RUB", "REG", TVerbindeModus::KUE, false},
      {"RUB", "EST", TVerbindeModus::BUE, true},     {"RU", "EST", TVerbindeModus::BUE, false},
      {"KEM", "EST", TVerbindeModus::GEW, true},     {"KEM", "RUB", TVerbindeModus::GEW, false},
      {"KEM", "CON", TVerbindeModus::GEW, false},    {"KEM", "REG", TVerbindeModus::REG, true},
      {"KEM", "EST", TVerbindeModus::REG, false},    {"KES", "KEM", TVerbindeModus::REG, false},
      {"RUB", "EST", TVerbindeModus::GEW, false},    {"REC", "RAU", TVerbindeModus::Parent, true},
  };
  for (const Fall& f : faelle) {
    Modell mm;
    TCadShape* q = mm.CreateShape(f.quelle, "Q", 0, 0);
    TCadShape* z = mm.CreateShape(f.ziel, "Z", 100, 0);
    mm.SetSelected(q);
    // Links every selected shape to z in the given mode. Verbunden counts the shapes linked, and
    // Grund holds the refusal text.
    const TVerbindenErgebnis r = Verbinde(mm, f.modus, z);
    // Only Parent, KUE and GEW are read. A BUE link shows up through GEW, just as the splitting
    // test reads a GEW link back through BUE().
    const bool drin = q->Parent() == z || q->KUE() == z || q->GEW() == z;
    EXPECT_EQ(drin, f.verbunden) << f.quelle << " -> " << f.ziel << " " << int(f.modus);
    // Each case selects one shape, so the count is 1 or 0.
    EXPECT_EQ(r.Verbunden, f.verbunden ? 1 : 0);
    // Every refusal has its reason, and none goes to a message box.
    EXPECT_EQ(r.Grund.empty(), f.verbunden) << f.quelle << " -> " << f.ziel << ": " << r.Grund;
    // Refusals travel only in Grund; the model shows nothing.
    EXPECT_TRUE(mm.Meldungen.empty());
  }
}

// With several shapes selected, those that do not fit the mode are skipped. Their reason is
// returned only when nothing was linked at all, or when the refusal is a real rule violation, as
// in the last case.
TEST_F(Bearbeiten, EineAuswahlNenntIhreAblehnungenUndUebergehtWasNichtPasst) {
  TCadShape* a = Neu("KEM", "A");
  TCadShape* b = Neu("RUB", "B");
  TCadShape* e = Neu("EST", "E");
  // The tank's overflow is linked; the catchment has none and is passed
  // over without a word.
  Waehle({a, b});
  // In KUE mode the RUB links to E. The KEM has no overflow, but Grund stays empty because another
  // shape was linked.
  TVerbindenErgebnis r = Verbinde(m, TVerbindeModus::KUE, e);
  EXPECT_EQ(r.Verbunden, 1);
  EXPECT_EQ(r.Grund, "");
  EXPECT_EQ(b->KUE(), e);
  // Nothing linked: the shape passed over says why.
  Waehle({a});
  // The KEM alone links nothing, so its reason is returned.
  r = Verbinde(m, TVerbindeModus::KUE, e);
  EXPECT_EQ(r.Verbunden, 0);
  EXPECT_NE(r.Grund.find("hat keinen Klärüberlauf"), std::string::npos) << r.Grund;
  // A refusal is named although another shape was linked.
  TCadShape* k = Neu("KLG", "K");
  Waehle({a, b});
  // Both the KEM and the RUB may drain into the KLG, so the count is 2.
  r = Verbinde(m, TVerbindeModus::Parent, k);
  EXPECT_EQ(r.Verbunden, 2);
  Waehle({a, k});
  // The KLG links to E, but the KEM may not. Its reason comes back even though the count is 1.
  r = Verbinde(m, TVerbindeModus::Parent, e);
  EXPECT_EQ(r.Verbunden, 1);  // the plant
  EXPECT_EQ(r.Grund.rfind("Der Abfluss eines Mischwassernetzes", 0), 0u) << r.Grund;
}

// Verbinde returns the self-link and upstream refusals in Grund, while SelectedSetParent shows the
// same text through Meldung.
TEST_F(Bearbeiten, SelbstUndVorgaengerGebenIhreMeldung) {
  TCadShape* a = Neu("KEM", "A");
  TCadShape* b = Neu("RUB", "B");
  Waehle({a});
  // A now drains into B, which makes A a predecessor of B.
  Verbinde(m, TVerbindeModus::Parent, b);
  ASSERT_EQ(a->Parent(), b);
  Waehle({b});
  EXPECT_EQ(Verbinde(m, TVerbindeModus::Parent, b).Grund,
            "Element B kann nicht mit sich selbst verbunden werden.");
  EXPECT_EQ(Verbinde(m, TVerbindeModus::Parent, a).Grund,
            "Element B kann nicht mit eigenem Vorgänger Element A verbunden werden.");
  // The selection's own link operation shows these two in a message.
  m.SelectedSetParent(a);
  EXPECT_EQ(m.Meldungen.back(),
            "Element B kann nicht mit eigenem Vorgänger Element A verbunden werden.");
  // The refused link leaves B under the root.
  EXPECT_EQ(b->Parent(), m.Root());
}

// -------------------------------------------------------------- splitting

TEST_F(Bearbeiten, TeilenBenenntDenConnectorMitDerErstenFreienNummer) {
  // CON.1 and a graphic "con.3" already exist. The first split therefore takes number 2, and the
  // next one skips 3, which is taken without regard to case, and takes 4.
  TCadShape* a = Neu("KEM", "A", 0, 0);
  TCadShape* b = Neu("RUB", "B", 200, 0);
  Neu("CON", "CON.1", 500, 500);
  Neu("REC", "con.3", 600, 500);  // any shape, any case
  a->SetParent(b);
  // Sender 1 is A's Parent link. The connector is inserted between A and B, returned and selected.
  TCadShape* c = TeileLink(*a, 1, v);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Name, "CON.2");
  EXPECT_EQ(a->Parent(), c);
  EXPECT_EQ(c->Parent(), b);
  EXPECT_TRUE(m.IsSelected(c));
  EXPECT_NE(m.Liste.Find("CON.2"), nullptr);  // an element with its connector
  // The connector lies centred on the line between the docks.
  const TPixel von = DockAb(*a, v), bis = DockZu(*b, v);
  // The tolerance of just over one unit allows for rounding when converting from pixels to paper.
  EXPECT_NEAR(c->HMiddle(), v.PaperX((von.X + bis.X) / 2.0), 1.01);
  // The next split takes the next free number.
  TCadShape* c2 = TeileLink(*a, 1, v);
  ASSERT_NE(c2, nullptr);
  EXPECT_EQ(c2->Name, "CON.4");
}

// On a KEM, senders 5 and 2 address the rain gauge link and senders 3 and 4 the water link. Both
// kinds are refused with their own message, and the shape count and links stay as they were.
TEST_F(Bearbeiten, RegenschreiberUndGewaesserWerdenNieGeteilt) {
  TCadShape* a = Neu("KEM", "A");
  TCadShape* r = Neu("REG", "R", 0, 200);
  TCadShape* e = Neu("EST", "E", 300, 0);
  Waehle({a});
  ASSERT_EQ(Verbinde(m, TVerbindeModus::REG, r).Verbunden, 1);
  ASSERT_EQ(Verbinde(m, TVerbindeModus::GEW, e).Verbunden, 1);
  const int vorher = m.Count();
  for (int sender : {5, 2}) {
    std::string meldung;
    EXPECT_EQ(TeileLink(*a, sender, v, &meldung), nullptr);
    EXPECT_EQ(meldung, kMeldungKeinRegenschreiberTeilen);
  }
  for (int sender : {3, 4}) {
    std::string meldung;
    EXPECT_EQ(TeileLink(*a, sender, v, &meldung), nullptr);
    EXPECT_EQ(meldung, kMeldungKeinGewaesserTeilen);
  }
  EXPECT_EQ(m.Count(), vorher);
  EXPECT_EQ(a->REG(), r);
  EXPECT_EQ(a->GEW(), e);
  // A structure's overflows are split as usual.
  TCadShape* b = Neu("RUB", "B");
  b->SetKUE(e);
  b->SetGEW(e);
  ASSERT_NE(TeileLink(*b, 2, v), nullptr);
  ASSERT_NE(TeileLink(*b, 4, v), nullptr);
  EXPECT_TRUE(b->KUE()->IsConnector());
  EXPECT_TRUE(b->BUE()->IsConnector());
  // No link: nothing.
  EXPECT_EQ(TeileLink(*r, 1, v), nullptr);
}

// ----------------------------------------------------------------- moving

TEST_F(Bearbeiten, VerschiebenBewegtDieGanzeFigur) {
  // Moving must shift every point a shape carries: all polyline vertices, and the arc's extra
  // points X3/Y3 and X4/Y4. The X3 of RRE is a corner radius, which must stay as it is.
  TCadShape* pol = Neu("POL", "P", 10, 10);
  pol->Koordinaten = {{10, 10}, {50, 10}, {50, 80}};
  TCadShape* arc = Neu("Arc", "B", 0, 0);
  arc->X3 = 50;
  arc->Y3 = 25;
  arc->X4 = 25;
  arc->Y4 = 50;
  TCadShape* rre = Neu("RRE", "R", 0, 0);
  Waehle({pol, arc, rre});
  // Worked example: the vertex (10,10) becomes (15,17), and the arc's X3 50 becomes 55 and its Y4
  // 50 becomes 57.
  BewegeAuswahl(m, v, 5, -7);  // 5 right, 7 up on screen
  EXPECT_EQ(pol->Koordinaten[0], (TPunkt{15, 17}));
  EXPECT_EQ(pol->Koordinaten[2], (TPunkt{55, 87}));
  EXPECT_EQ(arc->X3, 55);
  EXPECT_EQ(arc->Y4, 57);
  EXPECT_EQ(rre->X3, 15);  // corner radii are no points
  EXPECT_EQ(rre->X1, 5);
  EXPECT_EQ(rre->Y2, 57);
}

// Moving the selected E together with its inflows also moves B and, through B, A. B appears twice
// in E's list but moves 10 only once, while F and the root stay where they are.
TEST_F(Bearbeiten, VerschiebenMitZufluessenBewegtJedenEinmal) {
  TCadShape* a = Neu("KEM", "A");
  TCadShape* b = Neu("RUB", "B", 100, 0);
  TCadShape* e = Neu("EST", "E", 200, 0);
  a->SetParent(b);
  b->SetParent(e);
  b->SetKUE(e);  // B stands twice in E's list
  TCadShape* frei = Neu("KEM", "F", 400, 0);
  Waehle({e});
  BewegeAuswahlMitZufluessen(m, v, 10, 0);
  EXPECT_EQ(a->X1, 10);
  EXPECT_EQ(b->X1, 110);
  EXPECT_EQ(e->X1, 210);
  EXPECT_EQ(frei->X1, 400);
  EXPECT_EQ(m.Root()->X1, 0);
}

// The anchor is rounded to the nearest multiple of the spacing: 23 becomes 20 and 36 becomes 40.
// The far corner follows, keeping the 70 by 50 size (20+70=90, 40+50=90).
TEST_F(Bearbeiten, AmRasterRundetDenAnkerUndBehaeltDieGroesse) {
  TCadShape* s = Neu("RUB", "B", 23, 36);
  AmRaster(*s, 10);
  EXPECT_EQ(s->X1, 20);
  EXPECT_EQ(s->Y1, 40);
  EXPECT_EQ(s->X2, 90);
  EXPECT_EQ(s->Y2, 90);
  AmRaster(*s, 0);  // refused spacing: unchanged
  EXPECT_EQ(s->X1, 20);
}

// B is moved onto A's edge, centre or the grid, and its size is kept in every case. In the
// AmRaster row on a grid of 20, B's 300 stays and its 7 rounds to 0.
TEST_F(Bearbeiten, AusrichtenNachDerTabelle) {
  struct Fall {
    THorizontal h;
    TVertikal v;
    double x1, y1;  // of the second shape afterwards
  } faelle[] = {
      {THorizontal::Oben, TVertikal::Keine, 300, 50},       // Y2 = 100, height 50
      {THorizontal::Unten, TVertikal::Keine, 300, 50},      // Y1 = 50
      {THorizontal::Zentriert, TVertikal::Keine, 300, 50},  // both 50 high
      {THorizontal::Keine, TVertikal::Links, 10, 7},
      {THorizontal::Keine, TVertikal::Rechts, 10, 7},  // X2 = 80 = 10 + 70, width 70
      {THorizontal::Keine, TVertikal::Mittig, 10, 7},
      {THorizontal::AmRaster, TVertikal::AmRaster, 300, 0},
  };
  for (const Fall& f : faelle) {
    Modell mm;
    TCadShape* a = mm.CreateShape("RUB", "A", 10, 50);  // 70 x 50
    TCadShape* b = mm.CreateShape("RUB", "B", 300, 7);  // 70 x 50
    mm.SetSelected(a);
    mm.SetSelected(b);
    // The last argument is the grid spacing, used only by the AmRaster case.
    ASSERT_TRUE(Ausrichten(mm, f.h, f.v, 20));
    EXPECT_EQ(b->X1, f.x1) << int(f.h) << int(f.v);
    EXPECT_EQ(b->Y1, f.y1) << int(f.h) << int(f.v);
    EXPECT_EQ(b->X2 - b->X1, 70);
    EXPECT_EQ(b->Y2 - b->Y1, 50);
  }
  // A polyline moves with all its vertices.
  Modell mm;
  // P's lowest vertex has y 0 while the box starts at y 100. Aligning shifts every vertex by 100:
  // (25,30) becomes (25,130).
  TCadShape* a = mm.CreateShape("REC", "A", 0, 100);
  TCadShape* p = mm.CreateShape("POL", "P", 0, 0);
  p->Koordinaten = {{5, 0}, {25, 30}};
  mm.SetSelected(a);
  mm.SetSelected(p);
  ASSERT_TRUE(Ausrichten(mm, THorizontal::Unten, TVertikal::Keine, 10));
  EXPECT_EQ(p->Koordinaten[0], (TPunkt{5, 100}));
  EXPECT_EQ(p->Koordinaten[1], (TPunkt{25, 130}));
  // Fewer than two: refused.
  mm.Deselect(p);
  // With one shape selected there is nothing to align to, so false is returned.
  EXPECT_FALSE(Ausrichten(mm, THorizontal::Unten, TVertikal::Keine, 10));
}

// --------------------------------------------------------------- polylines

TEST_F(Bearbeiten, PunktEinfuegenTrifftAuchSenkrechteUndWaagerechteStrecken) {
  // The point is inserted after the segment it lies within the tolerance of, and its index is
  // returned. The point (98,50) is 2 away from the vertical segment at x 100, and a point near no
  // segment is appended at index 4.
  struct Fall {
    TPunkt p;
    int index;
  } faelle[] = {
      {{50, 2}, 1},     // on the horizontal first segment
      {{98, 50}, 2},    // beside the vertical second segment
      {{150, 150}, 3},  // on the diagonal third segment
      {{500, 500}, 4},  // near none: appended
  };
  for (const Fall& f : faelle) {
    TCadShape* s = Neu("POL", "P");
    s->Koordinaten = {{0, 0}, {100, 0}, {100, 100}, {200, 200}};
    EXPECT_EQ(PunktEinfuegen(*s, f.p, 6), f.index) << f.p.X << "," << f.p.Y;
    EXPECT_EQ(s->Koordinaten[static_cast<size_t>(f.index)], f.p);
    EXPECT_EQ(s->Koordinaten.size(), 5u);
    // Deleting P each round lets the next case reuse the name "P".
    m.DeleteShape(s);
  }
}

// ------------------------------------------------------------ rubber band

TEST_F(Bearbeiten, GummibandMitMindestgroesse) {
  // A 5 by 5 drag from (105,205) back to (100,200) becomes a 20 by 20 box from its upper-left
  // corner when the minimum is on. The two flags report that the drag went left and up. Without
  // the minimum the box keeps its 5 by 5, and a 50 by 60 drag already exceeds the minimum.
  const TGummiband g = Gummiband({105, 205}, {100, 200}, true);
  EXPECT_EQ(g.Rect, (TPixelRect{100, 200, 120, 220}));
  EXPECT_TRUE(g.NachLinks);
  EXPECT_TRUE(g.NachOben);
  EXPECT_EQ(Gummiband({100, 200}, {105, 205}, false).Rect, (TPixelRect{100, 200, 105, 205}));
  EXPECT_EQ(Gummiband({0, 0}, {50, 60}, true).Rect, (TPixelRect{0, 0, 50, 60}));
  EXPECT_TRUE(IstGummibandTyp("DIM"));
  EXPECT_FALSE(IstGummibandTyp("KEM"));
}

// Handle 3 drags X2 from 150 to 80, past X1 = 100. The edges swap, and the returned handle 9 is
// the one now held, so a further -10 moves X1 from 80 to 70. Likewise handle 6 takes Y2 from 150
// to 90, below Y1 = 100, so the edges swap and the handle becomes 12.
TEST_F(Bearbeiten, RechterGriffUeberDieLinkeKanteKlapptUm) {
  TCadShape* r = Neu("REC", "R", 100, 100);  // 50 x 50
  int griff = ZieheGriff(*r, 3, -70, 0);     // X2 from 150 to 80
  EXPECT_EQ(griff, 9);
  EXPECT_EQ(r->X1, 80);
  EXPECT_EQ(r->X2, 100);
  griff = ZieheGriff(*r, griff, -10, 0);  // continues with the left edge
  EXPECT_EQ(r->X1, 70);
  griff = ZieheGriff(*r, 6, 0, -60);  // upper edge below the lower one
  EXPECT_EQ(griff, 12);
  EXPECT_EQ(r->Y1, 90);
  EXPECT_EQ(r->Y2, 100);
  EXPECT_TRUE(HatKastenGriffe(*r));
  EXPECT_FALSE(HatKastenGriffe(*Neu("LIN", "L")));
  EXPECT_FALSE(HatKastenGriffe(*Neu("IMP", "I")));
}

// ------------------------------------------------------------ clipboard

class Ablage : public Bearbeiten {
 protected:
  // The clipboard keeps its shapes in a model of its own built by the first function. The second
  // copies element data such as Memo when the target shape belongs to a TM3Model; otherwise the
  // dynamic_cast yields null and nothing is copied.
  TZwischenablage ablage{[] { return std::make_unique<TM3Model>(); },
                         [](const TCadShape& von, TCadShape& nach) {
                           TM3Model* z = dynamic_cast<TM3Model*>(nach.Model());
                           if (z) z->CopyShape(&von, &nach);
                         }};
};

// Each paste names its copies with the next free ".n", keeps their position, hangs them under the
// root and enters them in Liste. Only the latest paste is left selected.
TEST_F(Ablage, ZweimalEinfuegenGibtPunktEinsUndPunktZwei) {
  TCadShape* a = Neu("KEM", "A", 40, 60);
  TM3Model::ElementOf(a)->Memo = {"Notiz"};
  Waehle({a});
  // Kopieren returns the number of shapes copied.
  ASSERT_EQ(ablage.Kopieren(m), 1);
  const auto eins = ablage.Einfuegen(m);
  const auto zwei = ablage.Einfuegen(m);
  ASSERT_EQ(eins.size(), 1u);
  ASSERT_EQ(zwei.size(), 1u);
  EXPECT_EQ(eins[0]->Name, "A.1");
  EXPECT_EQ(zwei[0]->Name, "A.2");
  for (TCadShape* s : {eins[0], zwei[0]}) {
    EXPECT_EQ(s->X1, 40);
    EXPECT_EQ(s->Y1, 60);
    EXPECT_EQ(s->Parent(), m.Root());
    EXPECT_EQ(TM3Model::ElementOf(s)->Memo, std::vector<std::string>{"Notiz"});
    EXPECT_NE(m.Liste.Find(s->Name), nullptr);
  }
  EXPECT_TRUE(m.IsSelected(zwei[0]));
  EXPECT_FALSE(m.IsSelected(eins[0]));
}

// Only links whose both ends are copied are recreated between the copies. A.1 drains into B.1,
// while the links to R and E are dropped and B.1 falls back to the root.
TEST_F(Ablage, NurVerbindungenInnerhalbDerAuswahlKommenMit) {
  TCadShape* a = Neu("KEM", "A");
  TCadShape* b = Neu("RUB", "B");
  TCadShape* e = Neu("EST", "E");
  TCadShape* r = Neu("REG", "R");
  a->SetParent(b);
  a->SetREG(r);
  b->SetParent(e);
  b->SetKUE(e);
  Waehle({a, b});
  ASSERT_EQ(ablage.Kopieren(m), 2);
  const auto neu = ablage.Einfuegen(m);
  ASSERT_EQ(neu.size(), 2u);
  TCadShape* a1 = m.GetNode("A.1");
  TCadShape* b1 = m.GetNode("B.1");
  ASSERT_TRUE(a1 && b1);
  EXPECT_EQ(a1->Parent(), b1);
  EXPECT_EQ(a1->REG(), nullptr);  // the rain gauge was not copied
  EXPECT_EQ(b1->Parent(), m.Root());
  EXPECT_EQ(b1->KUE(), nullptr);
  EXPECT_EQ(a->Parent(), b);  // the sources keep theirs
  EXPECT_EQ(a->REG(), r);
}

// Copying an empty selection returns 0 and keeps what was copied before, so a later paste still
// yields Kasten.1.
TEST_F(Ablage, LeereAuswahlLaesstDieAblageStehen) {
  EXPECT_EQ(ablage.Kopieren(m), 0);
  EXPECT_TRUE(ablage.Leer());
  Waehle({Neu("REC", "Kasten")});
  ASSERT_EQ(ablage.Kopieren(m), 1);
  m.SelectAll(false);
  EXPECT_EQ(ablage.Kopieren(m), 0);
  EXPECT_FALSE(ablage.Leer());
  const auto neu = ablage.Einfuegen(m);
  ASSERT_EQ(neu.size(), 1u);
  EXPECT_EQ(neu[0]->Name, "Kasten.1");
  EXPECT_EQ(neu[0]->Parent(), nullptr);  // graphic shapes hang below nothing
}

}  // namespace
