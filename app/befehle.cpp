/*
 * Implements the main window's commands: the address dialog and the title blocks, element, event
 * and simulation windows, printing, undo and the model's switches. Most handlers work on Aktuell()
 * and do nothing without a current document. Model changes go through a commit from Beginne,
 * edited via Aendern or Model(), then Push. TitelblockWert builds the "#"-separated string written
 * into every "IMP" node and also read back by Drucken.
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
#include <QScreen>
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
#include "app/basis/einstellungen.h"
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

// With ausfuehren false the dialog is returned unshown, owned by the caller and parented to this
// window; otherwise it runs modally, is deleted and nullptr is returned.
TAdresseDialog* TMainFrm::Adresse(bool ausfuehren) {
  auto* dlg = new TAdresseDialog(FAdresse.Tabelle(), this);
  connect(dlg, &TAdresseDialog::HilfeVerlangt, this,
          [this] { ZeigeHilfe(this, QStringLiteral("adresse")); });
  // The address shows in the title blocks of every project: the current
  // one counts as changed.
  connect(dlg, &QDialog::accepted, this, [this] {
    if (TDokument* d = Aktuell()) {
      TCommit c = d->Beginne("Adresse");
      c.AendereModell();
      const std::string wert = TitelblockWert();
      for (int i = 0; i < c.Model().Count(); ++i)
        if (c.Model().GetNode(i)->Typ() == "IMP") c.Aendern(c.Model().GetNode(i))->Val = wert;
      d->Push(c);
    }
  });
  if (!ausfuehren) return dlg;
  dlg->exec();
  delete dlg;
  return nullptr;
}

// Returns twelve fields, each followed by "#": the user from USER or USERNAME, six address columns
// from the first record (empty if there is none), and four project fields with the date (five
// empties without a document).
std::string TMainFrm::TitelblockWert() const {
  TDokument* d = Aktuell();
  QString benutzer = qEnvironmentVariable("USER");
  if (benutzer.isEmpty()) benutzer = qEnvironmentVariable("USERNAME");
  QStringList f{benutzer};
  const TTabelle& t = FAdresse.Tabelle();
  for (const char* spalte : {"STRASSE", "PLZ", "ORT", "TELEFON", "FAX", "EMAIL"})
    f << (t.Anzahl() > 0 ? Q(AlsText(t.Wert(0, spalte))) : QString());
  if (d) {
    const TNET& n = d->Model().Netz();
    f << Q(n.Nummer) << Q(n.ProjektName) << Q(n.Variante) << Q(n.Auftraggeber);
    // The date counts whole days from 30.12.1899; floor drops the fraction, so 2.75 is treated as
    // 2.
    f << QDate(1899, 12, 30)
             .addDays(static_cast<qint64>(std::floor(n.Datum)))
             .toString(QStringLiteral("dd.MM.yyyy"));
  } else {
    for (int i = 0; i < 5; ++i) f << QString();
  }
  // A "#" inside a field would shift the ones after it.
  for (QString& x : f) x.replace(QLatin1Char('#'), QLatin1Char(' '));
  return S(f.join(QLatin1Char('#')) + QLatin1Char('#'));
}

// Unlike the address dialog, only the nodes whose value differs are changed.
void TMainFrm::TitelblockeFuellen() {
  TDokument* d = Aktuell();
  if (!d) return;
  const std::string wert = TitelblockWert();
  TCommit c = d->Beginne("Beschriftungsfelder");
  for (int i = 0; i < c.Model().Count(); ++i)
    if (c.Model().GetNode(i)->Typ() == "IMP" && c.Model().GetNode(i)->Val != wert)
      c.Aendern(c.Model().GetNode(i))->Val = wert;
  d->Push(c);
}

void TMainFrm::ElementDialogOeffnen(uint64_t id) {
  TDokument* d = Aktuell();
  const TCadShape* s = d ? d->Model().GetNodeById(id) : nullptr;
  if (!s) return;
  // A shape that is not an M3 shape opens the editor's graphic settings instead.
  if (!s->IsM3Shape()) {
    FEditor->Grafikeinstellungen(id);
    return;
  }
  // A kind without a dialog opens nothing; OK is a commit, which this
  // window observes. The dialog carries the switch of the result bar.
  auto f = ErzeugeElementDialog(*d, id, FDialoge, this);
  if (!f) return;
  f->KnopfVorne(new TAnzeigeSchalter(FErgebnis, f.get()));
  // The result bar shows the element as the dialog computes it, while the
  // user types, and stays in sight beside the dialog.
  TMusterForm* w = f.get();
  // The callback captures the dialog and the document raw; both outlive it because the dialog is
  // destroyed by f.reset below. The connection ends with the dialog, since the dialog is its
  // context object.
  w->Gerechnet = [this, w, d] { FErgebnis->Zeige(&w->Kopie(), w->Zulauf(), d->Model().Netz()); };
  connect(FErgebnis, &TErgebnisleiste::ReiterGewechselt, w, [w] { w->Rechnen(); });
  const QWidget* leiste = FErgebnis->parentWidget();
  // The result bar's parent, in screen coordinates, is the bar to keep clear; the dialog's top is
  // the bottom edge of the tools widget.
  w->move(PlatzNeben(
      w->frameGeometry().size(), QRect(leiste->mapToGlobal(QPoint(0, 0)), leiste->size()),
      screen()->availableGeometry(), FWerkzeuge->mapToGlobal(QPoint(0, FWerkzeuge->height())).y()));
  FDialoge.Ausfuehren(*f);
  f.reset();
  // Runs after the dialog is gone, so the result bar is refreshed after the element dialog closes.
  ShowResults();
}

void TMainFrm::Info(bool start) {
  // The info box gets the path of Intro.WAV in the program folder.
  TInfoBox box(this, start, QDir(FProgrammordner).filePath(QStringLiteral("Intro.WAV")));
  box.exec();
}

std::shared_ptr<const TLangzeitlauf> TMainFrm::Langzeitlauf(const TDokument* d) const {
  return d ? d->LetzterLauf() : nullptr;
}

TFormKalibrierHilfe* TMainFrm::Kalibrierung() const {
  return FKalibrierung;
}

void TMainFrm::EreignisOeffnen(uint64_t id, bool grafik) {
  TDokument* d = Aktuell();
  if (!d) return;
  // Closed with its document (Schliessen), freed with the main window.
  TFormEreignisChart::Oeffnen(
      *d, FDialoge, [this, d] { return Langzeitlauf(d); }, id, grafik, this);
}

void TMainFrm::FensterDrucken() {
  QPrinter drucker;
  QPrintDialog dlg(&drucker, this);
  dlg.setWindowTitle(QStringLiteral("Fenster drucken"));
  if (dlg.exec() != QDialog::Accepted) return;
  // The whole window is grabbed and scaled to fit the page at its top left with its aspect ratio.
  // For example 1100×800 on a 4000×6000 viewport draws at 4000×2909.
  const QPixmap bild = grab();
  QPainter p(&drucker);
  const QRect r = p.viewport();
  QSize s = bild.size();
  s.scale(r.size(), Qt::KeepAspectRatio);
  p.drawPixmap(QRect(r.topLeft(), s), bild);
}

// ------------------------------------------------ handlers of the action table

void TMainFrm::Drucken() {
  TDokument* d = Aktuell();
  if (!d) return;
  // The designer: the address record and the name last given.
  TDualListDlg dlg(*d, FDialoge, this);
  TVerfasser v;
  // Split at "#", item 0 is the user and items 1 to 6 the address columns; the trailing "#" only
  // adds an empty last item.
  const QStringList f = QString::fromStdString(TitelblockWert()).split(QLatin1Char('#'));
  // A name entered in an earlier print dialog takes precedence over the user name, and the one
  // left in the dialog is kept for the next time.
  v.Name = FVerfasserName.empty() ? f.value(0).toStdString() : FVerfasserName;
  std::string* felder[] = {&v.Strasse, &v.PLZ, &v.Ort, &v.Telefon, &v.Fax, &v.EMail};
  for (int i = 0; i < 6; ++i) *felder[i] = f.value(i + 1).toStdString();
  dlg.SetzeVerfasser(v);
  dlg.exec();
  FVerfasserName = dlg.Verfasser().Name;
}

void TMainFrm::Zurueck(bool rueckgaengig) {
  TDokument* d = Aktuell();
  if (!d) return;
  // An edit still in progress in the drawing (a polyline) ends first.
  FEditor->SetzeDokument(d);
  if (rueckgaengig && d->KannRueckgaengig()) d->Rueckgaengig();
  if (!rueckgaengig && d->KannWiederholen()) d->Wiederholen();
}

void TMainFrm::ModellSchalter(bool autoOeffnen, bool an) {
  TDokument* d = Aktuell();
  if (!d) return;
  // When the switch already has that value, no commit is made.
  if ((autoOeffnen ? d->Model().AutoOeffnen : d->Model().AmRasterAusrichten) == an) return;
  TCommit c = d->Beginne(autoOeffnen ? "Editor automatisch öffnen"
                                     : "Neue Komponenten am Raster ausrichten");
  c.AendereModell();
  (autoOeffnen ? c.Model().AutoOeffnen : c.Model().AmRasterAusrichten) = an;
  d->Push(c);
}

void TMainFrm::Editieren() {
  TDokument* d = Aktuell();
  if (!d) return;
  // The current shape; without one the last shape if it is selected, else
  // the root.
  uint64_t id = FEditor->AktuellerShape();
  if (!id) {
    const TCadShape* l = d->Model().LetzteSelektion();
    id = l ? l->Id : (d->Model().Root() ? d->Model().Root()->Id : 0);
  }
  ElementDialogOeffnen(id);
}

void TMainFrm::ProjektdialogOeffnen() {
  TDokument* d = Aktuell();
  if (!d || !d->Model().Root()) return;
  // Selects the root as if clicked in the tree, then opens its dialog.
  KnotenClick(d->Model().Root()->Id);
  ElementDialogOeffnen(d->Model().Root()->Id);
}

void TMainFrm::PaletteZeigen(const std::vector<QAction*>& knoepfe, bool an) {
  for (QAction* a : knoepfe) a->setVisible(an);
}

void TMainFrm::Standardvorgaben() {
  TDokument* d = Aktuell();
  if (!d) return;
  std::vector<TDokument*> alle;
  // The dialog gets every open document as well as the current one.
  for (const TOffen& o : FModelle) alle.push_back(o.Dok.get());
  StandardvorgabenZeigen(this, *d, alle, FDialoge);
}

void TMainFrm::Langzeitsimulation() {
  // Modal, so the project cannot be closed under the window.
  TDokument* d = Aktuell();
  if (!d) return;
  TSimulationForm f(*d, FDialoge, this);
  f.exec();
  // What the event windows re-simulate from: the run or load of this time.
  const TErgebnisBrowser& b = f.Browser();
  // A session that produced no results leaves the document's last run unchanged.
  if (b.HatErgebnisse())
    d->LaufUebernehmen(b.Ergebnisse(), b.Startzustaende(), b.ErgebnisRevision());
}

void TMainFrm::ModellAbgleich() {
  // Made once, not modal; it works on the project current at each run.
  if (!FKalibrierung)
    FKalibrierung = new TFormKalibrierHilfe([this] { return Aktuell(); }, FDialoge, this);
  FKalibrierung->show();
  FKalibrierung->raise();
  FKalibrierung->activateWindow();
}

void TMainFrm::RegioRechner() {
  // Needs a current document; the UPN calculator below does not.
  if (const TDokument* d = Aktuell()) RegioRechnerZeigen(this, *d, FDialoge);
}

void TMainFrm::UpnRechner() {
  UpnRechnerZeigen(FDialoge);
}

}  // namespace t21
