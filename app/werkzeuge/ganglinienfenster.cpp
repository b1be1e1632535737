/*
 * Builds a new hydrograph from an existing one in a dialog around a TGanglinienEditor working
 * copy. Choosing a base hydrograph or clicking a spin button changes the editor first, and
 * Aktualisieren then copies the editor's index and table into the widgets and repaints the chart.
 * The chart reads the editor by reference, so it always shows the current values. "&OK" asks the
 * editor to append the result to the document and keeps the dialog open when a message comes back.
 * Printing takes a snapshot of the whole dialog.
 */
#include "app/werkzeuge/ganglinienfenster.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/basis/dialoge.h"
#include "app/basis/hilfe.h"
#include "app/basis/texte.h"
#include "app/werkzeuge/upnfenster.h"
#include "document/dokument.h"
#include "model/format.h"

namespace t21 {

namespace {

// The chart's left margin, so that the spin buttons stand under the bars.
constexpr int kLinks = 46, kRechts = 8;

}  // namespace

// ------------------------------------------------------- TGanglinienDiagramm

TGanglinienDiagramm::TGanglinienDiagramm(const TGanglinienEditor& e, QWidget* eltern)
    : QWidget(eltern), FEditor(e) {
  // A white background filled by the widget itself, so the chart does not need to clear it.
  setMinimumSize(480, 200);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

// A top band holds the axis title, a bottom band the time labels, and kLinks pixels on the left
// the value labels. The scale is at least 3 and is rounded up to a multiple of 0.5, ignoring
// non-finite values. Example: a largest value of 4.2 gives ceil(8.4)/2 = 4.5.
void TGanglinienDiagramm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, false);
  const QFontMetrics fm(font());
  const int oben = fm.height() + 4, unten = fm.height() + 6;
  const QRect flaeche(kLinks, oben, width() - kLinks - kRechts, height() - oben - unten);
  const int n = FEditor.Anzahl();
  double max = 3.0;
  for (double v : FEditor.Werte())
    if (std::isfinite(v)) max = std::max(max, v);
  max = std::ceil(max * 2) / 2;
  // Axis title and grid lines every 0,5.
  p.setPen(Qt::black);
  p.drawText(QRect(kLinks + 6, 0, width() - kLinks - 6, oben), Qt::AlignLeft | Qt::AlignVCenter,
             QString::fromUtf8(FEditor.Achse()));
  // The 1e-9 keeps the grid line at the top of the scale from being skipped through rounding.
  for (double y = 0; y <= max + 1e-9; y += 0.5) {
    const int py = flaeche.bottom() - static_cast<int>(std::lround(y / max * flaeche.height()));
    p.setPen(QColor(220, 220, 220));
    p.drawLine(flaeche.left(), py, flaeche.right(), py);
    p.setPen(Qt::black);
    p.drawText(QRect(0, py - fm.height() / 2, kLinks - 4, fm.height()),
               Qt::AlignRight | Qt::AlignVCenter, Q(ZahlText(y, 1, false)));
  }
  // Each value gets a slot of width b, and its bar is 70 % of the slot (at least 1 pixel), centred
  // in it. Example: 600 pixels and 24 values give b = 25, w = lround(17.5) = 18 and dx =
  // lround(3.5) = 4.
  const double b = double(flaeche.width()) / n;
  for (int i = 0; i < n; ++i) {
    const double v = FEditor.Wert(i);
    // A non-finite value is drawn as an empty bar.
    const int h = std::isfinite(v) ? static_cast<int>(std::lround(v / max * flaeche.height())) : 0;
    const int x = flaeche.left() + static_cast<int>(std::lround(i * b));
    const int w = std::max(1, static_cast<int>(std::lround(b * 0.7)));
    const int dx = static_cast<int>(std::lround((b - w) / 2));
    // Starting at bottom - h + 1 with height h makes the bar end on the axis line.
    p.fillRect(QRect(x + dx, flaeche.bottom() - h + 1, w, h), QColor(40, 90, 170));
    // Hours of a dry-weather line count from 0 and months from 1, matching the spin button
    // tooltips.
    const int zeit = FEditor.Art() == TGanglinienArt::Schmutzwasser ? i : i + 1;
    p.drawText(QRect(x, flaeche.bottom() + 3, static_cast<int>(std::lround(b)), fm.height()),
               Qt::AlignCenter, QString::number(zeit));
  }
  p.drawLine(flaeche.bottomLeft(), flaeche.bottomRight());
  p.drawLine(flaeche.bottomLeft(), flaeche.topLeft());
}

// ----------------------------------------------------------- TFormGanglinien

