#pragma once
// The printed ration of a group: a portrait document with the group's parameters
// ("축군정보"), the nutrient analysis ("영양소 분석") and the ration analysis ("배합비 분석"),
// every page framed with the title, logo, rules, footer and page number. It copies the
// worksheet of the ration window as it stands, unsaved values included.
#include <string>

#include "reports/report_document.h"

namespace ruvanta {

class FormulationWorksheet;
class SettingsStore;
struct FarmDb;

inline constexpr Rgb kHeaderShade{220, 220, 240};
inline constexpr Rgb kRuleColor{100, 140, 140};
inline constexpr Rgb kBodyPen{55, 55, 55};

struct RationReportInput {
    const FormulationWorksheet* ws = nullptr;
    std::string groupName;  // as the ration window's group list shows it
    std::string farmPath;   // full path of the open farm file
    std::string date;       // yyyy-mm-dd, the day the document is laid out
    bool usedOnly = true;   // 사용된 원료만 인쇄
    bool charts = false;    // 그래프 인쇄: the charts on a last page
};

// Margins 12, 12, 30, 12 mm on the printer's paper, portrait.
PageSetup setupPage(double paperWidth = 210, double paperHeight = 297);

// The three tables for a usable width W (mm).
TableSpec table축군정보(const FormulationWorksheet& ws, double W);
// The requirement items, then the group's extra limits (bounds in their own unit).
TableSpec table영양소분석(const FormulationWorksheet& ws, double W);
TableSpec table배합비분석(const FormulationWorksheet& ws, double W, bool usedOnly);

// The frame of a page of any of the program's portrait or landscape reports: the title
// centred over the body, the logo, the product name, the two rules, the footer with the
// farm file and the date, and a status line beside the logo when `statusLine` is given.
void drawReportFrame(ReportDocument& doc, const std::string& title, const std::string& farmPath,
                     const std::string& date, const std::string& statusLine = {}, bool statusBold = false);
// The frame of the page being begun.
void drawPageFrame(ReportDocument& doc, const RationReportInput& in);
// The sections, each from the current position.
void add축군정보(ReportDocument& doc, const FormulationWorksheet& ws);
void add영양소분석(ReportDocument& doc, const FormulationWorksheet& ws);
void add배합비분석(ReportDocument& doc, const FormulationWorksheet& ws, bool usedOnly);
// The ration's cost per kg, per head and day and per group and day, under the ration table.
void addRationCost(ReportDocument& doc, const FormulationWorksheet& ws);
// "n / N" on every finished page.
void numberPages(ReportDocument& doc);

// The whole document, laid out anew.
void buildRationReport(ReportDocument& doc, const RationReportInput& in);

// The farm's recent group (the one the ration window shows), or "" when none is marked.
std::string recentGroupName(FarmDb& farm);

// The stored 사용된 원료만 인쇄 option (section "인쇄옵션", key "원료"; missing = checked).
bool readUsedOnlyOption(const SettingsStore& settings);
void writeUsedOnlyOption(SettingsStore& settings, bool usedOnly);

}  // namespace ruvanta
