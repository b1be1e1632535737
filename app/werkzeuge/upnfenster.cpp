/*
 * Builds and drives the window of the reverse-Polish calculator held in FR. The constructor
 * assembles the stack fields, the angle and base displays, the key pad and the command row. Every
 * button or key press goes into FR, and the window then repaints from it. Anzeigen copies T, Z, Y,
 * X, Hex, Bin and the status out of FR, and XWaehlen then focuses X and selects its text. X is the
 * only editable register, and an event filter on it turns typed keys into calculator input before
 * the line edit sees them.
 */
#include "app/werkzeuge/upnfenster.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <functional>

#include "app/basis/dialoge.h"
#include "app/basis/hilfe.h"
#include "app/basis/texte.h"

namespace t21 {

namespace {

// The locale's decimal point becomes the calculator's separator: '.' only when the locale uses a
// full stop, else ',' (a German locale gives ',', an English one '.'). FR at construction, the
// pad's comma key and the digit test in eventFilter all call it, so the three agree.
char Dezimaltrenner() {
  const QString d = QLocale().decimalPoint();
  return d == QStringLiteral(".") ? '.' : ',';
}

}  // namespace

// One window for the program. The QPointer turns null if the dialog is ever destroyed, so the next
// call builds a new one. Only the dialoge of the call that builds it is kept. The dialog has no
// parent, so aboutToQuit schedules its deletion.
TCalculator& TCalculator::Instanz(TDialoge& dialoge) {
  static QPointer<TCalculator> rechner;
  if (!rechner) {
    rechner = new TCalculator(dialoge);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, rechner, &QObject::deleteLater);
  }
  return *rechner;
}

TCalculator::TCalculator(TDialoge& dialoge, QWidget* eltern)
    : QDialog(eltern), FDialoge(dialoge), FR(Dezimaltrenner()) {
  setWindowTitle(QStringLiteral("UPN-Rechner"));
  auto* haupt = new QVBoxLayout(this);
  haupt->addWidget(StapelAufbauen());
  haupt->addLayout(WinkelUndBasenAufbauen());
  haupt->addLayout(TastenAufbauen());
  haupt->addLayout(BefehleAufbauen());
  FStatus = new QLabel(this);
  FStatus->setFrameShape(QFrame::StyledPanel);
  FStatus->setFrameShadow(QFrame::Sunken);
  FStatus->setMinimumHeight(fontMetrics().height() + 6);
  haupt->addWidget(FStatus);
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this, [this] { ZeigeHilfe(this, QStringLiteral("upn")); });
  // Fills the fields from FR's starting state before the first showing.
  Anzeigen();
}

QGroupBox* TCalculator::StapelAufbauen() {
  auto* stapel = new QGroupBox(QStringLiteral("Stack"), this);
  auto* sr = new QGridLayout(stapel);
  // Only X is editable. T, Z and Y are read-only and never take focus, so keyboard input always
  // lands in X.
  auto feld = [&](const char* name, int zeile, bool lesen) {
    sr->addWidget(new QLabel(QString::fromUtf8(name), stapel), zeile, 0);
    auto* e = new QLineEdit(stapel);
    e->setReadOnly(lesen);
    e->setAlignment(Qt::AlignRight);
    e->setMinimumWidth(260);
    if (lesen) e->setFocusPolicy(Qt::NoFocus);
    sr->addWidget(e, zeile, 1);
    return e;
  };
  FT = feld("T", 0, true);
  FZ = feld("Z", 1, true);
  FY = feld("Y", 2, true);
  FX = feld("X", 3, false);
  // The filter sees X's key events before the line edit does, so eventFilter decides which keys
  // reach the field.
  FX->installEventFilter(this);
  // textEdited fires for user edits such as Backspace, cut or a paste shortcut, not for setText.
  // So Anzeigen's writes never loop back into FR, while Hex and Bin follow each user edit of X at
  // once.
  connect(FX, &QLineEdit::textEdited, this, [this](const QString& t) {
    FR.SetzeX(t.toStdString());
    FHex->setText(Q(FR.Hex()));
    FBin->setText(Q(FR.Bin()));
  });
  return stapel;
}

