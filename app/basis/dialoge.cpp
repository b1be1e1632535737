/*
 * Implements the dialog layer: the shared folder logic of TDialoge and TQtDialoge, which shows
 * real Qt boxes titled with the program's name. Every file choice goes through DateiDialog, Qt's
 * non-native dialog with German dates and sizes. Datei records the chosen folder via Gewaehlt, so
 * Startordner opens the next choice there when the project has no folder.
 */
#include "app/basis/dialoge.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace t21 {

namespace {
QString Titel() {
  return QStringLiteral("QTZ Tamkor21");
}

// The texts of the engine break lines with "\r".
QString Zeilen(QString t) {
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

void Box(QWidget* eltern, QMessageBox::Icon symbol, const QString& text) {
  QMessageBox box(symbol, Titel(), Zeilen(text), QMessageBox::Ok, eltern);
  box.exec();
}

// The sizes and dates of the file dialog in German, whatever the system's
// language (Qt's file list takes them from the system).
class TDeutscheDateiliste : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override {
    auto* fs = qobject_cast<QFileSystemModel*>(sourceModel());
    // Only the display text of the size column (1) and the date column (3) is replaced; every
    // other column and role goes to the base model.
    if (fs && role == Qt::DisplayRole && (index.column() == 1 || index.column() == 3)) {
      const QModelIndex q = mapToSource(index);
      const QLocale de(QLocale::German, QLocale::Germany);
      if (index.column() == 3)
        return de.toString(fs->lastModified(q), QStringLiteral("ddd, d. MMMM yyyy, HH:mm"));
      // Folders fall through to the base model's text for the size column.
      if (!fs->isDir(q)) return de.formattedDataSize(fs->size(q));
    }
    return QIdentityProxyModel::data(index, role);
  }
};
}  // namespace

// The cause is trimmed, and an empty one becomes a generic sentence. The file's name is appended
// only if the text does not already contain it, in native or in given form. For example cause
// "Zugriff verweigert" with file "x.t21" gives "Zugriff verweigert", a blank line and "Datei:
// x.t21"; an empty file name returns the text alone.
QString TDialoge::DateiFehlerText(const QString& datei, const QString& ursache) {
  const QString name = QDir::toNativeSeparators(datei);
  QString t = ursache.trimmed();
  if (t.isEmpty()) t = QStringLiteral("Die Datei kann nicht bearbeitet werden.");
  if (datei.isEmpty() || t.contains(name) || t.contains(datei)) return t;
  return t + QStringLiteral("\n\nDatei: ") + name;
}

QString TDialoge::Startordner() const {
  // The project folder wins over the last folder, and each counts only if it still exists as a
  // directory.
  for (const QString& o : {FProjektordner, FLetzterOrdner})
    if (!o.isEmpty() && QFileInfo(o).isDir()) return o;
  const QString dokumente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Falls back to the home folder when there is no documents folder.
  return QFileInfo(dokumente).isDir() ? dokumente : QDir::homePath();
}

void TDialoge::Gewaehlt(const QString& datei) {
  if (!datei.isEmpty()) FLetzterOrdner = QFileInfo(datei).absolutePath();
}

std::unique_ptr<QFileDialog> DateiDialog(QWidget* eltern, const QString& titel,
                                         const QString& filter, const QString& ordner,
                                         const QString& vorschlag, bool speichern) {
  // The dialog owns the proxy model, which is parented to it.
  auto d = std::make_unique<QFileDialog>(eltern, titel, ordner, filter);
  // Overwriting is asked by the caller, which also knows the side files.
  d->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
  d->setLocale(QLocale(QLocale::German, QLocale::Germany));
  d->setViewMode(QFileDialog::Detail);
  d->setProxyModel(new TDeutscheDateiliste(d.get()));
  if (speichern) {
    d->setAcceptMode(QFileDialog::AcceptSave);
    d->setFileMode(QFileDialog::AnyFile);
  } else {
    d->setAcceptMode(QFileDialog::AcceptOpen);
    d->setFileMode(QFileDialog::ExistingFile);
  }
  if (!vorschlag.isEmpty()) d->selectFile(vorschlag);
  return d;
}

