/*
 * The simulation dialog shows the balance period with an optional animation element, the start and
 * cancel of a run, and its progress, with the pre-run checks and the results browser as tabs.
 * ButtonStartClick builds a TLaufAuftrag that runs on a worker thread. A 50 ms timer polls the
 * job's last progress, while BeiEnde queues LaufEnde onto the window's thread, which collects the
 * result, shows the checks and hands a completed run to the browser. While FAuftrag is set, a run
 * is going: the controls are disabled, closing is refused and the title stays fixed until LaufEnde
 * resets it. A document observer keeps the title telling whether the results shown still match the
 * project.
 */
#include "app/simulation/simulationsfenster.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/basis/dialoge.h"
#include "app/basis/hilfe.h"
#include "app/basis/knoepfe.h"
#include "document/dokument.h"
#include "document/lauf_auftrag.h"
#include "report/ergebnisdiagramme.h"

namespace t21 {

namespace {

// The title used when the results shown were loaded or come from an older project revision.
const char* const kGeaendert = "Simulation,  Modell wurde geändert!";

}  // namespace

TSimulationForm::TSimulationForm(TDokument& dok, TDialoge& dialoge, QWidget* eltern)
    : QDialog(eltern),
      FDok(dok),
      FDialoge(dialoge),
      FPruefungen(TDataModule2().CDSFehler.SchemaPtr()) {
  setObjectName(QStringLiteral("SimulationForm"));
  setWindowTitle(QStringLiteral("Simulation"));
  BaueOberflaeche();
  // Every document change reruns the title check; the destructor removes this registration.
  FBeobachter = FDok.Beobachte([this](const TAenderung&) { AktualisiereTitel(); });
  ZeitraumVorschlagen();
  // The animation choice: the elements of the project.
  const TM3Model& m = FDok.Model();
  // Item 0 stands for no element; ButtonStartClick passes an element only for later items.
  AnimationAuswahl->addItem(QStringLiteral("     [kein Element]"));
  for (int i = 0; i < m.Count(); ++i)
    if (const TElement* el = TM3Model::ElementOf(m.GetNode(i)))
      if (!el->Name().empty() && !m.GetNode(i)->Ist(TElementTyp::NET))
        AnimationAuswahl->addItem(QString::fromStdString(el->Name()));
  SetzeKnoepfe(false);
  // Runs last, once BaueOberflaeche has created the browser and the check model it fills.
  FillBoxes();
}

void TSimulationForm::ZeitraumVorschlagen() {
  // The balance period proposed: what the rain series cover.
  TDateTime von = 0, bis = 0;
  // Without a period from the rain series, a fixed start and a period of 365 days are proposed.
  if (!ZeitraumDerRegenreihen(FDok.Model(), von, bis)) {
    von = AusQDateTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
    bis = von + 365;
  }
  // The pickers show the UTC parts, matching ButtonStartClick, which reads them back as UTC.
  const QDateTime a = AlsQDateTime(von), e = AlsQDateTime(bis);
  DateTimePickerBeginnTag->setDate(a.date());
  DateTimePickerBeginnZeit->setTime(a.time());
  DateTimePickerEndeTag->setDate(e.date());
  DateTimePickerEndeZeit->setTime(e.time());
}

TSimulationForm::~TSimulationForm() {
  FAuftrag.reset();  // cancels a run still going and waits for it
  FDok.Abmelden(FBeobachter);
  // The controls go after the tables they show: nothing they signal may
  // reach this window any more.
  for (QObject* o : findChildren<QObject*>()) QObject::disconnect(o, nullptr, this, nullptr);
  // FPruefungen is a member and is destroyed before the base class deletes the model, a child of
  // this window, so the model is detached from it first.
  FPruefModell->Zeige(nullptr);
  hide();
}

void TSimulationForm::BaueOberflaeche() {
  auto* haupt = new QVBoxLayout(this);
  auto* oben = new QHBoxLayout;
  haupt->addLayout(oben);
  oben->addWidget(BaueZeitraum());
  oben->addWidget(BaueFortschritt(), 1);
  BaueKnoepfe(*oben);

  FReiter = new QTabWidget;
  FReiter->setObjectName(QStringLiteral("Reiter"));
  haupt->addWidget(FReiter, 1);

  // The pre-run checks.
  PruefTabelle = new QTableView;
  PruefTabelle->setObjectName(QStringLiteral("PruefTabelle"));
  FPruefModell = new TErgebnisModell(this);
  // The model points at FPruefungen, which LaufEnde overwrites in place, so the pointer stays
  // valid across runs.
  FPruefModell->Zeige(&FPruefungen);
  PruefTabelle->setModel(FPruefModell);
  PruefTabelle->horizontalHeader()->setStretchLastSection(true);
  FReiter->addTab(PruefTabelle, QStringLiteral("Systemprüfung"));

  FBrowser = new TErgebnisBrowser(FDok, FDialoge);
  FReiter->addTab(FBrowser, QStringLiteral("Ergebnisse"));
  // The browser's Animation page becomes a tab of its own, hidden until the browser reports an
  // animation through AnimationVerfuegbar.
  FReiter->addTab(FBrowser->Animation, QStringLiteral("Animation"));
  FReiter->setTabVisible(FReiter->indexOf(FBrowser->Animation), false);
  connect(FBrowser, &TErgebnisBrowser::AnimationVerfuegbar, this,
          [this](bool da) { FReiter->setTabVisible(FReiter->indexOf(FBrowser->Animation), da); });

  FStandUhr = new QTimer(this);
  // Progress is polled every 50 ms while a run goes, rather than pushed from the worker.
  FStandUhr->setInterval(50);
  connect(FStandUhr, &QTimer::timeout, this, [this] { ZeigeStand(); });

  connect(ButtonStart, &QPushButton::clicked, this, &TSimulationForm::ButtonStartClick);
  connect(ButtonAbbruch, &QPushButton::clicked, this, &TSimulationForm::ButtonAbbruchClick);
  connect(ButtonSpeichern, &QPushButton::clicked, this, &TSimulationForm::ButtonSpeichernClick);
  connect(ButtonLaden, &QPushButton::clicked, this, &TSimulationForm::ButtonLadenClick);
  connect(ButtonDrucken, &QPushButton::clicked, this, &TSimulationForm::ButtonDruckenClick);
  connect(ButtonAnimation, &QPushButton::clicked, this, &TSimulationForm::ButtonAnimationClick);
  // Schließen only closes the dialog; closeEvent refuses while a run goes.
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::close);
  auto* hilfe = new QShortcut(QKeySequence::HelpContents, this);
  connect(hilfe, &QShortcut::activated, this,
          [this] { ZeigeHilfe(this, QStringLiteral("simulation")); });
  KnoepfeMitRand(*this);
  resize(1200, 700);
}

