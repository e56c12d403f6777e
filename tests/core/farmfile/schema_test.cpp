// The farm file's tables as created: columns, types, defaults, keys, seed rows, and how
// the database compares, sorts and refuses values.
#include "farmfile/schema.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "farm_test_support.h"
#include "farmfile/table_def.h"
#include "shell/scripted_messages.h"

namespace ruvanta {
namespace {

using test::column;
using test::countRows;

struct Col {
    std::string name;
    std::string type;  // T<n> text(n), I integer, D double, B boolean
    std::string dflt;  // as the database reports it; empty: no default
};
struct Table {
    std::string name;
    std::vector<Col> cols;
    std::vector<std::string> key;
};

// The layout every farm file must have, written out here independently of the code.
const std::vector<Table>& expectedTables() {
    // Built once, on the first call. The first test compares entries by index with
    // `farmTableNames()`, so this list must keep the creation order as well as the contents.
    static const std::vector<Table> tables = {
        {"원료구분", {{"원료구분", "T30", ""}, {"표시순서", "I", "0"}}, {"원료구분"}},
        {"원료명",
         {{"원료명", "T30", ""},
          {"원료구분", "T30", ""},
          {"사용하한", "D", "0"},
          {"사용상한", "D", "0"},
          {"사용여부", "B", "0"}},
         {"원료명"}},
        {"영양소명",
         {{"영양소명", "T30", ""}, {"단위", "T20", ""}, {"표시순서", "I", ""}, {"표시여부", "I", ""}},
         {"영양소명"}},
        {"원료성분표",
         {{"원료명", "T30", ""}, {"영양소명", "T30", ""}, {"함량", "D", "0"}},
         {"원료명", "영양소명"}},
        {"축종",
         {{"축종", "I", "0"},
          {"축종명", "T20", ""},
          {"최저체중", "D", "0"},
          {"최고체중", "D", "0"},
          {"최저증체", "D", "0"},
          {"최고증체", "D", "0"}},
         {"축종"}},
        {"축군명", {{"축군명", "T30", ""}, {"최근축군", "B", "1"}}, {"축군명"}},
        {"축군",
         {{"축군명", "T30", ""},
          {"축종", "I", "0"},
          {"사양단계", "T30", ""},
          {"월령", "D", "0"},
          {"체중", "D", "0"},
          {"일당증체", "D", "0"},
          {"임신일수", "I", "222"},
          {"분만후일수", "I", "45"},
          {"산유량", "D", "0"},
          {"수분함량하한", "D", "25"},
          {"수분함량상한", "D", "40"},
          {"급여두수", "I", "1"},
          {"배합기용량", "I", "1000"},
          {"CP10", "B", "1"},
          {"최근날짜", "B", "1"}},
         {"축군명"}},
        {"원료선택",
         {{"축군명", "T30", ""},
          {"원료명", "T30", ""},
          {"원료구분", "T30", ""},
          {"원물배합량", "D", "0"},
          {"배합량하한", "D", "0"},
          {"배합량상한", "D", "0"},
          {"원물배합비", "D", "0"},
          {"배합비하한", "D", "0"},
          {"배합비상한", "D", "100"},
          {"금액", "D", "0"},
          {"상태", "I", "0"},
          {"가격하한", "D", "0"},
          {"가격상한", "D", "0"},
          {"할인가", "D", "0"}},
         {"축군명", "원료명"}},
        {"축군원료성분표",
         {{"축군명", "T30", ""},
          {"원료구분", "T30", ""},
          {"원료명", "T30", ""},
          {"영양소명", "T30", ""},
          {"함량", "D", "0"}},
         {"축군명", "원료구분", "원료명", "영양소명"}},
        {"요구항목명", {{"요구항목", "T30", ""}, {"단위", "T10", ""}, {"표시순서", "I", ""}}, {"요구항목"}},
        {"요구항목",
         {{"축군명", "T30", ""},
          {"요구항목", "T30", ""},
          {"요구량", "D", "0"},
          {"요구량하한", "D", "0"},
          {"요구량상한", "D", "0"},
          {"요구량하한_P", "D", "0"},
          {"요구량상한_P", "D", "0"},
          {"공급량", "D", "0"},
          {"편차", "D", "0"},
          {"상태", "I", "0"},
          {"함량범위하한", "D", "0"},
          {"함량범위상한", "D", "0"},
          {"잠재가", "D", "0"}},
         {"축군명", "요구항목"}},
        {"사양단계",
         {{"축종", "I", "0"},
          {"사양단계", "T30", ""},
          {"개시월령", "I", "0"},
          {"종료월령", "I", "0"},
          {"개시체중", "D", "0"},
          {"종료체중", "D", "0"},
          {"표시순서", "I", "0"}},
         {"축종", "사양단계"}},
    };
    return tables;
}

using CreateFn = bool (*)(SQLite::Database&, Messages&);
// Kept in the same order as `expectedTables()`. `SetUp` runs the creators in this order.
const std::vector<CreateFn>& creators() {
    static const std::vector<CreateFn> all = {create_원료구분,   create_원료명,   create_영양소명,
                                              create_원료성분표, create_축종,     create_축군명,
                                              create_축군,       create_원료선택, create_축군원료성분표,
                                              create_요구항목명, create_요구항목, create_사양단계};
    return all;
}

class SchemaTest : public ::testing::Test {
protected:
    // Builds every table, seed rows included, before each test. The ASSERT stops at the first
    // creator that returns false. The empty log shows that no creator reported a message while
    // succeeding.
    void SetUp() override {
        for (auto create : creators()) ASSERT_TRUE(create(db, messages));
        ASSERT_TRUE(messages.log.empty());
    }
    // Each fixture gets its own ":memory:" database, which is discarded with the test. So no test
    // sees rows that another test inserted.
    SQLite::Database db{":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE};
    ScriptedMessages messages;
};

std::string sqlType(const std::string& t) {
    if (t[0] == 'T') return "TEXT";
    return t == "D" ? "REAL" : "INTEGER";
}

TEST_F(SchemaTest, TablesHaveTheirColumnsTypesDefaultsAndKeysInOrder) {
    ASSERT_EQ(farmTableNames().size(), expectedTables().size());
    for (size_t t = 0; t < expectedTables().size(); ++t) {
        const Table& table = expectedTables()[t];
        SCOPED_TRACE(table.name);
        // The table's position in `farmTableNames()` must match its position in the expected list.
        EXPECT_EQ(farmTableNames()[t], table.name);  // creation order
        SQLite::Statement info(db, "SELECT name, type, dflt_value, pk FROM pragma_table_info(?)");
        info.bind(1, table.name);
        size_t i = 0;
        // Sized to the expected key so that each pk position fills its own slot. The `ASSERT_LE`
        // below stops a pk larger than the key before it is used as an index.
        std::vector<std::string> key(table.key.size());
        while (info.executeStep()) {
            // Stops here if the table has more columns than expected, before `cols` is indexed
            // past its end.
            ASSERT_LT(i, table.cols.size());
            const Col& c = table.cols[i++];
            EXPECT_EQ(info.getColumn(0).getString(), c.name);
            // A lone integer key is declared INT (not the rowid); it stores integers all the same.
            std::string declared = info.getColumn(1).getString();
            // For example, 축종 has the key {"축종"} and is reported as INT. It is rewritten to
            // INTEGER and then matches `sqlType("I")`.
            if (declared == "INT" && table.key == std::vector<std::string>{c.name}) declared = "INTEGER";
            EXPECT_EQ(declared, sqlType(c.type)) << c.name;
            // A column listed with "" must have a null default. Otherwise the reported text must
            // match exactly: 임신일수 must report "222", and 배합비상한 must report "100".
            EXPECT_EQ(info.getColumn(2).isNull() ? "" : info.getColumn(2).getString(), c.dflt) << c.name;
            if (int pk = info.getColumn(3).getInt(); pk > 0) {
                ASSERT_LE(pk, static_cast<int>(key.size())) << c.name;
                key[pk - 1] = c.name;
            }
        }
        // Equal counts mean no expected column is missing at the end.
        EXPECT_EQ(i, table.cols.size());
        // Compares the slots filled from pk with the expected key, so both the key members and
        // their order are checked.
        EXPECT_EQ(key, table.key);
        // `sqlite_master` keeps each CREATE statement as text. LIKE '%STRICT' requires that text
        // to end with the STRICT keyword, and the strict typing is what lets the next tests expect
        // refusals.
        EXPECT_EQ(countRows(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '" +
                                    table.name + "' AND sql LIKE '%STRICT'"),
                  1);
    }
}

// A row that satisfies the key, with `value` (an SQL expression) in column `col`.
std::string insertWith(const Table& t, const std::string& col, const std::string& value) {
    // Builds the column list and the value list side by side, with every name passed through
    // `quoteIdentifier`. For 원료선택 with `col` 상태 and `value` "1", the row has 축군명 = '키', 원료명 = '키'
    // and 상태 = 1.
    std::string names, values;
    auto add = [&](const std::string& n, const std::string& v) {
        names += (names.empty() ? "" : ", ") + quoteIdentifier(n);
        values += (values.empty() ? "" : ", ") + v;
    };
    for (const auto& k : t.key) {
        // When the column under test is itself a key column, it is skipped here and added once
        // below with the value under test. Testing 축종.축종 therefore puts only that value in the
        // key.
        if (k == col) continue;
        bool integer = false;
        // Only key columns coded "I" get the number 7. Every other key column gets the text '키'.
        for (const auto& c : t.cols) integer = integer || (c.name == k && c.type == "I");
        add(k, integer ? "7" : "'키'");
    }
    add(col, value);
    return "INSERT INTO " + quoteIdentifier(t.name) + " (" + names + ") VALUES (" + values + ")";
}

TEST_F(SchemaTest, EveryColumnRefusesWhatItsTypeCannotHold) {
    for (const Table& t : expectedTables()) {
        db.exec("DELETE FROM " + quoteIdentifier(t.name));
        for (const Col& c : t.cols) {
            SCOPED_TRACE(t.name + "." + c.name);
            std::vector<std::string> good, bad;
            if (c.type[0] == 'T') {
                const std::string n = c.type.substr(1);
                // Good text values are the empty string and exactly n characters. Trace for n =
                // 30: zeroblob(30) gives 30 bytes, hex gives 60 '0' characters, and replace turns
                // them into 30 copies of '가나'. substr then keeps 30 syllables.
                good = {"'" + std::string() + "'",
                        "substr(replace(hex(zeroblob(" + n + ")), '00', '가나'), 1, " + n + ")"};
                // The same expression cut at n + 1 characters, so 31 syllables for n = 30. The
                // limit therefore counts characters, not the 3 bytes each syllable takes in UTF-8.
                bad = {"substr(replace(hex(zeroblob(" + n + ")), '00', '가나'), 1, " + n + " + 1)"};
            } else if (c.type == "I") {
                // The bounds are those of a 16-bit signed integer, and 32768 and -32769 lie one
                // past each end. The text '12' must be accepted as a number, while 1.5 and 'abc'
                // must not.
                good = {"-32768", "32767", "'12'"};
                bad = {"32768", "-32769", "'abc'", "1.5"};
            } else if (c.type == "B") {
                // A boolean column takes only 0 and 1. -1, 2 and the text 'True' are all refused.
                good = {"0", "1"};
                bad = {"2", "-1", "'True'"};
            } else {
                // A REAL column must take an integer and numeric text such as '2.5', but refuse
                // non-numeric text and a blob.
                good = {"0.125", "3", "'2.5'"};
                bad = {"'abc'", "x'00'"};
            }
            for (const auto& v : good) {
                EXPECT_NO_THROW(db.exec(insertWith(t, c.name, v))) << v;
                // Each accepted row is deleted straight away. Otherwise the next good value, with
                // the same fixed key, would collide on the primary key.
                db.exec("DELETE FROM " + quoteIdentifier(t.name));
            }
            // A refused insert leaves no row, so no delete is needed between the bad values.
            for (const auto& v : bad) EXPECT_THROW(db.exec(insertWith(t, c.name, v)), SQLite::Exception) << v;
        }
    }
}

TEST_F(SchemaTest, NumberColumnRefusesTextWithTheEnginesError) {
    try {
        db.exec("INSERT INTO 원료성분표 (원료명, 영양소명, 함량) VALUES ('옥수수', 'TDN', 'abc')");
        FAIL() << "text stored in a number column";
    } catch (const SQLite::Exception& e) {
        // The whole engine message must match: the refused value's type, the column's type, and
        // table.column.
        EXPECT_EQ(std::string(e.what()), "cannot store TEXT value in REAL column 원료성분표.함량");
    }
}

// Shows how the key columns compare values. Latin letters compare without case, Hangul syllables
// are not folded, and ORDER BY uses the same comparison.
TEST_F(SchemaTest, NamesDifferingOnlyInLatinCaseCollideAndHangulSortsInDictionaryOrder) {
    db.exec("INSERT INTO 원료명 (원료명, 원료구분) VALUES ('DDGS', '농산부산물')");
    EXPECT_THROW(db.exec("INSERT INTO 원료명 (원료명, 원료구분) VALUES ('ddgs', '농산부산물')"),
                 SQLite::Exception);
    // A count of 1 shows that a plain '=' also ignores case, not only the key's uniqueness check.
    EXPECT_EQ(countRows(db, "SELECT count(*) FROM 원료명 WHERE 원료명 = 'Ddgs'"), 1);
    // Hangul is not folded: different syllables stay different.
    db.exec("INSERT INTO 원료명 (원료명) VALUES ('하'), ('가'), ('볏짚'), ('나'), ('보리'), ('abc')");
    // 'abc' sorts before 'DDGS', which a byte-wise comparison would reverse. The Hangul names
    // follow in syllable order, so 볏짚 comes before 보리.
    EXPECT_EQ(column(db, "SELECT 원료명 FROM 원료명 ORDER BY 원료명"),
              (std::vector<std::string>{"abc", "DDGS", "가", "나", "볏짚", "보리", "하"}));
    // The composite keys collide the same way.
    db.exec("INSERT INTO 원료선택 (축군명, 원료명) VALUES ('Group A', 'Corn')");
    // Both parts of the composite key ignore case, so ('GROUP a', 'CORN') equals ('Group A',
    // 'Corn').
    EXPECT_THROW(db.exec("INSERT INTO 원료선택 (축군명, 원료명) VALUES ('GROUP a', 'CORN')"),
                 SQLite::Exception);
}

TEST_F(SchemaTest, RowsInsertedWithTheirKeyOnlyTakeTheDefaults) {
    db.exec("INSERT INTO 축군 (축군명) VALUES ('비육우')");
    SQLite::Statement g(db,
                        "SELECT 축종, 사양단계, 월령, 체중, 일당증체, 임신일수, 분만후일수, 산유량, "
                        "수분함량하한, 수분함량상한, 급여두수, 배합기용량, CP10, 최근날짜 FROM 축군");
    ASSERT_TRUE(g.executeStep());
    // Each entry matches the same position in the SELECT list. `getDouble` also reads the integer
    // and boolean columns. Position 1 (사양단계) has no default, so it is null and gets skipped below.
    const std::vector<double> expected = {0, 0, 0, 0, 0, 222, 45, 0, 25, 40, 1, 1000, 1, 1};
    for (int i = 0; i < 14; ++i) {
        if (i == 1) {
            EXPECT_TRUE(g.getColumn(i).isNull());
            continue;
        }
        EXPECT_EQ(g.getColumn(i).getDouble(), expected[i]) << g.getColumnName(i);
    }

    db.exec(
        "INSERT INTO 원료선택 (축군명, 원료명, 원료구분, 배합량상한) VALUES ('비육우', '옥수수', '농후사료', "
        "5)");
    SQLite::Statement s(db, "SELECT * FROM 원료선택");
    ASSERT_TRUE(s.executeStep());
    // Starts after the three text columns set in the insert. Only 배합비상한 has a nonzero default
    // (100), and 배합량상한 was given 5.
    for (int i = 3; i < s.getColumnCount(); ++i) {
        const std::string name = s.getColumnName(i);
        const double want = name == "배합비상한" ? 100 : name == "배합량상한" ? 5 : 0;
        EXPECT_EQ(s.getColumn(i).getDouble(), want) << name;
    }
    db.exec("INSERT INTO 축군명 (축군명) VALUES ('비육우')");
    // The 1 expected here is 최근축군's declared default.
    EXPECT_EQ(countRows(db, "SELECT 최근축군 FROM 축군명"), 1);

    // An integer key takes its default like any other column, and refuses a null.
    db.exec("DELETE FROM 축종");
    db.exec("INSERT INTO 축종 (축종명) VALUES ('가')");
    EXPECT_EQ(column(db, "SELECT 축종 || ' ' || 축종명 FROM 축종"), std::vector<std::string>{"0 가"});
    // A second row inserted without a key would take the same default 0 and collide with the
    // first.
    EXPECT_THROW(db.exec("INSERT INTO 축종 (축종명) VALUES ('나')"), SQLite::Exception);
    // An explicit NULL is refused. The key is not the rowid, so no value is filled in for it.
    EXPECT_THROW(db.exec("INSERT INTO 축종 (축종, 축종명) VALUES (NULL, '다')"), SQLite::Exception);
    db.exec("INSERT INTO 사양단계 (사양단계) VALUES ('가')");
    // The 0 expected here is the default that the key column 축종 takes in 사양단계.
    EXPECT_EQ(countRows(db, "SELECT 축종 FROM 사양단계 WHERE 사양단계 = '가'"), 0);
}

TEST_F(SchemaTest, SeedRowsAreThoseOfANewFile) {
    EXPECT_EQ(
        column(
            db,
            "SELECT 원료구분 || '/' || 표시순서 || '/' || typeof(표시순서) FROM 원료구분 ORDER BY 표시순서"),
        (std::vector<std::string>{"농후사료/1/integer", "농산부산물/2/integer", "조사료/3/integer",
                                  "보충사료/4/integer"}));
    EXPECT_EQ(column(db,
                     "SELECT 영양소명 || ' ' || 단위 || ' ' || 표시순서 || ' ' || 표시여부 "
                     "FROM 영양소명 ORDER BY 표시순서"),
              (std::vector<std::string>{"단가 원/kg 1 1", "건물 %원물 2 1", "수분 %원물 3 1", "TDN %건물 4 1",
                                        "조단백 %건물 5 1", "조지방 %건물 6 1", "조회분 %건물 7 1",
                                        "조섬유 %건물 8 1", "NDF %건물 9 1", "ADF %건물 10 1",
                                        "칼슘 %건물 11 1", "인 %건물 12 1"}));
    // REAL values keep their ".0" when concatenated, so 150 appears as "150.0" and 0 as "0.0".
    EXPECT_EQ(column(db,
                     "SELECT 축종 || ' ' || 축종명 || ' ' || 최저체중 || ' ' || 최고체중 || ' ' || "
                     "최저증체 || ' ' || 최고증체 FROM 축종 ORDER BY 축종"),
              (std::vector<std::string>{
                  "1 숫소 육성 및 비육 150.0 850.0 0.2 1.4", "2 거세우 육성 및 비육 150.0 800.0 0.2 1.2",
                  "3 암소 육성 150.0 450.0 0.2 1.0", "4 성빈우 유지 350.0 600.0 0.0 0.0",
                  "5 임신우 350.0 600.0 0.0 0.0", "6 포유모우 350.0 600.0 0.0 0.0"}));
    EXPECT_EQ(
        column(db, "SELECT 요구항목 || '|' || 단위 || '|' || 표시순서 FROM 요구항목명 ORDER BY 표시순서"),
        (std::vector<std::string>{"수분함량|%|1", "원물섭취량|kg|2", "건물섭취량|kg 건물|3",
                                  "조사료비율|% 건물|4", "TDN|kg|5", "조단백|g|6", "칼슘|g|7", "인|g|8"}));
    // Ordered by rowid, so the list follows insertion order. Within each 축종, 육성기 comes last even
    // though its 표시순서 is 1.
    EXPECT_EQ(column(db,
                     "SELECT 축종 || ' ' || 사양단계 || ' ' || 개시월령 || '-' || 종료월령 || ' ' || "
                     "개시체중 || '-' || 종료체중 || ' ' || 표시순서 FROM 사양단계 ORDER BY rowid"),
              (std::vector<std::string>{"1 비육 전기 12-16 377.0-528.0 2", "1 비육 중기 17-21 566.0-707.0 3",
                                        "1 비육 후기 22-30 740.0-953.0 4", "1 육성기 6-11 175.0-340.0 1",
                                        "2 비육 전기 12-16 313.0-429.0 2", "2 비육 중기 17-21 458.0-568.0 3",
                                        "2 비육 후기 22-30 594.0-768.0 4", "2 육성기 6-11 157.0-285.0 1",
                                        "3 육성기 6-12 131.0-212.0 1", "4 성빈우 유지 1-3 300.0-500.0 1",
                                        "4 임신우 1-3 300.0-500.0 1", "4 포유모우 1-3 300.0-500.0 1"}));
    // The tables created without seed rows.
    for (const char* empty :
         {"원료명", "원료성분표", "축군명", "축군", "원료선택", "축군원료성분표", "요구항목"})
        EXPECT_EQ(countRows(db, std::string("SELECT count(*) FROM ") + empty), 0) << empty;
}

TEST_F(SchemaTest, CreatingATableAgainReplacesItAndItsRows) {
    db.exec("INSERT INTO 원료구분 VALUES ('기타', 9)");
    db.exec("INSERT INTO 축군 (축군명) VALUES ('비육우')");
    ASSERT_TRUE(create_원료구분(db, messages));
    ASSERT_TRUE(create_축군(db, messages));
    // 4 is the seed count: the added '기타' row is gone and the seeds are back. 축군 has no seeds, so
    // it is left empty.
    EXPECT_EQ(countRows(db, "SELECT count(*) FROM 원료구분"), 4);
    EXPECT_EQ(countRows(db, "SELECT count(*) FROM 축군"), 0);
    EXPECT_TRUE(messages.log.empty());
}

TEST(CreateTableFromDef, AFailureShowsTheEnginesDescriptionUnderTheTableTitle) {
    // `what` labels the trace. `text` is the engine's description, which must appear in
    // parentheses on its own line.
    struct Case {
        const char* what;
        bool readOnly;
        TableDef def;
        std::string text;
    };
    // The second case puts the key on 나, which is not a column. The read-only case uses the real
    // 원료구분 definition, so the failure comes from the open mode alone.
    const std::vector<Case> cases = {
        {"repeated column",
         false,
         {"시험",
          {{"가", FieldType::Text, "", 10, true}, {"가", FieldType::Double, "0", 0, true}},
          {{"시험", true, true, true, {"가"}}}},
         "duplicate column name: 가"},
        {"key on a missing column",
         false,
         {"시험", {{"가", FieldType::Text, "", 10, true}}, {{"시험", true, true, true, {"나"}}}},
         "expressions prohibited in PRIMARY KEY and UNIQUE constraints"},
        {"read-only database", true, def원료구분(), "attempt to write a readonly database"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder("ruvanta-tabledef");
        const std::string file = folder.path("t.db");
        {
            SQLite::Database create(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            // SQLite writes the file only once something is stored. This table makes sure the file
            // exists before the read-only open.
            create.exec("CREATE TABLE x(a)");
        }
        SQLite::Database db(file, c.readOnly ? SQLite::OPEN_READONLY : SQLite::OPEN_READWRITE);
        ScriptedMessages messages;
        EXPECT_FALSE(CreateTableFromDef(db, c.def, messages));
        ASSERT_EQ(messages.log.size(), 1u);
        // The Korean explanation first, the engine's description after it.
        const std::string& text = messages.log[0].text;
        // Checks only the first byte. Any byte of 0x80 or above belongs to a multi-byte UTF-8
        // character, so a message that starts with ASCII fails here.
        EXPECT_GE(static_cast<unsigned char>(text[0]), 0x80u) << text;
        // For the first case, this looks for "\n(duplicate column name: 가)".
        EXPECT_NE(text.find("\n(" + c.text + ")"), std::string::npos) << text;
        EXPECT_EQ(messages.log[0].icon, Icon::Error);
        // The title is the definition's table name followed by the fixed " 테이블 생성".
        EXPECT_EQ(messages.log[0].title, c.def.name + " 테이블 생성");
    }
}

TEST(QuoteIdentifier, AnyNameStaysOneIdentifier) {
    SQLite::Database db(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // The names include embedded double quotes, a statement-ending sequence, already-doubled
    // quotes and a space. Each must create exactly one table with exactly one column of the same
    // name.
    for (const std::string name : {"축군", "a\"b", "\"; DROP TABLE x; --", "x\"\"", "공 백"}) {
        SCOPED_TRACE(name);
        db.exec("CREATE TABLE " + quoteIdentifier(name) + " (" + quoteIdentifier(name) + " TEXT)");
        SQLite::Statement q(db, "SELECT name FROM pragma_table_info(?)");
        q.bind(1, name);
        ASSERT_TRUE(q.executeStep());
        EXPECT_EQ(q.getColumn(0).getString(), name);
        // A second row would mean the name had been split into more than one column.
        EXPECT_FALSE(q.executeStep());
        q.reset();
        db.exec("DROP TABLE " + quoteIdentifier(name));
    }
}

TEST(CreateTableFromDef, SeedsRunOnlyAfterASuccessfulCreation) {
    SQLite::Database db(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // A view of the same name cannot be dropped as a table: the creation fails, no seeds run.
    db.exec("CREATE VIEW 원료구분 AS SELECT 1 AS 원료구분");
    ScriptedMessages messages;
    EXPECT_FALSE(create_원료구분(db, messages));
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].title, "원료구분 테이블 생성");
    // Zero tables shows that the failed creation made no table of that name either.
    EXPECT_EQ(countRows(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'"), 0);
}

}  // namespace
}  // namespace ruvanta
