/*
 * Shows and edits one network element in a dialog that works on a copy of it, and writes the copy
 * back only when the user confirms with OK. The constructor loads the element's data into the
 * working tables (FDM) and builds the buttons and three result lists. Aufbauen then builds the
 * pages, fills every bound control and computes once. Each TBindung ties one control to one table
 * column: a user edit goes from the control into the table through Geaendert, and Rechnen fills
 * the copy from the tables, runs Calc with the inflow and updates the result lists. While FLaedt
 * is set, change signals are ignored, so that writing values into controls does not feed back into
 * the tables. accept checks the number fields, then writes the tables, the shape's position, text
 * position and font into the model inside one commit.
 */
#include "app/formulare/musterform.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextStream>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/basis/dialoge.h"
#include "app/basis/rad.h"
#include "app/basis/texte.h"
#include "app/formulare/zahlfeld.h"
#include "document/dokument.h"
#include "model/elements.h"
#include "model/network.h"
#include "script/interpreter.h"
#include "storage/zahleingabe.h"

namespace t21 {

namespace {

// Eight result rows as name and unit. Their order must match the werte and stellen arrays in
// ZeigeDaten, which fill row z from index z.
constexpr const char* kZeilen[8][2] = {
    {"BSB5", "mg/l"}, {"NH4-N", "mg/l"},         {"AFS63", "mg/l"}, {"Q", "l/s"},
    {"ph-Wert", "-"}, {"Alkalinität", "mmol/l"}, {"DO2", "mg/l"},   {"O2", "mg/l"}};

// Rounded to zero, a value shows no sign ("0,00", never "-0,00").
QString Zahl(double v, int stellen) {
  // For example, v = -0.004 with 2 places gives "-0,00" under a German locale, and 0.004 <
  // 0.5·10⁻² = 0.005, so the sign is dropped. A value of -0.006 shows as "-0,01" and keeps its
  // sign.
  QString t = QLocale().toString(v, 'f', stellen);
  if (t.startsWith(QLatin1Char('-')) && std::fabs(v) < 0.5 * std::pow(10.0, -stellen))
    t.remove(0, 1);
  return t;
}

// A date value (days since 1899-12-30) and back.
QDate AlsQDate(double tage) {
  // floor drops any time-of-day part, so 1.75 becomes day 1 (1899-12-31), and -0.5 becomes -1
  // (1899-12-29) rather than day 0.
  return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(tage)));
}
double AlsTage(const QDate& d) {
  // Gives whole days only, so a date picked in a QDateEdit is stored as an integral value.
  return static_cast<double>(QDate(1899, 12, 30).daysTo(d));
}

}  // namespace

// The columns are the parameter name, its unit (under the header "qrab ="), and one numeric column
// per kQr value, so kQr[i] lands in column i+2. That is the column ZeigeDaten writes for record i.
QTreeWidget* NeueParameterliste(QWidget* eltern) {
  auto* l = new QTreeWidget(eltern);
  QStringList kopf{QStringLiteral("Parameter"), QStringLiteral("qrab =")};
  for (double q : kQr) kopf << QLocale().toString(q);
  l->setHeaderLabels(kopf);
  l->setRootIsDecorated(false);
  l->setUniformRowHeights(true);
  for (const auto& z : kZeilen) {
    auto* it = new QTreeWidgetItem(l);
    it->setText(0, QString::fromUtf8(z[0]));
    it->setText(1, QString::fromUtf8(z[1]));
    // The header labels are already set here, so columnCount() is 2 plus the number of kQr
    // entries, and only the numeric columns are right-aligned.
    for (int i = 2; i < l->columnCount(); ++i) it->setTextAlignment(i, Qt::AlignRight);
  }
  l->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  l->header()->setStretchLastSection(false);
  return l;
}

// Fills column i+2 from record i for each of the kAnzahlQr records. A null list does nothing, and
// a list with fewer than eight rows gets only the rows it has. The last row is computed as o2sat
// minus DO2 rather than read from the record.
void ZeigeDaten(QTreeWidget* liste, const TParameterArray& a, double o2sat) {
  if (!liste) return;
  for (int i = 0; i < kAnzahlQr; ++i) {
    const TParameter& p = a[i];
    const double werte[8] = {p.cBSB(), p.cNH4(), p.cAFS(), p.Q,
                             p.cPH(),  p.cALK(), p.cDO2(), o2sat - p.cDO2()};
    // Decimal places per row: AFS63 and Q show whole numbers, and every other row shows two
    // places.
    const int stellen[8] = {2, 2, 0, 0, 2, 2, 2, 2};
    for (int z = 0; z < 8 && z < liste->topLevelItemCount(); ++z)
      liste->topLevelItem(z)->setText(i + 2, Zahl(werte[z], stellen[z]));
  }
}

// ------------------------------------------------------------------ form

TMusterForm::TMusterForm(TDokument& dok, uint64_t id, TDialoge& dialoge, QWidget* eltern)
    : QDialog(eltern), FDok(dok), FId(id), FDialoge(dialoge), FDM(t21::Arbeitstabellen()) {
  // Outside messages from the working tables beep and appear in a message box owned by this
  // dialog. FKopie is the working copy that Rechnen computes, and FZulauf carries the element's
  // inflow as input to Calc.
  setObjectName(QStringLiteral("TMusterForm"));
  RadNurMitFokus();
  FDM->Meldung = [this](const std::string& t) {
    FDialoge.Beep();
    FDialoge.Meldung(this, Q(t));
  };
  // The project's own column defaults (its ".DEF" file) hold here too.
  for (const auto& [name, t] : dok.Tabellen().Tabellen)
    if (const auto it = FDM->Tabellen.find(name); it != FDM->Tabellen.end())
      for (int i = 0; i < t->Spalten() && i < it->second->Spalten(); ++i)
        it->second->SetzeVorgabe(i, t->Vorgabe(i));
  // The copy names the element's shape as its owner, for its name; it is
  // never registered there.
  const TElement* e = TM3Model::ElementOf(dok.Model().GetNodeById(id));
  // If the id does not name an element, FTyp stays empty, and Rechnen then returns at once, so no
  // result is ever computed.
  FTyp = e ? e->Typ() : std::string();
  FTableName = FTyp;
  FKopie = dok.Arbeitskopie(id);
  // Without a working copy from the document, a plain TElement stands in so that FKopie is never
  // null. Rechnen, ScriptPruefen and Netz dereference it.
  if (!FKopie) FKopie = std::make_unique<TElement>();
  // The inflow record gets only AB and SUM from the document. With no element it keeps a default
  // TElement's values.
  FZulauf = std::make_unique<TElement>();
  if (e) {
    // The element's data into the working records, so the controls show
    // what it holds now.
    FDM->SaveData(*e);
    const TElement& z = dok.Zufluss(id);
    FZulauf->AB = z.AB;
    FZulauf->SUM = z.SUM;
  }

  auto* haupt = new QVBoxLayout(this);
  haupt->setContentsMargins(4, 4, 4, 0);
  haupt->setSpacing(4);
  FSeiten = new QTabWidget(this);
  FSeiten->setObjectName(QStringLiteral("Seiten"));
  // Every page caption in sight: the dialog widens instead of scrolling tabs.
  FSeiten->setUsesScrollButtons(false);
  haupt->addWidget(FSeiten, 1);
  FErgebnisse = new QTabWidget(this);
  FErgebnisse->setObjectName(QStringLiteral("Ergebnisse"));
  // The result tabs keep a fixed height, and the page tabs were added with stretch 1, so resizing
  // the dialog only resizes the input pages.
  FErgebnisse->setFixedHeight(197);
  haupt->addWidget(FErgebnisse);

  // FKnoepfe is kept so that KnopfVorne can insert extra buttons at index 0, which is in front of
  // the stretch and therefore at the far left of the row.
  auto* knoepfe = FKnoepfe = new QHBoxLayout;
  knoepfe->addStretch(1);
  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("OKButton"));
  ok->setDefault(true);
  auto* abbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
  abbrechen->setObjectName(QStringLiteral("CancelButton"));
  auto* hilfe = new QPushButton(QStringLiteral("&Hilfe"), this);
  hilfe->setObjectName(QStringLiteral("HilfeButton"));
  knoepfe->addWidget(ok);
  knoepfe->addWidget(abbrechen);
  knoepfe->addWidget(hilfe);
  haupt->addLayout(knoepfe);
  connect(ok, &QPushButton::clicked, this, &TMusterForm::accept);
  connect(abbrechen, &QPushButton::clicked, this, &TMusterForm::reject);
  // FHilfeSeite is read when the button is clicked, not when the lambda is made, so a page built
  // later can still set it.
  connect(hilfe, &QPushButton::clicked, this, [this] { emit HilfeVerlangt(FHilfeSeite); });

  FStatus = new QStatusBar(this);
  FStatus->setSizeGripEnabled(false);
  haupt->addWidget(FStatus);

  FListeZulauf = NeueParameterliste(this);
  FListeAblauf = NeueParameterliste(this);
  FListeAbschlag = NeueParameterliste(this);
  NeueErgebnisseite(QStringLiteral("Zulauf"), FListeZulauf);
  NeueErgebnisseite(QStringLiteral("Ablauf"), FListeAblauf);
  NeueErgebnisseite(QStringLiteral("Abschlag"), FListeAbschlag);
  // Index 1 is the "Ablauf" tab, so the outflow results are shown first.
  FErgebnisse->setCurrentIndex(1);
  resize(630, 530);
}

