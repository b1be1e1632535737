/*
 * Turns the polygons read by LeseFlaechen into catchments of one kind inside a single commit. For
 * each polygon, Elementname picks a name the element list accepts and TPlatzierung maps its
 * centroid into the drawing. The commit then creates the shape, and Uebernehmen fills in the
 * catchment's sub-area, population and coordinates. Polygons that fail a name or range check are
 * reported and left out, but a drainage target that refuses a catchment aborts the whole import.
 * The commit is pushed only when at least one catchment was made.
 */
#include "austausch/gebiete_import.h"

#include <algorithm>
#include <cmath>

#include "cad/bearbeiten.h"
#include "cad/geometrie.h"
#include "model/catchments.h"
#include "model/elementarten.h"
#include "model/format.h"
#include "storage/felder.h"
#include "storage/projekttabellen.h"

namespace t21 {

namespace {

// The kinds a polygon may become: the catchments with a sewer net (their
// exact codes, no older one).
bool IstEinzugsgebiet(std::string_view typ) {
  // A code without a TShapeArt counts as no catchment.
  const TShapeArt* a = ShapeArtVon(typ);
  return a && IstKanalnetz(a->Art);
}

// The longest name, counted in characters rather than bytes.
constexpr size_t kNamenslaenge = 31;

// The first n characters of a UTF-8 text.
std::string Anfang(const std::string& s, size_t n) {
  // Characters are counted by skipping UTF-8 continuation bytes (10xxxxxx). For "Müller" and n =
  // 2, 'M' takes byte 0 and 'ü' bytes 1 and 2, so the result is the first 3 bytes, "Mü", and no
  // character is cut in two.
  size_t i = 0;
  for (size_t zeichen = 0; i < s.size() && zeichen < n; ++zeichen) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return s.substr(0, i);
}

// A name the element list takes for the polygon, and the report's line when
// it had to be changed.
std::string Elementname(const TCadModel& m, const TFlaeche& f, std::string& hinweis) {
  const std::string objekt = "Objekt " + std::to_string(f.Fid);
  // Leading '~' and spaces are stripped repeatedly, so "~ ~Nord" becomes "Nord". Only one hint
  // survives: a later case overwrites an earlier one.
  std::string name = Getrimmt(f.Name);
  while (!name.empty() && name.front() == '~') name = Getrimmt(name.substr(1));
  if (name.empty()) {
    name = "Fläche " + std::to_string(f.Fid);
    hinweis = objekt + ": ohne Namen, benannt \"" + name + "\"";
  } else if (Zeichenzahl(name) > kNamenslaenge) {
    name = Getrimmt(Anfang(name, kNamenslaenge));
    hinweis = objekt + ": Name \"" + f.Name + "\" auf 31 Zeichen gekürzt";
  } else if (name != f.Name) {
    hinweis = objekt + ": Name \"" + f.Name + "\" als \"" + name + "\" übernommen";
  }
  // When FreierName changes the name, its line replaces any earlier hint.
  const std::string frei = FreierName(m, name);
  if (frei != name)
    hinweis =
        objekt + ": Name \"" + name + "\" schon vergeben, eindeutig gemacht als \"" + frei + "\"";
  return frei;
}

// The value checked against the range of its column; the report's reason
// when it lies outside.
bool ImBereich(const char* tabelle, const char* spalte, const char* was, double v,
               std::string& grund) {
  const auto f = Feld(tabelle, spalte);
  // A column without a field description checks nothing and passes. For a known column, a NaN or
  // infinite value always fails.
  if (!f || (std::isfinite(v) && f->ImBereich(v))) return true;
  // Whole numbers without decimals, others with two.
  auto zahl = [](double x) { return ZahlText(x, x == std::round(x) ? 0 : 2, false); };
  grund = was + std::string(" ") + zahl(v) + " liegt außerhalb des zulässigen Bereichs von " +
          spalte + " (" + (f->Min ? zahl(*f->Min) : std::string("…")) + " bis " +
          (f->Max ? zahl(*f->Max) : std::string("…")) + ")";
  return false;
}

// Maps the centroids into the drawing's extent, keeping their proportions.
class TPlatzierung {
 public:
  // Needs at least one polygon, because front() is read; GebieteImportieren only builds it after
  // checking that the list is not empty.
  TPlatzierung(const TCadModel& m, const std::vector<TFlaeche>& f) {
    FZiel = GetExt(m, false);
    // An empty or flat drawing extent is replaced by the square 0 to 1000.
    if (FZiel.MinX >= FZiel.MaxX || FZiel.MinY >= FZiel.MaxY) FZiel = {0, 0, 1000, 1000};
    FQuelle = {f.front().RW, f.front().HW, f.front().RW, f.front().HW};
    for (const TFlaeche& a : f) {
      FQuelle.MinX = std::min(FQuelle.MinX, a.RW);
      FQuelle.MaxX = std::max(FQuelle.MaxX, a.RW);
      FQuelle.MinY = std::min(FQuelle.MinY, a.HW);
      FQuelle.MaxY = std::max(FQuelle.MaxY, a.HW);
    }
    const double b = FQuelle.MaxX - FQuelle.MinX, h = FQuelle.MaxY - FQuelle.MinY;
    const double zb = FZiel.MaxX - FZiel.MinX, zh = FZiel.MaxY - FZiel.MinY;
    // One scale for both axes keeps the layout's proportions. Centroids spanning 2000 by 1000
    // drawn into a 1000 by 1000 extent give min(0.5, 1) = 0.5, filling the width and half the
    // height. A zero span on one axis leaves the choice to the other; zero on both gives infinity,
    // handled below.
    FMassstab = std::min(b > 0 ? zb / b : HUGE_VAL, h > 0 ? zh / h : HUGE_VAL);
    if (!std::isfinite(FMassstab)) FMassstab = 0;  // one point: the middle
  }
  // The centre of the centroids' box goes to the centre of the drawing, and each offset from it is
  // scaled by FMassstab.
  TPunkt operator()(const TFlaeche& f) const {
    const double mx = (FQuelle.MinX + FQuelle.MaxX) / 2, my = (FQuelle.MinY + FQuelle.MaxY) / 2;
    return {(FZiel.MinX + FZiel.MaxX) / 2 + (f.RW - mx) * FMassstab,
            (FZiel.MinY + FZiel.MaxY) / 2 + (f.HW - my) * FMassstab};
  }

