/*
 * Shows a report's page list one page at a time and wraps it in the print preview window, which
 * can print the pages, save and load them as ".rpt" files and write them to PDF. TPreview is a
 * scroll area holding one box widget, which it resizes to the current page at the current zoom and
 * paints through Male. Every change of page, zoom or shadow runs through Aktualisieren, which
 * emits Geblaettert; the window listens to it to update its page indicator. Geklickt keeps the
 * window's zoom box in step after mouse clicks and width-following resizes. While Print runs,
 * FBusy is set and the window refuses to close.
 */
#include "app/vorschau/druckvorschau.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "app/basis/dialoge.h"
#include "app/basis/hilfe.h"

namespace t21 {

namespace {

// The zoom steps of a click into the page.
constexpr std::array<int, 5> kZoomStufen{50, 75, 100, 150, 200};

// One filter string, used by both the save and the load dialog, so both show the same file type.
const char* const kRptFilter = "Tamkor-Berichte (*.rpt)";

// The box the page is painted in.
class TSeitenBox : public QWidget {
 public:
  // Holds the painting callable and calls it from paintEvent, so the box paints whatever the
  // preview's Male draws.
  TSeitenBox(const std::function<void(QPainter&)>& male, QWidget* eltern)
      : QWidget(eltern), FMale(male) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    FMale(p);
  }

 private:
  std::function<void(QPainter&)> FMale;
};

}  // namespace

// ------------------------------------------------------------------ TPreview

TPreview::TPreview(QWidget* eltern) : QScrollArea(eltern) {
  // The box forwards its painting to Male. The event filter lets clicks on the box reach
  // eventFilter for zooming.
  FBox = new TSeitenBox([this](QPainter& p) { Male(p); }, this);
  FBox->installEventFilter(this);
  setWidget(FBox);
  // The box keeps the size that Aktualisieren gives it, so the page size at the current zoom
  // decides the scrolling, not the viewport.
  setWidgetResizable(false);
  setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  setBackgroundRole(QPalette::Dark);
  // Sizes the box for the default page before any pages are loaded.
  Aktualisieren();
}

// With no page at FPage (for example, an empty list), 794 x 1123 is used. The shadow adds 5 pixels
// on each axis. Example: 794 x 1123 at zoom 150 with shadow gives 794*150/100+5 = 1196 by
// 1123*150/100+5 = 1689, because integer division truncates 1684.5 to 1684.
QSize TPreview::SeitenGroesse() const {
  const TDrawMetaFile* s = FPages.GetPage(FPage - 1);
  const int w = s ? s->Width() : 794, h = s ? s->Height() : 1123;
  const int rand = FShadow ? 5 : 0;
  return {w * FZoom / 100 + rand, h * FZoom / 100 + rand};
}

// The room is the viewport width minus a vertical scroll bar's width and 10 pixels, whether or not
// the bar is shown. Example: viewport 1000, bar 17, page 794 gives 973*100/794 = 122. The max(1,
// w) avoids a division by zero.
int TPreview::SeitenbreiteZoom() const {
  const TDrawMetaFile* s = FPages.GetPage(FPage - 1);
  const int w = s ? s->Width() : 794;
  const int platz = viewport()->width() - verticalScrollBar()->sizeHint().width() - 10;
  return std::clamp(platz * 100 / std::max(1, w), 25, 200);
}

// While Seitenbreite is set, every resize sets the zoom again. Geklickt lets the window's zoom box
// show the new value.
void TPreview::resizeEvent(QResizeEvent* e) {
  QScrollArea::resizeEvent(e);
  if (Seitenbreite) {
    SetZoom(SeitenbreiteZoom());
    emit Geklickt();
  }
}

// Every setter and page step ends here, so the box size, the repaint and the Geblaettert signal
// always follow a change.
void TPreview::Aktualisieren() {
  FBox->resize(SeitenGroesse());
  FBox->update();
  emit Geblaettert();
}

// Out-of-range numbers and the current page are ignored without any refresh or signal.
void TPreview::SetPageNumber(int n) {
  if (n < 1 || n > PageCount() || n == FPage) return;
  FPage = n;
  Aktualisieren();
}

// A rejected value leaves the zoom as it was and emits nothing.
void TPreview::SetZoom(int z) {
  if (z == FZoom || z < 25 || z > 200) return;
  FZoom = z;
  Aktualisieren();
}

