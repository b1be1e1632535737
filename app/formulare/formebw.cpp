// The structure dialog: CSO tank, CSO overflow, stormwater clarifier.
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QTabWidget>
#include <QTreeWidget>

#include "app/formulare/formen.h"
#include "model/structures.h"

namespace t21 {

void TFormEBW::SeitenAufbauen() {
  // ist compares the dialog's FTyp with the code of an element type's shape kind. When neither RU
  // nor RKB matches, the title falls to "Regenüberlaufbecken" and the help context falls to 18000.
  const auto ist = [this](TElementTyp t) { return FTyp == ShapeArt(t).Code; };
  const bool ru = ist(TElementTyp::RU), rkb = ist(TElementTyp::RKB), rub = ist(TElementTyp::RUB);
  setWindowTitle(ru    ? QStringLiteral("Regenüberlauf")
                 : rkb ? QStringLiteral("Regenklärbecken")
                       : QStringLiteral("Regenüberlaufbecken"));
  FHilfeKontext = ru ? 19000 : rkb ? 20000 : 18000;
  FHilfeSeite = QStringLiteral("bauwerk");
  Feld(FHydraulik, "CDSEbw", "QM");
  TRaster speicher = Gruppe(FHydraulik, QStringLiteral("Speicher"));
  Feld(speicher, "CDSEbw", "V");
  Feld(speicher, "CDSEbw", "MaxQKUE");
  Feld(speicher, "CDSEbw", "Nebenschluss");
  // The storage group is built for every kind, but for an overflow its whole group box is hidden
  // by hiding the parent widget of the group's grid.
  if (ru) speicher.Gitter->parentWidget()->hide();
  Feld(FHydraulik, "CDSEbw", "Ased");
  // Ased is shown only for a clarifier, and xDI only for a CSO tank.
  FeldZeigen("CDSEbw.Ased", rkb);
  Feld(FHydraulik, "CDSEbw", "xDI");
  FeldZeigen("CDSEbw.xDI", rub);
  TRaster o2 = Gruppe(FHydraulik, QStringLiteral("Sauerstoffdefizit"));
  Feld(o2, "CDSEbw", "O2DefizitKUE");
  Feld(o2, "CDSEbw", "O2DefizitBUE");
  // An overflow keeps only the KUE deficit field, relabelled "Überlauf". The BUE field is hidden.
  if (ru) {
    SetzeLabel("CDSEbw.O2DefizitKUE", QStringLiteral("Überlauf"));
    FeldZeigen("CDSEbw.O2DefizitBUE", false);
  }

  FBemessung = new QTreeWidget;
  FBemessung->setHeaderLabels({QStringLiteral("Bezeichner"), QStringLiteral("Größe"),
                               QStringLiteral("Wert"), QStringLiteral("Dimension")});
  FBemessung->setRootIsDecorated(false);
  FBemessung->setUniformRowHeights(true);
  FBemessung->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  NeueErgebnisseite(QStringLiteral("Bemessung"), FBemessung);
  // The cast gives both branches of the conditional one common type. An overflow opens on the base
  // form's flow list, and the other kinds open on the design table.
  FErgebnisse->setCurrentWidget(ru ? static_cast<QWidget*>(FListeAblauf) : FBemessung);
}

void TFormEBW::ErgebnisseZeigen() {
  // Works on FKopie, the edited copy of the element. It does nothing if the copy is not a TEBW or
  // the design page has not been built.
  const auto* b = dynamic_cast<const TEBW*>(FKopie.get());
  if (!b || !FBemessung) return;
  // The design rows are computed from a TRechnung made of the current inflow FZulauf and the net.
  const auto zeilen = b->Bemessungsliste(TRechnung{*FZulauf, Netz()});
  // Filled from the first row on, rows added as needed.
  while (FBemessung->topLevelItemCount() > static_cast<int>(zeilen.size()))
    delete FBemessung->takeTopLevelItem(FBemessung->topLevelItemCount() - 1);
  // Existing items are rewritten in place. For example, if 5 rows are shown and 3 are computed,
  // the while loop deletes the last 2 and this loop rewrites rows 0–2. If 7 are computed, rows 0–4
  // are rewritten and 2 new items are created.
  for (size_t i = 0; i < zeilen.size(); ++i) {
    QTreeWidgetItem* it = FBemessung->topLevelItem(static_cast<int>(i));
    if (!it) {
      it = new QTreeWidgetItem(FBemessung);
      // Right alignment of the value column is set only when an item is created; reused items
      // already carry it.
      it->setTextAlignment(2, Qt::AlignRight);
    }
    const TBemessungszeile& z = zeilen[i];
    it->setText(0, QString::fromStdString(z.Bezeichner));
    it->setText(1, QString::fromStdString(z.Groesse));
    it->setText(2, QString::fromStdString(z.Wert));
    it->setText(3, QString::fromStdString(z.Dimension));
  }
}

}  // namespace t21
