// The editor's tools, one state object each: single selection, crossing and
// window selection, pan, zoom, creating by click (network shapes, texts,
// dots, title blocks ...), creating by rubber band, polylines, and the
// gesture of connecting by drag. The editor does what every tool shares
// (the press picks the current shape, the right button's links and menus)
// and hands the rest of the view's mouse protocol to the current tool; a
// gesture in progress takes the mouse before the tool until it ends. Only
// the editor includes this header.
#pragma once

#include <QPoint>
#include <QString>
#include <optional>

#include "app/editor/editor.h"
#include "app/editor/ziehverbinden.h"

namespace t21 {

class TEditor::TWerkzeug {
 public:
  TWerkzeug(TEditor& e, QString name) : E(e), FName(std::move(name)) {}
  virtual ~TWerkzeug() = default;
  const QString& Name() const { return FName; }

  // Whether a press picks the shape under the mouse as the current shape.
  virtual bool PicktBeimDruecken() const { return true; }
  // The left button went down at p (held, press point recorded); false
  // when the press is all that happens now (no repaint, the link mode
  // stays).
  virtual bool Druecken(QPoint p, Qt::KeyboardModifiers mod) {
    (void)p, (void)mod;
    return true;
  }
  virtual void Bewegen(QPoint p, Qt::KeyboardModifiers mod) { (void)p, (void)mod; }
  // The left button was released at p after a press of this tool.
  virtual void Loslassen(QPoint p, Qt::KeyboardModifiers mod) { (void)p, (void)mod; }
  virtual void RechtsLoslassen() {}
  virtual void Doppelklick() {}
  // The rubber band while the button is held (pixels, normalised).
  virtual std::optional<TPixelRect> Gummiband() const { return std::nullopt; }
  virtual void Malen(QPainter& p) const { (void)p; }
  // Draws the rubber band of the held button as a figure of the kind typ
  // (a rectangle unless it is a rounded rectangle, diamond, line or circle).
  void MaleGummiband(QPainter& p, const std::string& typ) const;
  // Creates this tool's shape named name at the pixel (x, y); its id or 0.
  virtual uint64_t Erzeuge(int x, int y, const std::string& typ, const std::string& vorschlag) {
    (void)x, (void)y, (void)typ, (void)vorschlag;
    return 0;
  }
  // Ends what the tool has in progress (a polyline as drawn so far).
  virtual void Abschliessen() {}
  virtual bool InArbeit() const { return false; }

 protected:
  // The rectangle from the press to the mouse while the button is held.
  std::optional<TPixelRect> Band() const;
  // The rubber band's second corner follows the mouse to p.
  void BandFolgt(QPoint p);

  TEditor& E;

 private:
  QString FName;
};

// The resting tool: picks, selects (Shift toggles), links with the modifier
// clicks and the link modes of "Verbinden", inserts a polyline vertex with
// Shift+Ctrl, moves shapes (with Shift their upstream tree) and drags the
// grabs of graphic shapes; a press on a connection dot starts the gesture
// of connecting by drag.
class TEditor::TEinzelauswahl : public TEditor::TWerkzeug {
 public:
  using TWerkzeug::TWerkzeug;
  bool Druecken(QPoint p, Qt::KeyboardModifiers mod) override;
  void Bewegen(QPoint p, Qt::KeyboardModifiers mod) override;
  void Doppelklick() override;

 private:
  void Klick(const TCadShape& s, QPoint p, Qt::KeyboardModifiers mod);
  void ZieheGriff(TCadShape& z, QPoint p, int dx, int dy);
  void Cursor(QPoint p);
};

// Crossing ("Schnitt-Auswahl") or window selection ("Fenster-Auswahl"): a
// rubber band; the release selects (Shift adds) and returns to the single
// selection.
class TEditor::TRahmenauswahl : public TEditor::TWerkzeug {
 public:
  TRahmenauswahl(TEditor& e, QString name, bool schnitt)
      : TWerkzeug(e, std::move(name)), FSchnitt(schnitt) {}
  bool Druecken(QPoint, Qt::KeyboardModifiers) override { return false; }
  void Bewegen(QPoint p, Qt::KeyboardModifiers) override { BandFolgt(p); }
  void Loslassen(QPoint p, Qt::KeyboardModifiers mod) override;
  std::optional<TPixelRect> Gummiband() const override { return Band(); }
  void Malen(QPainter& p) const override { MaleGummiband(p, {}); }