// Always refreshes, because the shadow changes the box size by 5 pixels.
void TPreview::SetShadow(bool s) {
  FShadow = s;
  Aktualisieren();
}

// Sets page 1 even on an empty list. The refresh runs even when the page stays the same, so the
// indicator is redrawn with its new separator.
void TPreview::FirstPage() {
  FPage = 1;
  Aktualisieren();
}
// On an empty list the page number is left unchanged.
void TPreview::LastPage() {
  if (PageCount() > 0) FPage = PageCount();
  Aktualisieren();
}
void TPreview::NextPage() {
  if (FPage < PageCount()) ++FPage;
  Aktualisieren();
}
void TPreview::PrevPage() {
  if (FPage > 1) --FPage;
  Aktualisieren();
}

// Without the shadow, the page fills the whole box. With it, the page rectangle is the box minus 4
// pixels, a black copy offset by 4 pixels lies behind it, and black lines mark its top and left
// edges. The page is then drawn from (1, 1) so that it does not cover those lines.
void TPreview::Male(QPainter& p) const {
  const QRect box = FBox->rect();
  const TDrawMetaFile* s = FPages.GetPage(FPage - 1);
  if (!FShadow) {
    p.fillRect(box, Qt::white);
    if (s) s->Zeichne(p, box);
    return;
  }
  const QRect seite(0, 0, box.width() - 4, box.height() - 4);
  p.fillRect(seite.translated(4, 4), Qt::black);  // the shadow
  p.fillRect(seite, Qt::white);
  p.setPen(Qt::black);
  p.drawLine(seite.topLeft(), seite.topRight());
  p.drawLine(seite.topLeft(), seite.bottomLeft());
  if (s) s->Zeichne(p, QRectF(1, 1, seite.width() - 1, seite.height() - 1));
}

// A left click moves one step up kZoomStufen and a right click one step down. A zoom that is not a
// step, such as 122 from the page width or 25 from the zoom box, stays as it is, as do 200 on a
// left click and 50 on a right click. Every click still ends width-following and emits Geklickt.
// Returning true keeps the press from the box.
bool TPreview::eventFilter(QObject* o, QEvent* e) {
  if (o == FBox && e->type() == QEvent::MouseButtonPress) {
    const auto* m = static_cast<QMouseEvent*>(e);
    int z = FZoom;
    if (m->button() == Qt::LeftButton) {
      for (int stufe : kZoomStufen)
        if (stufe == FZoom && stufe != kZoomStufen.back()) {
          // The back() check above makes sure this +1 stays inside the array. Example: 100 becomes
          // 150.
          z = *(std::find(kZoomStufen.begin(), kZoomStufen.end(), stufe) + 1);
          break;
        }
    } else if (m->button() == Qt::RightButton) {
      for (size_t i = 1; i < kZoomStufen.size(); ++i)
        if (kZoomStufen[i] == FZoom) z = kZoomStufen[i - 1];
    }
    Seitenbreite = false;
    SetZoom(z);
    emit Geklickt();
    return true;
  }
  return QScrollArea::eventFilter(o, e);
}

// Example with 3 pages: pfrom 0 and pto 9 print pages 1 to 3; pto 0 also means "up to the last
// page"; pfrom 4 with pto 2 returns false. Orientation and document name are set before begin,
// because they apply to the print job.
bool TPreview::Print(QPrinter& drucker, int pfrom, int pto) {
  if (PageCount() == 0) return false;
  // A range outside the list is clamped to it; an empty one prints nothing.
  pfrom = std::max(1, pfrom);
  pto = pto <= 0 ? PageCount() : std::min(pto, PageCount());
  if (pfrom > pto) return false;
  // Makes closeEvent and reject refuse to close the window until printing returns.
  FBusy = true;
  drucker.setPageOrientation(Orientation == TAusrichtung::Querformat ? QPageLayout::Landscape
                                                                     : QPageLayout::Portrait);
  drucker.setDocName(Title);
  QPainter p;
  const bool ok = p.begin(&drucker);
  if (ok) {
    // The painter's origin on a QPrinter is the corner of the printable area, so each page is
    // stretched over a rectangle of that area's size starting at (0, 0).
    const QRect druckbar(QPoint(0, 0),
                         drucker.pageLayout().paintRectPixels(drucker.resolution()).size());
    for (int i = pfrom; i <= pto; ++i) {
      // A new sheet is started only between pages, so no empty sheet follows the last one.
      if (i > pfrom) drucker.newPage();
      FPages.GetPage(i - 1)->Zeichne(p, druckbar);
    }
    p.end();
  }
  FBusy = false;
  return ok;
}

