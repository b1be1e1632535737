/*
 * Reads and writes numbers in German notation for TZahlFeld. LiesZahl and the field's edit handler
 * both parse through LiesZahlDeutsch, so a typed text is judged the same way its value is read
 * later. SetzeWert writes the text through ZahlAlsText and clears any mark.
 */
#include "app/formulare/zahlfeld.h"

#include <cmath>

#include "storage/zahleingabe.h"

namespace t21 {

std::optional<double> LiesZahl(const QString& text, bool ganzzahl) {
  const TZahlEingabe e = LiesZahlDeutsch(text.toStdString());
  // A whole-number field refuses a readable fraction such as "1,5" just as it refuses unreadable
  // text, so Wert() gives nothing in both cases.
  if (!e.Ok() || (ganzzahl && *e.Wert != std::floor(*e.Wert))) return std::nullopt;
  return e.Wert;
}

QString ZahlAlsText(double v) {
  return QString::fromStdString(ZahlDeutsch(v));
}

QString ZahlAlsVorgabe(double v) {
  // The default expressions know no thousands points.
  return ZahlAlsText(v).remove(QLatin1Char('.'));
}

TZahlFeld::TZahlFeld(bool ganzzahl, QWidget* parent) : QLineEdit(parent), FGanzzahl(ganzzahl) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  connect(this, &QLineEdit::textEdited, this, [this] {
    FBearbeitet = true;
    const TZahlEingabe e = LiesZahlDeutsch(text().toStdString());
    if (e.Ok() && FGanzzahl && *e.Wert != std::floor(*e.Wert))
      Markieren(true, QStringLiteral("Bitte eine ganze Zahl eingeben."));
    else
      Markieren(!e.Ok(), QString::fromStdString(e.Meldung));
  });
}

void TZahlFeld::SetzeWert(double v) {
  setText(ZahlAlsText(v));
  Markieren(false);
}

void TZahlFeld::Markieren(bool fehler, const QString& grund) {
  setToolTip(fehler ? grund : QString());
  // The tool tip is set before this check, so a new reason replaces the old one while the field
  // stays marked; the style sheet is touched only when the state flips.
  if (fehler == FMarkiert) return;
  FMarkiert = fehler;
  setStyleSheet(fehler ? QStringLiteral("background-color: #ffc8c8;") : QString());
  setProperty("ungueltig", fehler);
}

}  // namespace t21
