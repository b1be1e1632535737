// The registry of element kinds: both layers indexed by kind, every code
// found again, each kind's class naming itself by its code, and the sewer
// nets being the kinds of the catchment class.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "model/elementarten.h"
#include "model/elements.h"

namespace t21 {

TEST(Elementarten, EveryKindOnceWithItsClassAndTables) {
  ASSERT_EQ(ShapeArten().size(), kArtenAnzahl);
  ASSERT_EQ(ElementArten().size(), kArtenAnzahl);
  std::set<std::string_view> codes, menue;
  for (size_t i = 0; i < kArtenAnzahl; ++i) {
    const TElementArt& a = ElementArten()[i];
    EXPECT_EQ(static_cast<size_t>(a.Art), i);
    EXPECT_EQ(static_cast<size_t>(ShapeArten()[i].Art), i);
    EXPECT_TRUE(codes.insert(a.Code()).second) << a.Code();
    EXPECT_EQ(ShapeArtVon(a.Code()), &a.Form());
    EXPECT_EQ(ElementArtVon(a.Code()), &a);
    const auto e = a.Erzeuge();
    ASSERT_NE(e, nullptr) << a.Code();
    EXPECT_EQ(e->Typ(), a.Code());
    EXPECT_EQ(ElementArtVon(*e), &a);
    EXPECT_TRUE(IstArt(*e, a.Art));
    EXPECT_FALSE(a.Bezeichnung.empty());
    ASSERT_FALSE(a.Tabellen.empty());
    EXPECT_EQ(a.Tabellen.front(), "CDSHyd");
    if (!a.Tabelle.empty()) {
      EXPECT_NE(std::find(a.Tabellen.begin(), a.Tabellen.end(), a.Tabelle), a.Tabellen.end());
    }
    EXPECT_EQ(IstKanalnetz(a.Art), dynamic_cast<const TKEZ*>(e.get()) != nullptr) << a.Code();
    EXPECT_EQ(a.Menuetext.empty(), a.Menueplatz == 0) << a.Code();
    if (a.Menueplatz) {
      EXPECT_TRUE(menue.insert(a.Menuetext).second);
    }
  }
  // Older codes find the kind they were renamed to, in the model only: the
  // drawing knows no shape of an older code.
  for (const auto& [alt, neu] :
       {std::pair{"KEZ", TElementTyp::KEM}, {"RUE", TElementTyp::RU}, {"EBW", TElementTyp::RUB}}) {
    ASSERT_NE(ElementArtVon(alt), nullptr);
    EXPECT_EQ(ElementArtVon(alt)->Art, neu);
    EXPECT_EQ(ShapeArtVon(alt), nullptr);
  }
  EXPECT_EQ(ElementArtVon("REC"), nullptr);
  EXPECT_EQ(ElementArtVon(""), nullptr);
  EXPECT_EQ(ElementArtVon("kem"), nullptr);
  // A plain element is of no kind.
  const TElement plain;
  EXPECT_EQ(ElementArtVon(plain), nullptr);
  EXPECT_FALSE(IstArt(plain, TElementTyp::NET));
}

}  // namespace t21
