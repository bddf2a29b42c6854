// Draws a laid-out HTML cell (ui/html_cell.h). Main-thread-only.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointF>
#include <QString>
#include <vector>

#include "ui/html_cell.h"

class QPainter;

struct HtmlCelKleuren {
  QColor tekst = Qt::black;
  QColor anchor = QColor(0, 0, 255);
  QColor anchor_hover = QColor(255, 0, 0);
  QString hover_href;  // the anchor under the mouse, drawn in anchor_hover
};

// Paints the layout with its top-left corner at oorsprong. Icons outside the
// list are left out; anchors are drawn underlined in the anchor colour.
void PaintHtmlCell(QPainter& painter, const HtmlCellLayout& layout, QPointF oorsprong,
                   const std::vector<QPixmap>& iconen, const HtmlCelKleuren& kleuren);