QWidget* TSimulationForm::BaueZeitraum() {
  auto* zeitraum = new QGroupBox(QStringLiteral("Simulationszeitraum"));
  auto* zf = new QFormLayout(zeitraum);
  auto datum = [](const char* name) {
    auto* d = new QDateEdit;
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setCalendarPopup(true);
    return d;
  };
  auto zeit = [](const char* name) {
    auto* t = new QTimeEdit;
    t->setObjectName(QString::fromLatin1(name));
    t->setDisplayFormat(QStringLiteral("HH:mm"));
    return t;
  };
  DateTimePickerBeginnTag = datum("DateTimePickerBeginnTag");
  DateTimePickerBeginnZeit = zeit("DateTimePickerBeginnZeit");
  DateTimePickerEndeTag = datum("DateTimePickerEndeTag");
  DateTimePickerEndeZeit = zeit("DateTimePickerEndeZeit");
  auto* beginn = new QHBoxLayout;
  beginn->addWidget(DateTimePickerBeginnTag);
  beginn->addWidget(DateTimePickerBeginnZeit);
  auto* ende = new QHBoxLayout;
  ende->addWidget(DateTimePickerEndeTag);
  ende->addWidget(DateTimePickerEndeZeit);
  zf->addRow(QStringLiteral("Bilanzierungsbeginn:"), beginn);
  zf->addRow(QStringLiteral("Bilanzierungsende:"), ende);
  AnimationAuswahl = new QComboBox;
  AnimationAuswahl->setObjectName(QStringLiteral("AnimationAuswahl"));
  ButtonAnimation = new QPushButton(QStringLiteral("Animations-Objekt ..."));
  ButtonAnimation->setObjectName(QStringLiteral("ButtonAnimation"));
  auto* anim = new QHBoxLayout;
  anim->addWidget(ButtonAnimation);
  anim->addWidget(AnimationAuswahl, 1);
  zf->addRow(anim);
  return zeitraum;
}