int TDialoge::Ausfuehren(QDialog& fenster) {
  return fenster.exec();
}

void TQtDialoge::Meldung(QWidget* eltern, const QString& text) {
  Beep();
  Box(eltern, QMessageBox::Warning, text);
}

void TQtDialoge::Fehler(QWidget* eltern, const QString& text) {
  Beep();
  Box(eltern, QMessageBox::Critical, text);
}

std::unique_ptr<QSettings> TQtDialoge::Einstellungen() {
  return std::make_unique<QSettings>();
}

QString TQtDialoge::Datei(QWidget* eltern, const QString& titel, const QString& filter,
                          const QString& vorschlag, bool speichern) {
  auto d = DateiDialog(eltern, titel, filter, Startordner(), vorschlag, speichern);
  // A cancelled dialog, or one with no selection, returns an empty string and leaves the last
  // folder unchanged.
  if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty()) return {};
  const QString datei = d->selectedFiles().constFirst();
  Gewaehlt(datei);
  return datei;
}

TDialoge::TAntwort TQtDialoge::JaNeinAbbrechen(QWidget* eltern, const QString& text) {
  // Yes is the default button. Any answer other than Yes or No, such as closing the box, counts as
  // Abbrechen.
  auto a = QMessageBox::question(eltern, Titel(), text,
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                 QMessageBox::Yes);
  if (a == QMessageBox::Yes) return TAntwort::Ja;
  if (a == QMessageBox::No) return TAntwort::Nein;
  return TAntwort::Abbrechen;
}

bool TQtDialoge::JaNein(QWidget* eltern, const QString& text) {
  return QMessageBox::question(eltern, Titel(), text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

QString TQtDialoge::DateiOeffnen(QWidget* eltern, const QString& titel, const QString& filter) {
  return Datei(eltern, titel, filter, {}, false);
}

QString TQtDialoge::DateiSpeichern(QWidget* eltern, const QString& titel, const QString& filter) {
  return Datei(eltern, titel, filter, {}, true);
}

QString TQtDialoge::DateiSpeichernVorschlag(QWidget* eltern, const QString& titel,
                                            const QString& filter, const QString& vorschlag) {
  // Only the file name of the proposal is kept, so the dialog still opens in Startordner.
  return Datei(eltern, titel, filter, QFileInfo(vorschlag).fileName(), true);
}

bool TQtDialoge::Eingabe(QWidget* eltern, const QString& titel, const QString& frage,
                         QString& wert) {
  bool ok = false;
  QString t = QInputDialog::getText(eltern, titel, frage, QLineEdit::Normal, wert, &ok);
  // wert preset the input field and changes only on OK.
  if (ok) wert = t;
  return ok;
}

bool TQtDialoge::DruckDialog(QWidget* eltern, QPrinter& drucker, int von, int bis) {
  QPrintDialog dlg(&drucker, eltern);
  // With bis 0 the dialog shows no preset range. Otherwise von is raised to at least 1; von 0 with
  // bis 5 presets pages 1 to 5.
  if (bis > 0) {
    dlg.setMinMax(1, bis);
    drucker.setFromTo(std::max(1, von), bis);
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
  }
  return dlg.exec() == QDialog::Accepted;
}

bool TQtDialoge::DruckerEinrichten(QWidget* eltern, QPrinter& drucker) {
  QPageSetupDialog dlg(&drucker, eltern);
  return dlg.exec() == QDialog::Accepted;
}

void TQtDialoge::Beep() {
  QApplication::beep();
}

void TQtDialoge::Protokoll(QWidget* eltern, const QString& titel, const QStringList& zeilen) {
  QDialog d(eltern);
  d.setWindowTitle(titel);
  auto* l = new QVBoxLayout(&d);
  auto* text = new QPlainTextEdit(&d);
  text->setReadOnly(true);
  // The lines are shown read-only, one per line.
  text->setPlainText(zeilen.join(QLatin1Char('\n')));
  l->addWidget(text);
  auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok, &d);
  QObject::connect(knoepfe, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  l->addWidget(knoepfe);
  d.resize(560, 360);
  d.exec();
}

}  // namespace t21
