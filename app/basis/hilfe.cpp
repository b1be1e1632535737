#include "app/basis/hilfe.h"

#include <QFile>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

namespace t21 {

QString HilfeSeite(const QString& kontext) {
  const QString pfad = QStringLiteral(":/t21/hilfe/%1.html").arg(kontext);
  return QFile::exists(pfad) ? pfad : QString();
}

QWidget* ZeigeHilfe(QWidget* eltern, const QString& kontext) {
  static QPointer<QTextBrowser> fenster;
  // A window of its own that belongs to the asking window: it stays above
  // it and takes input while that window is modal.
  QWidget* oben = eltern ? eltern->window() : nullptr;
  if (!fenster) {
    fenster = new QTextBrowser(oben);
    fenster->setWindowFlag(Qt::Window);
    fenster->setAttribute(Qt::WA_DeleteOnClose);
    fenster->setWindowTitle(QStringLiteral("Hilfe"));
    fenster->resize(620, 520);
  } else if (fenster->parentWidget() != oben) {
    fenster->setParent(oben, Qt::Window);
  }
  QString seite = HilfeSeite(kontext);
  if (seite.isEmpty()) seite = HilfeSeite(QStringLiteral("hauptfenster"));
  fenster->setSource(QUrl(QStringLiteral("qrc") + seite));
  fenster->show();
  fenster->raise();
  fenster->activateWindow();
  return fenster;
}

}  // namespace t21
