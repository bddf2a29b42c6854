// The preview window of an HTML page: a report or a page opened from the
// file menu. It lists itself among the program's windows (kind -1) and is
// gone when closed. Main thread only.
#pragma once

#include <QWidget>
#include <string>

class HtmlVoorbeeld;

class TFrmPreview : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmPreview(QWidget* owner = nullptr);
  ~TFrmPreview() override;

  // Shows the page; extensie is the lower-cased extension with its dot.
  // False when the file cannot be read.
  bool ShowFile(const std::string& pad, const std::string& extensie);

  HtmlVoorbeeld* Voorbeeld = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};
