/*
 * Manages the main window's project files: creating, opening, saving and closing projects, and
 * exporting the current one as a table, workbook or picture. Open projects are kept in FModelle
 * and found by their path without extension, compared case-insensitively. IndexVon keeps one path
 * from being open twice, and IstProgrammordner keeps projects from being saved in the program
 * folder. Closing a project makes it current and detaches the editor before asking whether to
 * save, so the question and any save always concern the project being closed.
 */
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QShortcut>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/basis/dialoge.h"
#include "app/basis/hilfe.h"
#include "app/basis/rad.h"
#include "app/basis/texte.h"
#include "app/basis/zahlenformat.h"
#include "app/editor/editor.h"
#include "app/editor/editordialoge.h"
#include "app/editor/symbole.h"
#include "app/editor/uebersicht.h"
#include "app/ereignis/ereignisfenster.h"
#include "app/ereignis/kalibrierung.h"
#include "app/ergebnisleiste.h"
#include "app/formulare/elementdialog.h"
#include "app/formulare/musterform.h"
#include "app/hauptfenster.h"
#include "app/infobox.h"
#include "app/simulation/simulationsfenster.h"
#include "app/vorschau/auswahldialog.h"
#include "app/werkzeuge/werkzeuge.h"
#include "cad/geometrie.h"
#include "document/dokument.h"
#include "model/net.h"
#include "painting/bildexport.h"
#include "painting/zeichenansicht.h"
#include "storage/altprojekt.h"
#include "storage/datenpaket.h"
#include "storage/export_csv.h"
#include "storage/export_xlsx.h"
#include "storage/projektdatei.h"
#include "storage/tabelle.h"

