// The program's progress bar: a value between a minimum and a maximum, drawn
// as a bar with the percentage done in its middle. Main-thread-only.
#pragma once

#include <QColor>
#include <QWidget>

class TCGauge : public QWidget {
  Q_OBJECT

 public:
  explicit TCGauge(QWidget* parent = nullptr);

  int MinValue() const { return min_; }
  int MaxValue() const { return max_; }
  int Progress() const { return progress_; }
  // The value is kept between the minimum and the maximum.
  void SetMinValue(int value);
  void SetMaxValue(int value);
  void SetProgress(int value);
  void AddProgress(int value);
  // 0 to 100, rounded down; 0 while minimum and maximum are equal.
  int PercentDone() const;
  // "37%", as the bar shows it.
  QString PercentText() const;
  void SetShowText(bool on);
  void SetForeColor(QColor color);
  void SetBackColor(QColor color);

  // Room for "100%" in the widget's font; wider by preference.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int min_ = 0;
  int max_ = 100;
  int progress_ = 0;
  bool show_text_ = true;
  QColor fore_ = QColor(0, 0, 128);
  QColor back_ = Qt::white;
};
