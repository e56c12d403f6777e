/*
 * Runs the reprice and solve-all jobs on one farm. For reprice, it first builds a price change
 * from a price book or a percent. A ResolveRun then applies the change and recalculates the
 * groups, and the result is kept or discarded according to --save and printed as JSON or as
 * tab-separated tables. The farm is always opened for writing; without --save, the SQLite journal
 * is held in memory for the run and its mode is restored afterwards. The JSON field lists describe
 * this output for the declarations, built from one shared group list.
 */
#include "farm_reprice.h"

#include <SQLiteCpp/Database.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "farm_access.h"
#include "farm_batch.h"
#include "farmfile/engine_errors.h"
#include "ingredients/price_change.h"
#include "ingredients/resolve_all.h"
#include "lp/lp_log.h"
#include "lp/solve_run.h"
#include "shell/numbers.h"
#include "shell/paths.h"

namespace ruvanta::cli {

namespace {

// Every money value in the JSON goes through here, so all of them get the same R(x, 2) and
// jsonNumber's null for a value that is not finite.
std::string won(double x) { return jsonNumber(R(x, 2)); }

// An empty list gives "[]".
std::string jsonNames(const std::vector<std::string>& names) {
    std::string out = "[";
    for (size_t i = 0; i < names.size(); ++i) out += (i ? "," : "") + jsonString(names[i]);
    return out + "]";
}

std::string textNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + terminalText(n);
    return out;
}

// Only solve-all adds feasible and cost_per_head_day, both taken from costAfter. The members that
// depend on costAfter become null when the group has none, and an empty repair or error text
// becomes null.
std::string groupJson(const GroupResolve& g, FarmJobKind kind) {
    std::string out = "{\"group\":" + jsonString(g.group);
    if (kind == FarmJobKind::SolveAll)
        out += ",\"feasible\":" + std::string(g.costAfter ? "true" : "false") +
               ",\"cost_per_head_day\":" + (g.costAfter ? won(*g.costAfter) : "null");
    out += ",\"recalculation_needed\":" + std::string(g.neededRecalc ? "true" : "false") +
           ",\"cost_before\":" + won(g.costBefore) +
           ",\"cost_after\":" + (g.costAfter ? won(*g.costAfter) : "null") +
           ",\"difference\":" + (g.costAfter ? won(g.difference()) : "null") +
           ",\"heads\":" + jsonNumber(g.heads) +
           ",\"per_30_days\":" + (g.costAfter ? won(g.per30Days()) : "null") +
           ",\"status\":" + jsonString(resolveStatusKey(g.status)) +
           ",\"repair\":" + (g.repair.empty() ? "null" : jsonString(g.repair)) +
           ",\"changed_ingredients\":" + jsonNames(g.changedIngredients) +
           ",\"error\":" + (g.error.empty() ? "null" : jsonString(g.error)) + "}";
    return out;
}

// Tab-separated. The price table is printed for reprice only. Then come one row per group and a
// total row whose six tabs put the sum in the seventh column, the 30-day difference.
void printText(const PriceChange& change, const ResolveRun& run, FarmJobKind kind, bool saved) {
    if (kind == FarmJobKind::Reprice) {
        std::printf("원료구분\t원료명\t이전 단가(원/kg)\t새 단가(원/kg)\t변동(원/kg)\n");
        for (const PriceLine& l : change.lines)
            std::printf("%s\t%s\t%s\t%s\t%s\n", terminalText(l.category).c_str(),
                        terminalText(l.name).c_str(), formatNumber(l.from, "#,##0.00").c_str(),
                        formatNumber(l.to, "#,##0.00").c_str(), formatNumber(l.change(), "#,##0.00").c_str());
        std::printf("\n");
    }
    std::printf(
        "축군\t이전 상태\t이전 배합비용(원/두/일)\t새 배합비용(원/두/일)\t차이(원/두/일)\t급여두수\t30일 "
        "차이(원)\t결과\t원료 "
        "변경\n");
    for (const GroupResolve& g : run.groups()) {
        // A repair proposal and an error text, when present, are added to the status text in
        // parentheses.
        std::string result = resolveStatusText(g.status);
        if (!g.repair.empty()) result += " (조정안: " + terminalText(g.repair) + ")";
        if (!g.error.empty()) result += " (" + terminalText(g.error) + ")";
        std::printf("%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", terminalText(g.group).c_str(),
                    g.neededRecalc ? "재계산 필요" : "", formatNumber(g.costBefore, "#,##0.00").c_str(),
                    g.costAfter ? formatNumber(*g.costAfter, "#,##0.00").c_str() : "",
                    g.costAfter ? formatNumber(g.difference(), "#,##0.00").c_str() : "",
                    numberText(g.heads).c_str(),
                    g.costAfter ? formatNumber(g.per30Days(), "#,##0").c_str() : "", result.c_str(),
                    textNames(g.changedIngredients).c_str());
    }
    std::printf("합계\t\t\t\t\t\t%s\n", formatNumber(run.totalPer30Days(), "#,##0").c_str());
    std::printf("\n%s\n", saved ? "저장하였습니다." : "저장하지 않았습니다(--save를 주면 저장합니다).");
}

}  // namespace

