/*
 * Builds the editor's modal dialogs: aligning the marked shapes, searching a component by name,
 * and the graphic settings of one or several shapes. The graphic dialog takes its start values
 * from the first shape and keeps a working copy in FWerte, which its buttons (colours, font,
 * picture) change and flag. Werte() then adds what the edit fields and boxes show, flagging only
 * what differs from the start. Anwenden writes only flagged values onto each shape, so properties
 * left alone keep each shape's own value. Colours are kept as integers with red in the low byte,
 * and numbers are shown with a decimal comma.
 */
#include "app/editor/editordialoge.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/basis/dialoge.h"

namespace t21 {

namespace {

// An OK / Abbruch button box owned by d, wired to accept and reject so that the caller sees the
// result of exec.
QDialogButtonBox* Knoepfe(QDialog* d) {
  auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d);
  b->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
  b->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Abbruch"));
  QObject::connect(b, &QDialogButtonBox::accepted, d, &QDialog::accept);
  QObject::connect(b, &QDialogButtonBox::rejected, d, &QDialog::reject);
  return b;
}

// The integer holds red in its low byte, green in the next and blue in the third: 0x0000FF gives
// pure red, 0xFF0000 pure blue. Bgr packs the same way back, and the alpha of c is dropped.
QColor Farbe(int bgr) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
int Bgr(const QColor& c) {
  return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// The types whose Val is their visible text: this enables the text field of the dialog, and
// Anwenden writes the text only to these types.
bool IstTextTyp(const TCadShape& s) {
  for (const char* t : {"TEX", "Dim", "LIN", "REC", "RRE", "CIR", "YON", "RAU"})
    if (s.Typ() == t) return true;
  return false;
}

}  // namespace

// "%f" always gives six decimals, so 2.5 is shown as "2,500000"; Werte() compares the fields with
// this exact text to see whether one was edited.
QString ZahlText(double v) {
  return QString::asprintf("%f", v).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Accepts a comma or a point and ignores surrounding blanks, so " 3,5 " gives 3.5. On a parse
// failure or an infinite or NaN result, v is left as it was and false is returned.
bool TextZahl(const QString& t, double& v) {
  bool ok = false;
  const double w = QString(t).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  if (ok && std::isfinite(w)) v = w;
  return ok && std::isfinite(w);
}

// ------------------------------------------------------------------ align

TAusrichtenDialog::TAusrichtenDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("markierte Elemente Ausrichten"));
  setObjectName(QStringLiteral("TAusrichtenDialog"));
  auto* l = new QFormLayout(this);
  FH = new QComboBox(this);
  FH->setObjectName(QStringLiteral("horizontal"));
  // H() and V() cast the current index directly, so the order of these items is the order of the
  // values they yield.
  FH->addItems({"keine", "oben", "zentriert", "unten", "am Raster"});
  FV = new QComboBox(this);
  FV->setObjectName(QStringLiteral("vertikal"));
  FV->addItems({"keine", "links", "mittig", "rechts", "am Raster"});
  l->addRow(QStringLiteral("horizontal"), FH);
  l->addRow(QStringLiteral("vertikal"), FV);
  l->addRow(Knoepfe(this));
}

THorizontal TAusrichtenDialog::H() const {
  // currentIndex is -1 when no item is current; it is raised to 0, the first item.
  return static_cast<THorizontal>(std::max(0, FH->currentIndex()));
}
TVertikal TAusrichtenDialog::V() const {
  return static_cast<TVertikal>(std::max(0, FV->currentIndex()));
}

// ----------------------------------------------------------------- search