TFormGanglinien::TFormGanglinien(TDokument& dok, TGanglinienArt art, TDialoge& dialoge,
                                 QWidget* eltern)
    : QDialog(eltern), FDok(dok), FDialoge(dialoge), FEditor(art, dok.Model().Referenz) {
  setWindowTitle(QStringLiteral("Ganglinieneditor"));
  // The default calculator can be replaced through RechnerOeffnen.
  RechnerOeffnen = [this] { TCalculator::Instanz(FDialoge).Zeigen(); };
  auto* haupt = new QVBoxLayout(this);
  haupt->addLayout(KopfAufbauen());
  FSeiten = new QTabWidget(this);
  FSeiten->addTab(SeiteAufbauen(art), QString::fromUtf8(FEditor.Titel()));
  haupt->addWidget(FSeiten, 1);
  haupt->addLayout(KnoepfeAufbauen());
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this,
          [this] { ZeigeHilfe(this, QStringLiteral("ganglinien")); });

  // Connected only after the combo box was filled, so the index change caused by the first addItem
  // does not run LadeBasis. The Aktualisieren call below makes the first refresh instead.
  connect(FBasis, &QComboBox::currentIndexChanged, this, [this](int i) {
    FEditor.LadeBasis(i);
    Aktualisieren();
  });
  // The name goes into the editor on every keystroke. The field's max length already follows
  // kMaxName.
  connect(FName, &QLineEdit::textChanged, this,
          [this](const QString& t) { FEditor.Name = t.toStdString(); });
  Aktualisieren();
  resize(sizeHint().expandedTo(QSize(940, 600)));
}

// Row 0 holds the base combo box and the read-only number of the chosen base, row 1 the name. The
// stretch in column 3 keeps the fields at the left.
QGridLayout* TFormGanglinien::KopfAufbauen() {
  auto* kopf = new QGridLayout;
  kopf->addWidget(new QLabel(QStringLiteral("ausgehend von Ganglinie"), this), 0, 0);
  FBasis = new QComboBox(this);
  for (const std::string& n : FEditor.Namen()) FBasis->addItem(Q(n));
  FBasis->setMinimumContentsLength(30);
  kopf->addWidget(FBasis, 0, 1);
  FIndex = new QLineEdit(this);
  FIndex->setReadOnly(true);
  FIndex->setMaximumWidth(50);
  FIndex->setAlignment(Qt::AlignRight);
  FIndex->setToolTip(QStringLiteral("Nummer der Ganglinie"));
  kopf->addWidget(FIndex, 0, 2);
  kopf->addWidget(new QLabel(QStringLiteral("Name der neuen Ganglinie"), this), 1, 0);
  FName = new QLineEdit(this);
  FName->setMaxLength(static_cast<int>(TGanglinienEditor::kMaxName));
  kopf->addWidget(FName, 1, 1, 1, 2);
  kopf->setColumnStretch(3, 1);
  return kopf;
}

QWidget* TFormGanglinien::SeiteAufbauen(TGanglinienArt art) {
  auto* seite = new QWidget(FSeiten);
  auto* zeile = new QHBoxLayout(seite);
  auto* links = new QVBoxLayout;
  FDiagramm = new TGanglinienDiagramm(FEditor, seite);
  links->addWidget(FDiagramm, 1);
  // One spin control per hour (month), under its bar.
  auto* spins = new QHBoxLayout;
  // The same left and right margins as the chart, zero spacing and equal stretch give each button
  // column the width of one bar slot.
  spins->setContentsMargins(kLinks, 0, kRechts, 0);
  spins->setSpacing(0);
  const bool sw = art == TGanglinienArt::Schmutzwasser;
  for (int i = 0; i < FEditor.Anzahl(); ++i) {
    auto* spalte = new QVBoxLayout;
    spalte->setSpacing(0);
    auto* hoch = new QToolButton(seite);
    auto* runter = new QToolButton(seite);
    hoch->setArrowType(Qt::UpArrow);
    runter->setArrowType(Qt::DownArrow);
    const int zeit = sw ? i : i + 1;
    hoch->setToolTip(QStringLiteral("%1 %2 erhöhen").arg(sw ? "Stunde" : "Monat").arg(zeit));
    runter->setToolTip(QStringLiteral("%1 %2 verringern").arg(sw ? "Stunde" : "Monat").arg(zeit));
    for (QToolButton* k : {hoch, runter}) {
      // Holding a button repeats its clicks, so a value can be moved in many steps.
      k->setAutoRepeat(true);
      k->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
      k->setMinimumWidth(14);
      spalte->addWidget(k, 0, Qt::AlignHCenter);
    }
    // Each lambda captures its own index i, so every pair of buttons changes only its hour or
    // month.
    connect(hoch, &QToolButton::clicked, this, [this, i] {
      FEditor.Klick(i, true);
      Aktualisieren();
    });
    connect(runter, &QToolButton::clicked, this, [this, i] {
      FEditor.Klick(i, false);
      Aktualisieren();
    });
    FHoch.push_back(hoch);
    FRunter.push_back(runter);
    spins->addLayout(spalte, 1);
  }
  links->addLayout(spins);
  zeile->addLayout(links, 1);
  // One row per value plus the bold sum row at the end. The fixed width adds the three column
  // widths, both frames, a scroll bar and 4 pixels.
  FTabelle = new QTableWidget(FEditor.Anzahl() + 1, 3, seite);
  FTabelle->setHorizontalHeaderLabels(
      {QStringLiteral("Zeit"), QStringLiteral("Wert"), QStringLiteral("x")});
  FTabelle->verticalHeader()->hide();
  FTabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTabelle->setSelectionMode(QAbstractItemView::NoSelection);
  FTabelle->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  for (int s = 0; s < 3; ++s) FTabelle->setColumnWidth(s, s == 0 ? 62 : 58);
  FTabelle->setFixedWidth(62 + 2 * 58 + 2 * FTabelle->frameWidth() +
                          FTabelle->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4);
  // Every row in sight, the sum row too.
  FTabelle->setMinimumHeight(
      FTabelle->verticalHeader()->defaultSectionSize() * FTabelle->rowCount() +
      FTabelle->horizontalHeader()->sizeHint().height() + 2 * FTabelle->frameWidth() + 2);
  zeile->addWidget(FTabelle);
  return seite;
}

