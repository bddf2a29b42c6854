// The privacy question before a page of persons leaves the program while
// the publication filter is on: the caller's message, the filter's year
// limits, "Ja" and "Nee", and a way to the privacy settings. One instance
// for the whole run. Main-thread-only.
#pragma once

#include <QDialog>
#include <chrono>
#include <functional>
#include <string>

#include "frames/rapport_privacy.h"
#include "ui/toets_wacht.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TDlgPrivacyfilter : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgPrivacyfilter(QWidget* parent = nullptr);

  // For this long after the question shows, no key typed answers it
  // (ToetsWacht); clicks and Escape, which stops the command, act at once.
  static constexpr std::chrono::milliseconds kToetsWachttijd = ToetsWacht::kWachttijd;
  static void ZetToetsWachttijd(std::chrono::milliseconds wachttijd) {
    ToetsWacht::ZetWachttijd(wachttijd);
  }

  // Shows the message (Dutch; translated here) modally, "Ja" focused and
  // default whatever was answered before: "Ja" obeys the filter, "Nee"
  // leaves it out, and Escape or the window's close stops the command that
  // asked.
  PrivacyKeuze Execute(const std::string& bericht);
  void VulJaren();
  void ButInstellingenClick();

  // The preferences on their privacy page; true when closed with OK.
  // Installed by the preferences window; empty: nothing to show.
  std::function<bool()> ToonInstellingen;

  QLabel* Image1 = nullptr;
  QPlainTextEdit* Memo = nullptr;
  QLabel* Label54 = nullptr;
  QLabel* LblGeboorte = nullptr;
  QLabel* LblRelatie = nullptr;
  QLabel* LblOverlijden = nullptr;
  QPushButton* BtnJa = nullptr;
  QPushButton* BtnNee = nullptr;
  QPushButton* ButInstellingen = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};

extern TDlgPrivacyfilter* DlgPrivacyfilter;
