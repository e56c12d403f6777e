#include "shell/name_entry.h"

#include <SQLiteCpp/Statement.h>

#include "shell/numbers.h"
#include "shell/text.h"

namespace ruvanta {

bool nameTaken(SQLite::Database& db, const char* table, const char* column, const std::string& name) {
    SQLite::Statement query(db, std::string("SELECT COUNT(*) FROM ") + table + " WHERE " + column + " = ?");
    query.bind(1, name);
    return query.executeStep() && query.getColumn(0).getInt64() > 0;
}

namespace {

// The duplicate test of both dialogs; a database failure is reported and refuses.
bool checkTaken(Messages& messages, FarmDb& farm, const char* table, const char* column,
                const std::string& name, bool& taken) {
    taken = false;
    if (!farm.isOpen()) return true;
    try {
        taken = nameTaken(farm.db(), table, column, name);
        return true;
    } catch (const std::exception& e) {
        messages.show(e.what(), Icon::Error);
        return false;
    }
}

}  // namespace

NameEntryResult GroupNameEntry::confirm(Messages& messages, FarmDb& farm) {
    const std::string name = trim(text);
    if (name.empty()) {
        messages.beep();
        messages.show(kGroupNameEmpty, Icon::Warning);
        return NameEntryResult::FocusName;
    }
    if (AnsiByteLen(name) > kNameMaxBytes) {
        messages.beep();
        messages.show(kGroupNameTooLong, Icon::Warning);
        return NameEntryResult::FocusName;
    }
    if (name != str축군명) {
        bool taken = false;
        if (!checkTaken(messages, farm, "축군명", "축군명", name, taken)) return NameEntryResult::FocusName;
        if (taken) {
            messages.show(kGroupNameTaken, Icon::Warning);
            return NameEntryResult::FocusName;
        }
    }
    str축군명 = name;
    procOK = true;
    return NameEntryResult::Accepted;
}

bool IngredientNameEntry::activate(Messages& messages, FarmDb& farm) {
    text = str원료명;
    categories.clear();
    selected = -1;
    if (farm.isOpen()) {
        try {
            SQLite::Statement query(farm.db(), "select * FROM 원료구분 order by  표시순서, 원료구분");
            const int nameColumn = query.getColumnIndex("원료구분");
            while (query.executeStep()) categories.push_back(query.getColumn(nameColumn).getString());
        } catch (const std::exception& e) {
            messages.show(e.what(), Icon::Error);
        }
    }
    for (size_t i = 0; i < categories.size(); ++i) {
        if (categories[i] == str원료구분) {
            selected = static_cast<int>(i);
            break;
        }
    }
    return !str원료명.empty();
}

NameEntryResult IngredientNameEntry::confirm(Messages& messages, FarmDb& farm) {
    if (selected < 0 || selected >= static_cast<int>(categories.size())) {
        messages.beep();
        messages.show(kCategoryMissing, Icon::Warning);
        return NameEntryResult::FocusCategory;
    }
    const std::string name = trim(text);
    if (name.empty()) {
        messages.beep();
        messages.show(kIngredientNameEmpty, Icon::Warning);
        return NameEntryResult::FocusName;
    }
    if (AnsiByteLen(name) >= kNameMaxBytes + 1) {
        messages.beep();
        messages.show(kIngredientNameTooLong, Icon::Warning);
        return NameEntryResult::FocusName;
    }
    if (name != str원료명) {
        bool taken = false;
        if (!checkTaken(messages, farm, "원료명", "원료명", name, taken)) return NameEntryResult::FocusName;
        if (taken) {
            messages.show(kIngredientNameTaken, Icon::Warning);
            return NameEntryResult::FocusName;
        }
    }
    procOK = true;
    return NameEntryResult::Accepted;
}

std::string IngredientNameEntry::name() const { return trim(text); }

std::string IngredientNameEntry::category() const {
    if (selected < 0 || selected >= static_cast<int>(categories.size())) return {};
    return trim(categories[static_cast<size_t>(selected)]);
}

}  // namespace ruvanta