// OK is the default button, so Enter appends. The others are not auto-default, so focus on them
// does not steal Enter.
QHBoxLayout* TFormGanglinien::KnoepfeAufbauen() {
  auto* knoepfe = new QHBoxLayout;
  auto knopf = [&](const QString& text, auto aktion) {
    auto* k = new QPushButton(text, this);
    k->setAutoDefault(false);
    connect(k, &QPushButton::clicked, this, aktion);
    knoepfe->addWidget(k);
    return k;
  };
  knopf(QStringLiteral("UPN-&Rechner"), [this] {
    if (RechnerOeffnen) RechnerOeffnen();
  });
  knopf(QStringLiteral("&Drucken"), [this] { Drucken(); });
  knopf(QStringLiteral("&Hilfe"), [this] { ZeigeHilfe(this, QStringLiteral("ganglinien")); });
  knoepfe->addStretch(1);
  knopf(QStringLiteral("&OK"), [this] { Ok(); })->setDefault(true);
  knopf(QStringLiteral("&Abbrechen"), [this] { reject(); });
  return knoepfe;
}

// Table items are created on the first call, with the last row in bold. Later calls only replace
// their texts.
void TFormGanglinien::Aktualisieren() {
  FIndex->setText(QString::number(FEditor.Basis()));
  const auto t = FEditor.Tabelle();
  for (int r = 0; r < static_cast<int>(t.size()); ++r) {
    const auto& z = t[static_cast<size_t>(r)];
    const QString texte[3] = {Q(z.Zeit), Q(z.Wert), Q(z.x)};
    for (int s = 0; s < 3; ++s) {
      auto* it = FTabelle->item(r, s);
      if (!it) {
        it = new QTableWidgetItem;
        it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (r == static_cast<int>(t.size()) - 1) {
          QFont f = it->font();
          f.setBold(true);
          it->setFont(f);
        }
        FTabelle->setItem(r, s, it);
      }
      it->setText(texte[s]);
    }
  }
  FDiagramm->update();
}

// A non-empty text from the editor is a check message: it is shown and the dialog stays open. An
// empty one accepts.
void TFormGanglinien::Ok() {
  const std::string m = FEditor.Anhaengen(FDok);
  if (!m.empty()) {
    FDialoge.Meldung(this, Q(m));
    return;
  }
  accept();
}

// The whole dialog is grabbed and scaled to fit the printable area while keeping its proportions.
// Example: 940 x 600 onto 4800 x 6800 becomes about 4800 x 3064. Setting the window to the
// pixmap's rectangle maps its pixels onto that scaled viewport.
void TFormGanglinien::Drucken() {
  QPrinter drucker(QPrinter::HighResolution);
  if (!FDialoge.DruckDialog(this, drucker, 0, 0)) return;
  const QPixmap bild = grab();
  QPainter p;
  if (!p.begin(&drucker)) return;
  const QRect seite = p.viewport();
  QSize g = bild.size();
  g.scale(seite.size(), Qt::KeepAspectRatio);
  p.setViewport(seite.x(), seite.y(), g.width(), g.height());
  p.setWindow(bild.rect());
  p.drawPixmap(0, 0, bild);
}

}  // namespace t21
