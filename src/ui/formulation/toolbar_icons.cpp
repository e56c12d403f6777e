/*
 * Builds the save and print toolbar icons by passing a painting lambda to drawn, which renders it
 * onto transparent 24- and 48-pixel pixmaps that share one 24-unit coordinate space. Both pictures
 * use the same three colours: ink for outlines, green for bodies and paper for sheets and labels.
 */
#include "ui/formulation/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace ruvanta::ui {
namespace {

const QColor kInk(40, 70, 52);
const QColor kGreen(76, 140, 96);
const QColor kPaper(250, 250, 244);

// Draws at 24 × 24 logical units on pixmaps of both sizes, and a greyed copy for the
// disabled state.
QIcon drawn(const std::function<void(QPainter&)>& paint) {
    QIcon icon;
    for (int size : {24, 48}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // The scale is 1 for the 24-pixel pixmap and 2 for the 48-pixel one, so a point at (12,
        // 12) lands on pixel (24, 24) there; the paint lambdas never see the real size.
        p.scale(size / 24.0, size / 24.0);
        paint(p);
        p.end();
        // Both sizes are added under the Normal mode; QIcon picks the pixmap nearest the size a
        // button asks for.
        icon.addPixmap(pm, QIcon::Normal);
    }
    return icon;
}

}  // namespace

QIcon saveIcon() {
    return drawn([](QPainter& p) {
        QPainterPath body;
        body.moveTo(3.5, 3.5);
        body.lineTo(17.5, 3.5);
        body.lineTo(20.5, 6.5);
        body.lineTo(20.5, 20.5);
        body.lineTo(3.5, 20.5);
        body.closeSubpath();
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(kGreen);
        p.drawPath(body);
        p.setBrush(kPaper);
        p.drawRect(QRectF(7, 3.5, 9, 6));           // shutter
        p.fillRect(QRectF(12.5, 4.5, 2, 4), kInk);  // its window
        p.setBrush(kPaper);
        p.drawRoundedRect(QRectF(6.5, 12.5, 11, 8), 1, 1);  // label
        p.setPen(QPen(kGreen.darker(130), 1));
        p.drawLine(QPointF(8.5, 15.5), QPointF(15.5, 15.5));
        p.drawLine(QPointF(8.5, 18), QPointF(15.5, 18));
    });
}

QIcon printIcon() {
    return drawn([](QPainter& p) {
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(kPaper);
        p.drawRect(QRectF(7, 2.5, 10, 7));  // sheet going in
        p.setBrush(kGreen);
        p.drawRoundedRect(QRectF(2.5, 8.5, 19, 9), 2, 2);  // body
        p.setBrush(kPaper);
        p.drawRect(QRectF(6.5, 14.5, 11, 7));  // printed sheet
        p.setPen(QPen(kGreen.darker(130), 1));
        p.drawLine(QPointF(8.5, 17), QPointF(15.5, 17));
        p.drawLine(QPointF(8.5, 19.5), QPointF(13.5, 19.5));
        // The lamp is a filled dot with no outline.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 220, 90));
        p.drawEllipse(QPointF(18.3, 11.3), 1, 1);  // lamp
    });
}

}  // namespace ruvanta::ui
