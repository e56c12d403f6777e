/*
 * Draws the menu icons, the round emblem and the about picture with QPainter. Icon painters work
 * on a 100 × 100 canvas; menuIcon makes a transparent pixmap at the device pixel ratio, scales the
 * painter by size / 100 and picks the painter from the enum. The shared shapes (outline pen,
 * badge, page, barn, cow head) take positions in the caller's units, so one barn serves as a
 * 24-unit mark on a page, a 60-unit icon and a share of the about picture's pixels.
 */
#include "ui/shell/picture_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "ui/shell/look.h"

namespace ruvanta::ui {
namespace {

// Every icon is drawn on a 100 x 100 canvas and scaled.
constexpr qreal kCanvas = 100.0;

const QColor kOutline(60, 52, 40);
const QColor kGreen(64, 140, 74);
const QColor kDarkGreen(36, 96, 46);
const QColor kBarnRed(178, 52, 42);
const QColor kStraw(232, 196, 98);
const QColor kWood(150, 102, 58);
const QColor kPaper(252, 251, 245);
const QColor kHanwoo(196, 124, 58);  // the yellow-brown coat
const QColor kHanwooDark(150, 88, 38);

// Widths are in canvas units before scaling: the default 2.4 becomes about 0.77 pixels in a
// 32-pixel icon. Round joins and caps keep sharp path corners from spiking past the shape.
QPen outline(qreal width = 2.4) {
    QPen p(kOutline, width);
    p.setJoinStyle(Qt::RoundJoin);
    p.setCapStyle(Qt::RoundCap);
    return p;
}

// A filled disc of radius 15 with a white rim and a white bar 14 units long; plus adds the
// crossing bar.
void badge(QPainter& p, QPointF centre, const QColor& colour, bool plus) {
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(colour);
    p.drawEllipse(centre, 15, 15);
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre + QPointF(-7, 0), centre + QPointF(7, 0));
    if (plus) p.drawLine(centre + QPointF(0, -7), centre + QPointF(0, 7));
}

void document(QPainter& p, QRectF r, const QColor& fill = kPaper) {
    QPainterPath path;
    // The folded corner is 28% of the width: a 44-wide page folds 12.32 units down and across.
    const qreal fold = r.width() * 0.28;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(outline());
    p.setBrush(fill);
    p.drawPath(path);
    // The fold triangle is drawn after the page so it covers the page's corner, with the outline
    // pen still set.
    p.setBrush(QColor(220, 220, 210));
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    corner.closeSubpath();
    p.drawPath(corner);
    p.setPen(QPen(QColor(150, 160, 150), 2.2, Qt::SolidLine, Qt::RoundCap));
    // Up to three text lines, 8 apart, starting 8 below the fold; a line within 5 of the bottom
    // ends the loop. Example: page (26, 14, 44, 52) puts lines at 34.32, 42.32 and 50.32, all
    // above the limit 61.
    for (int i = 0; i < 3; ++i) {
        const qreal y = r.top() + fold + 8 + i * 8;
        if (y > r.bottom() - 5) break;
        p.drawLine(QPointF(r.left() + 6, y), QPointF(r.right() - 6, y));
    }
}

void barn(QPainter& p, QRectF r) {
    // walls
    QPainterPath body;
    // The eaves sit 38% of the height below the top; for r = (14, 20, 60, 62) that is 43.56, with
    // the ridge at the top centre.
    const qreal roofY = r.top() + r.height() * 0.38;
    body.moveTo(r.left(), r.bottom());
    body.lineTo(r.left(), roofY);
    body.lineTo(r.center().x(), r.top());
    body.lineTo(r.right(), roofY);
    body.lineTo(r.right(), r.bottom());
    body.closeSubpath();
    p.setPen(outline());
    p.setBrush(kBarnRed);
    p.drawPath(body);
    // roof trim
    p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath roof;
    // The white trim is pulled 2 in and 1 down from the walls' edge so it lies inside the dark
    // outline.
    roof.moveTo(r.left() + 2, roofY + 1);
    roof.lineTo(r.center().x(), r.top() + 3);
    roof.lineTo(r.right() - 2, roofY + 1);
    p.drawPath(roof);
    // door with cross bracing
    const QRectF door(r.center().x() - r.width() * 0.2, r.bottom() - r.height() * 0.42, r.width() * 0.4,
                      r.height() * 0.42);
    p.setPen(QPen(Qt::white, 2.6));
    p.setBrush(QColor(140, 36, 30));
    // The door is 40% of the width and 42% of the height, centred on the bottom edge; its two
    // diagonals make the cross bracing.
    p.drawRect(door);
    p.drawLine(door.topLeft(), door.bottomRight());
    p.drawLine(door.topRight(), door.bottomLeft());
    // hay loft window
    p.setBrush(kStraw);
    // Unlike the door, the loft window is a fixed 12 × 10 in the caller's units, straddling the
    // eave line.
    p.drawRect(QRectF(r.center().x() - 6, roofY - 4, 12, 10));
}

// Every offset is a fraction of s, and so is the pen: s = 20 gives a 0.7-wide outline, s = 62
// gives 2.17.
void cowHead(QPainter& p, QPointF c, qreal s) {
    // s is the head's width; ears and horns around an oval face.
    p.setPen(outline(s * 0.035));
    // ears
    p.setBrush(kHanwooDark);
    // Ears and horns are drawn before the face so the face covers their inner ends.
    p.drawEllipse(QRectF(c.x() - s * 0.72, c.y() - s * 0.42, s * 0.42, s * 0.22));
    p.drawEllipse(QRectF(c.x() + s * 0.30, c.y() - s * 0.42, s * 0.42, s * 0.22));
    // short horns
    p.setBrush(QColor(240, 228, 200));
    QPainterPath horns;
    horns.moveTo(c.x() - s * 0.22, c.y() - s * 0.48);
    horns.quadTo(c.x() - s * 0.36, c.y() - s * 0.70, c.x() - s * 0.18, c.y() - s * 0.72);
    horns.lineTo(c.x() - s * 0.12, c.y() - s * 0.50);
    horns.closeSubpath();
    // The right horn mirrors the left by flipping every x offset; both go in one path and one
    // draw.
    horns.moveTo(c.x() + s * 0.22, c.y() - s * 0.48);
    horns.quadTo(c.x() + s * 0.36, c.y() - s * 0.70, c.x() + s * 0.18, c.y() - s * 0.72);
    horns.lineTo(c.x() + s * 0.12, c.y() - s * 0.50);
    horns.closeSubpath();
    p.drawPath(horns);
    // face
    p.setBrush(kHanwoo);
    QPainterPath face;
    // Two cubics run from the brow's left end down to the chin at c.y + 0.5 s and back up to the
    // right end; the quad closes the top with a brow raised 0.62 s above the centre.
    face.moveTo(c.x() - s * 0.34, c.y() - s * 0.50);
    face.cubicTo(c.x() - s * 0.40, c.y() + s * 0.05, c.x() - s * 0.30, c.y() + s * 0.40, c.x(),
                 c.y() + s * 0.50);
    face.cubicTo(c.x() + s * 0.30, c.y() + s * 0.40, c.x() + s * 0.40, c.y() + s * 0.05, c.x() + s * 0.34,
                 c.y() - s * 0.50);
    face.quadTo(c.x(), c.y() - s * 0.62, c.x() - s * 0.34, c.y() - s * 0.50);
    p.drawPath(face);
    // muzzle
    p.setBrush(QColor(236, 190, 160));
    p.drawEllipse(QRectF(c.x() - s * 0.26, c.y() + s * 0.14, s * 0.52, s * 0.36));
    p.setBrush(kOutline);
    // The nostrils and eyes are drawn without a pen; the painter is left with no pen and a white
    // brush, so callers set both again before drawing more.
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(c.x() - s * 0.11, c.y() + s * 0.31), s * 0.045, s * 0.06);
    p.drawEllipse(QPointF(c.x() + s * 0.11, c.y() + s * 0.31), s * 0.045, s * 0.06);
    // eyes
    p.drawEllipse(QPointF(c.x() - s * 0.17, c.y() - s * 0.12), s * 0.05, s * 0.055);
    p.drawEllipse(QPointF(c.x() + s * 0.17, c.y() - s * 0.12), s * 0.05, s * 0.055);
    p.setBrush(Qt::white);
    // Each highlight sits 0.015 s to the right of and above its eye's centre.
    p.drawEllipse(QPointF(c.x() - s * 0.155, c.y() - s * 0.135), s * 0.015, s * 0.015);
    p.drawEllipse(QPointF(c.x() + s * 0.185, c.y() - s * 0.135), s * 0.015, s * 0.015);
}

