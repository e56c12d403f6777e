#include "formulation/group_store.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/VariadicBind.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <optional>

#include "farmfile/engine_errors.h"
#include "farmfile/nocase.h"
#include "farmfile/pending_changes.h"
#include "farmfile/prepared.h"
#include "formulation/extra_limit_store.h"
#include "formulation/group_params.h"
#include "formulation/ration_lines.h"
#include "formulation/requirement_writers.h"
#include "shell/messages.h"
#include "shell/numbers.h"

namespace ruvanta {

namespace {

// A number column of the current row (by name or index); 0 for a null.
template <class Key>
double columnValue(SQLite::Statement& q, Key key) {
    auto c = q.getColumn(key);
    return c.isNull() ? 0.0 : c.getDouble();
}

// Runs a statement with `values` bound in order; the number of rows it changed.
template <class... V>
int run(SQLite::Statement& q, const V&... values) {
    q.reset();
    SQLite::bind(q, values...);
    return q.exec();
}

// Whether a "select count(*) ... where <key>" statement counts a row for the key values.
template <class... V>
bool found(SQLite::Statement& count, const V&... key) {
    count.reset();
    SQLite::bind(count, key...);
    count.executeStep();
    const bool any = count.getColumn(0).getInt() > 0;
    count.reset();
    return any;
}

}  // namespace

bool statusCode(const std::string& text, int& code) {
    const auto c = statusCodeOf(text);
    if (c) code = *c;
    return c.has_value();
}

std::string statusTextOf(double code) {
    if (code < 0) return "하한";
    if (code > 0) return "상한";
    return "";
}

bool load요구항목명(FormulationWorksheet& ws, SQLite::Database& db, Messages& messages) {
    std::vector<RequirementItem> list;
    Prepared q(db, "select * FROM 요구항목명 order by 표시순서, 요구항목");
    while (q.executeStep()) {
        RequirementItem item;
        item.name = q.getColumn("요구항목").getString();
        item.unit = q.getColumn("단위").getString();
        list.push_back(std::move(item));
    }
    return ws.setRequirementItems(std::move(list), messages);
}

void load요구항목(FormulationWorksheet& ws, SQLite::Database& db, const std::string& group,
                  Messages& messages) {
    Prepared q(db, "select * from 요구항목 where 축군명 = ?");
    q.bind(1, group);
    bool any = false;
    Grid& g = ws.rGrid;
    while (q.executeStep()) {
        any = true;
        std::string item = q.getColumn("요구항목").getString();
        int p = ws.find요구항목(item);
        if (p < 0 || ws.reqRow(p) >= g.rows()) {
            messages.show("요구항목 읽기오류: 요구항목명을 찾을 수 없습니다.\n" + item, Icon::Error);
            break;
        }
        int r = ws.reqRow(p);
        g.setValue(r, rcol::요구량, plainValue(columnValue(q, "요구량")));
        g.setValue(r, rcol::하한, plainValue(columnValue(q, "요구량하한_P")));
        g.setValue(r, rcol::상한, plainValue(columnValue(q, "요구량상한_P")));
        g.setValue(r, rcol::공급량, plainValue(columnValue(q, "공급량")));
        g.setValue(r, rcol::편차, plainValue(columnValue(q, "편차")));
        g.setText(r, rcol::상태, statusTextOf(columnValue(q, "상태")));
        const double shadow = columnValue(q, "잠재가");  // held at two decimals
        g.setNonZero(r, rcol::잠재가, shadow == 0 ? 0 : roundAway(shadow, 2));
        set편차(ws, r);
    }
    if (!any) {
        if (ws.pGrid.text(kParamRow, pcol::축종).empty()) messages.show(kMsgChooseKind, Icon::Warning);
        return;
    }
    for (int c : {rcol::요구량, rcol::하한, rcol::상한, rcol::공급량, rcol::잠재가})
        FormulationWorksheet::fitColFormat(g, c, 2);
}

void load원료선택(FormulationWorksheet& ws, SQLite::Database& db, const std::string& group) {
    struct Row {
        IngredientEntry entry;
        double amount, lower, upper, share, cost, status, reduced;
    };
    std::vector<Row> rows;
    auto read = [&](SQLite::Statement& q) {
        // The columns by name, found once for all rows.
        const int category = q.getColumnIndex("원료구분"), name = q.getColumnIndex("원료명"),
                  amount = q.getColumnIndex("원물배합량"), lower = q.getColumnIndex("배합량하한"),
                  upper = q.getColumnIndex("배합량상한"), share = q.getColumnIndex("원물배합비"),
                  cost = q.getColumnIndex("금액"), status = q.getColumnIndex("상태"),
                  reduced = q.getColumnIndex("할인가");
        while (q.executeStep()) {
            Row r;
            r.entry.category = q.getColumn(category).getString();
            r.entry.name = q.getColumn(name).getString();
            r.amount = columnValue(q, amount);
            r.lower = columnValue(q, lower);
            r.upper = columnValue(q, upper);
            r.share = columnValue(q, share);
            r.cost = columnValue(q, cost);
            r.status = columnValue(q, status);
            r.reduced = columnValue(q, reduced);
            rows.push_back(std::move(r));
        }
    };
    {
        Prepared q(db, "select * from 원료선택 where 축군명 = ? and 원료구분 = '밑사료' order by 원료명");
        q.bind(1, group);
        read(q);
    }
    {
        Prepared q(db,
                   "select s.* from 원료선택 s join 원료구분 c on s.원료구분 = c.원료구분 "
                   "where s.축군명 = ? and s.원료구분 <> '밑사료' "
                   "order by c.표시순서, s.원료구분, s.원료명");
        q.bind(1, group);
        read(q);
    }
    ws.resetIngredientRows(static_cast<int>(rows.size()));
    Grid& g = ws.iGrid;
    int roughage = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& x = rows[i];
        int r = ws.ingRow(static_cast<int>(i));
        ws.ingredients[i] = x.entry;
        if (x.entry.category == k조사료) ++roughage;
        g.setText(r, icol::원료구분, x.entry.category);
        g.setText(r, icol::원료명, x.entry.name);
        g.setNonZero(r, icol::배합량, plainValue(x.amount));
        g.setNonZero(r, icol::하한, plainValue(x.lower));
        g.setNonZero(r, icol::상한, plainValue(x.upper));
        g.setNonZero(r, icol::배합비, plainValue(x.share));
        g.setNonZero(r, icol::금액, plainValue(x.cost));
        g.setText(r, icol::상태, statusTextOf(x.status));
        g.setNonZero(r, icol::할인가, plainValue(x.reduced));
    }
    ws.roughageCount = roughage;
    FormulationWorksheet::fitColFormat(g, icol::단가, 1);
    FormulationWorksheet::fitColFormat(g, icol::배합량, 3);
    FormulationWorksheet::fitColFormat(g, icol::하한, 3);
    FormulationWorksheet::fitColFormat(g, icol::상한, 3);
    FormulationWorksheet::fitColFormat(g, icol::금액, 1);
    FormulationWorksheet::fitColFormat(g, icol::할인가, 2);
    ws.status = CalcStatus::Saved;
}

