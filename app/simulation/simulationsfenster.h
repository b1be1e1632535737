// The simulation window: its run page holds the balance period and the
// animation element, "Berechnung starten" runs the project as a job on its
// own copy (the window and the drawing stay usable), the pre-run check
// table, progress with date, step and percentage, "Berechnung abbrechen";
// the results browser (ergebnisbrowser.h) shows the results.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

#include "app/simulation/ergebnisbrowser.h"
#include "app/simulation/ergebnismodell.h"
#include "report/eingabedaten.h"
#include "storage/tabelle.h"

class QBoxLayout;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimeEdit;
class QTimer;

namespace t21 {

class TDialoge;
class TDokument;
class TLaufAuftrag;

class TSimulationForm : public QDialog {
  Q_OBJECT
 public:
  TSimulationForm(TDokument& dok, TDialoge& dialoge, QWidget* eltern = nullptr);
  ~TSimulationForm() override;

  // The results shown, their pages, charts, animation, printing, saving and
  // loading.
  TErgebnisBrowser& Browser() const { return *FBrowser; }
  bool Laeuft() const { return FAuftrag != nullptr; }
  // The messages of the last start's checks (also of a refused start).
  const TTabelle& Pruefungen() const { return FPruefungen; }
  // Shows the results and on them the page of that tree entry.
  bool ZeigeSeite(const QString& titel);
  QTabWidget* Reiter() const { return FReiter; }

  // Controls (their names are the object names).
  QPushButton *ButtonStart, *ButtonAbbruch, *ButtonOK, *ButtonDrucken, *ButtonSpeichern,
      *ButtonLaden, *ButtonAnimation;
  QDateEdit *DateTimePickerBeginnTag, *DateTimePickerEndeTag;
  QTimeEdit *DateTimePickerBeginnZeit, *DateTimePickerEndeZeit;
  QLineEdit *Datum, *Zeitschritt;
  QLabel* ProzentLabel;
  QProgressBar* ProgressBar1;
  QComboBox* AnimationAuswahl;
  QTableView* PruefTabelle;

 public slots:
  void ButtonStartClick();
  void ButtonAbbruchClick();
  void ButtonSpeichernClick();
  void ButtonLadenClick();
  void ButtonDruckenClick();
  void ButtonAnimationClick();
  void FillBoxes();

 signals:
  // A run has ended (completed, cancelled, refused or failed).
  void LaufBeendet();

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  void BaueOberflaeche();
  QWidget* BaueZeitraum();
  QWidget* BaueFortschritt();
  void BaueKnoepfe(QBoxLayout& oben);
  void ZeitraumVorschlagen();
  void ZeigeStand();
  void LaufEnde();
  // The clock and the step count where the completed run ended.
  void ZeigeLaufende(const TTabelle& report);
  void SetzeKnoepfe(bool laeuft);
  void AktualisiereTitel();

  TDokument& FDok;
  TDialoge& FDialoge;
  int FBeobachter = 0;
  bool FAbgebrochen = false;
  TTabelle FPruefungen;
  TEingabedaten FEingabeLauf;
  TErgebnisModell* FPruefModell = nullptr;
  std::unique_ptr<TLaufAuftrag> FAuftrag;
  QTimer* FStandUhr = nullptr;
  QTabWidget* FReiter = nullptr;
  TErgebnisBrowser* FBrowser = nullptr;
};

}  // namespace t21