QWidget* TSimulationForm::BaueFortschritt() {
  auto* lauf = new QGroupBox(QStringLiteral("Berechnung"));
  auto* lf = new QFormLayout(lauf);
  Datum = new QLineEdit;
  Datum->setObjectName(QStringLiteral("Datum"));
  Datum->setReadOnly(true);
  Zeitschritt = new QLineEdit;
  Zeitschritt->setObjectName(QStringLiteral("Zeitschritt"));
  Zeitschritt->setReadOnly(true);
  ProgressBar1 = new QProgressBar;
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  ProzentLabel = new QLabel(QStringLiteral("0%"));
  ProzentLabel->setObjectName(QStringLiteral("ProzentLabel"));
  // The label is wide enough for 100% so that it does not shift the bar as the number grows.
  ProzentLabel->setMinimumWidth(ProzentLabel->fontMetrics().horizontalAdvance("100%") + 4);
  auto* balken = new QHBoxLayout;
  balken->addWidget(ProgressBar1, 1);
  balken->addWidget(ProzentLabel);
  lf->addRow(QStringLiteral("Datum:"), Datum);
  lf->addRow(QStringLiteral("Zeitschritt:"), Zeitschritt);
  lf->addRow(QStringLiteral("Fortschritt:"), balken);
  return lauf;
}

void TSimulationForm::BaueKnoepfe(QBoxLayout& oben) {
  auto* knoepfe = new QVBoxLayout;
  // The buttons stack in the order they are created, with a stretch below them.
  auto knopf = [&knoepfe](const char* text, const char* name) {
    auto* b = new QPushButton(QString::fromUtf8(text));
    b->setObjectName(QString::fromLatin1(name));
    knoepfe->addWidget(b);
    return b;
  };
  ButtonStart = knopf("Berechnung starten", "ButtonStart");
  ButtonAbbruch = knopf("Berechnung abbrechen", "ButtonAbbruch");
  ButtonDrucken = knopf("Ergebnisse drucken", "ButtonDrucken");
  ButtonSpeichern = knopf("Ergebnisse speichern ...", "ButtonSpeichern");
  ButtonLaden = knopf("Ergebnisse laden ...", "ButtonLaden");
  ButtonOK = knopf("Schließen", "ButtonOK");
  knoepfe->addStretch();
  oben.addLayout(knoepfe);
}

bool TSimulationForm::ZeigeSeite(const QString& titel) {
  // The results tab comes to the front before the page is chosen, even when no page has that
  // title.
  FReiter->setCurrentWidget(FBrowser);
  return FBrowser->ZeigeSeite(titel);
}

void TSimulationForm::FillBoxes() {
  FBrowser->FillBoxes();
  FPruefModell->Neu();
  PruefTabelle->resizeColumnsToContents();
}

void TSimulationForm::SetzeKnoepfe(bool laeuft) {
  ButtonStart->setEnabled(!laeuft);
  ButtonAbbruch->setEnabled(laeuft);
  ButtonOK->setEnabled(!laeuft);
  ButtonLaden->setEnabled(!laeuft);
  ButtonAnimation->setEnabled(!laeuft);
  AnimationAuswahl->setEnabled(!laeuft);
  // Print and save also need results to show, so they stay off after a first run was cancelled.
  ButtonDrucken->setEnabled(!laeuft && FBrowser->HatErgebnisse());
  ButtonSpeichern->setEnabled(!laeuft && FBrowser->HatErgebnisse());
  for (QWidget* w : {static_cast<QWidget*>(DateTimePickerBeginnTag),
                     static_cast<QWidget*>(DateTimePickerBeginnZeit),
                     static_cast<QWidget*>(DateTimePickerEndeTag),
                     static_cast<QWidget*>(DateTimePickerEndeZeit)})
    w->setEnabled(!laeuft);
}

