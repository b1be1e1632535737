// What the tests of the exchange share: a temporary folder, the example
// project opened with its rain series, and running a command-line tool.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/exportieren.h"
#include "model/regen.h"

namespace t21::test {

namespace fs = std::filesystem;

inline const fs::path kBeispiel = fs::path(T21_QUELLE) / "beispiel" / "Beispiel.T21";

struct TOrdner {
  fs::path Pfad;
  explicit TOrdner(const std::string& name)
      : Pfad(fs::temp_directory_path() / (name + std::to_string(::getpid()))) {
    fs::remove_all(Pfad);
    fs::create_directories(Pfad);
  }
  ~TOrdner() { fs::remove_all(Pfad); }
  std::string operator/(const std::string& datei) const { return (Pfad / datei).string(); }
};

// The example project, its rain series found beside it.
inline bool BeispielOeffnen(TM3Model& m) {
  TDataModule1 tabellen;
  TOeffnenErgebnis e;
  std::ostringstream err;
  if (!ProjektFuerBefehlOeffnen(m, tabellen, kBeispiel.string(), e, err)) return false;
  for (int i = 0; i < m.Count(); ++i)
    if (auto* r = dynamic_cast<TREG*>(TM3Model::ElementOf(m.GetNode(i))))
      r->FileName = (kBeispiel.parent_path() / r->FileName).string();
  return true;
}

// Runs a shell command; its standard output, and its exit code in code.
inline std::string Ausfuehren(const std::string& befehl, int& code) {
  std::string r;
  FILE* p = ::popen((befehl + " 2>&1").c_str(), "r");
  if (!p) {
    code = -1;
    return r;
  }
  char puffer[4096];
  size_t n;
  while ((n = std::fread(puffer, 1, sizeof puffer, p)) > 0) r.append(puffer, n);
  const int s = ::pclose(p);
  code = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  return r;
}

inline std::string Zitiert(const std::string& s) {
  std::string r = "'";
  for (char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

}  // namespace t21::test
