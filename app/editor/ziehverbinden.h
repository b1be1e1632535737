// Connecting by drag: from a connection dot of a network shape (or, with
// Alt held, from anywhere on a shape) a rubber band follows the mouse; the
// shapes the link may go to are highlighted, the link that would be made or
// the reason it may not is the hint of the moment. The editor makes the
// link when the button is released over a shape that takes it. The state
// holds shapes by id only; the model is not changed here.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "cad/bearbeiten.h"

class QPainter;

namespace t21 {

class TZiehVerbinden {
 public:
  // Starts at p when p lies on a connection dot, or with irgendwo on any
  // network or flowchart shape; false (nothing started) otherwise.
  bool Beginne(const TCadModel& m, const TAnsicht& v, TPixel p, bool irgendwo);
  bool Aktiv() const { return FQuelle != 0; }
  uint64_t Quelle() const { return FQuelle; }
  // The mouse is at p.
  void Bewege(const TCadModel& m, const TAnsicht& v, TPixel p);
  // The link a release here makes or refuses; none over empty drawing or
  // over the source itself.
  std::optional<TZiehVerbindung> Verbindung(const TCadModel& m) const;
  // The hint for the status bar: what to do, the link that would be made,
  // or why not.
  QString Hinweis(const TCadModel& m) const;
  void Beende();

  // The rubber band, the shapes that take the link and the one under the
  // mouse (green when it takes it, red when not).
  void Male(QPainter& p, const TCadModel& m, const TAnsicht& v) const;

 private:
  uint64_t FQuelle = 0, FZiel = 0;
  TAnschluss FArt = TAnschluss::Keiner;
  TPixel FStart, FMaus;
  std::vector<uint64_t> FGueltig;  // the shapes that take the link
};

// "Folgekomponente: A → B".
QString VerbindungsText(const TZiehVerbindung& v);

}  // namespace t21