void TSimulationForm::AktualisiereTitel() {
  if (FAuftrag) return;  // "Simulation" while running
  // Loaded results always get the changed title; computed ones get it once the document revision
  // differs from the one they were computed from.
  if (FBrowser->HatErgebnisse() &&
      (FBrowser->Geladen() || FDok.Revision() != FBrowser->ErgebnisRevision()))
    setWindowTitle(QString::fromUtf8(kGeaendert));
  else if (FAbgebrochen)
    setWindowTitle(QStringLiteral("Simulation abgebrochen"));
  else
    setWindowTitle(QStringLiteral("Simulation"));
}

void TSimulationForm::showEvent(QShowEvent* e) {
  AktualisiereTitel();
  QDialog::showEvent(e);
}

void TSimulationForm::closeEvent(QCloseEvent* e) {
  if (FAuftrag) {
    e->ignore();  // "Berechnung abbrechen" first
    return;
  }
  QDialog::closeEvent(e);
}

void TSimulationForm::reject() {
  // Escape does not close the dialog while a run goes, just as closeEvent refuses then.
  if (!FAuftrag) QDialog::reject();
}

void TSimulationForm::ButtonStartClick() {
  // Only one run at a time.
  if (FAuftrag) return;
  // The pickers' parts are read as UTC, the inverse of ZeitraumVorschlagen.
  const TDateTime start = AusQDateTime(
      QDateTime(DateTimePickerBeginnTag->date(), DateTimePickerBeginnZeit->time(), Qt::UTC));
  const TDateTime ende = AusQDateTime(
      QDateTime(DateTimePickerEndeTag->date(), DateTimePickerEndeZeit->time(), Qt::UTC));
  FAbgebrochen = false;
  FAuftrag = std::make_unique<TLaufAuftrag>(FDok, start, ende);
  // The input echo of this start, taken from the project the run copies.
  FEingabeLauf.Fuellen(FDok.Model());
  if (AnimationAuswahl->currentIndex() > 0)
    FAuftrag->SetzeAnimationselement(AnimationAuswahl->currentText().toStdString());
  // The guard makes a run that ends after the window is gone do nothing.
  QPointer<TSimulationForm> ich(this);
  FAuftrag->BeiEnde = [ich] {
    // On the worker thread: the window takes the result on its own.
    if (ich)
      QMetaObject::invokeMethod(
          ich.data(),
          [ich] {
            // Checked again because the window can be destroyed between queueing and delivery.
            if (ich) ich->LaufEnde();
          },
          Qt::QueuedConnection);
  };
  setWindowTitle(QStringLiteral("Simulation"));
  SetzeKnoepfe(true);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProzentLabel->setText(QStringLiteral("0%"));
  Datum->clear();
  Zeitschritt->clear();
  // BeiEnde and the reset display are in place before the worker starts.
  FAuftrag->Starte();
  FStandUhr->start();
}

void TSimulationForm::ZeigeStand() {
  if (!FAuftrag) return;
  const auto stand = FAuftrag->LetzterStand();
  // There is nothing to show until the worker has reported once.
  if (!stand) return;
  Datum->setText(AlsQDateTime(stand->Zeit).toString(QStringLiteral("dd.MM.yyyy hh:mm")));
  Zeitschritt->setText(
      QLocale(QLocale::German).toString(static_cast<qlonglong>(stand->Schritt + 1)));
  const int p = std::clamp(stand->Prozent, 0, 100);
  // Once the bar is full, a later, smaller report does not set it back.
  if (ProgressBar1->value() < ProgressBar1->maximum()) ProgressBar1->setValue(p);
  ProzentLabel->setText(QString::number(p) + "%");
}

void TSimulationForm::ButtonAbbruchClick() {
  if (!FAuftrag) return;
  // Only asks the run to stop; LaufEnde still arrives through BeiEnde and re-enables the buttons.
  FAuftrag->Abbrechen();
  ButtonAbbruch->setEnabled(false);
}

