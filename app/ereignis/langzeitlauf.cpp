/*
 * Helpers shared by the event and calibration windows. They convert between TDateTime (days as a
 * double counted from 30.12.1899 0:00) and QDateTime, fill a chart with time series and write a
 * table as tab-separated text. They also export a chart to the clipboard or a file and build the
 * chart's context menu from those exports. Time values are treated as wall-clock times with no
 * zone: they pass through UTC internally and are shown as local times on the axis.
 */
#include "app/ereignis/langzeitlauf.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QSvgGenerator>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/basis/dialoge.h"
#include "storage/export_csv.h"
#include "storage/mgl.h"
#include "storage/tabelle.h"

namespace t21 {

// The whole part counts days and the fraction is the time of day, rounded to milliseconds. For
// example, 1.5 gives 129600000 ms, which is noon on the day after the zero point.
QDateTime AlsDatumZeit(TDateTime t) {
  static const QDateTime null(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
  return null.addMSecs(static_cast<qint64>(std::llround(t * 86400000.0)));
}

TDateTime AusDatumZeit(const QDateTime& d) {
  static const QDateTime null(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
  // The date and time of d are taken as UTC, which drops d's zone. So a wall-clock 12:00 on the
  // day after the zero point gives 1.5 wherever the program runs.
  return static_cast<double>(null.msecsTo(QDateTime(d.date(), d.time(), Qt::UTC))) / 86400000.0;
}

QString ZeitText(TDateTime t, bool sekunden) {
  return AlsDatumZeit(t).toString(sekunden ? QStringLiteral("dd.MM.yyyy hh:mm:ss")
                                           : QStringLiteral("dd.MM.yyyy hh:mm"));
}

qreal Zeitachsenwert(TDateTime t) {
  // The axis shows its values in local time: the same wall-clock time there.
  const QDateTime u = AlsDatumZeit(t);
  // AlsDatumZeit yields UTC. Reading the same date and time as local makes the axis show the clock
  // time that was stored.
  return static_cast<qreal>(QDateTime(u.date(), u.time()).toMSecsSinceEpoch());
}

// The last horizontal and last vertical axes are reused when they have the right types, so
// repeated calls do not pile up axes. removeAllSeries deletes the old lines.
void ZeitreihenZeigen(QChart& c, const QString& titel, const std::vector<TZeitreihe>& reihen) {
  QDateTimeAxis* x = nullptr;
  QValueAxis* y = nullptr;
  for (QAbstractAxis* a : c.axes(Qt::Horizontal)) x = qobject_cast<QDateTimeAxis*>(a);
  for (QAbstractAxis* a : c.axes(Qt::Vertical)) y = qobject_cast<QValueAxis*>(a);
  c.removeAllSeries();
  c.setLocalizeNumbers(true);
  c.setLocale(QLocale(QLocale::German, QLocale::Germany));
  if (!x) {
    x = new QDateTimeAxis;
    x->setFormat(QStringLiteral("dd.MM.yy hh:mm"));
    x->setTickCount(7);
    c.addAxis(x, Qt::AlignBottom);
  }
  if (!y) {
    y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%.4g"));
    c.addAxis(y, Qt::AlignLeft);
  }
  c.setTitle(titel);
  double xmin = std::numeric_limits<double>::max(), xmax = -xmin;
  // The value range starts at 0 on both ends, so the axis always includes zero. For example,
  // values 2 to 10 give 0 to 10.4 before nice numbers are applied.
  double ymin = 0, ymax = 0;
  bool punkte = false;
  for (const TZeitreihe& r : reihen) {
    auto* s = new QLineSeries;
    s->setName(r.Titel.toHtmlEscaped());
    QList<QPointF> p;
    p.reserve(static_cast<qsizetype>(r.Zeit.size()));
    // Points are paired only up to the shorter of the two vectors. Non-finite values are skipped
    // without breaking the line.
    for (size_t i = 0; i < r.Zeit.size() && i < r.Wert.size(); ++i) {
      if (!std::isfinite(r.Wert[i])) continue;
      const qreal t = Zeitachsenwert(r.Zeit[i]);
      p.append(QPointF(t, r.Wert[i]));
      xmin = std::min(xmin, t);
      xmax = std::max(xmax, t);
      ymin = std::min(ymin, r.Wert[i]);
      ymax = std::max(ymax, r.Wert[i]);
      punkte = true;
    }
    s->replace(p);
    c.addSeries(s);
    s->attachAxis(x);
    s->attachAxis(y);
    s->setVisible(!p.isEmpty());
    for (QLegendMarker* m : c.legend()->markers(s))
      m->setVisible(!r.Titel.isEmpty() && !p.isEmpty());
  }
  if (punkte) {
    // A single time point would give an empty range, so one hour is added. In the same way,
    // all-zero values give the range 0 to 1.05.
    if (xmax <= xmin) xmax = xmin + 3600000.0;
    x->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(xmin)),
                QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(xmax)));
    if (ymax <= ymin) ymax = ymin + 1;
    y->setRange(ymin, ymax + (ymax - ymin) * 0.05);
    y->applyNiceNumbers();
  } else {
    // With no point at all, a placeholder range is shown: the last day and 0 to 1.
    x->setRange(QDateTime::currentDateTime().addDays(-1), QDateTime::currentDateTime());
    y->setRange(0, 1);
  }
  c.legend()->setVisible(true);
  c.legend()->setAlignment(Qt::AlignBottom);
}