// Follows the order of runOnFarm (open, run, print, close, print again) but with its own error
// prefix and the journal guard. Because the guard lives inside the try block, it is destroyed
// before the farm is closed.
int runFarmJob(const std::string& path, FarmJobKind kind, const PriceRequest& request, bool save, bool json) {
    ScriptedMessages messages;
    size_t printed = 0;
    FarmDb farm;
    // Even a look without --save writes (the prices and the groups, then undoes them), so
    // the farm is taken under its one-writer lock; nothing stays changed without --save.
    if (!openFarm(farm, path, OpenMode::ReadWrite, messages)) {
        printMessages(messages, printed);
        return kExitFailed;
    }
    // Stays 1 when the price book could not be read or run.start refuses; the reason is then in
    // messages.
    int status = kExitFailed;
    try {
        PriceChange change;
        bool ok = true;
        if (kind == FarmJobKind::Reprice) {
            const std::vector<FarmPrice> prices = farmPrices(farm.db());
            // readPriceBook logs its own failure and returns false, and ok gates every later step.
            // With no book, a missing percent counts as 0.
            if (request.book)
                ok = readPriceBook(*request.book, prices, change, messages);
            else
                change = percentChange(prices, request.percent.value_or(0), request.categories,
                                       request.ingredients);
            // A book names ingredients; a percent change may name categories too.
            const char* skipped = request.book ? "농장에 없는 원료는 건너뜁니다: "
                                               : "농장에 없는 원료구분이나 원료는 건너뜁니다: ";
            // Unknown names are only a warning, and the run still goes on.
            if (ok && !change.unknown.empty())
                messages.show(skipped + textNames(change.unknown), Icon::Warning);
            // An empty change is only reported; the groups are still recalculated below.
            if (ok && change.empty()) messages.show(kMsgNoPriceChange, Icon::Information);
        }
        // Farms run at the same time keep their logs apart: groups of the same name in two
        // farms would otherwise write one file at once.
        SolveRunOptions options;
        // Only in a batch process is the log folder set per farm, named from the farm's absolute
        // path, so two farms with groups of the same name write to different folders.
        if (oneOfSeveralFarms())
            options.folder = ensureFolder(std::filesystem::path(logFolder()) /
                                          farmLogFolderName(std::filesystem::absolute(path).string()));
        // A look without --save keeps its undo journal in memory: nothing of it is kept, and
        // with the engine's cache never written out before the end of the change, the file
        // itself is not written either, so a crash leaves it as it was. With --save the
        // journal is the file's own, as always.
        struct JournalInMemory {
            SQLite::Database& db;
            std::string mode;
            // The current journal mode is read first so the destructor can put back exactly that
            // mode. With cache_spill off, changed pages stay in memory instead of being written to
            // the file before the end.
            explicit JournalInMemory(SQLite::Database& d)
                : db(d), mode(d.execAndGet("PRAGMA journal_mode").getString()) {
                db.exec("PRAGMA cache_spill = OFF");
                db.execAndGet("PRAGMA journal_mode = MEMORY");
            }
            // Errors are swallowed, because this destructor also runs while an exception unwinds,
            // and a second exception would end the program.
            ~JournalInMemory() {
                try {
                    db.execAndGet("PRAGMA journal_mode = " + mode);
                    db.exec("PRAGMA cache_spill = ON");
                } catch (...) {
                }
            }
        };
        // Declared before run, so run is destroyed first and the journal mode is restored after
        // it, and both happen before CloseFarmFile.
        std::optional<JournalInMemory> inMemory;
        if (!save) inMemory.emplace(farm.db());
        ResolveRun run(farm, options);
        // When start fails, it has logged why; nothing is then kept, discarded or printed, and
        // status stays 1.
        if (ok && run.start(change, messages)) {
            bool saved = false;
            if (save) {
                // The change is kept or undone before anything is printed, so the output is
                // written after the farm is in its final state.
                run.keep();
                saved = true;
            } else {
                run.discard();
            }
            if (json) {
                std::string out = "{";
                // Reprice output begins with the price lines and the unknown names; solve-all
                // output starts at "groups".
                if (kind == FarmJobKind::Reprice) {
                    out += "\"source\":" + jsonString(change.source) + ",\"prices\":[";
                    for (size_t i = 0; i < change.lines.size(); ++i) {
                        const PriceLine& l = change.lines[i];
                        out += std::string(i ? "," : "") + "{\"category\":" + jsonString(l.category) +
                               ",\"name\":" + jsonString(l.name) + ",\"from\":" + jsonNumber(l.from) +
                               ",\"to\":" + jsonNumber(l.to) + "}";
                    }
                    out += "],\"unknown\":" + jsonNames(change.unknown) + ",";
                }
                out += "\"groups\":[";
                for (size_t i = 0; i < run.groups().size(); ++i)
                    out += (i ? "," : "") + groupJson(run.groups()[i], kind);
                out += "],\"total_per_30_days\":" + won(run.totalPer30Days()) +
                       ",\"saved\":" + (saved ? "true" : "false") + "}";
                std::printf("%s\n", out.c_str());
            } else {
                printText(change, run, kind, saved);
            }
            status = kExitDone;
        }
    } catch (const std::exception& e) {
        // Any exception, from reading prices through printing, is logged with this prefix and sets
        // the status to 1. Output already printed stays printed.
        messages.show(std::string("단가 변경 오류:\n") + engineErrorText(e), Icon::Error);
        status = kExitFailed;
    }
    printMessages(messages, printed);
    CloseFarmFile(farm, messages);
    printMessages(messages, printed);
    return status;
}