void TSimulationForm::LaufEnde() {
  // Ignores a call when there is no run or it has not finished.
  if (!FAuftrag || !FAuftrag->Fertig()) return;
  FStandUhr->stop();
  // One last poll, so the display shows the final reported state.
  ZeigeStand();
  TLaufAuftragsErgebnis e = FAuftrag->Warte();
  // FAuftrag is cleared after Warte and before the updates below, so SetzeKnoepfe and
  // AktualisiereTitel treat the window as idle.
  FAuftrag.reset();
  TDataModule2& neu = e.Resultat.Tabellen;
  // The checks of this start, whatever became of it.
  FPruefungen = neu.CDSFehler;
  FPruefModell->Zeige(&FPruefungen);
  PruefTabelle->resizeColumnsToContents();
  QStringList meldungen;
  switch (e.Resultat.Ergebnis) {
    case TLaufErgebnis::Abgeschlossen: {
      // FEingabeLauf is an lvalue, so the browser receives a copy and the window keeps its own.
      FBrowser->LaufUebernehmen(std::move(neu), std::move(e.Resultat.Startzustaende), FEingabeLauf,
                                e.Revision);
      ProgressBar1->setValue(ProgressBar1->maximum());
      ProzentLabel->setText(QStringLiteral("100%"));
      // The report table's end of the last interval and step count replace the polled values.
      ZeigeLaufende(FBrowser->Ergebnisse().CDSReport);
      meldungen << QStringLiteral("Simulation abgeschlossen");
      break;
    }
    case TLaufErgebnis::Abgebrochen:
      // The results of the run before stay as they were.
      FAbgebrochen = true;
      break;
    case TLaufErgebnis::Abgewiesen:
      meldungen << QStringLiteral(
          "Der Systemaufbau ist fehlerhaft\nDer Simulationslauf wird abgebrochen");
      // Rejected and faulty runs switch to the checks tab, index 0.
      FReiter->setCurrentIndex(0);
      break;
    case TLaufErgebnis::Fehlerhaft:
      meldungen << QStringLiteral(
          "Die Simulation wurde wegen einer fehlerhaften Regendatei beendet");
      FReiter->setCurrentIndex(0);
      break;
  }
  SetzeKnoepfe(false);
  AktualisiereTitel();
  // The messages follow once the buttons and title are updated.
  for (const QString& m : meldungen) FDialoge.Meldung(this, m);
  // LaufBeendet is emitted for every outcome, cancelled runs included.
  emit LaufBeendet();
}

void TSimulationForm::ZeigeLaufende(const TTabelle& r) {
  // Rows are keyed by S1 with their value in S2; rows with other keys are ignored.
  for (int z = 0; z < r.Anzahl(); ++z) {
    const std::string s1 = AlsText(r.Wert(z, "S1"));
    TDateTime t = 0;
    // The date is set only when the S2 text parses as a time.
    if (s1 == "letztes Intervall" && LaufZeitraumText(AlsText(r.Wert(z, "S2")), t))
      Datum->setText(AlsQDateTime(t).toString(QStringLiteral("dd.MM.yyyy hh:mm")));
    if (s1 == "Zeitschritte")
      Zeitschritt->setText(
          QLocale(QLocale::German)
              .toString(QString::fromStdString(AlsText(r.Wert(z, "S2"))).toLongLong()));
  }
}

void TSimulationForm::ButtonSpeichernClick() {
  // Saving is refused while a run goes.
  if (!FAuftrag) FBrowser->SpeichernDialog();
}

void TSimulationForm::ButtonLadenClick() {
  // Nothing changes unless results were actually loaded.
  if (FAuftrag || !FBrowser->LadenDialog()) return;
  FPruefModell->Neu();
  PruefTabelle->resizeColumnsToContents();
  SetzeKnoepfe(false);
  AktualisiereTitel();
}

void TSimulationForm::ButtonDruckenClick() {
  // The button itself is disabled while a run goes, which keeps printing out of a running job.
  FBrowser->Drucken();
}

void TSimulationForm::ButtonAnimationClick() {
  // Opens the element list directly instead of a separate dialog.
  AnimationAuswahl->setFocus();
  AnimationAuswahl->showPopup();
}

}  // namespace t21
