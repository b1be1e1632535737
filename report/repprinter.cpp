/*
 * Turns report output into pages, either drawn on a paged paint device or recorded as page
 * pictures, all laid out in 96-dpi screen units. TRepPrinter routes each BeginDoc, NewPage, Canvas
 * and EndDoc call to one of two places: a painter on the device, scaled and shifted in Messen, or
 * TDrawMetaFile pictures appended to a TPages list. TPages writes and reads those pictures in a
 * versioned binary file. SpieleBild replays a picture so that its units match the painter's on any
 * device. SetOrientation and SetzeDrucker call Messen again, while a changed PaperSize takes
 * effect only at the next Messen call.
 */
#include "report/repprinter.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace t21 {

// Adds 0.5 before rounding, so a value of 10 at 300 ppi gives 31.25 + 0.5 = 31.75 and thus 32.
int Skaliere(double v, int ppi) {
  return static_cast<int>(std::nearbyint(v * ppi / kBildschirmPpi + 0.5));
}

// Example: 25.4 mm at 96 ppi gives 96.5, which the default rounding mode takes to 96.
int MmZuPixel(double mm, int ppi) {
  return static_cast<int>(std::nearbyint(ppi * mm / 25.4 + 0.5));
}

// Compares whole names without regard to case; any other family passes through unchanged.
QString Schriftfamilie(const QString& name) {
  if (name.compare("Arial Narrow", Qt::CaseInsensitive) == 0) return "Liberation Sans Narrow";
  if (name.compare("Arial", Qt::CaseInsensitive) == 0) return "Liberation Sans";
  if (name.compare("Courier New", Qt::CaseInsensitive) == 0) return "Liberation Mono";
  if (name.compare("Times New Roman", Qt::CaseInsensitive) == 0) return "Liberation Serif";
  return name;
}

