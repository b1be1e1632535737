/*
 * Runs the commands that exchange data with GIS files and databases. Each command checks its
 * input, loads what it needs and passes it to a writer or importer. Failures are printed with the
 * "t21: " prefix and return 2. The GeoPackage export and the results database open the project
 * through ProjektFuerBefehlOeffnen by way of Oeffnen, which keeps only the model. The catchment
 * import instead opens the project file as a TDokument, imports into it and saves it only after
 * the import succeeded.
 */
#include "cli/gis.h"

#include <sys/stat.h>

#include <filesystem>

#include "austausch/netz_export.h"
#include "austausch/sqlite_ergebnisse.h"
#include "cli/exportieren.h"
#include "storage/altprojekt.h"

namespace t21 {

namespace {

namespace fs = std::filesystem;

bool Oeffnen(TM3Model& m, const std::string& projekt, std::ostream& err) {
  TDataModule1 tabellen;
  TOeffnenErgebnis e;
  return ProjektFuerBefehlOeffnen(m, tabellen, projekt, e, err);
}

}  // namespace

int GeoPackageExportieren(const std::string& projekt, const std::string& gpkg,
                          const std::string& ergebnisse, int epsg, std::ostream& err) {
  std::string fehler;
  // The EPSG code is checked before the project is loaded, so a bad --epsg fails without reading
  // the project.
  if (!PruefeEpsg(epsg, fehler)) {
    err << "t21: " << fehler << "\n";
    return 2;
  }
  TM3Model m;
  if (!Oeffnen(m, projekt, err)) return 2;
  if (!SchreibeNetzGeoPackage(m, ergebnisse, epsg, gpkg, fehler)) {
    err << "t21: " << fehler << "\n";
    return 2;
  }
  err << "t21: GeoPackage geschrieben: " << gpkg << " (EPSG " << epsg << ")\n";
  return 0;
}

int GebieteImportBefehl(const std::string& projekt, const TGebieteImport& o, std::ostream& out,
                        std::ostream& err) {
  // Only a name that has an extension and that ProjektVersion rates 3 passes; a bare name already
  // fails the first test.
  if (OhneEndung(projekt) == projekt || ProjektVersion(projekt) != 3) {
    err << "t21: " << projekt << ": Einzugsgebiete lassen sich nur in eine Projektdatei (.T21) "
        << "importieren\n";
    return 2;
  }
  TLadeErgebnis e;
  auto d = TDokument::Oeffnen(OhneEndung(projekt), e);
  if (!d) {
    err << "t21: " << e.Fehler << "\n";
    return 2;
  }
  TImportBericht bericht;
  std::string fehler;
  if (!GebieteImportieren(*d, o, bericht, fehler)) {
    // The report lines gathered up to the failure are printed before the error, so they are not
    // lost.
    for (const std::string& z : bericht.Zeilen) out << z << "\n";
    err << "t21: " << fehler << "\n";
    return 2;
  }
  for (const std::string& z : bericht.Zeilen) out << z << "\n";
  // Saving happens only after a successful import, so a failed import leaves the file as it was.
  if (!d->Speichern(fehler)) {
    err << "t21: " << fehler << "\n";
    return 2;
  }
  err << "t21: " << bericht.Neu.size() << " Einzugsgebiet(e) importiert, " << projekt
      << " gespeichert\n";
  return 0;
}

int ErgebnisseAlsDatenbank(const std::string& ergebnisse, const std::string& projekt,
                           const std::string& datei, std::ostream& err) {
  TDataModule2 dm;
  std::vector<std::string> meldungen;
  if (!dm.Laden(ergebnisse, meldungen)) {
    for (const std::string& z : meldungen) err << "t21: " << z << "\n";
    return 2;
  }
  TM3Model m;
  if (!projekt.empty() && !Oeffnen(m, projekt, err)) return 2;
  // The run is as old as its stored report.
  std::string zeitpunkt;
  struct stat st {};
  // When stat fails, zeitpunkt stays empty.
  if (::stat(ergebnisse.c_str(), &st) == 0) zeitpunkt = ZeitpunktIso(st.st_mtime);
  // The database name is the project's file name without extension or, without a project, the file
  // name of the base that LadeBasis derives from the results file.
  const std::string name = projekt.empty()
                               ? fs::path(TDataModule2::LadeBasis(ergebnisse)).filename().string()
                               : fs::path(OhneEndung(projekt)).filename().string();
  std::string fehler;
  if (!SchreibeErgebnisDatenbank(dm, projekt.empty() ? nullptr : &m, name, zeitpunkt, datei,
                                 fehler)) {
    err << "t21: " << fehler << "\n";
    return 2;
  }
  err << "t21: Ergebnisdatenbank geschrieben: " << datei << "\n";
  return 0;
}

}  // namespace t21
