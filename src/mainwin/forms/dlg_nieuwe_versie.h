// The what's-new dialog ("Informatie over versie 6"): the release notes of
// the running version, shipped with the program in the data folder and
// shown in the HTML preview; nothing is fetched from the network. Start-up
// shows it once per version. Main thread only.
#pragma once

#include <QDialog>
#include <optional>
#include <string>

class HtmlVoorbeeld;
class QLabel;
class QPushButton;

class TDlgNieuweVersie : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgNieuweVersie(QWidget* owner = nullptr);

  // The page for a released or a beta version below the data folder.
  static std::string PaginaVoor(const std::string& dataMap, bool beta);

  // The data folder of the pages; the program's own unless a test sets it.
  std::string DataMap;
  // Whether the running version is a beta; read from the program itself
  // unless a test sets it.
  std::optional<bool> Beta;

  QWidget* Panel1 = nullptr;
  QLabel* Image1 = nullptr;
  HtmlVoorbeeld* Browser = nullptr;
  QWidget* Panel2 = nullptr;
  QPushButton* ButOK = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
};