namespace {

// Shared by both commands. repriceJsonFields puts its price fields in front of it, and
// solveAllJsonFields inserts two fields after "groups[].group".
std::vector<JsonField> groupFields() {
    return {
        {"groups", "array",
         "저장된 배합비가 있는 축군마다 하나, 다시 계산한 순서(밑사료로 쓰이는 축군 먼저)입니다."},
        {"groups[]", "object", "축군 하나입니다."},
        {"groups[].group", "string", "축군명입니다."},
        {"groups[].recalculation_needed", "boolean",
         "바뀌기 전에 이미 \"재계산 필요\"였으면 true입니다(마지막 계산 뒤에 단가가 바뀐 축군)."},
        {"groups[].cost_before", "number", "저장된 배합비를 바뀌기 전 단가로 먹인 비용(원/두/일)입니다."},
        {"groups[].cost_after", "number|null",
         "다시 계산한 배합비의 비용(원/두/일)입니다. 배합비가 없으면 null입니다."},
        {"groups[].difference", "number|null", "cost_after − cost_before(원/두/일)입니다."},
        {"groups[].heads", "number", "급여두수입니다."},
        {"groups[].per_30_days", "number|null",
         "축군 전체의 30일 차이(원): difference × 급여두수 × 30입니다."},
        {"groups[].status", "string",
         "\"feasible\"(새 배합비), \"unchanged\"(배합비와 비용이 그대로), \"infeasible\"(제한 안의 배합비 "
         "없음), "
         "\"error\"(계산하지 못함) 가운데 하나입니다."},
        {"groups[].repair", "string|null", "infeasible일 때 조정안의 첫 변경입니다. 그 밖에는 null입니다."},
        {"groups[].changed_ingredients", "array",
         "배합량이 바뀐 원료(새로 들어오거나 빠진 원료 포함)입니다."},
        {"groups[].changed_ingredients[]", "string", "원료명입니다."},
        {"groups[].error", "string|null", "error일 때 계산이 남긴 말입니다. 그 밖에는 null입니다."},
        {"total_per_30_days", "number", "모든 축군의 30일 차이 합계(원)입니다."},
        {"saved", "boolean", "--save로 저장했으면 true입니다. false이면 파일은 그대로입니다."},
    };
}

}  // namespace

std::vector<JsonField> repriceJsonFields() {
    std::vector<JsonField> out = {
        {"source", "string", "바꾼 내용입니다(단가표 파일 또는 비율과 대상)."},
        {"prices", "array", "바뀌는 단가마다 하나, 원료 등록 창의 순서입니다."},
        {"prices[]", "object", "단가 하나입니다."},
        {"prices[].category", "string", "원료구분입니다."},
        {"prices[].name", "string", "원료명입니다."},
        {"prices[].from", "number", "이전 단가(원/kg)입니다. 단가가 없었으면 0입니다."},
        {"prices[].to", "number", "새 단가(원/kg)입니다. 0이면 단가를 지웁니다."},
        {"unknown", "array", "농장에 없어 건너뛴 원료명(또는 원료구분)입니다."},
        {"unknown[]", "string", "이름 하나입니다."},
    };
    for (JsonField& f : groupFields()) out.push_back(f);
    return out;
}

// Keeps the order of groupFields, with feasible and cost_per_head_day right after the group name,
// which is where groupJson writes them for solve-all.
std::vector<JsonField> solveAllJsonFields() {
    std::vector<JsonField> out;
    for (JsonField& f : groupFields()) {
        out.push_back(f);
        if (f.path == "groups[].group") {
            out.push_back({"groups[].feasible", "boolean", "제한 안의 배합비를 구했으면 true입니다."});
            out.push_back({"groups[].cost_per_head_day", "number|null",
                           "다시 계산한 배합비의 비용(원/두/일)입니다. 배합비가 없으면 null입니다."});
        }
    }
    return out;
}

}  // namespace ruvanta::cli