// --------------------------------------------------------------- TfrmPreview

TfrmPreview::TfrmPreview(TDialoge& dialoge, QWidget* eltern) : QDialog(eltern), FDialoge(dialoge) {
  setWindowTitle(QStringLiteral("Druckvorschau"));
  // The window deletes itself when closed, as the header promises.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  auto* spalte = new QVBoxLayout(this);
  auto* leiste = new QHBoxLayout;
  spalte->addLayout(leiste);
  FViewer = new TPreview(this);
  spalte->addWidget(FViewer, 1);

  // The buttons take no focus and are not auto-default, so Enter, Esc and the arrow keys reach
  // keyPressEvent instead of a button.
  auto knopf = [&](const char* text, auto aktion) {
    auto* k = new QPushButton(QString::fromUtf8(text), this);
    k->setAutoDefault(false);
    k->setFocusPolicy(Qt::NoFocus);
    connect(k, &QPushButton::clicked, this, aktion);
    leiste->addWidget(k);
    return k;
  };
  // The first-page step sets FErsterSchritt before the page changes, so the indicator that
  // Geblaettert triggers uses " / ". The other steps use "/".
  knopf("erste Seite", [this] {
    FErsterSchritt = true;
    FViewer->FirstPage();
  });
  knopf("vorherige Seite", [this] {
    FErsterSchritt = false;
    FViewer->PrevPage();
  });
  knopf("nächste Seite", [this] {
    FErsterSchritt = false;
    FViewer->NextPage();
  });
  knopf("letzte Seite", [this] {
    FErsterSchritt = false;
    FViewer->LastPage();
  });
  FSeite = new QLabel(this);
  FSeite->setMinimumWidth(80);
  leiste->addWidget(FSeite);
  FZoom = new QComboBox(this);
  FZoom->setObjectName(QStringLiteral("cbxScale"));
  FZoom->setEditable(true);
  for (int z : {25, 50, 75, 100, 150, 200}) FZoom->addItem(QString::number(z));
  FZoom->setCurrentText(QStringLiteral("100"));
  // Text that is not a number falls back to 100. Numbers outside 25 to 200 are rejected by
  // SetZoom. Either way width-following ends, so later resizes no longer override the choice.
  auto zoomUebernehmen = [this](const QString& text) {
    bool ok = false;
    const int z = text.trimmed().toInt(&ok);
    FViewer->Seitenbreite = false;
    FViewer->SetZoom(ok ? z : 100);
  };
  // Picking an entry and finishing an edit can both fire for the same value. SetZoom ignores the
  // repeat.
  connect(FZoom, &QComboBox::textActivated, this, zoomUebernehmen);
  connect(FZoom->lineEdit(), &QLineEdit::editingFinished, this,
          [this, zoomUebernehmen] { zoomUebernehmen(FZoom->currentText()); });
  // Keeps the zoom box in step after clicks on the page and after width-following resizes.
  connect(FViewer, &TPreview::Geklickt, this,
          [this] { FZoom->setCurrentText(QString::number(FViewer->Zoom())); });
  leiste->addWidget(FZoom);
  leiste->addWidget(new QLabel(QStringLiteral("%"), this));
  knopf("drucken..", [this] { Drucken(); });
  knopf("speichern ...", [this] { Speichern(); });
  knopf("laden ...", [this] { Laden(); });
  knopf("PDF speichern ...", [this] { PdfSpeichern(); });
  knopf("&Hilfe", [this] { ZeigeHilfe(this, QStringLiteral("druckvorschau")); });
  leiste->addStretch(1);
  knopf("&Schließen", [this] { close(); });
  // Maximised, the page at the window's width.
  resize(1000, 800);
  // resize sets the size used after the window is restored. Maximising resizes the viewer, which
  // picks the page-width zoom while Seitenbreite is still set.
  setWindowState(windowState() | Qt::WindowMaximized);
  // The page indicator follows the viewer, whoever turns its pages.
  connect(FViewer, &TPreview::Geblaettert, this, &TfrmPreview::Anzeigen);
  // Fills the indicator once, because no page change has emitted Geblaettert yet.
  Anzeigen();
}

