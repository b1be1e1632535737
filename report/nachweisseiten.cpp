/*
 * Lays out and draws the pages of the printed simplified-proof report in inches on any QPainter. A
 * page plan is built first (cover, contents, summary of checks, net plan, then one or two pages
 * per chosen element), and each page is then drawn by its number. TSeite holds the canvas state
 * that every page writer shares: the column set, the alignment, the current line and the lowest
 * text so far. Its row writer Zeile fits each row's texts into their columns. Each page is drawn
 * twice: a measuring run finds how far down it reaches, then a drawing run shrinks the fonts if
 * the page overran the footer, and the footer is drawn last at full size; a table indexed by
 * element kind picks each element's pages and checks.
 */
#include "report/nachweisseiten.h"

#include <QFontMetricsF>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "model/catchments.h"
#include "model/datum.h"
#include "model/discharge.h"
#include "model/elementarten.h"
#include "model/nachweis.h"
#include "model/net.h"
#include "model/plant.h"
#include "model/structures.h"
#include "report/report.h"
#include "report/textlauf.h"

namespace t21 {

// Resolves the shapes to print from the given names, or from the model's print list when no names
// are given. A name equal to the root's name yields the root even when another shape carries that
// name, and kWurzelName yields the root when no shape has it. Names without an element, or naming
// a rain gauge, are skipped and added to unbekannt when it is given. Only when both lists are
// empty are all element shapes except rain gauges returned, in model order.
std::vector<TCadShape*> Druckliste(TM3Model& m, const std::vector<std::string>& namen,
                                   std::vector<std::string>* unbekannt) {
  std::vector<TCadShape*> liste;
  auto nimm = [&](const std::string& name) {
    TCadShape* s = m.Liste.Find(name);
    if (s && NamenGleich(m.Root()->Name, name)) s = m.Root();
    if (!s) s = NamenGleich(name, kWurzelName) ? m.Root() : nullptr;
    if (!s || !TM3Model::ElementOf(s) || s->IsRegenschreiber()) {
      if (unbekannt) unbekannt->push_back(name);
      return;
    }
    liste.push_back(s);
  };
  const std::vector<std::string>& wahl = namen.empty() ? m.PrintList : namen;
  for (const auto& n : wahl) nimm(n);
  // A non-empty choice decides even when none of its names resolved, so the result may then be
  // empty.
  if (!wahl.empty()) return liste;
  for (int i = 0; i < m.Count(); ++i) {
    TCadShape* s = m.GetNode(i);
    if (TM3Model::ElementOf(s) && !s->IsRegenschreiber()) liste.push_back(s);
  }
  return liste;
}

namespace {

std::string F2(double v) {
  return FormatiereBild(v, "###,##0.00");
}
std::string F0(double v) {
  return FormatiereBild(v, "###,###,##0");
}
std::string Urteil(bool eingehalten) {
  return eingehalten ? "eingehalten" : "verletzt";
}
// Heading of rate column i: index 1 gets one decimal and the others none, as the row labels of
// Balken do.
std::string QrKopf(int i) {
  return i == 1 ? FormatiereBild(kQr[1], "0.0") : FormatiereBild(kQr[size_t(i)], "##0");
}

// Layout units per inch of the page: fonts are set and text is measured in
// these, whatever the canvas.
constexpr double kE = 600;
// The letter-size layout fills an A4 page, whose inch across is this much
// narrower than its inch down; letters are set this much wider in layout
// units, so that they keep their shape on paper.
constexpr double kStreckung = (297.0 / 11) / (210.0 / 8.5);
// The rules' right margin; the content ends above the footer.
constexpr double kRechts = 8.0;
// The lowest line page content may reach, just above the footer rule at 10.5. ZeichneSeite shrinks
// a page whose measured text goes below it.
constexpr double kUnten = 10.42;
// Room between two texts of a row.
constexpr double kLuecke = 0.04;

// The page being drawn: canvas, scale, current line and column set. A
// measuring run draws nothing and notes how far down the page reaches.
class TSeite {
 public:
  // Scales the painter so that one layout unit is 1/600 inch in both directions, whatever the
  // device; at 300 dpi one unit is 0.5 device pixels. The scaled transform is kept as the base
  // that Text and Netzplan return to, and the pen is a cosmetic black one. The painter's transform
  // stays changed after construction, so callers wrap each TSeite in save/restore.
  TSeite(QPainter& p, double ppiY, double ppiX, bool messen = false, double massstab = 1)
      : P(p), Messlauf(messen), Massstab(massstab) {
    FBasis = P.transform();
    FBasis.scale(ppiX / kE, ppiY / kE);
    P.setTransform(FBasis);
    P.setPen(QPen(Qt::black, 0));
    SetA();
  }

  QPainter& P;
  const bool Messlauf;
  const double Massstab;  // of fonts and lines
  // Text and Naechste update this even in a measuring run, so after that run it gives the page's
  // depth in inches.
  double yMax = 0;        // the lowest text so far
  // Top of the current row in inches; each row advances it by the height of its font.
  double y = 0.4;
  // Left edges of up to 16 columns in inches; entries a column set does not name are 0.
  std::array<double, 16> sp{};
  // Right-aligned columns end Abstand before the next column's left edge instead of starting at
  // their own.
  std::array<bool, 16> rechts{};
  double Abstand = 0.1;  // between a right-aligned value and the next column
  // The summary sets this for one row so that a violated verdict prints in bold, and resets it to
  // -1 after the row.
  int FettSpalte = -1;   // a column the row writer sets in bold

  // Replaces the whole column set, at most 16 edges, and resets Abstand to 0.1, so a set needing
  // another gap (SetC) changes it afterwards.
  void Setze(std::initializer_list<double> werte) {
    Abstand = 0.1;
    sp.fill(0);
    size_t i = 0;
    for (double w : werte) sp[i++] = w;
  }
  // With column 2 right-aligned, a value ends at 4.2 − 0.1 = 4.1 before the unit at 4.2. With
  // column 6 right-aligned, a second value ends at 7.0 − 0.1 = 6.9.
  void SetA() { Setze({0.7, 2.8, 3.5, 4.2, 4.9, 5.6, 6.6, 7.0, 7.6}); }
  void SetB() { Setze({0.7, 1.7, 2.2, 7.7, 8.0, 10.5}); }
  // The ten rate columns share the width from 2.75 to the right margin 8.0
  // evenly (0.525 each), so that the last value has room as the others do;
  // values end 0.05 before the next column.
  void SetC() {
    // Meaning, symbol and unit take columns 0–2. Column 3 starts at 2.75 and each following column
    // adds 0.525 (2.75 + 10 × 0.525 = 8.0), so column 13 at 8.0 only bounds the last rate column,
    // which ends at 7.95. The entries at 8.7 lie beyond the margin.
    Setze({0.7, 1.7, 2.2, 2.75, 3.275, 3.8, 4.325, 4.85, 5.375, 5.9, 6.425, 6.95, 7.475, 8.0, 8.7,
           8.7});
    Abstand = 0.05;
  }
  // Marks exactly the given columns right-aligned and clears all others. Callers pair it with
  // RechtsAus so that later rows start left-aligned again.
  void Rechts(std::initializer_list<int> spalten) {
    rechts.fill(false);
    for (int s : spalten) rechts[size_t(s)] = true;
  }
  void RechtsAus() { rechts.fill(false); }

  // Font kinds: 1–3 bold italic, 5 Arial Narrow, 6 bold underlined, 7 at three quarters of the
  // size, 8 bold, 9–10 Courier New, 11 italic; any other kind, such as 4, is plain Arial. The size
  // is multiplied by Massstab, the shrink factor of an overfull page, and is passed on together
  // with the 600 layout units per inch.
  void Schrift(int art, double punkte = 8) {
    QString familie = "Arial";
    double pt = punkte;
    bool fett = false, kursiv = false, unter = false;
    switch (art) {
      case 1:
      case 2:
      case 3:
        fett = kursiv = true;
        break;
      case 5:
        familie = "Arial Narrow";
        break;
      case 6:
        fett = unter = true;
        break;
      case 7:
        pt = punkte * 6 / 8;
        break;
      case 8:
        fett = true;
        break;
      case 9:
      case 10:
        familie = "Courier New";
        break;
      case 11:
        kursiv = true;
        break;
      default:
        break;
    }
    P.setFont(t21::Schrift(familie, pt * Massstab, static_cast<int>(kE), fett, kursiv, unter));
  }
  // Width of s in the current font, inches.
  double Breite(const std::string& s) const { return Breite(P.font(), s); }
  // Widths are measured in layout units and widened by kStreckung, because Text stretches the
  // glyphs by that factor. The result is divided by 600 to give inches.
  static double Breite(const QFont& f, const std::string& s) {
    return TextBreite(f, s) * kStreckung / kE;
  }
  // Line height of the current font in inches. Every row advance and rule offset uses it, so a
  // smaller Massstab packs the rows closer together.
  double HoeheM() const { return QFontMetricsF(P.font()).height() / kE; }
  void Text(double x, double yy, const std::string& s) { Text(P.font(), x, yy, s); }
  // An empty string draws nothing and leaves yMax alone. Otherwise the text's bottom is recorded
  // first, so a measuring run sees it. The text is then drawn stretched by kStreckung across, with
  // its top-left at (x, yy) inches and its baseline one ascent lower. The base transform is
  // restored afterwards, so lines and boxes stay in plain layout units.
  void Text(const QFont& f, double x, double yy, const std::string& s) {
    if (s.empty()) return;
    const QFontMetricsF fm(f);
    yMax = std::max(yMax, yy + fm.height() / kE);
    if (Messlauf) return;
    if (!(P.font() == f)) P.setFont(f);
    P.setTransform(QTransform(kStreckung, 0, 0, 1, x * kE, yy * kE + fm.ascent()) * FBasis);
    ZeichneText(P, QPointF(0, 0), s);
    P.setTransform(FBasis);
  }
  // A text in the room of the given width: set smaller when it is wider.
  void TextIn(double x, double yy, const std::string& s, double breite,
              bool rechtsbuendig = false) {
    // Shrinks the font until s fits the room. For right alignment the text's right edge is then
    // placed at x + breite.
    const QFont f = Passend(P.font(), s, breite);
    const double w = Breite(f, s);
    Text(f, rechtsbuendig ? x + breite - w : x, yy, s);
  }
  // The font f, set smaller until s fits the width.
  static QFont Passend(const QFont& f, const std::string& s, double breite) {
    QFont g = f;
    double w = Breite(g, s);
    // Each step jumps to the size that the width ratio predicts, but always at least one pixel
    // smaller, and it stops at 1 px. Example: at 100 px with a width of 2.0 and room for 1.5, the
    // next size tried is min(99, 75) = 75 px. Widths are measured again after each step because
    // they do not scale exactly with size. A negative room goes straight to 1 px.
    for (int px = g.pixelSize(); w > breite && px > 1;) {
      px = std::max(1, std::min(px - 1, static_cast<int>(px * std::max(0.0, breite) / w)));
      g.setPixelSize(px);
      w = Breite(g, s);
    }
    return g;
  }
  // Lines are skipped in a measuring run and do not count toward yMax. Coordinates are in inches
  // and are not stretched.
  void Linie(double x1, double y1, double x2, double y2) {
    if (Messlauf) return;
    P.drawLine(QPointF(x1 * kE, y1 * kE), QPointF(x2 * kE, y2 * kE));
  }
  // A 0.1-inch check box centred at (x, yy), grey when on and white when off. The save/restore
  // keeps the brush from reaching later drawing.
  void Box(double x, double yy, bool an) {
    if (Messlauf) return;
    P.save();
    P.setBrush(an ? QColor(192, 192, 192) : QColor(Qt::white));
    P.drawRect(QRectF((x - 0.05) * kE, (yy - 0.05) * kE, 0.1 * kE, 0.1 * kE));
    P.restore();
  }
  // Uses whatever pen and brush the caller set, such as the grey band and the bars of Balken.
  void FuelleRechteck(double x1, double y1, double x2, double y2) {
    if (Messlauf) return;
    P.drawRect(QRectF(QPointF(x1 * kE, y1 * kE), QPointF(x2 * kE, y2 * kE)));
  }
  // A rectangle in inches in the painter's coordinates (layout units).
  QRectF Flaeche(double x1, double y1, double x2, double y2) const {
    return QRectF(QPointF(x1 * kE, y1 * kE), QPointF(x2 * kE, y2 * kE));
  }
  const QTransform& Basis() const { return FBasis; }
  // Advances by one line of the current font, so the font set last decides the row height.
  void Naechste() {
    y += HoeheM();
    yMax = std::max(yMax, y);
  }

