/*
 * Reads and writes one group's parameters in table 축군, found by group name, and looks up a nursing
 * cow's milk yield by days after calving.
 */
#include "animals/group_params.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <cstdint>

#include "farmfile/prepared.h"
#include "shell/numbers.h"

namespace ruvanta {

GroupParams newGroupParams() {
    GroupParams p;
    // Only age and milk differ from the struct defaults; 4.34 is what getMilkYield gives kind 6 at
    // the default 45 days.
    p.age = 10;
    p.milk = 4.34;
    return p;
}

std::optional<GroupParams> readGroupParams(SQLite::Database& db, const std::string& group) {
    Prepared q(db, "select * from 축군 where 축군명 = ?");
    q.bind(1, group);
    if (!q.executeStep()) return std::nullopt;
    // A null column reads as 0, not as the struct default, so a null 임신일수 gives 0 rather than 222.
    auto num = [&](const char* col) {
        auto c = q.getColumn(col);
        return c.isNull() ? 0.0 : c.getDouble();
    };
    GroupParams p;
    p.kind = static_cast<int>(num("축종"));
    auto stage = q.getColumn("사양단계");
    p.stage = stage.isNull() ? std::string() : stage.getString();
    p.age = num("월령");
    p.weight = num("체중");
    p.gain = num("일당증체");
    p.daysPregnant = num("임신일수");
    p.daysAfterCalving = num("분만후일수");
    p.milk = num("산유량");
    p.moistureLow = num("수분함량하한");
    p.moistureHigh = num("수분함량상한");
    p.headCount = num("급여두수");
    p.mixerCapacity = num("배합기용량");
    return p;
}

void writeGroupParams(SQLite::Database& db, const std::string& group, const GroupParams& p) {
    {
        Prepared find(db, "select count(*) from 축군 where 축군명 = ?");
        find.bind(1, group);
        find.executeStep();
        if (find.getColumn(0).getInt() == 0) {
            Prepared ins(db, "insert into 축군(축군명) values (?)");
            ins.bind(1, group);
            ins.exec();
        }
    }
    Prepared up(db,
                "update 축군 set 축종 = ?, 사양단계 = ?, 월령 = ?, 체중 = ?, 일당증체 = ?, "
                "임신일수 = ?, 분만후일수 = ?, 산유량 = ?, 수분함량하한 = ?, 수분함량상한 = ?, "
                "급여두수 = ?, 배합기용량 = ? where 축군명 = ?");
    // Whole-number columns are rounded by R to 0 decimals, then cast to a 64-bit integer.
    auto whole = [](double v) { return static_cast<int64_t>(R(v, 0)); };
    up.bind(1, p.kind);
    up.bind(2, p.stage);
    up.bind(3, p.age);
    up.bind(4, p.weight);
    up.bind(5, p.gain);
    up.bind(6, whole(p.daysPregnant));
    up.bind(7, whole(p.daysAfterCalving));
    up.bind(8, p.milk);
    up.bind(9, p.moistureLow);
    up.bind(10, p.moistureHigh);
    up.bind(11, whole(p.headCount));
    up.bind(12, whole(p.mixerCapacity));
    up.bind(13, group);
    up.exec();
}

double getMilkYield(int kind, int days) {
    if (kind != 6 || days < 0) return 0;
    if (days == 0) return 0;
    static const double bands[] = {4.8,  4.78, 4.62, 4.56, 4.34, 4.11, 3.92, 3.7, 3.48,
                                   3.35, 3.19, 3.09, 2.92, 2.74, 2.56, 2.39, 2.2};
    // Ten-day bands: day 45 gives band 4, 4.34; day 171 gives band 17, past the 17 entries, so
    // 2.02.
    int band = (days - 1) / 10;  // 1-10 -> 0, 11-20 -> 1, ...
    if (band >= static_cast<int>(sizeof bands / sizeof bands[0])) return 2.02;
    return bands[band];
}

}  // namespace ruvanta