 private:
  TAusdehnung FZiel, FQuelle;
  double FMassstab = 0;
};

// Sets the imported values on the new catchment; false with the reason when
// a value lies outside its column's range.
bool Uebernehmen(TKEZ& k, const TFlaeche& f, const std::string& typ, const TDataModule1& tabellen,
                 std::string& grund) {
  // Values the file does not give come from the column defaults of table CDSAEK.
  const TTabelle& aek = tabellen.T("CDSAEK");
  auto vorgabe = [&aek](const char* spalte) {
    return AlsZahl(aek.Vorgabewert(aek.Schema().Index(spalte)));
  };
  TAE a;
  a.Bezeichnung = k.Name();
  a.AE = f.FlaecheHa;
  // The sealed share comes from the file when present, else from B's default. It is rounded to a
  // whole percent, and AEb is that percent of the area: 2.5 ha at 40 % gives 1.0 ha.
  const double b = f.Befestigt ? *f.Befestigt : vorgabe("B");
  a.B = static_cast<int>(std::lround(b));
  a.fD = vorgabe("PSI");
  a.Kategorie = static_cast<int>(std::lround(vorgabe("Kategorie")));
  a.AEb = a.B * a.AE / 100;
  // B's range check uses the unrounded value, and the first failing check sets grund.
  if (!ImBereich("CDSAEK", "AE", "Fläche", a.AE, grund) ||
      !ImBereich("CDSAEK", "B", "Befestigungsgrad", b, grund) ||
      !ImBereich("CDSHyd", "RW", "Rechtswert", f.RW, grund) ||
      !ImBereich("CDSHyd", "HW", "Hochwert", f.HW, grund))
    return false;
  // A storm-sewer net (KER) takes no population.
  if (f.Einwohner && typ != Typcode(TElementTyp::KER)) {
    const double e = *f.Einwohner;
    // The negated test also rejects NaN.
    if (!(e >= 0)) {
      grund = "Einwohnerzahl " + ZahlText(e, 0, false) + " ist negativ";
      return false;
    }
    // Worked example: 100 inhabitants on 3 ha give a density of 33.33…. If 33.33… × 3 comes out
    // just below 100, the loop raises ED by one representable double at a time until the floor
    // reaches 100. The division is defined because LeseFlaechen keeps only areas above 0.
    if (typ == Typcode(TElementTyp::KES)) {
      k.ED = e;
    } else {
      // A combined net holds a density; its inhabitants are the integer part
      // of density times area, which must give the number read.
      k.ED = e / a.AE;
      while (std::floor(k.ED * a.AE) < std::floor(e)) k.ED = std::nextafter(k.ED, HUGE_VAL);
    }
    if (!ImBereich("CDSKEZ", "ED", "Einwohner", k.ED, grund)) return false;
  }
  // The sub-area is added only after every check has passed.
  k.AEs.Liste.push_back(a);
  k.SUM.RW = f.RW;
  k.SUM.HW = f.HW;
  return true;
}

}  // namespace

bool GebieteImportieren(TDokument& d, const TGebieteImport& o, TImportBericht& bericht,
                        std::string& fehler) {
  // The report is cleared first. Nach is looked up in the document before the commit and found
  // again in the commit's model by its Id.
  bericht = {};
  if (!IstEinzugsgebiet(o.Typ)) {
    fehler = "Typ " + o.Typ + " ist kein Einzugsgebiet (KEM, KES oder KER)";
    return false;
  }
  const TCadShape* ziel = nullptr;
  if (!o.Nach.empty()) {
    ziel = d.Model().Liste.Find(Getrimmt(o.Nach));
    if (!ziel) {
      fehler = "Element " + o.Nach + " nicht gefunden!";
      return false;
    }
  }
  std::vector<TFlaeche> flaechen;
  if (!LeseFlaechen(o.Quelle, flaechen, bericht.Zeilen, fehler)) return false;
  if (flaechen.empty()) {
    fehler = "Datei " + o.Quelle.Datei + ": keine Fläche zu übernehmen";
    return false;
  }
  // The placement spans all polygons read, including those skipped later.
  const TPlatzierung platz(d.Model(), flaechen);
  TCommit c = d.Beginne(kImportTitel);
  TM3Model& m = c.Model();
  TCadShape* nach = ziel ? m.GetNodeById(ziel->Id) : nullptr;
  for (const TFlaeche& f : flaechen) {
    std::string hinweis;
    const std::string name = Elementname(m, f, hinweis);
    // A name the model refuses is reported with PruefeName's text, and the polygon is skipped.
    if (const std::string nein = PruefeName(m, name); !nein.empty()) {
      bericht.Zeilen.push_back("Objekt " + std::to_string(f.Fid) + ": " + nein);
      continue;
    }
    const TPunkt p = platz(f);
    TCadShape* s = c.Erzeuge(o.Typ, name, p.X, p.Y);
    auto* k = dynamic_cast<TKEZ*>(TM3Model::ElementOf(s));
    std::string grund;
    if (!k || !Uebernehmen(*k, f, o.Typ, d.Tabellen(), grund)) {
      bericht.Zeilen.push_back("Objekt " + std::to_string(f.Fid) + " (" + name + "): " + grund);
      // A catchment whose values fail is removed from the commit again, so it leaves no shape
      // behind.
      if (s) c.Entferne(s->Id);
      continue;
    }
    if (nach) {
      // A target that refuses one catchment stops the import. The report is cleared, and the
      // commit is never pushed.
      if (!m.IsNodeAllowed(nach, s)) {
        fehler = "Ein Einzugsgebiet kann nicht an " + nach->Name + " angeschlossen werden";
        bericht = {};
        return false;  // the commit is dropped: nothing changes
      }
      s->SetParent(nach);
    }
    if (!hinweis.empty()) bericht.Zeilen.push_back(hinweis);
    bericht.Neu.push_back(s->Id);
  }
  // If every polygon was skipped, the import fails with the same message as for an empty file.
  if (bericht.Neu.empty()) {
    fehler = "Datei " + o.Quelle.Datei + ": keine Fläche zu übernehmen";
    return false;
  }
  d.Push(c);
  return true;
}

}  // namespace t21