  // The row writer: string i in column i (right-aligned columns end
  // `Abstand` before the next column), a rule under the row from column r
  // to 8.0. A text may reach into the room of an empty neighbour; where two
  // texts would meet, the one that left its own column is set smaller (both
  // when both did), so that no text runs into another.
  void Zeile(const std::vector<std::string>& s, int art, int regel = -1) {
    // The font is set before anything is measured, so every width and the row height below use
    // font kind art.
    Schrift(art);
    struct TZelle {
      size_t i;
      double L, R, w;
      QFont f;
    };
    std::vector<TZelle> z;
    QFont fett = P.font();
    fett.setBold(true);
    // Each non-empty string becomes a cell with a left and right edge. A right-aligned cell ends
    // Abstand before the next column: in set A, column 2 ends at 4.1, so a 0.5-inch value starts
    // at 3.6. A left-aligned cell starts at its column. Empty strings make no cell, so a neighbour
    // may use their room, and strings beyond the 16th column are dropped.
    for (size_t i = 0; i < s.size() && i < sp.size(); ++i) {
      if (s[i].empty()) continue;
      const QFont& f = int(i) == FettSpalte ? fett : P.font();
      const double w = Breite(f, s[i]);
      if (rechts[i] && i + 1 < sp.size()) {
        const double r = sp[i + 1] - Abstand;
        z.push_back({i, r - w, r, w, f});
      } else {
        z.push_back({i, sp[i], sp[i] + w, w, f});
      }
    }
    auto rechtsbuendig = [&](const TZelle& c) { return rechts[c.i] && c.i + 1 < sp.size(); };
    // Where the own column of a left-aligned text ends: at the next column.
    auto spaltenEnde = [&](const TZelle& c) {
      // Unused entries hold 0 and equal entries repeat an edge; neither is greater than a used
      // left edge, so both are passed over. With no later edge, the room ends at the margin.
      for (size_t j = c.i + 1; j < sp.size(); ++j)
        if (sp[j] > sp[c.i]) return sp[j] - kLuecke;
      return kRechts;
    };
    // Fits a cell into the given width and moves only its free edge: a right-aligned cell keeps
    // its right edge and a left-aligned cell its left edge.
    auto kuerze = [&](TZelle& c, double breite) {
      c.f = Passend(c.f, s[c.i], breite);
      c.w = Breite(c.f, s[c.i]);
      if (rechtsbuendig(c))
        c.L = c.R - c.w;
      else
        c.R = c.L + c.w;
    };
    // Neighbouring cells are compared left to right, each against the one before it as already
    // shortened. Pairs that keep kLuecke (0.04) between them stay as they are.
    for (size_t k = 0; k + 1 < z.size(); ++k) {
      TZelle &a = z[k], &b = z[k + 1];
      if (a.R + kLuecke <= b.L) continue;
      // A left-aligned b stays at its column, so a gives way and ends 0.04 before b.
      if (!rechtsbuendig(b)) {
        kuerze(a, b.L - kLuecke - a.L);
      } else if (rechtsbuendig(a) || a.R <= spaltenEnde(a)) {
        kuerze(b, b.R - a.R - kLuecke);
      } else if (b.L >= sp[b.i]) {
        kuerze(a, b.L - kLuecke - a.L);
      } else {
        // Both cells have left their columns, so the border is put at b's column. Example: with
        // b's column at 4.9, a ending at 5.1 and b starting at 4.8, a ends at 4.86 and b starts at
        // 4.9.
        kuerze(a, sp[b.i] - kLuecke - a.L);
        kuerze(b, b.R - sp[b.i]);
      }
    }
    // Nothing beyond the right margin.
    if (!z.empty() && !rechtsbuendig(z.back()) && z.back().R > kRechts &&
        z.back().L < kRechts - 0.2)
      kuerze(z.back(), kRechts - z.back().L);
    // In a measuring run Text only records the depth, so the same layout code serves for both
    // measuring and drawing. A last text starting within 0.2 of the margin is not shortened by the
    // margin check above.
    for (const TZelle& c : z) Text(c.f, c.L, y, s[c.i]);
    // The rule lies at the bottom of this row, from column regel's left edge to the 8.0 margin; it
    // is drawn before the line advances.
    if (regel >= 0) Linie(sp[size_t(regel)], y + HoeheM(), kRechts, y + HoeheM());
    Naechste();
  }
  // A title row in font kind 1 with a rule.
  void Titel(const std::string& t) { Zeile({t}, 1, 0); }
  // A row of meaning, symbol, value and unit, the value right-aligned.
  void Wert(const std::string& bez, const std::string& sym, const std::string& wert,
            const std::string& einheit) {
    // Right-aligns only the value column for this row and clears the alignment afterwards, so
    // callers need no cleanup.
    Rechts({2});
    Zeile({bez, sym, wert, einheit}, 4);
    RechtsAus();
  }

