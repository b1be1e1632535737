// The exchange with GIS in the application: "GeoPackage exportieren" (the
// network, optionally with the results of a stored run, as GeoPackage) and
// "Einzugsgebiete aus GIS" (catchments from the polygons of a GIS file, one
// undo step "Import"). The same choices as t21 export --gpkg and t21 import.
#pragma once

#include <QDialog>
#include <vector>

#include "austausch/geodaten.h"

class QComboBox;
class QLineEdit;

namespace t21 {

class TDialoge;
class TDokument;

class TGeoPackageDlg : public QDialog {
  Q_OBJECT

 public:
  TGeoPackageDlg(TDokument& dok, TDialoge& dialoge, QWidget* eltern = nullptr);

  QLineEdit* Ziel() const { return FZiel; }
  QComboBox* Epsg() const { return FEpsg; }
  QLineEdit* Ergebnisse() const { return FErgebnisse; }
  // "OK": writes the file; closes when written, else shows why and stays.
  void Exportieren();

 private:
  TDokument& FDok;
  TDialoge& FDialoge;
  QLineEdit *FZiel, *FErgebnisse;
  QComboBox* FEpsg;
};

class TGebieteImportDlg : public QDialog {
  Q_OBJECT

 public:
  TGebieteImportDlg(TDokument& dok, TDialoge& dialoge, QWidget* eltern = nullptr);

  QLineEdit* Datei() const { return FDatei; }
  QComboBox* Schicht() const { return FSchicht; }
  QComboBox* Name() const { return FName; }
  QComboBox* Befestigt() const { return FBefestigt; }
  QComboBox* Einwohner() const { return FEinwohner; }
  QComboBox* Typ() const { return FTyp; }
  QComboBox* Nach() const { return FNach; }
  // Reads the layers of the chosen file into the choices.
  void DateiLesen();
  // "OK": imports; closes when done (the load report shown when it has
  // lines), else shows why and stays.
  void Importieren();

 private:
  void FelderZeigen();

  TDokument& FDok;
  TDialoge& FDialoge;
  QLineEdit* FDatei;
  QComboBox *FSchicht, *FName, *FBefestigt, *FEinwohner, *FTyp, *FNach;
  std::vector<TSchichtInfo> FSchichten;
};

}  // namespace t21