void save원료선택(const FormulationWorksheet& ws, SQLite::Database& db, const std::string& group) {
    NestedChange tx(db);  // all rows or none, and one wait for the disk
    Prepared ins(db, "insert into 원료선택(축군명, 원료구분, 원료명) values (?, ?, ?)");
    // A line without a status keeps the stored one.
    Prepared up(db,
                "update 원료선택 set 원물배합량 = ?, 배합량하한 = ?, 배합량상한 = ?, 원물배합비 = ?, "
                "금액 = ?, 할인가 = ?, 상태 = coalesce(?, 상태) where 축군명 = ? and 원료명 = ?");
    for (const IngredientLine& l : ingredientLines(ws)) {
        if (l.name.empty()) continue;
        const std::optional<int> code = statusCodeOf(l.status);
        auto update = [&] {
            up.reset();
            SQLite::bind(up, orZero(l.amount), orZero(l.lower), orZero(l.upper), orZero(l.share),
                         orZero(l.cost), orZero(l.reducedCost));
            if (code)
                up.bind(7, *code);
            else
                up.bind(7);
            up.bind(8, group);
            up.bind(9, l.name);
            return up.exec();
        };
        if (update() == 0) {  // a feed new to the group: its row first
            run(ins, group, l.category, l.name);
            update();
        }
    }
    tx.commit();
}

namespace {}  // namespace