TMusterForm::~TMusterForm() = default;

namespace {
// One street table shared by every form in the program. When it is null, LageSeite falls back to
// the project's CDSStrassen table, and NeueStrasse adds the new name to the combo box only.
TTabelle* gStrassen = nullptr;
}  // namespace

void TMusterForm::SetzeStrassentabelle(TTabelle* t) {
  gStrassen = t;
}

void TMusterForm::KnopfVorne(QWidget* w) {
  FKnoepfe->insertWidget(0, w);
}

void TMusterForm::Aufbauen() {
  // Aufbauen must be called once after construction. FLaedt stays true while pages are built and
  // filled, so the change signals fired meanwhile neither write back nor recompute. Only the final
  // Rechnen runs with FLaedt false.
  FLaedt = true;
  FHydraulik = NeueSeite(QStringLiteral("Hydraulik"));
  FSeiten->setCurrentIndex(0);
  SeitenAufbauen();
  BasisSeitenAufbauen();
  ZeigeWerte();
  FLaedt = false;
  // The kind chose its first page; a hidden one gives way to the first shown.
  if (!FSeiten->isTabVisible(FSeiten->currentIndex()))
    for (int i = 0; i < FSeiten->count(); ++i)
      if (FSeiten->isTabVisible(i)) {
        FSeiten->setCurrentIndex(i);
        break;
      }
  Rechnen();
}

const TNET& TMusterForm::Netz() const {
  // When the working copy is itself a network, Calc and the displayed results use its own
  // settings, such as cO2sat. Otherwise the model's network is used.
  if (const auto* n = dynamic_cast<const TNET*>(FKopie.get())) return *n;
  return FDok.Model().Netz();
}

// ------------------------------------------------------------ building

TRaster TMusterForm::NeueSeite(const QString& titel, int index) {
  // The page is a frameless scroll area around a grid. Column 1 stretches, so the input controls
  // take up spare width, and the trailing stretch keeps the rows at the top. The returned raster
  // starts at row 0, and a negative index appends the page.
  auto* bereich = new QScrollArea;
  bereich->setObjectName(titel);
  bereich->setWidgetResizable(true);
  bereich->setFrameShape(QFrame::NoFrame);
  auto* innen = new QWidget;
  auto* aussen = new QVBoxLayout(innen);
  auto* g = new QGridLayout;
  g->setColumnStretch(1, 1);
  g->setHorizontalSpacing(6);
  g->setVerticalSpacing(3);
  aussen->addLayout(g);
  aussen->addStretch(1);
  bereich->setWidget(innen);
  if (index < 0)
    FSeiten->addTab(bereich, titel);
  else
    FSeiten->insertTab(index, bereich, titel);
  return {g, 0};
}

TRaster TMusterForm::Gruppe(TRaster& r, const QString& titel) {
  // The group box takes one full row of the caller's grid (all three columns) and advances that
  // raster. The returned raster starts a fresh grid inside the box with the same column layout.
  auto* box = new QGroupBox(titel);
  auto* g = new QGridLayout(box);
  g->setColumnStretch(1, 1);
  g->setHorizontalSpacing(6);
  g->setVerticalSpacing(3);
  r.Gitter->addWidget(box, r.Zeile++, 0, 1, 3);
  return {g, 0};
}

void TMusterForm::Hinweistext(TRaster& r, const QString& text) {
  auto* l = new QLabel(text);
  l->setWordWrap(true);
  r.Gitter->addWidget(l, r.Zeile++, 0, 1, 3);
}

QPushButton* TMusterForm::Knopf(TRaster& r, const QString& text) {
  auto* k = new QPushButton(text);
  r.Gitter->addWidget(k, r.Zeile++, 0, 1, 1, Qt::AlignLeft);
  return k;
}

