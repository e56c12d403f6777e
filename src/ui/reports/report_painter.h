#pragma once
// Draws a report document of the core on any paged device: the print preview, a printer or
// a PDF file, with the Korean faces embedded in the PDF. Lengths are millimetres from the
// paper's top left corner, so the device must paint on the whole paper (no margins).
#include <QPageLayout>
#include <QString>

#include "reports/report_document.h"

class QPainter;
class QPagedPaintDevice;

namespace ruvanta::ui {

// Text measured with the installed faces ("굴림" substituted); needs a running
// QGuiApplication.
class QtFontMeasure : public FontMeasure {
public:
    double lineWidth(std::string_view line, const FontSpec& font) const override;
    double lineHeight(const FontSpec& font) const override;
};

// The page layout of a document: its paper, orientation and no margins.
QPageLayout pageLayoutOf(const PageSetup& setup);

// Paints one page with the painter already begun on a device whose paint area is the paper.
void paintPage(QPainter& painter, const Page& page, const PageSetup& setup);

// Paints pages `from` to `to` (from 1) on a device the painter is already begun on, starting
// a new device page between them.
void paintPages(QPainter& painter, QPagedPaintDevice& device, const ReportDocument& doc, int from, int to);

// Writes the whole document as a PDF file, replacing a file there only once the new one is
// complete. False with the reason in `error` when it cannot be written (a missing or
// read-only folder, a full disk); a file that was there is then unchanged.
bool writePdf(const ReportDocument& doc, const QString& path, QString* error = nullptr);

}  // namespace ruvanta::ui
