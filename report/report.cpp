/*
 * Runs banded reports: each selected section of ReportList is laid out in turn, with its detail
 * band placed once per data row, then its detail footer, then its report footer. Platziere decides
 * whether a band still fits above MaxYPos, or moves it to the next column or to a new page.
 * DruckeBand draws a band's controls at YPos in column c and then advances YPos. YPos, col, FZeile
 * and the open canvas are shared state, so bands must be placed in the order Lauf uses. A missing
 * canvas is recorded in Fehler, and any later sections are skipped.
 */
#include "report/report.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <cmath>
#include <sstream>

#include "model/format.h"

namespace t21 {

// Linear search; the first field with that name wins, and -1 means there is none.
int TDatenmenge::Feld(const std::string& name) const {
  for (size_t i = 0; i < Felder.size(); ++i)
    if (Felder[i] == name) return static_cast<int>(i);
  return -1;
}

// Decimals are the run of '0' or '#' right after the first '.', and a ',' before it asks for
// thousands grouping: "#,##0.00" gives two decimals with grouping. Without a '.', substr(0, npos)
// tests the whole picture.
std::string FormatiereBild(double v, const std::string& bild) {
  if (!std::isfinite(v)) return "-";
  const auto punkt = bild.find('.');
  int nachkomma = 0;
  if (punkt != std::string::npos)
    for (size_t i = punkt + 1; i < bild.size() && (bild[i] == '0' || bild[i] == '#'); ++i)
      ++nachkomma;
  const bool tausender = bild.substr(0, punkt).find(',') != std::string::npos;
  return ZahlText(v, nachkomma, tausender);
}

// Gives an empty text for an unknown field, a row out of range or a row too short. Strings come
// back unchanged, and numbers use the field's picture if there is one. Otherwise the stream form
// is used with '.' turned into ',', so 2.5 gives "2,5".
std::string TDatenmenge::Text(int zeile, const std::string& name) const {
  const int f = Feld(name);
  if (f < 0 || zeile < 0 || zeile >= static_cast<int>(Zeilen.size())) return {};
  const auto& zeilenwerte = Zeilen[static_cast<size_t>(zeile)];
  if (static_cast<size_t>(f) >= zeilenwerte.size()) return {};
  const TFeld& w = zeilenwerte[static_cast<size_t>(f)];
  if (const auto* s = std::get_if<std::string>(&w)) return *s;
  const double v = std::get<double>(w);
  const std::string format =
      static_cast<size_t>(f) < Formate.size() ? Formate[static_cast<size_t>(f)] : "";
  if (!format.empty()) return FormatiereBild(v, format);
  if (!std::isfinite(v)) return "-";
  std::ostringstream s;
  s << v;
  std::string t = s.str();
  for (char& c : t)
    if (c == '.') c = ',';
  return t;
}

// The report owns the new section through a unique_ptr, so the returned pointer stays valid when
// ReportList grows; the band pointers are only stored.
TSingleReport* TReport::AddBand(const std::string& STAT, const std::string& TIT, TBand* RH,
                                TBand* RF, TBand* PH, TBand* PF, TBand* DH, TBand* DF, TBand* DB,
                                int aTag) {
  auto s = std::make_unique<TSingleReport>();
  s->Status = STAT;
  s->Title = TIT;
  s->ReportHeader = RH;
  s->ReportFooter = RF;
  s->PageHeader = PH;
  s->PageFooter = PF;
  s->DetailHeader = DH;
  s->DetailFooter = DF;
  s->DetailBand = DB;
  s->Tag = aTag;
  ReportList.push_back(std::move(s));
  return ReportList.back().get();
}

// Measures after BeginDoc, whereas Preview measures before it and hands over the page list first.
void TReport::Print() {
  TRepPrinter& d = Drucker();
  d.Previewing = false;
  d.SetOrientation(Orientation);
  d.SetTitle("Tamkor21");
  d.BeginDoc();
  d.Messen();
  Lauf();
  d.EndDoc();
}

void TReport::Preview(TPages& ListOfPages) {
  TRepPrinter& d = Drucker();
  d.Previewing = true;
  d.SetOrientation(Orientation);
  d.Messen();
  d.Pages = &ListOfPages;
  d.BeginDoc();
  Lauf();
  d.EndDoc();
}

// Millimetres to device pixels, using the vertical or the horizontal resolution.
int TReport::Mm(double mm, bool vertikal) {
  return MmZuPixel(mm, vertikal ? Drucker().ppiV() : Drucker().ppiH());
}

void TReport::Lauf() {
  TRepPrinter& d = Drucker();
  // Stamped once per run, so every page of the run prints the same date.
  Datum = QDateTime::currentDateTime().toString("dd.MM.yyyy hh:mm:ss").toStdString();
  PageNumber = 0;
  Fehler.clear();
  FSeiteOffen = false;
  FErsteSeite = true;
  FCanvas = nullptr;
  for (auto& s : ReportList) {
    if (!s->Selected) continue;
    if (!Fehler.empty()) break;
    Bands = s.get();
    FZeile = -1;
    // The page footer's height is kept free at the bottom of every page of this section.
    const int f = Bands->PageFooter ? Skaliere(Bands->PageFooter->Height, d.ppiV()) : 0;
    MaxYPos = d.PhyPageHeight - d.TopWaist - Mm(MarginBottom, true) - f;
    // Below the page on purpose: the first band placed cannot fit, so Platziere opens the
    // section's first page.
    YPos = d.PhyPageHeight + 10;
    more = false;
    col = 0;
    FErsteSeiteAbschnitt = true;
    if (Bands->DetailBand) {
      const TDatenmenge* daten = Bands->DetailBand->Daten;
      const int n = daten ? static_cast<int>(daten->Zeilen.size()) : 0;
      // DruckeBand reads FZeile as the data row of the detail band.
      for (FZeile = 0; FZeile < n; ++FZeile) Platziere(Bands->DetailBand);
      FZeile = -1;
    }
    col = 0;
    if (Bands->DetailFooter) {
      // The footer under every column of the block, at the same height.
      TBand* df = Bands->DetailFooter;
      Platziere(df);
      // The +1 is the separator line DruckeBand draws under each band. y is the top of the footer
      // just drawn in column 0.
      const int hoehe = Skaliere(df->Height, d.ppiV()) + 1;
      const int y = YPos - hoehe;
      for (int c = 1; c < std::max(df->Tag, 1); ++c) {
        YPos = y;
        DruckeBand(df, c);
      }
      YPos = y + hoehe;
      col = 0;
    }
    if (Bands->ReportFooter) Platziere(Bands->ReportFooter);
    // Closes the section's last page, drawing its page footer and border.
    if (FSeiteOffen) SeiteSchliessen();
  }
  Bands = nullptr;
}

// A band that fits is drawn in the current column. Otherwise a multi-column detail band moves to
// the next column at YP, while anything else opens a new page. With Tag 3, a new page starts at
// column 0 with more true; the first overflow goes to column 1, the second to column 2 with more
// false, and the third opens a page.
void TReport::Platziere(TBand* b) {
  TRepPrinter& d = Drucker();
  const int h = Skaliere(b->Height, d.ppiV());
  if (YPos + h > MaxYPos) {
    const int spalten = std::max(b->Tag, 1);
    if (more && b == Bands->DetailBand && col < spalten - 1) {
      ++col;
      YPos = YP;
      more = col < spalten - 1;
    } else {
      col = 0;
      if (FSeiteOffen) SeiteSchliessen();
      SeiteOeffnen();
      if (b == Bands->DetailBand && Bands->DetailHeader) {
        const int y = YPos;
        const int kopfSpalten = std::max(Bands->DetailHeader->Tag, 1);
        for (int c = 0; c < kopfSpalten; ++c) {
          YPos = y;
          DruckeBand(Bands->DetailHeader, c);
        }
        col = 0;
      }
      YP = YPos;
      // Only a detail band with more than one column can continue in further columns.
      more = b == Bands->DetailBand && b->Tag > 0 && spalten > 1;
    }
  }
  DruckeBand(b, col);
}

void TReport::SeiteOeffnen() {
  TRepPrinter& d = Drucker();
  // Only the second and later pages need NewPage, since BeginDoc already started the first one.
  if (!FErsteSeite) d.NewPage();
  FErsteSeite = false;
  FCanvas = d.Canvas();
  if (!FCanvas && Fehler.empty()) Fehler = kKeineZeichenflaeche;
  FSeiteOffen = true;
  ++PageNumber;
  YPos = Mm(MarginTop, true);
  if (Bands->PageHeader) DruckeBand(Bands->PageHeader, 0);
  // The report header appears only on the first page of each section.
  if (FErsteSeiteAbschnitt && Bands->ReportHeader) DruckeBand(Bands->ReportHeader, 0);
  FErsteSeiteAbschnitt = false;
}

void TReport::SeiteSchliessen() {
  TRepPrinter& d = Drucker();
  // The footer goes into the room that Lauf reserved below MaxYPos.
  YPos = MaxYPos;
  if (Bands->PageFooter) DruckeBand(Bands->PageFooter, 0);
  if (FCanvas) {
    FCanvas->save();
    FCanvas->setPen(QPen(Qt::black, 0, Qt::SolidLine));
    FCanvas->setBrush(Qt::NoBrush);
    // Frames the margin area of every closed page.
    FCanvas->drawRect(QRect(
        QPoint(Mm(MarginLeft, false), Mm(MarginTop, true)),
        QPoint(d.PhyPageWidth - Mm(MarginRight, false), d.PhyPageHeight - Mm(MarginBottom, true))));
    FCanvas->restore();
  }
  FSeiteOffen = false;
}

std::string TReport::LabelText(const TBandControl& c) const {
  // Tag picks a run-wide value; Tag 0, 4 and any unknown tag print the caption.
  switch (c.Tag) {
    case 0:
      return c.Caption;
    case 1:
      return Datum;
    case 2:
      return std::to_string(PageNumber);
    case 3:
      return Kopf.Benutzer;
    case 5:
      return Kopf.Projektname;
    case 6:
      return Kopf.Projektnummer;
    case 7:
      return Kopf.Variante;
    case 8:
      return Kopf.Auftraggeber;
    case 9:
      return Kopf.Strasse;
    case 10:
      return Kopf.PLZ + " " + Kopf.Ort;
    case 11:
      return Kopf.Telefon;
    case 12:
      return Kopf.Fax;
    case 13:
      return Bands ? Bands->Title : std::string();
    case 14:
      return Bands ? Bands->Status : std::string();
    default:
      return c.Caption;
  }
}

namespace {

// Pure green and pure red print black.
QColor Druckfarbe(const QColor& f) {
  // Exact colour match only; near shades keep their colour.
  if (f == QColor(0, 0x80, 0) || f == QColor(0xFF, 0, 0)) return Qt::black;
  return f;
}

// A text in its control's rectangle. A text wider than the rectangle is set
// smaller until it fits, never run into its neighbour; only what would not
// fit even so is clipped.
void Text(QPainter& p, const QRect& r, const std::string& s, Qt::Alignment a) {
  const QString t = QString::fromStdString(s);
  if (t.isEmpty()) return;
  p.save();
  QFont f = p.font();
  qreal breite = QFontMetricsF(f).horizontalAdvance(t);
  // Each step estimates the size that fits and shrinks by at least one pixel. For example, px 20,
  // a rectangle 100 wide and a text 125 wide give min(19, 16) = 16; the loop stops at 1 pixel.
  for (int px = f.pixelSize(); breite > r.width() && px > 1;) {
    px = std::max(1, std::min(px - 1, static_cast<int>(px * r.width() / breite)));
    f.setPixelSize(px);
    breite = QFontMetricsF(f).horizontalAdvance(t);
  }
  p.setFont(f);
  const QFontMetricsF fm(f);
  qreal x = r.left();
  if (a & Qt::AlignRight)
    x = r.right() + 1 - breite;
  else if (a & Qt::AlignHCenter)
    x = r.left() + (r.width() - breite) / 2;
  p.setClipRect(r);
  // drawText takes a baseline, so the ascent keeps the text's top at r.top().
  p.drawText(QPointF(x, r.top() + fm.ascent()), t);
  p.restore();
}

}  // namespace

namespace {

// A chart control in r. Printing draws it as a picture of the control's size
// k, stretched; the preview draws it in place.
void DruckeChart(QPainter& p, const TBandControl& chart, const TBandControl& k, const QRect& r,
                 bool vorschau, int ppiH, int ppiV) {
  p.save();
  // The picture is recorded at the control's full size, then scaled into r; std::max(1, …) avoids
  // dividing by zero for an empty control.
  if (!vorschau) {
    const QRect gross(0, 0, Skaliere(k.Width, ppiH), Skaliere(k.Height, ppiV));
    QPicture bild;
    {
      QPainter bp(&bild);
      chart.Zeichnen(bp, gross);
    }
    p.translate(r.topLeft());
    p.scale(static_cast<double>(r.width()) / std::max(1, gross.width()),
            static_cast<double>(r.height()) / std::max(1, gross.height()));
    SpieleBild(p, bild);
  } else {
    chart.Zeichnen(p, r);
  }
  p.restore();
}

// A shape control in r: thin rectangles as lines.
void DruckeForm(QPainter& p, const TBandControl& k, const QRect& r, int ppiH, int ppiV) {
  p.save();
  p.setPen(k.Stift);
  p.setBrush(k.Pinsel);
  const int sh = Skaliere(k.Height, ppiV), sw = Skaliere(k.Width, ppiH);
  switch (k.Form) {
    case TFormArt::Rechteck:
    case TFormArt::Quadrat:
      // A rectangle one unit high or less prints as a line along its top; one unit wide or less
      // prints as a line down its left side.
      if (k.Height <= 1 || sh <= 1)
        p.drawLine(r.left(), r.top(), r.right(), r.top());
      else if (k.Width <= 1 || sw <= 1)
        p.drawLine(r.left(), r.top(), r.left(), r.bottom());
      else
        p.drawRect(r);
      break;
    case TFormArt::RundRechteck:
    case TFormArt::RundQuadrat:
      p.drawRoundedRect(r, 5, 5);
      break;
    case TFormArt::Ellipse:
      p.drawEllipse(r);
      break;
    case TFormArt::Kreis:
      break;  // circles are not printed
  }
  p.restore();
}

}  // namespace

// Splits the band's width into Tag equal columns and draws the controls offset into column c at
// YPos. It then draws a separator and moves YPos below the band, or below the memo's last line.
void TReport::DruckeBand(TBand* b, int c) {
  TRepPrinter& d = Drucker();
  QPainter* p = FCanvas;
  const int h = Skaliere(b->Height, d.ppiV());
  const QRect R(QPoint(Mm(MarginLeft, false), YPos),
                QPoint(d.PhyPageWidth - Mm(MarginRight, false), YPos + h - 1));
  const int n = std::max(b->Tag, 1);
  const int w = (R.right() - R.left()) / n;
  const int x0 = R.left() + c * w;
  const bool detail = Bands && b == Bands->DetailBand;
  const TDatenmenge* daten = b->Daten;
  const int zeile = detail ? FZeile : -1;
  // The callback runs even when there is no canvas, before the return below.
  if (BeforePrintBand) BeforePrintBand(*b, daten, zeile);
  if (!p) return;
  p->setBrush(Qt::NoBrush);
  bool memoEnde = false;
  for (const TBandControl& k : b->Controls) {
    const int ppiV = d.ppiV(), ppiH = d.ppiH();
    QRect r(QPoint(x0 + Skaliere(k.Left, ppiH), YPos + Skaliere(k.Top, ppiV)),
            QPoint(x0 + Skaliere(k.Left + k.Width, ppiH), YPos + Skaliere(k.Top + k.Height, ppiV)));
    switch (k.Art) {
      case TControlArt::Label:
      case TControlArt::DBText: {
        if (!k.Visible) break;
        p->setFont(Schrift(k.Schriftart, k.Punkte, ppiV, k.Fett, k.Kursiv));
        p->setPen(Druckfarbe(k.Farbe));
        const std::string s = k.Art == TControlArt::Label
                                  ? LabelText(k)
                                  : (daten ? daten->Text(zeile < 0 ? 0 : zeile, k.DataField) : "");
        Text(*p, r, s, k.Ausrichtung);
        break;
      }
      case TControlArt::DBMemo: {
        const QFont f = Schrift(k.Schriftart, k.Punkte, ppiV, k.Fett, k.Kursiv);
        p->setFont(f);
        p->setPen(Druckfarbe(k.Farbe));
        const int zh = QFontMetrics(f).height();
        std::string text = daten ? daten->Text(zeile < 0 ? 0 : zeile, k.DataField) : "";
        std::vector<std::string> zeilen;
        std::istringstream ein(text);
        // One printed line per '\n'-separated piece of the memo.
        for (std::string z; std::getline(ein, z);) zeilen.push_back(z);
        int y = r.top();
        int yStart = r.top();  // where lines start on the current page
        for (const std::string& z : zeilen) {
          // A line that does not fit even right below the top of a fresh
          // page prints there all the same instead of opening pages for ever.
          if (y + zh > MaxYPos && y > yStart) {
            p->setPen(QPen(Qt::black, 0));
            // Closes the block with a rule on the old page before breaking.
            p->drawLine(R.left(), y, R.right() - 1, y);
            SeiteSchliessen();
            SeiteOeffnen();
            if (detail && Bands->DetailHeader) DruckeBand(Bands->DetailHeader, 0);
            // The new page may have a different canvas, and the font and pen must be set on it
            // again.
            p = FCanvas;
            if (!p) return;
            p->setFont(f);
            p->setPen(Druckfarbe(k.Farbe));
            // YPos now lies below the page and detail headers just drawn.
            y = YPos + Skaliere(k.Top, ppiV);
            yStart = y;
          }
          QRect zr(r.left(), y, r.width(), zh);
          Text(*p, zr, z, k.Ausrichtung);
          y += zh;
        }
        p->setPen(QPen(Qt::black, 0));
        p->drawLine(R.left(), y, R.right() - 1, y);
        // The band grows to the memo's length instead of its set height.
        YPos = y + 1;
        memoEnde = true;
        break;
      }
      case TControlArt::Chart: {
        const TBandControl* chart = &k;
        if (BeforePrintChart) BeforePrintChart(k, chart);
        if (chart && chart->Zeichnen) DruckeChart(*p, *chart, k, r, d.Previewing, ppiH, ppiV);
        break;
      }
      case TControlArt::Shape:
        // Keeps the shape inside the band's right edge.
        if (r.right() > R.right() - 1) r.setRight(R.right() - 1);
        DruckeForm(*p, k, r, ppiH, ppiV);
        break;
    }
  }
  // The separator is one pixel high, hence h + 1.
  if (!memoEnde) {
    p->setPen(QPen(Qt::black, 0));
    p->drawLine(R.left(), R.bottom(), R.right() - 1, R.bottom());
    YPos += h + 1;
  }
}

}  // namespace t21
