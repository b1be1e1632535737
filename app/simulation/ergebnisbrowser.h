// The results browser of the simulation window: the results shown (of the
// last completed run or the last load) with their input echo and start
// states, the tree of result pages with their selection lists and filters,
// the summary, the assessment charts, the animation page, copying,
// exporting, printing, saving and loading of the results.
#pragma once

#include <QPointer>
#include <QSplitter>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/simulation/diagramme.h"
#include "app/simulation/ergebnismodell.h"
#include "cad/arten.h"
#include "report/eingabedaten.h"
#include "report/ergebnisbericht.h"
#include "simulation/ergebnisse.h"
#include "simulation/lauf.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSlider;
class QStackedWidget;
class QTableView;
class QTextBrowser;
class QTimer;
class QTreeWidget;
class QChartView;

namespace t21 {

class TDialoge;
class TDokument;
class TfrmPreview;
class TFormReportErstellung;

class TErgebnisBrowser : public QSplitter {
  Q_OBJECT
 public:
  TErgebnisBrowser(const TDokument& dok, TDialoge& dialoge, QWidget* eltern = nullptr);
  ~TErgebnisBrowser() override;

  // The results shown (of the last completed run or the last load).
  const TDataModule2& Ergebnisse() const { return FErgebnisse; }
  bool HatErgebnisse() const { return FHatErgebnisse; }
  bool Geladen() const { return FGeladen; }
  // The project revision the results were computed from (0 for loaded ones).
  uint64_t ErgebnisRevision() const { return FErgebnisRevision; }
  // The start states the run saved at its events (empty for older results).
  const std::map<std::string, TStartzustaende>& Startzustaende() const { return FStartzustaende; }
  // The input echo of the run whose results are shown (of loaded results:
  // the tables the file holds).
  const TEingabedaten& Eingabedaten() const { return FEingabe; }

  // The results of a completed run replace those shown.
  void LaufUebernehmen(TDataModule2 tabellen, std::map<std::string, TStartzustaende> startzustaende,
                       TEingabedaten eingabe, uint64_t revision);
  // "Ergebnisse speichern ..." and "Ergebnisse laden ..." with their file
  // dialogs; Laden is true when results were loaded.
  void SpeichernDialog();
  bool LadenDialog();
  // "Ergebnisse drucken": the section choice, then preview or printer.
  void Drucken();

  // The result pages: the tree entry's text selects the page.
  bool ZeigeSeite(const QString& titel);
  QTableView* SeitenTabelle(const QString& titel) const;
  QComboBox* SeitenElemente(const QString& titel) const;
  QComboBox* SeitenZeitraeume(const QString& titel) const;
  QComboBox* SeitenSpalte(const QString& titel) const;
  QComboBox* SeitenOperator(const QString& titel) const;
  QLineEdit* SeitenWert(const QString& titel) const;
  QString SeitenFilterText(const QString& titel) const;
  // Copy, export and report of a page, and the filter button.
  void SeiteKopieren(const QString& titel);
  void SeiteExportieren(const QString& titel);
  void SeiteReport(const QString& titel);
  void SeiteFiltern(const QString& titel);
  QStringList Seitentitel() const;
  // The results report of these sections: in the preview "Druckvorschau"
  // (non-modal, null with a message on failure), on the printer chosen in
  // the print dialog, or as a PDF file chosen in the file dialog.
  TfrmPreview* ReportVorschau(const std::vector<int>& abschnitte, const QString& titel);
  bool ReportDrucken(const std::vector<int>& abschnitte);
  bool ReportAlsPdf(const std::vector<int>& abschnitte, const QString& titel);
  // How "Ergebnisse drucken" asks for the sections (tests answer here); by
  // default the dialog runs modally.
  std::function<int(TFormReportErstellung&)> AbschnitteWaehlen;
  // The preview opened last, while it is open.
  QPointer<TfrmPreview> LetzteVorschau;
  QChartView* DiagrammAnsicht(int i) const;  // 0 hydrology, 1 and 2 the dose charts, 3 animation
  // The summary page (its rows are those of the printed summary).
  QTextBrowser* ZusammenfassungsAnsicht() const { return FZusammenfassung; }
  // Saves a chart as SVG or PNG (by the extension); false with a message.
  bool DiagrammSpeichern(int i, const QString& datei);
  void DiagrammKopieren(int i);

  // Fills the selection lists of every page from the tables shown.
  void FillBoxes();
  void InitAnimation();
  // One step of the animation's timer: forward one row, or back a window.
  void AnimationSchritt();

  // The animation page (a page of the window beside this one) and its
  // controls (their names are the object names).
  QWidget* Animation;
  QScrollBar* AnimationPosition;
  QSlider *AnimationTempo, *AnimationSkala;
  QCheckBox *AnimationLaeuft, *AnimationRueckwaerts;
  QLabel *AnimationZeit, *AnimationQ;
  QPushButton *AnimationKopieren, *AnimationExport, *AnimationBild;
  QChartView* AnimationDiagramm;

 signals:
  // Whether the results shown have an animation to show.
  void AnimationVerfuegbar(bool da);

 private:
  struct TSeite;
  QWidget* BaueZusammenfassung();
  QWidget* BaueSeite(TSeite& s);
  void BaueFilter(TSeite& s, QBoxLayout& l);
  void BaueBewertung(TSeite& s, QBoxLayout& l);
  void BaueAnimation();
  void SeiteGezeigt();
  TSeite* Seite(const QString& titel) const;
  void SeiteAnwenden(TSeite& s);
  void SeiteFuellen(TSeite& s);
  void Diagrammzeile(TSeite& s);
  void AnimationZeichnen();
  const TTabelle& Tab(const TSeite& s) const;
  bool Gehalten(const TSeite& s) const;
  bool Gehalten(const std::string& tabelle) const;
  void ZeigeTabellen();
  void ZeigeZusammenfassung();
  // The animation element and the time step the report of the results
  // names; of loaded results only a known element type counts.
  void AusReport(bool geladen);
  bool Speichern(const QString& datei, QString& fehler);
  TErgebnisberichtOptionen BerichtOptionen(const std::vector<int>& abschnitte) const;

  const TDokument& FDok;
  TDialoge& FDialoge;
  // The saved start states of the run's events (empty for older results).
  std::map<std::string, TStartzustaende> FStartzustaende;
  TDataModule2 FErgebnisse;
  bool FHatErgebnisse = false;
  bool FGeladen = false;
  uint64_t FErgebnisRevision = 0;
  TEingabedaten FEingabe;
  std::vector<std::unique_ptr<TSeite>> FSeiten;
  QTreeWidget* FBaum = nullptr;
  QStackedWidget* FStapel = nullptr;
  QTextBrowser* FZusammenfassung = nullptr;
  QChartView* FDiagramme[3] = {nullptr, nullptr, nullptr};
  QCheckBox* FLogarithmisch = nullptr;
  QLabel* FLegende = nullptr;  // of the dose charts
  // The animation element of the results shown: name and type code.
  std::string FAnimationName;
  std::optional<TElementTyp> FAnimationArt;  // the kind of the element played, when known
  double FAnimationMaxQ = 0;
  double FDtMin = 5;
  QTimer* FAnimationUhr = nullptr;
};

}  // namespace t21
