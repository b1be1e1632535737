// t21-bild: a picture of a project's drawing (SVG, PDF, PNG or BMP),
// headless. `t21 bild` hands its arguments on to this program.
#include <CLI/CLI.hpp>
#include <QGuiApplication>
#include <filesystem>
#include <iostream>

#include "painting/bildexport.h"
#include "storage/projektdatei.h"
#include "storage/tabelle.h"
#include "tools/deutsch.h"
#include "tools/weiterreichen.h"

using namespace t21;

// The exit code is 2 for a bad command line, a failed load, an invalid scale or a failed write,
// and 0 once the picture is written.
int main(int argc, char** argv) {
  CLI::App app{"Schreibt die Zeichnung eines Projekts als Bild (SVG, PDF, PNG oder BMP)",
               "t21 bild"};
  DeutscheHilfe(app);
  std::string projekt, ziel;
  double zoom = 0;
  app.add_option("projekt", projekt, "Projektdatei (.T21)")->required();
  app.add_option("-o,--out", ziel, "Zieldatei (.svg, .pdf, .png oder .bmp)")->required();
  app.add_option("--zoom", zoom,
                 "Maßstab der Zeichnung (Bildpunkte je Zeicheneinheit, "
                 "Vorgabe 0,9)")
      ->check(CLI::PositiveNumber);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "t21: " << DeutscheFehlermeldung(e) << "\n";
    return 2;
  }
  LaufzeitordnerVorbereiten();
  // Pictures render without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt sees only the program name, so the options parsed above never reach it.
  int qargc = 1;
  QGuiApplication qapp(qargc, argv);

  std::string basis = projekt;
  const std::string endung = std::filesystem::path(projekt).extension().string();
  // A .T21 or .t21 ending is removed before loading; any other name is passed on as given.
  if (endung == ".T21" || endung == ".t21") basis = OhneEndung(projekt);
  TM3Model m;
  const TLadeErgebnis e = A3_Laden(m, basis);
  if (!e.Ok) {
    std::cerr << "t21: " << e.Fehler << "\n";
    return 2;
  }
  TCadView view;
  // A zoom of 0 (no option given) keeps the view's own scale; SetZoom may still reject a positive
  // value.
  if (zoom > 0 && !view.SetZoom(zoom)) {
    std::cerr << "t21: ungültiger Maßstab\n";
    return 2;
  }
  QString fehler;
  if (!SpeichereBild(m, view, QString::fromStdString(ziel), fehler)) {
    std::cerr << "t21: " << fehler.toStdString() << "\n";
    return 2;
  }
  std::cerr << "t21: Bild geschrieben: " << ziel << "\n";
  return 0;
}