void HeldPriceCopies::update(SQLite::Database& db, const std::string& group) {
    size_t& done = upToDate_[nocaseFolded(group)];
    if (done >= saves_) return;
    const size_t first = done;
    // Each row of the copy as the held saves leave it: a price row (단가 of a category and
    // ingredient a save wrote) takes the price of each save in turn, and after each save a
    // zero content is deleted (so the first save also deletes the zeros stored before).
    // A stored null (or a price the file stores as null) is no zero.
    std::vector<CompositionReads::CopyWrite> writes;
    auto isZero = [](double v) { return v == 0; };  // false for a NaN (a null)
    // One row of the copy that is a price row or holds a zero.
    auto rowOf = [&](const CopyRow& row) {
        const double before =
            row.content.isNumber() ? row.content.number : std::numeric_limits<double>::quiet_NaN();
        static const std::vector<Price> none;
        const std::vector<Price>* history = &none;
        if (row.textKey && nocaseFolded(row.nutrient) == "단가") {
            const auto it = prices_.find({nocaseFolded(row.category), nocaseFolded(row.name)});
            if (it != prices_.end()) history = &it->second;
        }
        auto next = std::lower_bound(history->begin(), history->end(), first,
                                     [](const Price& p, size_t save) { return p.save < save; });
        const auto end = history->end();
        double value = before;
        if (next != end && next->save == first) value = (next++)->price;
        bool erase = isZero(value);
        for (; !erase && next != end; ++next) {
            value = next->price;
            erase = isZero(value);
        }
        const bool same = (std::isnan(value) && std::isnan(before)) || value == before;
        if (erase || !same) writes.push_back({row.rowid, erase, value});
    };
    // Only price rows and zero contents can change (any other row keeps its content).
    if (const std::vector<CopyRow>* kept = reads_.keptCopy(group)) {
        for (const CopyRow& row : *kept)
            if (row.nutrient == "단가" || (row.content.isNumber() && row.content.number == 0)) rowOf(row);
    } else {
        Prepared q(db,
                   "select 원료구분, 원료명, 영양소명, 함량, rowid from 축군원료성분표 "
                   "where 축군명 = ? and (영양소명 = '단가' or 함량 = 0)");
        q.bind(1, group);
        while (q.executeStep()) rowOf(copyRowOf(q));
    }
    Prepared up(db, "update 축군원료성분표 set 함량 = ? where rowid = ?");
    Prepared del(db, "delete from 축군원료성분표 where rowid = ?");
    for (const CompositionReads::CopyWrite& w : writes) {
        if (w.erased)
            run(del, w.rowid);
        else
            run(up, w.value, w.rowid);
    }
    reads_.copyWritten(group, writes);
    done = saves_;
}

void HeldPriceCopies::updateAll(SQLite::Database& db) {
    // One name of each group in the copies (in the file's order of names, without case).
    Prepared first(db, "select 축군명 from 축군원료성분표 order by 축군명 limit 1");
    Prepared after(db, "select 축군명 from 축군원료성분표 where 축군명 > ? order by 축군명 limit 1");
    std::optional<std::string> name;
    if (first.executeStep()) name = first.getColumn(0).getString();
    while (name) {
        update(db, *name);
        after.reset();
        after.bind(1, *name);
        name.reset();
        if (after.executeStep()) name = after.getColumn(0).getString();
    }
}

