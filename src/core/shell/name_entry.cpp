/*
 * Runs the checks of the group-name and ingredient-name dialogs in a fixed order: category chosen
 * (ingredient only), name not blank after trimming, name within kNameMaxBytes bytes, name not
 * taken. The first failure shows its warning and returns the control to focus. The duplicate
 * lookup runs only when the trimmed name differs from the current one, so keeping a name unchanged
 * never counts as a clash. On success procOK is raised; the group dialog also stores the accepted
 * name, while the ingredient dialog leaves it to be read through name() and category().
 */
#include "shell/name_entry.h"

#include <exception>
#include <utility>

#include "shell/numbers.h"
#include "shell/text.h"

namespace ruvanta {

namespace {

// The duplicate test of both dialogs; a failure of the lookup is reported and refuses.
bool checkTaken(Messages& messages, const NameTaken& nameTaken, const std::string& name, bool& taken) {
    taken = false;
    // Without a lookup function every name counts as free and the check succeeds.
    if (!nameTaken) return true;
    try {
        taken = nameTaken(name);
        return true;
    } catch (const std::exception& e) {
        messages.show(e.what(), Icon::Error);
        return false;
    }
}

}  // namespace

NameEntryResult GroupNameEntry::confirm(Messages& messages, const NameTaken& nameTaken) {
    const std::string name = trim(text);
    if (name.empty()) {
        messages.beep();
        messages.show(kGroupNameEmpty, Icon::Warning);
        return NameEntryResult::FocusName;
    }
    // Counts bytes, not characters: a 31-byte name is refused (31 > 30) and a 30-byte one passes.
    if (AnsiByteLen(name) > kNameMaxBytes) {
        messages.beep();
        messages.show(kGroupNameTooLong, Icon::Warning);
        return NameEntryResult::FocusName;
    }
    if (name != str축군명) {
        bool taken = false;
        if (!checkTaken(messages, nameTaken, name, taken)) return NameEntryResult::FocusName;
        if (taken) {
            messages.show(kGroupNameTaken, Icon::Warning);
            return NameEntryResult::FocusName;
        }
    }
    str축군명 = name;
    procOK = true;
    return NameEntryResult::Accepted;
}

bool IngredientNameEntry::activate(std::vector<std::string> categoryList) {
    text = str원료명;
    categories = std::move(categoryList);
    selected = -1;
    // Leaves selected at -1 when str원료구분 is not in the list, so confirm then asks for a category
    // before looking at the name.
    for (size_t i = 0; i < categories.size(); ++i) {
        if (categories[i] == str원료구분) {
            selected = static_cast<int>(i);
            break;
        }
    }
    return !str원료명.empty();
}

NameEntryResult IngredientNameEntry::confirm(Messages& messages, const NameTaken& nameTaken) {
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
        if (!checkTaken(messages, nameTaken, name, taken)) return NameEntryResult::FocusName;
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