QFont Schrift(const QString& familie, double punkte, int ppi, bool fett, bool kursiv,
              bool unterstrichen) {
  QFont f(Schriftfamilie(familie));
  // The pixel size is points times ppi over 72, rounded and at least 1: 10 pt at 96 ppi gives
  // 13.33 and so 13 pixels.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(punkte * ppi / 72.0))));
  f.setBold(fett);
  f.setItalic(kursiv);
  f.setUnderline(unterstrichen);
  f.setStyleStrategy(QFont::PreferOutline);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

void SpieleBild(QPainter& p, const QPicture& bild) {
  const QPaintDevice* d = p.device();
  // The factor is the picture's dpi over the device's, which cancels the enlargement drawPicture
  // applies; a device that reports no dpi leaves the factor at 1. A picture at 96 dpi played on a
  // 1200-dpi device is scaled by 0.08.
  const double fx = d && d->logicalDpiX() > 0 ? double(bild.logicalDpiX()) / d->logicalDpiX() : 1;
  const double fy = d && d->logicalDpiY() > 0 ? double(bild.logicalDpiY()) / d->logicalDpiY() : 1;
  // save/restore keeps the scale from reaching the caller's later drawing.
  p.save();
  p.scale(fx, fy);
  p.drawPicture(0, 0, bild);
  p.restore();
}

// ------------------------------------------------------------ TDrawMetaFile

TDrawMetaFile::TDrawMetaFile(int aWidth, int aHeight, bool oeffnen)
    : FWidth(aWidth), FHeight(aHeight) {
  // Set before any drawing, so a page that is never opened still reports its full size.
  FPicture.setBoundingRect(QRect(0, 0, aWidth, aHeight));
  if (oeffnen) Open();
}

TDrawMetaFile::~TDrawMetaFile() {
  Close();
}

void TDrawMetaFile::Open() {
  // A second Open on an open page keeps the painter and what it has drawn.
  if (FPainter) return;
  // Reopening a closed page discards what it held.
  FPicture = QPicture();
  FPainter = std::make_unique<QPainter>();
  // If the painter cannot start, the page stays closed and Canvas returns null.
  if (!FPainter->begin(&FPicture)) {
    FPainter.reset();
    return;
  }
  FPainter->setRenderHint(QPainter::TextAntialiasing);
}

void TDrawMetaFile::Close() {
  if (!FPainter) return;
  FPainter->end();
  FPainter.reset();
  // The page keeps its size, however little is drawn on it.
  FPicture.setBoundingRect(QRect(0, 0, FWidth, FHeight));
}

void TDrawMetaFile::Zeichne(QPainter& p, const QRectF& r) const {
  // An empty size would divide by zero in the scale below.
  if (FWidth <= 0 || FHeight <= 0) return;
  p.save();
  p.translate(r.topLeft());
  // Maps the page's FWidth x FHeight units onto r; a 794-wide page drawn into a 397-wide rectangle
  // is halved.
  p.scale(r.width() / FWidth, r.height() / FHeight);
  SpieleBild(p, FPicture);
  p.restore();
}

// ------------------------------------------------------------------- TPages

TDrawMetaFile* TPages::GetPage(int i) const {
  // An index out of range gives null rather than failing.
  if (i < 0 || i >= Count()) return nullptr;
  return FSeiten[static_cast<size_t>(i)].get();
}

TDrawMetaFile* TPages::Add(int w, int h) {
  // The page is created open, so its Canvas can be drawn on at once.
  FSeiten.push_back(std::make_unique<TDrawMetaFile>(w, h));
  return FSeiten.back().get();
}

namespace {
// Written first; LoadFromStream refuses any file that does not begin with it and the exact
// version.
constexpr quint32 kRptKennung = 0x54323152;  // "T21R"
constexpr quint16 kRptVersion = 1;
}  // namespace

bool TPages::SaveToStream(const std::string& datei, std::string& fehler) const {
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
  // leaves an earlier file intact.
  QSaveFile f(QString::fromStdString(datei));
  if (!f.open(QIODevice::WriteOnly)) {
    fehler = datei + ": " + f.errorString().toStdString();
    return false;
  }
  QDataStream s(&f);
  // Fixing the stream version keeps the encoding identical to the one LoadFromStream reads with.
  s.setVersion(QDataStream::Qt_6_0);
  // Layout: identifier, version and page count, then per page its width, height and picture bytes
  // as a length-prefixed byte array.
  s << kRptKennung << kRptVersion << static_cast<quint32>(FSeiten.size());
  for (const auto& seite : FSeiten) {
    QBuffer puffer;
    puffer.open(QIODevice::WriteOnly);
    // An open page is written as far as it is drawn.
    QPicture bild = seite->Picture();
    // Serialised into memory first, so that it is written as one byte array the loader reads back
    // with its length.
    bild.save(&puffer);
    s << static_cast<qint32>(seite->Width()) << static_cast<qint32>(seite->Height())
      << puffer.data();
  }
  // A stream error skips commit, and the unfinished temporary file is discarded.
  if (s.status() != QDataStream::Ok || !f.commit()) {
    fehler = datei + ": " + f.errorString().toStdString();
    return false;
  }
  return true;
}

bool TPages::LoadFromStream(const std::string& datei, std::string& fehler) {
  // Set first so that every early return reports this message; it is cleared only on success.
  fehler = kReportNichtLadbar;
  QFile f(QString::fromStdString(datei));
  if (!f.open(QIODevice::ReadOnly)) return false;
  QDataStream s(&f);
  s.setVersion(QDataStream::Qt_6_0);
  quint32 kennung = 0, anzahl = 0;
  quint16 version = 0;
  s >> kennung >> version >> anzahl;
  if (s.status() != QDataStream::Ok || kennung != kRptKennung || version != kRptVersion)
    return false;
  // Pages are gathered aside and swapped in only after the whole file has been read, so a failure
  // leaves the current list unchanged.
  std::vector<std::unique_ptr<TDrawMetaFile>> neu;
  for (quint32 i = 0; i < anzahl; ++i) {
    qint32 w = 0, h = 0;
    QByteArray daten;
    s >> w >> h >> daten;
    if (s.status() != QDataStream::Ok || w <= 0 || h <= 0 || w > 100000 || h > 100000) return false;
    // A page of ours is drawn within its size: a stored size that
    // disagrees with what the picture draws (a width of 1 for a page drawn
    // 794 wide) is refused, since drawn at that aspect the page would be
    // distorted beyond what text can be laid out for.
    if (w > 20 * h || h > 20 * w) return false;
    QPicture bild;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::ReadOnly);
    if (!bild.load(&puffer)) return false;
    const QRect gezeichnet = bild.boundingRect();
    // The drawn area may reach a quarter of the page beyond each edge: for w = 800 it must lie
    // within x from -200 to 1000. An empty picture has an invalid bounding rect and passes.
    if (gezeichnet.isValid() && !QRect(-w / 4, -h / 4, w + w / 2, h + h / 2).contains(gezeichnet))
      return false;
    // Created closed, so no painter records over the loaded picture.
    auto seite = std::make_unique<TDrawMetaFile>(w, h, false);
    seite->Picture() = bild;
    // The stored bounding rect is replaced by the page size, as Close does for a drawn page.
    seite->Picture().setBoundingRect(QRect(0, 0, w, h));
    neu.push_back(std::move(seite));
  }
  // Bytes left after the last page make the file invalid.
  if (!s.atEnd()) return false;
  FSeiten = std::move(neu);
  fehler.clear();
  return true;
}

