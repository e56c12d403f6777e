/*
 * Draws the toolbar icons with QPainter. Each icon's drawing function is handed to drawn(), which
 * runs it on a 32-unit canvas at 1x and 2x pixel sizes and adds a greyed copy of each size for the
 * disabled state. Coordinates in the drawing functions are canvas units, so the same code serves
 * both sizes.
 */
#include "ui/shell/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace ruvanta::ui {
namespace {

const QColor kOutline(60, 52, 40);

// Draws on a 32 x 32 canvas, at 1x and 2x, with a greyed copy for the disabled state.
QIcon drawn(const std::function<void(QPainter&)>& draw) {
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pm(32 * scale, 32 * scale);
        pm.fill(Qt::transparent);
        {
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            // Scaling lets the 32-unit drawing fill the 64-pixel pixmap at 2x.
            p.scale(scale, scale);
            draw(p);
        }
        icon.addPixmap(pm, QIcon::Normal);
        // Non-premultiplied ARGB32, so qGray and qAlpha read the pixel's plain colour and alpha.
        QImage grey = pm.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < grey.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
            for (int x = 0; x < grey.width(); ++x) {
                // Grey runs from 150 to 235 and alpha is halved; an opaque black pixel (grey 0,
                // alpha 255) becomes (150, 150, 150) at alpha 127, and fully transparent pixels
                // stay transparent.
                const int g = 150 + qGray(line[x]) / 3;
                line[x] = qRgba(g, g, g, qAlpha(line[x]) / 2);
            }
        }
        icon.addPixmap(QPixmap::fromImage(grey), QIcon::Disabled);
    }
    return icon;
}

}  // namespace

QIcon saveToolIcon() {
    return drawn([](QPainter& p) {
        QPainterPath body;
        // The path runs from (4,4) to (24,4), cuts the top-right corner to (28,8) and closes at
        // the bottom, giving the diskette's clipped corner.
        body.moveTo(4, 4);
        body.lineTo(24, 4);
        body.lineTo(28, 8);
        body.lineTo(28, 28);
        body.lineTo(4, 28);
        body.closeSubpath();
        p.setPen(QPen(kOutline, 1.6));
        p.setBrush(QColor(52, 104, 170));
        p.drawPath(body);
        p.setBrush(QColor(236, 240, 246));
        p.drawRect(QRectF(9, 4.8, 13, 8));  // shutter
        p.setBrush(QColor(52, 104, 170));
        p.setPen(Qt::NoPen);
        // A dark slot inside the light shutter, drawn without an outline.
        p.drawRect(QRectF(17.5, 6, 3, 5.5));
        p.setPen(QPen(kOutline, 1.4));
        p.setBrush(QColor(252, 251, 245));
        p.drawRect(QRectF(8, 17, 16, 11));  // label
        p.setPen(QPen(QColor(150, 160, 150), 1.2));
        p.drawLine(QPointF(10.5, 21), QPointF(21.5, 21));
        p.drawLine(QPointF(10.5, 24.5), QPointF(21.5, 24.5));
    });
}

QIcon printToolIcon() {
    return drawn([](QPainter& p) {
        p.setPen(QPen(kOutline, 1.5));
        p.setBrush(QColor(252, 251, 245));
        p.drawRect(QRectF(9, 3, 14, 10));  // sheet going in
        p.setBrush(QColor(120, 128, 122));
        p.drawRoundedRect(QRectF(3, 11, 26, 12), 2.5, 2.5);  // body
        p.setBrush(QColor(252, 251, 245));
        p.drawRect(QRectF(8, 19, 16, 10));  // sheet coming out
        p.setPen(QPen(QColor(150, 160, 150), 1.2));
        p.drawLine(QPointF(10.5, 23), QPointF(21.5, 23));
        p.drawLine(QPointF(10.5, 26), QPointF(18.5, 26));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(64, 180, 90));
        // A small green light on the printer's body.
        p.drawEllipse(QPointF(24.5, 15), 1.6, 1.6);
    });
}

}  // namespace ruvanta::ui
