#include "storage/importer.h"

#include <cctype>
#include <filesystem>

#include "storage/projektdatei.h"
#include "storage/tabelle.h"

namespace t21 {

namespace {

TImport ProjektdateiLesen(TM3Model& m, TDataModule1& dm, const std::string& datei,
                          const TOeffnenOptionen&) {
  const TLadeErgebnis l = A3_Laden(m, OhneEndung(datei), &dm);
  TImport i;
  i.Ok = l.Ok;
  i.Fehler = l.Fehler;
  i.Protokoll = l.Hinweise;
  i.Meldung = l.Meldung;
  return i;
}

// An older project folder: read and repaired by the loader of older
// projects, then taken over through its packet, so that the project is
// exactly what its project file will give.
TImport AltprojektLesen(TM3Model& m, TDataModule1& dm, const std::string& datei,
                        const TOeffnenOptionen& o) {
  TM3Model alt;
  TOeffnenErgebnis e = ProjektOeffnen(alt, dm, datei, o);
  TImport i;
  i.Protokoll = std::move(e.Fehlerprotokoll);
  if (!e.Ok) {
    i.Fehler = e.Meldung;
    return i;
  }
  const TLadeErgebnis l = ModellAusPaket(m, *ModellAlsPaket(alt), OhneEndung(datei), &dm);
  if (!l.Ok) {
    i.Fehler = l.Fehler;
    return i;
  }
  // The print list read from the folder is kept (the packet has none).
  m.PrintList = alt.PrintList;
  i.Ok = i.Umgewandelt = true;
  return i;
}

std::string Gross(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

const std::vector<TImporter>& Importer() {
  static const std::vector<TImporter> liste = {
      {".T21", "TamKor21-Datei  (*.T21)", ProjektdateiLesen},
      {".MOD", "TamKor 2 - Datei     (*.MOD)", AltprojektLesen},
      {".TRE", "TamKor 1 - Datei     (*.TRE)", AltprojektLesen},
  };
  return liste;
}

const TImporter* ImporterFuer(const std::string& datei) {
  const std::string endung = Gross(std::filesystem::path(datei).extension().string());
  for (const TImporter& i : Importer())
    if (i.Endung == endung) return &i;
  return nullptr;
}

std::string ImportFilter() {
  std::string f;
  for (const TImporter& i : Importer()) f += (f.empty() ? "" : ";;") + i.Filter;
  return f;
}

}  // namespace t21