// -------------------------------------------------------------- TRepPrinter

TRepPrinter::TRepPrinter() {
  // Starts on its own page list; Pages may later be pointed at another.
  Pages = &FEigeneSeiten;
  // Gives valid page sizes before any device is set.
  Messen();
}

TRepPrinter::~TRepPrinter() {
  // Finishes the open page and any running print job.
  if (CurrentMetafile) CurrentMetafile->Close();
  if (FDruckPainter) FDruckPainter->end();
}

void TRepPrinter::SetzeDrucker(QPagedPaintDevice* d) {
  // The painter was begun on the old device and must end before the device changes.
  if (FDruckPainter) FDruckPainter->end();
  FDruckPainter.reset();
  FDrucker = d;
  Messen();
}

void TRepPrinter::Messen() {
  // The layout: the paper table's page at the screen's resolution, whatever
  // the target.
  PixelsPerInchVertical = PixelsPerInchHorizontal = kBildschirmPpi;
  // Indices outside the seven table rows fall back to row 0.
  const TPapier p = kPapier[PaperSize >= 0 && PaperSize < 7 ? PaperSize : 0];
  // Example: row 0 at 96 ppi gives 793.70 and 1122.52 before rounding, so 794 x 1123.
  int w = static_cast<int>(std::nearbyint(kBildschirmPpi / 25.4 * p.Breite));
  int h = static_cast<int>(std::nearbyint(kBildschirmPpi / 25.4 * p.Hoehe));
  if (Orientation == TAusrichtung::Querformat) std::swap(w, h);
  PhyPageWidth = w;
  PhyPageHeight = h;
  LeftWaist = TopWaist = RightWaist = BottomWaist = 0;
  FSkalaX = FSkalaY = 1;
  FGeraetLinks = FGeraetOben = 0;
  // Preview and printing without a device keep scale 1 and offset 0.
  if (Previewing || !FDrucker) return;
  // The device: its resolution scales the layout; a page larger than the
  // device's paper is made smaller as a whole, so that nothing is cut off.
  FDrucker->setPageOrientation(Orientation == TAusrichtung::Querformat ? QPageLayout::Landscape
                                                                       : QPageLayout::Portrait);
  const double ppiX = FDrucker->logicalDpiX(), ppiY = FDrucker->logicalDpiY();
  const QPageLayout l = FDrucker->pageLayout();
  const QRect voll = l.fullRectPixels(static_cast<int>(ppiY));
  const QRect druckbar = l.paintRectPixels(static_cast<int>(ppiY));
  // At 600 dpi each layout pixel becomes 6.25 device pixels; a 794-wide page is then 4962.5
  // pixels, and a full paper width of 4961 pixels gives a fit factor just under 1.
  FSkalaX = ppiX / kBildschirmPpi;
  FSkalaY = ppiY / kBildschirmPpi;
  // Only shrinks: the factor is capped at 1, so a page smaller than the paper is not enlarged.
  const double passt = std::min({1.0, voll.width() / (w * FSkalaX), voll.height() / (h * FSkalaY)});
  FSkalaX *= passt;
  FSkalaY *= passt;
  // The printable area's corner, taken back in BeginDoc.
  FGeraetLinks = druckbar.left();
  FGeraetOben = druckbar.top();
}

