/*
 * Checks a livestock group's stored data before it is loaded and returns the first problem as
 * message text, or an empty text when there is none. In order, it checks the group name's length,
 * the requirement items and nutrients every calculation needs, the numbers of the group's
 * parameters and requirement rows, and the chosen ingredients. It then checks the ingredient rows
 * and composition copies of the group and of each group taken as a base feed. Last come the
 * group's copy entries and the farm composition of the chosen ingredients. The copy and farm rows
 * it reads are kept in the caller's StoredComposition for the load, either owned there or pointing
 * into a CompositionReads shared by the loads of one change. checkGroupLoad shows the problem.
 */
#include "formulation/load_checks.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <cmath>
#include <exception>
#include <set>
#include <unordered_set>
#include <vector>

#include "farmfile/engine_errors.h"
#include "farmfile/prepared.h"
#include "formulation/stored_composition.h"
#include "shell/messages.h"
#include "shell/numbers.h"

namespace ruvanta {
namespace {

// A numeric column and whether the windows refuse negative values in it.
struct NumberColumn {
    const char* name;
    bool nonNegative;
};

// checkRows reads column k + 1 for entry k, so each list's order must match the select that
// columnList builds from it.
const std::vector<NumberColumn> kParamColumns = {
    {"축종", true},         {"월령", true},       {"체중", true},       {"일당증체", true},
    {"임신일수", true},     {"분만후일수", true}, {"산유량", true},     {"수분함량하한", true},
    {"수분함량상한", true}, {"급여두수", true},   {"배합기용량", true},
};
const std::vector<NumberColumn> kChoiceColumns = {
    {"원물배합량", true}, {"배합량하한", true}, {"배합량상한", true}, {"원물배합비", true},
    {"금액", true},       {"상태", false},      {"할인가", false},
};
const std::vector<NumberColumn> kRequirementColumns = {
    {"요구량", true}, {"요구량하한_P", true}, {"요구량상한_P", true}, {"공급량", true},
    {"편차", false},  {"상태", false},        {"잠재가", false},
};

// Nutrients the calculation and the evaluation look up by name.
const std::vector<std::string> kNeededNutrients = {"단가",   "건물",   "수분", "TDN", "조단백", "조지방",
                                                   "조회분", "조섬유", "NDF",  "ADF", "칼슘",   "인"};

std::string quoted(const std::string& text) { return "「" + text + "」"; }

// A stored value as the message shows it.
std::string shownValue(const StoredValue& c) {
    // Floats of 1e15 or more use %.6g, e.g. 1.5e16 shows as "1.5e+16"; texts are cut after their
    // first 40 bytes.
    switch (c.type) {
        case SQLITE_INTEGER:
            return std::to_string(c.integer);
        case SQLITE_FLOAT: {
            const double v = c.number;
            if (std::isnan(v)) return "NaN";
            if (std::isinf(v)) return v > 0 ? "무한대" : "-무한대";
            if (std::fabs(v) >= 1e15) {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%.6g", v);
                return buf;
            }
            return numberText(v);
        }
        case SQLITE_BLOB:
            return "(이진 자료)";
        default: {
            std::string t = c.text;
            if (t.size() > 40) t = t.substr(0, 40) + "…";
            return "\"" + t + "\"";
        }
    }
}

// Why a stored number is refused, or empty.
std::string numberProblem(const StoredValue& c, bool nonNegative) {
    // An empty (NULL) value is accepted.
    if (c.type == SQLITE_NULL) return {};
    if (!c.isNumber()) return "숫자가 아닙니다";
    const double v = c.number;
    // The checks run in this order, so -infinity in a non-negative column gets the range message,
    // not the sign message.
    if (!std::isfinite(v) || std::fabs(v) > kLargestStoredValue) return "허용 범위를 벗어난 값입니다";
    if (nonNegative && v < 0) return "0 이상이어야 합니다";
    return {};
}

// Number of characters of a UTF-8 text (a broken byte counts as one).
size_t characters(const std::string& text) {
    size_t n = 0;
    // Counts every byte that is not a continuation byte (10xxxxxx), e.g. "한우" is 6 bytes and 2
    // characters.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string where(const std::string& group, const std::string& table, const std::string& row) {
    // E.g. group A, table 요구항목, row TDN gives "축군 「A」의 요구항목 「TDN」 행, "; an empty row leaves out
    // the row part.
    return "축군 " + quoted(group) + "의 " + table +
           (row.empty() ? std::string() : " " + quoted(row) + " 행") + ", ";
}

// Checks the numbers of every row a statement yields; column 0 labels the row.
std::string checkRows(SQLite::Statement& q, const std::string& group, const std::string& table,
                      const std::vector<NumberColumn>& columns) {
    // Stops at the first refused value, taking the rows in statement order and the columns in list
    // order.
    while (q.executeStep()) {
        const std::string label = q.getColumn(0).getString();
        for (size_t k = 0; k < columns.size(); ++k) {
            const StoredValue c = StoredValue::of(q.getColumn(static_cast<int>(k) + 1));
            const std::string why = numberProblem(c, columns[k].nonNegative);
            if (!why.empty())
                return where(group, table, label) + columns[k].name + " 값 " + shownValue(c) + ": " + why +
                       ".";
        }
    }
    return {};
}

std::string columnList(const std::vector<NumberColumn>& columns) {
    std::string out;
    // Each name gets a leading comma, so the list follows the label column, e.g. "select 축군명, 축종,
    // 월령 …".
    for (const auto& c : columns) out += std::string(", ") + c.name;
    return out;
}

std::string tooLong(const std::string& group, const std::string& table, const std::string& row,
                    const std::string& column, const std::string& value) {
    return where(group, table, row) + column + " " + quoted(value) + ": " + std::to_string(kLongestName) +
           "자를 넘는 이름입니다.";
}

// The first content of a group's copy that is no number a user could have typed, or empty.
std::string copyProblem(const std::vector<CopyRow>& copy, const std::string& group) {
    for (const CopyRow& row : copy)
        if (const std::string why = numberProblem(row.content, true); !why.empty())
            return where(group, "축군원료성분표", row.name + "/" + row.nutrient) + "함량 값 " +
                   shownValue(row.content) + ": " + why + ".";
    return {};
}

std::string problemOf(const FormulationWorksheet& ws, SQLite::Database& db, const std::string& group,
                      StoredComposition& read, CompositionReads* reads) {
    if (characters(group) > static_cast<size_t>(kLongestName))
        return "축군명 " + quoted(group) + ": " + std::to_string(kLongestName) + "자를 넘는 이름입니다.";

    // The requirement items every calculation needs.
    const std::pair<int, const char*> needed[] = {
        {ws.pos건물섭취량, "건물섭취량"},
        {ws.pos원물섭취량, "원물섭취량"},
        {ws.pos수분함량, "수분함량"},
        {ws.pos조사료비율, "조사료비율"},
        {ws.posTDN, "TDN"},
        {ws.pos조단백, "조단백"},
        {ws.pos칼슘, "칼슘"},
        {ws.pos인, "인"},
    };
    // A position below 0 means the requirement item list lacks that item.
    for (const auto& [pos, name] : needed)
        if (pos < 0) return "축군 " + quoted(group) + ": 요구항목명에 " + quoted(name) + " 항목이 없습니다.";

    std::unordered_set<std::string> nutrients;
    {
        Prepared q(db, "select 영양소명 from 영양소명");
        while (q.executeStep()) nutrients.insert(q.getColumn(0).getString());
    }
    for (const auto& n : kNeededNutrients)
        if (!nutrients.count(n))
            return "축군 " + quoted(group) + ": 영양소명에 " + quoted(n) + " 영양소가 없습니다.";

    // Parameters.
    {
        Prepared q(db, "select 축군명" + columnList(kParamColumns) + " from 축군 where 축군명 = ?");
        q.bind(1, group);
        if (auto p = checkRows(q, group, "축군", kParamColumns); !p.empty()) return p;
        // SQLite's length() counts the characters of a text, so this matches the character count
        // of the group name check.
        Prepared s(db, "select 사양단계 from 축군 where 축군명 = ? and length(사양단계) > ?");
        s.bind(1, group);
        s.bind(2, kLongestName);
        if (s.executeStep()) return tooLong(group, "축군", "", "사양단계", s.getColumn(0).getString());
    }

    // Requirement rows: known items, sound numbers.
    {
        Prepared q(db, "select 요구항목 from 요구항목 where 축군명 = ?");
        q.bind(1, group);
        while (q.executeStep()) {
            const std::string item = q.getColumn(0).getString();
            // Unknown items are reported before any number in the requirement rows is looked at.
            if (ws.find요구항목(item) < 0)
                return where(group, "요구항목", item) + "요구항목명에 없는 항목입니다.";
        }
        Prepared v(db, "select 요구항목" + columnList(kRequirementColumns) +
                           " from 요구항목 where 축군명 = ? order by 요구항목");
        v.bind(1, group);
        if (auto p = checkRows(v, group, "요구항목", kRequirementColumns); !p.empty()) return p;
    }

    // Chosen ingredients, and the groups they take as base feeds.
    std::set<std::string> chosen;
    std::vector<std::string> groupsToCheck = {group};
    {
        Prepared q(db, "select 원료명, 원료구분 from 원료선택 where 축군명 = ?");
        q.bind(1, group);
        while (q.executeStep()) {
            const std::string name = q.getColumn(0).getString();
            const std::string category = q.getColumn(1).getString();
            if (characters(name) > static_cast<size_t>(kLongestName))
                return tooLong(group, "원료선택", "", "원료명", name);
            if (characters(category) > static_cast<size_t>(kLongestName))
                return tooLong(group, "원료선택", name, "원료구분", category);
            chosen.insert(name);
            // A base feed named after another group brings that group's ingredient rows and copy
            // into the checks; the group naming itself is not added twice.
            if (category == k밑사료 && name != group) groupsToCheck.push_back(name);
        }
    }
    for (const auto& g : groupsToCheck) {
        Prepared q(db, "select 원료명" + columnList(kChoiceColumns) +
                           " from 원료선택 where 축군명 = ? order by 원료명");
        q.bind(1, g);
        if (auto p = checkRows(q, g, "원료선택", kChoiceColumns); !p.empty()) return p;
        // The group's own copy is kept for the checks below, and for the load.
        std::vector<CopyRow> other;
        const std::vector<CopyRow>* copy = &other;
        // With reads the copy is the cached one, read at most once per change; without it the copy
        // is read into the local vector.
        if (reads)
            copy = &reads->copy(db, g);
        else
            other = readCompositionCopy(db, g);
        // Only the group's own copy is kept. Without reads it is moved into read, and copy is
        // pointed at read.copy because the local vector has been emptied by the move.
        if (g == group) {
            if (reads) {
                read.keptCopy = copy;
            } else {
                read.copy = std::move(other);
                copy = &read.copy;
            }
        }
        if (auto p = copyProblem(*copy, g); !p.empty()) return p;
    }

    // The group's composition copy refers to its own ingredients and to known nutrients
    // (the first row that does not, by name and nutrient).
    // (The copy is in the order of its key: a name is mostly that of the row before.)
    const std::string* lastName = nullptr;
    bool lastChosen = false;
    auto isChosen = [&](const std::string& name) {
        if (!lastName || *lastName != name) {
            lastName = &name;
            lastChosen = chosen.count(name) > 0;
        }
        return lastChosen;
    };
    auto unknown = [&](const CopyRow& row) {
        // Zero contents are ignored, so a zero row may name any ingredient or nutrient.
        return row.content.nonZero() && (!isChosen(row.name) || !nutrients.count(row.nutrient));
    };
    const std::vector<CopyRow>& copy = read.copyRows();
    // A result below the copy's size is the index of the first offending row.
    if (const size_t k = firstByName(copy, unknown); k < copy.size()) {
        const CopyRow& row = copy[k];
        return where(group, "축군원료성분표", row.name + "/" + row.nutrient) +
               (chosen.count(row.name) ? "영양소명에 없는 영양소입니다." : "선택되지 않은 원료입니다.");
    }

    // The farm's composition of the chosen ingredients.
    if (reads) {
        // The farm rows of the chosen ingredients are read into the shared cache, and read refers
        // to it instead of holding its own rows.
        reads->readFarm(db, chosen);
        read.keptFarm = reads;
    } else {
        read.farm = readFarmComposition(db, chosen);
    }
    for (const auto& name : chosen)
        for (const FarmCompositionRow& row : read.farmRows(name)) {
            const std::string& nutrient = row.nutrient;
            const StoredValue& c = row.content;
            // For each farm row the nutrient name is checked before its number.
            if (c.nonZero() && !nutrients.count(nutrient))
                return "원료성분표 " + quoted(name + "/" + nutrient) + " 행 (축군 " + quoted(group) +
                       "에서 사용): 영양소명에 없는 영양소입니다.";
            if (const std::string why = numberProblem(c, true); !why.empty())
                return "원료성분표 " + quoted(name + "/" + nutrient) + " 행 (축군 " + quoted(group) +
                       "에서 사용), 함량 값 " + shownValue(c) + ": " + why + ".";
        }
    return {};
}

}  // namespace

std::string groupLoadProblem(const FormulationWorksheet& ws, SQLite::Database& db, const std::string& group,
                             StoredComposition* read, CompositionReads* reads) {
    // Used only when the caller passes no StoredComposition; whatever it reads is dropped on
    // return.
    StoredComposition own;
    try {
        return problemOf(ws, db, group, read ? *read : own, reads);
    } catch (const std::exception& e) {
        // Any exception raised while reading becomes a message naming the group, followed by the
        // database's own description.
        return "축군 " + quoted(group) + "의 자료를 읽을 수 없습니다.\n" + engineErrorText(e);
    }
}

bool checkGroupLoad(const FormulationWorksheet& ws, SQLite::Database& db, const std::string& group,
                    Messages& messages, StoredComposition* read, CompositionReads* reads) {
    const std::string problem = groupLoadProblem(ws, db, group, read, reads);
    if (problem.empty()) return true;
    // A refused group is shown as one that can be neither calculated nor saved.
    messages.show("축군 자료 읽기오류: " + problem + "\n이 축군은 계산하거나 저장할 수 없습니다.",
                  Icon::Error);
    return false;
}

}  // namespace ruvanta