TSuchenDialog::TSuchenDialog(QStringList namen, QWidget* parent)
    : QDialog(parent), FNamen(std::move(namen)) {
  setWindowTitle(QStringLiteral("Komponente suchen"));
  setObjectName(QStringLiteral("TSuchenDialog"));
  auto* l = new QVBoxLayout(this);
  l->addWidget(new QLabel(QStringLiteral("Such-Begriff:"), this));
  FBegriff = new QLineEdit(this);
  l->addWidget(FBegriff);
  FFall = new QCheckBox(QStringLiteral("Groß- / Kleinschreibung unterscheiden"), this);
  FAnfang = new QCheckBox(QStringLiteral("Suchbegriff am &Wortanfang"), this);
  l->addWidget(FFall);
  l->addWidget(FAnfang);
  FTreffer = new QListWidget(this);
  l->addWidget(FTreffer, 1);
  l->addWidget(Knoepfe(this));
  // Every change of the term or of an option filters again at once; a double click accepts with
  // the clicked item current.
  connect(FBegriff, &QLineEdit::textChanged, this, [this] { Filtern(); });
  connect(FFall, &QCheckBox::toggled, this, [this] { Filtern(); });
  connect(FAnfang, &QCheckBox::toggled, this, [this] { Filtern(); });
  connect(FTreffer, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  // An empty term is contained in every name and starts every name, so the list opens with all
  // names.
  Filtern();
  resize(320, 360);
}

QStringList TSuchenDialog::Gefiltert() const {
  const QString b = FBegriff->text();
  const Qt::CaseSensitivity cs = FFall->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
  QStringList r;
  for (const QString& n : FNamen)
    if (FAnfang->isChecked() ? n.startsWith(b, cs) : n.contains(b, cs)) r << n;
  return r;
}

void TSuchenDialog::Filtern() {
  FTreffer->clear();
  FTreffer->addItems(Gefiltert());
  // The first hit is made current so that OK returns it without a click.
  if (FTreffer->count() > 0) FTreffer->setCurrentRow(0);
}

QString TSuchenDialog::Gewaehlt() const {
  const QListWidgetItem* i = FTreffer->currentItem();
  // An empty string when the filter left no hit.
  return i ? i->text() : QString();
}

// -------------------------------------------------------- graphic settings

TGrafikDialog::TGrafikDialog(std::vector<const TCadShape*> shapes, TDialoge& dialoge,
                             QWidget* parent)
    : QDialog(parent), FShapes(std::move(shapes)), FDialoge(dialoge) {
  setObjectName(QStringLiteral("TGrafikDialog"));
  const bool einzeln = FShapes.size() == 1;
  setWindowTitle(einzeln ? QStringLiteral("Grafikeigenschaften Komponente ") +
                               QString::fromStdString(FShapes.front()->Name)
                         : QStringLiteral("Grafikeigenschaften markierte Komponenten"));
  // Collected over all shapes: the arrow box is shown if any shape is a DOT, the text field is
  // enabled if any has a text type, and the picture tab is shown if any is a BMP.
  bool punkte = false, texte = false, bilder = false;
  for (const TCadShape* s : FShapes) {
    punkte |= s->Typ() == "DOT";
    texte |= IstTextTyp(*s);
    bilder |= s->Typ() == "BMP";
  }
  // With no shapes the start values stay default. FWerte starts equal to FStart, so nothing counts
  // as changed until the user changes it.
  if (!FShapes.empty()) StartwerteVon(*FShapes.front());
  FWerte = FStart;

  auto* l = new QVBoxLayout(this);
  FSeiten = new QTabWidget(this);
  l->addWidget(FSeiten);
  FSeiten->addTab(KoordinatenSeite(), QStringLiteral("Koordinaten"));
  FSeiten->addTab(LinienSeite(punkte), QStringLiteral("Linien und Flächen"));
  FSeiten->addTab(TextSeite(texte), QStringLiteral("Text"));
  FSeiten->addTab(BildSeite(), QStringLiteral("Bild"));
  // Tab indices follow the addTab order above: 0 is the coordinates, 3 the picture. The
  // coordinates can be edited only for a single shape.
  FSeiten->setTabVisible(0, einzeln);
  FSeiten->setTabVisible(3, bilder);
  l->addWidget(Knoepfe(this));
  resize(420, 300);
}

void TGrafikDialog::StartwerteVon(const TCadShape& erste) {
  FStart.X1 = erste.X1;
  FStart.Y1 = erste.Y1;
  FStart.X2 = erste.X2;
  FStart.Y2 = erste.Y2;
  FStart.LinienBreite = erste.Pen.Width;
  FStart.LinienFarbe = erste.Pen.Color;
  FStart.FuellFarbe = erste.Brush.Color;
  FStart.FuellMuster = erste.Brush.Style;
  FStart.Pfeile = erste.ShowArrows;
  FStart.Schrift = erste.Font;
  FStart.Text = QString::fromStdString(erste.Val);
  // For a BMP, Val is the picture's file name, so it serves as both text and picture.
  if (erste.Typ() == "BMP") FStart.Bild = QString::fromStdString(erste.Val);
}

QWidget* TGrafikDialog::KoordinatenSeite() {
  auto* koord = new QWidget;
  auto* kl = new QFormLayout(koord);
  const char* kn[] = {"X1", "Y1", "X2", "Y2"};
  const double kw[] = {FStart.X1, FStart.Y1, FStart.X2, FStart.Y2};
  // Each field starts with ZahlText of its value, which lets Werte() tell an untouched field from
  // an edited one by its text.
  for (int i = 0; i < 4; ++i) {
    FKoord[i] = new QLineEdit(ZahlText(kw[i]), koord);
    FKoord[i]->setObjectName(QString::fromUtf8(kn[i]));
    kl->addRow(QString::fromUtf8(kn[i]), FKoord[i]);
  }
  return koord;
}

QWidget* TGrafikDialog::LinienSeite(bool punkte) {
  auto* linien = new QWidget;
  auto* ll = new QFormLayout(linien);
  FBreite = new QSpinBox(linien);
  // A start width outside 0 to 50 is clamped by the spin box and then counts as changed in
  // Werte().
  FBreite->setRange(0, 50);
  FBreite->setValue(FStart.LinienBreite);
  ll->addRow(QStringLiteral("Linienbreite"), FBreite);
  FLinienFarbe = new QPushButton(QStringLiteral("Linienfarbe ..."), linien);
  FFuellFarbe = new QPushButton(QStringLiteral("Füllfarbe ..."), linien);
  FarbeZeigen(FLinienFarbe, FStart.LinienFarbe);
  FarbeZeigen(FFuellFarbe, FStart.FuellFarbe);
  ll->addRow(QStringLiteral("Linienfarbe"), FLinienFarbe);
  ll->addRow(QStringLiteral("Füllfarbe"), FFuellFarbe);
  FMuster = new QComboBox(linien);
  FMuster->addItems({"voll", "keine Füllung", "waagerecht", "senkrecht", "diagonal fallend",
                     "diagonal steigend", "Kreuz", "Diagonalkreuz"});
  // The eight items stand for the style values 0 to 7, so an index out of range would leave no
  // item current.
  FMuster->setCurrentIndex(std::clamp(FStart.FuellMuster, 0, 7));
  ll->addRow(QStringLiteral("Füllmuster"), FMuster);
  FPfeile = new QCheckBox(QStringLiteral("Verbindungs-Pfeil Polygone sichtbar"), linien);
  FPfeile->setChecked(FStart.Pfeile);
  FPfeile->setVisible(punkte);
  ll->addRow(FPfeile);
  connect(FLinienFarbe, &QPushButton::clicked, this, [this] {
    // The colour dialog starts at the working colour; cancelling gives an invalid colour and
    // changes nothing.
    const QColor c = QColorDialog::getColor(Farbe(FWerte.LinienFarbe), this);
    if (c.isValid()) SetzeLinienFarbe(Bgr(c));
  });
  connect(FFuellFarbe, &QPushButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(Farbe(FWerte.FuellFarbe), this);
    if (c.isValid()) SetzeFuellFarbe(Bgr(c));
  });
  return linien;
}