namespace t21 {

namespace {

// Folders compared as the file system of the older projects did: ignoring case.
bool GleicherOrdner(const QString& a, const QString& b) {
  return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Linear search over the open projects, comparing cleaned paths without regard to case; returns -1
// when no open project has this path.
int TMainFrm::IndexVon(const QString& basis) const {
  for (int i = 0; i < ModellAnzahl(); ++i) {
    if (QDir::cleanPath(Q(Modell(i).DateiName()))
            .compare(QDir::cleanPath(basis), Qt::CaseInsensitive) == 0)
      return i;
  }
  return -1;
}

// Compares the folder that contains basis, not basis itself, with the program folder.
bool TMainFrm::IstProgrammordner(const QString& basis) const {
  return GleicherOrdner(QFileInfo(basis).absolutePath(), FProgrammordner);
}

void TMainFrm::Datei_NeuClick() {
  // A cancel at the save question stops here; any other answer only lets the new project be
  // created, and the current one stays open.
  if (Aktuell() && FrageVorDemSchliessen() == static_cast<int>(TDialoge::TAntwort::Abbrechen))
    return;
  // Picks the first UnbenanntN in the program folder that no open project uses: with Unbenannt1
  // and Unbenannt2 open, n ends at 3.
  int n = 1;
  auto name = [&] { return QDir(FProgrammordner).filePath(QStringLiteral("Unbenannt%1").arg(n)); };
  while (IndexVon(name()) >= 0) ++n;
  // A new project opens the editor of each new element and snaps new shapes
  // to the grid, and takes the program folder's hydrographs; it starts
  // unchanged.
  TM3Model m;
  m.AutoOeffnen = true;
  m.AmRasterAusrichten = true;
  if (FProgrammReferenz) m.Referenz = *FProgrammReferenz;
  // If building from the model fails, an empty document is used, and it is given the same name.
  std::unique_ptr<TDokument> d = TDokument::AusModell(m, S(QDir::toNativeSeparators(name())));
  if (!d) d = std::make_unique<TDokument>();
  d->SetzeDateiName(S(QDir::toNativeSeparators(name())));
  Aufnehmen(std::move(d));
  // The new project starts with a reset view, not the previous project's view.
  FAnsicht->View().Zuruecksetzen();
  Ansichtsschalter();  // the link displays as the check items say
}

// --------------------------------------------------------- closing, saving

int TMainFrm::FrageVorDemSchliessen() {
  TDokument* d = Aktuell();
  // No document, or no changes: the answer is Nein, so callers go on without asking.
  if (!d || !d->Modified()) return static_cast<int>(TDialoge::TAntwort::Nein);
  TDialoge::TAntwort a = FDialoge.JaNeinAbbrechen(this, QString::fromUtf8(kFrageSpeichern));
  // Ja leads to the save-as dialog (a new project's name points into the program folder, where
  // plain save is refused); cancelling it or a failed save becomes Abbrechen.
  if (a == TDialoge::TAntwort::Ja && !Datei_SpeichernUnterClick())
    a = TDialoge::TAntwort::Abbrechen;  // not saved: the project stays
  return static_cast<int>(a);
}

bool TMainFrm::Datei_SchliessenClick() {
  return Schliessen(FAktuell, true);
}

bool TMainFrm::Schliessen(int index, bool vomMenue) {
  if (index < 0 || index >= ModellAnzahl()) return false;
  // Makes the project current so the question, and any save it leads to, concern this project.
  Umschalten(index);
  FEditor->SetzeDokument(nullptr);  // an edit in progress ends, nothing is held
  if (FrageVorDemSchliessen() == static_cast<int>(TDialoge::TAntwort::Abbrechen)) {
    FEditor->SetzeDokument(Aktuell());
    return false;
  }
  // Moved out and erased first, then unregistered, its event charts closed and its menu entry
  // deleted; the view and FAktuell let go of it before the document itself is destroyed.
  TOffen o = std::move(FModelle[static_cast<size_t>(index)]);
  FModelle.erase(FModelle.begin() + index);
  o.Dok->Abmelden(o.Beobachter);
  TFormEreignisChart::SchliesseAlle(this, o.Dok.get());
  FModelleMenue->removeAction(o.Eintrag);
  delete o.Eintrag;
  FAnsicht->SetModel(nullptr);
  FAktuell = -1;
  o.Dok.reset();
  // Only a close from the menu opens a fresh project in place of the last one; closing the window
  // leaves none.
  if (ModellAnzahl() == 0 && vomMenue) {
    Datei_NeuClick();
  } else if (ModellAnzahl() > 0) {
    Umschalten(0);  // without keeping the closed project's view
  } else {
    Anzeigen();
  }
  return true;
}

void TMainFrm::closeEvent(QCloseEvent* e) {
  // Closes the current project each time; vomMenue is false so no new project appears. At the
  // first cancel the window stays open, and projects already closed stay closed.
  while (ModellAnzahl() > 0) {
    if (!Schliessen(FAktuell, false)) {
      e->ignore();
      return;
    }
  }
  // The address and street tables are closed once, after every project; the shape editor's street
  // table is detached first.
  if (FTabellenOffen) {
    QString fehler;
    TMusterForm::SetzeStrassentabelle(nullptr);
    if (!FAdresse.Schliessen(fehler) || !FStrassen.Schliessen(fehler))
      FDialoge.Meldung(this, fehler);
    FTabellenOffen = false;
  }
  e->accept();
}

bool TMainFrm::Datei_SpeichernClick() {
  TDokument* d = Aktuell();
  if (!d) return false;
  // Projects in the program folder (new, unnamed ones among them) must go through Save As.
  if (IstProgrammordner(Q(d->DateiName()))) {
    FDialoge.Meldung(this, QString::fromUtf8(kKeinProjektOrdner));
    return false;
  }
  return SpeichernAls(Q(d->DateiName()));
}

// basis is the path without extension; the file written and named in the error is basis plus .T21.
bool TMainFrm::SpeichernAls(const QString& basis) {
  TDokument* d = Aktuell();
  FEditor->SetzeDokument(d);  // a polyline in progress is saved as drawn
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::string fehler;
  // Same name: save in place; otherwise the document is saved under the new name.
  const bool gleich = Q(d->DateiName()) == basis;
  const bool ok = gleich ? d->Speichern(fehler) : d->SpeichernUnter(S(basis), fehler);
  QApplication::restoreOverrideCursor();
  if (!ok) {
    FDialoge.DateiFehler(
        this, basis + QStringLiteral(".T21"),
        QStringLiteral("Das Projekt konnte nicht gespeichert werden.\r") + Q(fehler));
  } else {
    // The change count is reset only after a successful save.
    FModelle[static_cast<size_t>(FAktuell)].Aenderungen = 0;
  }
  Beschriftung();
  Statusleiste();
  return ok;
}

bool TMainFrm::Datei_SpeichernUnterClick() {
  TDokument* d = Aktuell();
  if (!d) return false;
  const QString datei = FDialoge.DateiSpeichernVorschlag(
      this, QStringLiteral("Projekt speichern als ..."),
      QStringLiteral("TamKor21 - Dateien  (*.T21)"),
      QFileInfo(Q(d->DateiName())).fileName() + QStringLiteral(".T21"));
  if (datei.isEmpty()) return false;
  // The chosen file's absolute path, cleaned, without its extension, e.g. C:/p/./Proj.T21 becomes
  // C:/p/Proj.
  const QString basis = QDir::cleanPath(Q(OhneEndung(S(QFileInfo(datei).absoluteFilePath()))));
  if (IstProgrammordner(basis)) {
    FDialoge.Meldung(this, QString::fromUtf8(kKeinProjektOrdner));
    return false;
  }
  const int anderes = IndexVon(basis);
  if (anderes >= 0 && anderes != FAktuell) {
    FDialoge.Meldung(this, QString::fromUtf8(kAnderesModellOffen));
    return false;
  }
  // A name differing only in case counts as the same file; then no overwrite question is asked and
  // the document keeps its own spelling.
  const bool selbe = QDir::cleanPath(Q(d->DateiName())).compare(basis, Qt::CaseInsensitive) == 0;
  if (!selbe) {
    const QString t21 = basis + QStringLiteral(".T21");
    if (QFileInfo::exists(t21) &&
        !FDialoge.JaNein(this, QStringLiteral("Die Datei \"%1\" existiert bereits.\nSoll sie "
                                              "überschrieben werden?")
                                   .arg(QDir::toNativeSeparators(t21)))) {
      return false;
    }
    // Also warns when a project in the older formats shares the base name.
    for (const char* alt : {".MOD", ".TRE"}) {
      const QString a = basis + QString::fromUtf8(alt);
      if (QFileInfo::exists(a) &&
          !FDialoge.JaNein(this, QStringLiteral("Unter diesem Namen gibt es ein Projekt älteren "
                                                "Formats (\"%1\").\nTrotzdem speichern?")
                                     .arg(QDir::toNativeSeparators(a)))) {
        return false;
      }
    }
  }
  return SpeichernAls(selbe ? Q(d->DateiName()) : basis);
}

// ----------------------------------------------------------------- opening

bool TMainFrm::Datei_OeffnenClick() {
  const QString datei =
      FDialoge.DateiOeffnen(this, QStringLiteral("Projekt öffnen"), Q(ImportFilter()));
  if (datei.isEmpty()) return false;
  return Oeffne(datei);
}

bool TMainFrm::Oeffne(const QString& dateiQ) {
  const std::string datei = S(QFileInfo(dateiQ).absoluteFilePath());
  // Files whose extension no importer handles are refused before anything is read.
  if (!ImporterFuer(datei)) {
    FDialoge.Meldung(this, QString::fromUtf8(kUngueltigeDateibezeichnung));
    return false;
  }
  const QString basis = QDir::cleanPath(Q(OhneEndung(datei)));
  if (IndexVon(basis) >= 0) {
    FDialoge.Meldung(this, QString::fromUtf8(kModellBereitsGeladen));
    return false;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TOeffnenOptionen opt;
  opt.Programmordner = S(FProgrammordner);
  TImport bericht;
  // Any format through its importer: nothing is written, nothing committed.
  std::unique_ptr<TDokument> d =
      TDokument::Importieren(S(basis) + datei.substr(OhneEndung(datei).size()), bericht, opt);
  QApplication::restoreOverrideCursor();
  if (!d) {
    FDialoge.DateiFehler(this, dateiQ,
                         bericht.Fehler.empty()
                             ? QStringLiteral("Das Projekt kann nicht geladen werden.")
                             : Q(bericht.Fehler));
    return false;
  }
  if (d->Model().Root()) d->Auswahl().Aktuell = 0;
  Aufnehmen(std::move(d));
  FAnsicht->View().Zuruecksetzen();
  AnsichtsschalterZeigen(Aktuell()->Model().ParViewSettings);
  Ansichtsschalter();
  // The whole drawing, once the view has its size.
  QMetaObject::invokeMethod(
      this, [this] { FAnsicht->ZoomAll(); }, Qt::QueuedConnection);
  QStringList protokoll;
  for (const auto& z : bericht.Protokoll) protokoll << Q(z);
  // The import log is shown first, then any single message.
  if (!protokoll.isEmpty()) FDialoge.Protokoll(this, QStringLiteral("Fehlermeldung"), protokoll);
  if (!bericht.Meldung.empty()) FDialoge.Meldung(this, Q(bericht.Meldung));
  return true;
}

// ----------------------------------------------------------------- exports

void TMainFrm::ExportCSV() {
  TDokument* d = Aktuell();
  if (!d) return;
  // In the user's number settings, as a spreadsheet pasting it reads them.
  QApplication::clipboard()->setText(Q(CreateCSVFile(d->Model(), ZahlenformatAus())));
}

void TMainFrm::ExportExcel() {
  TDokument* d = Aktuell();
  if (!d) return;
  const QString datei = FDialoge.DateiSpeichern(this, QStringLiteral("EXCEL-Mappe speichern"),
                                                QStringLiteral("EXCEL-Mappe (*.xlsx)"));
  if (datei.isEmpty()) return;
  QString ziel = datei;
  // Appends .xlsx only when it is missing: Mappe becomes Mappe.xlsx, Mappe.XLSX stays as it is.
  if (!ziel.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) ziel += QStringLiteral(".xlsx");
  TDataModule1 dm;
  std::string fehler;
  if (!SaveModelToEXCEL(dm, d->Model(), S(ziel), fehler))
    FDialoge.DateiFehler(
        this, ziel,
        QStringLiteral("Die EXCEL-Mappe konnte nicht geschrieben werden.\r") + Q(fehler));
}

void TMainFrm::ExportBild() {
  TDokument* d = Aktuell();
  if (!d) return;
  const QString datei = FDialoge.DateiSpeichern(this, QStringLiteral("Bild speichern"),
                                                QStringLiteral("Bild (*.svg *.pdf *.png *.bmp)"));
  if (datei.isEmpty()) return;
  QString fehler;
  // The picture is made from the current view state of the drawing.
  if (!SpeichereBild(d->Model(), FAnsicht->View(), datei, fehler))
    FDialoge.DateiFehler(this, datei, fehler);
}

void TMainFrm::BildKopieren() {
  QString fehler;
  if (TDokument* d = Aktuell(); d && !BildInZwischenablage(d->Model(), FAnsicht->View(), fehler))
    FDialoge.Meldung(this, fehler);
}

}  // namespace t21
