#include "document/lauf_auftrag.h"

namespace t21 {

namespace {

class TWeiterleitung : public TLaufBeobachter {
 public:
  TWeiterleitung(TAuftrag<TLaufResultat, TLaufStand>& a,
                 std::function<void(const std::string&)> meldung)
      : FAuftrag(a), FMeldung(std::move(meldung)) {}
  void Stand(const TLaufStand& stand) override { FAuftrag.Melde(stand); }
  void Meldung(const std::string& text) override {
    if (FMeldung) FMeldung(text);
  }

 private:
  TAuftrag<TLaufResultat, TLaufStand>& FAuftrag;
  std::function<void(const std::string&)> FMeldung;
};

}  // namespace

void TLaufAuftrag::Starte() {
  // The work gets copies of the settings: it touches nothing of this
  // object but the job's own members.
  TAuftrag::Starte([start = FStart, ende = FEnde, elemente = FElemente, intervall = FIntervall,
                    animation = FAnimation,
                    meldung = BeiMeldung](TM3Model& kopie, TAuftrag& auftrag) {
    TSimulationsLauf lauf(kopie);
    lauf.BeobachteElemente(elemente);
    lauf.SetzeBeobachtungsintervall(intervall);
    lauf.SetzeAnimationselement(animation);
    TWeiterleitung beobachter(auftrag, meldung);
    {
      const auto abbruch = auftrag.Abbruchaktion([&lauf] { lauf.Abbrechen(); });
      if (!auftrag.Abgebrochen() && lauf.Vorbereiten(start, ende, &beobachter)) {
        if (auftrag.Abgebrochen()) lauf.Abbrechen();  // a cancel while it was being prepared
        while (!lauf.Schritte(1 << 16)) {
        }
      }
    }
    lauf.Abschliessen();
    return lauf.Resultat();
  });
}

}  // namespace t21
