#pragma once
// The standard ingredient library "원료성분표.std": a database holding the tables 원료구분,
// 영양소명 (with their seed rows), 원료명 and 원료성분표 in the farm file's layout. Every new
// farm file takes its ingredients and composition from it. The program ships one built
// from the published feed facts in data/, and copies it into the user's Data folder.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/messages.h"

namespace SQLite {
class Database;
}  // namespace SQLite

namespace ruvanta {

inline constexpr const char* kStandardLibraryName = "원료성분표.std";
inline constexpr const char* kStandardLibraryBackupName = "원료성분표.bak";

// dataFolder()/원료성분표.std
std::string standardLibraryPath();

// One ingredient of a library: category, name, and its nutrient values by nutrient name
// (a nutrient without a value has no entry).
struct LibraryIngredient {
    std::string category;
    std::string name;
    std::vector<std::pair<std::string, double>> values;  // in the 영양소명 display order
};

// Reads the feed facts table (CSV: category,name,price_won_per_kg,dm_pct_asfed,tdn_pct_dm,
// cp_pct_dm,ee_pct_dm,ash_pct_dm,cf_pct_dm,ndf_pct_dm,adf_pct_dm,ca_pct_dm,p_pct_dm,source)
// into library ingredients: an empty cell gives no value; 수분 is 100 - 건물 wherever 건물
// is given. On a malformed file returns nothing and puts the reason into `error`.
std::optional<std::vector<LibraryIngredient>> readFeedFacts(const std::string& csvPath, std::string& error);

// Sets the price (단가) of every ingredient from a price table: a CSV with the columns 원료명
// and price_won_per_kg_asfed (won per kg as fed); its other columns (year, status, source,
// note, ...) say where each price comes from and are not read. Every ingredient must have
// exactly one price and every price must name an ingredient: a price table that does not
// match the feed facts row for row is refused with the reason in `error`.
bool applyPrices(std::vector<LibraryIngredient>& rows, const std::string& csvPath, std::string& error);

// Fills empty composition cells from a gap table: a CSV with the columns 원료명, field (a
// feed facts column such as dm_pct_asfed) and value; its other columns (unit, status,
// source, note) say where each value comes from. A gap may repeat a value the facts already
// hold, but never replace a different one. 수분 follows a filled 건물. Refuses an unknown
// ingredient, field or value with the reason in `error`.
bool applyCompositionGaps(std::vector<LibraryIngredient>& rows, const std::string& csvPath,
                          std::string& error);

// Writes a new library database at `path` (replacing any file there) with the four tables
// and the given ingredients, in one transaction. Returns false with the reason in `error`.
bool writeStandardLibrary(const std::string& path, const std::vector<LibraryIngredient>& rows,
                          std::string& error);

// The two steps of writeStandardLibrary, for a caller that words its own messages. A new
// library database at `path`, where no file may be; throws when it cannot be made.
std::unique_ptr<SQLite::Database> createLibraryFile(const std::string& path);
// Its four tables with the given ingredients, in one transaction; throws the engine's
// error, or a LibraryTablesError (the schema's own message) when a table cannot be made.
struct LibraryTablesError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
void fillLibrary(SQLite::Database& db, const std::vector<LibraryIngredient>& rows);

// The library shipped with the program: installDataFolder()/원료성분표.std when that exists,
// else the one in share/ruvanta beside the program's folder (an installed program, wherever
// its prefix), else the one in the build tree's data folder, else the one in the configured
// install prefix (share/ruvanta). Empty when none exists.
std::string locateShippedLibrary();

// On first start: copies the shipped library into the user's Data folder when no library
// is there yet. Returns true when a library is in place afterwards.
bool installStandardLibrary();

}  // namespace ruvanta
