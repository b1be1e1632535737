// Message boxes, questions, file choices and input boxes of the application
// go through this layer, so that tests answer them instead of a user.
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>

class QDialog;
class QFileDialog;
class QPrinter;
class QWidget;

namespace t21 {

class TDialoge {
 public:
  enum class TAntwort { Ja, Nein, Abbrechen };
  virtual ~TDialoge() = default;

  // A message with OK (after a beep, as Meldung does): a refusal or a
  // command that could not be carried out, with the warning icon.
  virtual void Meldung(QWidget* eltern, const QString& text) = 0;
  // An error (a file that cannot be read or written, a failed print), with
  // the error icon; by default as a message.
  virtual void Fehler(QWidget* eltern, const QString& text) { Meldung(eltern, text); }
  // A file that cannot be read or written: the cause and the file's name.
  void DateiFehler(QWidget* eltern, const QString& datei, const QString& ursache) {
    Fehler(eltern, DateiFehlerText(datei, ursache));
  }
  static QString DateiFehlerText(const QString& datei, const QString& ursache);
  // A question with Ja, Nein and Abbrechen.
  virtual TAntwort JaNeinAbbrechen(QWidget* eltern, const QString& text) = 0;
  // A question with Ja and Nein.
  virtual bool JaNein(QWidget* eltern, const QString& text) = 0;
  // The file to open or to save as; empty when the choice was cancelled.
  // filter is in Qt's form ("TamKor21-Datei (*.T21);;...").
  virtual QString DateiOeffnen(QWidget* eltern, const QString& titel, const QString& filter) = 0;
  virtual QString DateiSpeichern(QWidget* eltern, const QString& titel, const QString& filter) = 0;
  // The same with a file name proposed (a name without folder); by default
  // the plain choice.
  virtual QString DateiSpeichernVorschlag(QWidget* eltern, const QString& titel,
                                          const QString& filter, const QString& vorschlag) {
    (void)vorschlag;
    return DateiSpeichern(eltern, titel, filter);
  }
  // The folder the file choices open in: the current project's folder, or
  // the folder last chosen in while the project has none of its own (not
  // saved yet), else the user's documents.
  void SetzeProjektordner(const QString& ordner) { FProjektordner = ordner; }
  QString Startordner() const;
  // The folder of the file chosen last (remembered between sessions).
  const QString& LetzterOrdner() const { return FLetzterOrdner; }
  void SetzeLetzterOrdner(const QString& ordner) { FLetzterOrdner = ordner; }
  // A file was chosen: its folder is the last one.
  void Gewaehlt(const QString& datei);
  // Where the windows remember their size and settings between sessions
  // (null: nothing is remembered).
  virtual std::unique_ptr<QSettings> Einstellungen() { return nullptr; }
  // A line of text; false when cancelled.
  virtual bool Eingabe(QWidget* eltern, const QString& titel, const QString& frage,
                       QString& wert) = 0;
  virtual void Beep() = 0;
  // A window with lines to read (the load report "Fehlermeldung").
  virtual void Protokoll(QWidget* eltern, const QString& titel, const QStringList& zeilen) = 0;
  // The print dialog with the page range von..bis preset (bis 0: no range);
  // false when cancelled. The printer then holds the choice (from/to page,
  // copies, output file).
  virtual bool DruckDialog(QWidget* eltern, QPrinter& drucker, int von, int bis) = 0;
  // The printer set-up (paper, orientation); false when cancelled.
  virtual bool DruckerEinrichten(QWidget* eltern, QPrinter& drucker) = 0;
  // A window of the program shown modally (an element dialog); its result.
  virtual int Ausfuehren(QDialog& fenster);

 private:
  QString FProjektordner, FLetzterOrdner;
};

// The file dialog of the program: Qt's own (the system's dialogs ignore
// the program's language), in detail view with the dates in German, opening
// in ordner with vorschlag proposed (a name without folder).
std::unique_ptr<QFileDialog> DateiDialog(QWidget* eltern, const QString& titel,
                                         const QString& filter, const QString& ordner,
                                         const QString& vorschlag, bool speichern);

// The dialogs of Qt.
class TQtDialoge : public TDialoge {
 public:
  void Meldung(QWidget* eltern, const QString& text) override;
  void Fehler(QWidget* eltern, const QString& text) override;
  TAntwort JaNeinAbbrechen(QWidget* eltern, const QString& text) override;
  bool JaNein(QWidget* eltern, const QString& text) override;
  QString DateiOeffnen(QWidget* eltern, const QString& titel, const QString& filter) override;
  QString DateiSpeichern(QWidget* eltern, const QString& titel, const QString& filter) override;
  QString DateiSpeichernVorschlag(QWidget* eltern, const QString& titel, const QString& filter,
                                  const QString& vorschlag) override;
  bool Eingabe(QWidget* eltern, const QString& titel, const QString& frage, QString& wert) override;
  void Beep() override;
  void Protokoll(QWidget* eltern, const QString& titel, const QStringList& zeilen) override;
  bool DruckDialog(QWidget* eltern, QPrinter& drucker, int von, int bis) override;
  bool DruckerEinrichten(QWidget* eltern, QPrinter& drucker) override;
  // The user's settings of the program (organisation and name as main()
  // sets them).
  std::unique_ptr<QSettings> Einstellungen() override;

 private:
  QString Datei(QWidget* eltern, const QString& titel, const QString& filter,
                const QString& vorschlag, bool speichern);
};

}  // namespace t21