QHBoxLayout* TCalculator::WinkelUndBasenAufbauen() {
  auto* zweite = new QHBoxLayout;
  auto* winkel = new QGroupBox(QStringLiteral("Winkel"), this);
  auto* wl = new QHBoxLayout(winkel);
  FDeg = new QRadioButton(QStringLiteral("DEG"), winkel);
  FRad = new QRadioButton(QStringLiteral("RAD"), winkel);
  FGrad = new QRadioButton(QStringLiteral("GRAD"), winkel);
  FDeg->setChecked(true);
  for (QRadioButton* r : {FDeg, FRad, FGrad}) {
    r->setFocusPolicy(Qt::NoFocus);
    wl->addWidget(r);
    // toggled fires both for the button going off and for the one going on. The unit is read from
    // whichever button is checked, so the order of the two signals does not matter; DEG results
    // whenever neither RAD nor GRAD is checked.
    connect(r, &QRadioButton::toggled, this, [this] {
      FR.Winkel = FRad->isChecked()    ? TWinkel::RAD
                  : FGrad->isChecked() ? TWinkel::GRAD
                                       : TWinkel::DEG;
    });
  }
  zweite->addWidget(winkel);
  auto* basen = new QGridLayout;
  basen->addWidget(new QLabel(QStringLiteral("Hex"), this), 0, 0);
  basen->addWidget(new QLabel(QStringLiteral("Bin"), this), 1, 0);
  FHex = new QLineEdit(this);
  FBin = new QLineEdit(this);
  for (QLineEdit* e : {FHex, FBin}) {
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight);
  }
  FBin->setMinimumWidth(260);
  basen->addWidget(FHex, 0, 1);
  basen->addWidget(FBin, 1, 1);
  zweite->addLayout(basen, 1);
  return zweite;
}

// NoFocus keeps the focus in X, and autoDefault off keeps Return from pressing a pad key. Each key
// is stored in FKnoepfe under its caption, so a later key with the same caption would replace the
// earlier entry.
QPushButton* TCalculator::Taste(QGridLayout* tasten, const QString& text, int zeile, int spalte,
                                std::function<void()> aktion, int breite) {
  auto* k = new QPushButton(text, this);
  k->setAutoDefault(false);
  k->setFocusPolicy(Qt::NoFocus);
  k->setMinimumWidth(52);
  connect(k, &QPushButton::clicked, this, [this, aktion] {
    aktion();
    Anzeigen();
    XWaehlen();
  });
  tasten->addWidget(k, zeile, spalte, 1, breite);
  FKnoepfe[text] = k;
  return k;
}

