/*
 * Implements the three print dialogs. TDualListDlg splits the model's network shapes between an
 * available list and a list to print; each entry holds its shape id. From the chosen ids and the
 * current options it builds a TBerichtsplan, then either paints the plan's pages onto a printer or
 * opens TPreviewForm, which paints one page at a time into an off-screen image. Ids are turned
 * back into shapes through the model on every plan or drawing, so ids the model no longer finds
 * are dropped. Closing the selection dialog writes the chosen names back as the project's print
 * list, and TFormReportErstellung is a checklist of report sections keyed by list index.
 */
#include "app/vorschau/auswahldialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "app/basis/dialoge.h"
#include "app/basis/hilfe.h"
#include "app/vorschau/druckvorschau.h"
#include "document/dokument.h"
#include "report/nachweisseiten.h"
#include "report/zeichnungen.h"

namespace t21 {

namespace {

// Eintrag stores each entry's shape id under this role and IdVon reads it back.
constexpr int kIdRolle = Qt::UserRole;

QListWidgetItem* Eintrag(const TCadShape& s) {
  auto* e = new QListWidgetItem(QString::fromStdString(s.Name));
  // Stored as qulonglong so the QVariant keeps all 64 bits of the id.
  e->setData(kIdRolle, QVariant::fromValue<qulonglong>(s.Id));
  return e;
}

uint64_t IdVon(const QListWidgetItem* e) {
  // An entry without this role yields 0, as toULongLong does on an empty QVariant.
  return e->data(kIdRolle).toULongLong();
}

// Keeps the order of ids but skips ids GetNodeById does not find, so the result can be shorter
// than ids; Zeichnen compares the two sizes to notice that.
std::vector<const TCadShape*> Shapes(const TDokument& d, const std::vector<uint64_t>& ids) {
  std::vector<const TCadShape*> s;
  for (uint64_t id : ids)
    if (const TCadShape* x = d.Model().GetNodeById(id)) s.push_back(x);
  return s;
}

}  // namespace

// -------------------------------------------------------------- TDualListDlg

TDualListDlg::TDualListDlg(TDokument& dok, TDialoge& dialoge, QWidget* eltern)
    : QDialog(eltern), FDok(dok), FDialoge(dialoge) {
  setWindowTitle(QStringLiteral("Druck-Auswahldialog"));
  // Grid: column 0 holds the available list, column 1 the move buttons, column 2 the list to
  // print; rows 2 and 3 span all three columns.
  auto* raster = new QGridLayout(this);
  raster->addWidget(new QLabel(QStringLiteral("verfügbare Elemente"), this), 0, 0);
  raster->addWidget(new QLabel(QStringLiteral("zu druckende Elemente"), this), 0, 2);
  FSrc = new QListWidget(this);
  FDst = new QListWidget(this);
  // Both lists share these handlers: whichever list last changed its selection or current row
  // becomes FAktiveListe, the list that ▲ and ▼ act on.
  for (QListWidget* l : {FSrc, FDst}) {
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    l->setMinimumSize(220, 320);
    connect(l, &QListWidget::itemSelectionChanged, this, [this, l] {
      FAktiveListe = l;
      Knoepfe();
    });
    connect(l, &QListWidget::currentRowChanged, this, [this, l] {
      FAktiveListe = l;
      Knoepfe();
    });
  }
  raster->addWidget(FSrc, 1, 0);
  raster->addWidget(FDst, 1, 2);
  auto* mitte = new QVBoxLayout;
  // The helper captures mitte by reference and is only used while the constructor runs;
  // autoDefault is off so Enter does not fire a move button.
  auto knopf = [&](const QString& text, void (TDualListDlg::*aktion)()) {
    auto* k = new QPushButton(text, this);
    k->setAutoDefault(false);
    connect(k, &QPushButton::clicked, this, aktion);
    mitte->addWidget(k);
    return k;
  };
  mitte->addStretch(1);
  FHin = knopf(QStringLiteral(">"), &TDualListDlg::Hin);
  FAlleHin = knopf(QStringLiteral(">>"), &TDualListDlg::AlleHin);
  FZurueck = knopf(QStringLiteral("<"), &TDualListDlg::Zurueck);
  FAlleZurueck = knopf(QStringLiteral("<<"), &TDualListDlg::AlleZurueck);
  mitte->addSpacing(12);
  FHoch = knopf(QStringLiteral("▲"), &TDualListDlg::Hoch);
  FRunter = knopf(QStringLiteral("▼"), &TDualListDlg::Runter);
  FHoch->setToolTip(QStringLiteral("Eintrag nach oben"));
  FRunter->setToolTip(QStringLiteral("Eintrag nach unten"));
  mitte->addStretch(1);
  raster->addLayout(mitte, 1, 1);

  auto* optionen = new QHBoxLayout;
  FA128 = new QCheckBox(QStringLiteral("A128-Ergebnisse ausblenden"), this);
  optionen->addWidget(FA128);
  optionen->addSpacing(24);
  optionen->addWidget(new QLabel(QStringLiteral("Entwurfsverfasser:"), this));
  FVerfasserName = new QLineEdit(this);
  FVerfasserName->setMinimumWidth(220);
  FVerfasserName->setToolTip(
      QStringLiteral("Name auf dem Deckblatt; die Anschrift kommt aus der Adresse (Kunde)"));
  optionen->addWidget(FVerfasserName, 1);
  raster->addLayout(optionen, 2, 0, 1, 3);

  auto* unten = new QHBoxLayout;
  auto befehl = [&](const char* text, auto aktion) {
    auto* k = new QPushButton(QString::fromUtf8(text), this);
    k->setAutoDefault(false);
    connect(k, &QPushButton::clicked, this, aktion);
    unten->addWidget(k);
    return k;
  };
  befehl("&Vorschau...", [this] { Vorschau(); });
  befehl("&Drucken...", [this] { Drucken(); });
  befehl("&Einrichten...", [this] {
    QPrinter drucker(QPrinter::HighResolution);
    FDialoge.DruckerEinrichten(this, drucker);
  });
  befehl("&Hilfe", [this] { ZeigeHilfe(this, QStringLiteral("druckauswahl")); });
  unten->addStretch(1);
  // Accepting goes through done, so closing with this button also stores the print list.
  befehl("&Schließen", [this] { accept(); });
  raster->addLayout(unten, 3, 0, 1, 3);

  // The print list decides when it names elements; else the selection.
  const TM3Model& m = dok.Model();
  // Names in the print list are looked up with GetNode; unknown names, non-M3 shapes, rain gauges
  // and repeated names are dropped, keeping the list's order.
  std::vector<const TCadShape*> ziel;
  for (const std::string& n : m.PrintList) {
    const TCadShape* s = m.GetNode(n);
    if (s && s->IsM3Shape() && !s->IsRegenschreiber() &&
        std::find(ziel.begin(), ziel.end(), s) == ziel.end())
      ziel.push_back(s);
  }
  // If at least one listed name survived, the destination shows exactly the print list and the
  // model's selection is ignored; otherwise the selected shapes go there in model order.
  const bool ausListe = !ziel.empty();
  // Each eligible shape lands in exactly one of the two lists; the available list keeps model
  // order.
  for (int i = 0; i < m.Count(); ++i) {
    const TCadShape* s = m.GetNode(i);
    if (!s->IsM3Shape() || s->IsRegenschreiber()) continue;
    const bool gewaehlt =
        ausListe ? std::find(ziel.begin(), ziel.end(), s) != ziel.end() : m.IsSelected(s);
    if (!ausListe && gewaehlt) ziel.push_back(s);
    if (!gewaehlt) FSrc->addItem(Eintrag(*s));
  }
  // Example: print list {"B","A"}, model shapes A, B, C: FDst shows B then A, FSrc only C.
  for (const TCadShape* s : ziel) FDst->addItem(Eintrag(*s));
  // FAktiveListe is still null here, so ▲ and ▼ start disabled.
  Knoepfe();
}

void TDualListDlg::SetzeVerfasser(const TVerfasser& v) {
  // The whole record is kept; only its name is shown for editing.
  FVerfasser = v;
  FVerfasserName->setText(QString::fromStdString(v.Name));
}

TVerfasser TDualListDlg::Verfasser() const {
  TVerfasser v = FVerfasser;
  // Everything but the name comes from the record passed to SetzeVerfasser; the name is the
  // field's text, trimmed.
  v.Name = FVerfasserName->text().trimmed().toStdString();
  return v;
}

TNachweisOptionen TDualListDlg::Optionen() const {
  TNachweisOptionen o;
  o.A128Ausblenden = FA128->isChecked();
  o.Verfasser = Verfasser();
  // The drawing's pictures are taken from the model afresh on every call.
  o.Zeichnungen = BerichtZeichnungen(FDok.Model());
  return o;
}

std::vector<uint64_t> TDualListDlg::Gewaehlt() const {
  std::vector<uint64_t> ids;
  // Ids in the on-screen order of the list to print, which is the order of the report.
  for (int i = 0; i < FDst->count(); ++i) ids.push_back(IdVon(FDst->item(i)));
  return ids;
}

// > and < need a selection in their source list, >> and << a non-empty list; ▲ needs a current row
// above the top, ▼ one above the last, e.g. current row 2 of 3 rows enables ▲ only.
void TDualListDlg::Knoepfe() {
  FHin->setEnabled(!FSrc->selectedItems().isEmpty());
  FZurueck->setEnabled(!FDst->selectedItems().isEmpty());
  FAlleHin->setEnabled(FSrc->count() > 0);
  FAlleZurueck->setEnabled(FDst->count() > 0);
  const QListWidget* l = FAktiveListe;
  const int r = l ? l->currentRow() : -1;
  FHoch->setEnabled(l && r > 0);
  FRunter->setEnabled(l && r >= 0 && r < l->count() - 1);
}

namespace {

// Moves the selected entries of von to the end of nach; several arrive in
// reverse order, as they always have.
void Verschiebe(QListWidget* von, QListWidget* nach) {
  // Walking from the end keeps the indices of unchecked rows valid after takeItem; it is also why
  // selected rows 1 and 3 arrive as 3 then 1.
  for (int i = von->count() - 1; i >= 0; --i)
    if (von->item(i)->isSelected()) {
      QListWidgetItem* e = von->takeItem(i);
      // Cleared so the moved entry does not appear selected in the target list.
      e->setSelected(false);
      nach->addItem(e);
    }
}

}  // namespace

void TDualListDlg::Hin() {
  Verschiebe(FSrc, FDst);
  Knoepfe();
}
void TDualListDlg::Zurueck() {
  Verschiebe(FDst, FSrc);
  Knoepfe();
}
void TDualListDlg::AlleHin() {
  while (FSrc->count() > 0) FDst->addItem(FSrc->takeItem(0));
  Knoepfe();
}
void TDualListDlg::AlleZurueck() {
  while (FDst->count() > 0) FSrc->addItem(FDst->takeItem(0));
  Knoepfe();
}

void TDualListDlg::Hoch() {
  QListWidget* l = FAktiveListe;
  const int r = l ? l->currentRow() : -1;
  // Covers both no active list (-1) and the top row.
  if (r <= 0) return;
  l->insertItem(r - 1, l->takeItem(r));
  // The moved entry stays current, so pressing again keeps moving it.
  l->setCurrentRow(r - 1);
  Knoepfe();
}

void TDualListDlg::Runter() {
  QListWidget* l = FAktiveListe;
  const int r = l ? l->currentRow() : -1;
  // r < 0 is tested first, so a null list is never dereferenced.
  if (r < 0 || r >= l->count() - 1) return;
  l->insertItem(r + 1, l->takeItem(r));
  l->setCurrentRow(r + 1);
  Knoepfe();
}

void TDualListDlg::Vorschau() {
  if (FDst->count() == 0) {
    FDialoge.Beep();
    return;
  }
  // The preview gets the ids and options as they stand now; its "Drucken" closes it with Accepted,
  // which opens the print dialog here.
  TPreviewForm vorschau(FDok, FDialoge, Gewaehlt(), this, Optionen());
  if (vorschau.exec() == QDialog::Accepted) Drucken();
}

int TDualListDlg::DruckeSeiten(QPrinter& drucker, int von, int bis) {
  // The plan is rebuilt from the current selection and options, so it matches what the print
  // dialog counted.
  const std::vector<const TCadShape*> liste = Shapes(FDok, Gewaehlt());
  const TNachweisOptionen o = Optionen();
  const TBerichtsplan plan = Berichtsplan(FDok.Model(), liste, o);
  const int n = plan.Anzahl();
  // Clamping, e.g. with 5 pages: 0..0 prints 1..5, 4..9 prints 4..5, 6..0 prints nothing.
  von = std::max(1, von);
  bis = bis <= 0 ? n : std::min(bis, n);
  // An empty range returns before the painter begins, so no print job is started.
  if (von > bis) return 0;
  QPainter p;
  if (!p.begin(&drucker)) return -1;
  // The pages are laid out on a letter-size page of 8.5 x 11 inches that
  // fills the printable area.
  const QRect druckbar = drucker.pageLayout().paintRectPixels(drucker.resolution());
  // Example: a printable width of 4800 px gives about 564.7 px per inch horizontally;
  // ZeichneBerichtsseite takes the vertical scale first, as the preview passes it too.
  const double ppiX = druckbar.width() / 8.5, ppiY = druckbar.height() / 11.0;
  int seiten = 0;
  for (int i = von; i <= bis; ++i) {
    // A new sheet only between pages, so the first page uses the sheet the printer starts on.
    if (seiten > 0) drucker.newPage();
    ZeichneBerichtsseite(p, FDok.Model(), liste, plan, i, ppiY, ppiX, o);
    ++seiten;
  }
  p.end();
  return seiten;
}

void TDualListDlg::Drucken() {
  if (FDst->count() == 0) {
    FDialoge.Beep();
    return;
  }
  // The count only sets the dialog's range 1..n; DruckeSeiten builds its own plan.
  const int n = Berichtsplan(FDok.Model(), Shapes(FDok, Gewaehlt()), Optionen()).Anzahl();
  QPrinter drucker(QPrinter::HighResolution);
  if (!FDialoge.DruckDialog(this, drucker, 1, n)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // DruckeSeiten returns normally in every case, so the cursor is always restored.
  const int seiten = DruckeSeiten(drucker, drucker.fromPage(), drucker.toPage());
  QApplication::restoreOverrideCursor();
  // Only a printer that could not start is reported; an empty range stays silent.
  if (seiten < 0)
    FDialoge.Meldung(this, QStringLiteral("Der Bericht konnte nicht gedruckt werden."));
}

// Qt's accept and reject both end here, so any way of closing the dialog stores the list.
void TDualListDlg::done(int r) {
  // The chosen names become the project's print list: one edit, and only
  // when the list changed.
  std::vector<std::string> namen;
  // The print list holds names, taken from the entries' text, while printing uses the ids.
  for (int i = 0; i < FDst->count(); ++i) namen.push_back(FDst->item(i)->text().toStdString());
  // Unchanged lists add no edit, so closing without changes leaves the document's history as it
  // was.
  if (namen != FDok.Model().PrintList) {
    // The new list is set on the commit's model, after AendereModell, and the commit is pushed as
    // one edit named "Druckliste".
    TCommit c = FDok.Beginne("Druckliste");
    c.AendereModell();
    c.Model().PrintList = namen;
    FDok.Push(c);
  }
  QDialog::done(r);
}

// -------------------------------------------------------------- TPreviewForm

TPreviewForm::TPreviewForm(TDokument& dok, TDialoge& dialoge, std::vector<uint64_t> ids,
                           QWidget* eltern, TNachweisOptionen optionen)
    : QDialog(eltern),
      FDok(dok),
      FDialoge(dialoge),
      FIds(std::move(ids)),
      FOptionen(std::move(optionen)) {
  setWindowTitle(QStringLiteral("Vorschau"));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  // The plan is built once from the ids and options given; page count and layout stay fixed while
  // the preview is open.
  FPlan = Berichtsplan(FDok.Model(), Shapes(FDok, FIds), FOptionen);
  auto* spalte = new QVBoxLayout(this);
  auto* leiste = new QHBoxLayout;
  spalte->addLayout(leiste);
  auto knopf = [&](const char* text, auto aktion) {
    auto* k = new QPushButton(QString::fromUtf8(text), this);
    k->setAutoDefault(false);
    k->setFocusPolicy(Qt::NoFocus);
    connect(k, &QPushButton::clicked, this, aktion);
    leiste->addWidget(k);
    return k;
  };
  FErste = knopf("Erste Seite", [this] { ErsteSeite(); });
  FVorherige = knopf("Vorherige Seite", [this] { VorherigeSeite(); });
  FNaechste = knopf("nächste Seite", [this] { NaechsteSeite(); });
  FLetzte = knopf("letzte Seite", [this] { LetzteSeite(); });
  FSeitenAnzeige = new QLabel(this);
  FSeitenAnzeige->setMinimumWidth(110);
  leiste->addWidget(FSeitenAnzeige);
  FGroesseBox = new QComboBox(this);
  FGroesseBox->addItems({QStringLiteral("ganze Seite"), QStringLiteral("Seitenbreite")});
  // FGroesse starts at 1, "Seitenbreite"; the index is set before the signal is connected, so no
  // extra drawing happens.
  FGroesseBox->setCurrentIndex(FGroesse);
  FGroesseBox->setFocusPolicy(Qt::NoFocus);
  connect(FGroesseBox, &QComboBox::currentIndexChanged, this, [this](int i) { SetzeGroesse(i); });
  leiste->addWidget(FGroesseBox);
  leiste->addStretch(1);
  // Accepted tells the caller to print.
  knopf("Drucken", [this] { accept(); });
  knopf("Schließen", [this] { reject(); });
  FFlaeche = new QScrollArea(this);
  FFlaeche->setBackgroundRole(QPalette::Dark);
  FFlaeche->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  // The label gets its parent through setWidget, which hands it to the scroll area.
  FAnzeige = new QLabel;
  FFlaeche->setWidget(FAnzeige);
  spalte->addWidget(FFlaeche, 1);
  // Maximised, the page at the window's width: a page can be read at once.
  resize(1000, 800);
  setWindowState(windowState() | Qt::WindowMaximized);
  // A first picture now; showEvent and resizeEvent redraw it at the real size.
  Zeichnen();
}

int TPreviewForm::Eintrag() const {
  // Outside the plan, or on a front page, the answer is 0.
  if (FSeite < 1 || FSeite > FPlan.Anzahl()) return 0;
  const TBerichtsseite& s = FPlan.Seiten[size_t(FSeite - 1)];
  return s.Art == TSeitenart::Element ? s.Eintrag : 0;
}

int TPreviewForm::Teil() const {
  if (FSeite < 1 || FSeite > FPlan.Anzahl()) return 0;
  const TBerichtsseite& s = FPlan.Seiten[size_t(FSeite - 1)];
  return s.Art == TSeitenart::Element ? s.Teil : 0;
}

void TPreviewForm::ErsteSeite() {
  FSeite = 1;
  Zeichnen();
}

void TPreviewForm::VorherigeSeite() {
  // Beeps instead of leaving the plan's range.
  if (FSeite <= 1) {
    FDialoge.Beep();
    return;
  }
  --FSeite;
  Zeichnen();
}

void TPreviewForm::NaechsteSeite() {
  if (FSeite >= FPlan.Anzahl()) {
    FDialoge.Beep();
    return;
  }
  ++FSeite;
  Zeichnen();
}

void TPreviewForm::LetzteSeite() {
  // With an empty plan the page stays 1.
  FSeite = std::max(1, FPlan.Anzahl());
  Zeichnen();
}

void TPreviewForm::SetzeGroesse(int art) {
  FGroesse = art;
  // Called from code, setCurrentIndex makes the box signal back once; that call finds the two
  // equal and stops, so the page is drawn twice but never loops.
  if (FGroesseBox->currentIndex() != art) FGroesseBox->setCurrentIndex(art);
  Zeichnen();
}

void TPreviewForm::Zeichnen() {
  const int n = FPlan.Anzahl();
  // The picture has the paper's shape (A4); "Seitenbreite" fills the
  // window's width, "ganze Seite" its height.
  constexpr double kHochZuBreit = 297.0 / 210.0;
  // The viewer's room beside its vertical scroll bar; before the window is
  // laid out, its own size less its margins stands for it.
  const int rollbalken = FFlaeche->verticalScrollBar()->sizeHint().width();
  // Example: a viewer of 1200 x 900 with a 17 px scroll bar leaves 1183 x 900.
  const QSize platz = FFlaeche->isVisible() ? FFlaeche->contentsRect().size() - QSize(rollbalken, 0)
                                            : size() - QSize(rollbalken + 40, 80);
  // From that room: "ganze Seite" gives a width of (900 - 4) / 1.414 = 633 and a height of 895;
  // "Seitenbreite" gives 1179 x 1667. Never narrower than 200 px.
  const int breite =
      std::max(200, FGroesse == 0 ? static_cast<int>((platz.height() - 4) / kHochZuBreit)
                                  : platz.width() - 4);
  const int hoehe = static_cast<int>(breite * kHochZuBreit);
  FBild = QImage(breite, hoehe, QImage::Format_RGB32);
  FBild.fill(Qt::white);
  {
    QPainter p(&FBild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Shapes are looked up on every draw; if any id no longer resolves, the page stays white
    // instead of drawing a shorter list against a plan made for all of them.
    const std::vector<const TCadShape*> liste = Shapes(FDok, FIds);
    if (liste.size() == FIds.size())
      ZeichneBerichtsseite(p, FDok.Model(), liste, FPlan, FSeite, hoehe / 11.0, breite / 8.5,
                           FOptionen);
  }
  FAnzeige->setPixmap(QPixmap::fromImage(FBild));
  FAnzeige->resize(FBild.size());
  // With an empty plan this reads "Seite 1 von 0" and all four buttons are disabled, since both
  // ends are reached.
  FSeitenAnzeige->setText(QStringLiteral("Seite %1 von %2").arg(FSeite).arg(n));
  const bool vorn = FSeite <= 1;
  const bool hinten = FSeite >= n;
  FErste->setEnabled(!vorn);
  FVorherige->setEnabled(!vorn);
  FNaechste->setEnabled(!hinten);
  FLetzte->setEnabled(!hinten);
}

void TPreviewForm::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // Redrawn so the picture follows the new room.
  Zeichnen();
}

void TPreviewForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Zeichnen();
}

void TPreviewForm::keyPressEvent(QKeyEvent* e) {
  // BlaetterTaste gets the first, previous, next and last page commands; keys it does not take go
  // to QDialog.
  if (!BlaetterTaste(e->key(), *FFlaeche,
                     {[this] { ErsteSeite(); }, [this] { VorherigeSeite(); },
                      [this] { NaechsteSeite(); }, [this] { LetzteSeite(); }}))
    QDialog::keyPressEvent(e);  // Esc closes
}

// ----------------------------------------------------- TFormReportErstellung

const std::vector<const char*>& TFormReportErstellung::Eintraege() {
  // An entry's index is its section key; IstUeberschrift and the callers' keys depend on this
  // order.
  static const std::vector<const char*> e{"Dokumentation der Berechnung",
                                          "Fehler, Warnungen und Hinweise",
                                          "Report des Rechenlaufs ",
                                          "Übersicht der Niederschlags-Abfluss-Ereignisse",
                                          "Eingangsdaten der Simulation",
                                          "System-Verknüpfung",
                                          "Netze: Schmutzwasseranfall",
                                          "Netze: Regenwasseranfall",
                                          "Netze: Konzentrationen",
                                          "Netze: Trockenwetterganglinien",
                                          "Netze: Fremdwasserganglinien",
                                          "Einzugsgebiete",
                                          "Bauwerke",
                                          "Maßnahmen: Wirkungsgrade",
                                          "Kläranlagen: Ablaufkonzentrationen",
                                          "Gewässer: Hydrologie",
                                          "Gewässer: Hydraulik",
                                          "Gewässe: Güte",
                                          "Gewässer: Wiederbesiedlung (Verfahren 2)",
                                          "Gewässer: Wiederbesiedlung (Verfahren 1)",
                                          "Regenschreiber",
                                          "Ergebnisse Hydrologie",
                                          "Hydrologie Flächen",
                                          "Hydrologie Entlastungsbauwerke (A128)",
                                          "Hydrologie ortsspezifische Maßnahmen (RBF, RRB)",
                                          "Hydrologie Einleitungsstellen und Gewässer",
                                          "Hydroloie Kläranlagen",
                                          "Hydrologie Regenschreiber",
                                          "Frachten",
                                          "Jahresfrachten Bauwerke",
                                          "Jahresfrachten Gewässer",
                                          "Ereignisfrachten Bauwerke",
                                          "Ereignisfrachten Gewässer",
                                          "Konzentrationen",
                                          "Extremwerte der Gewässerbelastung",
                                          "Häufigkeits-Dauer-Auswertungen",
                                          "Auswertung Abfluss",
                                          "Auswertung Stoffe",
                                          "Bewirtschaftung",
                                          "Scripts"};
  return e;
}

bool TFormReportErstellung::IstUeberschrift(int i) {
  // The group headings, e.g. 0 "Dokumentation der Berechnung" and 21 "Ergebnisse Hydrologie"; they
  // cannot be ticked.
  return i == 0 || i == 4 || i == 21 || i == 28 || i == 33 || i == 35 || i == 38;
}

TFormReportErstellung::TFormReportErstellung(QWidget* eltern) : QDialog(eltern) {
  setWindowTitle(QStringLiteral("Report-Erstellung"));
  auto* spalte = new QVBoxLayout(this);
  auto* kopf = new QLabel(QStringLiteral("zu druckende Reports (bitte ankreuzen)"), this);
  QFont f = kopf->font();
  f.setBold(true);
  kopf->setFont(f);
  spalte->addWidget(kopf);
  FListe = new QListWidget(this);
  const auto& e = Eintraege();
  for (int i = 0; i < static_cast<int>(e.size()); ++i) {
    auto* z = new QListWidgetItem(QString::fromUtf8(e[size_t(i)]), FListe);
    if (IstUeberschrift(i)) {
      // Enabled only: a heading can be neither selected nor ticked.
      z->setFlags(Qt::ItemIsEnabled);
      QFont g = z->font();
      g.setBold(true);
      z->setFont(g);
    } else {
      z->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
      // Every section starts unticked.
      z->setCheckState(Qt::Unchecked);
    }
  }
  // Every entry in sight, without scrolling.
  FListe->setMinimumSize(380,
                         FListe->sizeHintForRow(0) * FListe->count() + 2 * FListe->frameWidth());
  spalte->addWidget(FListe, 1);
  auto* achtung = new QLabel(QStringLiteral("Achtung!"), this);
  achtung->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
  spalte->addWidget(achtung);
  spalte->addWidget(new QLabel(
      QStringLiteral("Die Reports  verwenden die Filter der Ergebnisdarstellung!"), this));
  auto* marken = new QHBoxLayout;
  auto* alle = new QPushButton(QStringLiteral("alle markieren"), this);
  auto* keine = new QPushButton(QStringLiteral("Markierungen aufheben"), this);
  connect(alle, &QPushButton::clicked, this, &TFormReportErstellung::AlleMarkieren);
  connect(keine, &QPushButton::clicked, this, &TFormReportErstellung::MarkierungenAufheben);
  marken->addWidget(alle);
  marken->addWidget(keine);
  marken->addStretch(1);
  spalte->addLayout(marken);
  auto* unten = new QHBoxLayout;
  auto* vorschau = new QPushButton(QStringLiteral("&Vorschau"), this);
  auto* drucken = new QPushButton(QStringLiteral("&Drucken"), this);
  auto* abbruch = new QPushButton(QStringLiteral("&Abbruch"), this);
  connect(vorschau, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  // exec returns the custom code 2 for printing, next to Accepted for the preview.
  connect(drucken, &QPushButton::clicked, this, [this] { done(Drucken); });
  connect(abbruch, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  // Enter opens the preview.
  vorschau->setDefault(true);
  unten->addStretch(1);
  unten->addWidget(vorschau);
  unten->addWidget(drucken);
  unten->addWidget(abbruch);
  spalte->addLayout(unten);
}

bool TFormReportErstellung::Gewaehlt(int schluessel) const {
  // Keys outside the list, such as 100, and headings are never ticked.
  if (schluessel < 0 || schluessel >= FListe->count() || IstUeberschrift(schluessel)) return false;
  return FListe->item(schluessel)->checkState() == Qt::Checked;
}

void TFormReportErstellung::SetzeGewaehlt(int schluessel, bool an) {
  // Such keys are ignored without a message.
  if (schluessel < 0 || schluessel >= FListe->count() || IstUeberschrift(schluessel)) return;
  FListe->item(schluessel)->setCheckState(an ? Qt::Checked : Qt::Unchecked);
}

void TFormReportErstellung::AlleMarkieren() {
  // Headings are skipped by SetzeGewaehlt, so only sections get ticked.
  for (int i = 0; i < FListe->count(); ++i) SetzeGewaehlt(i, true);
}

void TFormReportErstellung::MarkierungenAufheben() {
  for (int i = 0; i < FListe->count(); ++i) SetzeGewaehlt(i, false);
}

}  // namespace t21