bool save원료가격(const FormulationWorksheet& ws, SQLite::Database& db, const std::string& group,
                  Messages& messages, HeldPriceCopies* held) {
    try {
        NestedChange tx(db);
        // The groups whose copies take the prices (grouped as the file compares names). When
        // the other copies are held, only this group's entry: the one spelling of its rows,
        // else (rows spelled in several ways) the entry the whole list gives.
        std::vector<std::string> groups;
        auto listAll = [&] {
            Prepared q(db, "select 축군명 from 축군원료성분표 where 원료구분<> '밑사료' group by 축군명");
            while (q.executeStep()) groups.push_back(q.getColumn(0).getString());
        };
        if (!held) {
            listAll();
        } else {
            held->update(db, group);  // the saves before this one come first
            const std::vector<CopyRow>* kept = held->reads_.keptCopy(group);
            auto spelledAsAsked = [&] {
                return std::all_of(kept->begin(), kept->end(),
                                   [](const CopyRow& r) { return r.textKey && r.groupAsAsked; });
            };
            if (kept && spelledAsAsked()) {
                if (std::any_of(kept->begin(), kept->end(),
                                [](const CopyRow& r) { return r.category != k밑사료; }))
                    groups.push_back(group);
            } else {
                Prepared q(db,
                           "select distinct 축군명 collate binary from 축군원료성분표 "
                           "where 축군명 = ? and 원료구분 <> '밑사료' limit 2");
                q.bind(1, group);
                while (q.executeStep()) groups.push_back(q.getColumn(0).getString());
            }
            if (groups.size() > 1) {
                groups.clear();
                listAll();
                std::erase_if(groups,
                              [&](const std::string& g) { return nocaseFolded(g) != nocaseFolded(group); });
            }
        }
        Prepared upCopy(db,
                        "update 축군원료성분표 set 함량 = ? where 축군명 = ? and 원료구분 = ? "
                        "and 원료명 = ? and 영양소명 = '단가'");
        Prepared insCopy(db,
                         "insert into 축군원료성분표(축군명, 원료구분, 원료명, 영양소명, 함량) "
                         "values (?, ?, ?, '단가', ?)");
        Prepared upLib(db, "update 원료성분표 set 함량 = ? where 원료명 = ? and 영양소명 = '단가'");
        Prepared insLib(db, "insert into 원료성분표(원료명, 영양소명, 함량) values (?, '단가', ?)");
        CompositionReads* reads = held ? &held->reads_ : nullptr;
        bool copyWritten = false;
        for (const IngredientLine& l : ingredientLines(ws)) {
            if (l.category == k밑사료) continue;
            const double price = orZero(l.price);
            for (const auto& gname : groups) {
                if (reads && reads->copyHoldsPrice(gname, l.category, l.name, price)) continue;
                if (run(upCopy, price, gname, l.category, l.name) == 0 && gname == group)
                    run(insCopy, gname, l.category, l.name, price);
                copyWritten = true;
            }
            if (held) {
                auto& history = held->prices_[{nocaseFolded(l.category), nocaseFolded(l.name)}];
                if (!history.empty() && history.back().save == held->saves_)
                    history.back().price = price;
                else
                    history.push_back({held->saves_, price});
            }
            if (reads && reads->farmHoldsPrice(l.name, price)) continue;
            if (run(upLib, price, l.name) == 0) run(insLib, l.name, price);
            if (held) {
                reads->forgetFarm(l.name);
                held->farmWithoutZeros_ = false;
            }
        }
        if (held) {
            // The zero contents of the group's copy: none to delete when the copy as read,
            // and not written since, has none.
            const std::vector<CopyRow>* kept = copyWritten ? nullptr : reads->keptCopy(group);
            const bool zeros = !kept || std::any_of(kept->begin(), kept->end(), [](const CopyRow& r) {
                return r.content.isNumber() && r.content.number == 0;
            });
            Prepared del(db, "delete from 축군원료성분표 where 축군명 = ? and 함량 = 0");
            if ((zeros && run(del, group) > 0) || copyWritten) reads->forgetCopy(group);
            ++held->saves_;
            held->upToDate_[nocaseFolded(group)] = held->saves_;
        } else {
            db.exec("delete from 축군원료성분표 where 함량 = 0");
        }
        // The farm's zero contents: none after the last save deleted them, while no save
        // wrote a farm row since (nothing else inside the held change writes the table).
        if (!held || !held->farmWithoutZeros_) {
            if (db.exec("delete from 원료성분표 where 함량 = 0") > 0 && reads) reads->forgetFarm();
            if (held) held->farmWithoutZeros_ = true;
        }
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        messages.show(std::string("원료가격 저장 오류\n") + engineErrorText(e), Icon::Error);
        return false;
    }
}

