/*
 * Builds the farm's composition table from the open database and writes it to a workbook.
 * export원료성분표 first asks for a path in the save dialog, proposing a name from proposedExportName.
 * It then reads the table with compositionTableOf, reorders it with orderRowsAs when an order is
 * given, and hands it to the workbook writer under a busy cursor. A failure while reading or
 * writing ends the command with a message before the open question is asked.
 */
#include "farmfile/composition_export.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <system_error>

#include "farmfile/name_lookup.h"
#include "shell/paths.h"

namespace fs = std::filesystem;

namespace ruvanta {
namespace {
constexpr const char* kExportError = "원료성분표 엑셀저장 오류:";
}  // namespace

std::string todayText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
    return buf;
}

std::string proposedExportName(const std::string& farmPath, const std::string& date) {
    std::string name = fs::path(farmPath).filename().string();
    // Only the last dot ends the stem, so "farm.v2.mdb" gives "farm.v2_원료성분표_" and then the date;
    // a name without a dot is kept whole.
    const auto dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name + "_원료성분표_" + date + ".xlsx";
}

workbooks::CompositionTable compositionTableOf(SQLite::Database& db) {
    workbooks::CompositionTable table;
    table.headers.push_back({"원료 구분", ""});
    table.headers.push_back({"원료명", ""});
    std::map<std::string, size_t> nutrientIndex;
    for (const NutrientName& n : nutrientNames(db)) {
        // Each nutrient's index is the number of names already in the map. The first is therefore
        // 0, and its values land at values[0], under header column 2.
        nutrientIndex.emplace(n.name, nutrientIndex.size());
        table.headers.push_back({n.name, "(" + n.unit + ")"});
    }
    std::map<std::string, size_t> rowIndex;
    {
        SQLite::Statement q(db,
                            "select  원료명.*, 원료구분.* FROM 원료명, 원료구분 where 원료명.원료구분 = "
                            "원료구분.원료구분 order by 원료구분.표시순서, 원료명.원료구분, 원료명.원료명");
        while (q.executeStep()) {
            workbooks::CompositionTable::Row row;
            row.category = q.getColumn(1).getString();  // 원료명.원료구분
            row.name = q.getColumn(0).getString();
            // Every row starts with a zero per nutrient, and the second query skips zero contents,
            // so a missing entry and a zero both export as 0.
            row.values.assign(nutrientIndex.size(), 0);
            rowIndex.emplace(row.name, table.rows.size());
            table.rows.push_back(std::move(row));
        }
    }
    SQLite::Statement q(db, "select * FROM 원료성분표 where 함량 <> 0 order by 원료명, 영양소명");
    while (q.executeStep()) {
        const auto r = rowIndex.find(q.getColumn("원료명").getString());
        const auto n = nutrientIndex.find(q.getColumn("영양소명").getString());
        // Contents of an ingredient the joined query did not list, or of a nutrient not in 영양소명,
        // have no cell and are dropped.
        if (r == rowIndex.end() || n == nutrientIndex.end()) continue;
        table.rows[r->second].values[n->second] = q.getColumn("함량").getDouble();
    }
    return table;
}

void orderRowsAs(workbooks::CompositionTable& table, const std::vector<std::string>& names) {
    std::map<std::string, size_t> place;
    for (const std::string& name : names) place.emplace(name, place.size());
    std::stable_sort(table.rows.begin(), table.rows.end(), [&](const auto& a, const auto& b) {
        const auto pa = place.find(a.name), pb = place.find(b.name);
        // Unnamed rows get place.size(), one past the last named place, so they sort after every
        // named row and stable_sort keeps their own order: with names {B, A}, rows A, C, B become
        // B, A, C.
        const size_t ia = pa == place.end() ? place.size() : pa->second;
        const size_t ib = pb == place.end() ? place.size() : pb->second;
        return ia < ib;
    });
}

bool export원료성분표(FarmDb& farm, Messages& messages,
                      const std::function<void(const std::string&)>& openWorkbook, const std::string& date,
                      const std::vector<std::string>& order) {
    if (!farm.isOpen()) {
        messages.show("열려있는 자료파일이 없습니다.", Icon::Warning);
        return false;
    }
    const std::string proposed = proposedExportName(farm.path, date);
    FileRequest request;
    request.title = kExportTitle;
    request.initialFolder = dataFolder();
    request.initialName = proposed;
    request.filter = kExportFilter;
    request.defaultExt = "xlsx";
    request.confirmOverwrite = true;
    const auto chosen = messages.chooseSaveFile(request);
    if (!chosen) return false;
    const std::string& path = *chosen;

    workbooks::CompositionTable table;
    try {
        table = compositionTableOf(farm.db());
        if (!order.empty()) orderRowsAs(table, order);
    } catch (const std::exception& e) {
        messages.show(std::string(kExportError) + "\n" + e.what(), Icon::Warning);
        return false;
    }

    std::string error;
    {
        // The guard lives only for the write, so the cursor is normal again before the open
        // question.
        BusyGuard busy(messages);
        if (!workbooks::writeCompositionWorkbook(path, table, "Ruvanta 원료성분표 - " + proposed, error)) {
            messages.show(std::string(kExportError) + "\n" + error, Icon::Warning);
            return false;
        }
    }
    // The question is asked whatever the hook holds. Yes with an empty openWorkbook does nothing,
    // and the command returns true either way, since the workbook exists.
    if (messages.ask("작성한 엑셀파일을 열까요?", Buttons::YesNo, Answer::Yes) == Answer::Yes && openWorkbook)
        openWorkbook(path);
    return true;
}

}  // namespace ruvanta
