/*
 * Builds the definition of each farm table from short field helpers, keeps seed rows as verbatim
 * SQL keyed by table name, and ties each create_ operation to its definition through
 * createWithSeeds. That helper creates the table and then runs its seeds in order, stopping at the
 * first failure. The fixed name lists give the creation order, the tables looked for in a farm
 * file and the ingredient categories; their names must match the definition names exactly, since
 * seeds are looked up by the definition's name.
 */
#include "farmfile/schema.h"

#include <map>

#include "farmfile/engine_errors.h"

namespace ruvanta {
namespace {

// Only text fields carry a size; the integer, double and boolean helpers pass 0 and must be given
// a default. Every helper sets the trailing flag to true.
FieldDef T(const std::string& name, int size, const std::string& def = "") {
    return {name, FieldType::Text, def, size, true};
}
FieldDef I(const std::string& name, const std::string& def) {
    return {name, FieldType::Integer, def, 0, true};
}
FieldDef D(const std::string& name, const std::string& def) {
    return {name, FieldType::Double, def, 0, true};
}
FieldDef B(const std::string& name, const std::string& def) {
    return {name, FieldType::Boolean, def, 0, true};
}
// Sets all three flags true; the field list is moved in and gives the key's column order.
IndexDef primaryKey(const std::string& name, std::vector<std::string> fields) {
    return {name, true, true, true, std::move(fields)};
}

// Seed statements, run verbatim right after their table is created.
const std::map<std::string, std::vector<std::string>>& seeds() {
    // Built once on first use. Its vectors are referenced by seedStatements for the rest of the
    // program. A table absent from the map simply gets no seed rows. The 원료구분 inserts name no
    // columns, so their values must follow the field order of def원료구분 (원료구분, 표시순서). In 사양단계 the
    // 표시순서 column, not insertion order, gives the display order: 육성기 is inserted last for 축종 1 but
    // has 표시순서 1.
    static const std::map<std::string, std::vector<std::string>> all = {
        {"원료구분",
         {
             "insert into 원료구분 values ('농후사료', '1')",
             "insert into 원료구분 values ('농산부산물', '2')",
             "insert into 원료구분 values ('조사료', '3')",
             "insert into 원료구분 values ('보충사료', '4')",
         }},
        {"영양소명",
         {
             "insert into 영양소명(영양소명,단위, 표시순서, 표시여부) values ('단가',  '원/kg', 1, 1)",
             "insert into 영양소명(영양소명,단위, 표시순서, 표시여부) values ('건물',   '%원물',     2, 1)",
             "insert into 영양소명(영양소명,단위, 표시순서, 표시여부) values ('수분',   '%원물',     3, 1)",
             "insert into 영양소명(영양소명,단위, 표시순서, 표시여부) values ('TDN',    '%건물',     4, 1)",
             "insert into 영양소명(영양소명,단위, 표시순서, 표시여부) values ('조단백', '%건물',     5, 1)",
             "insert into 영양소명(영양소명,단위, 표시순서, 표시여부) values ('조지방', '%건물',     6, 1)",
             "insert into 영양소명(영양소명,단위, 표시순서, 표시여부) values ('조회분', '%건물',     7, 1)",
             "insert into 영양소명(영양소명,단위, 표시순서, 표시여부) values ('조섬유', '%건물',     8, 1)",
             "insert into 영양소명(영양소명,단위, 표시순서, 표시여부) values ('NDF',    '%건물',     9, 1)",
             "insert into 영양소명(영양소명,단위, 표시순서, 표시여부) values ('ADF',    '%건물',     10, 1)",
             "insert into 영양소명(영양소명,단위, 표시순서, 표시여부) values ('칼슘',   '%건물',     11, 1)",
             "insert into 영양소명(영양소명,단위, 표시순서, 표시여부) values ('인',     '%건물',     12, 1)",
         }},
        {"축종",
         {
             "insert into 축종(축종, 축종명, 최저체중, 최고체중, 최저증체, 최고증체) values ( 1, '숫소 육성 "
             "및 비육', 150, 850, 0.2, 1.4)",
             "insert into 축종(축종, 축종명, 최저체중, 최고체중, 최저증체, 최고증체) values ( 2, '거세우 "
             "육성 및 비육', 150, 800, 0.2, 1.2)",
             "insert into 축종(축종, 축종명, 최저체중, 최고체중, 최저증체, 최고증체) values ( 3, '암소 "
             "육성', 150, 450, 0.2, 1.0)",
             "insert into 축종(축종, 축종명, 최저체중, 최고체중, 최저증체, 최고증체) values ( 4, '성빈우 "
             "유지', 350, 600, 0, 0)",
             "insert into 축종(축종, 축종명, 최저체중, 최고체중, 최저증체, 최고증체) values ( 5, '임신우', "
             "350, 600, 0, 0)",
             "insert into 축종(축종, 축종명, 최저체중, 최고체중, 최저증체, 최고증체) values ( 6, '포유모우', "
             "350, 600, 0, 0)",
         }},
        {"요구항목명",
         {
             "insert into 요구항목명(요구항목, 단위, 표시순서) values ('수분함량',    '%',        1)",
             "insert into 요구항목명(요구항목, 단위, 표시순서) values ('원물섭취량',  'kg',       2)",
             "insert into 요구항목명(요구항목, 단위, 표시순서) values ('건물섭취량',  'kg 건물',  3)",
             "insert into 요구항목명(요구항목, 단위, 표시순서) values ('조사료비율',  '% 건물',   4)",
             "insert into 요구항목명(요구항목, 단위, 표시순서) values ('TDN',         'kg',       5)",
             "insert into 요구항목명(요구항목, 단위, 표시순서) values ('조단백',      'g',        6)",
             "insert into 요구항목명(요구항목, 단위, 표시순서) values ('칼슘',        'g',        7)",
             "insert into 요구항목명(요구항목, 단위, 표시순서) values ('인',          'g',        8)",
         }},
        {"사양단계",
         {
             "insert into 사양단계(축종, 사양단계, 개시월령, 종료월령, 개시체중, 종료체중, 표시순서) values "
             "(1, '비육 전기',  12, 16, 377, 528, 2)",
             "insert into 사양단계(축종, 사양단계, 개시월령, 종료월령, 개시체중, 종료체중, 표시순서) values "
             "(1, '비육 중기',  17, 21, 566, 707, 3)",
             "insert into 사양단계(축종, 사양단계, 개시월령, 종료월령, 개시체중, 종료체중, 표시순서) values "
             "(1, '비육 후기',  22, 30, 740, 953, 4)",
             "insert into 사양단계(축종, 사양단계, 개시월령, 종료월령, 개시체중, 종료체중, 표시순서) values "
             "(1, '육성기',      6, 11, 175, 340, 1)",
             "insert into 사양단계(축종, 사양단계, 개시월령, 종료월령, 개시체중, 종료체중, 표시순서) values "
             "(2, '비육 전기',  12, 16, 313, 429, 2)",
             "insert into 사양단계(축종, 사양단계, 개시월령, 종료월령, 개시체중, 종료체중, 표시순서) values "
             "(2, '비육 중기',  17, 21, 458, 568, 3)",
             "insert into 사양단계(축종, 사양단계, 개시월령, 종료월령, 개시체중, 종료체중, 표시순서) values "
             "(2, '비육 후기',  22, 30, 594, 768, 4)",
             "insert into 사양단계(축종, 사양단계, 개시월령, 종료월령, 개시체중, 종료체중, 표시순서) values "
             "(2, '육성기',      6, 11, 157, 285, 1)",
             "insert into 사양단계(축종, 사양단계, 개시월령, 종료월령, 개시체중, 종료체중, 표시순서) values "
             "(3, '육성기',      6, 12, 131, 212, 1)",
             "insert into 사양단계(축종, 사양단계, 개시월령, 종료월령, 개시체중, 종료체중, 표시순서) values "
             "(4, '성빈우 유지', 1, 3, 300, 500, 1)",
             "insert into 사양단계(축종, 사양단계, 개시월령, 종료월령, 개시체중, 종료체중, 표시순서) values "
             "(4, '임신우',      1, 3, 300, 500, 1)",
             "insert into 사양단계(축종, 사양단계, 개시월령, 종료월령, 개시체중, 종료체중, 표시순서) values "
             "(4, '포유모우',    1, 3, 300, 500, 1)",
         }},
    };
    // Returned by reference; the callers only read it.
    return all;
}

// Seeds run only after the table was created. This helper begins no transaction itself, so it
// stops at the first failing statement and leaves the remaining seeds unrun.
bool createWithSeeds(SQLite::Database& db, const TableDef& def, Messages& messages) {
    if (!CreateTableFromDef(db, def, messages)) return false;
    for (const auto& sql : seedStatements(def.name)) {
        try {
            db.exec(sql);
        } catch (const std::exception& e) {
            // Only std::exception is caught here; the message title is the table name followed by
            // the creation caption.
            messages.show(engineErrorText(e), Icon::Error, def.name + " 테이블 생성");
            return false;
        }
    }
    return true;
}

}  // namespace

// Each definition names its primary key after its table. The default of 원료구분 here is a single
// space.
TableDef def원료구분() {
    return {"원료구분", {T("원료구분", 30, " "), I("표시순서", "0")}, {primaryKey("원료구분", {"원료구분"})}};
}

TableDef def원료명() {
    return {"원료명",
            {T("원료명", 30), T("원료구분", 30), D("사용하한", "0"), D("사용상한", "0"), B("사용여부", "0")},
            {primaryKey("원료명", {"원료명"})}};
}

TableDef def영양소명() {
    return {"영양소명",
            {T("영양소명", 30), T("단위", 20), I("표시순서", ""), I("표시여부", "")},
            {primaryKey("영양소명", {"영양소명"})}};
}

// The key (원료명, 영양소명) allows one content value per ingredient and nutrient.
TableDef def원료성분표() {
    return {"원료성분표",
            {T("원료명", 30), T("영양소명", 30), D("함량", "0")},
            {primaryKey("원료성분표", {"원료명", "영양소명"})}};
}

// 축종 is an integer key; the seed rows number the kinds 1 to 6.
TableDef def축종() {
    return {"축종",
            {I("축종", "0"), T("축종명", 20), D("최저체중", "0"), D("최고체중", "0"), D("최저증체", "0"),
             D("최고증체", "0")},
            {primaryKey("축종", {"축종"})}};
}

// Boolean defaults in these definitions are written as the text "True" or "0".
TableDef def축군명() {
    return {"축군명", {T("축군명", 30), B("최근축군", "True")}, {primaryKey("축군명", {"축군명"})}};
}

// Keyed on 축군명 alone, so a group has exactly one row of settings.
TableDef def축군() {
    return {"축군",
            {T("축군명", 30), I("축종", "0"), T("사양단계", 30), D("월령", "0"), D("체중", "0"),
             D("일당증체", "0"), I("임신일수", "222"), I("분만후일수", "45"), D("산유량", "0"),
             D("수분함량하한", "25"), D("수분함량상한", "40"), I("급여두수", "1"), I("배합기용량", "1000"),
             B("CP10", "True"), B("최근날짜", "True")},
            {primaryKey("축군", {"축군명"})}};
}

// The key (축군명, 원료명) lets an ingredient appear once per group. 배합비상한 defaults to 100, while the
// other limits default to 0.
TableDef def원료선택() {
    return {"원료선택",
            {T("축군명", 30), T("원료명", 30), T("원료구분", 30), D("원물배합량", "0"), D("배합량하한", "0"),
             D("배합량상한", "0"), D("원물배합비", "0"), D("배합비하한", "0"), D("배합비상한", "100"),
             D("금액", "0"), I("상태", "0"), D("가격하한", "0"), D("가격상한", "0"), D("할인가", "0")},
            {primaryKey("원료선택", {"축군명", "원료명"})}};
}

// The four-column key lets the same ingredient and nutrient carry a separate content value in each
// group and category.
TableDef def축군원료성분표() {
    return {"축군원료성분표",
            {T("축군명", 30), T("원료구분", 30), T("원료명", 30), T("영양소명", 30), D("함량", "0")},
            {primaryKey("축군원료성분표", {"축군명", "원료구분", "원료명", "영양소명"})}};
}

TableDef def요구항목명() {
    return {"요구항목명",
            {T("요구항목", 30), T("단위", 10), I("표시순서", "")},
            {primaryKey("요구항목명", {"요구항목"})}};
}

// Keyed on (축군명, 요구항목), so a group holds one row per requirement item.
TableDef def요구항목() {
    return {"요구항목",
            {T("축군명", 30), T("요구항목", 30), D("요구량", "0"), D("요구량하한", "0"), D("요구량상한", "0"),
             D("요구량하한_P", "0"), D("요구량상한_P", "0"), D("공급량", "0"), D("편차", "0"), I("상태", "0"),
             D("함량범위하한", "0"), D("함량범위상한", "0"), D("잠재가", "0")},
            {primaryKey("요구항목", {"축군명", "요구항목"})}};
}

// Keyed on (축종, 사양단계), so one stage name may recur under several kinds: '비육 전기' is seeded for both
// 축종 1 and 2.
TableDef def사양단계() {
    return {"사양단계",
            {I("축종", "0"), T("사양단계", 30), I("개시월령", "0"), I("종료월령", "0"), D("개시체중", "0"),
             D("종료체중", "0"), I("표시순서", "0")},
            {primaryKey("사양단계", {"축종", "사양단계"})}};
}

// Lookup is an exact, case-sensitive map search on the name. An unknown table gets a reference to
// a static empty list, which stays valid like the found ones.
const std::vector<std::string>& seedStatements(const std::string& table) {
    static const std::vector<std::string> none;
    auto it = seeds().find(table);
    return it == seeds().end() ? none : it->second;
}

// Each call builds a fresh definition and hands it to createWithSeeds.
bool create_원료구분(SQLite::Database& db, Messages& m) { return createWithSeeds(db, def원료구분(), m); }
bool create_원료명(SQLite::Database& db, Messages& m) { return createWithSeeds(db, def원료명(), m); }
bool create_영양소명(SQLite::Database& db, Messages& m) { return createWithSeeds(db, def영양소명(), m); }
bool create_원료성분표(SQLite::Database& db, Messages& m) { return createWithSeeds(db, def원료성분표(), m); }
bool create_축종(SQLite::Database& db, Messages& m) { return createWithSeeds(db, def축종(), m); }
bool create_축군명(SQLite::Database& db, Messages& m) { return createWithSeeds(db, def축군명(), m); }
bool create_축군(SQLite::Database& db, Messages& m) { return createWithSeeds(db, def축군(), m); }
bool create_원료선택(SQLite::Database& db, Messages& m) { return createWithSeeds(db, def원료선택(), m); }
bool create_축군원료성분표(SQLite::Database& db, Messages& m) {
    return createWithSeeds(db, def축군원료성분표(), m);
}
bool create_요구항목명(SQLite::Database& db, Messages& m) { return createWithSeeds(db, def요구항목명(), m); }
bool create_요구항목(SQLite::Database& db, Messages& m) { return createWithSeeds(db, def요구항목(), m); }
bool create_사양단계(SQLite::Database& db, Messages& m) { return createWithSeeds(db, def사양단계(), m); }

// Twelve names in the order the definitions above are written.
const std::vector<std::string>& farmTableNames() {
    static const std::vector<std::string> names = {"원료구분",       "원료명",     "영양소명", "원료성분표",
                                                   "축종",           "축군명",     "축군",     "원료선택",
                                                   "축군원료성분표", "요구항목명", "요구항목", "사양단계"};
    return names;
}

// Eleven names in a different order from farmTableNames.
const std::vector<std::string>& requiredFarmTables() {
    static const std::vector<std::string> names = {"원료구분", "원료명",   "영양소명",      "요구항목명",
                                                   "요구항목", "원료선택", "원료성분표",    "축종",
                                                   "축군",     "축군명",   "축군원료성분표"};
    return names;
}

// The same four values, in the same order, as the 원료구분 seed rows.
const std::vector<std::string>& ingredientCategories() {
    static const std::vector<std::string> names = {"농후사료", "농산부산물", "조사료", "보충사료"};
    return names;
}

}  // namespace ruvanta
