/*
 * Builds the main window's caption, file-menu enablement and picture-menu list as plain values
 * from the open path and the recent list; each call stands alone and keeps no state.
 */
#include "shell/main_window_model.h"

#include "shell/messages.h"

namespace ruvanta {

std::string mainCaption(const std::string& openPath) {
    if (openPath.empty()) return std::string(kAppTitle) + kNoFileOpenCaption;
    return std::string(kAppTitle) + "(" + openPath + ")";
}

FileMenuState fileMenuState(const std::string& openPath) {
    const bool open = !openPath.empty();
    return {open, open, open, open};
}

PictureMenuList pictureMenuList(const RecentList& list, bool closingFarm) {
    PictureMenuList out;
    for (const auto& e : list.entries) {
        if (e.caption.empty()) continue;
        out.items.push_back(e.caption);
        // Each checked entry overwrites selected, so when several are checked the last one wins.
        if (e.checked) out.selected = static_cast<int>(out.items.size()) - 1;
    }
    out.openFirst = !closingFarm && !out.items.empty() && out.selected < 0;
    return out;
}

}  // namespace ruvanta
