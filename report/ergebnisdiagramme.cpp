/*
 * Builds chart data from the simulation's result tables and draws it as point and line charts with
 * Qt. HochwasserDaten and DosisDaten pick the rows of one element from the event, assessment and
 * load tables and turn them into series of a TDiagrammDaten. ZeichneDiagramm lays a TDiagrammDaten
 * out in a rectangle in a fixed order: frame and title, then the legend, whose top bounds the plot
 * area, then the value ranges, axes and series. The run period parsed from CDSReport gives the
 * number of years that the flood statistics use.
 */
#include "report/ergebnisdiagramme.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "simulation/bewertung.h"

namespace t21 {

// At least day, month and year must be read; missing time parts stay zero. A two-digit year below
// 50 goes to the 2000s, any other to the 1900s: "3.4.49" gives 2049, "3.4.87" gives 1987. The
// result counts days, with the time as a fraction, since the reference midnight set below; 12:00
// adds 0,5.
bool LaufZeitraumText(const std::string& s, TDateTime& t) {
  // dd.mm.yy hh:nn:ss
  int d, m, y, h = 0, n = 0, sec = 0;
  if (std::sscanf(s.c_str(), "%d.%d.%d %d:%d:%d", &d, &m, &y, &h, &n, &sec) < 3) return false;
  if (y < 100) y += y < 50 ? 2000 : 1900;
  const QDate datum(y, m, d);
  if (!datum.isValid()) return false;
  const QDateTime null(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
  t = static_cast<double>(null.msecsTo(QDateTime(datum, QTime(h, n, sec), Qt::UTC))) / 86400000.0;
  return true;
}

namespace {

// Row indices whose text in the named column equals name, in table order; empty when the table has
// no such column.
std::vector<int> Zeilen(const TTabelle& t, const char* spalte, const std::string& name) {
  std::vector<int> r;
  const int i = t.Schema().Index(spalte);
  if (i < 0) return r;
  for (int z = 0; z < t.Anzahl(); ++z)
    if (AlsText(t.Wert(z, i)) == name) r.push_back(z);
  return r;
}

double Zahl(const TTabelle& t, int z, const char* spalte) {
  return AlsZahl(t.Wert(z, spalte));
}

// The class set of a stored row by its G8 value.
TKlassensatz KlassenAusG8(double g8) {
  // Exact values are checked first, and every other value falls into a range. Up to 0.001 gives an
  // empty set, up to 0.01 the same set as 0.004, and anything above the same set as 0.02. For
  // example, 0.005 gives Klassensatz(2, 0, true). Because the comparisons are exact, a stored
  // value that differs only by rounding is handled by the ranges.
  if (g8 == 5) return Klassensatz(1, 0, false);
  if (g8 == 7) return Klassensatz(1, 1, false);
  if (g8 == 8) return Klassensatz(1, 1, true);
  if (g8 == 0.02) return Klassensatz(2, 0, false);
  if (g8 == 0.004) return Klassensatz(2, 0, true);
  if (g8 <= 0.001) return TKlassensatz{};
  if (g8 <= 0.01) return Klassensatz(2, 0, true);
  return Klassensatz(2, 0, false);
}

// Captions of the three limit lines; index i goes with k[i] of the class set in DosisDaten.
const char* kKlassenTitel[3] = {"Grenzwert Häufigkeitsklasse selten (n < 0,5/a)",
                                "Grenzwert Häufigkeitsklasse mittel (0,5 <= n <= 4/a)",
                                "Grenzwert Häufigkeitsklasse häufig (n > 25/a)"};

}  // namespace

// Also true when there are no series at all.
bool TDiagrammDaten::Leer() const {
  for (const TReihe& r : Reihen)
    if (!r.Punkte.empty()) return false;
  return true;
}

// Needs at least two report rows: S2 of row 0 is the start and S2 of row 1 the end. Returns false
// if either fails to parse, and start may already be written when end fails.
bool LaufZeitraum(const TDataModule2& dm, TDateTime& start, TDateTime& ende) {
  const TTabelle& r = dm.CDSReport;
  if (r.Anzahl() < 2) return false;
  return LaufZeitraumText(AlsText(r.Wert(0, "S2")), start) &&
         LaufZeitraumText(AlsText(r.Wert(1, "S2")), ende);
}

// Only the first character counts. The numbers match the parameter argument of DosisDaten: 1 for
// O2, 2 for NH3, 3 for AFS.
int ParameterNummer(const std::string& p) {
  if (p.empty()) return 0;
  switch (p[0]) {
    case 'O':
      return 1;
    case 'N':
      return 2;
    case 'A':
      return 3;
    default:
      return 0;
  }
}

// The result of LaufZeitraum is not checked; on failure start and end stay 0 and N comes from
// GanzeJahre(0, 0). MAXQ and QE of every event row of the element are collected separately and
// each list is sorted before its regression.
TDiagrammDaten HochwasserDaten(const TDataModule2& dm, const std::string& element) {
  TDiagrammDaten d;
  d.Titel = QString::fromStdString(element);
  d.XAchse = QStringLiteral("Wiederkehrzeit [a]");
  d.YAchse = QStringLiteral("Q [l/s]");
  TDateTime start = 0, ende = 0;
  LaufZeitraum(dm, start, ende);
  const int N = GanzeJahre(start, ende);
  TVektor a, b;
  for (int z : Zeilen(dm.CDSESTEreignisse, "Name", element)) {
    a.Add(Zahl(dm.CDSESTEreignisse, z, "MAXQ"));
    b.Add(Zahl(dm.CDSESTEreignisse, z, "QE"));
  }
  a.Sort(0);
  b.Sort(0);
  double qzul = 0;
  const auto hd = Zeilen(dm.CDSHDAbfluss, "Element", element);
  // The allowed discharge comes from the first matching CDSHDAbfluss row; it stays 0 when there is
  // none.
  if (!hd.empty()) qzul = Zahl(dm.CDSHDAbfluss, hd.front(), "HQ2pnat");
  // Each list gives two series: its sorted values at the return periods Wiederkehrzeit(m, k, N)
  // for m = 1..k, and the regression curve s·ln(T)+i.
  auto liste = [&](const TVektor& v, const QString& punkte, const QString& linie) {
    const TRegression r = Regression(v, N);
    TReihe p{punkte, TReihe::TArt::Punkte, {}};
    TReihe f{linie, TReihe::TArt::Linie, {}};
    for (int m = 1; m <= r.k; ++m)
      p.Punkte.emplace_back(Wiederkehrzeit(m, r.k, N), v.GetValue(m - 1));
    if (r.k > 0)
      for (int s = 1; s <= 30 * N; ++s) {
        const double T = s / 10.0;
        const double y = r.s * std::log(T) + r.i;
        if (y > 0) f.Punkte.emplace_back(T, y);
      }
    d.Reihen.push_back(std::move(p));
    d.Reihen.push_back(std::move(f));
  };
  liste(a, QStringLiteral("HQ vorhanden"), QStringLiteral("HQ vorhanden (Regression)"));
  liste(b, QStringLiteral("QE vorhanden"), QStringLiteral("QE vorhanden (Regression)"));
  // The limit line spans the same 0.1 to 3N range as the regression curves.
  d.Reihen.push_back({QStringLiteral("HQ zulässig"),
                      TReihe::TArt::Linie,
                      {QPointF(0.1, qzul), QPointF(3.0 * N, qzul)}});
  return d;
}

// Both charts are reset first. The row used is the last CDSHDAuswertung row of the element whose
// Parameter matches; without one, g8 is 0.
void DosisDaten(const TDataModule2& dm, const std::string& element, int parameter,
                TDiagrammDaten& erstes, TDiagrammDaten& zweites) {
  erstes = {};
  zweites = {};
  const TTabelle& aus = dm.CDSHDAuswertung;
  int zeile = -1;
  // Any parameter other than 1 or 2 reads the AFS row.
  const char* ptext = parameter == 1 ? "O2" : parameter == 2 ? "NH3" : "AFS";
  for (int z : Zeilen(aus, "Element", element))
    if (AlsText(aus.Wert(z, "Parameter")) == ptext) zeile = z;
  const double g8 = zeile >= 0 ? Zahl(aus, zeile, "G8") : 0;
  if (parameter == 3) {
    erstes.Titel = QStringLiteral("Frachten AFS63");
    erstes.XAchse = QStringLiteral("Jahr");
    erstes.YAchse = QStringLiteral("AFS63 [kg/a]");
    zweites.Titel = QStringLiteral("mittlere Konzentrationen");
    zweites.XAchse = QStringLiteral("Jahr");
    zweites.YAchse = QStringLiteral("AFS63 [mg/l]");
    // Only a g8 of exactly 20 selects limit 20 and factor 1.33; every other value gives 30 and 2.
    const double g = g8 == 20 ? 20 : 30;
    const double f = g == 20 ? 1.33 : 2;
    const TTabelle& t = dm.CDSFrachtenGewaesser;
    TReihe lasten{QStringLiteral("AFS63-Fracht"), TReihe::TArt::Punkte, {}};
    TReihe konz{QStringLiteral("mittlere Konzentration"), TReihe::TArt::Punkte, {}};
    double L = 0, C = 0, Lzul = 0;
    int jahr0 = 0, index = 0;
    double x0 = 0, x1 = 0;
    // The x of each row is the year of the element's first row plus a running index, so rows sit
    // on consecutive years whatever their own text. Only rows whose Jahr starts with '1' or '2'
    // become points. The first row starting with 'i' supplies the mean and limit lines and ends
    // the loop, so rows after it are never read.
    for (int z : Zeilen(t, "Name", element)) {
      const std::string jahr = AlsText(t.Wert(z, "Jahr"));
      if (index == 0) jahr0 = std::atoi(jahr.c_str());
      const double x = jahr0 + index;
      ++index;
      const double V = Zahl(t, z, "AFS_Vorbelastung");
      // The load adds the preload share V·AFS_BUE, and the volume adds V·Q_BUE. Concentration is
      // 1000·load/volume, or 0 for zero volume; load 2 and volume 400 give 5.
      const double l = Zahl(t, z, "AFS") + V * Zahl(t, z, "AFS_BUE");
      const double vol = Zahl(t, z, "Q") + V * Zahl(t, z, "Q_BUE");
      const double c = vol != 0 ? 1000 * l / vol : 0;
      if (!jahr.empty() && (jahr[0] == '1' || jahr[0] == '2')) {
        if (lasten.Punkte.empty()) x0 = x;
        x1 = x;
        lasten.Punkte.emplace_back(x, l);
        konz.Punkte.emplace_back(x, c);
      }
      if (!jahr.empty() && jahr[0] == 'i') {
        L = l;
        C = c;
        // Example: Q 1000, g 30, f 2, V 0.5, AFS_BUE 4 gives 30 + 4 = 34.
        Lzul = Zahl(t, z, "Q") * g / 1000 + f * V * Zahl(t, z, "AFS_BUE");
        break;
      }
    }
    erstes.Reihen.push_back(std::move(lasten));
    zweites.Reihen.push_back(std::move(konz));
    // With fewer than two year points, the horizontal lines still get one year of width.
    if (x1 <= x0) x1 = x0 + 1;
    erstes.Jahresachse = zweites.Jahresachse = true;
    erstes.Reihen.push_back({QStringLiteral("Jahresmittelwert"),
                             TReihe::TArt::Linie,
                             {QPointF(x0, L), QPointF(x1, L)}});
    erstes.Reihen.push_back(
        {QStringLiteral("Grenzwert"), TReihe::TArt::Linie, {QPointF(x0, Lzul), QPointF(x1, Lzul)}});
    zweites.Reihen.push_back({QStringLiteral("Jahresmittelwert"),
                              TReihe::TArt::Linie,
                              {QPointF(x0, C), QPointF(x1, C)}});
    zweites.Reihen.push_back(
        {QStringLiteral("Grenzwert"), TReihe::TArt::Linie, {QPointF(x0, g), QPointF(x1, g)}});
    return;
  }
  // Sign handed to Mittelgrenze: -1 for O2, +1 for NH3.
  const double c = parameter == 1 ? -1 : 1;
  const QString achse = parameter == 1 ? QStringLiteral("O2 [mg/l]") : QStringLiteral("NH3 [mg/l]");
  erstes.Titel = QStringLiteral("Ereignis-Extremwerte");
  erstes.XAchse = QStringLiteral("Ereignis");
  erstes.YAchse = achse;
  zweites.Titel = QStringLiteral("Ereignis-Mittelwerte");
  zweites.XAchse = QStringLiteral("Einwirkzeit [h]");
  zweites.YAchse = achse;
  const TKlassensatz k = KlassenAusG8(g8);
  const TTabelle& ev = dm.CDSESTEreignisse;
  TReihe extrem{parameter == 1 ? QStringLiteral("MinO2") : QStringLiteral("MaxNH3"),
                TReihe::TArt::Punkte,
                {}};
  TReihe mittel{parameter == 1 ? QStringLiteral("MedO2_kurz") : QStringLiteral("MedNH3_kurz"),
                TReihe::TArt::Punkte,
                {}};
  extrem.Farbe = mittel.Farbe = QColor(0x1f, 0x77, 0xb4);
  const QColor farben[3] = {QColor(0x2c, 0xa0, 0x2c), QColor(0xff, 0x7f, 0x0e),
                            QColor(0x94, 0x67, 0xbd)};
  erstes.EigeneLegende = zweites.EigeneLegende = true;
  int j = 0;
  // Events are numbered from 1 in table order. The extreme value is plotted at (number, value) and
  // the mean at (Dauer, value).
  for (int z : Zeilen(ev, "Name", element)) {
    ++j;
    const double dauer = Zahl(ev, z, "Dauer");
    const double A = parameter == 1 ? Zahl(ev, z, "MinO2") : Zahl(ev, z, "MaxNH3");
    const double w = parameter == 1 ? Zahl(ev, z, "MedO2_kurz") : Zahl(ev, z, "MedNH3_kurz");
    extrem.Punkte.emplace_back(j, A);
    mittel.Punkte.emplace_back(dauer, w);
  }
  erstes.Reihen.push_back(std::move(extrem));
  zweites.Reihen.push_back(std::move(mittel));
  // For each of the three classes, the first chart gets a horizontal line at the class's L from 0
  // to the last event number (at least 1). The second chart gets a curve of Mittelgrenze over 1 to
  // 72 hours, in the same colour.
  for (int i = 0; i < 3; ++i) {
    erstes.Reihen.push_back({QString::fromUtf8(kKlassenTitel[i]),
                             TReihe::TArt::Linie,
                             {QPointF(0, k[size_t(i)].L), QPointF(std::max(j, 1), k[size_t(i)].L)},
                             farben[i]});
    TReihe kurve{QString::fromUtf8(kKlassenTitel[i]), TReihe::TArt::Linie, {}, farben[i]};
    for (int t = 1; t <= 72; ++t) kurve.Punkte.emplace_back(t, Mittelgrenze(k[size_t(i)], c, t));
    zweites.Reihen.push_back(std::move(kurve));
  }
}

namespace {

const QColor kFarben[] = {QColor(0x20, 0x9f, 0xdf), QColor(0x99, 0xca, 0x53),
                          QColor(0xf6, 0xa6, 0x25), QColor(0x6d, 0x5f, 0xd5),
                          QColor(0xbf, 0x59, 0x3e), QColor(0x40, 0x40, 0x40)};

}  // namespace

// Rounds span/n up to 1, 2, 5 or 10 times a power of ten. Span 37 with n 5 gives 7.4 and then 10;
// span 0.3 with n 6 gives 0.05 and stays 0.05. A span that is not positive, is infinite or is NaN
// gives 1.
double Achsenschritt(double spanne, int n) {
  if (!(spanne > 0) || !std::isfinite(spanne)) return 1;
  const double roh = spanne / std::max(n, 1);
  const double p = std::pow(10.0, std::floor(std::log10(roh)));
  for (double f : {1.0, 2.0, 5.0, 10.0})
    if (roh <= f * p) return f * p;
  return 10 * p;
}

// Decimals needed to show a step: ceil(-log10(step)), clamped to 0..6. Step 0.05 gives 2 and step
// 0.1 gives 1, where the tiny offset keeps an exact power of ten from gaining a digit. Step 10
// gives 0 through the clamp.
int Achsenstellen(double schritt) {
  if (!(schritt > 0) || !std::isfinite(schritt)) return 0;
  return std::clamp(static_cast<int>(std::ceil(-std::log10(schritt) - 1e-9)), 0, 6);
}

namespace {

QString Zahltext(double v, double schritt) {
  const QLocale de(QLocale::German, QLocale::Germany);
  // Residue near zero left by the stepped label loops prints as zero.
  if (std::abs(v) < schritt * 1e-9) v = 0;
  return de.toString(v, 'f', Achsenstellen(schritt));
}

}  // namespace

// A series without its own valid colour takes the palette by its index, cycling; index 7 gets
// kFarben[1].
QColor Reihenfarbe(const TReihe& r, size_t i) {
  return r.Farbe.isValid() ? r.Farbe : kFarben[i % std::size(kFarben)];
}

namespace {

// The legend at the foot of the chart, in as many lines as it needs; returns
// its top.
double ZeichneLegende(QPainter& p, const QRectF& r, const TDiagrammDaten& d, double einheit,
                      const QFontMetricsF& fm) {
  struct TEintrag {
    QString Text;
    QColor Farbe;
    bool Punkte;
  };
  // Entries wrap greedily. A new line starts when an entry would pass the width minus two units,
  // but never before the first entry of a line, so an overlong title stays on its own line.
  std::vector<std::vector<TEintrag>> legende(1);
  {
    double x = 0;
    const double breit = r.width() - 2 * einheit;
    for (size_t i = 0; i < d.Reihen.size(); ++i) {
      const TReihe& reihe = d.Reihen[i];
      const double w = einheit * 2 + fm.horizontalAdvance(reihe.Titel) + einheit;
      if (x > 0 && x + w > breit) {
        legende.emplace_back();
        x = 0;
      }
      legende.back().push_back(
          {reihe.Titel, Reihenfarbe(reihe, i), reihe.Art == TReihe::TArt::Punkte});
      x += w;
    }
  }
  // Height is 0 only when there are no series. The legend is placed upward from the rectangle's
  // bottom, and its top is returned so the caller can fit the axes above it.
  const double legendeHoehe = (legende.front().empty() ? 0 : legende.size()) * fm.height();
  const double unten = r.bottom() - einheit * 0.4 - legendeHoehe;
  for (size_t z = 0; z < legende.size(); ++z) {
    double x = r.left() + einheit;
    const double y = unten + z * fm.height();
    for (const TEintrag& e : legende[z]) {
      const QRectF mark(x, y + fm.height() * 0.25, einheit * 1.4, fm.height() * 0.5);
      if (e.Punkte) {
        p.setPen(QPen(e.Farbe, 0));
        p.setBrush(e.Farbe);
        p.drawEllipse(mark.center(), einheit * 0.3, einheit * 0.3);
        p.setBrush(Qt::NoBrush);
      } else {
        p.setPen(QPen(e.Farbe, einheit / 6));
        p.drawLine(QPointF(mark.left(), mark.center().y()),
                   QPointF(mark.right(), mark.center().y()));
      }
      p.setPen(QPen(Qt::black, 0));
      p.drawText(QPointF(x + einheit * 2, y + fm.ascent()), e.Text);
      x += einheit * 3 + fm.horizontalAdvance(e.Text);
    }
  }
  return unten;
}

// The ranges and steps of the axes and where a value lies in the plot area.
struct TAchsen {
  bool Logarithmisch = false;
  double XMin = 0, XMax = 1, YMin = 0, YMax = 0, XSchritt = 1, YSchritt = 1;
  double Lx0 = 0, Lx1 = 1;  // decades of a logarithmic x axis
  QRectF F;                 // the plot area

  double X(double x) const {
    // A log axis maps log10(x) linearly from decade Lx0 to Lx1. Both mappings rely on Wertebereich
    // to keep the ranges non-empty.
    if (Logarithmisch) return F.left() + (std::log10(x) - Lx0) / (Lx1 - Lx0) * F.width();
    return F.left() + (x - XMin) / (XMax - XMin) * F.width();
  }
  double Y(double y) const { return F.bottom() - (y - YMin) / (YMax - YMin) * F.height(); }
  // Whether a point can be drawn.
  bool Zeichenbar(const QPointF& q) const {
    return std::isfinite(q.x()) && std::isfinite(q.y()) && !(Logarithmisch && q.x() <= 0);
  }
};

// The y range always includes 0, because ymin and ymax start at 0. It is widened by 5 % and
// rounded outward to the step; y 0..37 gives step 10 and top ceil(38.85/10)·10 = 40. The x range
// is not rounded, and a year axis steps at least 1 with about ten ticks.
TAchsen Wertebereich(const TDiagrammDaten& d, bool logarithmisch) {
  TAchsen a;
  a.Logarithmisch = logarithmisch;
  double xmin = std::numeric_limits<double>::max(), xmax = -xmin, ymin = 0, ymax = 0;
  bool punkte = false;
  for (const TReihe& reihe : d.Reihen)
    for (const QPointF& q : reihe.Punkte) {
      if (!a.Zeichenbar(q)) continue;
      xmin = std::min(xmin, q.x());
      xmax = std::max(xmax, q.x());
      ymin = std::min(ymin, q.y());
      ymax = std::max(ymax, q.y());
      punkte = true;
    }
  if (!punkte) {
    // Without drawable points the x range falls back to 0..1, or 0.1..1 on a log axis.
    xmin = logarithmisch ? 0.1 : 0;
    xmax = 1;
  }
  if (xmax <= xmin) xmax = xmin + 1;
  if (ymax <= ymin) ymax = ymin + 1;
  const double ys = Achsenschritt(ymax - ymin, 5);
  ymin = std::floor(ymin / ys) * ys;
  ymax = std::ceil((ymax + (ymax - ymin) * 0.05) / ys) * ys;
  a.XSchritt =
      d.Jahresachse ? std::max(1.0, Achsenschritt(xmax - xmin, 10)) : Achsenschritt(xmax - xmin, 6);
  if (logarithmisch) {
    // Whole decades around the data: x 0.1..30 gives -1..2.
    a.Lx0 = std::floor(std::log10(xmin));
    a.Lx1 = std::ceil(std::log10(xmax));
    if (a.Lx1 <= a.Lx0) a.Lx1 = a.Lx0 + 1;
  }
  a.XMin = xmin;
  a.XMax = xmax;
  a.YMin = ymin;
  a.YMax = ymax;
  a.YSchritt = ys;
  return a;
}

// The grid, the labels of both axes, the frame and the axis captions.
void ZeichneAchsen(QPainter& p, const QRectF& r, const TDiagrammDaten& d, const TAchsen& a,
                   double einheit, const QFontMetricsF& fm, double xTitel) {
  const QRectF& f = a.F;
  const double ys = a.YSchritt, xs = a.XSchritt;
  const QPen gitter(QColor(0xd8, 0xd8, 0xd8), 0);
  // Value axis.
  for (double v = a.YMin; v <= a.YMax + ys * 0.5; v += ys) {
    const double y = a.Y(v);
    p.setPen(gitter);
    p.drawLine(QPointF(f.left(), y), QPointF(f.right(), y));
    p.setPen(QPen(Qt::black, 0));
    const QString t = Zahltext(v, ys);
    p.drawText(QPointF(f.left() - einheit * 0.3 - fm.horizontalAdvance(t), y + fm.ascent() / 2.5),
               t);
  }
  // x axis.
  auto xMarke = [&](double v, const QString& t) {
    const double x = a.X(v);
    if (x < f.left() - 0.5 || x > f.right() + 0.5) return;
    p.setPen(gitter);
    p.drawLine(QPointF(x, f.top()), QPointF(x, f.bottom()));
    p.setPen(QPen(Qt::black, 0));
    if (d.Jahresachse) {
      p.save();
      // Years are turned upright. The origin sits one text width below the axis, so each rotated
      // label ends just under the plot.
      p.translate(x + fm.ascent() / 2.5,
                  f.bottom() + einheit * 0.2 + fm.height() * 0.6 + fm.horizontalAdvance(t));
      p.rotate(-90);
      p.drawText(QPointF(0, 0), t);
      p.restore();
    } else {
      p.drawText(QPointF(x - fm.horizontalAdvance(t) / 2, f.bottom() + fm.ascent() + einheit * 0.2),
                 t);
    }
  };
  if (a.Logarithmisch) {
    // One tick per power of ten, labelled with the decimals of min(1, v): 0.1 shows one decimal,
    // 10 none.
    for (double e = a.Lx0; e <= a.Lx1 + 0.5; e += 1) {
      const double v = std::pow(10.0, e);
      xMarke(v, Zahltext(v, std::min(1.0, v)));
    }
  } else {
    // The first tick is the first multiple of the step at or above XMin.
    const double x0 = std::ceil(a.XMin / xs - 1e-9) * xs;
    for (double v = x0; v <= a.XMax + xs * 1e-9; v += xs)
      xMarke(v, d.Jahresachse ? QString::number(std::lround(v)) : Zahltext(v, xs));
  }
  p.setPen(QPen(Qt::black, 0));
  p.drawRect(f);
  p.drawText(QRectF(f.left(), xTitel, f.width(), fm.height()), Qt::AlignHCenter, d.XAchse);
  p.save();
  // The value caption is turned upright at the left edge and centred on the plot height.
  p.translate(r.left() + einheit * 0.3, f.center().y());
  p.rotate(-90);
  p.drawText(QRectF(-f.height() / 2, 0, f.height(), fm.height()), Qt::AlignHCenter, d.YAchse);
  p.restore();
}

// The series: points as dots, lines as one path each.
void ZeichneReihen(QPainter& p, const TDiagrammDaten& d, const TAchsen& a, double einheit) {
  // Dots are drawn at once, and line points are gathered into one path. Skipped points are
  // bridged, so the line joins their neighbours.
  for (size_t i = 0; i < d.Reihen.size(); ++i) {
    const TReihe& reihe = d.Reihen[i];
    const QColor farbe = Reihenfarbe(reihe, i);
    QPainterPath pfad;
    bool erster = true;
    for (const QPointF& q : reihe.Punkte) {
      if (!a.Zeichenbar(q)) continue;
      const QPointF z(a.X(q.x()), a.Y(q.y()));
      if (reihe.Art == TReihe::TArt::Punkte) {
        p.setPen(QPen(farbe.darker(130), 0));
        p.setBrush(farbe);
        p.drawEllipse(z, einheit * 0.3, einheit * 0.3);
      } else if (erster) {
        pfad.moveTo(z);
        erster = false;
      } else {
        pfad.lineTo(z);
      }
    }
    if (reihe.Art == TReihe::TArt::Linie) {
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(farbe, einheit / 6));
      p.drawPath(pfad);
    }
  }
}

}  // namespace

// Every size derives from einheit, one 28th of the rectangle's height but at least 4, which sets
// the text and title sizes. The painter state is saved and restored around all drawing.
void ZeichneDiagramm(QPainter& p, const QRectF& r, const TDiagrammDaten& d, bool logarithmisch) {
  p.save();
  p.setClipRect(r);
  const double einheit = std::max(4.0, r.height() / 28.0);
  QFont schrift(QStringLiteral("Arial"));
  schrift.setPixelSize(std::max(1, static_cast<int>(std::lround(einheit))));
  QFont titelschrift = schrift;
  titelschrift.setBold(true);
  titelschrift.setPixelSize(std::max(1, static_cast<int>(std::lround(einheit * 1.2))));
  const QFontMetricsF fm(schrift), tm(titelschrift);
  p.setPen(QPen(Qt::black, 0));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(0, 0, -1, -1));