QWidget* TGrafikDialog::TextSeite(bool texte) {
  auto* text = new QWidget;
  auto* tl = new QFormLayout(text);
  FSchrift = new QPushButton(QStringLiteral("Schriftart ..."), text);
  tl->addRow(FSchrift);
  FText = new QLineEdit(FStart.Text, text);
  FText->setObjectName(QStringLiteral("Text"));
  FText->setEnabled(texte);
  tl->addRow(QStringLiteral("Text"), FText);
  connect(FSchrift, &QPushButton::clicked, this, [this] { SchriftWaehlen(); });
  return text;
}

void TGrafikDialog::SchriftWaehlen() {
  bool ok = false;
  // Built from the working font, so a second choice starts from the first.
  QFont f(QString::fromStdString(FWerte.Schrift.Name), FWerte.Schrift.Size);
  f.setBold(FWerte.Schrift.Fett);
  f.setItalic(FWerte.Schrift.Kursiv);
  const QFont neu = QFontDialog::getFont(&ok, f, this);
  if (!ok) return;
  TSchrift s = FWerte.Schrift;
  s.Name = neu.family().toStdString();
  // pointSize is -1 for a font sized in pixels; such a size, and any below 6, becomes 6.
  s.Size = std::max(6, neu.pointSize());
  s.Fett = neu.bold();
  s.Kursiv = neu.italic();
  s.Unterstrichen = neu.underline();
  s.Durchgestrichen = neu.strikeOut();
  SetzeSchrift(s);
}

