/*
 * Keeps the choices of a report window's printer and page-range lists and checks them before
 * printing. setPrinters and setPageCount fill the lists, choosePrinter, chooseFirst and chooseLast
 * apply the user's picks, and canPrint is the last check before the window prints. Warnings go
 * through the Messages given to the constructor. proposedPdfName and pageListTexts give the texts
 * the window shows.
 */
#include "reports/report_window_model.h"

#include <algorithm>

namespace ruvanta {

void ReportWindowModel::setPrinters(std::vector<std::string> names, const std::string& current) {
    printers = std::move(names);
    printerIndex = -1;
    // If a name appears twice, the later match wins because the loop never stops early.
    for (size_t i = 0; i < printers.size(); ++i)
        if (printers[i] == current) printerIndex = static_cast<int>(i);
    // An installed list without `current` shows its first printer, so printerIndex is -1 only
    // while the list is empty.
    if (printerIndex < 0 && !printers.empty()) printerIndex = 0;
}

bool ReportWindowModel::choosePrinter(int index) {
    if (printers.empty()) {
        messages_.show(kMsgNoPrinter, Icon::Warning);
        return false;
    }
    // An index outside the list is refused without a message and leaves the earlier choice in
    // place.
    if (index < 0 || index >= static_cast<int>(printers.size())) return false;
    printerIndex = index;
    return true;
}

std::string ReportWindowModel::chosenPrinter() const {
    if (printerIndex < 0 || printerIndex >= static_cast<int>(printers.size())) return std::string();
    return printers[static_cast<size_t>(printerIndex)];
}

void ReportWindowModel::setPageCount(int count) {
    // A negative count is taken as 0, and then first and last are both 0.
    pageCount = std::max(0, count);
    first = pageCount > 0 ? 1 : 0;
    last = pageCount;
}

void ReportWindowModel::chooseFirst(int page) {
    // Pages outside 1 .. pageCount are ignored. With 10 pages, chooseLast(3) then chooseFirst(5)
    // leaves both first and last at 5.
    if (page < 1 || page > pageCount) return;
    first = page;
    if (first > last) last = first;
}

void ReportWindowModel::chooseLast(int page) {
    if (page < 1 || page > pageCount) return;
    last = page;
    if (last < first) first = last;
}

bool ReportWindowModel::canPrint() {
    // chosenPrinter() is also empty when the index is out of range or the device name itself is
    // empty.
    if (printers.empty() || chosenPrinter().empty()) {
        messages_.show(kMsgNoPrinter, Icon::Warning);
        return false;
    }
    if (pageCount <= 0) {
        messages_.show(kMsgNoPages, Icon::Information);
        return false;
    }
    return true;
}

std::string proposedPdfName(const std::string& farmPath, const std::string& subject) {
    std::string stem = farmPath;
    const size_t slash = stem.find_last_of("/\\");
    if (slash != std::string::npos) stem = stem.substr(slash + 1);
    const size_t dot = stem.rfind('.');
    // A dot at position 0 is kept, so ".farm" stays ".farm" while "farm.mdb" becomes "farm". With
    // "/data/farm.mdb" and subject "S", the name becomes "farm S.pdf".
    if (dot != std::string::npos && dot > 0) stem = stem.substr(0, dot);
    std::string name = stem.empty() ? subject : stem + " " + subject;
    for (char& c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
            c == '>' || c == '|')
            c = '_';
    }
    while (!name.empty() && (name.front() == '.' || name.front() == ' ')) name.erase(name.begin());
    // The name is empty only when the subject was empty and nothing usable came from the path.
    if (name.empty()) name = "report";
    return name + ".pdf";
}

std::vector<std::string> pageListTexts(int count) {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i) out.push_back(std::to_string(i));
    return out;
}

}  // namespace ruvanta
