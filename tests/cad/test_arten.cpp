// A new network shape takes its look from its kind: brush, box, caption
// place and visibility, as the drawing has always made them.
#include <gtest/gtest.h>

#include "cad/shape.h"

using namespace t21;

TEST(Konstruktion, NetzFormenNachIhrerArt) {
  constexpr int kKlar = -1;
  const struct {
    const char* typ;
    int pinsel;  // brush colour when solid, kKlar for a clear brush
    double breite, hoehe;
    int textpos;
  } faelle[] = {
      {"NET", kKlar, 0, 0, 12},      {"KEM", 0x00FFFF, 50, 50, 12}, {"KES", 0x0000FF, 50, 50, 12},
      {"KER", 0xF0CAA6, 50, 50, 12}, {"AEO", 0x008000, 50, 50, 12}, {"RU", 0x00FFFF, 50, 50, 12},
      {"RUB", 0x00FFFF, 70, 50, 12}, {"RKB", 0xF0CAA6, 70, 50, 12}, {"OMA", 0x008000, 70, 50, 12},
      {"KLG", 0x008000, 50, 50, 12}, {"EST", 0xF0CAA6, 50, 20, 12}, {"CON", kKlar, 12, 12, 0},
      {"REG", 0xFFFFFF, 50, 50, 12}, {"AEK", 0xFFFF00, 50, 50, 12}, {"VFL", 0xFFFF00, 50, 50, 12},
      {"VBE", 0xFFFF00, 50, 50, 12}, {"VMU", 0xFFFF00, 50, 50, 12}, {"VRI", 0xFFFF00, 50, 50, 12},
      {"VSC", 0xFFFF00, 50, 50, 12},
  };
  ASSERT_EQ(std::size(faelle), kArtenAnzahl);
  for (const auto& f : faelle) {
    const TCadShape s{f.typ};
    SCOPED_TRACE(f.typ);
    ASSERT_TRUE(s.IsM3Shape());
    EXPECT_EQ(s.Art()->Code, f.typ);
    if (f.pinsel == kKlar) {
      EXPECT_EQ(s.Brush.Style, 1);
    } else {
      EXPECT_EQ(s.Brush.Style, 0);
      EXPECT_EQ(s.Brush.Color, f.pinsel);
    }
    EXPECT_EQ(s.X2, f.breite);
    EXPECT_EQ(s.Y2, f.hoehe);
    EXPECT_EQ(s.TextPos, f.textpos);
    EXPECT_EQ(s.Ausrichtung, 9);
    EXPECT_EQ(s.Visible, !s.Ist(TElementTyp::NET));
  }
  // An older code names no shape of its own.
  EXPECT_FALSE(IsRegisteredShapeType("KEZ"));
  EXPECT_EQ(RegisteredShapeType("kem"), "KEM");
}
