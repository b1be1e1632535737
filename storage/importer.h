// The formats a project can be opened from, each with its importer: the
// project file ".T21" and the two older project folders ".MOD" and ".TRE".
// A further format is one more entry in the list. An importer reads; it
// never writes a file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/network.h"
#include "storage/altprojekt.h"
#include "storage/projekttabellen.h"

namespace t21 {

// What an importer made of a file.
struct TImport {
  bool Ok = false;
  std::string Fehler;                  // why it was not opened
  std::vector<std::string> Protokoll;  // the load report ("Fehlermeldung")
  std::string Meldung;                 // a message after the load
  // The project is new in this form: it is no project file yet, so it
  // counts as changed until it is saved as one.
  bool Umgewandelt = false;
};

struct TImporter {
  std::string Endung;  // ".T21" (compared in any case)
  std::string Filter;  // its entry in the file dialog
  // Replaces the content of m by the project of datei; the project's side
  // files (defaults, print list, hydrographs) go into dm's defaults and m.
  // The model is what a project file of it gives when it is read.
  std::function<TImport(TM3Model& m, TDataModule1& dm, const std::string& datei,
                        const TOeffnenOptionen& o)>
      Lesen;
};

// Every importer, in the order of the file dialog.
const std::vector<TImporter>& Importer();
// The importer of a file by its extension; null when there is none.
const TImporter* ImporterFuer(const std::string& datei);
// The file dialog's filter: every importer's entry, separated by ";;".
std::string ImportFilter();

}  // namespace t21