// The order makes the open folder: back panel, then the page rising out of it, then the front
// panel drawn last over the page's lower part from y 48 down.
void drawOpenFarm(QPainter& p) {
    // folder back
    p.setPen(outline());
    p.setBrush(QColor(214, 160, 66));
    QPainterPath back;
    back.moveTo(10, 26);
    back.lineTo(38, 26);
    back.lineTo(44, 33);
    back.lineTo(88, 33);
    back.lineTo(88, 84);
    back.lineTo(10, 84);
    back.closeSubpath();
    p.drawPath(back);
    document(p, QRectF(26, 14, 44, 52));
    // farm mark on the document
    barn(p, QRectF(36, 36, 24, 22));
    // folder front, opened
    p.setPen(outline());
    p.setBrush(QColor(242, 196, 92));
    QPainterPath front;
    front.moveTo(6, 48);
    front.lineTo(84, 48);
    front.lineTo(94, 48);
    front.lineTo(86, 86);
    front.lineTo(10, 86);
    front.closeSubpath();
    p.drawPath(front);
}

void drawNewFarm(QPainter& p) {
    // ground
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 196, 110));
    p.drawRoundedRect(QRectF(4, 76, 92, 14), 6, 6);
    barn(p, QRectF(14, 20, 60, 62));
    badge(p, QPointF(78, 24), kGreen, true);
}

