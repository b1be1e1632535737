// "UPN-Rechner": the pocket calculator in reverse Polish notation. The
// program has one, made on first use; every showing focuses X, closing
// hides it with its stack and flags intact.
#pragma once

#include <QDialog>
#include <functional>
#include <map>

#include "tools/upn.h"

class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace t21 {

class TDialoge;

class TCalculator : public QDialog {
  Q_OBJECT

 public:
  explicit TCalculator(TDialoge& dialoge, QWidget* eltern = nullptr);

  // The program's calculator, made on first use (freed when the program
  // quits).
  static TCalculator& Instanz(TDialoge& dialoge);
  // Shows it modally with X focused.
  void Zeigen();

  TUpnRechner& Rechner() { return FR; }
  QLineEdit* XFeld() const { return FX; }
  QLineEdit* Register(char name) const;  // 'T', 'Z', 'Y', 'X'
  QLineEdit* HexFeld() const { return FHex; }
  QLineEdit* BinFeld() const { return FBin; }
  QLabel* Statuszeile() const { return FStatus; }
  // The button with that caption ("Enter ", "sin", "&Kopieren", ...).
  QPushButton* Knopf(const QString& text) const;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  // The parts of the window, top to bottom: the stack with X, the angle
  // unit beside Hex and Bin, the keys, the command buttons.
  QGroupBox* StapelAufbauen();
  QHBoxLayout* WinkelUndBasenAufbauen();
  QGridLayout* TastenAufbauen();
  QHBoxLayout* BefehleAufbauen();
  // A key of the pad: aktion, then the registers shown and X selected.
  QPushButton* Taste(QGridLayout* tasten, const QString& text, int zeile, int spalte,
                     std::function<void()> aktion, int breite = 1);
  void Anzeigen();  // the registers, Hex, Bin and status from the logic
  void XWaehlen();  // X focused with its text selected
  void Kopieren();
  void Einfuegen();

  TDialoge& FDialoge;
  TUpnRechner FR;
  QLineEdit *FT, *FZ, *FY, *FX, *FHex, *FBin;
  QLabel* FStatus;
  QRadioButton *FDeg, *FRad, *FGrad;
  std::map<QString, QPushButton*> FKnoepfe;
};

}  // namespace t21
