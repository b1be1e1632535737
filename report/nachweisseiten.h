// The verification report: a cover, the contents, the summary of every
// check, the network plan, then one page, for some kinds two, per chosen
// network element. Pages are drawn in page coordinates measured in inches
// of a letter-size page (8.5 x 11 inches) scaled to the canvas; text is laid
// out in fixed units whatever the canvas, so that a page looks the same in
// the preview, in a PDF and on any printer, and no text runs into another:
// a text that does not fit its room up to its neighbour is set smaller, a
// page whose rows do not fit above the footer is set smaller as a whole.
#pragma once

#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "model/network.h"

namespace t21 {

inline constexpr const char* kProgrammName = "QTZ Tamkor21";
inline constexpr const char* kProgrammVersion = "Version 1.2 - (260803)";
inline constexpr const char* kRegelwerke = "DWA-A 102-2 / DWA-M 102-3";

// The designer of the project (the user's address record and name).
struct TVerfasser {
  std::string Name, Strasse, PLZ, Ort, Telefon, Fax, EMail;
  bool Leer() const {
    return Name.empty() && Strasse.empty() && PLZ.empty() && Ort.empty() && Telefon.empty() &&
           Fax.empty() && EMail.empty();
  }
};

// The designer from a text: lines "Name: …", "Strasse: …", "PLZ: …",
// "Ort: …", "Telefon: …", "Fax: …", "E-Mail: …" (any case; "e-mail" and
// "email" too), or plain lines in the order name, street, postcode and
// town, telephone, fax, e-mail (an empty one keeps its place). A ";"
// separates lines as a line break does.
TVerfasser VerfasserAusText(const std::string& text);

// Pictures the pages take from the drawing (painting/ supplies them; a
// report without them leaves the network plan out and marks the type in the
// title line with its code).
struct TZeichnungen {
  // The extent of the network drawing (any unit; only its shape counts).
  std::function<QSizeF()> NetzGroesse;
  // Paints the whole drawing fitted into r, keeping its shape.
  std::function<void(QPainter&, const QRectF& r)> Netz;
  // Paints the network symbol of the element kind `typ` fitted into r.
  std::function<void(QPainter&, const std::string& typ, const QRectF& r)> Typbild;
};

// Options of the selection dialog and of `t21 report` that the pages read.
struct TNachweisOptionen {
  bool A128Ausblenden = false;  // "A128-Ergebnisse ausblenden"
  TVerfasser Verfasser;         // the designer on the cover and the project page
  // The cover, contents, summary and plan before the element pages.
  bool Vorspann = true;
  TZeichnungen Zeichnungen;
};

// Whether the element of this shape has a second page: discharge points,
// CSO tanks, clarifiers and the sewer nets. The preview and the print
// command both ask here.
bool ZweiSeiten(const TCadShape& s);

// One row of the summary: a check of a structure or a discharge point with
// the value found, the value required or permitted and the verdict.
struct TPruefzeile {
  std::string Element, Art;  // name and kind ("Regenüberlaufbecken", …)
  std::string Nachweis, Symbol, Einheit;
  std::string Vorhanden, Zulaessig;  // printed values ("≥ 5,00")
  bool Eingehalten = true;
  // False for a discharge point without river data (no low-flow depth):
  // its checks cannot be judged ("nicht konfiguriert").
  bool Bewertbar = true;
};

// The checks of every chosen structure (CSO overflows, CSO tanks,
// clarifiers) and discharge point, in list order. Gathers inflows.
std::vector<TPruefzeile> Pruefzeilen(const TM3Model& m, std::span<const TCadShape* const> liste);

enum class TSeitenart { Deckblatt, Inhalt, Zusammenfassung, Netzplan, Element };

struct TBerichtsseite {
  TSeitenart Art = TSeitenart::Element;
  int Eintrag = 0;  // element pages: the entry of the list (1-based)
  int Teil = 1;     // element pages: part 1 or 2
  int Blatt = 0;    // contents and summary: the sheet of the section (0-based)
};

// The pages of a report in order, with what the front pages print. Made
// once from the project; drawing a page reads it and the project.
struct TBerichtsplan {
  std::vector<TBerichtsseite> Seiten;
  std::vector<TPruefzeile> Pruefungen;
  // The rows of the summary's sheets: indices into Pruefungen, -1 for the
  // design rain block.
  std::vector<std::vector<int>> Zusammenfassung;
  int InhaltBlaetter = 0;
  int Anzahl() const { return static_cast<int>(Seiten.size()); }
  // The page (1-based) of an entry's part 1, of the first sheet of a
  // section; 0 when the report has none.
  int SeiteVon(int eintrag) const;
  int SeiteVon(TSeitenart art) const;
};

TBerichtsplan Berichtsplan(const TM3Model& m, std::span<const TCadShape* const> liste,
                           const TNachweisOptionen& o);

// Draws page `seite` (1-based) of the plan onto p, with the pixels per inch
// of the page, and its footer: "Element n von N" on element pages and
// "Seite n von N". A rain gauge gives an empty page without footer.
void ZeichneBerichtsseite(QPainter& p, const TM3Model& m, std::span<const TCadShape* const> liste,
                          const TBerichtsplan& plan, int seite, double ppiY, double ppiX,
                          const TNachweisOptionen& o = {});

// Draws part `teil` (1 or 2) of the n-th (1-based) of the chosen shapes onto
// p, with the pixels per inch of the page, then the footer "Element  n  von
// N". A rain gauge gives an empty page without footer.
void ZeichneNachweisseite(QPainter& p, const TM3Model& m, std::span<const TCadShape* const> liste,
                          int n, double ppiY, double ppiX, int teil,
                          const TNachweisOptionen& o = {});

// The chosen shapes of a report: the names given (unknown ones and rain
// gauges dropped, reported in `unbekannt`), else the model's print list,
// else every element shape but the rain gauges, in model order.
std::vector<TCadShape*> Druckliste(TM3Model& m, const std::vector<std::string>& namen,
                                   std::vector<std::string>* unbekannt = nullptr);

}  // namespace t21
