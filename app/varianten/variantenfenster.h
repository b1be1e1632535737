// The window "Varianten": the plan of variants of the current project as a
// table (rows are variants, columns "ELEMENT.SPALTE" chosen from the
// project, plus "NAME"), loaded from and saved as CSV; "Berechnung starten"
// runs every variant's long-term run as a job on copies of the project with
// progress and cancel, then shows the summary as tables and a chart.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>
#include <vector>

#include "document/varianten.h"

class QChart;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLayout;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTableWidgetItem;
class QTimer;

namespace t21 {

class TDialoge;
class TDokument;
class TErgebnisModell;

class TVariantenFenster : public QDialog {
  Q_OBJECT
 public:
  TVariantenFenster(TDokument& dok, TDialoge& dialoge, QWidget* eltern = nullptr);
  ~TVariantenFenster() override;

  // The plan as its file would hold it (the rows numbered from 2).
  TPlanTabelle Plan() const;
  QTableWidget* PlanTabelle() const { return FPlan; }
  QComboBox* ElementWahl() const { return FElement; }
  QComboBox* SpaltenWahl() const { return FSpalte; }
  // The commands of the buttons.
  void ZeileHinzufuegen();
  void ZeileEntfernen();
  // The column of the element and column chosen; false (with a message)
  // when the plan has it already.
  bool SpalteHinzufuegen();
  void SpalteEntfernen();
  // Plan from and to a file; false with a message naming the file and cause.
  bool PlanLaden(const QString& datei);
  bool PlanSpeichern(const QString& datei);
  // The period of the runs (by default what the rain series cover) and the
  // variants run side by side.
  void SetzeZeitraum(TDateTime von, TDateTime bis);
  void SetzeJobs(int jobs);
  // Starts the job; false (with a message) for an empty plan or period.
  bool Starte();
  void Abbrechen();
  bool Laeuft() const { return FAuftrag != nullptr; }
  // The summary of the last run, and its pages.
  const TVariantenZusammenfassung& Zusammenfassung() const { return *FZusammenfassung; }
  QTableView* Tafel(TVariantenTafel t) const;
  QChart* Diagramm() const { return FDiagramm; }
  QComboBox* DiagrammGroesse() const { return FGroesse; }
  QTabWidget* Seiten() const { return FSeiten; }

 protected:
  void reject() override;

 private:
  void BaueOberflaeche();
  QWidget* BauePlan();
  QLayout* BaueSpaltenwahl(QWidget* planBox);
  QLayout* BaueZeilenknoepfe(QWidget* planBox);
  QLayout* BaueLauf();
  QWidget* BaueZusammenfassung();
  QWidget* BaueDiagrammSeite();
  void SpaltenFuellen();
  void ZelleGeaendert(QTableWidgetItem* z);
  void SpalteAnfuegen(const QString& kopf);
  void Fortschritt();
  void Fertig();
  void ZeigeDiagramm();
  void SetzeKnoepfe();

  TDokument& FDok;
  TDialoge& FDialoge;
  QTableWidget* FPlan = nullptr;
  QComboBox *FElement = nullptr, *FSpalte = nullptr, *FGroesse = nullptr;
  QDateTimeEdit *FVon = nullptr, *FBis = nullptr;
  QSpinBox* FJobs = nullptr;
  QPushButton *FStart = nullptr, *FAbbruch = nullptr;
  std::vector<QPushButton*> FPlanKnoepfe;
  QProgressBar* FBalken = nullptr;
  QLabel* FStatus = nullptr;
  QTabWidget* FSeiten = nullptr;
  std::vector<QTableView*> FTafeln;
  std::vector<TErgebnisModell*> FModelle;
  QChart* FDiagramm = nullptr;
  QTimer* FTakt = nullptr;
  bool FFuellen = false;  // cells set by the window, not typed
  std::unique_ptr<TVariantenAuftrag> FAuftrag;
  std::unique_ptr<TVariantenZusammenfassung> FZusammenfassung;
};

// Shows the window for the project, modally.
void VariantenZeigen(QWidget* eltern, TDokument& dok, TDialoge& dialoge);

}  // namespace t21