TMusterForm::TBindung* TMusterForm::Feld(TRaster& r, const std::string& tabelle,
                                         const std::string& spalte, const QString& label,
                                         const QString& einheit) {
  // An unknown table or column returns null without creating anything, so callers must check the
  // result before use.
  auto f = t21::Feld(tabelle, spalte);
  if (!f) return nullptr;
  // The lambdas capture the raw binding pointer. This holds because FBindungen owns each binding
  // through a unique_ptr, so the pointee keeps its address when the vector grows.
  auto b = std::make_unique<TBindung>();
  b->F = *f;
  // Min and Max are copied so that SetzeGrenzen can narrow them for this dialog without touching
  // the column's own description.
  b->Min = f->Min;
  b->Max = f->Max;
  b->Label = new QLabel(label.isEmpty() ? Q(f->Label) : label);
  QWidget* w = nullptr;
  switch (f->Typ) {
    case TFeldTyp::Float:
    case TFeldTyp::Integer:
      b->Art = TBindung::TArt::Zahl;
      w = new TZahlFeld(f->Typ == TFeldTyp::Integer);
      // textEdited fires only for user typing, not for the SetzeWert calls InSteuerung makes, so
      // loading a value does not write it back.
      connect(static_cast<TZahlFeld*>(w), &QLineEdit::textEdited, this,
              [this, p = b.get()] { Geaendert(*p); });
      break;
    case TFeldTyp::Boolean: {
      b->Art = TBindung::TArt::Haken;
      // A check box carries its caption itself, so the caption moves from the label onto the box
      // and the label is left empty.
      auto* c = new QCheckBox(b->Label->text());
      b->Label->setText(QString());
      connect(c, &QCheckBox::toggled, this, [this, p = b.get()] { Geaendert(*p); });
      w = c;
      break;
    }
    case TFeldTyp::Memo: {
      b->Art = TBindung::TArt::Memo;
      auto* m = new QPlainTextEdit;
      connect(m, &QPlainTextEdit::textChanged, this, [this, p = b.get()] { Geaendert(*p); });
      w = m;
      break;
    }
    case TFeldTyp::Date: {
      b->Art = TBindung::TArt::Datum;
      auto* d = new QDateEdit;
      d->setCalendarPopup(true);
      d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
      connect(d, &QDateEdit::dateChanged, this, [this, p = b.get()] { Geaendert(*p); });
      w = d;
      break;
    }
    default: {
      b->Art = TBindung::TArt::Text;
      auto* t = new QLineEdit;
      // A text column named MEMO is edited as a multi-line memo instead of a single line. The line
      // edit made first is deleted before it is ever placed in a layout.
      if (f->Spalte == "MEMO") {
        b->Art = TBindung::TArt::Memo;
        auto* m = new QPlainTextEdit;
        connect(m, &QPlainTextEdit::textChanged, this, [this, p = b.get()] { Geaendert(*p); });
        delete t;
        w = m;
        break;
      }
      connect(t, &QLineEdit::textEdited, this, [this, p = b.get()] { Geaendert(*p); });
      w = t;
    }
  }
  w->setObjectName(Q(f->Schluessel()));
  b->W = w;
  b->Einheit = new QLabel(einheit.isEmpty() ? Q(f->Einheit) : einheit);
  // The event filter gives every bound control the F4/F5 keys and the status bar hint on focus.
  w->installEventFilter(this);
  if (b->Art == TBindung::TArt::Memo) {
    // A memo spans all three columns and gets no caption, so its label is deleted and nulled.
    // FeldZeigen and Beschriftung check Label for null.
    r.Gitter->addWidget(w, r.Zeile++, 0, 1, 3);
    delete b->Label;
    b->Label = nullptr;
  } else {
    r.Gitter->addWidget(b->Label, r.Zeile, 0);
    r.Gitter->addWidget(w, r.Zeile, 1);
    r.Gitter->addWidget(b->Einheit, r.Zeile, 2);
    ++r.Zeile;
  }
  FBindungen.push_back(std::move(b));
  return FBindungen.back().get();
}

TMusterForm::TBindung* TMusterForm::Auswahl(TRaster& r, const std::string& tabelle,
                                            const std::string& spalte, const QStringList& texte,
                                            const QStringList& werte, bool optionen) {
  // With optionen, each text becomes a radio button whose id is its index. Otherwise a combo box
  // is used. Werte maps an index to the text stored in the table; when Werte is empty, the index
  // itself is stored as an integer (see InSteuerung and AusSteuerung).
  auto f = t21::Feld(tabelle, spalte);
  if (!f) return nullptr;
  auto b = std::make_unique<TBindung>();
  b->F = *f;
  b->Werte = werte;
  QWidget* w = nullptr;
  if (optionen) {
    b->Art = TBindung::TArt::Optionen;
    auto* box = new QGroupBox(Q(f->Label));
    auto* l = new QVBoxLayout(box);
    b->Gruppe = new QButtonGroup(box);
    for (int i = 0; i < texte.size(); ++i) {
      auto* rb = new QRadioButton(texte[i]);
      // Each radio button gets the filter too, because focus lands on the buttons rather than on
      // the group box. BindungVon finds the binding through Gruppe->buttons().
      rb->installEventFilter(this);
      b->Gruppe->addButton(rb, i);
      l->addWidget(rb);
    }
    connect(b->Gruppe, &QButtonGroup::idClicked, this, [this, p = b.get()] { Geaendert(*p); });
    w = box;
    r.Gitter->addWidget(box, r.Zeile++, 0, 1, 3);
  } else {
    b->Art = TBindung::TArt::Auswahl;
    auto* c = new QComboBox;
    c->addItems(texte);
    connect(c, &QComboBox::currentIndexChanged, this, [this, p = b.get()] { Geaendert(*p); });
    w = c;
    b->Label = new QLabel(Q(f->Label));
    r.Gitter->addWidget(b->Label, r.Zeile, 0);
    r.Gitter->addWidget(c, r.Zeile, 1);
    ++r.Zeile;
  }
  w->setObjectName(Q(f->Schluessel()));
  w->installEventFilter(this);
  b->W = w;
  FBindungen.push_back(std::move(b));
  return FBindungen.back().get();
}

QWidget* TMusterForm::NeueErgebnisseite(const QString& titel, QWidget* inhalt, int index) {
  // The object name equals the tab caption, so the result pages can be found by their title.
  inhalt->setObjectName(titel);
  if (index < 0)
    FErgebnisse->addTab(inhalt, titel);
  else
    FErgebnisse->insertTab(index, inhalt, titel);
  return inhalt;
}

void TMusterForm::SeiteZeigen(const QString& titel, bool sichtbar) {
  // Every tab with this caption changes, not just the first one.
  for (int i = 0; i < FSeiten->count(); ++i)
    if (FSeiten->tabText(i) == titel) FSeiten->setTabVisible(i, sichtbar);
}

void TMusterForm::ErgebnisseiteZeigen(const QString& titel, bool sichtbar) {
  for (int i = 0; i < FErgebnisse->count(); ++i)
    if (FErgebnisse->tabText(i) == titel) FErgebnisse->setTabVisible(i, sichtbar);
}

QWidget* TMusterForm::Seite(const QString& titel) const {
  // A hidden page counts as absent, so callers get null even if a tab with that caption exists.
  for (int i = 0; i < FSeiten->count(); ++i)
    if (FSeiten->tabText(i) == titel && FSeiten->isTabVisible(i)) return FSeiten->widget(i);
  return nullptr;
}

QStringList TMusterForm::SichtbareSeiten() const {
  QStringList r;
  for (int i = 0; i < FSeiten->count(); ++i)
    if (FSeiten->isTabVisible(i)) r << FSeiten->tabText(i);
  return r;
}

QStringList TMusterForm::SichtbareErgebnisse() const {
  QStringList r;
  for (int i = 0; i < FErgebnisse->count(); ++i)
    if (FErgebnisse->isTabVisible(i)) r << FErgebnisse->tabText(i);
  return r;
}

QTreeWidget* TMusterForm::Liste(const QString& ergebnisseite) const {
  // The result page may be the list itself, as with the three lists made in the constructor, or a
  // container in which the first QTreeWidget found is returned.
  for (int i = 0; i < FErgebnisse->count(); ++i)
    if (FErgebnisse->tabText(i) == ergebnisseite) {
      QWidget* w = FErgebnisse->widget(i);
      if (auto* t = qobject_cast<QTreeWidget*>(w)) return t;
      return w->findChild<QTreeWidget*>();
    }
  return nullptr;
}

TMusterForm::TBindung* TMusterForm::Bindung(const std::string& schluessel) {
  for (auto& b : FBindungen)
    if (b->F.Schluessel() == schluessel) return b.get();
  return nullptr;
}

const TMusterForm::TBindung* TMusterForm::Bindung(const std::string& schluessel) const {
  for (const auto& b : FBindungen)
    if (b->F.Schluessel() == schluessel) return b.get();
  return nullptr;
}

const TMusterForm::TBindung* TMusterForm::BindungVon(const QWidget* w) const {
  // Matches the bound control itself or, for a radio-button group, any of its buttons, since those
  // are the widgets the event filter sees.
  for (const auto& b : FBindungen) {
    if (b->W == w) return b.get();
    if (b->Gruppe)
      for (QAbstractButton* k : b->Gruppe->buttons())
        if (k == w) return b.get();
  }
  return nullptr;
}

