// A number field in the German way: thousands points and decimal comma, as
// the program writes numbers everywhere ("1.500,25"); the field reads what
// it shows. A text that is not a number marks the field (its tool tip says
// why) instead of becoming 0 silently.
#pragma once

#include <QLineEdit>
#include <optional>

namespace t21 {

// The text read as a number ("1.500" is 1500, "1,5" is 1,5; "1.5" is no
// number), or nothing. ganzzahl: only whole numbers.
std::optional<double> LiesZahl(const QString& text, bool ganzzahl = false);
// A value as the field shows it: thousands points, decimal comma, as many
// decimals as give the value back.
QString ZahlAlsText(double v);
// A value as a default expression of a column is written ("1500,25").
QString ZahlAlsVorgabe(double v);

class TZahlFeld : public QLineEdit {
  Q_OBJECT

 public:
  explicit TZahlFeld(bool ganzzahl, QWidget* parent = nullptr);

  bool Ganzzahl() const { return FGanzzahl; }
  // The value, or nothing while the text is unreadable.
  std::optional<double> Wert() const { return LiesZahl(text(), FGanzzahl); }
  void SetzeWert(double v);
  // Marks the field as faulty (red, the reason as its tool tip) or clears
  // the mark.
  void Markieren(bool fehler, const QString& grund = {});
  bool Markiert() const { return FMarkiert; }
  // Whether the user typed in it since it was filled.
  bool Bearbeitet() const { return FBearbeitet; }

 private:
  bool FGanzzahl;
  bool FMarkiert = false;
  bool FBearbeitet = false;
};

}  // namespace t21
