// What the event and calibration windows share: the last finished long run
// of a project as the windows use it, the short run as a job on a copy of
// the project, and the charts over time with their copy and save.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/auftrag.h"
#include "document/letzter_lauf.h"
#include "model/datum.h"
#include "model/network.h"
#include "model/simulation.h"
#include "simulation/lauf.h"

class QChart;
class QChartView;
class QMenu;
class QMimeData;
class QWidget;

namespace t21 {

class TDialoge;
class TDokument;
class TTabelle;
struct TZahlenformat;

// Where a window finds its project's last finished long run; null when
// there is none.
using TLaufQuelle = std::function<std::shared_ptr<const TLangzeitlauf>()>;

// Starts a short run as a job (document/auftrag.h) on a copy of the
// project: the copy is made now, the work runs on a worker thread, and
// fertig gets the result on the thread of empfaenger (not at all when
// empfaenger is gone). The job lives in auftrag until then, so a window's
// "running" is auftrag != nullptr, and destroying the window waits for the
// work.
template <class T>
void StarteKurzlauf(std::unique_ptr<TAuftrag<T>>& auftrag, QObject* empfaenger, const TDokument& d,
                    std::function<T(TM3Model&)> arbeit, std::function<void(T)> fertig) {
  auftrag = std::make_unique<TAuftrag<T>>(d);
  TAuftrag<T>* a = auftrag.get();
  a->BeiEnde = [a, &auftrag, empfaenger, fertig = std::move(fertig)] {
    QMetaObject::invokeMethod(
        empfaenger,
        [a, &auftrag, fertig] {
          if (auftrag.get() != a) return;
          T e = std::move(auftrag->Warte().Resultat);
          auftrag.reset();
          fertig(std::move(e));
        },
        Qt::QueuedConnection);
  };
  a->Starte([arbeit = std::move(arbeit)](TM3Model& kopie, TAuftrag<T>&) { return arbeit(kopie); });
}

// A time as the charts and tables show it (wall-clock time, no zone).
QDateTime AlsDatumZeit(TDateTime t);
// The wall-clock time of d as a date-time value.
TDateTime AusDatumZeit(const QDateTime& d);
QString ZeitText(TDateTime t, bool sekunden);

// One line of a chart over time.
struct TZeitreihe {
  QString Titel;  // empty: not in the legend
  std::vector<TDateTime> Zeit;
  std::vector<double> Wert;
};
// Fills the chart: a date-time axis below, a value axis in German numbers
// at the left, one line per series (series without points hidden).
void ZeitreihenZeigen(QChart& c, const QString& titel, const std::vector<TZeitreihe>& reihen);
// The x value of a time on the date-time axis.
qreal Zeitachsenwert(TDateTime t);

// A table as tab-separated text: the labels, then one line per row (times
// as date and hh:mm:ss, numbers in full with the decimal separator of f,
// null as nothing), lines separated by CR LF.
std::string TabellenTextMitZeit(const TTabelle& t, const TZahlenformat& f);

// The chart as a picture on the clipboard: a bitmap, or a vector picture
// (SVG, with the bitmap beside it for programs that read no SVG).
void DiagrammAlsBitmap(QChartView& v);
void DiagrammAlsMetafile(QChartView& v);
// The same pictures as clipboard data, for a caller that adds more.
QMimeData* DiagrammMimeDaten(QChartView& v);
// Writes the chart by the file's extension: ".SVG" (vector), ".BMP" or
// ".PNG"; any other extension gives "Ungültiges Dateiformat".
bool DiagrammSpeichern(QChartView& v, const QString& datei, QString& fehler);
// The chart's context menu: "Als Bitmap in Zwischenablage exportieren",
// "Als Metafile in Zwischenablage exportieren", "Speichern...". Shown on
// a right click into the chart; its actions carry the object names
// "DiagrammBitmap", "DiagrammMetafile", "DiagrammSpeichern".
QMenu* DiagrammKontextmenue(QChartView& v, TDialoge& dialoge, QWidget* fenster);

}  // namespace t21
