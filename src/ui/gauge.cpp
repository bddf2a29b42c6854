#include "ui/gauge.h"

#include <QPainter>
#include <algorithm>

TCGauge::TCGauge(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void TCGauge::SetMinValue(int value) {
  min_ = value;
  max_ = std::max(max_, min_);
  SetProgress(progress_);
}

void TCGauge::SetMaxValue(int value) {
  max_ = value;
  min_ = std::min(min_, max_);
  SetProgress(progress_);
}

void TCGauge::SetProgress(int value) {
  const int nieuw = std::clamp(value, min_, max_);
  if (nieuw == progress_) return;
  progress_ = nieuw;
  update();
}

void TCGauge::AddProgress(int value) {
  // Widened, so that a large step near the limits cannot wrap around.
  const long long som = static_cast<long long>(progress_) + value;
  SetProgress(static_cast<int>(std::clamp<long long>(som, min_, max_)));
}

int TCGauge::PercentDone() const {
  if (max_ == min_) return 0;
  return static_cast<int>((static_cast<long long>(progress_) - min_) * 100 /
                          (static_cast<long long>(max_) - min_));
}

QString TCGauge::PercentText() const { return QString::number(PercentDone()) + QLatin1Char('%'); }

void TCGauge::SetShowText(bool on) {
  show_text_ = on;
  update();
}

void TCGauge::SetForeColor(QColor color) {
  fore_ = color;
  update();
}

void TCGauge::SetBackColor(QColor color) {
  back_ = color;
  update();
}

QSize TCGauge::sizeHint() const {
  return {std::max(200, minimumSizeHint().width()), minimumSizeHint().height()};
}

QSize TCGauge::minimumSizeHint() const {
  // The text inside the one-pixel border, with a pixel to spare each side.
  const QFontMetrics fm = fontMetrics();
  return {fm.horizontalAdvance(QStringLiteral("100%")) + 4, std::max(18, fm.height() + 4)};
}

void TCGauge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect binnen = rect().adjusted(1, 1, -1, -1);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.fillRect(binnen, back_);
  const double deel =
      max_ == min_ ? 0.0
                   : (static_cast<double>(progress_) - min_) / (static_cast<double>(max_) - min_);
  QRect balk = binnen;
  balk.setWidth(static_cast<int>(binnen.width() * deel));
  painter.fillRect(balk, fore_);
  if (!show_text_) return;
  // The text in the bar's colour over the empty part and in the empty
  // part's colour over the bar, so that it reads on both.
  painter.setPen(fore_);
  painter.drawText(binnen, Qt::AlignCenter, PercentText());
  painter.setClipRect(balk);
  painter.setPen(back_);
  painter.drawText(binnen, Qt::AlignCenter, PercentText());
}
