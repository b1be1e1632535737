// t21 element: edits of a project file without the window, each the commit
// the editor or the element dialog makes, saved as the program saves.
//
//   t21 element neu PROJEKT.T21 --typ KEM --name NAME [--x X --y Y] [--nach ZIEL]
//   t21 element setze PROJEKT.T21 --element NAME --feld SPALTE --wert WERT
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "document/elementeingabe.h"

namespace CLI {
class App;
}

namespace t21 {

// Opens the project, makes the edit and saves it (project file and side
// files, each written to a temporary file and renamed). 0 when saved; 2
// when the project cannot be opened or saved or the edit is refused (the
// German message on err; the files stay as they were).
int ElementNeuBefehl(const std::string& projekt, const TNeuesElement& n, std::ostream& err);
int ElementSetzenBefehl(const std::string& projekt, const std::string& element,
                        const std::string& feld, const std::string& wert, std::ostream& err);

// The subcommand "element" with "neu" and "setze" on app.
class TElementBefehle {
 public:
  explicit TElementBefehle(CLI::App& app);
  // True when the command line chose one of them.
  bool Gewaehlt() const;
  int Ausfuehren(std::ostream& err) const;

 private:
  CLI::App* FNeu = nullptr;
  CLI::App* FSetze = nullptr;
  std::string FProjekt;
  TNeuesElement FNeues;
  std::string FX, FY;
  std::string FElement, FFeld, FWert;
};

}  // namespace t21