QWidget* TGrafikDialog::BildSeite() {
  auto* bild = new QWidget;
  auto* bl = new QVBoxLayout(bild);
  auto* laden = new QPushButton(QStringLiteral("Bild laden ..."), bild);
  FBildName = new QLabel(FStart.Bild, bild);
  bl->addWidget(laden);
  bl->addWidget(FBildName);
  bl->addStretch();
  connect(laden, &QPushButton::clicked, this, [this] {
    const QString d = FDialoge.DateiOeffnen(this, QStringLiteral("Bild laden"),
                                            QStringLiteral("Bilder (*.bmp *.ico *.emf)"));
    // An empty name is ignored; any other name goes through the checks of SetzeBild.
    if (!d.isEmpty()) SetzeBild(d);
  });
  return bild;
}

void TGrafikDialog::FarbeZeigen(QPushButton* b, int farbe) {
  QPixmap p(16, 16);
  p.fill(Farbe(farbe));
  b->setIcon(QIcon(p));
}

void TGrafikDialog::SetzeLinienFarbe(int farbe) {
  FWerte.LinienFarbe = farbe;
  // Any chosen colour, even one equal to the current one, is flagged and so written to every shape
  // by Anwenden.
  FWerte.Linie = true;
  FarbeZeigen(FLinienFarbe, farbe);
}

void TGrafikDialog::SetzeFuellFarbe(int farbe) {
  FWerte.FuellFarbe = farbe;
  FWerte.Fuellung = true;
  FarbeZeigen(FFuellFarbe, farbe);
}

void TGrafikDialog::SetzeSchrift(const TSchrift& s) {
  FWerte.Schrift = s;
  FWerte.SchriftGeaendert = true;
}

// The checks run in order and the first reason found is returned; an empty string means the file
// is accepted. Only BMP and ICO files are test-read, since an EMF is not decoded here.
QString TGrafikDialog::BildFehler(const QString& datei) {
  const QFileInfo fi(datei);
  const QString endung = fi.suffix().toLower();
  if (!fi.exists()) return QStringLiteral("Die Datei gibt es nicht.");
  if (!fi.isFile()) return QStringLiteral("Das ist ein Ordner, keine Datei.");
  if (endung != QStringLiteral("bmp") && endung != QStringLiteral("ico") &&
      endung != QStringLiteral("emf"))
    return QStringLiteral("Geladen werden Bilder der Arten BMP, ICO und EMF, nicht „.%1“.")
        .arg(fi.suffix());
  if (fi.size() == 0) return QStringLiteral("Die Datei ist leer.");
  if (endung == QStringLiteral("emf")) return {};  // a metafile is drawn where it can be
  QImageReader leser(datei);
  if (!leser.read().isNull()) return {};
  // The reader's error picks the wording: a missing file or a device error is reported as
  // unreadable, invalid data as a damaged picture.
  switch (leser.error()) {
    case QImageReader::FileNotFoundError:
    case QImageReader::DeviceError:
      return QStringLiteral("Die Datei kann nicht gelesen werden (keine Leserechte?).");
    case QImageReader::InvalidDataError:
      return QStringLiteral("Das Bild in der Datei ist beschädigt.");
    default:
      return QStringLiteral("Der Inhalt ist kein Bild im Format %1.").arg(endung.toUpper());
  }
}