QWidget* TMusterForm::Steuerung(const std::string& schluessel) const {
  const TBindung* b = Bindung(schluessel);
  return b ? b->W : nullptr;
}

QString TMusterForm::Beschriftung(const std::string& schluessel) const {
  const TBindung* b = Bindung(schluessel);
  if (!b) return {};
  // A memo has no label and falls through to the widget checks. A bound group box yields its
  // title.
  if (b->Label) return b->Label->text();
  if (auto* c = qobject_cast<QCheckBox*>(b->W)) return c->text();
  if (auto* g = qobject_cast<QGroupBox*>(b->W)) return g->title();
  return {};
}

void TMusterForm::FeldZeigen(const std::string& schluessel, bool sichtbar) {
  TBindung* b = Bindung(schluessel);
  if (!b) return;
  // Verborgen is what Aktiv checks first. Hiding only the widgets would not be enough, because
  // Aktiv treats a hidden tab page as normal.
  b->Verborgen = !sichtbar;
  for (QWidget* w : {b->W, static_cast<QWidget*>(b->Label), static_cast<QWidget*>(b->Einheit)})
    if (w) w->setVisible(sichtbar);
}

bool TMusterForm::Aktiv(const TBindung& b) const {
  if (b.Verborgen) return false;
  // Walks up from the control. Any explicitly hidden ancestor other than a tab page makes the
  // field inactive. Tab pages are excluded because QTabWidget hides every page that is not
  // current. On reaching a tab page, that tab's visibility decides. For example, a field in a
  // hidden group box is inactive, while a field on a visible but unselected tab is active.
  for (QWidget* p = b.W; p; p = p->parentWidget()) {
    if (p != b.W && p->isHidden() && FSeiten->indexOf(p) < 0) return false;
    if (const int i = FSeiten->indexOf(p); i >= 0) return FSeiten->isTabVisible(i);
  }
  return true;
}

void TMusterForm::SetzeLabel(const std::string& schluessel, const QString& label,
                             const QString& einheit) {
  TBindung* b = Bindung(schluessel);
  if (!b) return;
  if (b->Label)
    b->Label->setText(label);
  else if (auto* c = qobject_cast<QCheckBox*>(b->W))
    c->setText(label);
  // A null einheit leaves the unit unchanged, while an empty but non-null string clears it.
  if (b->Einheit && !einheit.isNull()) b->Einheit->setText(einheit);
}

void TMusterForm::SetzeGrenzen(const std::string& schluessel, std::optional<double> min,
                               std::optional<double> max) {
  // An unknown key is ignored. The new limits are used by Hinweis and, for typed values, by
  // Zahlfehler.
  if (TBindung* b = Bindung(schluessel)) {
    b->Min = min;
    b->Max = max;
  }
}

QString TMusterForm::Hinweis(const std::string& schluessel) const {
  const TBindung* b = Bindung(schluessel);
  if (!b) return {};
  // This is the status bar text shown on focus. For a number it is the allowed range from
  // ZulaessigerBereich, with a missing bound shown as 0.
  switch (b->Art) {
    case TBindung::TArt::Zahl: {
      TFeldBeschreibung f = b->F;
      f.Min = b->Min;
      f.Max = b->Max;
      const TZulaessig z = ZulaessigerBereich(f);
      return ZahlAlsText(z.Min.value_or(0)) + QStringLiteral(" ..... ") +
             ZahlAlsText(z.Max.value_or(0));
    }
    case TBindung::TArt::Text:
    case TBindung::TArt::Memo:
      return QStringLiteral("TextFeld");
    case TBindung::TArt::Datum:
      return QStringLiteral("Wählen Sie ein Datum.");
    case TBindung::TArt::Auswahl:
    case TBindung::TArt::Optionen:
      return QStringLiteral("Wählen Sie eine Option.");
    case TBindung::TArt::Haken:
      return {};
  }
  return {};
}

// The common pages: location, memo, drawing, script.
void TMusterForm::BasisSeitenAufbauen() {
  // These pages are appended after the Hydraulik page and the kind's own pages, in this order. A
  // column unknown to t21::Feld just leaves that page without its control.
  LageSeite();
  TRaster notiz = NeueSeite(QStringLiteral("Notiz"));
  Feld(notiz, "CDSHyd", "MEMO");

  GrafikSeite();
  ScriptSeite();
}

// "Lage": the street (offered from the street list and the project), ground
// level and coordinates.
void TMusterForm::LageSeite() {
  TRaster lage = NeueSeite(QStringLiteral("Lage"));
  {
    auto* l = new QLabel(QStringLiteral("Straße"));
    // The combo box is not made by Feld, so its binding is built by hand below as the Text kind.
    // InSteuerung, AusSteuerung and VorgabeSetzen check Text controls for a QComboBox for this
    // reason.
    FStrasse = new QComboBox;
    FStrasse->setEditable(true);
    FStrasse->setObjectName(QStringLiteral("CDSHyd.STRASSE"));
    // The streets offered: the program's street list, then every street an
    // element of the project lies on. A street made with "neu..." joins the
    // list, and becomes the element's street with OK (undone with that step,
    // saved with the project).
    QStringList strassen;
    const TTabelle& st = gStrassen ? *gStrassen : FDok.Tabellen().T("CDSStrassen");
    for (int z = 0; z < st.Anzahl(); ++z) strassen << Q(AlsText(st.Wert(z, "STRASSE")));
    const TM3Model& m = FDok.Model();
    for (int i = 0; i < m.Count(); ++i)
      if (const TElement* e = TM3Model::ElementOf(m.GetNode(i))) strassen << Q(e->SUM.Strasse);
    // Empty names are removed. removeDuplicates keeps the first occurrence, so the street list's
    // order comes before the project's streets.
    strassen.removeAll(QString());
    strassen.removeDuplicates();
    FStrasse->addItems(strassen);
    auto* neu = new QPushButton(QStringLiteral("neu..."));
    neu->setObjectName(QStringLiteral("NeueStrasse"));
    connect(neu, &QPushButton::clicked, this, &TMusterForm::NeueStrasse);
    lage.Gitter->addWidget(l, lage.Zeile, 0);
    lage.Gitter->addWidget(FStrasse, lage.Zeile, 1);
    lage.Gitter->addWidget(neu, lage.Zeile, 2);
    ++lage.Zeile;
    auto b = std::make_unique<TBindung>();
    b->F = *t21::Feld("CDSHyd", "STRASSE");
    b->Art = TBindung::TArt::Text;
    b->W = FStrasse;
    b->Label = l;
    FStrasse->installEventFilter(this);
    // currentTextChanged fires both for typing and for choosing an item, and also for the
    // setCurrentText calls in NeueStrasse and InSteuerung. During loading, FLaedt blocks the last
    // of these.
    connect(FStrasse, &QComboBox::currentTextChanged, this, [this, p = b.get()] { Geaendert(*p); });
    FBindungen.push_back(std::move(b));
  }
  Feld(lage, "CDSHyd", "GELAENDE");
  Feld(lage, "CDSHyd", "RW");
  Feld(lage, "CDSHyd", "HW");
}

