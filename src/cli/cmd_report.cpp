// ruvanta-cli report FARM.mdb GROUP OUT.pdf [--all-ingredients]
// Loads a livestock group as the ration window does and writes its ration report (A4
// portrait) as it stands; --all-ingredients also prints the ingredients without a share.
// Exit status: 0 written, 1 an error, 2 usage.
#include <cstdio>

#include "cmd_report_gui.h"
#include "command.h"
#include "farm_access.h"
#include "farmfile/composition_export.h"  // todayText
#include "formulation/ration_window_model.h"
#include "reports/ration_report.h"
#include "shell/scripted_messages.h"

namespace ruvanta::cli {
namespace {

constexpr const char* kUsage = "report FARM.mdb GROUP OUT.pdf [--all-ingredients]";

bool hasRation(const FormulationWorksheet& ws) {
    for (int i = 0; i < ws.ingredientCount(); ++i)
        if (ws.iGrid.value(ws.ingRow(i), icol::배합비) != 0) return true;
    return false;
}

int runReport(const std::vector<std::string>& args) {
    const auto words = positional(args);
    if (words.size() != 3) {
        std::fprintf(stderr, "사용법: ruvanta-cli %s\n", kUsage);
        return 2;
    }
    const std::string& path = words[0];
    const std::string& group = words[1];
    const std::string& out = words[2];
    auto app = startReportGui();
    ScriptedMessages messages;
    return runOnFarm(path, OpenMode::ReadWrite, messages, Shown::All, [&](FarmDb& farm) {
        RationWindowModel w(farm, messages);
        w.open();
        messages.clear();  // what the window said about the group it opened with
        bool known = false;
        for (const auto& g : w.groups) known = known || g == group;
        if (!known) {
            std::fprintf(stderr, "축군을 찾을 수 없습니다: %s\n", terminalText(group).c_str());
            return 1;
        }
        if (w.cur축군명 != group) w.select축군(group);
        if (w.cur축군명 != group) return 1;
        if (!hasRation(w.ws))
            std::fprintf(stderr, "%s: 계산된 배합비가 없습니다.\n", terminalText(group).c_str());
        ui::QtFontMeasure measure;
        ReportDocument doc(measure, setupPage());
        buildRationReport(doc,
                          {&w.ws, group, fullPath(path), todayText(), !hasFlag(args, "--all-ingredients")});
        return writeReportPdf(doc, out, messages);
    });
}

const bool registered = addCommand({"report", kUsage, runReport});

}  // namespace
}  // namespace ruvanta::cli
