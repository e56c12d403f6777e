#pragma once
// The two report windows without their widgets: the printer list, the page range lists
// with their rules, and (for the ration report) the stored ingredient option. The window
// lays the document out, shows it and prints through these.
#include <string>
#include <vector>

#include "shell/messages.h"

namespace ruvanta {

class SettingsStore;

inline constexpr const char* kMsgNoPrinter = "설치된 프린터가 없습니다.\n프린터를 설치하십시오.";
inline constexpr const char* kMsgNoPages = "인쇄할 쪽이 없습니다.";

class ReportWindowModel {
public:
    explicit ReportWindowModel(Messages& messages) : messages_(messages) {}

    // ---- Printers ------------------------------------------------------------------
    std::vector<std::string> printers;  // device names, in the platform's order
    int printerIndex = -1;              // the one shown, -1 = none
    // Fills the list; shows `current` when it is installed, else the first.
    void setPrinters(std::vector<std::string> names, const std::string& current);
    // A choice in the printer list. With no printer installed (removed while the window
    // was open) it warns and changes nothing; returns whether the choice was taken.
    bool choosePrinter(int index);
    // The printer the document is printed on, or "" when none.
    std::string chosenPrinter() const;

    // ---- Page range ----------------------------------------------------------------
    int pageCount = 0;
    int first = 0, last = 0;  // 0 while there are no pages
    // After a layout: the lists hold 1 .. count, showing 1 and count.
    void setPageCount(int count);
    // The first page set after the last moves the last page to it; the last page set
    // before the first moves the first page to it.
    void chooseFirst(int page);
    void chooseLast(int page);
    // 인쇄 시작: checks that there is a printer and a page to print; the caller prints
    // pages first .. last on chosenPrinter() when this answers true.
    bool canPrint();

    Messages& messages() { return messages_; }

private:
    Messages& messages_;
};

// The file name proposed for a PDF: the farm file's name and the report's subject, e.g.
// "예제농장 거세우 비육 배합비.pdf". Characters a file name cannot hold become "_", so the
// name never leaves the folder it is put in.
std::string proposedPdfName(const std::string& farmPath, const std::string& subject);

// Entries 1 .. count of a page list.
std::vector<std::string> pageListTexts(int count);

}  // namespace ruvanta