// "Grafik": the shape's position, text position and font.
void TMusterForm::GrafikSeite() {
  TRaster grafik = NeueSeite(QStringLiteral("Grafik"));
  // These controls have no binding. accept reads them directly, and Eingabefehler checks X1 and Y1
  // separately.
  const TCadShape* s = FDok.Model().GetNodeById(FId);
  FX1 = new TZahlFeld(false);
  FX1->setObjectName(QStringLiteral("X1"));
  FY1 = new TZahlFeld(false);
  FY1->setObjectName(QStringLiteral("Y1"));
  if (s) {
    FX1->SetzeWert(s->X1);
    FY1->SetzeWert(s->Y1);
  }
  grafik.Gitter->addWidget(new QLabel(QStringLiteral("X1")), grafik.Zeile, 0);
  grafik.Gitter->addWidget(FX1, grafik.Zeile++, 1);
  grafik.Gitter->addWidget(new QLabel(QStringLiteral("Y1")), grafik.Zeile, 0);
  grafik.Gitter->addWidget(FY1, grafik.Zeile++, 1);
  auto* box = new QGroupBox(QStringLiteral("Textposition"));
  box->setObjectName(QStringLiteral("Textposition"));
  auto* bl = new QVBoxLayout(box);
  FTextPos = new QButtonGroup(box);
  const char* pos[] = {"keine (Text ausblenden)", "rechts", "unten", "links", "oben"};
  for (int i = 0; i < 5; ++i) {
    auto* rb = new QRadioButton(QString::fromUtf8(pos[i]));
    FTextPos->addButton(rb, i);
    bl->addWidget(rb);
  }
  // TextPos is stored in steps of 3, so button id = TextPos/3. For example, TextPos 6 selects id
  // 2, "unten". Anything outside 0..4 selects "keine". accept writes the id times 3 back.
  const int tp = s ? s->TextPos / 3 : 0;
  if (QAbstractButton* k = FTextPos->button(tp >= 0 && tp < 5 ? tp : 0)) k->setChecked(true);
  grafik.Gitter->addWidget(box, grafik.Zeile++, 0, 1, 3);
  auto* schrift = new QPushButton(QStringLiteral("Schriftart ..."));
  schrift->setObjectName(QStringLiteral("Schriftart"));
  grafik.Gitter->addWidget(schrift, grafik.Zeile++, 0, 1, 1, Qt::AlignLeft);
  connect(schrift, &QPushButton::clicked, this, [this] {
    const TCadShape* s = FDok.Model().GetNodeById(FId);
    // The dialog starts from a font already chosen in this session, otherwise from the shape's
    // font. The result stays in FSchrift and reaches the shape only with OK.
    TSchrift alt = FSchrift ? *FSchrift : (s ? s->Font : TSchrift{});
    QFont f(QString::fromStdString(alt.Name), alt.Size);
    f.setBold(alt.Fett);
    f.setItalic(alt.Kursiv);
    bool ok = false;
    const QFont neu = QFontDialog::getFont(&ok, f, this);
    if (!ok) return;
    alt.Name = neu.family().toStdString();
    // pointSize() is -1 for a font set in pixels, so max keeps a usable size of at least 6.
    alt.Size = std::max(6, neu.pointSize());
    alt.Fett = neu.bold();
    alt.Kursiv = neu.italic();
    alt.Unterstrichen = neu.underline();
    alt.Durchgestrichen = neu.strikeOut();
    FSchrift = alt;
  });
}

// "Script": the element's management script with its buttons and messages.
void TMusterForm::ScriptSeite() {
  TRaster script = NeueSeite(QStringLiteral("Script"));
  Feld(script, "CDSHyd", "ScriptAktiv");
  auto* zeile = new QHBoxLayout;
  for (const char* k : {"speichern", "laden", "löschen", "prüfen"}) {
    auto* b = new QPushButton(QString::fromUtf8(k));
    b->setObjectName(QString::fromUtf8(k));
    zeile->addWidget(b);
    const QString t = QString::fromUtf8(k);
    connect(b, &QPushButton::clicked, this, [this, t] {
      // The button's caption selects its action. Clearing the editor emits textChanged, which goes
      // through Geaendert and marks the script as unchecked.
      if (t == QLatin1String("speichern"))
        ScriptSpeichern();
      else if (t == QLatin1String("laden"))
        ScriptLaden();
      else if (t == QStringLiteral("löschen")) {
        if (auto* m = qobject_cast<QPlainTextEdit*>(Steuerung("CDSHyd.Script"))) m->clear();
        FScriptMeldungen->clear();
      } else {
        ScriptPruefen();
      }
    });
  }
  zeile->addStretch(1);
  script.Gitter->addLayout(zeile, script.Zeile++, 0, 1, 3);
  TBindung* text = Feld(script, "CDSHyd", "Script");
  if (text) {
    // A fixed-width font keeps script columns aligned. The memo is only adjusted if the Script
    // column exists.
    text->W->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->W->setMinimumHeight(120);
  }
  FScriptMeldungen = new QPlainTextEdit;
  FScriptMeldungen->setObjectName(QStringLiteral("ScriptMeldungen"));
  FScriptMeldungen->setReadOnly(true);
  FScriptMeldungen->setMinimumHeight(80);
  script.Gitter->addWidget(FScriptMeldungen, script.Zeile++, 0, 1, 3);
}

// ------------------------------------------------------------ values

TWert TMusterForm::Wert(const std::string& schluessel) const {
  // Keys have the form "Tabelle.Spalte", split at the first dot. A key without a binding is still
  // looked up through its field description. An unknown field or no current row gives an empty
  // TWert.
  const TBindung* b = Bindung(schluessel);
  std::optional<TFeldBeschreibung> f = b ? std::optional(b->F) : std::nullopt;
  if (!f) {
    const auto p = schluessel.find('.');
    if (p == std::string::npos) return {};
    f = t21::Feld(schluessel.substr(0, p), schluessel.substr(p + 1));
    if (!f) return {};
  }
  const int z = FeldZeile(*FDM, *f);
  if (z < 0) return {};
  return FDM->T(f->Tabelle).Wert(z, f->Spalte);
}

void TMusterForm::SetzeWert(const std::string& schluessel, const TWert& w) {
  // The value goes into the table first, then into the bound control if there is one. The old
  // FLaedt is restored rather than cleared, so a call made during Aufbauen keeps loading on. This
  // method does not recompute; StandardSetzen calls Rechnen after it.
  const auto p = schluessel.find('.');
  if (p == std::string::npos) return;
  const auto f = t21::Feld(schluessel.substr(0, p), schluessel.substr(p + 1));
  if (!f) return;
  const int z = FeldZeile(*FDM, *f);
  if (z < 0) return;
  FDM->T(f->Tabelle).Setze(z, f->Spalte, w);
  if (TBindung* b = Bindung(schluessel)) {
    const bool alt = FLaedt;
    FLaedt = true;
    InSteuerung(*b);
    FLaedt = alt;
  }
}

void TMusterForm::ZeigeWerte() {
  // Restoring the previous flag lets Aufbauen call this while FLaedt is already true.
  const bool alt = FLaedt;
  FLaedt = true;
  for (auto& b : FBindungen) InSteuerung(*b);
  FLaedt = alt;
}

