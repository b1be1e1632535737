// Edits of a project without a window: a new element as the editor's tools
// make it, and one value of an element as its dialog's OK takes it. Each is
// one commit on the document (one undo step, one double compute pass, one
// change notice) or, when refused, none: the document stays as it was and
// the message says why in German. The command line (`t21 element`) and
// anything that builds or changes projects by program use these.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "document/dokument.h"
#include "storage/felder.h"

namespace t21 {

struct TEingabeErgebnis {
  bool Ok = false;
  std::string Meldung;  // why it was refused; empty when done
  uint64_t Id = 0;      // the element's shape
};

// A new element: type code (older codes accepted), name, position in
// drawing units (none: to the right of the drawing), and the element its
// main flow goes to (empty: the root).
struct TNeuesElement {
  std::string Typ;
  std::string Name;
  std::optional<double> X, Y;
  std::string Nach;
};

// Creates the element with the current column defaults of the document
// (TCommit::Erzeuge), under the naming rules of the editor, and links it to
// Nach under the connection rules. Refused: a type without an element, the
// root type, a name the rules refuse, an unknown or refused successor.
TEingabeErgebnis ElementNeuAnlegen(TDokument& d, const TNeuesElement& n);

// The field of an element kind by the column of its project table as the
// project tables and files name it ("WS", "ED", "NGM" of a catchment, "QM",
// "V" of a structure, or a column of the common record such as "GELAENDE"),
// without regard to case; the project file's own name of a value is taken
// too ("QD" of a structure is its "QM"). Null with the message when the
// kind has no such field.
std::optional<TFeldBeschreibung> FeldDesElements(std::string_view typ, std::string_view spalte,
                                                 std::string* meldung = nullptr);

// The text as a value of the field's column type, read as ElementFeldSetzen
// reads it (below); nullopt with the message, which names the field.
std::optional<TWert> FeldwertLesen(const TFeldBeschreibung& f, std::string_view text,
                                   std::string& meldung);

// Sets one value of the named element as its dialog does on OK: the text is
// read for the column's type (numbers the German way and checked against
// the field's range, LiesFeldwert; switches "ja"/"nein"; dates
// "dd.mm.yyyy"; texts up to the column's width), passed through the
// element's project tables into the element, and the network recomputed
// twice. Refused, with the field named, when the text does not fit the
// field or the element does not take the value as it is.
TEingabeErgebnis ElementFeldSetzen(TDokument& d, std::string_view element, std::string_view spalte,
                                   std::string_view wert);

}  // namespace t21
