/*
 * Element dialogs are chosen by element kind. A table of factory functions, indexed by kind, is
 * built once on first use. ErzeugeElementDialog finds the element by shape id, then its kind, then
 * that kind's factory. It builds and sets up the form and connects its help requests.
 * OeffneElementDialog runs the form modally and reports whether it was accepted.
 */
#include "app/formulare/elementdialog.h"

#include <array>

#include "app/basis/dialoge.h"
#include "app/basis/hilfe.h"
#include "app/formulare/formen.h"
#include "document/dokument.h"
#include "model/elementarten.h"
#include "model/elements.h"
#include "model/network.h"

namespace t21 {

namespace {

using TDialogFabrik = std::unique_ptr<TMusterForm> (*)(TDokument&, uint64_t, TDialoge&, QWidget*);

// One instantiation per form class matches TDialogFabrik, so each form can sit in the table as a
// plain function pointer.
template <class F>
std::unique_ptr<TMusterForm> Dialog(TDokument& dok, uint64_t id, TDialoge& dialoge,
                                    QWidget* eltern) {
  return std::make_unique<F>(dok, id, dialoge, eltern);
}

// The dialog each element kind registers; kinds without one have none.
const std::array<TDialogFabrik, kArtenAnzahl>& Dialoge() {
  // A static local is built once, on the first call. Kinds that are never registered stay null,
  // and several kinds can share one form, such as KEM, KES and KER with TFormKEZ.
  static const std::array<TDialogFabrik, kArtenAnzahl> d = [] {
    std::array<TDialogFabrik, kArtenAnzahl> r{};
    const auto registriere = [&r](TElementTyp t, TDialogFabrik f) {
      r[static_cast<size_t>(t)] = f;
    };
    using enum TElementTyp;
    registriere(NET, Dialog<TFormNET>);
    for (const TElementTyp t : {KEM, KES, KER}) registriere(t, Dialog<TFormKEZ>);
    for (const TElementTyp t : {RU, RUB, RKB}) registriere(t, Dialog<TFormEBW>);
    registriere(KLG, Dialog<TFormKLG>);
    registriere(OMA, Dialog<TFormOMA>);
    registriere(EST, Dialog<TFormEST>);
    registriere(CON, Dialog<TFormABS>);
    registriere(REG, Dialog<TFormREG>);
    return r;
  }();
  return d;
}

}  // namespace

std::unique_ptr<TMusterForm> ErzeugeElementDialog(TDokument& dok, uint64_t id, TDialoge& dialoge,
                                                  QWidget* eltern) {
  // Each lookup can fail: no element for the id, no kind description, or no dialog for the kind.
  // Each failure gives null.
  const TElement* e = TM3Model::ElementOf(dok.Model().GetNodeById(id));
  if (!e) return nullptr;
  const TElementArt* art = ElementArtVon(e->Typ());
  if (!art) return nullptr;
  const TDialogFabrik fabrik = Dialoge()[static_cast<size_t>(art->Art)];
  if (!fabrik) return nullptr;
  std::unique_ptr<TMusterForm> f = fabrik(dok, id, dialoge, eltern);
  if (!f) return nullptr;
  // The form is set up before it is returned, so callers get it ready to show.
  f->Aufbauen();
  QObject::connect(f.get(), &TMusterForm::HilfeVerlangt, f.get(),
                   [w = f.get()](const QString& k) { ZeigeHilfe(w, k); });
  return f;
}

bool OeffneElementDialog(TDokument& dok, uint64_t id, TDialoge& dialoge, QWidget* eltern) {
  auto f = ErzeugeElementDialog(dok, id, dialoge, eltern);
  if (!f) return false;
  // A missing dialog also returns false, the same as a cancelled one.
  return dialoge.Ausfuehren(*f) == QDialog::Accepted;
}

}  // namespace t21
