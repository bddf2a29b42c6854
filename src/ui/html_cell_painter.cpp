/*
 * Paints a computed layout in one pass over its boxes: background first, then the pixmap or the
 * text, each box shifted by the same origin.
 */
#include "ui/html_cell_painter.h"

#include <QPainter>

void PaintHtmlCell(QPainter& painter, const HtmlCellLayout& layout, QPointF oorsprong,
                   const std::vector<QPixmap>& iconen, const HtmlCelKleuren& kleuren) {
  painter.save();
  for (const auto& box : layout.Boxes()) {
    const HtmlRun& run = layout.Runs()[box.run];
    const QRectF rect = box.rect.translated(oorsprong);
    if (run.stijl.achtergrond.isValid()) painter.fillRect(rect, run.stijl.achtergrond);
    if (run.soort == HtmlRun::Soort::Icoon) {
      if (run.icoon >= 0 && run.icoon < static_cast<int>(iconen.size()))
        painter.drawPixmap(rect.topLeft(), iconen[run.icoon]);
      continue;
    }
    QFont font = HtmlRunFont(run.stijl, layout.Basis());
    QColor kleur = run.stijl.kleur.isValid() ? run.stijl.kleur : kleuren.tekst;
    if (!run.href.isEmpty()) {
      font.setUnderline(true);
      // Compared by href text, so every run and wrapped piece with the hovered href lights up
      // together; link colours override the run's own.
      kleur = run.href == kleuren.hover_href ? kleuren.anchor_hover : kleuren.anchor;
    }
    painter.setFont(font);
    painter.setPen(kleur);
    // drawText at a point takes the baseline, hence basislijn and not rect.top().
    painter.drawText(QPointF(rect.left(), box.basislijn + oorsprong.y()), box.tekst);
  }
  painter.restore();
}