void TMusterForm::InSteuerung(TBindung& b) {
  // With no current row, each control is set from an empty TWert.
  const int z = FeldZeile(*FDM, b.F);
  const TWert w = z >= 0 ? FDM->T(b.F.Tabelle).Wert(z, b.F.Spalte) : TWert{};
  switch (b.Art) {
    case TBindung::TArt::Zahl:
      static_cast<TZahlFeld*>(b.W)->SetzeWert(AlsZahl(w));
      break;
    case TBindung::TArt::Text:
      if (auto* c = qobject_cast<QComboBox*>(b.W))
        c->setCurrentText(Q(AlsText(w)));
      else
        static_cast<QLineEdit*>(b.W)->setText(Q(AlsText(w)));
      break;
    case TBindung::TArt::Memo: {
      QStringList zeilen;
      for (const std::string& s : ZeilenAus(AlsText(w))) zeilen << Q(s);
      static_cast<QPlainTextEdit*>(b.W)->setPlainText(zeilen.join(QLatin1Char('\n')));
      break;
    }
    case TBindung::TArt::Haken:
      static_cast<QCheckBox*>(b.W)->setChecked(AlsBool(w));
      break;
    case TBindung::TArt::Datum:
      static_cast<QDateEdit*>(b.W)->setDate(AlsQDate(AlsZahl(w)));
      break;
    case TBindung::TArt::Auswahl: {
      auto* c = static_cast<QComboBox*>(b.W);
      // Without Werte, the stored integer is the index. With Werte, the stored text is looked up,
      // so for example "b" in {"a","b"} gives 1. A value not found, or an out-of-range index,
      // leaves the combo box blank at -1.
      int i = b.Werte.isEmpty() ? AlsGanzzahl(w) : static_cast<int>(b.Werte.indexOf(Q(AlsText(w))));
      c->setCurrentIndex(i >= 0 && i < c->count() ? i : -1);
      break;
    }
    case TBindung::TArt::Optionen: {
      const int i = static_cast<int>(b.Werte.indexOf(Q(AlsText(w))));
      // An exclusive group does not let its checked button be unchecked directly. Exclusivity is
      // turned off briefly so that an unknown value shows no selection.
      if (QAbstractButton* k = b.Gruppe->button(i)) {
        k->setChecked(true);
      } else if (QAbstractButton* c = b.Gruppe->checkedButton()) {
        b.Gruppe->setExclusive(false);
        c->setChecked(false);
        b.Gruppe->setExclusive(true);
      }
      break;
    }
  }
}

void TMusterForm::AusSteuerung(TBindung& b) {
  // Without a current row nothing is written. The control keeps its text, but the table does not
  // change.
  const int z = FeldZeile(*FDM, b.F);
  if (z < 0) return;
  TTabelle& t = FDM->T(b.F.Tabelle);
  switch (b.Art) {
    case TBindung::TArt::Zahl: {
      auto* f = static_cast<TZahlFeld*>(b.W);
      // A text that does not parse leaves the stored value unchanged. An Integer column rounds
      // half away from zero, so 2.5 is stored as 3.
      if (const auto v = f->Wert()) {
        if (b.F.Typ == TFeldTyp::Integer)
          t.Setze(z, b.F.Spalte, static_cast<int32_t>(std::llround(*v)));
        else
          t.Setze(z, b.F.Spalte, *v);
      }
      break;
    }
    case TBindung::TArt::Text:
      if (auto* c = qobject_cast<QComboBox*>(b.W))
        t.Setze(z, b.F.Spalte, S(c->currentText()));
      else
        t.Setze(z, b.F.Spalte, S(static_cast<QLineEdit*>(b.W)->text()));
      break;
    case TBindung::TArt::Memo:
      t.Setze(z, b.F.Spalte,
              Zeilen(ZeilenAus(S(static_cast<QPlainTextEdit*>(b.W)->toPlainText()))));
      break;
    case TBindung::TArt::Haken:
      t.Setze(z, b.F.Spalte, static_cast<QCheckBox*>(b.W)->isChecked());
      break;
    case TBindung::TArt::Datum:
      t.Setze(z, b.F.Spalte, AlsTage(static_cast<QDateEdit*>(b.W)->date()));
      break;
    case TBindung::TArt::Auswahl: {
      const int i = static_cast<QComboBox*>(b.W)->currentIndex();
      // A blank combo box (index -1) writes nothing, so the stored value stays.
      if (i < 0) break;
      if (b.Werte.isEmpty())
        t.Setze(z, b.F.Spalte, static_cast<int32_t>(i));
      else
        t.Setze(z, b.F.Spalte, S(b.Werte[i]));
      break;
    }
    case TBindung::TArt::Optionen: {
      const int i = b.Gruppe->checkedId();
      // No checked button (id -1), or an id beyond Werte, writes nothing.
      if (i >= 0 && i < b.Werte.size()) t.Setze(z, b.F.Spalte, S(b.Werte[i]));
      break;
    }
  }
}

void TMusterForm::Geaendert(TBindung& b) {
  // Changes made while loading are ignored. Every real edit is written to its column and then
  // recomputes all results at once.
  if (FLaedt) return;
  AusSteuerung(b);
  // A changed script must be checked again before its tokens count.
  if (b.F.Spalte == "Script") FGeprueft = false;
  Rechnen();
}

std::vector<std::string> TMusterForm::Eingabespalten(const std::string& tabelle) {
  // Gives each input column once, in the order ElementFelder lists them. Entries with no column
  // name are skipped.
  std::vector<std::string> r;
  for (const TElementFeld& f : ElementFelder(tabelle))
    if (f.Spalte && f.Eingabe && std::find(r.begin(), r.end(), f.Spalte) == r.end())
      r.emplace_back(f.Spalte);
  return r;
}

void TMusterForm::AufVorgaben(const std::string& tabelle) {
  // Resets every input column whose field description has a default to the table's current default
  // value, refreshing each bound control without feedback, then computes once. A table with no ID
  // field, or no current row, is left alone.
  TTabelle& t = FDM->T(tabelle);
  auto f = t21::Feld(tabelle, "ID");
  if (!f) return;
  const int z = FeldZeile(*FDM, *f);
  if (z < 0) return;
  for (const std::string& s : Eingabespalten(tabelle)) {
    const auto feld = t21::Feld(tabelle, s);
    if (!feld || feld->Vorgabe.empty()) continue;
    const int i = t.Schema().Index(s);
    const TWert w = t.Vorgabewert(i);
    t.Setze(z, i, w);
    if (TBindung* b = Bindung(tabelle + "." + s)) {
      FLaedt = true;
      InSteuerung(*b);
      FLaedt = false;
    }
  }
  Rechnen();
}

// ------------------------------------------------------------ computing

void TMusterForm::Rechnen() {
  // Nothing is computed while loading or when no element type is known. The copy is filled from
  // the working tables against the model's network, the script is added, Uebernehmen runs, and
  // then Calc runs with the inflow.
  if (FLaedt || FTyp.empty()) return;
  TElement& e = *FKopie;
  FDM->GetData(e, &FDok.Model().Netz());
  // The script and its flag of every kind (the tables read them for
  // structures only).
  const int z = FDM->Aktuell;
  if (z >= 0) {
    const TTabelle& hyd = FDM->T("CDSHyd");
    e.Script = ZeilenAus(AlsText(hyd.Wert(z, "Script")));
    e.ScriptActive = AlsBool(hyd.Wert(z, "ScriptAktiv"));
  }
  Uebernehmen(e);
  const TNET& netz = Netz();
  // The network's table is set up before Calc, just as accept does for the stored element.
  if (auto* n = dynamic_cast<TNET*>(&e)) n->SetzePsiTafel(n->Spenden.GetR15());
  e.Calc(TRechnung{*FZulauf, netz});
  const double o2 = netz.cO2sat;
  ZeigeDaten(FListeZulauf, FZulauf->AB, o2);
  ZeigeDaten(FListeAblauf, e.AB, o2);
  // For a TBauwerk, the "Abschlag" list shows the sum of its KUE and BUE outflows. For any other
  // kind it shows a default, empty parameter array.
  if (const auto* b = dynamic_cast<const TBauwerk*>(&e)) {
    TParameterArray summe;
    b->KUE.AB.AddTo(summe);
    b->BUE.AB.AddTo(summe);
    ZeigeDaten(FListeAbschlag, summe, o2);
  } else {
    ZeigeDaten(FListeAbschlag, TParameterArray{}, o2);
  }
  ErgebnisseZeigen();
  // The Gerechnet callback, if set, runs after every result list is updated.
  if (Gerechnet) Gerechnet();
}

