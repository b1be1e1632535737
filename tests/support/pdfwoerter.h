// The words of a PDF with their boxes, as poppler's `pdftotext -bbox-layout`
// reads them, and the pairs of words of a page whose boxes overlap: text
// printed over text. Header only; for Qt tests.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <algorithm>
#include <vector>

namespace t21::test {

struct TWort {
  QString Text;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // points
};
struct TPdfSeite {
  double Breite = 0, Hoehe = 0;
  std::vector<TWort> Woerter;
};

// The pages of the PDF with their words; empty when pdftotext fails.
inline std::vector<TPdfSeite> PdfWoerter(const QString& datei) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"),
          {QStringLiteral("-bbox-layout"), datei, QStringLiteral("-")});
  if (!p.waitForFinished(300000) || p.exitCode() != 0) return {};
  std::vector<TPdfSeite> seiten;
  QXmlStreamReader x(p.readAllStandardOutput());
  while (!x.atEnd()) {
    if (x.readNext() != QXmlStreamReader::StartElement) continue;
    const auto a = x.attributes();
    if (x.name() == QLatin1String("page")) {
      seiten.push_back({a.value("width").toDouble(), a.value("height").toDouble(), {}});
    } else if (x.name() == QLatin1String("word") && !seiten.empty()) {
      TWort w;
      w.xMin = a.value("xMin").toDouble();
      w.yMin = a.value("yMin").toDouble();
      w.xMax = a.value("xMax").toDouble();
      w.yMax = a.value("yMax").toDouble();
      w.Text = x.readElementText();
      seiten.back().Woerter.push_back(w);
    }
  }
  return seiten;
}

// The words of a page that overlap another word of it by more than
// `toleranz` points both across and down, as "Seite n: »a« über »b«".
inline QStringList Ueberlappungen(const std::vector<TPdfSeite>& seiten, double toleranz = 0.5) {
  QStringList r;
  for (size_t s = 0; s < seiten.size(); ++s) {
    std::vector<TWort> w = seiten[s].Woerter;
    std::sort(w.begin(), w.end(), [](const TWort& a, const TWort& b) { return a.xMin < b.xMin; });
    for (size_t i = 0; i < w.size(); ++i)
      for (size_t j = i + 1; j < w.size() && w[j].xMin < w[i].xMax - toleranz; ++j) {
        const double breite = std::min(w[i].xMax, w[j].xMax) - std::max(w[i].xMin, w[j].xMin);
        const double hoehe = std::min(w[i].yMax, w[j].yMax) - std::max(w[i].yMin, w[j].yMin);
        if (breite > toleranz && hoehe > toleranz)
          r << QStringLiteral("Seite %1: »%2« über »%3«").arg(s + 1).arg(w[i].Text, w[j].Text);
      }
  }
  return r;
}

}  // namespace t21::test