void TRepPrinter::BeginDoc() {
  // In preview the old pages are dropped; the first new page is made by the first Canvas or
  // NewPage call.
  if (Previewing) {
    if (CurrentMetafile) CurrentMetafile->Close();
    CurrentMetafile = nullptr;
    if (Pages) Pages->Clear();
    return;
  }
  // Stays 0 when there is no device or the painter fails to start, so PageNumber reports no page.
  FDruckSeite = 0;
  if (!FDrucker) return;
  if (auto* pdf = dynamic_cast<QPdfWriter*>(FDrucker)) pdf->setTitle(QString::fromStdString(Title));
  FDruckPainter = std::make_unique<QPainter>();
  if (!FDruckPainter->begin(FDrucker)) {
    FDruckPainter.reset();
    return;
  }
  // Page coordinates start at the physical corner (the printable area's
  // offset is taken back) and are layout units.
  FDruckPainter->translate(-FGeraetLinks, -FGeraetOben);
  // The translation is given first, so it applies after the scale and its offset stays in device
  // pixels.
  FDruckPainter->scale(FSkalaX, FSkalaY);
  FDruckSeite = 1;
}

void TRepPrinter::EndDoc() {
  if (Previewing) {
    if (CurrentMetafile) CurrentMetafile->Close();
    CurrentMetafile = nullptr;
    return;
  }
  if (FDruckPainter) FDruckPainter->end();
  FDruckPainter.reset();
}

void TRepPrinter::NewPage() {
  // Each page is appended with the page size current at that moment, so a changed orientation
  // affects only later pages.
  if (Previewing) {
    if (CurrentMetafile) CurrentMetafile->Close();
    CurrentMetafile = Pages ? Pages->Add(PhyPageWidth, PhyPageHeight) : nullptr;
    return;
  }
  // Without an active painter nothing is sent to the device and the count stays.
  if (FDrucker && FDruckPainter) {
    FDrucker->newPage();
    ++FDruckSeite;
  }
}

QPainter* TRepPrinter::Canvas() {
  if (!Previewing) return FDruckPainter.get();
  // The first page is created on demand, so drawing before any NewPage still lands on page 1.
  if (!CurrentMetafile && Pages) CurrentMetafile = Pages->Add(PhyPageWidth, PhyPageHeight);
  return CurrentMetafile ? CurrentMetafile->Canvas() : nullptr;
}

void TRepPrinter::SetOrientation(TAusrichtung o) {
  Orientation = o;
  Messen();
}

void TRepPrinter::SetTitle(const std::string& t) {
  Title = t;
  // While printing to a PDF writer the title is applied at once; BeginDoc applies Title again.
  if (!Previewing)
    if (auto* pdf = dynamic_cast<QPdfWriter*>(FDrucker)) pdf->setTitle(QString::fromStdString(t));
}

int TRepPrinter::PageNumber() const {
  // In preview the page count is also the number of the page being drawn, since pages are only
  // appended.
  if (Previewing) return Pages ? Pages->Count() : 0;
  return FDruckSeite;
}

TRepPrinter& RepPrinter() {
  // A function-local static: constructed on the first call, it lives until the program ends.
  static TRepPrinter drucker;
  return drucker;
}

}  // namespace t21
