// Editing the drawing without a toolkit: names for new, split and pasted
// shapes, linking the selection in the link modes of the editor with the
// rules for rain-gauge and receiving-water links, splitting links, moving
// whole figures, snapping to the grid, aligning, inserting polyline
// vertices, the rubber band, dragging the grabs of a box, and the internal
// clipboard. The editor of the application calls these on the model of a
// commit; nothing here shows a window.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cad/geometrie.h"
#include "cad/shape.h"
#include "cad/verbindung.h"

namespace t21 {

// The longest name a shape may carry.
inline constexpr size_t kMaxNamenLaenge = 31;

inline constexpr const char* kMeldungKeinRegenschreiberTeilen =
    "Eine Regenschreiber-Zuordnung kann nicht geteilt werden.";
inline constexpr const char* kMeldungKeinGewaesserTeilen =
    "Eine Gewässer-Zuordnung kann nicht geteilt werden.";
inline constexpr const char* kMeldungZweiteWurzel =
    "Das geschlossene Siedlungsgebiet gibt es in jedem Projekt nur einmal.";

// ------------------------------------------------------------------ names

// Names compared without regard to case (ASCII and the Latin-1 letters of
// UTF-8 text), as the element list compares them.
bool NamenGleichOhneFall(std::string_view a, std::string_view b);
// Number of characters (not bytes) of a UTF-8 text.
size_t Zeichenzahl(std::string_view s);
// s without leading and trailing blanks.
std::string Getrimmt(std::string_view s);

// A shape other than ausser carries this name (ignoring case).
bool NameBelegt(const TCadModel& m, std::string_view name, const TCadShape* ausser = nullptr);
// The check of a name for a new or renamed shape: "" when acceptable, else
// the message. The same rules as the element list's, over every shape of
// the drawing, graphic shapes included.
std::string PruefeName(const TCadModel& m, std::string_view name,
                       const TCadShape* ausser = nullptr);
// basis + "." + n with the smallest n >= 1 that no shape carries, shortened
// at the end of basis so that the whole name has at most 31 characters.
std::string NamensVorschlag(const TCadModel& m, std::string_view basis);
// The name itself if it is free, else NamensVorschlag (name).
std::string FreierName(const TCadModel& m, std::string_view name);

// --------------------------------------------------------------- creating

// Whether a shape of this type may be created in m; the root type NET only
// in a model that has no root yet. meldung receives the reason.
bool KannErzeugen(const TCadModel& m, std::string_view typ, std::string* meldung = nullptr);
// Rounds the anchor of a new shape to the grid (the whole figure moves).
void AmRaster(TCadShape& s, double gridMinor);

// ---------------------------------------------------------------- linking

// Links n to p as PruefeVerbindung allows; true when the link was made,
// else grund (if given) receives the reason.
bool VerbindeEinzeln(TCadModel& m, TVerbindeModus modus, TCadShape& n, TCadShape& p,
                     std::string* grund = nullptr);

// Links every selected shape to p in the kind modus as far as the rules
// allow (cad/verbindung.h), each shape on its own. Grund holds the reasons
// of the refusals; the reason of a shape passed over (not of a kind the
// link applies to) only when nothing was linked at all.
struct TVerbindenErgebnis {
  int Verbunden = 0;
  std::string Grund;
};
TVerbindenErgebnis Verbinde(TCadModel& m, TVerbindeModus modus, TCadShape* p);

// ------------------------------------------------------- connecting by drag

// The connection dots of a network shape: inlet and outlet (drawn on
// shapes wider than 13 drawing units; a rain gauge's outlet always), the
// clarifier overflow (RU, RUB, RKB, OMA, EST) and the tank overflow (RUB,
// RKB, OMA).
enum class TAnschluss { Keiner, Zu, Ab, KUE, BUE };
struct TAnschlussTreffer {
  const TCadShape* Shape = nullptr;
  TAnschluss Art = TAnschluss::Keiner;
};
// The dot of a visible network shape within toleranz pixels of p, the
// topmost shape first.
TAnschlussTreffer AnschlussBei(const TCadModel& m, const TAnsicht& v, TPixel p, int toleranz);

// The link a drag from the dot art of quelle onto ziel makes: from the
// outlet (or from anywhere, art Keiner) the next component — a rain gauge's
// outlet assigns it to the catchment it is dropped on, and a catchment
// dropped on a discharge point it may not drain into gets it as its
// receiving water; from an overflow dot that overflow; from the inlet the
// same as from ziel's outlet onto quelle.
struct TZiehVerbindung {
  TVerbindeModus Modus = TVerbindeModus::Keiner;
  const TCadShape* Von = nullptr;   // the shape that takes the link
  const TCadShape* Nach = nullptr;  // its target
  TVerbindungsUrteil Urteil;
};
TZiehVerbindung ZiehVerbindung(const TCadModel& m, const TCadShape& quelle, TAnschluss art,
                               const TCadShape& ziel);

// Splits the link of s chosen by sender (1 Parent, 2 KUE, 3 GEW, 4 BUE, 5
// REG) by a new connector (a dot for dots) on the middle of its line, named
// by NamensVorschlag. Rain-gauge links and receiving-water assignments of
// catchments are never split: a connector there would be neither a rain
// gauge nor a discharge point. Returns the connector, selected, or nullptr
// (meldung says why when the link exists but may not be split). A link to
// the root is no line in the drawing and is not split.
TCadShape* TeileLink(TCadShape& s, int sender, const TAnsicht& v, std::string* meldung = nullptr);

// ----------------------------------------------------------------- moving

// Moves the whole figure by (dx, dy) drawing units: box, the points of
// arcs, chords and pies, the vertices of polylines and polygons.
void Verschiebe(TCadShape& s, double dx, double dy);
// Moves by (dx, dy) pixels so that the anchor lands on a pixel of the view;
// the rest of the figure follows by the same displacement.
void Bewege(TCadShape& s, const TAnsicht& v, int dx, int dy);
// Bewege for every selected shape. vorher, if given, is told about each
// shape just before it moves (an edit keeps its state).
using TVorDerAenderung = std::function<void(TCadShape&)>;
void BewegeAuswahl(TCadModel& m, const TAnsicht& v, int dx, int dy,
                   const TVorDerAenderung& vorher = {});
// Every selected shape with everything upstream that is not selected, each
// shape once.
void BewegeAuswahlMitZufluessen(TCadModel& m, const TAnsicht& v, int dx, int dy,
                                const TVorDerAenderung& vorher = {});

// ---------------------------------------------------------------- aligning

enum class THorizontal { Keine, Oben, Zentriert, Unten, AmRaster };
enum class TVertikal { Keine, Links, Mittig, Rechts, AmRaster };
// Aligns the selection in the order of selecting: the first one is the
// reference (snapped itself with "am Raster"); height and width are kept
// and the whole figure moves. Fewer than two selected shapes: false.
bool Ausrichten(TCadModel& m, THorizontal h, TVertikal v, double gridMinor,
                const TVorDerAenderung& vorher = {});

// --------------------------------------------------------------- polylines

// Inserts p (drawing units) into the polyline: after the first vertex S of
// the first segment S-D that p lies on within toleranz drawing units
// (vertical and horizontal segments included); appended at the end when no
// segment is near. Returns the index of the new vertex.
int PunktEinfuegen(TCadShape& s, TPunkt p, double toleranz);

// ------------------------------------------------------------- rubber band

// The rectangle of a rubber band from the press point to the release point,
// normalised; at least 20 x 20 pixels when mindestens is set.
struct TGummiband {
  TPixelRect Rect;
  bool NachLinks = false, NachOben = false;
};
TGummiband Gummiband(TPixel von, TPixel bis, bool mindestens);
inline constexpr int kGummibandMinimum = 20;
// Creation types drawn with a rubber band (REC, LIN, CIR, RRE, DIM, BMP,
// RAU, YON).
bool IstGummibandTyp(std::string_view typ);

// --------------------------------------------------------------- grabs

// Drags a grab of a box by (dx, dy) drawing units: 3 moves X2, 6 Y2, 9 X1,
// 12 Y1. When the box turns inside out the two edges are exchanged and the
// returned grab is the one now held (3 <-> 9, 6 <-> 12).
int ZieheGriff(TCadShape& s, int griff, double dx, double dy);
// Shapes whose box edges have grabs that resize (rectangles, ellipses,
// rounded rectangles, diamonds, decisions, pictures).
bool HatKastenGriffe(const TCadShape& s);

// ------------------------------------------------------------ clipboard

// The internal clipboard: a model of its own with copies of the copied
// shapes and the links among them.
class TZwischenablage {
 public:
  // neuesModell makes the clipboard's model (a network model, so that
  // elements come with their shapes); datenKopieren copies what a shape
  // carries beyond its drawing values (the element's data).
  using TModellFabrik = std::function<std::unique_ptr<TCadModel>()>;
  using TDatenKopieren = std::function<void(const TCadShape& von, TCadShape& nach)>;
  TZwischenablage(TModellFabrik neuesModell, TDatenKopieren datenKopieren);

  bool Leer() const { return !FModell; }
  const TCadModel* Modell() const { return FModell.get(); }

  // Copies every selected shape but the root, with the links among them.
  // Returns the number of shapes copied (none: the clipboard stays as it
  // was).
  int Kopieren(const TCadModel& quelle);
  // The extent of the copies (as their sources lay).
  TAusdehnung Ausdehnung() const;
  // Creates copies of the clipboard's shapes in ziel where their sources
  // lay, moved by (dx, dy) drawing units, under free names (the name, else
  // name.1, name.2, ...), network shapes below the root, with the links
  // among them, and selects them.
  std::vector<TCadShape*> Einfuegen(TCadModel& ziel, double dx = 0, double dy = 0) const;

 private:
  TModellFabrik FFabrik;
  TDatenKopieren FDaten;
  std::unique_ptr<TCadModel> FModell;
};

}  // namespace t21