 private:
  bool FSchnitt;
};

// Pan: the drawing follows the mouse.
class TEditor::TVerschieben : public TEditor::TWerkzeug {
 public:
  using TWerkzeug::TWerkzeug;
  bool Druecken(QPoint, Qt::KeyboardModifiers) override { return false; }
  void Bewegen(QPoint p, Qt::KeyboardModifiers mod) override;
};

// Zoom: dragging zooms about the point pressed, a click zooms in twice
// about itself (with Shift out).
class TEditor::TZoomen : public TEditor::TWerkzeug {
 public:
  using TWerkzeug::TWerkzeug;
  bool Druecken(QPoint, Qt::KeyboardModifiers) override { return false; }
  void Bewegen(QPoint p, Qt::KeyboardModifiers mod) override;
  void Loslassen(QPoint p, Qt::KeyboardModifiers mod) override;
};

// Creating by click: every network shape and the graphic shapes of one
// point (text, dot, title block ...); the name prompt takes the release.
class TEditor::TKlickErzeugen : public TEditor::TWerkzeug {
 public:
  using TWerkzeug::TWerkzeug;
  bool Druecken(QPoint p, Qt::KeyboardModifiers mod) override;
  uint64_t Erzeuge(int x, int y, const std::string& typ, const std::string& vorschlag) override;

 protected:
  // Spans the new shape s from the press druck to the release los.
  virtual void Aufspannen(TCadShape& s, QPoint druck, QPoint los) const {
    (void)s, (void)druck, (void)los;
  }
};

// Creating by rubber band (rectangles, lines, circles, dimensions ...): the
// figure follows the mouse; the release creates the shape over it.
class TEditor::TGummibandErzeugen : public TEditor::TKlickErzeugen {
 public:
  using TKlickErzeugen::TKlickErzeugen;
  bool Druecken(QPoint, Qt::KeyboardModifiers) override { return false; }
  void Bewegen(QPoint p, Qt::KeyboardModifiers) override { BandFolgt(p); }
  void Loslassen(QPoint p, Qt::KeyboardModifiers mod) override;
  std::optional<TPixelRect> Gummiband() const override { return Band(); }
  void Malen(QPainter& p) const override { MaleGummiband(p, Name().toStdString()); }

 protected:
  void Aufspannen(TCadShape& s, QPoint druck, QPoint los) const override;
};

// Polylines and polygons: every click adds a vertex, the last one follows
// the mouse; the right button or another tool ends the polyline. Its commit
// lives until then.
class TEditor::TPolylinie : public TEditor::TWerkzeug {
 public:
  using TWerkzeug::TWerkzeug;
  bool PicktBeimDruecken() const override { return false; }
  bool Druecken(QPoint p, Qt::KeyboardModifiers mod) override;
  void Bewegen(QPoint p, Qt::KeyboardModifiers mod) override;
  void RechtsLoslassen() override;
  uint64_t Erzeuge(int x, int y, const std::string& typ, const std::string& vorschlag) override;
  void Abschliessen() override;
  bool InArbeit() const override { return FId != 0; }

 private:
  uint64_t FId = 0;
  std::optional<TCommit> FZug;
};

// The gesture of connecting by drag, from the press on a connection dot (or
// with Alt anywhere on a shape) to the release or Escape.
class TEditor::TVerbindenZiehen : public TEditor::TWerkzeug {
 public:
  explicit TVerbindenZiehen(TEditor& e) : TWerkzeug(e, {}) {}
  bool Beginne(TPixel p, bool irgendwo);
  void Bewegen(QPoint p, Qt::KeyboardModifiers mod) override;
  void Loslassen(QPoint p, Qt::KeyboardModifiers mod) override;
  void Malen(QPainter& p) const override;

 private:
  TZiehVerbinden FZiehen;
};

}  // namespace t21