 private:
  // The painter's transform at construction, scaled to layout units.
  QTransform FBasis;
};

// The context of one page.
struct TKontext {
  TSeite& S;
  const TM3Model& M;
  const TElement& E;
  // The element's collected inflow, built by SammleZufluss for this page only.
  const TElement& Zufluss;
  const TNachweisOptionen& O;
  std::string Typ;  // the element's type code (its picture in the title line)
};

// Pads s with spaces to breite characters, counting UTF-8 characters rather than bytes. Bytes of
// the form 10xxxxxx continue a character and are not counted, so "Ä" counts once. A longer string
// is returned unchanged.
std::string Gepolstert(std::string s, size_t breite) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  if (n < breite) s += std::string(breite - n, ' ');
  return s;
}

// The project lines of every page's head.
void Projektkopf(TSeite& S, const TNET& N) {
  // Resets the column set, the alignment and the line to 0.4 inch, so every page head starts the
  // same whatever the previous writer left behind.
  S.SetA();
  S.RechtsAus();
  S.y = 0.4;
  S.Schrift(4);
  // Each field is fitted into its own room. The project name gets 4.0 − 0.7 − 0.04 = 3.26 inches
  // before the label at 4.0, and the values run from 5.3 to the margin.
  S.TextIn(0.7, S.y, N.ProjektName, 4 - 0.7 - kLuecke);
  S.TextIn(4, S.y, "Projekt-Nummer:", 1.3 - kLuecke);
  S.TextIn(5.3, S.y, N.Nummer, kRechts - 5.3);
  S.Linie(0.7, S.y + S.HoeheM(), 8, S.y + S.HoeheM());
  S.Naechste();
  S.TextIn(0.7, S.y, N.Variante, 4 - 0.7 - kLuecke);
  S.TextIn(4, S.y, "Auftraggeber:", 1.3 - kLuecke);
  S.TextIn(5.3, S.y, N.Auftraggeber, kRechts - 5.3);
  S.Naechste();
}

// The picture of an element kind, the height of "M", its left edge at x.
// The rain intensities of the project's series for the 18 durations, in two
// rows of nine.
void Spendentabelle(TSeite& S, const TNET& N) {
  // Duration k's intensity is at Spenden.values[k + 1]; index 0 holds the rain's frequency, which
  // Bemessungsregen prints.
  static const char* dauer[18] = {"5 min",  "10 min", "15 min",  "20 min", "30 min", "45 min",
                                  "60 min", "90 min", "120 min", "3 h",    "4 h",    "6 h",
                                  "9 h",    "12 h",   "18 h",    "24 h",   "48 h",   "72 h"};
  // Rate columns 3 to 12 are right-aligned as SetC lays them out; callers select set C beforehand.
  S.Rechts({3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  for (int paar = 0; paar < 2; ++paar) {
    std::vector<std::string> d{"Dauerstufe", "D", ""}, r{"Spende", "r", "l/(s*ha)"};
    for (int i = 0; i < 9; ++i) {
      d.push_back(dauer[paar * 9 + i]);
      r.push_back(F2(N.Spenden.values[size_t(1 + paar * 9 + i)]));
    }
    // Each pair is a duration row ruled from column 0 and an intensity row ruled from column 1.
    // Pair 0 covers durations 1–9 and pair 1 durations 10–18.
    S.Zeile(d, 5, 0);
    S.Zeile(r, 5, 1);
  }
  S.RechtsAus();
}

// Draws the kind's picture, one line high and 1.2 line heights wide. Without a picture callback it
// writes the type code in small type, fitted into the room before 0.95 where Kopf starts the
// title. Nothing is drawn for an empty code or in a measuring run.
void Typbild(TSeite& S, const TZeichnungen& z, const std::string& typ, double x, double yy) {
  if (typ.empty()) return;
  const double h = S.HoeheM();
  if (S.Messlauf) return;
  if (z.Typbild) {
    S.P.save();
    z.Typbild(S.P, typ, S.Flaeche(x, yy, x + h * 1.2, yy + h));
    S.P.restore();
    S.P.setPen(QPen(Qt::black, 0));
    S.P.setBrush(Qt::NoBrush);
    return;
  }
  const QFont vorher = S.P.font();
  S.Schrift(7);
  S.TextIn(x, yy + 0.01, typ, 0.95 - x - kLuecke);
  S.P.setFont(vorher);
}

// The title row's first column moves to 0.95 to clear the picture and then moves back. The empty
// row that follows writes nothing and only draws the rule under the title from column 0.
void Kopf(TKontext& k, const std::string& titel, const std::string& unter) {
  TSeite& S = k.S;
  Projektkopf(S, k.M.Netz());
  Typbild(S, k.O.Zeichnungen, k.Typ, 0.7, S.y);
  S.sp[0] = 0.95;
  S.Zeile({titel, unter}, 8);
  S.sp[0] = 0.7;
  S.Zeile({""}, 8, 0);
}

// The footer: the program, the project's date, the entry (element pages)
// and the page of the report.
void Fuss(TSeite& S, const TM3Model& m, int n, int anzahl, int seite, int seiten) {
  // The footer sits at a fixed 10.5 inches with its rule along its top. ZeichneSeite gives it its
  // own unscaled TSeite, so shrinking an overfull page never shrinks the footer.
  S.SetA();
  const double y = 10.5;
  S.Schrift(11);
  S.TextIn(S.sp[0], y, "QTZ TamKor21   Vereinfachter Nachweis", 3.5 - S.sp[0] - kLuecke);
  S.Schrift(4);
  S.TextIn(3.5, y, DatumText(m.Netz().Datum), 1.3);
  // The entry count appears only on element pages (n > 0). The page number appears only when the
  // page belongs to a plan (seite > 0).
  if (n > 0) {
    const std::string t = "Element  " + std::to_string(n) + "  von  " + std::to_string(anzahl);
    S.TextIn(4.9, y, t, 1.5);
  }
  if (seite > 0) {
    const std::string t = "Seite " + std::to_string(seite) + " von " + std::to_string(seiten);
    S.TextIn(6.5, y, t, kRechts - 6.5, true);
  }
  S.Linie(S.sp[0], y, 8, y);
}

// The messages, wrapped within the page from column 1 to the right margin.
void Hinweise(TKontext& k) {
  TSeite& S = k.S;
  std::string text;
  // Each message is followed by "; ", the last one too. With no messages the text is "keine".
  for (const auto& h : k.E.FEHLER) text += h + "; ";
  if (text.empty()) text = "keine";
  S.Schrift(1);
  // The heading is written without advancing the line, so the first wrapped line shares its row,
  // starting at column 1.
  S.Text(S.sp[0], S.y, "Hinweise");
  S.Schrift(4);
  // Room from column 1 to 0.1 before the 8.0 margin.
  const double breite = 8.0 - S.sp[1] - 0.1;
  std::string zeile, wort;
  std::vector<std::string> zeilen;
  // Greedy wrapping: a word joins the current line when the line still fits the room; otherwise
  // the line is closed and the word starts the next one. A single word wider than the room gets a
  // line of its own, which TextIn shrinks. Runs of spaces give empty words, which are ignored.
  auto wortDazu = [&]() {
    if (wort.empty()) return;
    const std::string probe = zeile.empty() ? wort : zeile + " " + wort;
    if (!zeile.empty() && S.Breite(probe) > breite) {
      zeilen.push_back(zeile);
      zeile = wort;
    } else {
      zeile = probe;
    }
    wort.clear();
  };
  for (char c : text) {
    if (c == ' ')
      wortDazu();
    else
      wort += c;
  }
  wortDazu();
  if (!zeile.empty()) zeilen.push_back(zeile);
  for (const auto& z : zeilen) {
    S.TextIn(S.sp[1], S.y, z, breite);
    S.Naechste();
  }
  // The closing rule lies at the top of the row after the last line.
  S.Linie(S.sp[0], S.y, 8, S.y);
}

void Lage(TKontext& k) {
  TSeite& S = k.S;
  const TSUM& s = k.E.SUM;
  S.SetA();
  S.Titel("Lage");
  // Coordinates go into the two value columns of set A, ending at 4.1 and 6.9.
  S.Rechts({2, 6});
  S.Zeile({"Rechtswert", "RW", F2(s.RW), "-", "Hochwert", "HW", F2(s.HW), "-"}, 4);
  S.Zeile({"Gelände", "Gel", F2(s.Gelaende), "mNN", "Strasse", s.Strasse}, 4);
  S.RechtsAus();
}

// The flow balance of inflow and element: the 23 rows of the network sums in
// four groups, with a third column for structures (the overflows) and
// catchments (the element's own share).
void Bilanz(TKontext& k) {
  TSeite& S = k.S;
  const TSUM& I = k.Zufluss.SUM;
  const TSUM& A = k.E.SUM;
  const TElementArt* art = ElementArtVon(k.E);
  // Structures get an overflow column: their KUE and BUE sums are added into one TSUM using the
  // net's rain intensities.
  const bool ueberlauf = art && art->Form().Bauwerk;
  // Sewer nets get an Element column: outflow minus inflow, the share the net adds itself.
  const bool gebiet = art && IstKanalnetz(art->Art);
  TSUM abschlag;
  if (ueberlauf) {
    const auto& b = dynamic_cast<const TBauwerk&>(k.E);
    const TSpenden& r = k.M.Netz().Spenden;
    b.KUE.SUM.AddTo(abschlag, r);
    b.BUE.SUM.AddTo(abschlag, r);
  }
  // The rows are indexed up to 22 below, so Summenzeilen must give at least 23 rows, for the
  // overflow sums too.
  const auto zeilen = Summenzeilen(I, A, k.M.Netz().Spenden);
  // Only each overflow row's Zulauf value is printed, as the third value column.
  const auto dritte = ueberlauf ? Summenzeilen(abschlag, abschlag, k.M.Netz().Spenden)
                                : std::vector<TSummenzeile>{};
  S.SetA();
  S.Rechts({3, 4, 5});
  std::vector<std::string> kopf{"Abflussbilanz", "", "", "Zulauf", "Ablauf"};
  if (ueberlauf) kopf.push_back("Abschlag");
  if (gebiet) kopf.push_back("Element");
  S.Zeile(kopf, 1, 0);
  const char* gruppen[4] = {"Trockenwetterabfluss", "Tagesspitze", "Regenwetterabfluss",
                            "Einzugsgebiet"};
  // Group headings go before rows 0, 6, 10 and 16. Alignment is cleared for the heading and set
  // again for the values that follow.
  const int beginn[4] = {0, 6, 10, 16};
  for (int z = 0; z <= 22; ++z) {
    for (int g = 0; g < 4; ++g)
      if (z == beginn[g]) {
        S.RechtsAus();
        if (g == 0)
          S.Zeile({gruppen[0], "Tagesmittel"}, 1, 0);
        else if (g == 1)
          S.Zeile({"", "Tagesspitze"}, 1, 0);
        else
          S.Zeile({gruppen[g]}, 1, 0);
        S.Rechts({3, 4, 5});
      }
    if (z == 21) continue;  // the mean slope group is computed, not printed
    const TSummenzeile& r = zeilen[size_t(z)];
    // Row 0 prints whole numbers; every other row prints two decimals.
    const int nk = z == 0 ? 0 : 2;
    auto f = [&](double v) { return nk == 0 ? FormatiereBild(v, "#,###,##0") : F2(v); };
    std::string sym = r.Name;
    static const char* symbole[23] = {"EZ",  "Qh24",    "Qg24", "Qs24",  "Qf24", "Qt24",
                                      "Qhx", "Qgx",     "Qsx",  "Qtx",   "Qr",   "uQr",
                                      "LTf", "Tf",      "r",    "QrT24", "AE",   "Sum AE",
                                      "AEb", "Sum AEb", "Au",   "NGm",   "B"};
    // The printed symbol always comes from this table, whatever r.Name holds.
    sym = symbole[z];
    std::vector<std::string> s{r.Bezeichnung, sym, r.Einheit, f(r.Zulauf), f(r.Ablauf)};
    if (ueberlauf) s.push_back(f(dritte[size_t(z)].Zulauf));
    if (gebiet) s.push_back(f(r.Ablauf - r.Zulauf));
    S.Zeile(s, 4);
  }
  if (gebiet) {
    const auto& kez = dynamic_cast<const TKEZ&>(k.E);
    // The runoff coefficient is AU/AE for inflow and outflow, with the net's own PSIs in the
    // Element column. The Element cell of the deposit row repeats the outflow's value.
    S.Zeile({"Abflußbeiwert", "PSI", "-", F2(I.AU * Kehrwert(I.AE)), F2(A.AU * Kehrwert(A.AE)),
             F2(kez.PSIs)},
            4);
    S.Zeile({"Ablagerungsbeiwert", "aa", "-", F2(I.aa()), F2(A.aa()), F2(A.aa())}, 4);
  }
  S.RechtsAus();
}

// The loads and concentrations of inflow and outflow for the ten rates.
void Frachten(TKontext& k) {
  TSeite& S = k.S;
  // The rate table in set C: a header row, nine rows for the inflow, one rain runoff row, then
  // nine rows for the outflow.
  S.SetC();
  S.Titel("Frachten und Konzentrationen");
  S.RechtsAus();
  std::vector<std::string> kopf{"Regenabflußspende", "qrab", "l/(s*ha)"};
  for (int i = 0; i < kAnzahlQr; ++i) kopf.push_back(QrKopf(i));
  S.Rechts({3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  S.Zeile(kopf, 5, 0);
  // One row holds meaning, symbol, unit and the ten rate values. A group's first row is ruled from
  // column 0 and the others from column 1, which sets the groups apart.
  auto reihe = [&](const std::string& bez, const std::string& sym, const std::string& einheit,
                   auto wert, bool erste) {
    std::vector<std::string> s{bez, sym, einheit};
    for (int i = 0; i < kAnzahlQr; ++i) s.push_back(wert(i));
    S.Zeile(s, 5, erste ? 0 : 1);
  };
  auto block = [&](const TParameterArray& a, const char* q, const char* fracht, const char* konz) {
    reihe(
        q, "QM", "l/s", [&](int i) { return F2(a[i].Q); }, true);
    reihe(
        fracht, "BSB5", "mg/s", [&](int i) { return F0(a[i].BSB); }, true);
    reihe(
        "", "NH4-N", "mg/s", [&](int i) { return F0(a[i].NH4); }, false);
    reihe(
        "", "AFS63", "mg/s", [&](int i) { return F0(a[i].AFS); }, false);
    reihe(
        konz, "BSB5", "mg/l", [&](int i) { return F2(a[i].cBSB()); }, true);
    reihe(
        "", "NH4-N", "mg/l", [&](int i) { return F2(a[i].cNH4()); }, false);
    reihe(
        "", "AFS63", "mg/l", [&](int i) { return F2(a[i].cAFS()); }, false);
    reihe(
        "", "pH-Wert", "-", [&](int i) { return F2(a[i].cPH()); }, false);
    reihe(
        "", "Alkalinität", "mmol/l", [&](int i) { return F2(a[i].cALK()); }, false);
  };
  block(k.Zufluss.AB, "Mischwasserzufluß", "Zuflußfracht", "Zuflußkonzentration");
  // Rain runoff at each rate is the element's outflow there minus SUM.QT24().
  reihe(
      "Regenabfluß", "QR", "l/s", [&](int i) { return F2(k.E.AB[i].Q - k.E.SUM.QT24()); }, true);
  block(k.E.AB, "Mischwasserabfluß", "Abflußfracht", "Abflußkonzentration");
  S.RechtsAus();
  // Leaves set B selected for the writer that follows.
  S.SetB();
}

// ----------------------------------------------------------------- pages

// The shapes of the model by kind: the hydrological elements (the root
// among them), those not configured, and the structures and discharge
// points whose requirements are violated.
void Statistik(TKontext& k) {
  using enum TElementTyp;
  // Kinds that add to the total. REG counts there but has no row of its own below.
  constexpr TArtMenge kHydrologisch{KEM, KES, KER, RU, RUB, RKB, KLG, OMA, EST, CON, REG};
  static constexpr std::pair<TElementTyp, const char*> kZeilen[] = {
      {KEM, "- Mischwassernetze"},
      {KER, "- Regenwassernetze"},
      {KES, "- Schmutzwassernetze"},
      {RU, "- Regenüberläufe"},
      {RUB, "- Regenüberlaufbecken und Stauraumkanäle"},
      {RKB, "- Regenklärbecken"},
      {KLG, "- Kläranlagen"},
      {OMA, "- Ortspezifische Maßnahmen"},
      {EST, "- Einleitungsstellen"},
      {CON, "- Verbindungen"}};
  TSeite& S = k.S;
  std::array<int, kArtenAnzahl> anzahl{};
  // The total starts at 1 for the closed settlement area, whose row always shows 1; the root shape
  // itself is skipped in the loop.
  int gesamt = 1, unkonfiguriert = 0, entlastungen = 0, einleitungen = 0;
  for (int i = 0; i < k.M.Count(); ++i) {
    const TCadShape* s = k.M.GetNode(i);
    const TElement* e = TM3Model::ElementOf(s);
    if (!e || s == k.M.Root() || !s->Art()) continue;
    // Every kind is counted for its own row, hydrological or not. Only hydrological kinds add to
    // the total and reach the checks below.
    ++anzahl[static_cast<size_t>(s->Art()->Art)];
    if (!kHydrologisch.Enthaelt(s->Art()->Art)) continue;
    ++gesamt;
    // A discharge point with messages counts as not configured when Profil.HTW is 0, and as
    // violating otherwise. Any other hydrological element counts as not configured when QBEM() is
    // 0.
    if (s->IsEinleitung()) {
      const auto& est = dynamic_cast<const TEST&>(*e);
      if (!e->FEHLER.empty() && est.Profil.HTW == 0) ++unkonfiguriert;
      if (!e->FEHLER.empty() && est.Profil.HTW != 0) ++einleitungen;
    } else if (e->SUM.QBEM() == 0) {
      ++unkonfiguriert;
    }
    // A structure counts as violating when it carries any message.
    if (s->IsBauwerk() && !e->FEHLER.empty()) ++entlastungen;
  }
  S.Titel("Statistik");
  S.Rechts({2});
  S.Zeile({"Gesamtzahl der hydrologischen Elemente", "", std::to_string(gesamt)}, 4);
  S.Zeile({"- Geschlossenes Siedlungsgebiet", "", "1"}, 4);
  for (const auto& [a, name] : kZeilen)
    S.Zeile({name, "", std::to_string(anzahl[static_cast<size_t>(a)])}, 4);
  S.Zeile({"Anzahl nicht konfigurierter Elemente", "", std::to_string(unkonfiguriert)}, 4);
  S.Zeile({"Regenentlastungen mit Verletzung der Anforderungen", "", std::to_string(entlastungen)},
          4);
  S.Zeile({"Einleitungsstellen mit Verletzung der Anforderungen", "", std::to_string(einleitungen)},
          4);
  S.RechtsAus();
}

void Projektseite(TKontext& k) {
  TSeite& S = k.S;
  const TNET& N = k.M.Netz();
  // The project page: head, the root's messages, author, net-wide loads, hydrology, rain
  // intensities, location and statistics.
  Kopf(k, "geschlossenes Siedlungsgebiet", "");
  Hinweise(k);
  S.Titel("Entwurfsverfasser");
  const TVerfasser& v = k.O.Verfasser;
  const std::pair<const char*, const std::string*> verfasser[] = {
      {"Name", &v.Name},       {"Strasse", &v.Strasse}, {"PLZ", &v.PLZ},     {"Ort", &v.Ort},
      {"Telefon", &v.Telefon}, {"Fax", &v.Fax},         {"e-mail", &v.EMail}};
  for (const auto& [f, w] : verfasser) S.Zeile({f, *w}, 4);
  // Loads go into three right-aligned columns cR, cT and cK. A blank cell leaves its room empty.
  S.Rechts({2, 3, 4});
  S.Zeile({"Abflussbelastung", "", "cR", "cT", "cK"}, 1, 0);
  S.Zeile({"BSB5", "mg/l", F2(N.CR.BSB)}, 4);
  S.Zeile({"Nges", "mg/l", F2(N.CR.NH4)}, 4);
  S.Zeile({"AFS63", "mg/l", "", F2(N.ctAFS63), F2(N.ckAFS63)}, 4);
  S.Zeile({"CSB", "mg/l", F2(N.crCSB), "", F2(N.ckCSB)}, 4);
  S.Zeile({"pH-Wert", "-", F2(N.CR.PH)}, 4);
  S.Zeile({"Alkalinität", "mmol/l", F2(N.CR.ALK)}, 4);
  S.RechtsAus();
  S.Titel("Hydrologie und Hydraulik");
  S.Wert("mittlere Jahresniederschlagshöhe", "HNa", FormatiereBild(N.HNA, "#,##0"), "mm/a");
  S.Wert("Jahresabflußbeiwert", "PSIa", F2(N.PSIa), "-");
  S.Wert("Wassertemperatur, sommerl.Maximum", "T", F2(N.Temperatur), "°C");
  S.Wert("Summe erforderl. Speichervolumen", "Sum V", F2(k.E.SUM.SUMVerf), "m^3");
  S.Schrift(4);
  // The box sits at 4.05, just left of column 3 where this row writes ja or nein, and is centred
  // on the row.
  S.Box(4.05, S.y + S.HoeheM() / 2, N.NAM);
  S.Zeile({"Abflussberechnung nach Zeitbeiwertverfahren", "", "", N.NAM ? "ja" : "nein"}, 4);
  // Set C must be chosen before the intensity table, whose rate columns depend on it.
  S.SetC();
  S.Titel("Regenspenden");
  Spendentabelle(S, N);
  S.SetA();
  Lage(k);
  Statistik(k);
}

// The title of a catchment's pages: the name of its net; other kinds drawn
// on this layout read as a combined sewer net.
std::string GebietTitel(const TElement& e) {
  // The title is padded to 22 characters with Gepolstert.
  const TElementArt* a = ElementArtVon(e);
  const TElementTyp t = a && IstKanalnetz(a->Art) ? a->Art : TElementTyp::KEM;
  return Gepolstert(std::string(ShapeArt(t).Name), 22);
}

void Gebietsseite(TKontext& k) {
  TSeite& S = k.S;
  Kopf(k, GebietTitel(k.E), k.E.Name());
  Hinweise(k);
  // Only TKEZ elements carry the dry-weather data of a catchment. Every other kind sent to this
  // layout gets balance, location and loads only.
  const auto* kez = dynamic_cast<const TKEZ*>(&k.E);
  if (!kez) {  // other kinds on this layout: balance, location, loads
    Bilanz(k);
    Lage(k);
    Frachten(k);
    return;
  }
  Bilanz(k);
  // Dwellers and trade in combined sewer nets, foul water alone in foul
  // sewer nets; storm sewer nets have no dry-weather flow.
  const bool misch = IstArt(k.E, TElementTyp::KEM);
  if (misch || IstArt(k.E, TElementTyp::KES)) {
    S.SetA();
    S.Titel("Trockenwetteranfall");
    if (misch) S.Wert("Einwohnerdichte", "ED", F2(kez->ED), "E/ha");
    S.Wert("spezifischer Wasserverbrauch", "ws", F2(kez->WS), "l/(E*d)");
    S.Wert("Stundenansatz", "x", F2(kez->X), "h");
    if (misch) S.Wert("gewerbliche Schmutzwasserspende", "qg", F2(kez->QG), "l/(s*ha)");
    S.Wert("Arbeitsstunden / Tag", "ag", F2(kez->AG), "h/d");
    S.Wert("Produktionstage / Jahr", "bg", F2(kez->BG), "d/a");
    if (misch)
      S.Wert("Fremdwasserspende", "qf", F2(kez->QF), "l/(s*ha)");
    else
      S.Wert("Fremdwasseranfall", "qf", F2(kez->QF * Kehrwert(kez->SUM.QS()) * 100), "% von QSx");
    S.Wert("Schmutzwasser-Ganglinie", "SWGL", F0(kez->SWGL), "-");
    S.Wert("Fremdwasser-Ganglinie", "FWGL", F0(kez->FWGL), "-");
    const TNET& N = k.M.Netz();
    // Domestic and trade load columns ch and cg. Both cells of the AFS63 row take the net's
    // ctAFS63.
    S.Rechts({2, 3});
    S.Zeile({"Abfluss-Belastung", "", "ch", "cg"}, 1, 0);
    S.Zeile({"BSB5", "mg/l", F2(kez->CH.BSB), F2(kez->CG.BSB)}, 4);
    S.Zeile({"Nges", "mg/l", F2(kez->CH.NH4), F2(kez->CG.NH4)}, 4);
    S.Zeile({"AFS63", "mg/l", F2(N.ctAFS63), F2(N.ctAFS63)}, 4);
    S.Zeile({"CSB", "mg/", F2(kez->CH.CSB), F2(kez->CG.CSB)}, 4);
    S.Zeile({"pH-Wert", "-", F2(kez->CH.PH), F2(kez->CG.PH)}, 4);
    S.Zeile({"Alkalinität", "mmol/l", F2(kez->CH.ALK), F2(kez->CG.ALK)}, 4);
    S.RechtsAus();
  }
  Lage(k);
  Frachten(k);
}

// Second page of a sewer net: one row per sub-area of a TKEZ. Other kinds get the headings only.
void Flaechenseite(TKontext& k) {
  TSeite& S = k.S;
  Kopf(k, GebietTitel(k.E), k.E.Name());
  S.Rechts({2, 3, 4, 6});
  S.Zeile({"Einzugsgebietsflächen", "", "", "", "", "", "", ""}, 1, 0);
  S.Zeile({"Name", "", "AE [ha]", "B [%]", "fD [-]", "Kategorie", "AEb [ha]"}, 1, 0);
  if (const auto* kez = dynamic_cast<const TKEZ*>(&k.E))
    for (const TAE& a : kez->AEs.Liste)
      S.Zeile(
          {a.Bezeichnung, "", F2(a.AE), F0(a.B), F2(a.fD), std::to_string(a.Kategorie), F2(a.AEb)},
          4);
  S.RechtsAus();
}

void Ueberlaufseite(TKontext& k) {
  TSeite& S = k.S;
  const auto& ru = dynamic_cast<const TRU&>(k.E);
  Kopf(k, "Regenüberlauf", k.E.Name());
  Hinweise(k);
  Bilanz(k);
  S.SetA();
  // With A128Ausblenden only the throttle flow is shown; otherwise the full design block follows.
  if (k.O.A128Ausblenden) {
    S.Titel("Weiterleitung");
    S.Wert("Drosselabfluß", "QD", F2(ru.QD), "l/s");
  } else {
    S.Titel("QTZ A 3-2");
    S.Wert("Drosselabfluß", "QD", F2(ru.QD), "l/s");
    S.Wert("kritische Regenspende", "r krit", F2(ru.Rkrit), "l/(s*ha)");
    S.Wert("kritischer Regenabfluss", "Qr krit", F2(ru.QRKRIT), "l/s");
    S.Wert("kritischer Mischwasserabfluss", "Q krit", F2(ru.QKRIT), "l/s");
    S.Wert("Mischverhältnis", "m", F2(ru.m), "-");
    S.Wert("Mindest-Mischverhältnis", "erf. m", F2(ru.m_erf), "-");
    S.Wert("Trockenwetter-Konzentration", "ct CSB", F2(ru.ct), "mg/l");
    S.Wert("AFS63-Entlastungsfracht", "AFS63_e", F2(ru.SUM.AFS63e), "kg/a");
    S.Wert("AFS63-Regenwasserfracht", "AFS53_R", F2(ru.SUM.AFS63r), "kg/a");
  }
  Lage(k);
  Frachten(k);
}

void Beckenseite(TKontext& k) {
  TSeite& S = k.S;
  const auto& b = dynamic_cast<const TBauwerk&>(k.E);
  Kopf(k, "Regenüberlaufbecken", k.E.Name());
  Hinweise(k);
  Bilanz(k);
  S.SetA();
  S.Titel("Weiterleitung");
  S.Wert("Drosselabfluß", "QD", F2(b.QD), "l/s");
  // Built against required: the verdict can be read from the page.
  if (const auto* rub = dynamic_cast<const TRUB*>(&b)) {
    S.Titel("Speichervolumen");
    S.Rechts({2});
    S.Zeile({"vorhandenes Speichervolumen", "VOL", F2(b.Volumen), "m^3"}, 4);
    // The verdict goes into column 5, past the unit. It is met when the built volume is at least
    // the required one.
    S.Zeile({"erforderliches Speichervolumen", "V_erf", F2(rub->Verf), "m^3", "",
             Urteil(b.Volumen >= rub->Verf)},
            4);
    S.RechtsAus();
  }
  Lage(k);
  Frachten(k);
}

void Beckenemission(TKontext& k) {
  TSeite& S = k.S;
  const auto& b = dynamic_cast<const TRUB&>(k.E);
  const TNET& N = k.M.Netz();
  Kopf(k, "RÜB", k.E.Name());
  // The meanings of the design quantities are long: a wide first column.
  S.Setze({0.7, 3.9, 4.9, 5.6, 6.3, 7.0});
  // An empty row that only draws a rule under the head.
  S.Zeile({""}, 1, 0);
  S.Titel("Emissionsnachweis");
  // Writes one value row: nk 4 prints four decimals and anything else two. art chooses the font
  // kind, which lets the permitted rate e_0 stand out in kind 1.
  auto w = [&](const char* bez, const char* sym, const char* einheit, double v, int nk = 2,
               int art = 4) {
    S.Rechts({2});
    S.Zeile({bez, sym, nk == 4 ? FormatiereBild(v, "###,##0.0000") : F2(v), einheit}, art);
    S.RechtsAus();
  };
  // An area with its share of the basin's AEb: 12.5 ha of 50 ha prints 25.00 %.
  auto anteil = [&](const char* bez, const char* sym, double v) {
    S.Rechts({2, 4});
    S.Zeile({bez, sym, F2(v), "ha", F2(v * Kehrwert(b.AEb) * 100), "%"}, 4);
    S.RechtsAus();
  };
  w("mittlere Jahresniederschlagshöhe", "h_N,aM", "mm", N.HNA);
  w("angeschlossene befestigte Gesamtfläche", "A_b,a", "ha", b.AEb);
  anteil("Fläche der Belastungskategorie I (gering belastet)", "A_b,a,I", b.AEB1);
  anteil("Fläche der Belastungskategorie II (mäßig belastet)", "A_b,a,II", b.AEB2);
  anteil("Fläche der Belastungskategorie III (stark belastet)", "A_b,a,III", b.AEb3);
  w("Abminderungsfaktor durchlässige Teilflächen in A_b,a", "f_D", "-", b.fD);
  w("längste Ffließzeit im Gesamtgebiet", "t_f", "min", b.TF);
  w("mittlere Geländeneigungsgruppe", "NG_m", "-", b.NGM);
  w("längengewichtetes Produkt dI", "dI", "-", b.dI, 4);
  w("Mischwasserabfluss zur Kläranlage", "Q_M", "l/s", b.QD);
  w("Trockenwetterabfluss, 24-h-Mittel", "Q_T,aM", "l/s", b.QT24);
  w("Trockenwetterabfluss, Tagesspitze", "Q_T", "l/s", b.QTx);
  w("Regenabfluss aus Trenngebieten", "Q_R,Tr", "l/s", b.QRT24);
  w("mittlere CSB-Konzentration im Trockenwetterabfluss", "C_T,aM,CSB", "mg/l", b.ctCSB);
  S.Titel("Konstanten");
  w("CSB-Konzentration im Regenwasserabfluss", "C_R,CSB", "mg/l", N.crCSB);
  w("CSB-Konzentration im Kläranlagenablauf", "C_K,CSB", "mg/l", N.ckCSB);
  w("mittlere AFS63-Konzentration im TW-Abfluss", "C_T,AFS63", "mg/l", N.ctAFS63);
  w("AFS63-Konzentration im Kläranlagenablauf", "C_K,AFS63", "mg/l", N.ckAFS63);
  S.Titel("Bemessung");
  w("RW-Abfluss, Drosselabfluss zur Kläranlage, 24-h-Mittel", "Q_R,Dr", "l/s", b.QR);
  w("Regenabflussspende, Drosselabfluss zur Kläranlage", "q_R,Dr", "l/(s*ha)", b._qr);
  w("TW-Abflussspende aus Gesamtgebiet", "q_T,aM", "l/(s*ha)", b._qt24);
  w("Fließzeitabminderung", "a_f", "-", b.af);
  w("mittlerer Regenabfluss bei Entlastung", "Q_R,e", "l/s", b.QRE);
  w("mittleres Mischverhältnis", "m", "-", b.m);
  w("Einflusswert CSB-TW-Konzentration", "a_C", "-", b.acCSB);
  w("Einflusswert Jahresniederschlag", "a_h", "-", b.ah, 4);
  w("x_a-Wert für Kanalablagerungen", "x_a", "-", b.xa, 4);
  w("dI-Wert für Kanalablagerungen", "dI", "m", b.dI, 4);
  w("tau-Wert für Kanalablagerungen", "tau", "-", b.tau, 4);
  w("Einflusswert Kanalablagerungen", "a_a", "-", b.aa, 4);
  w("Bemessungskonzentration CSB", "C_b,CSB", "mg/l", b.cbCSB);
  w("Flächenspezifischer Stoffabtrag AFS63", "b_R,AFS63", "kg/(ha*a)", b.brAFS);
  w("Konzentration AFS63 im Regenwasserabfluss", "C_R,AFS63", "mg/l", b.crAFS);
  w("Einflusswert AFS63-Fracht im Regenwasserabfluss", "a_R,AFS63", "-", b.arAFS);
  w("Angepasste Konzentration C_R,a im RW-Abfluss", "C_R,a,CSB", "mg/l", b.craCSB);
  w("rechnerische CSB-Entlastungskonzentration", "C_e,CSB", "mg/l", b.ceCSB);
  w("zulässige Entlastungsrate e_0,CSB", "e_0,CSB", "%", b.e0, 2, 1);
  w("Hilfsgröße 1", "H1", "-", b.H1);
  w("Hilfsgröße 2", "H2", "-", b.H2);
  w("spezifisches Speichervolumen", "V_s", "cbm/ha", b.VS);
  w("erforderliches Gesamtspeichervolumen", "V_ges", "cbm", b.Vges);
  w("Speichervolumen Vorentlastungen", "V_vor", "cbm", b.Vvor);
  w("erforderliches Speichervolumen", "V_erf", "cbm", b.Verf);
  w("vorhandenes Speichervolumen", "VOL", "cbm", b.Volumen);
  S.Titel("Frachtbilanz");
  w("AFS63-Bemessungskonzentration", "C_b,AFS63", "mg/l", b.cbAFS);
  w("AFS63-Konzentration im Regenwasserabfluss", "C_R,AFS63", "mg/l", b.crAFS);
  w("AFS63-Entlastungskonzentration", "C_e,AFS63", "mg/l", b.ceAFS);
  w("spez. Entlastungsvolumen", "V_e", "cbm/ha", b.Ve);
  w("spez. RW-Volumen im KA-Ablauf", "V_R,K", "cbm/ha", b.Vrk);
  w("spez. AFS63-Stoffaustrag Regenwasser Kläranlage", "F_R,K,AFS63", "kg/ha", b.FrkAFS);
  w("spez. AFS63-Stoffaustrag Regenentlastungen", "F_e,AFS63", "kg/ha", b.FeAFS);
  w("gesamter spez. AFS63-Frachtaustrag", "F_R,aus,AFS63", "kg/ha", b.FgesAFS);
  w("spez. CSB-Stoffaustrag Regenwasser Kläranlage", "F_R,K,CSB", "kg/ha", b.FrkCSB);
  w("spez. CSB-Stoffaustrag Regenentlastungen", "F_e,CSB", "kg/ha", b.FeCSB);
  w("gesamter spez. CSB-Frachtaustrag", "F_R,aus,CSB", "kg/ha", b.FgesCSB);
}

void Klaerbeckenseite(TKontext& k) {
  TSeite& S = k.S;
  const auto& b = dynamic_cast<const TRKB&>(k.E);
  Kopf(k, "Regenklärbecken", k.E.Name());
  Hinweise(k);
  Bilanz(k);
  S.SetA();
  S.Titel("Drosselabfluß");
  S.Wert("Drosselabfluß", "QD", F2(b.QD), "l/s");
  S.Wert("Speichervolumen", "VOL", F2(b.Volumen), "m^3");
  S.Wert("max. Klärüberlauf", "maxQKÜ", F2(b.MaxQKUE), "l/s");
  Lage(k);
  Frachten(k);
}

void Klaerbeckenemission(TKontext& k) {
  TSeite& S = k.S;
  const auto& b = dynamic_cast<const TRKB&>(k.E);
  const TNET& N = k.M.Netz();
  const TSUM& I = k.Zufluss.SUM;
  Kopf(k, std::string(ElementArt(TElementTyp::RKB).Bezeichnung), k.E.Name());
  // The meanings of the design quantities are long: a wide first column.
  S.Setze({0.7, 3.9, 4.9, 5.6, 6.3, 7.0});
  S.Zeile({""}, 1, 0);
  S.Titel("Emissionsnachweis");
  // Shares here are of the inflow's AEB, not of the basin's own area.
  auto anteil = [&](const char* bez, const char* sym, double v) {
    S.Rechts({2, 4});
    S.Zeile({bez, sym, F2(v), "ha", F2(v * Kehrwert(I.AEB) * 100), "%"}, 4);
    S.RechtsAus();
  };
  anteil("befestigte Einzugsgebietsfläche Kategorie I", "A_b,a,I", I.AEb1);
  anteil("befestigte Einzugsgebietsfläche Kategorie II", "A_b,a,II", I.AEb2);
  anteil("befestigte Einzugsgebietsfläche Kategorie III", "A_b,a,III", I.AEb3);
  S.Wert("Fremdwasserabfluss", "Q_F", F2(I.QF), "l/s");
  S.Titel("Konstanten");
  S.Wert("kritische Regenspende", "r_krit", F2(15), "l/(s*ha)");
  S.Wert("AFS63-Konzentration im Kläranlagenablauf", "C_K,AFS63", F2(N.ckAFS63), "mg/l");
  S.Wert("Abflussanteil Beckenüberlauf", "a_BÜ", F2(10), "%");
  S.Titel("Bemessung");
  S.Wert("gesamte befestigte Einzugsgebietsfläche", "A_b,a", F2(I.AEB), "ha");
  S.Wert("AFS63-Zulauffracht", "B_AFS63,zu", F2(I.BAFS63()), "kg/a");
  S.Wert("spezifische AFS63-Zulauffracht", "b_AFS63", F2(b.bAFS63), "kg/ha");
  // aBUE, ETAges and ETAsed are held as fractions and printed in percent.
  S.Wert("Abflussanteil Beckenüberlauf", "a_BÜ", F2(b.aBUE * 100), "%");
  S.Wert("spez. AFS63-Einleitungsfracht Beckenüberlauf", "b_BÜ,AFS63", F2(b.bBUE), "kg/(ha*a)");
  S.Wert("erforderlicher AFS63-Gesamtwirkungsgrad", "ETA_ges,erf", F2(b.ETAges * 100), "%");
  S.Wert("maximale zulässige Oberflächenbeschickung", "q_A,zul", F2(b.qAb), "m/h");
  S.Wert("kritischer Abfluss", "Q_krit", F2(b.QKRIT), "l/s");
  S.Wert("kritischer Regenabfluss", "Q_R,krit", F2(b.QRkrit), "l/s");
  S.Wert("Bemessungszufluss", "Q_bem", F2(b.Qbem), "m³/h");
  S.Wert("erforderliche Beckenoberfläche", "A_erf", F2(b.Aerf), "m2");
  S.Wert("erforderliches Beckenvolumen", "V_erf", F2(b.SUM.SUMVerf), "m3");
  S.Titel("Frachtbilanz");
  S.Wert("AFS63-Regenwasserkonzentration", "C_R,AFS63", F2(b.cR), "mg/l");
  S.Wert("Sedimentationswirkungsgrad", "ETA_sed", F2(b.ETAsed * 100), "%");
  S.Wert("AFS63-Entlastungskonzentration Klärüberlauf", "C_e,KÜ", F2(b.cKUE), "mg/l");
  S.Wert("zulässige relative Entlastunsrate Klärüberlauf", "e0_KÜ", F2(b.e0), "%");
  S.Wert("spez. AFS63-Ablauffracht Kläranlage", "b_e,K", F2(b.bK), "kg/(ha*a)");
  S.Wert("spez. AFS63-Entlastungsfracht Klärüberlauf", "b_e,KÜ", F2(b.bKUE), "kg/(ha*a)");
  S.Wert("spez. AFS63-Einleitungsfracht gesamt", "b_e,ges", F2(b.beges), "kg/(ha*a)");
  S.Wert("AFS63-Einleitungsfracht gesamt", "B_e,ges", F2(b.SUM.AFS63e), "kg/a");
}

void Klaeranlagenseite(TKontext& k) {
  TSeite& S = k.S;
  const auto& kl = dynamic_cast<const TKLG&>(k.E);
  Kopf(k, "Kläranlage", k.E.Name());
  Hinweise(k);
  Bilanz(k);
  S.SetA();
  S.Wert("Summe erforderl. Speichervolumen", "Sum V", F2(kl.SUM.SUMVerf), "m^3");
  S.Titel("Ablauf-Konzentrationen bei Regenwetter");
  S.Wert("", "c BSB5", F2(kl.ETA.BSB), "mg/l");
  S.Wert("", "c NH4-N", F2(kl.ETA.NH4), "mg/l");
  S.Wert("", "c AFS63", F2(kl.ETA.AFS), "mg/l");
  S.Wert("", "c CSB", F2(kl.ETA.CSB), "mg/l");
  S.Wert("pH-Wert", "", F2(kl.ETA.PH), "-");
  S.Wert("Alkalinität", "", F2(kl.ETA.ALK), "mmol/l");
  Lage(k);
  Frachten(k);
}

void Massnahmenseite(TKontext& k) {
  TSeite& S = k.S;
  const auto& o = dynamic_cast<const TOMA&>(k.E);
  Kopf(k, "ortspezifische Maßnahme", k.E.Name());
  Hinweise(k);
  Bilanz(k);
  S.SetA();
  S.Titel("Bauwerksdadaten");
  S.Zeile({"Bauwerksart", "", o.Art}, 4);
  S.Wert("Drosselabfluß", "QD", F2(o.QD), "l/s");
  S.Wert("Speichervolumen", "VOL", F2(o.Volumen), "m^3");
  S.Wert("max. Klärüberlauf", "maxQKÜ", F2(o.MaxQKUE), "l/s");
  S.Wert("Überlaufhäufigkeit (Eingabe)", "n", F2(o.N), "1/a");
  S.Titel("Abbauleistung und Ablaufkonzentrationen");
  // The removal rates are held as fractions and printed in percent; pH and alkalinity are printed
  // as held.
  S.Wert("BSB5", "", F2(o.ETA.BSB * 100), "%");
  S.Wert("NH4-N", "", F2(o.ETA.NH4 * 100), "%");
  S.Wert("AFS63", "", F2(o.ETA.AFS * 100), "%");
  S.Wert("CSB", "", F2(o.ETA.CSB * 100), "%");
  S.Wert("pH-Wert", "", F2(o.ETA.PH), "-");
  S.Wert("Alkalinität", "", F2(o.ETA.ALK), "mmol/l");
  Lage(k);
  Frachten(k);
}

// Connectors get only the sections every element page shares.
void Verbindungsseite(TKontext& k) {
  Kopf(k, "Connector", k.E.Name());
  Hinweise(k);
  Bilanz(k);
  Lage(k);
  Frachten(k);
}

// A bar chart of one quantity over the ten rates: a frame of 2.35 x 1.5
// inches at (x, y), one horizontal bar per rate, eleven scale marks from the
// largest value down to 0 and a grey band over the range that violates the
// requirement. A largest value of 0 draws the empty frame.
void Balken(TSeite& S, double x, double y, const std::string& titel, const double (&werte)[10],
            const char* format, double grenze, bool grenzeUnten) {
  // Frame size in inches. The rate labels take 0.3 inch on the left and the mark labels 0.25 below
  // the bars.
  const double b = 2.35, h = 1.5;
  S.Schrift(7);
  const std::string t = titel + "  [mg/l]";
  // The title is centred above the frame, one line high.
  S.Text(x + (b - S.Breite(t)) / 2, y - S.HoeheM(), t);
  // The scale ends at the largest finite value, so NaN and infinite values are ignored. When no
  // value is positive, max stays 0 and only the frame is drawn.
  double max = 0;
  for (double v : werte)
    if (std::isfinite(v)) max = std::max(max, v);
  const double links = x + 0.3, breite = b - 0.4;  // the bars' area inside the frame
  const double oben = y + 0.05, hoehe = h - 0.3;
  S.P.save();
  S.P.setBrush(Qt::NoBrush);
  S.Linie(x, y, x + b, y);
  S.Linie(x + b, y, x + b, y + h);
  S.Linie(x + b, y + h, x, y + h);
  S.Linie(x, y + h, x, y);
  if (max > 0) {
    // Maps a value to inches, clamped to the bar area. With max 8 the value 2 lies a quarter of
    // the 1.95-inch width right of links.
    auto xw = [&](double v) { return links + breite * std::clamp(v / max, 0.0, 1.0); };
    // the range that violates the requirement
    const double g0 = grenzeUnten ? xw(0) : xw(grenze), g1 = grenzeUnten ? xw(grenze) : xw(max);
    // the grey band, the bars and the marks
    const double zeilenHoehe = hoehe / kAnzahlQr;
    // The band runs from 0 to the limit for a lower limit (O2) and from the limit to max for an
    // upper one. An infinite limit clamps to max, so g0 equals g1 and no band is drawn (AFS). A
    // lower limit above max greys the whole area.
    if (g1 > g0) {
      S.P.setPen(Qt::NoPen);
      S.P.setBrush(QColor(220, 220, 220));
      S.FuelleRechteck(g0, oben, g1, oben + hoehe);
    }
    S.P.setPen(QPen(Qt::black, 0));
    S.Schrift(7);
    for (int i = 0; i < kAnzahlQr; ++i) {
      const double yy = oben + i * zeilenHoehe;
      char l[16];
      // Row labels are the rate values, written with a decimal comma and right-aligned to 0.25
      // inch inside the frame.
      std::snprintf(l, sizeof l, i == 1 ? "%3.1f" : "%3.0f", kQr[size_t(i)]);
      std::string ls(l);
      for (char& c : ls)
        if (c == '.') c = ',';
      S.Text(x + 0.25 - S.Breite(ls), yy, ls);
      S.P.setBrush(QColor(96, 96, 96));
      // Only finite positive values get a bar, which fills the middle 60 % of the row's height.
      if (std::isfinite(werte[i]) && werte[i] > 0)
        S.FuelleRechteck(links, yy + zeilenHoehe * 0.2, xw(werte[i]), yy + zeilenHoehe * 0.8);
    }
    // Marks from the largest value down to 0; a label that would run into
    // the one before it is left out.
    double frei = 1e9;
    // Marks run from max at the right edge down to 0 at the left. frei holds the left edge of the
    // last label drawn, so crowded labels drop out while every mark line is still drawn.
    for (int m = 0; m <= 10; ++m) {
      const double v = max * (10 - m) / 10;
      const double xx = xw(v);
      S.Linie(xx, oben + hoehe, xx, oben + hoehe + 0.04);
      {
        char l[24];
        std::snprintf(l, sizeof l, format, v);
        std::string ls(l);
        for (char& c : ls)
          if (c == '.') c = ',';
        while (!ls.empty() && ls.front() == ' ') ls.erase(ls.begin());
        // The padding the format's width left in front is removed, so each label centres on its
        // mark; a label is drawn only when its right edge plus 0.03 stays left of the one before.
        const double w = S.Breite(ls);
        if (xx + w / 2 + 0.03 < frei) {
          S.Text(xx - w / 2, oben + hoehe + 0.05, ls);
          frei = xx - w / 2;
        }
      }
    }
  }
  // Restores the pen and brush that the band and bars changed.
  S.P.restore();
}

std::string JaNein(bool b) {
  return b ? "ja" : "nein";
}

// Rows of a quantity on the left and a flag or a second quantity on the right.
// The right half starts at 4.85 with its meaning, its symbol at 6.25, its
// value ending at 7.4 and its unit (or the flag's "ja"/"nein") at 7.5, so
// that the long meanings of the right half keep clear of their symbols.
void Paar(TSeite& S, const std::string& b1, const std::string& s1, const std::string& w1,
          const std::string& e1, const std::string& b2, const std::string& s2,
          const std::string& w2, const std::string& e2, double links = 0.7,
          double rechtsHaelfte = 4.85) {
  // Sets its own column set for one row and then returns to set A, so callers carry on in set A.
  // The right value ends at 7.5 − 0.1 = 7.4 and the left one at 4.2 − 0.1 = 4.1.
  S.Setze({links, 2.8, 3.5, 4.2, rechtsHaelfte, 6.25, 6.85, 7.5});
  S.Rechts({2, 6});
  S.Zeile({b1, s1, w1, e1, b2, s2, w2, e2}, 4);
  S.RechtsAus();
  S.SetA();
}

// A quantity on the left and a check box with its meaning on the right.
void Flagge(TSeite& S, const std::string& b1, const std::string& s1, const std::string& w1,
            const std::string& e1, const std::string& b2, bool an) {
  // The box at 7.3 is drawn on the row Paar is about to write. Paar advances the line, so ja or
  // nein goes one line height back to land on that same row at 7.5. Font 4 is set first each time
  // so that HoeheM matches the row.
  S.Schrift(4);
  S.Box(7.3, S.y + S.HoeheM() / 2, an);
  Paar(S, b1, s1, w1, e1, b2, "", "", "");
  S.Schrift(4);
  S.Text(7.5, S.y - S.HoeheM(), JaNein(an));
}

// The discharge point's river: hydrological and hydraulic figures.
void EinleitungKenndaten(TSeite& S, const TEST& e) {
  S.Titel("Hydrologische Kenndaten");
  Flagge(S, "natürliches Einzugsgebiet", "AEo", F2(e.AE0), "km^2", "Quelle", e.QUELL);
  Flagge(S, "Niedrigwasserspende", "MNq", F2(e._mnq), "l/(s*km^2)", "Quellauf", e.QUELLLAUF);
  Flagge(S, "pot. nat. Hochwasserspende", "Hq1 pnat", F2(e._HQ1pnat), "l/(s*km^2)",
         "naturnahes Temporärgewässer", e.TEMPORAER);
  Flagge(S, "mittl. Niedrigwasserabfluß", "MNQ", F2(e.MNQ()), "l/s", "organisches Gewässer",
         e.ORGANISCH);
  Flagge(S, "pot. nat. Hochwasserabfluß", "HQ1 pnat", F2(e.HQ1pnat()), "l/s",
         "im Einflussbereich staugeregelt", e.STAU);
  Flagge(S, "Quellabstand", "LQuell", F2(e.LQuell), "m", "Laichgewässer für Großsalmoniden",
         e.Salmoniden);
  S.Schrift(4);
  // Location as two check boxes: Lage 1 ticks the Mittelgebirgsgewässer box on the left and Lage 0
  // the Tieflandgewässer box at 4.9.
  S.Box(S.sp[0] + 0.05, S.y + S.HoeheM() / 2, e.Lage == 1);
  S.Box(4.9, S.y + S.HoeheM() / 2, e.Lage == 0);
  // Check boxes: the box, then its text clear of it.
  Paar(S, "Mittelgebirgsgewässer", "", "", "", "Tieflandgewässer", "", "", "", 0.85, 5.0);
  S.Titel("Hydraulische Kenndaten");
  const TProfil& pr = e.Profil;
  Paar(S, "Sohle oben", "SOLO", F2(pr.SOLO), "mNN", "Abflußquerschnitt", "A voll", F2(pr.FVOLL),
       "m^2");
  Paar(S, "Sohle unten", "SOLU", F2(pr.SOLU), "mNN", "Abflußleistung", "Q voll", F0(pr.QVOLL),
       "l/s");
  Paar(S, "Länge", "L", F2(pr.LEN), "m", "Fließgeschwindigkeit", "v voll", F2(pr.VVOLL), "m/s");
  Paar(S, "Sohlgefälle", "IS", F2(pr.IS1() * 1000), "o/oo", "Fließtiefe (Begehung)", "hMNQ",
       F2(e.HMNQ), "m");
  Paar(S, "Sohlrauhigkeit", "kst", F2(pr.KB), "m^(1/3)/s", "Fließgeschw. (Begehung)", "vMNQ",
       F2(e.VMNQ), "m/s");
  Paar(S, "Sohlbreite", "bS", F2(pr.PB), "m", "Böschungsneigung", "n", F2(e.Neigung()), "1:");
  Paar(S, "mittl. Böschungshöhe", "hB", F2(pr.PH), "m", "", "", "", "");
  // With Drosselung the right half shows the throttle flow QD; otherwise it shows only the text
  // ungedrosselter Abfluss.
  if (e.Drosselung)
    Paar(S, "Spiegelbreite bei hB", "BWSP", F2(pr.BWSP), "m", "Drosselabfluss", "QD", F2(e.QD),
         "l/s");
  else
    Paar(S, "Spiegelbreite bei hB", "BWSP", F2(pr.BWSP), "m", "ungedrosselter Abfluss", "", "", "");
  Paar(S, "Speichervolumen", "VOL", F2(e.Volumen), "m^3", "max. Abfluss Klärüberlauf", "QKÜ",
       F2(e.MaxQKUE), "l/s");
}

// The discharge point's loads and the river's quality.
void EinleitungGuete(TKontext& k, const TEST& e) {
  TSeite& S = k.S;
  const TNET& N = k.M.Netz();
  S.Titel("Belastungsgrößen und Güte");
  const TParameter& cv = e.CV;
  Paar(S, "Summe der undurchlässigen Flächen", "Sum Au M3", F2(e.SUM.SUMAEBM3), "ha",
       "Gewässer-Güteklasse", "", e.GUETE, "");
  Paar(S, "Summe der Einleitungsabflüsse", "Sum QE1", F2(k.Zufluss.SUM.QBEM()), "l/s",
       "Struktur-Güteklasse", "", e.STRUKTUR, "");
  Paar(S, "Sauerstoff-Anfangsdefizit", "Do", F2(e.D0(N.cO2sat)), "%", "Eutrophierung", "", "", "");
  // atoi reads a text that is not a number as 0, which ticks "keine".
  const int eu = std::atoi(e.EUTROPH.c_str());
  const char* eutroph[4] = {"keine", "zu vermuten", "in Abschnitten", "deutlich erkennbar"};
  const char* wbp[3] = {"nicht erhoben", "Verfahren 1", "Verfahren 2"};
  const std::string vor[5][3] = {{"Vorbelastung BSB5", F2(cv.cBSB()), "mg/l"},
                                 {"Vorbelastung NH4-N", F2(cv.cNH4()), "mg/l"},
                                 {"Vorbelastung AFS63", F2(cv.cAFS()), "mg/l"},
                                 {"pH-Wert", F2(cv.cPH()), "-"},
                                 {"Alkalinität", F2(cv.cALK()), "mmol/l"}};
  // Five background rows. Each of the first four also carries one eutrophication box on the right,
  // ticked where eu equals the row; the fifth row has none.
  for (int i = 0; i < 5; ++i) {
    S.Schrift(4);
    std::string rechtsText;
    if (i < 4) {
      S.Box(4.9, S.y + S.HoeheM() / 2, eu == i);
      rechtsText = eutroph[i];
    }
    Paar(S, vor[i][0], "", vor[i][1], vor[i][2], rechtsText, "", "", "", 0.7, 5.0);
  }
  Paar(S, "", "", "", "", "Wiederbesiedlungspotenzial", "", "", "");
  // WBP_ERHOBEN 0, 1 or 2 ticks one of the three boxes; any other value ticks none.
  for (int i = 0; i < 3; ++i) {
    S.Schrift(4);
    S.Box(4.9, S.y + S.HoeheM() / 2, e.WBP_ERHOBEN == i);
    Paar(S, "", "", "", "", wbp[i], "", "", "", 0.7, 5.0);
  }
}

// The river per rate.
void EinleitungGewaesserTabelle(TKontext& k, const TEST& e) {
  TSeite& S = k.S;
  // Discharge rows come from the collected inflow, river rows from the point's CG and AP arrays.
  const TParameterArray& P = k.Zufluss.AB;
  const TParameter& cv = e.CV;
  S.SetC();
  S.Titel("Abfluß im Gewässer");
  S.Rechts({3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  std::vector<std::string> kopf{"Regenabflußspende", "qrab", "l/(s*ha)"};
  for (int i = 0; i < kAnzahlQr; ++i) kopf.push_back(QrKopf(i));
  S.Zeile(kopf, 5, 0);
  auto reihe = [&](const std::string& bez, const std::string& sym, const std::string& einheit,
                   auto wert, bool erste) {
    std::vector<std::string> s{bez, sym, einheit};
    for (int i = 0; i < kAnzahlQr; ++i) s.push_back(wert(i));
    S.Zeile(s, 5, erste ? 0 : 1);
  };
  // MNQ() is in l/s, so a background concentration in mg/l times MNQ() gives a load in mg/s, which
  // is added to the point's outflow load.
  const double mnq = e.MNQ();
  // BOD and ammonium in the river: the point's outflow plus the background.
  auto gewBSB = [&](int i) { return e.AB[i].BSB + cv.cBSB() * mnq; };
  auto gewNH4 = [&](int i) { return e.AB[i].NH4 + cv.cNH4() * mnq; };
  reihe(
      "Einleitungsabfluß", "QE", "l/s", [&](int i) { return F2(P[i].Q); }, true);
  reihe(
      "Einleitungsfrachten", "BSB5", "mg/s", [&](int i) { return F0(P[i].BSB); }, true);
  reihe(
      "", "NH4-N", "mg/s", [&](int i) { return F0(P[i].NH4); }, false);
  reihe(
      "", "AFS", "mg/s", [&](int i) { return F0(P[i].AFS); }, false);
  reihe(
      "Gewässerabfluß", "Q", "l/s", [&](int i) { return F2(e.CG[i].Q); }, true);
  reihe(
      "Gewässerfracht", "BSB5", "mg/s", [&](int i) { return F0(gewBSB(i)); }, true);
  reihe(
      "", "NH4-N", "mg/s", [&](int i) { return F0(gewNH4(i)); }, false);
  reihe(
      "", "AFS63", "mg/s", [&](int i) { return F0(e.CG[i].AFS); }, false);
  // Concentrations divide those loads by the river flow: 500 mg/s in 250 l/s gives 2.00 mg/l.
  reihe(
      "Gewässerkonzentr.", "BSB5", "mg/l",
      [&](int i) { return F2(gewBSB(i) * Kehrwert(e.CG[i].Q)); }, true);
  reihe(
      "", "NH4-N", "mg/l", [&](int i) { return F2(gewNH4(i) * Kehrwert(e.CG[i].Q)); }, false);
  reihe(
      "", "AFS", "mg/l", [&](int i) { return F2(e.CG[i].cAFS()); }, false);
  reihe(
      "pH-Wert", "", "-", [&](int i) { return F2(e.CG[i].cPH()); }, true);
  reihe(
      "Alkalinität", "", "mmol/l", [&](int i) { return F2(e.CG[i].cALK()); }, true);
  const TAbflussArray& A = e.AP;
  reihe(
      "Fließtiefe", "hG", "m", [&](int i) { return F2(A[i].H); }, true);
  reihe(
      "Durchflußquerschnitt", "AG", "m^2", [&](int i) { return F2(A[i].A); }, true);
  reihe(
      "Fließgeschwindigkeit", "vG", "m/s", [&](int i) { return F2(A[i].V); }, true);
  reihe(
      "mittlere Fließtiefe", "hm", "m", [&](int i) { return F2(A[i].HM); }, true);
  // K2 is printed per hour, divided by 24, and the critical time in hours, multiplied by 24.
  reihe(
      "Wiederbelüftungsrate", "K2", "h^-1", [&](int i) { return F2(A[i].K2 / 24); }, true);
  reihe(
      "kritische Fließzeit", "tkrit", "h", [&](int i) { return F2(A[i].Tc * 24); }, true);
  reihe(
      "kritisches Defizit", "Dkrit", "mg/l", [&](int i) { return F2(A[i].Dc); }, true);
  reihe(
      "min. Sauerstoffgehalt", "ckrit", "mg/l", [&](int i) { return F2(A[i].cO2); }, true);
  reihe(
      "NH3-N-Konzentration", "cNH3-N", "mg/l",
      [&](int i) { return FormatiereBild(A[i].cNH3, "###,##0.000"); }, true);
  S.RechtsAus();
}

// The three bar charts side by side.
void EinleitungBalken(TSeite& S, const TEST& e) {
  const TAbflussArray& A = e.AP;
  double o2[10], nh3[10], afs[10];
  for (int i = 0; i < kAnzahlQr; ++i) {
    o2[i] = A[i].cO2;
    nh3[i] = A[i].cNH3;
    afs[i] = e.CG[i].cAFS();
  }
  // Charts start 0.3 inch below the line to leave room for their titles and sit 2.5 and 4.95
  // inches apart, each 2.35 wide. Afterwards S.y moves past the 1.5-inch frames plus 0.3 for the
  // mark labels.
  const double y = S.y + 0.3;
  const double x0 = S.sp[0] + 0.05;
  // O2 violates below 5 and NH3-N above 0.1. AFS gets an infinite limit, which draws no band.
  Balken(S, x0, y, "O2", o2, "%4.1f", 5, true);
  Balken(S, x0 + 2.5, y, "NH3-N", nh3, "%4.2f", 0.1, false);
  Balken(S, x0 + 4.95, y, "AFS", afs, "%4.0f", std::numeric_limits<double>::infinity(), false);
  S.y = y + 1.5 + 0.3;
}

void Einleitungsseite(TKontext& k) {
  const auto& e = dynamic_cast<const TEST&>(k.E);
  Kopf(k, "Einleitung", k.E.Name());
  Hinweise(k);
  k.S.SetA();
  EinleitungKenndaten(k.S, e);
  EinleitungGuete(k, e);
  Lage(k);
  EinleitungGewaesserTabelle(k, e);
  EinleitungBalken(k.S, e);
  k.S.SetB();
}

// The river flow at the one-year flood with the urban discharges, as the
// discharge point checks it, and its ratio to the natural one-year flood.
double Gewaesserabfluss(const TEST& e) {
  // Adds the urban discharges QBEM() to the natural flood and subtracts the natural flood of the
  // sealed area. _HQ1pnat is per km² and SUMAEBM3 is in ha, so 100 l/(s*km²) on 50 ha subtracts
  // 100 × 50 / 100 = 50 l/s.
  return e.HQ1pnat() + e.SUM.QBEM() - e._HQ1pnat * e.SUM.SUMAEBM3 / 100;
}

void Einleitungsfrachten(TKontext& k) {
  TSeite& S = k.S;
  const auto& e = dynamic_cast<const TEST&>(k.E);
  Kopf(k, "Einleitung", k.E.Name());
  // Meaning, symbol, value ending at 5.1, unit, then a remark and the
  // verdict: the symbols are long on this page.
  auto spalten = [&] { S.Setze({0.7, 3.3, 4.2, 5.2, 5.9, 7.25}); };
  // Each row sets the columns again and right-aligns only the value, which ends at 5.2 − 0.1 =
  // 5.1.
  auto wert = [&](const std::string& bez, const std::string& sym, double v,
                  const std::string& einheit, const std::string& bemerkung = "",
                  const std::string& urteil = "") {
    spalten();
    S.Rechts({2});
    S.Zeile({bez, sym, F2(v), einheit, bemerkung, urteil}, 4);
    S.RechtsAus();
  };
  spalten();
  S.Titel("Jahresfrachten AFS63");
  wert("zulässige Abflussfracht", "AFS63_zul", e.AFSzulaessig, "kg/a");
  wert("vorhandene Abflussfracht", "AFS63_vorh", e.AFSLast, "kg/a");
  wert("zulässige Einleitungsfracht", "AFS63_E_zul", e.AFSezul, "kg/a");
  // Met when the inflow's rain AFS63 load is at most the permitted discharge load.
  wert("vorhandene Einleitungsfracht", "AFS63_E_vorh", k.Zufluss.SUM.AFS63r, "kg/a", "",
       Urteil(k.Zufluss.SUM.AFS63r <= e.AFSezul));
  spalten();
  S.Titel("Hydraulische Belastung");
  wert("HQ2pnat / HQ1pnat - 1", "x", e.X, "-");
  wert("Summe zul. Einleitungsabflüsse", "QE zul", e.QE1zul(), "l/s");
  wert("Summe vorh. Einleitungsabflüsse", "Sum QE1", k.Zufluss.SUM.QBEM(), "l/s");
  // The river flow found and the one permitted, each as a multiple of the
  // natural one-year flood.
  const double qGew = Gewaesserabfluss(e);
  // The river flow as a multiple of HQ1pnat: 1200 l/s against 1000 l/s gives 1.20, which is met
  // when X is at least 0.2.
  const double faktor = qGew * Kehrwert(e.HQ1pnat());
  wert("Gewässerabfluß", "Q Gew", qGew, "l/s", "= " + F2(faktor) + " * HQ1 p nat",
       Urteil(faktor <= 1 + e.X));
  wert("zulässiger Gewässerabfluß", "Q Gew zul", e.HQ1pnat() * (1 + e.X), "l/s",
       "= " + F2(1 + e.X) + " * HQ1 p nat");
  wert("Summe vorh. Einleitungsabflüsse unten", "Sum QE1_u", e.SUM.QBEM(), "l/s");
  spalten();
  S.Titel("Wiederbesiedlungspotenzial");
  // WBP1N 2 reads hoch, 1 reads mittel, and anything else reads gering.
  const double n = e.WBP.WBP1N;
  S.Zeile({n == 2   ? "hoch"
           : n == 1 ? "mittel"
                    : "gering",
           "Überlaufhäufigkeit", "", "", "n = " + F2(n) + " /a"},
          4);
  // Structure classes of 0 or below print as "?".
  auto klasse = [](int s) { return s <= 0 ? std::string("?") : std::to_string(s); };
  S.Titel("Verhältnisse oberhalb der Einleitung");
  S.Zeile({"Strukturgüte", "(nurKriterien Querprofil und Sohlstruktur)", "", "", "",
           klasse(e.WBP.WBP1StrukturO)},
          4);
  S.Zeile({"Zufluß Gewässer mit Strukturgüte 1,2,3,4 oder 5:", "", "", "", "",
           JaNein(e.WBP.WBP1ZuflussO)},
          4);
  S.Titel("Verhältnisse unterhalb der Einleitung");
  S.Zeile({"Strukturgüte", "(nurKriterien Querprofil und Sohlstruktur)", "", "", "",
           klasse(e.WBP.WBP1StrukturU)},
          4);
  S.Zeile(
      {"Zufluß Gewässer mit Strukturgüte 1,2 oder 3:", "", "", "", "", JaNein(e.WBP.WBP1ZuflussU)},
      4);
  const char* intensitaet[4] = {"keine", "gering", "mittel", "hoch"};
  // Intensity codes are clamped to 0–3 before the lookup, so codes out of range print keine or
  // hoch.
  auto in = [&](int i) { return std::string(intensitaet[std::clamp(i, 0, 3)]); };
  S.Titel("Hindernisse");
  S.Zeile({"Auf- und Abwanderhindernisse", "", "", "", "", in(e.WBP.WBP1AufUndAb)}, 4);
  S.Zeile({"Aufwanderhindernisse", "", "", "", "", in(e.WBP.WBP1Aufwander)}, 4);
}

// ------------------------------------------------------------------ checks

// The rows of the summary for one element: each check with the value found,
// the requirement and whether it is met.
struct TNachweiszeilen {
  // The shared list that receives the checks of all elements.
  std::vector<TPruefzeile>& Zeilen;
  std::string Element, Art;
  // Whether the element can be checked at all. It is copied into each of its rows, so the cover
  // and the summary can report those rows as not configured.
  bool Bewertbar;
  void operator()(const std::string& nachweis, const std::string& sym, double vorh,
                  const std::string& zul, const std::string& einheit, bool ok) {
    // The value found is always formatted with two decimals; a caller that needs more overwrites
    // Vorhanden afterwards.
    Zeilen.push_back({Element, Art, nachweis, sym, einheit, F2(vorh), zul, ok, Bewertbar});
  }
};

std::string Mindestens(double v) {
  return "≥ " + F2(v);
}
std::string Hoechstens(double v) {
  return "≤ " + F2(v);
}

// Basin checks, all with inclusive bounds: volume at least the required one, rain intensity to the
// plant from 0.2 to 2, mixing ratio at least the required one, rate e_0 from 25 to 75, and
// specific volume at most 40.
void Beckennachweise(TNachweiszeilen& zeile, const TElement& e, const TElement&) {
  const auto& b = dynamic_cast<const TRUB&>(e);
  zeile("Speichervolumen", "VOL", b.Volumen, Mindestens(b.Verf), "m^3", b.Volumen >= b.Verf);
  zeile("Regenabflussspende zur Kläranlage", "q_R,Dr", b._qr, F2(0.2) + " … " + F2(2), "l/(s*ha)",
        b._qr >= 0.2 && b._qr <= 2);
  zeile("Mischverhältnis", "m", b.m, Mindestens(b.m_erf), "-", b.m >= b.m_erf);
  zeile("Entlastungsrate", "e_0", b.e0, F2(25) + " … " + F2(75), "%", b.e0 >= 25 && b.e0 <= 75);
  zeile("spezifisches Speichervolumen", "V_s", b.VS, Hoechstens(40), "cbm/ha", b.VS <= 40);
}

void Ueberlaufnachweise(TNachweiszeilen& zeile, const TElement& e, const TElement&) {
  const auto& u = dynamic_cast<const TRU&>(e);
  zeile("Drosselabfluss / kritischer Abfluss", "QD", u.QD, Mindestens(u.QKRIT), "l/s",
        u.QD >= u.QKRIT);
  zeile("Drosselabfluss / erforderlicher", "QD", u.QD, Mindestens(u.QD_erf), "l/s",
        u.QD >= u.QD_erf);
  zeile("Mischverhältnis", "m", u.m, Mindestens(u.m_erf), "-", u.m >= u.m_erf);
}

void Klaerbeckennachweise(TNachweiszeilen& zeile, const TElement& e, const TElement& zufluss) {
  const auto& k = dynamic_cast<const TRKB&>(e);
  // The volume must be at least twice the required surface.
  zeile("Beckenvolumen", "VOL", k.Volumen, Mindestens(2 * k.Aerf), "m^3", k.Volumen >= 2 * k.Aerf);
  zeile("kritische Regenspende", "r_krit", k.rkrit, Mindestens(15), "l/(s*ha)", k.rkrit >= 15);
  // The specific load divides the basin's AFS63e by the inflow's AEB: 14000 kg/a on 50 ha gives
  // 280, which is just met.
  const double be = k.SUM.AFS63e * Kehrwert(zufluss.SUM.AEB);
  zeile("spez. AFS63-Einleitungsfracht", "b_e,ges", be, Hoechstens(280), "kg/(ha*a)", be <= 280);
}

// A discharge point without river data fails every check.
void Einleitungsnachweise(TNachweiszeilen& zeile, const TElement& e, const TElement& zufluss) {
  const auto& p = dynamic_cast<const TEST&>(e);
  // Without HTW > 0 every verdict is false, while the values are still listed.
  const bool konfiguriert = p.Profil.HTW > 0;
  // The O2 search starts at 10 and the NH3 search at 0, so the minimum found is never above 10 and
  // the maximum never below 0.
  double omin = 10, nmax = 0;
  for (int i = 0; i < kAnzahlQr; ++i) {
    omin = std::min(omin, p.AP[i].cO2);
    nmax = std::max(nmax, p.AP[i].cNH3);
  }
  const double qGew = Gewaesserabfluss(p), qZul = p.HQ1pnat() * (1 + p.X);
  zeile("Gewässerabfluß bei HQ1", "Q Gew", qGew, Hoechstens(qZul), "l/s",
        konfiguriert && qGew * Kehrwert(p.HQ1pnat()) <= 1 + p.X);
  zeile("pot. nat. Hochwasserabfluß / Abflußleistung", "HQ1 pnat", p.HQ1pnat(),
        Hoechstens(p.Profil.QVOLL), "l/s", konfiguriert && p.HQ1pnat() <= p.Profil.QVOLL);
  zeile("NH3-N-Konzentration", "cNH3-N", nmax, "≤ " + FormatiereBild(0.1, "0.000"), "mg/l",
        konfiguriert && nmax <= 0.1);
  // The NH3 value is rewritten with three decimals, like its requirement.
  zeile.Zeilen.back().Vorhanden = FormatiereBild(nmax, "###,##0.000");
  zeile("min. Sauerstoffgehalt", "ckrit", omin, Mindestens(5), "mg/l", konfiguriert && omin >= 5);
  const double afs = zufluss.SUM.AFS63r;
  zeile("AFS63-Einleitungsfracht", "AFS63_E", afs, Hoechstens(p.AFSezul), "kg/a",
        konfiguriert && afs <= p.AFSezul);
}

// What the report makes of each kind: the name the contents and the summary
// give it, its pages and its checks. Kinds without a page of their own are
// drawn on the catchment's layout; a rain gauge's page stays empty.
struct TBerichtsart {
  TElementTyp Art;
  const char* Name;  // nullptr: the type code
  void (*Seite)(TKontext&);
  void (*ZweiteSeite)(TKontext&);  // nullptr: one page
  // The rows of the summary, from the element and its inflow; nullptr: none.
  void (*Nachweise)(TNachweiszeilen&, const TElement&, const TElement&) = nullptr;
};

const TBerichtsart& Berichtsart(TElementTyp a) {
  using enum TElementTyp;
  // One entry per kind in enum order. Kinds with a second part are the sewer nets, the basins, the
  // clarifiers and the discharge points.
  static constexpr std::array<TBerichtsart, kArtenAnzahl> kArten{{
      {NET, "geschlossenes Siedlungsgebiet", Projektseite, nullptr},
      {KEM, "Mischwassernetz", Gebietsseite, Flaechenseite},
      {KES, "Schmutzwassernetz", Gebietsseite, Flaechenseite},
      {KER, "Regenwassernetz", Gebietsseite, Flaechenseite},
      {AEO, "natürliches Einzugsgebiet", Gebietsseite, nullptr},
      {RU, "Regenüberlauf", Ueberlaufseite, nullptr, Ueberlaufnachweise},
      {RUB, "Regenüberlaufbecken", Beckenseite, Beckenemission, Beckennachweise},
      {RKB, "Regenklärbecken", Klaerbeckenseite, Klaerbeckenemission, Klaerbeckennachweise},
      {OMA, "ortspezifische Maßnahme", Massnahmenseite, nullptr},
      {KLG, "Kläranlage", Klaeranlagenseite, nullptr},
      {EST, "Einleitungsstelle", Einleitungsseite, Einleitungsfrachten, Einleitungsnachweise},
      {CON, "Connector", Verbindungsseite, nullptr},
      {REG, nullptr, Gebietsseite, nullptr},
      {AEK, nullptr, Gebietsseite, nullptr},
      {VFL, nullptr, Gebietsseite, nullptr},
      {VBE, nullptr, Gebietsseite, nullptr},
      {VMU, nullptr, Gebietsseite, nullptr},
      {VRI, nullptr, Gebietsseite, nullptr},
      {VSC, nullptr, Gebietsseite, nullptr},
  }};
  // Checked at compile time that entry i holds kind i, so a table out of step with the enum fails
  // to build.
  static_assert(
      [] {
        for (size_t i = 0; i < kArten.size(); ++i)
          if (static_cast<size_t>(kArten[i].Art) != i) return false;
        return true;
      }(),
      "the table is indexed by TElementTyp");
  // a must lie within the table's range.
  return kArten[static_cast<size_t>(a)];
}

// The report's table entry of a shape's kind, nullptr for a drawing shape.
const TBerichtsart* Berichtsart(const TCadShape& s) {
  return s.Art() ? &Berichtsart(s.Art()->Art) : nullptr;
}

// ------------------------------------------------------------ front pages

// The kind of an entry as the contents and the summary name it.
std::string Artname(const TCadShape& s) {
  const TBerichtsart* b = Berichtsart(s);
  return b && b->Name ? b->Name : s.Typ();
}

// The head of a front page: the project lines and the page's title.
void Vorspannkopf(TSeite& S, const TNET& N, const std::string& titel) {
  // Unlike Kopf it draws no kind picture; the empty row draws the rule under the title.
  Projektkopf(S, N);
  S.Zeile({titel}, 8);
  S.Zeile({""}, 8, 0);
}

// The design rain: its name, frequency and the intensities of the 18
// durations in two pairs of rows.
void Bemessungsregen(TSeite& S, const TNET& N) {
  // Leaves set A selected; Zusammenfassung sets its own columns again after this block.
  S.SetA();
  S.Titel("Bemessungsregen");
  S.Zeile({"Regenspendenreihe", N.Spenden.name.empty() ? "-" : N.Spenden.name}, 4);
  S.Rechts({2});
  // Index 0 of the values is the frequency; the intensities from index 1 on are printed by
  // Spendentabelle.
  S.Zeile({"Häufigkeit", "n", F2(N.Spenden.values[0]), "1/a"}, 4);
  S.RechtsAus();
  S.SetC();
  Spendentabelle(S, N);
  S.SetA();
}

void Deckblatt(TSeite& S, const TM3Model& m, const TBerichtsplan& plan,
               const TNachweisOptionen& o) {
  const TNET& N = m.Netz();
  S.SetA();
  // The cover has no project head and starts lower than other pages, at 1.2 inches.
  S.y = 1.2;
  S.Schrift(8, 20);
  S.TextIn(0.7, S.y, "Vereinfachter Nachweis", kRechts - 0.7);
  S.Naechste();
  S.Schrift(4, 12);
  S.TextIn(0.7, S.y, std::string("nach ") + kRegelwerke, kRechts - 0.7);
  S.Naechste();
  S.Linie(0.7, S.y + 0.1, kRechts, S.y + 0.1);
  S.y += 0.4;
  // A titled block of label/value rows at 0.7 and 2.6, followed by 0.25 inch of space.
  auto block = [&](const std::string& titel,
                   const std::vector<std::pair<std::string, std::string>>& zeilen) {
    S.Setze({0.7, 2.6});
    S.Zeile({titel}, 8, 0);
    for (const auto& [a, b] : zeilen) S.Zeile({a, b}, 4);
    S.y += 0.25;
  };
  // Larger 11-point rows with plain labels and bold values, each fitted into its room; there is no
  // heading.
  auto gross = [&](const std::vector<std::pair<std::string, std::string>>& zeilen) {
    S.Setze({0.7, 2.6});
    for (const auto& [a, b] : zeilen) {
      S.Schrift(4, 11);
      S.TextIn(0.7, S.y, a, 1.9 - kLuecke);
      S.Schrift(8, 11);
      S.TextIn(2.6, S.y, b, kRechts - 2.6);
      S.Naechste();
    }
    S.y += 0.25;
  };
  gross({{"Projekt-Nummer", N.Nummer},
         {"Projekt", N.ProjektName},
         {"Auftraggeber", N.Auftraggeber},
         {"Variante", N.Variante},
         {"Datum", DatumText(N.Datum)}});
  const TVerfasser& v = o.Verfasser;
  block("Entwurfsverfasser", {{"Name", v.Name},
                              {"Strasse", v.Strasse},
                              {"PLZ, Ort", v.PLZ + (v.PLZ.empty() ? "" : " ") + v.Ort},
                              {"Telefon", v.Telefon},
                              {"Fax", v.Fax},
                              {"e-mail", v.EMail}});
  // The checks at a glance; the summary has each of them.
  int verletzt = 0, offen = 0;
  // Checks that cannot be assessed count as open and never as violated.
  for (const TPruefzeile& z : plan.Pruefungen) {
    offen += !z.Bewertbar;
    verletzt += z.Bewertbar && !z.Eingehalten;
  }
  const int n = static_cast<int>(plan.Pruefungen.size());
  // Examples: 5 checks with 1 violated and 2 open read "5 Nachweise, davon 1 verletzt, 2 nicht
  // konfiguriert". With none violated and 2 open they read "5 Nachweise, 2 nicht konfiguriert". A
  // single met check reads "1 Nachweis, alle eingehalten".
  std::string ergebnis = std::to_string(n) + (n == 1 ? " Nachweis" : " Nachweise");
  ergebnis +=
      verletzt == 0 ? ", alle eingehalten" : ", davon " + std::to_string(verletzt) + " verletzt";
  if (verletzt == 0 && offen > 0) ergebnis = std::to_string(n) + " Nachweise";
  if (offen > 0) ergebnis += ", " + std::to_string(offen) + " nicht konfiguriert";
  // The summary's page is added only when the plan has a summary page.
  if (const int s = plan.SeiteVon(TSeitenart::Zusammenfassung); s > 0)
    ergebnis += " (Zusammenfassung Seite " + std::to_string(s) + ")";
  block("Berechnung", {{"Programm", std::string(kProgrammName) + ", " + kProgrammVersion},
                       {"Regelwerke", kRegelwerke},
                       {"Bemessungsregen", N.Spenden.name.empty() ? "-" : N.Spenden.name},
                       {"Ergebnis", ergebnis}});
}

void Inhalt(TSeite& S, const TM3Model& m, std::span<const TCadShape* const> liste,
            const TBerichtsplan& plan, int blatt, int zeilenJeBlatt) {
  Vorspannkopf(S, m.Netz(), blatt == 0 ? "Inhaltsverzeichnis" : "Inhaltsverzeichnis (Fortsetzung)");
  // Rows: the sections, then every entry with its kind and first page.
  struct TZ {
    std::string a, b;
    int seite;
    bool titel;
  };
  std::vector<TZ> z;
  // Section rows take their pages from the plan; a section the plan lacks gets page 0 and shows no
  // number.
  z.push_back({"Deckblatt", "", plan.SeiteVon(TSeitenart::Deckblatt), false});
  z.push_back({"Inhaltsverzeichnis", "", plan.SeiteVon(TSeitenart::Inhalt), false});
  z.push_back({"Zusammenfassung der Nachweise, Bemessungsregen", "",
               plan.SeiteVon(TSeitenart::Zusammenfassung), false});
  if (plan.SeiteVon(TSeitenart::Netzplan) > 0)
    z.push_back({"Netzplan", "", plan.SeiteVon(TSeitenart::Netzplan), false});
  z.push_back({"Elementseiten", "", 0, true});
  for (size_t i = 0; i < liste.size(); ++i)
    z.push_back({Artname(*liste[i]), liste[i]->Name, plan.SeiteVon(int(i) + 1), false});
  S.Setze({0.7, 2.9, 7.4, 8.0});
  S.Rechts({2});
  // Sheet blatt shows one slice of the rows: with 52 rows per sheet, sheet 1 shows rows 52 to 103.
  const size_t von = size_t(blatt) * size_t(zeilenJeBlatt);
  for (size_t i = von; i < z.size() && i < von + size_t(zeilenJeBlatt); ++i) {
    // The heading gets 0.08 inch of space above and 0.04 below. It is written with alignment
    // cleared, and the page column is right-aligned again afterwards.
    if (z[i].titel) {
      S.y += 0.08;
      S.RechtsAus();
      S.Zeile({z[i].a}, 1, 0);
      S.Rechts({2});
      S.y += 0.04;
      continue;
    }
    S.Zeile({z[i].a, z[i].b, z[i].seite > 0 ? std::to_string(z[i].seite) : ""}, 4);
    S.y += 0.04;
  }
  S.RechtsAus();
}

void Zusammenfassung(TSeite& S, const TM3Model& m, const TBerichtsplan& plan, int blatt) {
  Vorspannkopf(
      S, m.Netz(),
      blatt == 0 ? "Zusammenfassung der Nachweise" : "Zusammenfassung der Nachweise (Fortsetzung)");
  // Check, symbol, the value found and the requirement (ending 0.1 before
  // the next column), unit, verdict.
  auto spalten = [&] { S.Setze({0.7, 0.85, 3.35, 3.95, 4.95, 5.95, 6.85}); };
  spalten();
  S.Rechts({3, 4});
  S.Zeile({"Nachweis", "", "Symbol", "vorhanden", "Anforderung", "Einheit", "Ergebnis"}, 1, 0);
  S.RechtsAus();
  std::string zuletzt;
  // Row indices for this sheet as Zusammenfassungsblaetter split them; -1 stands for the
  // design-rain block.
  const auto& zeilen = plan.Zusammenfassung[size_t(blatt)];
  if (zeilen.empty()) S.Zeile({"keine Bauwerke oder Einleitungen gewählt"}, 4);
  for (int i : zeilen) {
    if (i < 0) {
      S.y += 0.15;
      Bemessungsregen(S, m.Netz());
      spalten();
      continue;
    }
    const TPruefzeile& z = plan.Pruefungen[size_t(i)];
    // Element and kind are joined with the control character 0x1F, so a new group starts when
    // either of them changes.
    const std::string name = z.Element + "\x1f" + z.Art;
    spalten();
    // The element's row is written before its first check, in bold and ruled from column 0.
    if (name != zuletzt) {
      S.Zeile({z.Element + " – " + z.Art}, 8, 0);
      zuletzt = name;
    }
    S.Rechts({3, 4});
    // A requirement not met stands out.
    S.FettSpalte = z.Bewertbar && !z.Eingehalten ? 6 : -1;
    // Check rows are ruled from column 1, so the wider rules mark where each element's rows begin.
    S.Zeile({"", z.Nachweis, z.Symbol, z.Vorhanden, z.Zulaessig, z.Einheit,
             z.Bewertbar ? Urteil(z.Eingehalten) : "nicht konfiguriert"},
            4, 1);
    S.FettSpalte = -1;
    S.RechtsAus();
  }
}

void Netzplan(TSeite& S, const TM3Model& m, const TNachweisOptionen& o) {
  Vorspannkopf(S, m.Netz(), "Netzplan");
  const TZeichnungen& z = o.Zeichnungen;
  // Nothing is drawn in a measuring run, so the drawing never makes the page shrink. Without a
  // drawing callback the page holds only its head.
  if (S.Messlauf || !z.Netz) return;
  // The drawing fitted to the page; a drawing wider than high turned by a
  // quarter, as on a landscape page.
  const double x0 = 0.7, y0 = S.y + 0.1, x1 = kRechts, y1 = kUnten;
  // Without a size callback the drawing counts as square and is never turned.
  const QSizeF g = z.NetzGroesse ? z.NetzGroesse() : QSizeF(1, 1);
  // Inches on A4 paper: across, a layout inch is narrower.
  const double breite = (x1 - x0) / kStreckung, hoehe = y1 - y0;
  // The drawing is turned when it is wider than high and the area is narrower than high.
  const bool quer = g.width() > g.height() && breite < hoehe;
  S.P.save();
  // A system of the same length across and down on paper, with its origin
  // at the area's corner, turned when landscape.
  QTransform t = QTransform::fromTranslate(x0 * kE, y0 * kE);
  t.scale(kStreckung, 1);
  QRectF ziel(0, 0, breite * kE, hoehe * kE);
  if (quer) {
    t.translate(breite * kE, 0);
    t.rotate(90);
    ziel = QRectF(0, 0, hoehe * kE, breite * kE);
  }
  S.P.setTransform(t * S.Basis());
  // A margin of 0.15 inch inside the area.
  const double rand = 0.15 * kE;
  z.Netz(S.P, ziel.adjusted(rand, rand, -rand, -rand));
  S.P.restore();
  S.P.setTransform(S.Basis());
}

// The rows of the summary per sheet: the checks, then the design rain
// (taking the room of about 8 rows).
std::vector<std::vector<int>> Zusammenfassungsblaetter(size_t pruefungen) {
  // Each check takes 2 of the 62 rows, and a new sheet starts at 60 rows, so a sheet holds 30
  // checks; the design rain needs 10 rows. With 35 checks the second sheet holds 5 (10 rows) and
  // the rain fits beside them. With exactly 30 the rain gets a sheet of its own, since 60 + 10 >
  // 62. With no checks there is one sheet holding the rain alone.
  constexpr int kZeilen = 62, kRegen = 10;
  std::vector<std::vector<int>> b(1);
  int belegt = 0;
  std::string zuletzt;
  for (size_t i = 0; i < pruefungen; ++i) {
    if (belegt >= kZeilen - 2) {
      b.emplace_back();
      belegt = 0;
    }
    b.back().push_back(int(i));
    belegt += 2;  // a check, and the element's row before its first
  }
  if (belegt + kRegen > kZeilen) b.emplace_back();
  b.back().push_back(-1);
  return b;
}

// Rows per contents sheet. Inhalt uses it to split the rows, and Berichtsplan to count the sheets.
constexpr int kInhaltZeilen = 52;

// Draws the page (the element's part, or a front page) without the footer.
void ZeichneInhalt(TSeite& S, const TM3Model& m, std::span<const TCadShape* const> liste,
                   const TBerichtsplan* plan, const TBerichtsseite& seite,
                   const TNachweisOptionen& o) {
  // Front pages dereference plan, so they are reached only through a plan; element pages work
  // without one.
  switch (seite.Art) {
    case TSeitenart::Deckblatt:
      Deckblatt(S, m, *plan, o);
      return;
    case TSeitenart::Inhalt:
      Inhalt(S, m, liste, *plan, seite.Blatt, kInhaltZeilen);
      return;
    case TSeitenart::Zusammenfassung:
      Zusammenfassung(S, m, *plan, seite.Blatt);
      return;
    case TSeitenart::Netzplan:
      Netzplan(S, m, o);
      return;
    case TSeitenart::Element:
      break;
  }
  // Eintrag is 1-based. ZeichneSeite has already checked its range and that the shape has an
  // element.
  const TCadShape* shape = liste[size_t(seite.Eintrag - 1)];
  const TElement* e = TM3Model::ElementOf(shape);
  TElement zufluss;
  // Collects the element's inflow into a fresh TElement that lives only while this page is drawn.
  m.SammleZufluss(shape, zufluss);
  TKontext k{S, m, *e, zufluss, o, shape->Typ()};
  const TBerichtsart* b = Berichtsart(*shape);
  // Shapes without a kind use the catchment layout. Part 2 uses the second page only where the
  // kind has one; otherwise the first page is drawn again.
  if (!b)
    Gebietsseite(k);
  else if (seite.Teil == 2 && b->ZweiteSeite)
    b->ZweiteSeite(k);
  else
    b->Seite(k);
}

// A page: measured first; a page whose rows reach below the footer's line
// is drawn again with fonts and lines smaller by as much as it needs.
void ZeichneSeite(QPainter& p, const TM3Model& m, std::span<const TCadShape* const> liste,
                  const TBerichtsplan* plan, const TBerichtsseite& seite, double ppiY, double ppiX,
                  const TNachweisOptionen& o, int seitenNr, int seiten) {
  // An element page with an entry out of range, a shape without element or a rain gauge stays
  // blank, with no footer either.
  if (seite.Art == TSeitenart::Element) {
    if (seite.Eintrag < 1 || seite.Eintrag > static_cast<int>(liste.size())) return;
    const TCadShape* shape = liste[size_t(seite.Eintrag - 1)];
    if (!TM3Model::ElementOf(shape)) return;
    if (shape->IsRegenschreiber()) return;  // a rain gauge: an empty page without footer
  }
  p.save();
  p.setClipping(false);
  double massstab = 1;
  {
    // The measuring run uses the same painter; TSeite changes its transform, hence the
    // save/restore around it.
    TSeite M(p, ppiY, ppiX, true);
    ZeichneInhalt(M, m, liste, plan, seite, o);
    // An overrun scales the fonts by the ratio of the room below the 0.4-inch top to the measured
    // depth: a page reaching 11.42 inches gets (10.42 − 0.4) / (11.42 − 0.4) ≈ 0.909. Row heights
    // follow the fonts, but the fixed gaps between sections do not.
    if (M.yMax > kUnten) massstab = (kUnten - 0.4) / (M.yMax - 0.4);
  }
  p.restore();
  p.save();
  p.setClipping(false);
  {
    TSeite S(p, ppiY, ppiX, false, massstab);
    ZeichneInhalt(S, m, liste, plan, seite, o);
  }
  p.restore();
  p.save();
  {
    // The footer gets its own unscaled page state, so it is drawn at full size on every page.
    TSeite F(p, ppiY, ppiX);
    Fuss(F, m, seite.Art == TSeitenart::Element ? seite.Eintrag : 0, static_cast<int>(liste.size()),
         seitenNr, seiten);
  }
  p.restore();
}

}  // namespace

// True when the shape's kind has a second page; drawing shapes have none.
bool ZweiSeiten(const TCadShape& s) {
  const TBerichtsart* b = Berichtsart(s);
  return b && b->ZweiteSeite;
}

// Reads author fields from free text split into lines at newlines and semicolons, each line
// trimmed. A "key: value" line with a known key, compared case-insensitively, sets that field;
// email, mail and e-mail all fill EMail. Every other line, including one with an unknown key,
// fills the fields in the order name, street, postcode and town, telephone, fax, e-mail. A seventh
// plain line and any after it are ignored.
TVerfasser VerfasserAusText(const std::string& text) {
  TVerfasser v;
  std::vector<std::string> zeilen;
  std::string z;
  // A newline is appended so the last line is closed like the others.
  for (char c : text + "\n") {
    if (c == '\n' || c == ';') {
      while (!z.empty() && (z.back() == '\r' || z.back() == ' ' || z.back() == '\t')) z.pop_back();
      size_t a = 0;
      while (a < z.size() && (z[a] == ' ' || z[a] == '\t')) ++a;
      zeilen.push_back(z.substr(a));
      z.clear();
    } else {
      z += c;
    }
  }
  auto klein = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  int frei = 0;
  for (const std::string& zeile : zeilen) {
    if (zeile.empty()) {
      // Among plain lines an empty one keeps its field's place.
      if (frei > 0) ++frei;
      continue;
    }
    const size_t d = zeile.find(':');
    std::string* ziel = nullptr;
    std::string wert = zeile;
    if (d != std::string::npos) {
      const std::string k = klein(zeile.substr(0, d));
      std::string* felder[] = {&v.Name, &v.Strasse, &v.PLZ,   &v.Ort,   &v.Telefon,
                               &v.Fax,  &v.EMail,   &v.EMail, &v.EMail, &v.Strasse};
      const char* namen[] = {"name", "strasse", "plz",   "ort",  "telefon",
                             "fax",  "e-mail",  "email", "mail", "straße"};
      for (size_t i = 0; i < std::size(namen); ++i)
        if (k == namen[i]) ziel = felder[i];
      if (ziel) {
        // The value is what follows the first colon, without leading spaces.
        wert = zeile.substr(d + 1);
        while (!wert.empty() && wert.front() == ' ') wert.erase(wert.begin());
      }
    }
    // Keyed lines do not move the plain-line order.
    if (!ziel) {
      // Plain lines: name, street, "postcode town", telephone, fax, e-mail.
      switch (frei++) {
        case 0:
          ziel = &v.Name;
          break;
        case 1:
          ziel = &v.Strasse;
          break;
        case 2: {
          // The third plain line is split at its first space into postcode and town when it starts
          // with a digit; otherwise the whole line becomes the town.
          const size_t l = wert.find(' ');
          if (l != std::string::npos && l > 0 &&
              std::isdigit(static_cast<unsigned char>(wert[0]))) {
            v.PLZ = wert.substr(0, l);
            v.Ort = wert.substr(l + 1);
            continue;
          }
          ziel = &v.Ort;
          break;
        }
        case 3:
          ziel = &v.Telefon;
          break;
        case 4:
          ziel = &v.Fax;
          break;
        case 5:
          ziel = &v.EMail;
          break;
        default:
          continue;
      }
    }
    *ziel = wert;
  }
  return v;
}

// Only structures and discharge points are checked, and each element's inflow is collected for the
// checks that need it. A discharge point is assessable only with Profil.HTW > 0; other elements
// always are. Kinds without a check function add no rows.
std::vector<TPruefzeile> Pruefzeilen(const TM3Model& m, std::span<const TCadShape* const> liste) {
  std::vector<TPruefzeile> z;
  for (const TCadShape* s : liste) {
    const TElement* e = TM3Model::ElementOf(s);
    if (!e || (!s->IsBauwerk() && !s->IsEinleitung())) continue;
    TElement I;
    m.SammleZufluss(s, I);
    const bool bewertbar = !s->IsEinleitung() || dynamic_cast<const TEST&>(*e).Profil.HTW > 0;
    TNachweiszeilen p{z, e->Name(), Artname(*s), bewertbar};
    const TElementArt* a = ElementArtVon(*e);
    if (a && Berichtsart(a->Art).Nachweise) Berichtsart(a->Art).Nachweise(p, *e, I);
  }
  return z;
}

// 1-based page of the entry's first part, or 0 when the plan has no page for it.
int TBerichtsplan::SeiteVon(int eintrag) const {
  for (size_t i = 0; i < Seiten.size(); ++i)
    if (Seiten[i].Art == TSeitenart::Element && Seiten[i].Eintrag == eintrag) return int(i) + 1;
  return 0;
}

// 1-based page of the first page of this kind, or 0 when the plan has none.
int TBerichtsplan::SeiteVon(TSeitenart art) const {
  for (size_t i = 0; i < Seiten.size(); ++i)
    if (Seiten[i].Art == art) return int(i) + 1;
  return 0;
}

TBerichtsplan Berichtsplan(const TM3Model& m, std::span<const TCadShape* const> liste,
                           const TNachweisOptionen& o) {
  TBerichtsplan p;
  // Front pages come only with Vorspann. Without it the plan holds element pages alone, and page 1
  // is the first element's.
  if (o.Vorspann) {
    p.Pruefungen = Pruefzeilen(m, liste);
    p.Zusammenfassung = Zusammenfassungsblaetter(p.Pruefungen.size());
    const int mitNetz = o.Zeichnungen.Netz ? 1 : 0;
    // The contents: the sections, a heading and one row per entry.
    const int zeilen = 4 + mitNetz + static_cast<int>(liste.size());
    p.InhaltBlaetter = (zeilen + kInhaltZeilen - 1) / kInhaltZeilen;
    // Page order: cover, contents sheets, summary sheets and net plan, then each entry's one or
    // two parts.
    p.Seiten.push_back({TSeitenart::Deckblatt});
    for (int b = 0; b < p.InhaltBlaetter; ++b) p.Seiten.push_back({TSeitenart::Inhalt, 0, 1, b});
    for (size_t b = 0; b < p.Zusammenfassung.size(); ++b)
      p.Seiten.push_back({TSeitenart::Zusammenfassung, 0, 1, int(b)});
    if (mitNetz) p.Seiten.push_back({TSeitenart::Netzplan});
  }
  for (size_t i = 0; i < liste.size(); ++i) {
    const int teile = ZweiSeiten(*liste[i]) ? 2 : 1;
    // Entries are numbered 1 to n in list order.
    for (int t = 1; t <= teile; ++t) p.Seiten.push_back({TSeitenart::Element, int(i) + 1, t});
  }
  return p;
}

void ZeichneBerichtsseite(QPainter& p, const TM3Model& m, std::span<const TCadShape* const> liste,
                          const TBerichtsplan& plan, int seite, double ppiY, double ppiX,
                          const TNachweisOptionen& o) {
  // seite is 1-based; numbers outside the plan draw nothing.
  if (seite < 1 || seite > plan.Anzahl()) return;
  ZeichneSeite(p, m, liste, &plan, plan.Seiten[size_t(seite - 1)], ppiY, ppiX, o, seite,
               plan.Anzahl());
}

void ZeichneNachweisseite(QPainter& p, const TM3Model& m, std::span<const TCadShape* const> liste,
                          int n, double ppiY, double ppiX, int teil, const TNachweisOptionen& o) {
  // A single element page drawn without a plan: part teil of entry n, with no page number in the
  // footer.
  TBerichtsseite s{TSeitenart::Element, n, teil};
  ZeichneSeite(p, m, liste, nullptr, s, ppiY, ppiX, o, 0, 0);
}

}  // namespace t21