void save축군원료성분표(const FormulationWorksheet& ws, SQLite::Database& db, const std::string& group) {
    NestedChange tx(db);  // all cells or none, and one wait for the disk
    Prepared up(db,
                "update 축군원료성분표 set 함량 = ? where 축군명 = ? and 원료구분 = ? and 원료명 = ? "
                "and 영양소명 = ?");
    Prepared ins(db,
                 "insert into 축군원료성분표(축군명, 원료구분, 원료명, 영양소명, 함량) "
                 "values (?, ?, ?, ?, ?)");
    Prepared del(db,
                 "delete from 축군원료성분표 where 축군명 = ? and 원료구분 = ? and 원료명 = ? "
                 "and 영양소명 = ?");
    int nutrients = static_cast<int>(ws.nutrients.size());
    for (int i = 0; i < ws.ingredientCount(); ++i) {
        const IngredientEntry& e = ws.ingredients[static_cast<size_t>(i)];
        int r = ws.ingRow(i);
        if (e.name.empty() || r >= ws.compMarked.rows()) continue;
        for (int j = 0; j < nutrients && j < ws.compMarked.cols(); ++j) {
            if (!ws.compMarked(r, j)) continue;
            const std::string& nutrient = ws.nutrients[static_cast<size_t>(j)].name;
            const double v = ws.comp(r, j);
            if (v == 0)  // zero contents are not stored (an emptied price, a base feed without it)
                run(del, group, e.category, e.name, nutrient);
            else if (run(up, v, group, e.category, e.name, nutrient) == 0)
                run(ins, group, e.category, e.name, nutrient, v);
        }
    }
    tx.commit();
}

bool save요구항목(const FormulationWorksheet& ws, SQLite::Database& db, const std::string& group,
                  Messages& messages) {
    try {
        NestedChange tx(db);
        Prepared find(db, "select count(*) from 요구항목 where 축군명 = ? and 요구항목 = ?");
        Prepared ins(db, "insert into 요구항목(축군명, 요구항목) values (?, ?)");
        Prepared up(db,
                    "update 요구항목 set 요구량 = ?, 요구량하한_P = ?, 요구량상한_P = ?, 공급량 = ?, "
                    "편차 = ?, 잠재가 = ? where 축군명 = ? and 요구항목 = ?");
        Prepared upStatus(db, "update 요구항목 set 상태 = ? where 축군명 = ? and 요구항목 = ?");
        for (const RequirementLine& l : requirementLines(ws)) {
            if (!found(find, group, l.item)) run(ins, group, l.item);
            run(up, orZero(l.requirement), orZero(l.lowerPct), orZero(l.upperPct), orZero(l.supply),
                orZero(l.deviation), orZero(l.shadowPrice), group, l.item);
            if (const auto code = statusCodeOf(l.status)) run(upStatus, *code, group, l.item);
        }
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        messages.show(std::string("요구항목 저장 오류\n") + engineErrorText(e), Icon::Error);
        return false;
    }
}

bool saveGroup(const FormulationWorksheet& ws, SQLite::Database& db, const std::string& group,
               Messages& messages, HeldPriceCopies* held) {
    // All or nothing: the first step that fails ends the save, and the whole group stays as
    // it was. A full disk or an I/O error may make the engine roll the transaction back on
    // its own; no later step may then run (it would be written outside the save).
    bool ok = true;
    auto step = [&](const char* label, const std::function<bool()>& f) {
        if (!ok) return;
        try {
            ok = f();
        } catch (const std::exception& e) {
            messages.show(std::string(label) + "\n" + engineErrorText(e), Icon::Error);
            ok = false;
        }
        if (ok && transactionLost(db)) {
            messages.show(
                std::string(label) + "\n" + engineErrorText(SQLITE_ABORT, "transaction rolled back"),
                Icon::Error);
            ok = false;
        }
    };
    try {
        NestedChange save(db);  // the whole group, or nothing of it
        step("축군 저장 오류", [&] {
            saveParams(ws, db, group);
            return true;
        });
        step("원료선택 저장 오류", [&] {
            save원료선택(ws, db, group);
            return true;
        });
        step("원료가격 저장 오류", [&] { return save원료가격(ws, db, group, messages, held); });
        if (ws.compChanges > 0)
            step("축군원료성분표 저장 오류", [&] {
                if (held) held->reads().forgetCopy(group);
                save축군원료성분표(ws, db, group);
                return true;
            });
        step("요구항목 저장 오류", [&] { return save요구항목(ws, db, group, messages); });
        step("추가 제한 저장 오류", [&] {
            writeExtraLimits(db, group, ws.extraLimits);
            return true;
        });
        if (ok) save.commit();
    } catch (const std::exception& e) {
        messages.show(std::string("축군 저장 오류\n") + engineErrorText(e), Icon::Error);
        ok = false;
    }
    return ok;
}

}  // namespace ruvanta
