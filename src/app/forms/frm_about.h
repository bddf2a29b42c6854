// The about box: program and report-module versions, the makers, thanks and
// third-party credits with links to their sites. Shown modally from the help
// menu. Main-thread-only.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TFrmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmAbout(QWidget* parent = nullptr);

  // The makers' names; each is added once to Memo, in a new random order at
  // every show.
  static const char* const kMakers[3];
  // The sites behind the link labels.
  static const char* const kSiteStichting;
  static const char* const kSiteKnot;
  static const char* const kSiteGrafiek;
  static const char* const kSiteOnline;

  QLabel* lblVersieNummer = nullptr;
  QLabel* lblRapportModule = nullptr;
  QLabel* Image1 = nullptr;
  QPlainTextEdit* Memo = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* LblKnotSystem = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* LblInfoMH = nullptr;
  QLabel* LblMHInfoURL = nullptr;
  QLabel* LblJaren = nullptr;
  QLabel* lblStichtingHelmrod = nullptr;
  QLabel* Label9 = nullptr;
  QLabel* Label12 = nullptr;
  QPushButton* ButOK = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TFrmAbout* FrmAbout;
