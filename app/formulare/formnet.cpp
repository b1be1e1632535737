// The project record "geschlossenes Siedlungsgebiet".
#include <QPushButton>
#include <QTabWidget>
#include <cmath>
#include <string>

#include "app/formulare/formen.h"
#include "model/net.h"
#include "model/project.h"

namespace t21 {

void TFormNET::SeitenAufbauen() {
  setWindowTitle(QStringLiteral("geschlossenes Siedlungsgebiet"));
  FHilfeKontext = 11000;
  FHilfeSeite = QStringLiteral("projekt");
  // The project record has no Hydraulik page; its pages start at index 1.
  SeiteZeigen(QStringLiteral("Hydraulik"), false);
  TRaster p = NeueSeite(QStringLiteral("Projekt"), 1);
  for (const char* s : {"NUMMER", "PROJEKTNAME", "DATUM", "VARIANTE", "AUFTRAGGEBER"})
    Feld(p, "CDSNet", s);
  TRaster h = NeueSeite(QStringLiteral("Hydrologie"), 2);
  Feld(h, "CDSNet", "HNA");
  Feld(h, "CDSNet", "PSIA");
  Feld(h, "CDSNet", "mNN");
  // The stored values are "0" and "1". The catchment dialog shows its direct-entry group only when
  // ZEBEV is 1.
  Auswahl(h, "CDSNet", "ZEBEV",
          {QStringLiteral("Fließzeitverfahren anwenden"),
           QStringLiteral("Direkteingabe Niederschlagsabfluss")},
          {QStringLiteral("0"), QStringLiteral("1")}, true);
  TRaster k = NeueSeite(QStringLiteral("Regenwasserkonzentrationen"), 3);
  Hinweistext(k, QStringLiteral("Die Regenwasserkonzentrationen sind Verfahrenskonstanten und "
                                "können nicht ditiert werden."));
  TRaster v = Gruppe(k, QStringLiteral("vereinfachter Nachweis"));
  for (const char* s : {"CrBSB", "CRNH4", "crT"}) Feld(v, "CDSNet", s);
  TRaster d = Gruppe(k, QStringLiteral("detaillierter Nachweis"));
  for (const char* s : {"dnBSB", "dnNH4", "crDO2", "CRPH", "CRALK"}) Feld(d, "CDSNet", s);
  QPushButton* st = Knopf(k, QStringLiteral("Standardwerte"));
  st->setObjectName(QStringLiteral("Standardwerte"));
  // Resets the rain-water concentrations through FDM, refreshes the fields, then recalculates.
  connect(st, &QPushButton::clicked, this, [this] {
    FDM->NET_cr_Standard();
    ZeigeWerte();
    Rechnen();
  });
  TRaster r = NeueSeite(QStringLiteral("Regen"), 4);
  // One column per duration step, named by its minutes ("R15").
  for (int minuten : kDauerstufen) Feld(r, "CDSKOS", "R" + std::to_string(minuten));
  TRaster w = NeueSeite(QStringLiteral("Wasserhaushaltsmodell"), 5);
  for (const char* s : {"NAM", "cS", "cM", "cI"}) Feld(w, "CDSNet", s);
  FGrafik = NeuesDiagramm(QStringLiteral("Regenspenden"), QStringLiteral("D [min]"),
                          QStringLiteral("r [l/(s*ha)]"));
  // The chart is inserted as tab 6, after the five input pages.
  FSeiten->insertTab(6, FGrafik, QStringLiteral("Grafik Regenspenden"));
  FSeiten->setCurrentIndex(1);
}

std::vector<double> TFormNET::Regenspenden() const {
  std::vector<double> r;
  // Takes entries 1 to 18 of Spenden, skipping index 0. If the copy is not a TNET, the result is
  // empty.
  if (const auto* n = dynamic_cast<const TNET*>(FKopie.get()))
    for (int i = 1; i <= 18; ++i) r.push_back(n->Spenden.values[static_cast<size_t>(i)]);
  return r;
}

void TFormNET::ErgebnisseZeigen() {
  // Does nothing until the chart exists.
  if (!FGrafik) return;
  // The duration steps in minutes are the x values, and Regenspenden gives the y values.
  SetzeKurve(FGrafik, std::vector<double>(kDauerstufen.begin(), kDauerstufen.end()),
             Regenspenden());
}

}  // namespace t21