QString TMusterForm::Zahlfehler(const TBindung& b) const {
  // A number typed by the user must lie within the dialog's limits. An untouched stored value is
  // checked only against its column's own range, so a narrowed limit does not reject a value that
  // was already saved.
  auto* z = static_cast<const TZahlFeld*>(b.W);
  // The field as the dialog shows it: its label and unit; a typed value
  // within the dialog's limits, a stored one within its column's range.
  TFeldBeschreibung f = b.F;
  if (b.Label) f.Label = S(b.Label->text());
  if (b.Einheit) f.Einheit = S(b.Einheit->text());
  if (z->Bearbeitet()) {
    f.Min = b.Min;
    f.Max = b.Max;
  }
  const TZahlEingabe e = LiesFeldwert(f, S(z->text()));
  return e.Ok() ? QString() : Q(e.Meldung);
}

QString TMusterForm::Eingabefehler(QWidget** feld) const {
  // Only active number fields are checked, so values on hidden pages or in hidden fields never
  // block OK. The first error wins, and its control is returned through feld.
  for (const auto& b : FBindungen) {
    if (b->Art != TBindung::TArt::Zahl || !Aktiv(*b)) continue;
    const QString fehler = Zahlfehler(*b);
    if (fehler.isEmpty()) continue;
    if (feld) *feld = b->W;
    return fehler;
  }
  const std::pair<TZahlFeld*, const char*> lage[] = {{FX1, "X1"}, {FY1, "Y1"}};
  for (const auto& [f, name] : lage)
    if (f && !f->text().trimmed().isEmpty() && !f->Wert()) {
      if (feld) *feld = f;
      return QString::fromUtf8(name) + QStringLiteral(": ") +
             Q(LiesZahlDeutsch(S(f->text())).Meldung);
    }
  return {};
}

void TMusterForm::Ablehnen(const QString& fehler, QWidget* feld) {
  FDialoge.Beep();
  FDialoge.Meldung(this, fehler);
  if (!feld) return;
  // Switches to the tab page that holds the control, so the focus lands where the user can see it.
  // Only the page itself matches indexOf.
  for (QWidget* p = feld->parentWidget(); p; p = p->parentWidget())
    if (const int i = FSeiten->indexOf(p); i >= 0) FSeiten->setCurrentIndex(i);
  feld->setFocus();
}

void TMusterForm::accept() {
  QWidget* feld = nullptr;
  // Nothing is written if any field is wrong. The dialog stays open with the faulty control
  // focused.
  if (const QString fehler = Eingabefehler(&feld); !fehler.isEmpty()) {
    Ablehnen(fehler, feld);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  {
    // Every change below happens inside one commit named after the window title. Pushing it makes
    // the whole edit a single step in the document.
    TCommit c = FDok.Beginne(S(windowTitle()) + " bearbeiten");
    TCadShape* s = c.Aendern(FId);
    if (TElement* e = TM3Model::ElementOf(s)) {
      FDM->GetData(*e, &c.Model().Netz());
      Uebernehmen(*e);
      const TTabelle& hyd = FDM->T("CDSHyd");
      const int z = FDM->Aktuell;
      if (z >= 0) {
        e->Script = ZeilenAus(AlsText(hyd.Wert(z, "Script")));
        e->ScriptActive = AlsBool(hyd.Wert(z, "ScriptAktiv"));
      }
      // Tokens are stored only if the script was checked after its last edit. Otherwise the
      // element keeps the tokens it had.
      if (FGeprueft) e->Tokens = FTokens;
      if (auto* n = dynamic_cast<TNET*>(e)) n->SetzePsiTafel(n->Spenden.GetR15());
      // Position and caption of the shape.
      if (const auto x = FX1->Wert(); x && *x != s->X1) {
        // The shape moves by the difference, so its size is kept. For example, X1 10 → 15 with X2
        // 30 gives X2 35.
        const double d = *x - s->X1;
        s->X1 += d;
        s->X2 += d;
      }
      if (const auto y = FY1->Wert(); y && *y != s->Y1) {
        const double d = *y - s->Y1;
        s->Y1 += d;
        s->Y2 += d;
      }
      // No checked button (-1) leaves TextPos as it was. Otherwise the id is stored times 3,
      // matching the reading in GrafikSeite.
      if (FTextPos->checkedId() >= 0) s->TextPos = FTextPos->checkedId() * 3;
      if (FSchrift) s->Font = *FSchrift;
    }
    FDok.Push(c);
  }
  // The commit block has closed before the cursor is restored and the dialog is accepted.
  QApplication::restoreOverrideCursor();
  QDialog::accept();
}

// ------------------------------------------------------------ keys, hints

bool TMusterForm::eventFilter(QObject* o, QEvent* e) {
  // F4 stores the control's current value as the default, and F5 restores the standard default.
  // Both keys are consumed so the control never sees them. Focus shows the field's hint in the
  // status bar, and losing focus clears it.
  auto* w = qobject_cast<QWidget*>(o);
  if (w && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_F4) {
      VorgabeSetzen(w);
      return true;
    }
    if (k->key() == Qt::Key_F5) {
      StandardSetzen(w);
      return true;
    }
  } else if (w && e->type() == QEvent::FocusIn) {
    if (const TBindung* b = BindungVon(w)) FStatus->showMessage(Hinweis(b->F.Schluessel()));
  } else if (w && e->type() == QEvent::FocusOut) {
    FStatus->clearMessage();
  }
  return QDialog::eventFilter(o, e);
}

void TMusterForm::VorgabeSetzen(QWidget* w) {
  // Builds the default as an expression: text is quoted, so Hauptstr becomes 'Hauptstr'; check
  // boxes give TRUE or FALSE; a combo box without Werte gives its index, such as 2. Memo and date
  // fields are left unchanged. The control's value itself is not changed.
  const TBindung* b = BindungVon(w);
  if (!b) return;
  TTabelle& t = FDM->T(b->F.Tabelle);
  const int i = t.Schema().Index(b->F.Spalte);
  if (i < 0) return;
  QString a;
  switch (b->Art) {
    case TBindung::TArt::Text:
      if (auto* c = qobject_cast<QComboBox*>(b->W))
        a = QLatin1Char('\'') + c->currentText() + QLatin1Char('\'');
      else
        a = QLatin1Char('\'') + static_cast<QLineEdit*>(b->W)->text() + QLatin1Char('\'');
      break;
    case TBindung::TArt::Auswahl: {
      auto* c = static_cast<QComboBox*>(b->W);
      a = b->Werte.isEmpty()
              ? QString::number(c->currentIndex())
              : QLatin1Char('\'') + b->Werte.value(c->currentIndex()) + QLatin1Char('\'');
      break;
    }
    case TBindung::TArt::Haken:
      a = static_cast<QCheckBox*>(b->W)->isChecked() ? QStringLiteral("TRUE")
                                                     : QStringLiteral("FALSE");
      break;
    case TBindung::TArt::Optionen:
      a = QLatin1Char('\'') + b->Werte.value(b->Gruppe->checkedId()) + QLatin1Char('\'');
      break;
    case TBindung::TArt::Zahl: {
      // Only a value the field accepts becomes a default.
      if (const QString fehler = Zahlfehler(*b); !fehler.isEmpty()) {
        Ablehnen(fehler, b->W);
        return;
      }
      a = ZahlAlsVorgabe(*static_cast<TZahlFeld*>(b->W)->Wert());
      break;
    }
    default:
      return;
  }
  // The default goes into the dialog's working table and into the project's default tables.
  t.SetzeVorgabe(i, S(a));
  // The default holds for new elements of the project (and its ".DEF").
  ProjektVorgabe(b->F.Tabelle, i, S(a));
}

