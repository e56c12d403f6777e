/*
 * Paints text that does not fit as a right-elided line, drawn with the label's style, alignment
 * and palette.
 */
#include "ui/shell/elided_label.h"

#include <QPainter>
#include <QStyle>

namespace ruvanta::ui {

void ElidedLabel::paintEvent(QPaintEvent* event) {
    const QRect area = contentsRect().adjusted(indent() > 0 ? indent() : 0, 0, 0, 0);
    // Text that fits is left to QLabel; a negative indent counts as none.
    if (fontMetrics().horizontalAdvance(text()) <= area.width()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, static_cast<int>(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
}

}  // namespace ruvanta::ui