std::string TabellenTextMitZeit(const TTabelle& t, const TZahlenformat& f) {
  const TSchema& s = t.Schema();
  std::string r;
  for (int i = 0; i < t.Spalten(); ++i) {
    if (i) r += '\t';
    r += s.Felder[static_cast<size_t>(i)].Label;
  }
  r += "\r\n";
  for (int z = 0; z < t.Anzahl(); ++z) {
    for (int i = 0; i < t.Spalten(); ++i) {
      if (i) r += '\t';
      const TWert& w = t.Wert(z, i);
      // A null value leaves the field empty, but its tab has already been written, so the columns
      // stay aligned.
      if (IstNull(w)) continue;
      switch (s.Felder[static_cast<size_t>(i)].Typ) {
        case TFeldTyp::Date: {
          // "dd.mm.yyyy hh:mm", with the seconds only where they count.
          std::string zeit = MGLZeit(AlsZahl(w), f);
          // For example, a time ending in "10:30:00" is written as "10:30", while "10:30:15" keeps
          // its seconds.
          if (zeit.size() > 3 && zeit.compare(zeit.size() - 3, 3, ":00") == 0)
            zeit.resize(zeit.size() - 3);
          r += zeit;
          break;
        }
        case TFeldTyp::Float:
          r += CSVZahl(AlsZahl(w), f);
          break;
        default: {
          std::string x = AlsText(w);
          // Tabs and line breaks inside text would split fields or rows, so they become spaces.
          for (char& c : x)
            if (c == '\t' || c == '\r' || c == '\n') c = ' ';
          r += x;
        }
      }
    }
    r += "\r\n";
  }
  return r;
}

namespace {

// The view is rendered into an in-memory SVG of the view's current size.
QByteArray Svg(QChartView& v) {
  QByteArray daten;
  QBuffer puffer(&daten);
  puffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&puffer);
  svg.setSize(v.size());
  svg.setViewBox(QRect(QPoint(0, 0), v.size()));
  svg.setTitle(v.chart()->title());
  QPainter p(&svg);
  v.render(&p);
  p.end();
  return daten;
}

}  // namespace

void DiagrammAlsBitmap(QChartView& v) {
  QApplication::clipboard()->setPixmap(v.grab());
}

// The returned object belongs to the caller until it is handed to the clipboard, which takes it in
// DiagrammAlsMetafile.
QMimeData* DiagrammMimeDaten(QChartView& v) {
  auto* m = new QMimeData;
  m->setData(QStringLiteral("image/svg+xml"), Svg(v));
  m->setImageData(v.grab().toImage());
  return m;
}

void DiagrammAlsMetafile(QChartView& v) {
  QApplication::clipboard()->setMimeData(DiagrammMimeDaten(v));
}

bool DiagrammSpeichern(QChartView& v, const QString& datei, QString& fehler) {
  // The extension check ignores case: ".svg" and ".Svg" both count as SVG.
  const QString e = QFileInfo(datei).suffix().toUpper();
  bool ok = false;
  if (e == QLatin1String("SVG")) {
    QSvgGenerator svg;
    svg.setFileName(datei);
    svg.setSize(v.size());
    svg.setViewBox(QRect(QPoint(0, 0), v.size()));
    svg.setTitle(v.chart()->title());
    QPainter p;
    if (p.begin(&svg)) {
      v.render(&p);
      // Success also requires the file to exist after painting, not only a clean end of the
      // painter.
      ok = p.end() && QFileInfo::exists(datei);
    }
  } else if (e == QLatin1String("BMP") || e == QLatin1String("PNG")) {
    ok = v.grab().save(datei, e.toLatin1().constData());
  } else {
    // This returns directly, so an unknown extension keeps its own message instead of the
    // write-failure text.
    fehler = QStringLiteral("Ungültiges Dateiformat");
    return false;
  }
  if (!ok) fehler = QStringLiteral("Die Datei %1 kann nicht geschrieben werden").arg(datei);
  return ok;
}

QMenu* DiagrammKontextmenue(QChartView& v, TDialoge& dialoge, QWidget* fenster) {
  // The menu is a child of the view and is deleted with it. Each connection uses the view as its
  // context, so it ends when the view goes. dialoge is captured by reference and must outlive the
  // view.
  auto* m = new QMenu(&v);
  m->setObjectName(QStringLiteral("DiagrammMenue"));
  QChartView* ansicht = &v;
  auto neu = [m](const char* name, const char* text) {
    QAction* a = m->addAction(QString::fromUtf8(text));
    a->setObjectName(QString::fromUtf8(name));
    return a;
  };
  QObject::connect(neu("DiagrammBitmap", "Als Bitmap in Zwischenablage exportieren"),
                   &QAction::triggered, ansicht, [ansicht] { DiagrammAlsBitmap(*ansicht); });
  QObject::connect(neu("DiagrammMetafile", "Als Metafile in Zwischenablage exportieren"),
                   &QAction::triggered, ansicht, [ansicht] { DiagrammAlsMetafile(*ansicht); });
  QObject::connect(
      neu("DiagrammSpeichern", "Speichern..."), &QAction::triggered, ansicht,
      [ansicht, &dialoge, fenster] {
        const QString d = dialoge.DateiSpeichern(
            fenster, QStringLiteral("Diagramm speichern"),
            QStringLiteral(
                "Skalierbare Vektorgrafik  (*.SVG);;Bitmap  (*.BMP);;PNG-Bild  (*.PNG)"));
        if (d.isEmpty()) return;
        QString fehler;
        if (!DiagrammSpeichern(*ansicht, d, fehler)) dialoge.DateiFehler(fenster, d, fehler);
      });
  v.setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(&v, &QWidget::customContextMenuRequested, m,
                   [m, ansicht](const QPoint& p) { m->popup(ansicht->mapToGlobal(p)); });
  return m;
}

}  // namespace t21
