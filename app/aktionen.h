// The actions of the main window as one table: each row a menu item, a
// submenu, a separator or a tool bar button with its caption, key, icon,
// hint, the rule that enables it and its handler. The menus and the tool
// bars are built from the table, in its order; the key of every action is
// in the table and nowhere else.
#pragma once

#include <QKeySequence>
#include <QString>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QToolBar;

namespace t21 {

struct TAktion {
  enum class TArt {
    Befehl,    // a command
    Schalter,  // a check item, initially on
    Werkzeug,  // a tool of the exclusive tool group (checkable)
    Menue,     // a submenu (Ort: the menu it is in, empty for the menu bar)
    Trenner,   // a separator
    Umbruch,   // the tool bar wraps: the buttons after it go to a second row
  };
  TArt Art = TArt::Befehl;
  // Where it goes: the object name of a menu (its Menue row), or "Leiste"
  // for the tool bar.
  QString Ort;
  // The object name: the handler's name ("Datei_NeuClick"), a button's
  // "Knopf_" + its name.
  QString Name;
  QString Text;
  QKeySequence Taste = {};
  // The hint (tooltip and status tip) of a button.
  QString Hinweis = {};
  // The type code whose symbol is the icon (a palette entry).
  QString Symbol = {};
  // A button that does what this action does (and takes its state at start).
  QString Wie = {};
  // Enabled: at start, and whenever the window updates its commands
  // (empty: always enabled).
  std::function<bool()> Aktiv = {};
  // The handler (for a Schalter: on every toggle, with its state).
  std::function<void()> Ausfuehren = {};
  std::function<void(bool)> Umschalten = {};
};

// What building made of a table: the actions, menus and tool bars by name.
struct TAktionen {
  std::vector<TAktion> Tabelle;
  std::map<QString, QAction*> Aktion;
  std::map<QString, QMenu*> Menue;
  std::vector<QToolBar*> Leisten;
  QActionGroup* Werkzeuge = nullptr;

  // Sets every action with a rule enabled or disabled by it.
  void Freigeben() const;
};

// Builds the menus of the window's menu bar and its tool bar (wrapping into
// a second row at an Umbruch) from the table, in its order.
void AktionenAnlegen(QMainWindow& fenster, TAktionen& a);

}  // namespace t21
