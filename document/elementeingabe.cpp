/*
 * Turns text input into edits of a project's elements without a window. ElementNeuAnlegen checks
 * the type code, name and successor before it opens a commit, then creates the shape and links it.
 * ElementFeldSetzen resolves a column to a field with FeldDesElements and reads the text with
 * FeldwertLesen. It then writes the value through fresh work tables into the commit's copy of the
 * element and reads it back to compare. Both push the commit only on success, so any refusal after
 * Beginne simply returns without pushing.
 */
#include "document/elementeingabe.h"

#include <algorithm>
#include <cctype>

#include "cad/bearbeiten.h"
#include "model/datum.h"
#include "model/elementarten.h"
#include "model/elements.h"
#include "storage/zahleingabe.h"

namespace t21 {

namespace {

// Builds a refusal: only the message is set, so Ok stays false and Id stays 0.
TEingabeErgebnis Abgelehnt(std::string meldung) {
  TEingabeErgebnis r;
  r.Meldung = std::move(meldung);
  return r;
}

// The type codes a new element may have, for the message on an unknown one:
// every kind of the registry but the root and the sub-area.
std::string Elementtypen() {
  std::string r;
  for (const TElementArt& a : ElementArten()) {
    if (a.Art == TElementTyp::NET || a.Art == TElementTyp::AEK) continue;
    const std::string t(a.Code());
    // A code is listed only if it yields both a hydraulic element and a registered shape type, the
    // same two checks ElementNeuAnlegen refuses on; codes are joined with a comma and a space.
    if (CreateHydElement(t) && !RegisteredShapeType(t).empty()) r += (r.empty() ? "" : ", ") + t;
  }
  return r;
}

// To the right of everything drawn, level with the top of the drawing.
TPunkt FreierPlatz(const TM3Model& m) {
  // leer stays true until the first counted shape, which seeds both maxima instead of comparing
  // against 0, so a drawing lying wholly at negative coordinates still gets its own edge.
  bool leer = true;
  double rechts = 0, oben = 0;
  for (int i = 0; i < m.Count(); ++i) {
    const TCadShape* s = m.GetNode(i);
    // The root and hidden shapes do not count.
    if (s == m.Root() || !s->Visible) continue;
    // The two corners may be stored in either order, so the larger value of each pair is taken.
    const double r = std::max(s->X1, s->X2), o = std::max(s->Y1, s->Y2);
    rechts = leer ? r : std::max(rechts, r);
    oben = leer ? o : std::max(oben, o);
    leer = false;
  }
  // With nothing visible the origin is used; otherwise, e.g., a rightmost edge at 400 and a top at
  // 120 give (450, 120).
  if (leer) return {0, 0};
  return {rechts + 50, oben};
}

std::string Gross(std::string_view s) {
  std::string r(s);
  // Each byte is upper-cased on its own; the cast keeps negative char values away from toupper.
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

// Columns of the common record that are no values of the element: its
// identity, name, successor and type are set by other edits, and the script
// with its flag goes with the script check.
bool KeinWert(std::string_view tabelle, std::string_view spalte) {
  // The column is compared upper-cased, so "id" matches too; ID is excluded in every table, the
  // other five columns only in CDSHyd.
  const std::string s = Gross(spalte);
  if (s == "ID") return true;
  return tabelle == "CDSHyd" &&
         (s == "VON" || s == "BIS" || s == "TYP" || s == "SCRIPT" || s == "SCRIPTAKTIV");
}

// Compares by the field's type, so an integer 3 and a float 3.0 are equal; dates compare as
// numbers, and every other type compares as text.
bool Gleich(const TWert& a, const TWert& b, TFeldTyp typ) {
  switch (typ) {
    case TFeldTyp::Float:
    case TFeldTyp::Date:
      return AlsZahl(a) == AlsZahl(b);
    case TFeldTyp::Integer:
      return AlsGanzzahl(a) == AlsGanzzahl(b);
    case TFeldTyp::Boolean:
      return AlsBool(a) == AlsBool(b);
    default:
      return AlsText(a) == AlsText(b);
  }
}

// The value of the field in the element as its tables show it.
TWert WertImElement(const TElement& e, const TFeldBeschreibung& f) {
  // A fresh set of work tables is filled from the element on each call, so the result is what
  // SaveData writes. A field without a row gives an empty TWert.
  auto dm = Arbeitstabellen();
  dm->SaveData(e);
  const int z = FeldZeile(*dm, f);
  return z >= 0 ? dm->T(f.Tabelle).Wert(z, f.Spalte) : TWert{};
}

std::string WertText(const TWert& w, TFeldTyp typ) {
  // Integer values also go through AlsZahl and ZahlDeutsch, so they print the same way as floats.
  if (typ == TFeldTyp::Float || typ == TFeldTyp::Integer) return ZahlDeutsch(AlsZahl(w));
  if (typ == TFeldTyp::Boolean) return AlsBool(w) ? "ja" : "nein";
  if (typ == TFeldTyp::Date) return DatumText(AlsZahl(w));
  return AlsText(w);
}

}  // namespace

std::optional<TWert> FeldwertLesen(const TFeldBeschreibung& f, std::string_view text,
                                   std::string& meldung) {
  // Dispatches on the field's type; every refusal fills meldung and returns nullopt.
  switch (f.Typ) {
    case TFeldTyp::Float:
    case TFeldTyp::Integer: {
      const TZahlEingabe z = LiesFeldwert(f, text);
      if (!z.Ok()) {
        meldung = z.Meldung;
        return std::nullopt;
      }
      // Integer fields truncate the double read by LiesFeldwert to int32_t.
      if (f.Typ == TFeldTyp::Integer) return TWert(static_cast<int32_t>(*z.Wert));
      return TWert(*z.Wert);
    }
    case TFeldTyp::Boolean: {
      // Surrounding blanks are dropped and case is ignored, so " true " and "Ja" both read as
      // true; any other text is refused, and the message quotes it untrimmed.
      const std::string s = Gross(Getrimmt(text));
      for (const char* ja : {"JA", "TRUE", "WAHR", "1"})
        if (s == ja) return TWert(true);
      for (const char* nein : {"NEIN", "FALSE", "FALSCH", "0"})
        if (s == nein) return TWert(false);
      meldung =
          f.Label + ": \xE2\x80\x9E" + std::string(text) +
          "\xE2\x80\x9C ist weder \xE2\x80\x9Eja\xE2\x80\x9C noch \xE2\x80\x9Enein\xE2\x80\x9C.";
      return std::nullopt;
    }
    case TFeldTyp::Date: {
      TDateTime t = 0;
      // DatumLesen fills t only on success.
      if (!DatumLesen(Getrimmt(text), t)) {
        meldung = f.Label + ": \xE2\x80\x9E" + std::string(text) +
                  "\xE2\x80\x9C ist kein Datum (TT.MM.JJJJ).";
        return std::nullopt;
      }
      return TWert(t);
    }
    case TFeldTyp::String:
    case TFeldTyp::Memo: {
      // The width comes from the project schema of the field's table. With no schema, an unknown
      // column or a width of 0, no limit applies, and Memo fields are never limited.
      const auto schema = ProjektSchema(f.Tabelle);
      const int i = schema ? schema->Index(f.Spalte) : -1;
      const int breite = i >= 0 ? schema->Felder[static_cast<size_t>(i)].Breite : 0;
      if (f.Typ == TFeldTyp::String && breite > 0 &&
          Zeichenzahl(text) > static_cast<size_t>(breite)) {
        meldung = f.Label + ": höchstens " + std::to_string(breite) + " Zeichen.";
        return std::nullopt;
      }
      return TWert(std::string(text));
    }
    // Nested fields fall through to the refusal below.
    case TFeldTyp::Nested:
      break;
  }
  meldung = f.Label + ": kann hier nicht gesetzt werden.";
  return std::nullopt;
}

TEingabeErgebnis ElementNeuAnlegen(TDokument& d, const TNeuesElement& n) {
  // The code is trimmed and upper-cased before NeuerTypcode; the refusal message still quotes
  // n.Typ as given.
  const std::string typ = NeuerTypcode(Gross(Getrimmt(n.Typ)));
  std::string meldung;
  if (!CreateHydElement(typ) || RegisteredShapeType(typ).empty())
    return Abgelehnt("Unbekannter Elementtyp \xE2\x80\x9E" + n.Typ +
                     "\xE2\x80\x9C (möglich: " + Elementtypen() + ").");
  // These checks need no commit, so a refusal up to this point leaves nothing to drop.
  if (!KannErzeugen(d.Model(), typ, &meldung)) return Abgelehnt(meldung);
  const std::string name = Getrimmt(n.Name);
  // PruefeName returns an empty string for an accepted name.
  if (meldung = PruefeName(d.Model(), name); !meldung.empty()) return Abgelehnt(meldung);
  const TCadShape* ziel = nullptr;
  if (!Getrimmt(n.Nach).empty()) {
    // The successor is looked up in the document's model; only its Id is carried over into the
    // commit's model.
    ziel = d.Model().Liste.Find(Getrimmt(n.Nach));
    if (!ziel) return Abgelehnt("Element " + Getrimmt(n.Nach) + " nicht gefunden!");
  }
  const TPunkt platz = FreierPlatz(d.Model());
  // Each coordinate falls back separately, so giving only X keeps the free place's Y.
  const double x = n.X.value_or(platz.X), y = n.Y.value_or(platz.Y);

  TCommit c = d.Beginne("Neues Element " + name);
  TM3Model& m = c.Model();
  TCadShape* s = c.Erzeuge(typ, name, x, y);
  if (!s) return Abgelehnt("Das Element " + name + " konnte nicht angelegt werden.");
  if (m.Root()) s->Font = m.Root()->Font;
  if (ziel) {
    // SelectedSetParent acts on the selection, so the selection is saved by Id, narrowed to the
    // new shape, used, and restored. LetzteMeldung is cleared first so that an older message is
    // not taken as this link's refusal.
    TCadShape* p = m.GetNodeById(ziel->Id);
    const std::vector<uint64_t> auswahl = m.Auswahl.Ids();
    m.Auswahl.Leeren();
    m.SetSelected(s);
    m.LetzteMeldung.clear();
    m.SelectedSetParent(p);
    m.Auswahl.Leeren();
    for (uint64_t id : auswahl) m.SetSelected(m.GetNodeById(id));
    // Whether the link held is judged by the resulting parent, not by a return value.
    if (s->Parent() != p) {
      // Dropping the commit takes the new element back.
      return Abgelehnt(!m.LetzteMeldung.empty() ? m.LetzteMeldung
                                                : "Element " + name + " kann nicht mit " + p->Name +
                                                      " verbunden werden.");
    }
  }
  TEingabeErgebnis r;
  // The Id is read before Push takes the commit.
  r.Id = s->Id;
  d.Push(c);
  r.Ok = true;
  return r;
}

std::optional<TFeldBeschreibung> FeldDesElements(std::string_view typ, std::string_view spalte,
                                                 std::string* meldung) {
  const std::string tabelle = TabelleVon(typ);
  for (const std::string& t : {tabelle, std::string("CDSHyd")}) {
    if (t.empty() || KeinWert(t, spalte)) continue;
    if (auto f = Feld(t, spalte)) return f;
  }
  // The project file's name of a value ("QD" of a structure); the named
  // values of the kinds without a record of their own are no such names.
  if (const TArtFelder* art = ArtFelder(typ); !tabelle.empty() && !(art && art->Benannt))
    for (const TElementFeld& e : ElementFelder(tabelle))
      if (e.Spalte && e.Datei && Gross(e.Datei) == Gross(spalte)) return Feld(tabelle, e.Spalte);
  if (meldung) {
    *meldung = "Das Element hat kein Feld \xE2\x80\x9E" + std::string(spalte) + "\xE2\x80\x9C";
    if (const auto schema = ProjektSchema(tabelle)) {
      std::string liste;
      for (const TFeld& f : schema->Felder)
        if (!KeinWert(tabelle, f.Name)) liste += (liste.empty() ? "" : ", ") + f.Name;
      *meldung += " (Felder von " + tabelle + ": " + liste + ")";
    }
    *meldung += ".";
  }
  return std::nullopt;
}

TEingabeErgebnis ElementFeldSetzen(TDokument& d, std::string_view element, std::string_view spalte,
                                   std::string_view wert) {
  const std::string name = Getrimmt(element);
  const TCadShape* s = d.Model().Liste.Find(name);
  const TElement* e = TM3Model::ElementOf(s);
  if (!e) return Abgelehnt("Element " + name + " nicht gefunden!");
  std::string meldung;
  const auto f = FeldDesElements(e->Typ(), spalte, &meldung);
  if (!f) return Abgelehnt(meldung);
  const auto w = FeldwertLesen(*f, wert, meldung);
  if (!w) return Abgelehnt(meldung);

  // Through the element's records, as its dialog passes its fields.
  auto dm = Arbeitstabellen();
  dm->SaveData(*e);
  const int z = FeldZeile(*dm, *f);
  if (z < 0 || !dm->T(f->Tabelle).Setze(z, f->Spalte, *w))
    return Abgelehnt(f->Label + ": kann für " + s->Name + " nicht gesetzt werden.");

  TCommit c = d.Beginne(s->Name + ": " + f->Label);
  TElement* neu = TM3Model::ElementOf(c.Aendern(s->Id));
  dm->GetData(*neu, &c.Model().Netz());
  if (auto* n = dynamic_cast<TNET*>(neu)) n->SetzePsiTafel(n->Spenden.GetR15());
  // A value the element does not keep as given (one it does not read back,
  // or holds rounded) would be a silent change: refused, and dropping the
  // commit restores the element.
  const TWert gehalten = WertImElement(*neu, *f);
  if (!Gleich(gehalten, *w, f->Typ))
    return Abgelehnt(f->Label + ": " + s->Name + " würde " + WertText(gehalten, f->Typ) +
                     " statt " + WertText(*w, f->Typ) +
                     " übernehmen; der Wert wird nicht gesetzt.");
  TEingabeErgebnis r;
  r.Id = s->Id;
  d.Push(c);
  r.Ok = true;
  return r;
}

}  // namespace t21