void drawSaveAs(QPainter& p) {
    document(p, QRectF(10, 10, 46, 58));
    // The tinted second page is drawn later so it overlaps the first; the arrow under the first
    // page curves right, towards it.
    document(p, QRectF(44, 30, 46, 58), QColor(236, 246, 236));
    p.setPen(QPen(kDarkGreen, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath arrow;
    arrow.moveTo(24, 76);
    arrow.quadTo(24, 90, 40, 88);
    p.drawPath(arrow);
    p.setBrush(kDarkGreen);
    p.setPen(Qt::NoPen);
    QPolygonF head;
    head << QPointF(36, 79) << QPointF(48, 88) << QPointF(36, 96);
    p.drawPolygon(head);
}

void drawFeedingStage(QPainter& p) {
    // three rising steps
    const QColor steps[3] = {QColor(168, 214, 150), QColor(112, 182, 104), QColor(64, 140, 74)};
    // Step i is 18 (i + 1) tall and starts 29 i across, all standing on y 90: heights 18, 36 and
    // 54 at x 8, 37 and 66.
    for (int i = 0; i < 3; ++i) {
        p.setPen(outline(2));
        p.setBrush(steps[i]);
        const qreal h = 18 + i * 18;
        p.drawRect(QRectF(8 + i * 29, 90 - h, 28, h));
    }
    // a small calf head on the first step and a grown head on the last
    cowHead(p, QPointF(22, 56), 20);
    // The calf's chin reaches 66, above the first step's top at 72; the grown head centres on the
    // last step's column at x 80.
    cowHead(p, QPointF(80, 26), 30);
    // growth arrow
    p.setPen(QPen(kBarnRed, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(34, 50), QPointF(58, 30));
    p.setBrush(kBarnRed);
    p.setPen(Qt::NoPen);
    QPolygonF head;
    head << QPointF(62, 26) << QPointF(50, 29) << QPointF(58, 38);
    p.drawPolygon(head);
}

void drawIngredients(QPainter& p) {
    // sack
    p.setPen(outline());
    p.setBrush(QColor(222, 196, 146));
    QPainterPath sack;
    sack.moveTo(26, 28);
    sack.cubicTo(12, 46, 10, 78, 18, 90);
    sack.lineTo(74, 90);
    sack.cubicTo(82, 78, 80, 46, 66, 28);
    sack.closeSubpath();
    p.drawPath(sack);
    // tied neck
    p.setBrush(QColor(200, 170, 118));
    p.drawRoundedRect(QRectF(28, 16, 36, 14), 5, 5);
    p.setPen(QPen(kWood, 3));
    // A wood-coloured tie across the join of neck and body.
    p.drawLine(QPointF(30, 30), QPointF(62, 30));
    // label
    p.setPen(outline(1.8));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(30, 50, 32, 22), 3, 3);
    p.setPen(QPen(kDarkGreen, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(35, 57), QPointF(57, 57));
    p.drawLine(QPointF(35, 64), QPointF(51, 64));
    // ear of grain
    p.setPen(QPen(QColor(160, 120, 30), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(82, 92), QPointF(86, 22));
    p.setPen(outline(1.4));
    p.setBrush(kStraw);
    // Five kernel pairs up the stalk, 11 apart from y 28: each pair is drawn in a translated
    // frame, one kernel turned −35° and the next +35° (−35 then +70), and save/restore keeps the
    // turns from adding up between pairs.
    for (int i = 0; i < 5; ++i) {
        const qreal y = 28 + i * 11;
        p.save();
        p.translate(85.6 - i * 0.25, y);
        p.rotate(-35);
        p.drawEllipse(QRectF(-11, -4, 11, 8));
        p.rotate(70);
        p.drawEllipse(QRectF(0, -4, 11, 8));
        p.restore();
    }
}

void drawRation(QPainter& p) {
    // trough
    p.setPen(outline());
    p.setBrush(kWood);
    QPainterPath trough;
    trough.moveTo(6, 52);
    trough.lineTo(94, 52);
    trough.lineTo(84, 84);
    trough.lineTo(16, 84);
    trough.closeSubpath();
    p.drawPath(trough);
    p.setPen(QPen(QColor(120, 80, 44), 2));
    p.drawLine(QPointF(10, 64), QPointF(90, 64));
    // legs
    p.setPen(outline(4));
    p.drawLine(QPointF(22, 84), QPointF(18, 94));
    p.drawLine(QPointF(78, 84), QPointF(82, 94));
    // mixed feed heap: hay, grain and pellets
    p.setPen(outline(1.8));
    p.setBrush(QColor(196, 208, 110));
    QPainterPath heap;
    heap.moveTo(10, 53);
    heap.cubicTo(22, 30, 78, 30, 90, 53);
    heap.closeSubpath();
    p.drawPath(heap);
    p.setPen(Qt::NoPen);
    // Kernels alternate between brown and straw by index parity.
    const QPointF grains[] = {{28, 46}, {38, 40}, {50, 43}, {62, 39}, {70, 46}, {44, 49}, {58, 49}, {33, 50}};
    for (int i = 0; i < 8; ++i) {
        p.setBrush(i % 2 ? kStraw : QColor(150, 96, 50));
        p.drawEllipse(grains[i], 3.2, 2.4);
    }
    p.setPen(QPen(QColor(120, 150, 60), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 48), QPointF(34, 36));
    p.drawLine(QPointF(66, 36), QPointF(80, 48));
    // percent badge: the calculated shares
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(QColor(40, 96, 170));
    p.drawEllipse(QPointF(76, 20), 16, 16);
    // The badge shows a percent sign: a diagonal stroke with a small ring at each end.
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(69, 28), QPointF(83, 12));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(70, 14), 3, 3);
    p.drawEllipse(QPointF(82, 26), 3, 3);
}

void drawFeedPlan(QPainter& p) {
    // a month's calendar page with the amounts to stock as bars
    p.setPen(outline());
    p.setBrush(kPaper);
    // The header strip has the page's width and rounded corners over its top 12 units; the two
    // rings stand at x 44 and 78.
    p.drawRoundedRect(QRectF(30, 10, 62, 58), 4, 4);
    p.setBrush(QColor(196, 72, 56));
    p.drawRoundedRect(QRectF(30, 10, 62, 12), 4, 4);
    p.setPen(outline(2.4));
    for (qreal x : {44.0, 78.0}) p.drawLine(QPointF(x, 6), QPointF(x, 16));
    p.setPen(Qt::NoPen);
    const qreal heights[] = {14, 26, 20, 34};
    // Bars stand on y 62, 13 apart: heights 14, 26, 20 and 34 at x 37, 50, 63 and 76, the last
    // ending at 84, inside the page's right edge at 92.
    for (int i = 0; i < 4; ++i) {
        p.setBrush(i % 2 ? kDarkGreen : QColor(40, 96, 170));
        p.drawRect(QRectF(37 + i * 13, 62 - heights[i], 8, heights[i]));
    }
    // two feed sacks in front, tied at the neck
    auto sack = [&](qreal x, qreal y, const QColor& body) {
        p.setPen(outline());
        p.setBrush(body);
        QPainterPath path;
        path.moveTo(x + 8, y);
        path.cubicTo(x - 2, y + 12, x - 3, y + 34, x + 2, y + 42);
        path.lineTo(x + 34, y + 42);
        path.cubicTo(x + 39, y + 34, x + 38, y + 12, x + 28, y);
        path.closeSubpath();
        p.drawPath(path);
        p.setBrush(body.darker(115));
        p.drawRoundedRect(QRectF(x + 8, y - 7, 20, 9), 3, 3);
        p.setPen(QPen(kDarkGreen, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x + 10, y + 22), QPointF(x + 26, y + 22));
    };
    // Each sack's tied neck spans x + 8 to x + 28 and its body reaches y + 42; the second sack is
    // drawn later and overlaps the first.
    sack(6, 50, QColor(222, 196, 146));
    sack(34, 54, QColor(214, 222, 170));
}

void drawManual(QPainter& p) {
    p.setPen(outline());
    p.setBrush(kPaper);
    // A back page offset 6 right and 4 down shows behind the cover, which is drawn over it with a
    // darker spine on its left 10 units.
    p.drawRect(QRectF(22, 14, 62, 76));
    p.setBrush(QColor(46, 110, 170));
    p.drawRoundedRect(QRectF(16, 10, 62, 76), 4, 4);
    p.setBrush(QColor(30, 80, 130));
    p.drawRect(QRectF(16, 10, 10, 76));
    // question mark
    QFont f = screenFont();
    // A pixel size rather than a point size, so the mark is given in canvas units and scales with
    // the painter like the shapes.
    f.setPixelSize(46);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(26, 14, 52, 66), Qt::AlignCenter, QStringLiteral("?"));
}

void drawExit(QPainter& p) {
    // door frame and open door
    p.setPen(outline());
    p.setBrush(QColor(90, 70, 50));
    p.drawRect(QRectF(14, 10, 46, 82));
    p.setBrush(QColor(186, 128, 70));
    // The open door is hinged on the frame's left edge, its free side at x 44 reaching below the
    // frame's bottom at 92.
    QPolygonF door;
    door << QPointF(14, 10) << QPointF(44, 18) << QPointF(44, 96) << QPointF(14, 92);
    p.drawPolygon(door);
    p.setBrush(kStraw);
    p.drawEllipse(QPointF(38, 56), 3, 3);
    // arrow out
    p.setPen(QPen(kBarnRed, 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(56, 52), QPointF(84, 52));
    p.setPen(Qt::NoPen);
    p.setBrush(kBarnRed);
    QPolygonF head;
    head << QPointF(96, 52) << QPointF(78, 38) << QPointF(78, 66);
    p.drawPolygon(head);
}

QPixmap canvas(int size, qreal dpr) {
    // Allocated in device pixels and tagged with the ratio, so painting uses logical units: size
    // 32 at ratio 2 gives 64 × 64 device pixels painted as 32 × 32.
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    return pm;
}

}  // namespace

QPixmap menuIcon(MenuIcon icon, int size, qreal dpr) {
    QPixmap pm = canvas(size, dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Maps the 100-unit canvas onto the pixmap: a 32-pixel icon scales by 0.32.
    p.scale(size / kCanvas, size / kCanvas);
    // The switch has no default; a value outside the enum returns the transparent canvas as it is.
    switch (icon) {
        case MenuIcon::OpenFarm:
            drawOpenFarm(p);
            break;
        case MenuIcon::NewFarm:
            drawNewFarm(p);
            break;
        case MenuIcon::SaveAs:
            drawSaveAs(p);
            break;
        case MenuIcon::FeedingStage:
            drawFeedingStage(p);
            break;
        case MenuIcon::Ingredients:
            drawIngredients(p);
            break;
        case MenuIcon::Ration:
            drawRation(p);
            break;
        case MenuIcon::FeedPlan:
            drawFeedPlan(p);
            break;
        case MenuIcon::Manual:
            drawManual(p);
            break;
        case MenuIcon::Exit:
            drawExit(p);
            break;
    }
    return pm;
}

QPixmap emblem(int size, qreal dpr) {
    QPixmap pm = canvas(size, dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / kCanvas, size / kCanvas);
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(QColor(214, 234, 204));
    // A disc of radius 47 nearly filling the canvas, with a white rim; the head of width 62 is
    // centred 6 below the middle, so its horns reach up to about y 11.
    p.drawEllipse(QPointF(50, 50), 47, 47);
    cowHead(p, QPointF(50, 56), 62);
    return pm;
}

QPixmap aboutPicture(QSize size, qreal dpr) {
    // Not scaled: the about picture is drawn in logical pixels, every position a fraction of w and
    // h, on white.
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal w = size.width(), h = size.height();
    // sky and pasture
    QLinearGradient sky(0, 0, 0, h * 0.62);
    // The sky gradient covers the top 62%; the hill and then the nearer field are each closed down
    // to the bottom edge, the field drawn over the hill.
    sky.setColorAt(0, QColor(226, 240, 250));
    sky.setColorAt(1, Qt::white);
    p.fillRect(QRectF(0, 0, w, h * 0.62), sky);
    QPainterPath hill;
    hill.moveTo(0, h * 0.70);
    hill.cubicTo(w * 0.3, h * 0.56, w * 0.6, h * 0.74, w, h * 0.60);
    hill.lineTo(w, h);
    hill.lineTo(0, h);
    hill.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(176, 214, 150));
    p.drawPath(hill);
    QPainterPath field;
    field.moveTo(0, h * 0.84);
    field.cubicTo(w * 0.4, h * 0.74, w * 0.7, h * 0.90, w, h * 0.80);
    field.lineTo(w, h);
    field.lineTo(0, h);
    field.closeSubpath();
    p.setBrush(QColor(132, 186, 110));
    p.drawPath(field);
    // barn on the hill
    barn(p, QRectF(w * 0.70, h * 0.40, w * 0.18, h * 0.30));
    // emblem and title
    const int e = static_cast<int>(h * 0.42);
    // The emblem's side is 42% of the height, rendered at the same ratio so it lands at its
    // logical size. Example: a 400 × 200 picture gives e = 84 at (24, 20), and the title starts at
    // x 24 + 84 + 14 = 122.
    p.drawPixmap(QPointF(w * 0.06, h * 0.10), emblem(e, dpr));
    QFont title = screenFont();
    title.setPixelSize(static_cast<int>(h * 0.16));
    title.setBold(true);
    p.setFont(title);
    p.setPen(kDarkGreen);
    p.drawText(QRectF(w * 0.06 + e + 14, h * 0.10, w * 0.6, h * 0.22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Ruvanta"));
    QFont sub = screenFont();
    sub.setPixelSize(static_cast<int>(h * 0.065));
    p.setFont(sub);
    p.setPen(QColor(60, 80, 60));
    p.drawText(QRectF(w * 0.06 + e + 16, h * 0.32, w * 0.7, h * 0.12), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("한우 TMR 배합비 설계"));
    return pm;
}

}  // namespace ruvanta::ui
