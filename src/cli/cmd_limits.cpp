// ruvanta-cli limits 농장.mdb 축군명 [--add 제한식 [--name NAME] | --remove NAME | --list] [--json]
// Shows, adds or removes the extra limits of a livestock group (ratios, shares of the
// ration and nutrient contents of the dry matter beyond the requirement items). Adding or
// removing writes the farm file under its lock; listing only reads it.
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "command.h"
#include "farm_access.h"
#include "farmfile/engine_errors.h"
#include "formulation/extra_limit_store.h"
#include "formulation/extra_limits.h"
#include "shell/numbers.h"

namespace ruvanta::cli {
namespace {

// An absent bound becomes the JSON literal null, so "lower" and "upper" keep the number|null type
// that the schema below declares.
std::string boundJson(const std::optional<double>& v) { return v ? jsonNumber(*v) : std::string("null"); }
// An absent bound prints as an empty string, so the tab-separated row still has its six cells and
// the columns stay aligned with the header.
std::string boundText(const std::optional<double>& v) { return v ? numberText(*v) : std::string(); }

// The unit of a limit's bounds, from the farm's nutrient list.
std::string unitOf(const ExtraLimit& l, const ExtraNames& names) {
    // The unit depends on the limit's kind. A nutrient takes the unit listed for it in the farm's
    // nutrient list, and falls back to "%건물" when the name is not listed. Both ratio kinds are
    // unitless ("비"). Every other kind shows "%원물" or "%건물", chosen by asFed.
    switch (l.kind) {
        case ExtraKind::Nutrient:
            // This is a linear scan that returns the first pair whose name equals l.first, so if a
            // nutrient name were listed twice, the first listed unit would win.
            for (const auto& [n, u] : names.nutrients)
                if (n == l.first) return u;
            return "%건물";
        case ExtraKind::Ratio:
        case ExtraKind::CategoryRatio:
            return "비";
        default:
            return l.asFed ? "%원물" : "%건물";
    }
}

// Two limits measure the same thing when kind, both targets and the as-fed flag all match. Name
// and bounds are ignored on purpose: this decides whether an --add that reuses a name may update
// that limit's bounds or must be refused.
bool sameMeasure(const ExtraLimit& a, const ExtraLimit& b) {
    return a.kind == b.kind && a.first == b.first && a.second == b.second && a.asFed == b.asFed;
}

// The limits print in the order of the vector. After an --add this is the stored order, with any
// new limit at the end. JSON output is one line; text output is a header plus one row per limit.
void print(const std::string& group, const std::vector<ExtraLimit>& limits, const ExtraNames& names,
           bool json) {
    if (json) {
        // The JSON is built by concatenation. Every text value goes through jsonString and every
        // number through boundJson, so names containing quotes or Hangul stay valid JSON.
        std::string out = "{\"group\":" + jsonString(group) + ",\"extra_limits\":[";
        for (size_t i = 0; i < limits.size(); ++i) {
            const ExtraLimit& l = limits[i];
            // A comma goes before every element except the first, which gives "[]" for an empty
            // list and no trailing comma.
            if (i) out += ",";
            out += "{\"name\":" + jsonString(l.name) + ",\"kind\":" + jsonString(extraKindCode(l.kind)) +
                   ",\"measure\":" + jsonString(extraMeasureText(l)) + ",\"lower\":" + boundJson(l.lower) +
                   ",\"upper\":" + boundJson(l.upper) + ",\"unit\":" + jsonString(unitOf(l, names)) +
                   ",\"rule\":" + jsonString(extraLimitText(l)) + "}";
        }
        out += "]}";
        // The whole object is written in one printf with a final newline, so a reader can take
        // exactly one line of stdout.
        std::printf("%s\n", out.c_str());
        return;
    }
    // These six header cells match the six fields of each row below. An empty bound still yields a
    // cell from boundText.
    std::printf("제한명\t종류\t대상\t하한\t상한\t단위\n");
    for (const ExtraLimit& l : limits)
        std::printf("%s\t%s\t%s\t%s\t%s\t%s\n", terminalText(l.name).c_str(), extraKindName(l.kind),
                    terminalText(extraMeasureText(l)).c_str(), boundText(l.lower).c_str(),
                    boundText(l.upper).c_str(), unitOf(l, names).c_str());
}

// The group must match the name exactly, through a bound parameter, so quotes in the name cannot
// change the query.
bool groupExists(SQLite::Database& db, const std::string& group) {
    SQLite::Statement q(db, "select count(*) from 축군명 where 축군명 = ?");
    q.bind(1, group);
    // count(*) always yields exactly one row, so the result of executeStep is not checked before
    // reading column 0.
    q.executeStep();
    return q.getColumn(0).getInt() > 0;
}

// The command opens the farm read-write only for --add or --remove. It checks the group, reads the
// names and limits, changes the list in memory, writes the whole list back, and then prints the
// resulting list.
int runLimits(const Args& args) {
    const std::string& group = args["축군명"];
    const std::string* add = args.text("--add");
    const std::string* remove = args.text("--remove");
    const std::string* name = args.text("--name");
    // At most one mode may be given, and none means list. For example, --add together with --list
    // counts 2 and is refused with a usage exit before the file is opened.
    if ((add ? 1 : 0) + (remove ? 1 : 0) + (args.has("--list") ? 1 : 0) > 1) {
        std::fprintf(stderr, "--add, --remove, --list 가운데 하나만 쓰십시오.\n");
        return kExitUsage;
    }
    // --name names only a limit being added. With --remove the name is the option's own value, so
    // a stray --name is refused rather than ignored.
    if (name && !add) {
        std::fprintf(stderr, "--name은 --add와 함께 씁니다.\n");
        return kExitUsage;
    }
    // Listing, whether asked for or the default, opens the farm read-only. Only the two writing
    // modes ask runOnFarm for ReadWrite.
    const bool writes = add || remove;
    ScriptedMessages messages;
    return runOnFarm(
        args["농장.mdb"], writes ? OpenMode::ReadWrite : OpenMode::ReadOnly, messages, Shown::All,
        [&](FarmDb& farm) -> int {
            SQLite::Database& db = farm.db();
            try {
                // The group is checked first, so a mistyped group reports its own error instead of
                // listing nothing or writing limits for a group that does not exist.
                if (!groupExists(db, group)) {
                    messages.show("축군(" + group + ")이 없습니다.", Icon::Error);
                    return kExitFailed;
                }
                // The names are read once and serve three purposes: parsing --add, rechecking
                // merged bounds, and choosing units when printing.
                const ExtraNames names = extraNamesOf(db);
                std::vector<ExtraLimit> limits = readExtraLimits(db, group);
                if (add) {
                    std::string error;
                    // When --name is absent, an empty name is passed. On failure, parseExtraLimit
                    // leaves its reason in error, and that reason is shown as is.
                    auto l = parseExtraLimit(*add, names, name ? *name : std::string(), error);
                    if (!l) {
                        messages.show(error, Icon::Error);
                        return kExitFailed;
                    }
                    // The match is by name only. Whether the measure agrees is decided just below.
                    auto same = std::find_if(limits.begin(), limits.end(),
                                             [&](const ExtraLimit& e) { return e.name == l->name; });
                    // A new name is appended, so it prints and is stored after the existing
                    // limits.
                    if (same == limits.end()) {
                        limits.push_back(*l);
                    } else if (!sameMeasure(*same, *l)) {
                        messages.show("같은 이름의 다른 제한이 있습니다: " + l->name +
                                          "\n--name으로 다른 이름을 주십시오.",
                                      Icon::Error);
                        return kExitFailed;
                    } else {
                        // The bounds given replace those of the limit; the other stays.
                        ExtraLimit merged = *same;
                        // Only the bounds given replace the old ones. For example, an existing
                        // limit >=1.5,<=2.5 combined with --add <=2.2 gives 1.5 to 2.2.
                        if (l->lower) merged.lower = l->lower;
                        if (l->upper) merged.upper = l->upper;
                        // The merged pair may differ from both the stored and the parsed limit, so
                        // it is checked again. A non-empty problem refuses the add before anything
                        // is written.
                        error = extraLimitProblem(merged, names);
                        if (!error.empty()) {
                            messages.show(error, Icon::Error);
                            return kExitFailed;
                        }
                        *same = merged;
                    }
                    // The whole list is written back, even when a merge left the bounds unchanged.
                    writeExtraLimits(db, group, limits);
                } else if (remove) {
                    // The exact-name search removes only the first match.
                    auto it = std::find_if(limits.begin(), limits.end(),
                                           [&](const ExtraLimit& e) { return e.name == *remove; });
                    if (it == limits.end()) {
                        messages.show("그런 이름의 추가 제한이 없습니다: " + *remove, Icon::Error);
                        return kExitFailed;
                    }
                    limits.erase(it);
                    writeExtraLimits(db, group, limits);
                }
                // The list is printed after any write, so it shows the state just stored.
                print(group, limits, names, args.has("--json"));
                return kExitDone;
            } catch (const std::exception& e) {
                messages.show("추가 제한 저장 오류\n" + engineErrorText(e), Icon::Error);
                return kExitFailed;
            }
        });
}

// The command is registered through the initializer of this namespace-scope constant. Its
// positionals and options define the argument names that runLimits reads from args.
const bool registered = addCommand({
    .name = "limits",
    .summary = "축군의 추가 제한(영양소의 건물 중 함량, 두 영양소나 두 원료구분의 비율, 원료구분이나 원료의 "
               "비중)을 보여 주거나 더하거나 지웁니다. 추가 제한은 요구항목의 제한과 함께 배합비 계산에 "
               "들어갑니다. --add나 --remove는 농장의 잠금을 잡고 자료파일에 바로 쓰며, 그 밖에는 읽기만 "
               "합니다.",
    .positionals = {{"농장.mdb", "농장 자료파일", Completion::FarmFile},
                    {"축군명", "추가 제한을 다룰 축군명", Completion::Group}},
    .options = {{"--add",
                 "제한 하나를 더합니다. 제한식은 종류:대상 부등호 값입니다. 종류는 nutrient(영양소의 건물 중 "
                 "함량), ratio(두 영양소의 공급량 비, 두 원료구분의 건물 비), share(원료구분의 비중), "
                 "ingredient(원료의 비중)이고, 부등호는 >= 또는 <=, 값 뒤의 %DM은 건물 기준(기본), %AF는 "
                 "원물 기준입니다. 하한과 상한은 쉼표로 이어 씁니다. 예: ratio:칼슘/인>=1.5,<=2.5, "
                 "share:조사료>=20%DM, nutrient:NDF<=35%DM, ingredient:볏짚<=30%DM. 같은 이름의 제한이 "
                 "있으면 준 쪽의 값만 바꿉니다.",
                 "제한식"},
                {"--name", "--add로 더할 제한의 이름입니다. 없으면 대상으로 짓습니다(칼슘:인, NDF, 조사료).",
                 "NAME"},
                {"--remove", "이 이름의 제한을 지웁니다.", "NAME"},
                {"--list", "추가 제한을 보여 줍니다(다른 옵션이 없을 때와 같습니다)."},
                {"--json", "JSON으로 출력합니다."}},
    .run = runLimits,
    .json =
        {
            {"group", "string", "축군명입니다."},
            {"extra_limits", "array", "추가 제한마다 하나, 배합비 계산 창의 추가 제한 표 순서입니다."},
            {"extra_limits[]", "object", "추가 제한 하나입니다."},
            {"extra_limits[].name", "string", "제한명입니다."},
            {"extra_limits[].kind", "string",
             "종류: \"nutrient\", \"ratio\", \"category_ratio\", \"share\", \"ingredient\"입니다."},
            {"extra_limits[].measure", "string", "대상입니다(칼슘/인, NDF, 조사료, 볏짚).", false},
            {"extra_limits[].lower", "number|null", "하한입니다. 없으면 null입니다."},
            {"extra_limits[].upper", "number|null", "상한입니다. 없으면 null입니다."},
            {"extra_limits[].unit", "string", "하한과 상한의 단위(%건물, %원물, 비)입니다."},
            {"extra_limits[].rule", "string", "--add에 그대로 줄 수 있는 짧은 꼴입니다."},
        },
    .notes = "--add나 --remove는 배합비를 다시 계산하지 않습니다. 축군이 없거나, 제한식을 읽을 수 없거나, "
             "대상이 농장에 없거나, 저장하지 못하면 1로 끝납니다.",
});

}  // namespace
}  // namespace ruvanta::cli