  // Title and legend.
  double oben = r.top() + einheit * 0.4;
  p.setFont(titelschrift);
  p.drawText(QRectF(r.left(), oben, r.width(), tm.height()), Qt::AlignHCenter, d.Titel);
  oben += tm.height() + einheit * 0.3;
  p.setFont(schrift);
  // The legend is drawn before the plot area is computed, because its top is the area's lower
  // bound.
  const double unten = ZeichneLegende(p, r, d, einheit, fm);

  TAchsen a = Wertebereich(d, logarithmisch);
  // The plot area: labels of the value axis on the left, of the x axis below.
  double yLabel = 0;
  // The widest value label sets the left margin of the plot area.
  for (double v = a.YMin; v <= a.YMax + a.YSchritt * 0.5; v += a.YSchritt)
    yLabel = std::max(yLabel, fm.horizontalAdvance(Zahltext(v, a.YSchritt)));
  // Below the plot: the labels of the x axis (turned years start below the
  // lowest value label), a gap, the axis caption; nothing touches.
  double xLabel = fm.height();
  if (d.Jahresachse) xLabel = fm.horizontalAdvance(QStringLiteral("0000")) + fm.height() * 0.6;
  const double xTitel = unten - einheit * 0.2 - fm.height();
  a.F = QRectF(QPointF(r.left() + fm.height() * 1.4 + yLabel + einheit * 0.5, oben + einheit * 0.3),
               QPointF(r.right() - einheit, xTitel - einheit * 0.6 - xLabel));
  // A rectangle too small for a plot keeps only the frame, title and legend.
  if (a.F.width() < 10 || a.F.height() < 10) {
    p.restore();
    return;
  }
  ZeichneAchsen(p, r, d, a, einheit, fm, xTitel);
  // Series are clipped to the plot area plus a small margin, so dots on its edge stay whole.
  p.setClipRect(a.F.adjusted(-einheit * 0.4, -einheit * 0.4, einheit * 0.4, einheit * 0.4));
  ZeichneReihen(p, d, a, einheit);
  p.restore();
}

}  // namespace t21