void TMusterForm::ProjektVorgabe(const std::string& tabelle, int spalte, const std::string& a) {
  // Applied only when the project has that table and the column index lies within it.
  TDataModule1& p = FDok.VorgabenTabellen();
  if (const auto it = p.Tabellen.find(tabelle);
      it != p.Tabellen.end() && spalte < it->second->Spalten())
    it->second->SetzeVorgabe(spalte, a);
}

void TMusterForm::StandardSetzen(QWidget* w) {
  // Looks for a standard default for this table and column. With none, nothing happens. Otherwise
  // the default is installed in both places and evaluated; a null result stops there, and any
  // other value is written into the table and the control, then recomputed.
  const TBindung* b = BindungVon(w);
  if (!b) return;
  TTabelle& t = FDM->T(b->F.Tabelle);
  const int i = t.Schema().Index(b->F.Spalte);
  if (i < 0) return;
  for (const auto& v : FDM->StandardVorgaben)
    if (v.Tabelle == b->F.Tabelle && v.Spalte == i) {
      t.SetzeVorgabe(i, v.Ausdruck);
      ProjektVorgabe(b->F.Tabelle, i, v.Ausdruck);
      const TWert wert = t.Vorgabewert(i);
      if (IstNull(wert)) return;
      SetzeWert(b->F.Schluessel(), wert);
      Rechnen();
      return;
    }
}

// ------------------------------------------------------------ street, script

void TMusterForm::NeueStrasse() {
  // The name is trimmed, and an empty answer adds nothing. The shared street list and the combo
  // box each receive the name only if it is not already there.
  QString name;
  if (!FDialoge.Eingabe(this, QStringLiteral("neue Straße"), QStringLiteral("Name ?"), name))
    return;
  name = name.trimmed();
  if (name.isEmpty()) return;
  if (gStrassen && gStrassen->Finde("STRASSE", name.toStdString()) < 0)
    gStrassen->Setze(gStrassen->Anhaengen(), "STRASSE", name.toStdString());
  if (FStrasse->findText(name) < 0) FStrasse->addItem(name);
  // Setting the text emits currentTextChanged, so the new street is stored in the working table
  // right away.
  FStrasse->setCurrentText(name);
  FStrasse->setFocus();
}

void TMusterForm::ScriptLaden() {
  // Messages from an earlier check are cleared. Setting the text emits textChanged, so a loaded
  // script counts as unchecked until it is checked again.
  const QString datei = FDialoge.DateiOeffnen(this, QStringLiteral("Script laden"),
                                              QStringLiteral("TamKor3-Script (*.T3s)"));
  if (datei.isEmpty()) return;
  QFile f(datei);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
    FDialoge.DateiFehler(this, datei, QStringLiteral("Die Datei kann nicht gelesen werden."));
    return;
  }
  auto* m = qobject_cast<QPlainTextEdit*>(Steuerung("CDSHyd.Script"));
  FScriptMeldungen->clear();
  if (m) {
    m->clear();
    m->setPlainText(QString::fromUtf8(f.readAll()));
  }
}

void TMusterForm::ScriptSpeichern() {
  const QString datei = FDialoge.DateiSpeichern(this, QStringLiteral("Script speichern"),
                                                QStringLiteral("TamKor3-Script (*.T3s)"));
  if (datei.isEmpty()) return;
  // Without a script editor, an empty text is written. On failure, fehler holds the reason shown
  // to the user.
  auto* m = qobject_cast<QPlainTextEdit*>(Steuerung("CDSHyd.Script"));
  std::string fehler;
  if (!SchreibeDateiAtomar(S(datei), m ? S(m->toPlainText()) : std::string(), fehler))
    FDialoge.DateiFehler(this, datei, Q(fehler));
}

void TMusterForm::ScriptPruefen() {
  // Prepares the editor's lines and lists any errors. Without errors, it runs the script once on
  // the working copy. If that succeeds, it times 1000 preparations and 1000 runs and lists the
  // script's variables. Only that path keeps the tokens and marks the script as checked, which
  // accept relies on.
  auto* m = qobject_cast<QPlainTextEdit*>(Steuerung("CDSHyd.Script"));
  if (!m) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FScriptMeldungen->clear();
  const std::vector<std::string> zeilen = ZeilenAus(S(m->toPlainText()));
  QStringList aus;
  try {
    script::TbbInterpreter ip;
    std::vector<std::string> tokens, fehler;
    script::TScriptCode code = ip.PrepareScript(zeilen, tokens, fehler);
    if (!fehler.empty()) {
      for (const std::string& f : fehler) aus << Q(f);
    } else {
      bool ok = true;
      try {
        ip.DoScript(*FKopie, code);
      } catch (const std::exception&) {
        ok = false;
      }
      if (!ok) {
        aus << QStringLiteral("Funktions-Name oder -Argument ungültig ");
      } else {
        // Prepare is repeated on the same lines, so the code used for the timed runs is equivalent
        // to the one that just ran.
        QElapsedTimer uhr;
        uhr.start();
        std::vector<std::string> t2, f2;
        for (int i = 0; i < 1000; ++i) {
          t2.clear();
          f2.clear();
          code = ip.PrepareScript(zeilen, t2, f2);
        }
        const qint64 vorbereiten = uhr.restart();
        try {
          // The first run already succeeded, so an exception in the timing loop only ends the loop
          // early, and the timing is still reported.
          for (int i = 0; i < 1000; ++i) ip.DoScript(*FKopie, code);
        } catch (const std::exception&) {
        }
        const qint64 ausfuehren = uhr.elapsed();
        for (const std::string& z : ip.VariablenZeilen(ip.Variables())) aus << Q(z);
        aus << QString();
        aus << QStringLiteral("1000 * PrepareScript: %1 ms;").arg(vorbereiten);
        aus << QStringLiteral("1000 * DoScript: %1 ms").arg(ausfuehren);
        // 1000 runs take ausfuehren ms, so one run takes ausfuehren/1000 ms. A year at dt = 5 min
        // has about 105000 steps, which comes to roughly ausfuehren·0.1 s. For example, 40 ms
        // gives "4,0 s".
        aus << QStringLiteral("Ausführungszeit bei dt = 5 min etwa %1 s pro Jahr")
                   .arg(QLocale().toString(ausfuehren * 0.1, 'f', 1));
        FTokens = tokens;
        FGeprueft = true;
      }
    }
  } catch (const std::exception& e) {
    // An exception thrown by preparing or creating the interpreter ends the check with its text,
    // and the script stays unchecked.
    aus << QStringLiteral("Funktions-Name oder -Argument ungültig ") << Q(e.what());
  }
  FScriptMeldungen->setPlainText(aus.join(QLatin1Char('\n')));
  QApplication::restoreOverrideCursor();
  // The script ran on the copy: compute it again from the records.
  Rechnen();
}

}  // namespace t21