QGridLayout* TCalculator::TastenAufbauen() {
  using F = TUpnFunktion;
  auto* tasten = new QGridLayout;
  tasten->setSpacing(3);
  // Function keys hand their TUpnFunktion to FR.Funktion; Taste repaints afterwards.
  auto funktion = [&](const char* text, int zeile, int spalte, F f) {
    Taste(tasten, QString::fromUtf8(text), zeile, spalte, [this, f] { FR.Funktion(f); });
  };
  // Functions on the left, digits and operations on the right.
  const struct {
    const char* text;
    F f;
  } fn[6][4] = {
      {{"sin", F::Sin}, {"cos", F::Cos}, {"tan", F::Tan}, {"cot", F::Cot}},
      {{"ASin", F::ASin}, {"ACcos", F::ACos}, {"ATan", F::ATan}, {"ACot", F::ACot}},
      {{"sinH", F::SinH}, {"CosH", F::CosH}, {"tanH", F::TanH}, {"cotH", F::CotH}},
      {{"AsinH", F::ASinH}, {"AcosH", F::ACosH}, {"AtanH", F::ATanH}, {"AcotH", F::ACotH}},
      {{"log", F::Log}, {"10 ^ X", F::ZehnHochX}, {"ln", F::Ln}, {"exp", F::Exp}},
      {{"1 / x", F::Kehrwert}, {"W", F::Wurzel}, {"x ²", F::Quadrat}, {"Y ^ X", F::YHochX}},
  };
  // Rows 0 to 5, columns 0 to 3 hold the function block. Column 4 stays empty as a gap at least 10
  // pixels wide.
  for (int z = 0; z < 6; ++z)
    for (int s = 0; s < 4; ++s) funktion(fn[z][s].text, z, s, fn[z][s].f);
  tasten->setColumnMinimumWidth(4, 10);
  // Digits fill columns 5 to 7. The empty slot in the last row is skipped and later taken by ± at
  // row 3, column 7.
  const char* ziffern[4][3] = {{"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}, {"0", ",", ""}};
  for (int z = 0; z < 4; ++z)
    for (int s = 0; s < 3; ++s) {
      QString t = QString::fromUtf8(ziffern[z][s]);
      if (t.isEmpty()) continue;
      // The comma key shows and sends the locale's separator, so under a locale with a full stop
      // its caption is '.'.
      if (t == QStringLiteral(",")) t = QString(QChar(Dezimaltrenner()));
      const char c = t.at(0).toLatin1();
      Taste(tasten, t, z, 5 + s, [this, c] { FR.Ziffer(c); });
    }
  funktion("±", 3, 7, F::Vorzeichen);
  // The four operations form column 8, beside the digit rows.
  funktion("/", 0, 8, F::Durch);
  funktion("x", 1, 8, F::Mal);
  funktion("-", 2, 8, F::Minus);
  funktion("+", 3, 8, F::Plus);
  // Enter spans columns 5 to 8 of row 4. Its caption ends in a space, which callers of Knopf must
  // include.
  Taste(
      tasten, QStringLiteral("Enter "), 4, 5, [this] { FR.Enter(); }, 4);
  Taste(tasten, QStringLiteral("g"), 5, 5, [this] { FR.Taste('g'); });
  Taste(tasten, QStringLiteral("π"), 5, 6, [this] {
    FR.Taste('p');
  })->setToolTip(QStringLiteral("Kreiszahl Pi (Taste p)"));
  // The tooltip of the g key is set through FKnoepfe, where Taste registered the key.
  FKnoepfe[QStringLiteral("g")]->setToolTip(QStringLiteral("Erdbeschleunigung 9,81 (Taste g)"));
  return tasten;
}

QHBoxLayout* TCalculator::BefehleAufbauen() {
  auto* unten = new QHBoxLayout;
  // Command buttons skip the pad's repaint and reselection. They are stored under their caption
  // including the mnemonic '&', for example "&Kopieren".
  auto befehl = [&](const char* text, auto aktion) {
    auto* k = new QPushButton(QString::fromUtf8(text), this);
    k->setAutoDefault(false);
    k->setFocusPolicy(Qt::NoFocus);
    connect(k, &QPushButton::clicked, this, aktion);
    unten->addWidget(k);
    FKnoepfe[k->text()] = k;
  };
  befehl("&Kopieren", [this] { Kopieren(); });
  befehl("&Einfügen", [this] { Einfuegen(); });
  unten->addStretch(1);
  befehl("&Hilfe", [this] { ZeigeHilfe(this, QStringLiteral("upn")); });
  befehl("&Schließen", [this] { hide(); });
  return unten;
}

// Any letter other than T, Z or Y yields X.
QLineEdit* TCalculator::Register(char name) const {
  switch (name) {
    case 'T':
      return FT;
    case 'Z':
      return FZ;
    case 'Y':
      return FY;
    default:
      return FX;
  }
}

// Returns null for an unknown caption.
QPushButton* TCalculator::Knopf(const QString& text) const {
  const auto it = FKnoepfe.find(text);
  return it == FKnoepfe.end() ? nullptr : it->second;
}

// exec blocks until the dialog closes; showEvent does the refresh and the focusing.
void TCalculator::Zeigen() {
  exec();
}

// Every showing, also after the window was hidden, repaints from FR and puts the cursor in X with
// its text selected.
void TCalculator::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Anzeigen();
  XWaehlen();
}

void TCalculator::Anzeigen() {
  FT->setText(Q(FR.T));
  FZ->setText(Q(FR.Z));
  FY->setText(Q(FR.Y));
  // X is rewritten only when it differs. setText moves the cursor to the end and clears the line
  // edit's undo history.
  if (FX->text() != Q(FR.X)) FX->setText(Q(FR.X));
  FHex->setText(Q(FR.Hex()));
  FBin->setText(Q(FR.Bin()));
  FStatus->setText(Q(FR.Status));
}

void TCalculator::XWaehlen() {
  FX->setFocus();
  // With all of X selected, the next digit typed replaces the old number instead of being
  // appended.
  FX->selectAll();
}

void TCalculator::Kopieren() {
  // Selects X first, so the user sees what went to the clipboard.
  XWaehlen();
  QApplication::clipboard()->setText(FX->text());
}

void TCalculator::Einfuegen() {
  FX->setFocus();
  // The trimmed clipboard text replaces the selection or goes in at the cursor, and FR then reads
  // the whole field as X.
  FX->insert(QApplication::clipboard()->text().trimmed());
  FR.SetzeX(FX->text().toStdString());
  Anzeigen();
}

bool TCalculator::eventFilter(QObject* o, QEvent* e) {
  // Only key events on X are handled; all other events go through QDialog's filter.
  if (o != FX || (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease))
    return QDialog::eventFilter(o, e);
  auto* k = static_cast<QKeyEvent*>(e);
  const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
  if (e->type() == QEvent::KeyRelease) {
    // Auto-repeat releases pass on, so holding Enter or an arrow key acts once, on the final
    // release.
    if (k->isAutoRepeat()) return false;
    if (enter) {
      FR.Enter();
    } else if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
      FR.Pfeil(k->key() == Qt::Key_Up);
    } else {
      return false;
    }
    // After Enter or an arrow key the whole display follows FR, X is selected again, and the event
    // is consumed.
    Anzeigen();
    XWaehlen();
    return true;
  }
  // Key presses: Enter and the arrows act on their release.
  if (enter || k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) return true;
  // Shortcuts (copy, paste, select) and keys without text to the field.
  if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  // Keys without text, Delete and Escape go on to the line edit or the dialog; for Escape that is
  // QDialog's usual closing.
  const QString t = k->text();
  if (t.isEmpty() || k->key() == Qt::Key_Delete || k->key() == Qt::Key_Escape) return false;
  const QChar c = t.at(0);
  // Non-ASCII characters map to the null character, which only beeps below.
  const char z = c.unicode() < 128 ? static_cast<char>(c.unicode()) : '\0';
  const bool ziffer = (z >= '0' && z <= '9') || z == Dezimaltrenner();
  // A digit or the separator: if VorTippen is true, the old X is cleared first. The character is
  // then inserted at the cursor, and FR takes the whole field as X.
  if (ziffer) {
    // Typed where the cursor is.
    if (FR.VorTippen()) FX->clear();
    FX->insert(t.left(1));
    FR.SetzeX(FX->text().toStdString());
    // T, Z, Y, Hex and Bin are refreshed but not X itself, so the cursor stays where the typing
    // left it.
    FT->setText(Q(FR.T));
    FZ->setText(Q(FR.Z));
    FY->setText(Q(FR.Y));
    FHex->setText(Q(FR.Hex()));
    FBin->setText(Q(FR.Bin()));
    return true;
  }
  // X as the field holds it: the cursor may have edited it.
  FR.SetzeX(FX->text().toStdString());
  // Any other printable key goes to FR.Taste. A swallowed key or a non-ASCII one beeps and is
  // consumed without a repaint.
  if (z == '\0' || FR.Taste(z) == TUpnRechner::TTaste::Verschluckt) {
    FDialoge.Beep();
    return true;
  }
  Anzeigen();
  XWaehlen();
  return true;
}

}  // namespace t21
