/*
 * Builds the main window's menus, submenus, tool bars and actions from the rows of a TAktionen
 * table, in table order, and records each action, menu and tool bar in the same struct by name. A
 * first pass creates everything. A second pass then wires each row with a Wie entry to the action
 * it copies, because that target may come later in the table. Freigeben later re-applies each
 * row's enabling rule to the action made for it.
 */
#include "app/aktionen.h"

#include <QAction>
#include <QActionGroup>
#include <QFont>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "app/editor/symbole.h"

namespace t21 {

namespace {

// Each tool bar is fixed in place. The second row is passed the first row's font, so both rows
// match; only the first computes the reduced size.
QToolBar* NeueLeiste(QMainWindow& f, const QString& titel, const QString& name,
                     const QFont* schrift) {
  QToolBar* b = f.addToolBar(titel);
  b->setObjectName(name);
  b->setMovable(false);
  if (schrift) {
    b->setFont(*schrift);
  } else {
    // A smaller font, so that both rows fit a window of 1100 pixels.
    QFont klein = b->font();
    klein.setPointSizeF(klein.pointSizeF() * 0.85);
    b->setFont(klein);
  }
  return b;
}

}  // namespace

// Only rows with a rule are touched, and only if an action of that name was made; rows with Wie
// but no rule keep the state they copied at start.
void TAktionen::Freigeben() const {
  for (const TAktion& z : Tabelle)
    if (z.Aktiv)
      if (auto i = Aktion.find(z.Name); i != Aktion.end()) i->second->setEnabled(z.Aktiv());
}

void AktionenAnlegen(QMainWindow& f, TAktionen& a) {
  using TArt = TAktion::TArt;
  const QString leiste = QStringLiteral("Leiste");
  QToolBar* bar = nullptr;
  a.Werkzeuge = new QActionGroup(&f);
  a.Werkzeuge->setExclusive(true);
  for (const TAktion& z : a.Tabelle) {
    // A row's Ort must name a menu from an earlier Menue row, else at() throws std::out_of_range;
    // an empty Ort or "Leiste" gives no menu.
    QMenu* menue = z.Ort.isEmpty() || z.Ort == leiste ? nullptr : a.Menue.at(z.Ort);
    // The first tool bar is made lazily, at the first row placed on it.
    if (z.Ort == leiste && !bar) {
      bar = NeueLeiste(f, QStringLiteral("Werkzeugleiste"), QStringLiteral("Werkzeugleiste"),
                       nullptr);
      a.Leisten.push_back(bar);
    }
    switch (z.Art) {
      case TArt::Trenner:
        if (menue) menue->addSeparator();
        if (z.Ort == leiste) bar->addSeparator();
        continue;
      // The new row goes under the first one because of addToolBarBreak; every later "Leiste" row
      // is added to it.
      case TArt::Umbruch:
        f.addToolBarBreak();
        bar = NeueLeiste(f, QStringLiteral("Grafik"), QStringLiteral("Werkzeugleiste2"),
                         &a.Leisten.front()->font());
        a.Leisten.push_back(bar);
        continue;
      case TArt::Menue: {
        QMenu* m = menue ? menue->addMenu(z.Text) : f.menuBar()->addMenu(z.Text);
        m->menuAction()->setObjectName(z.Name);
        // Registered by its Name, so later rows can use it as their Ort.
        a.Menue[z.Name] = m;
        continue;
      }
      default:
        break;
    }
    auto* q = new QAction(z.Text, &f);
    q->setObjectName(z.Name);
    if (!z.Taste.isEmpty()) q->setShortcut(z.Taste);
    if (!z.Hinweis.isEmpty()) {
      q->setToolTip(z.Hinweis);
      q->setStatusTip(z.Hinweis);
    }
    if (!z.Symbol.isEmpty()) {
      // A palette entry shows its kind's symbol; a button keeps the code in
      // its tooltip.
      if (const QIcon i = SymbolIcon(z.Symbol); !i.isNull()) {
        q->setIcon(i);
        if (!z.Hinweis.isEmpty()) q->setToolTip(QStringLiteral("%1 (%2)").arg(z.Hinweis, z.Symbol));
      }
    }
    if (z.Art == TArt::Schalter || z.Art == TArt::Werkzeug) {
      q->setCheckable(true);
      // A Schalter starts checked, a Werkzeug unchecked; the exclusive group then keeps at most
      // one tool checked.
      q->setChecked(z.Art == TArt::Schalter);
    }
    if (z.Art == TArt::Werkzeug) a.Werkzeuge->addAction(q);
    // The lambda drops triggered's bool, whereas Umschalten receives it, which is the new checked
    // state of a checkable action.
    if (z.Ausfuehren) QObject::connect(q, &QAction::triggered, &f, [h = z.Ausfuehren] { h(); });
    if (z.Umschalten) QObject::connect(q, &QAction::triggered, &f, z.Umschalten);
    if (z.Aktiv) q->setEnabled(z.Aktiv());
    if (menue) menue->addAction(q);
    if (z.Ort == leiste) bar->addAction(q);
    a.Aktion[z.Name] = q;
  }
  // Entries that do what another action does, once all exist.
  for (const TAktion& z : a.Tabelle) {
    // Runs after the first pass, so Wie may name a row anywhere in the table; an unknown name
    // makes at() throw.
    if (z.Wie.isEmpty()) continue;
    QAction* q = a.Aktion.at(z.Name);
    QAction* wie = a.Aktion.at(z.Wie);
    QObject::connect(q, &QAction::triggered, wie, &QAction::trigger);
    // Without a rule of its own the copy takes the target's enabled state once, here; Freigeben
    // does not update it later.
    if (!z.Aktiv) q->setEnabled(wie->isEnabled());
  }
}

}  // namespace t21
