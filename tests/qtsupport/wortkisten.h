// The words of a PDF's pages with their boxes, as poppler's
// `pdftotext -bbox-layout` reads them, and the pairs of words of a page that
// overlap: text printed over text. For the report tests.
#pragma once

#include <QProcess>
#include <QRectF>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <algorithm>
#include <vector>

namespace t21::test {

struct TWort {
  QString Text;
  QRectF Kiste;  // points, from the page's top left
};

// The words of every page; empty with `fehler` set when pdftotext is
// missing or fails.
inline std::vector<std::vector<TWort>> Wortkisten(const QString& pdf, QString& fehler) {
  std::vector<std::vector<TWort>> seiten;
  const QString programm = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (programm.isEmpty()) {
    fehler = QStringLiteral("pdftotext fehlt (poppler-utils)");
    return seiten;
  }
  QProcess p;
  p.start(programm, {QStringLiteral("-bbox-layout"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(120000) || p.exitCode() != 0) {
    fehler = QStringLiteral("pdftotext: ") + QString::fromUtf8(p.readAllStandardError());
    return seiten;
  }
  QXmlStreamReader x(p.readAllStandardOutput());
  while (!x.atEnd()) {
    if (x.readNext() != QXmlStreamReader::StartElement) continue;
    if (x.name() == QStringLiteral("page")) {
      seiten.emplace_back();
    } else if (x.name() == QStringLiteral("word") && !seiten.empty()) {
      const auto a = x.attributes();
      auto z = [&](const char* n) { return a.value(QLatin1String(n)).toDouble(); };
      const QRectF kiste(QPointF(z("xMin"), z("yMin")), QPointF(z("xMax"), z("yMax")));
      seiten.back().push_back({x.readElementText(), kiste});
    }
  }
  if (x.hasError()) fehler = QStringLiteral("pdftotext: ") + x.errorString();
  return seiten;
}

struct TUeberlappung {
  int Seite;  // 1-based
  TWort A, B;
  QString Text() const {
    auto k = [](const QRectF& r) {
      return QStringLiteral("(%1, %2 – %3, %4)")
          .arg(r.left(), 0, 'f', 1)
          .arg(r.top(), 0, 'f', 1)
          .arg(r.right(), 0, 'f', 1)
          .arg(r.bottom(), 0, 'f', 1);
    };
    return QStringLiteral("Seite %1: \"%2\" %3 überdeckt \"%4\" %5")
        .arg(Seite)
        .arg(A.Text, k(A.Kiste), B.Text, k(B.Kiste));
  }
};

// The pairs of words of a page whose boxes overlap: by more than 0.3 points
// across and by more than a third of the lower word's height down (the
// boxes of the lines of one text column touch, they do not overlap).
inline std::vector<TUeberlappung> Ueberlappungen(const std::vector<std::vector<TWort>>& seiten) {
  std::vector<TUeberlappung> u;
  for (size_t s = 0; s < seiten.size(); ++s) {
    std::vector<TWort> w = seiten[s];
    std::sort(w.begin(), w.end(),
              [](const TWort& a, const TWort& b) { return a.Kiste.left() < b.Kiste.left(); });
    for (size_t i = 0; i < w.size(); ++i)
      for (size_t j = i + 1; j < w.size() && w[j].Kiste.left() < w[i].Kiste.right(); ++j) {
        const QRectF r = w[i].Kiste.intersected(w[j].Kiste);
        const double h = std::min(w[i].Kiste.height(), w[j].Kiste.height());
        if (r.width() > 0.3 && r.height() > h / 3) u.push_back({int(s) + 1, w[i], w[j]});
      }
  }
  return u;
}

// The overlaps as lines of text, at most `hoechstens` of them.
inline QString Beschreibe(const std::vector<TUeberlappung>& u, int hoechstens = 20) {
  QStringList z;
  for (size_t i = 0; i < u.size() && int(i) < hoechstens; ++i) z << u[i].Text();
  if (int(u.size()) > hoechstens)
    z << QStringLiteral("… und %1 weitere").arg(u.size() - hoechstens);
  return z.join(QLatin1Char('\n'));
}

}  // namespace t21::test
