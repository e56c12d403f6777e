#include "ui/reports/report_painter.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QStringList>
#include <algorithm>
#include <map>
#include <type_traits>

#include "shell/atomic_file.h"
#include "ui/shell/look.h"
#include "ui/shell/picture_art.h"

namespace ruvanta::ui {

namespace {

// Faces are measured at this many pixels per point, far above any hinting.
constexpr double kMeasurePxPerPt = 50.0;
constexpr double kMmPerPt = 25.4 / 72.0;
// Dots of a dotted rule, mm.
constexpr double kDotMm = 0.35;
constexpr double kDotGapMm = 0.55;

QFont measureFont(const FontSpec& f) {
    QFont font(QString::fromStdString(f.face));
    font.setPixelSize(std::max(1, static_cast<int>(f.sizePt * kMeasurePxPerPt + 0.5)));
    font.setBold(f.bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont deviceFont(const FontSpec& f) {
    QFont font(QString::fromStdString(f.face));
    font.setPointSizeF(f.sizePt);
    font.setBold(f.bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Draws a text as QPainter::drawText would, but without painting its blanks. The Nanum faces
// map U+0000-U+001F to their blank glyph as well as U+0020, and the PDF writer names each
// embedded glyph after the lowest code point that maps to it, so a painted blank was read
// back from the PDF as U+0001 when the text was copied or extracted. Each run of other
// characters is drawn where the whole text places it (every line of a multi-line text keeps
// its own alignment); PDF readers take the gaps between the runs for blanks. A text without
// blanks is drawn in one piece.
void drawTextWithoutBlanks(QPainter& p, const QRectF& r, int flags, QString text) {
    text.replace(u'\r', u' ');  // drawText shows a carriage return as a blank
    auto isBlank = [](QChar c) { return c == u' ' || c == QChar::Nbsp; };
    if (std::none_of(text.cbegin(), text.cend(), isBlank)) {
        p.drawText(r, flags, text);
        return;
    }
    const bool clip = !(flags & Qt::TextDontClip) && !r.contains(p.boundingRect(r, flags, text));
    if (clip) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
    }
    const QFontMetricsF fm(p.font(), p.device());
    const int runFlags = Qt::AlignLeft | (flags & Qt::AlignVertical_Mask) | Qt::TextDontClip;
    const QStringList lines = text.split(u'\n');
    const qsizetype n = lines.size();
    for (qsizetype k = 0; k < n; ++k) {
        // Line k with the other lines left empty lies where it lies in the whole text.
        auto onLineK = [&](const QString& s) { return QString(k, u'\n') + s + QString(n - 1 - k, u'\n'); };
        const QString& line = lines[k];
        const double left = p.boundingRect(r, flags | Qt::TextDontClip, onLineK(line)).left();
        for (qsizetype i = 0; i < line.size();) {
            if (isBlank(line[i])) {
                ++i;
                continue;
            }
            qsizetype j = i;
            while (j < line.size() && !isBlank(line[j])) ++j;
            const double x = left + fm.horizontalAdvance(line.left(i));
            p.drawText(QRectF(x, r.y(), std::max(0.0, r.right() - x), r.height()), runFlags,
                       onLineK(line.mid(i, j - i)));
            i = j;
        }
    }
    if (clip) p.restore();
}

// The logo at a size, drawn once: the same picture on every page is stored once in a PDF.
const QPixmap& logoPixmap(int side) {
    static std::map<int, QPixmap> cache;
    auto it = cache.find(side);
    if (it == cache.end()) it = cache.emplace(side, emblem(side)).first;
    return it->second;
}

}  // namespace

double QtFontMeasure::lineWidth(std::string_view line, const FontSpec& font) const {
    QFontMetricsF fm(measureFont(font));
    const double px =
        fm.horizontalAdvance(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
    return px / kMeasurePxPerPt * kMmPerPt;
}

double QtFontMeasure::lineHeight(const FontSpec& font) const {
    QFontMetricsF fm(measureFont(font));
    return fm.height() / kMeasurePxPerPt * kMmPerPt;
}

QPageLayout pageLayoutOf(const PageSetup& s) {
    const QSizeF portrait =
        s.landscape ? QSizeF(s.paperHeight, s.paperWidth) : QSizeF(s.paperWidth, s.paperHeight);
    QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, s.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void paintPage(QPainter& p, const Page& page, const PageSetup& setup) {
    const QPaintDevice* dev = p.device();
    const double sx = dev->width() / setup.paperWidth;
    const double sy = dev->height() / setup.paperHeight;
    auto rect = [&](double x, double y, double w, double h) {
        return QRectF(x * sx, y * sy, w * sx, h * sy);
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const PageItem& item : page.items) {
        std::visit(
            [&](const auto& it) {
                using T = std::decay_t<decltype(it)>;
                if constexpr (std::is_same_v<T, TextItem>) {
                    p.setFont(deviceFont(it.font));
                    p.setPen(toQColor(it.color));
                    int flags = it.align == HAlign::Left     ? Qt::AlignLeft
                                : it.align == HAlign::Center ? Qt::AlignHCenter
                                                             : Qt::AlignRight;
                    flags |= it.vCenter ? Qt::AlignVCenter : Qt::AlignTop;
                    if (!it.clip) flags |= Qt::TextDontClip;
                    drawTextWithoutBlanks(p, rect(it.x, it.y, it.w, it.h), flags,
                                          QString::fromStdString(it.text));
                } else if constexpr (std::is_same_v<T, LineItem>) {
                    const double w = std::max(it.width * sx, 1.0);
                    QPen pen(toQColor(it.color), w);
                    pen.setCapStyle(Qt::FlatCap);
                    if (it.dotted) pen.setDashPattern({kDotMm * sx / w, kDotGapMm * sx / w});
                    p.setPen(pen);
                    p.drawLine(QPointF(it.x1 * sx, it.y1 * sy), QPointF(it.x2 * sx, it.y2 * sy));
                } else if constexpr (std::is_same_v<T, BoxItem>) {
                    p.fillRect(rect(it.x, it.y, it.w, it.h), toQColor(it.fill));
                } else if constexpr (std::is_same_v<T, PictureItem>) {
                    const QRectF target = rect(it.x, it.y, it.w, it.h);
                    const int side =
                        std::max(16, static_cast<int>(std::max(target.width(), target.height())));
                    p.drawPixmap(target, logoPixmap(std::min(side, 1024)), QRectF());
                }
            },
            item);
    }
    p.restore();
}

void paintPages(QPainter& painter, QPagedPaintDevice& device, const ReportDocument& doc, int from, int to) {
    from = std::max(1, from);
    to = std::min(doc.pageCount(), to);
    for (int n = from; n <= to; ++n) {
        if (n > from) device.newPage();
        paintPage(painter, doc.pages()[static_cast<size_t>(n - 1)], doc.setup());
    }
}

bool writePdf(const ReportDocument& doc, const QString& path, QString* error) {
    // The document is made in memory and then written beside the target and renamed over
    // it: a full disk or a failed write leaves the file that was there, and is reported.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("Ruvanta"));
        writer.setTitle(QString::fromStdString(doc.title));
        writer.setPageLayout(pageLayoutOf(doc.setup()));
        QPainter painter;
        if (!painter.begin(&writer)) {
            if (error) *error = QStringLiteral("PDF 문서를 만들 수 없습니다.");
            return false;
        }
        paintPages(painter, writer, doc, 1, doc.pageCount());
        painter.end();
    }
    std::string why;
    if (!replaceFileContents(path.toStdString(), std::string_view(bytes.constData(), bytes.size()), why)) {
        if (error) *error = QString::fromStdString(why);
        return false;
    }
    return true;
}

}  // namespace ruvanta::ui