bool TGrafikDialog::SetzeBild(const QString& datei) {
  const QString grund = BildFehler(datei);
  // A refused file is reported and leaves the previous picture and its flag as they were; the
  // result tells whether the file was taken.
  if (!grund.isEmpty()) {
    FDialoge.DateiFehler(this, datei, QStringLiteral("Keine gültige Bitmap-Datei: ") + grund);
    return false;
  }
  FWerte.Bild = datei;
  FWerte.BildGeaendert = true;
  FBildName->setText(datei);
  return true;
}

TGrafikWerte TGrafikDialog::Werte() const {
  TGrafikWerte w = FWerte;
  double k[4] = {FStart.X1, FStart.Y1, FStart.X2, FStart.Y2};
  for (int i = 0; i < 4; ++i) {
    double v = k[i];
    // A field counts only when its text differs from the start text and parses: with X1 at 10
    // shown as "10,000000", typing "12" sets X1 to 12 and flags the coordinates, while "abc" keeps
    // 10.
    if (FKoord[i]->text() != ZahlText(k[i]) && TextZahl(FKoord[i]->text(), v)) {
      k[i] = v;
      w.Koordinaten = true;
    }
  }
  w.X1 = k[0];
  w.Y1 = k[1];
  w.X2 = k[2];
  w.Y2 = k[3];
  w.LinienBreite = FBreite->value();
  // These flags compare with the first shape's start values, so a value set back to that start is
  // not written to any shape.
  w.Breite = w.LinienBreite != FStart.LinienBreite;
  w.FuellMuster = FMuster->currentIndex();
  w.Muster = w.FuellMuster != FStart.FuellMuster;
  w.Pfeile = FPfeile->isChecked();
  w.PfeileGeaendert = w.Pfeile != FStart.Pfeile;
  w.Text = FText->text();
  // The text counts only while the field is enabled, that is, when a text type is among the
  // shapes.
  w.TextGeaendert = FText->isEnabled() && w.Text != FStart.Text;
  return w;
}

void TGrafikDialog::Anwenden(const TGrafikWerte& w, TCadShape& s, bool einzeln) {
  // The font is applied to every shape, including those that IsM3Shape returns early for below.
  if (w.SchriftGeaendert) s.Font = w.Schrift;
  if (einzeln && w.Koordinaten) {
    // The anchor's shift moves every vertex: an anchor going from (10, 10) to (15, 12) moves each
    // point by (5, 2).
    const double dx = w.X1 - s.X1, dy = w.Y1 - s.Y1;
    // The vertices of a polyline follow its anchor.
    for (TPunkt& k : s.Koordinaten) {
      k.X += dx;
      k.Y += dy;
    }
    s.X1 = w.X1;
    s.Y1 = w.Y1;
    s.X2 = w.X2;
    s.Y2 = w.Y2;
  }
  // Shapes for which IsM3Shape is true take only the font and the coordinates; the line, fill,
  // text, arrow and picture values are skipped for them.
  if (s.IsM3Shape()) return;
  if (w.Breite) s.Pen.Width = w.LinienBreite;
  if (w.Linie) s.Pen.Color = w.LinienFarbe;
  if (w.Fuellung) s.Brush.Color = w.FuellFarbe;
  if (w.Muster) s.Brush.Style = w.FuellMuster;
  // The type checks make a change for several shapes reach only the shapes it fits.
  if (w.TextGeaendert && IstTextTyp(s)) s.Val = w.Text.toStdString();
  if (w.PfeileGeaendert && s.Typ() == "DOT") s.ShowArrows = w.Pfeile;
  if (w.BildGeaendert && s.Typ() == "BMP") s.Val = w.Bild.toStdString();
}

}  // namespace t21