QString TfrmPreview::Seitenanzeige() const {
  return FSeite->text();
}

// Example: page 3 of 12 reads "3 / 12" after the first-page step and "3/12" after any other step.
void TfrmPreview::Anzeigen() {
  FSeite->setText(QStringLiteral("%1%2%3")
                      .arg(FViewer->PageNumber())
                      .arg(FErsterSchritt ? QStringLiteral(" / ") : QStringLiteral("/"))
                      .arg(FViewer->PageCount()));
}

// An empty list only beeps. The print dialog offers pages 1 to n, and a from and to of 0 mean that
// no range was chosen.
void TfrmPreview::Drucken() {
  const int n = FViewer->PageCount();
  if (n == 0) {
    FDialoge.Beep();
    return;
  }
  QPrinter drucker(QPrinter::HighResolution);
  if (!FDialoge.DruckDialog(this, drucker, 1, n)) return;
  int von = drucker.fromPage(), bis = drucker.toPage();
  if (von == 0 && bis == 0) {  // all pages
    von = 1;
    bis = n;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // When the printer makes the copies itself, one pass is enough. Otherwise the pages are printed
  // copyCount times, for example 3 passes for 3 copies, and printing stops at the first failed
  // pass.
  const int kopien = drucker.supportsMultipleCopies() ? 1 : std::max(1, drucker.copyCount());
  FViewer->Title = windowTitle();
  bool ok = true;
  for (int k = 0; k < kopien && ok; ++k) ok = FViewer->Print(drucker, von, bis);
  QApplication::restoreOverrideCursor();
  if (!ok) FDialoge.Meldung(this, QStringLiteral("Der Bericht konnte nicht gedruckt werden."));
}

// An empty name means the dialog was cancelled. ".rpt" is added unless the name already ends with
// it in any case: "bericht" becomes "bericht.rpt", while "bericht.RPT" stays as it is.
bool TfrmPreview::Speichern() {
  QString datei = FDialoge.DateiSpeichern(this, QStringLiteral("Bericht speichern"),
                                          QString::fromUtf8(kRptFilter));
  if (datei.isEmpty()) return false;
  if (!datei.endsWith(QStringLiteral(".rpt"), Qt::CaseInsensitive)) datei += QStringLiteral(".rpt");
  std::string fehler;
  if (!FViewer->Pages().SaveToStream(datei.toStdString(), fehler)) {
    FDialoge.DateiFehler(this, datei, QString::fromStdString(fehler));
    return false;
  }
  return true;
}

// On success, the first-page step refreshes the box size for the new first page and sets the
// indicator to " / ". On failure, a fixed message is shown rather than the reader's error text.
bool TfrmPreview::Laden() {
  const QString datei =
      FDialoge.DateiOeffnen(this, QStringLiteral("Bericht laden"), QString::fromUtf8(kRptFilter));
  if (datei.isEmpty()) return false;
  std::string fehler;
  // A file that cannot be read leaves the pages shown as they were.
  if (!FViewer->Pages().LoadFromStream(datei.toStdString(), fehler)) {
    FDialoge.DateiFehler(this, datei, QString::fromUtf8(kReportNichtLadbar));
    return false;
  }
  FErsterSchritt = true;
  FViewer->FirstPage();
  return true;
}

// An empty list fails before any file is touched. The page resolution is set to kBildschirmPpi so
// that one page pixel is one PDF unit. Page sizes in millimetres are pixels * 25.4 /
// kBildschirmPpi; if kBildschirmPpi were 100, 500 pixels would give 127 mm. With zero margins, the
// PDF page equals the report page.
bool TfrmPreview::AlsPdf(const TPages& seiten, const QString& datei, const QString& titel,
                         QString& fehler) {
  if (seiten.Count() == 0) {
    fehler = QStringLiteral("Der Bericht hat keine Seiten.");
    return false;
  }
  // Written beside the target and renamed when complete.
  QSaveFile ziel(datei);
  const QString nicht =
      QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(datei);
  if (!ziel.open(QIODevice::WriteOnly)) {
    fehler = nicht;
    return false;
  }
  {
    QPdfWriter pdf(&ziel);
    pdf.setTitle(titel);
    pdf.setCreator(QStringLiteral("Tamkor21"));
    pdf.setResolution(kBildschirmPpi);
    auto groesse = [](const TDrawMetaFile* s) {
      return QPageSize(
          QSizeF(s->Width() * 25.4 / kBildschirmPpi, s->Height() * 25.4 / kBildschirmPpi),
          QPageSize::Millimeter);
    };
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    // The first page's size must be set before begin. Each later page gets its size just before
    // newPage, so every page keeps its own format.
    pdf.setPageSize(groesse(seiten.GetPage(0)));
    QPainter p;
    if (!p.begin(&pdf)) {
      fehler = nicht;
      return false;
    }
    for (int i = 0; i < seiten.Count(); ++i) {
      const TDrawMetaFile* s = seiten.GetPage(i);
      if (i > 0) {
        pdf.setPageSize(groesse(s));
        pdf.newPage();
      }
      s->Zeichne(p, QRectF(0, 0, s->Width(), s->Height()));
    }
    p.end();
  }
  // The inner block has ended the painter and destroyed the writer, so the PDF is complete before
  // commit renames it over the target.
  if (!ziel.commit()) {
    fehler = nicht;
    return false;
  }
  return true;
}

// Mirrors Speichern for ".pdf" and uses the window title as the PDF title. The wait cursor is
// restored before any error is shown.
bool TfrmPreview::PdfSpeichern() {
  QString datei = FDialoge.DateiSpeichern(this, QStringLiteral("PDF speichern"),
                                          QStringLiteral("PDF-Dateien (*.pdf)"));
  if (datei.isEmpty()) return false;
  if (!datei.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) datei += QStringLiteral(".pdf");
  QString fehler;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = AlsPdf(FViewer->Pages(), datei, windowTitle(), fehler);
  QApplication::restoreOverrideCursor();
  if (!ok) FDialoge.DateiFehler(this, datei, fehler);
  return ok;
}

// Page Up, Page Down, Home and End call the step callbacks. The arrow keys move the scroll bars by
// 10 pixels, and setValue clamps the value to the bar's range. Returning false lets the caller
// pass the key on.
bool BlaetterTaste(int taste, QScrollArea& flaeche, const TBlaettern& b) {
  QScrollBar* h = flaeche.horizontalScrollBar();
  QScrollBar* v = flaeche.verticalScrollBar();
  switch (taste) {
    case Qt::Key_PageUp:
      b.Vorherige();
      return true;
    case Qt::Key_PageDown:
      b.Naechste();
      return true;
    case Qt::Key_Home:
      b.Erste();
      return true;
    case Qt::Key_End:
      b.Letzte();
      return true;
    case Qt::Key_Left:
      h->setValue(h->value() - 10);
      return true;
    case Qt::Key_Right:
      h->setValue(h->value() + 10);
      return true;
    case Qt::Key_Up:
      v->setValue(v->value() - 10);
      return true;
    case Qt::Key_Down:
      v->setValue(v->value() + 10);
      return true;
    default:
      return false;
  }
}

void TfrmPreview::keyPressEvent(QKeyEvent* e) {
  // Wraps a step in a callable that sets FErsterSchritt only for FirstPage, the same as the
  // buttons do, so Home gives " / " in the indicator.
  auto schritt = [this](void (TPreview::*f)()) {
    return [this, f] {
      FErsterSchritt = f == &TPreview::FirstPage;
      (FViewer->*f)();
    };
  };
  if (!BlaetterTaste(e->key(), *FViewer,
                     {schritt(&TPreview::FirstPage), schritt(&TPreview::PrevPage),
                      schritt(&TPreview::NextPage), schritt(&TPreview::LastPage)}))
    QDialog::keyPressEvent(e);  // Esc closes
}

// Refuses the close while Print is running. Otherwise the dialog closes and, with
// WA_DeleteOnClose, deletes itself.
void TfrmPreview::closeEvent(QCloseEvent* e) {
  if (FViewer->Busy()) {  // printing: the window stays
    FDialoge.Beep();
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

// Esc reaches reject rather than closeEvent, so the busy check is needed here as well.
void TfrmPreview::reject() {
  if (FViewer->Busy()) {
    FDialoge.Beep();
    return;
  }
  QDialog::reject();
}

}  // namespace t21
