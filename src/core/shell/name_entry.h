#pragma once
// The rules of the two name dialogs: a livestock group name (frm_축군_입력) and an
// ingredient name with its category (frm_원료_입력). The dialogs hold one of these
// and show its state; confirm() runs every check with its message. What the farm file
// knows (names taken, the categories) comes in from the caller: farmfile/name_lookup.h.
#include <functional>
#include <string>
#include <vector>

#include "shell/messages.h"

namespace ruvanta {

inline constexpr int kNameMaxBytes = 30;  // code page 949 bytes of a name column
inline constexpr int kNameBoxChars = 20;  // characters the text box admits

inline constexpr const char* kGroupNameEmpty = "축군명을 입력하여야 합니다.";
inline constexpr const char* kGroupNameTooLong = "축군명의 길이가 너무 깁니다.";
inline constexpr const char* kGroupNameTaken = "축군명이 중복됩니다.\n다른 이름을 사용하세요.";
inline constexpr const char* kCategoryMissing = "원료구분을 선택하십시오.";
inline constexpr const char* kIngredientNameEmpty = "원료명을 입력하여야 합니다.";
inline constexpr const char* kIngredientNameTooLong = "원료명의 길이가 너무 깁니다.";
inline constexpr const char* kIngredientNameTaken = "원료명이 중복됩니다.\n다른 이름을 사용하세요.";

// Where a confirmation left the dialog.
enum class NameEntryResult {
    Accepted,       // procOK raised, the dialog hides
    FocusName,      // refused; focus the name box
    FocusCategory,  // refused; focus the category list
};

// Whether a name is already taken. May throw: the error's text is then shown and the name
// refused. An empty function takes no name.
using NameTaken = std::function<bool(const std::string& name)>;

struct GroupNameEntry {
    std::string str축군명;  // in: current name (empty when adding); out: accepted name
    bool procOK = false;
    std::string text;  // what the name box holds

    void load() { procOK = false; }
    void activate() { text = str축군명; }
    NameEntryResult confirm(Messages& messages, const NameTaken& taken);
    void cancel() { procOK = false; }
};

struct IngredientNameEntry {
    std::string str원료명;    // in: current name (empty when adding)
    std::string str원료구분;  // in: category preselected
    bool procOK = false;
    std::string text;                     // what the name box holds
    std::vector<std::string> categories;  // the category list
    int selected = -1;                    // index into categories, -1 = none

    void load() { procOK = false; }
    // Shows the name, takes the categories (원료구분 in display order) and preselects
    // str원료구분. Returns true when the name box should take the focus with its text selected.
    bool activate(std::vector<std::string> categoryList);
    NameEntryResult confirm(Messages& messages, const NameTaken& taken);
    void cancel() { procOK = false; }

    // After a confirmation: the trimmed name and the chosen category.
    std::string name() const;
    std::string category() const;
};

}  // namespace ruvanta
