/*
 * Implements the "element neu" and "element setze" subcommands. TElementBefehle registers both
 * with CLI11 and binds their options to its fields; after parsing, Ausfuehren runs the chosen one.
 * Both paths open the project, apply one edit through ElementNeuAnlegen or ElementFeldSetzen, and
 * save only when the edit was accepted. All messages go to err, with exit code 2 on failure.
 */
#include "cli/element.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <tuple>

#include "storage/tabelle.h"
#include "storage/zahleingabe.h"

namespace t21 {

namespace {

// Opens a project file (".T21" in any case); null with the message on err.
std::unique_ptr<TDokument> Oeffnen(const std::string& datei, std::ostream& err) {
  // The extension check ignores case: "a.t21" passes, while "a.txt" or a name without extension
  // fails. The project is then opened by the name without its extension.
  std::string endung = std::filesystem::path(datei).extension().string();
  for (char& c : endung) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (endung != ".T21") {
    err << "t21: " << datei << ": unbekannte Dateiendung (erwartet .T21)\n";
    return nullptr;
  }
  TLadeErgebnis e;
  auto d = TDokument::Oeffnen(OhneEndung(datei), e);
  if (!d) {
    err << "t21: " << e.Fehler << "\n";
    return nullptr;
  }
  for (const auto& h : e.Hinweise) err << "t21: " << h << "\n";
  if (!e.Meldung.empty()) err << "t21: " << e.Meldung << "\n";
  return d;
}

// Saves the edited project; 0 when saved, 2 with the message on err.
int Speichern(TDokument& d, const TEingabeErgebnis& r, std::ostream& err) {
  // A refused edit returns before d.Speichern, so nothing is written.
  if (!r.Ok) {
    err << "t21: " << r.Meldung << "\n";
    return 2;
  }
  std::string fehler;
  if (!d.Speichern(fehler)) {
    err << "t21: " << fehler << "\n";
    return 2;
  }
  return 0;
}

}  // namespace

int ElementNeuBefehl(const std::string& projekt, const TNeuesElement& n, std::ostream& err) {
  auto d = Oeffnen(projekt, err);
  if (!d) return 2;
  const TEingabeErgebnis r = ElementNeuAnlegen(*d, n);
  const int code = Speichern(*d, r, err);
  if (code == 0) {
    // r.Id is looked up only after a successful save, when the edit was accepted.
    const TCadShape* s = d->Model().GetNodeById(r.Id);
    err << "t21: " << s->Typ() << " " << s->Name
        << " angelegt, Projekt gespeichert: " << d->DateiName() << ".T21\n";
  }
  return code;
}

int ElementSetzenBefehl(const std::string& projekt, const std::string& element,
                        const std::string& feld, const std::string& wert, std::ostream& err) {
  auto d = Oeffnen(projekt, err);
  if (!d) return 2;
  const TEingabeErgebnis r = ElementFeldSetzen(*d, element, feld, wert);
  const int code = Speichern(*d, r, err);
  if (code == 0) {
    const TCadShape* s = d->Model().GetNodeById(r.Id);
    // The success message shows the field's Label from the element type's field list rather than
    // the column name given on the command line.
    const auto f = FeldDesElements(TM3Model::ElementOf(s)->Typ(), feld);
    err << "t21: " << s->Name << ": " << f->Label
        << " gesetzt, Projekt gespeichert: " << d->DateiName() << ".T21\n";
  }
  return code;
}

TElementBefehle::TElementBefehle(CLI::App& app) {
  auto* element = app.add_subcommand(
      "element",
      "Ändert eine Projektdatei wie Editor und Element-Dialog: neues Element anlegen, einen Wert "
      "eines Elements setzen");
  // Exactly one of "neu" and "setze" must follow "element".
  element->require_subcommand(1);
  FNeu = element->add_subcommand(
      "neu",
      "Legt ein Element mit den aktuellen Standardvorgaben an (auch die der .DEF-Datei des "
      "Projekts) und speichert das Projekt");
  FNeu->add_option("projekt", FProjekt, "Projektdatei (.T21)")->required();
  FNeu->add_option("--typ", FNeues.Typ, "Elementtyp, z. B. KEM, KES, KER, RUB, RU, RKB, EST")
      ->required();
  FNeu->add_option("--name", FNeues.Name, "Name des Elements (höchstens 31 Zeichen)")->required();
  FNeu->add_option("--x", FX, "Lage in der Zeichnung (ohne: rechts neben der Zeichnung)");
  FNeu->add_option("--y", FY, "Lage in der Zeichnung");
  FNeu->add_option("--nach", FNeues.Nach,
                   "Element, in das es abfließt (ohne: das geschlossene Siedlungsgebiet)");
  FSetze = element->add_subcommand(
      "setze",
      "Setzt einen Wert eines Elements, prüft ihn wie der Element-Dialog, rechnet das Netz und "
      "speichert das Projekt");
  FSetze->add_option("projekt", FProjekt, "Projektdatei (.T21)")->required();
  FSetze->add_option("--element", FElement, "Name des Elements")->required();
  FSetze
      ->add_option("--feld", FFeld,
                   "Spalte der Projekttabelle des Elements, z. B. WS, ED, NGM (Netze), QM, V "
                   "(Bauwerke), GELAENDE")
      ->required();
  FSetze
      ->add_option("--wert", FWert,
                   "neuer Wert; Zahlen deutsch geschrieben (1.500,25), Schalter ja oder nein")
      ->required()
      ->allow_extra_args(false);
}

bool TElementBefehle::Gewaehlt() const {
  return FNeu->parsed() || FSetze->parsed();
}

int TElementBefehle::Ausfuehren(std::ostream& err) const {
  // "setze" is checked first; any other call is taken as "neu", which holds when Ausfuehren runs
  // only after Gewaehlt.
  if (FSetze->parsed()) return ElementSetzenBefehl(FProjekt, FElement, FFeld, FWert, err);
  TNeuesElement n = FNeues;
  // The position is a number like every other one the program reads.
  for (auto [text, ziel, name] : {std::tuple{&FX, &n.X, "--x"}, std::tuple{&FY, &n.Y, "--y"}}) {
    if (text->empty()) continue;
    const TZahlEingabe z = LiesZahlDeutsch(*text);
    if (!z.Ok()) {
      err << "t21: " << name << ": " << z.Meldung << "\n";
      return 2;
    }
    *ziel = z.Wert;
  }
  return ElementNeuBefehl(FProjekt, n, err);
}

}  // namespace t21
