// libFuzzer target: the one-pass worksheet reader on arbitrary XML, compared with a
// reading of the same XML from a pugixml tree. What the tree refuses must be refused;
// what both read must be the same cells. Run from a build of the "fuzz" preset:
//   build/fuzz/fuzz/sheet_xml_fuzz -dict=fuzz/sheet_xml_fuzz.dict fuzz/corpus/sheet_xml_fuzz
// With RUVANTA_FUZZ_SAME_REFUSALS=1 it also stops at XML the tree reads and the one-pass
// reader refuses: a few such forms are refused on purpose (a NUL byte; text, CDATA, a
// second element or a document type declaration outside the root), anything else found
// that way is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "support/tree_sheet_reader.h"
#include "workbooks/sheet_xml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ruvanta::workbooks;
    static const std::vector<std::string> shared = {"조사료", "볏짚", ""};
    ReadLimits limits;
    limits.maxRow = 300;
    limits.maxCol = 40;
    limits.maxPartBytes = std::size_t{1} << 20;
    limits.maxTextBytes = std::size_t{1} << 20;
    const std::string xml(reinterpret_cast<const char*>(data), size);

    Sheet fast, tree;
    std::string fastError, treeError;
    const bool fastOk = readSheetXml(xml, "xl/worksheets/sheet1.xml", shared, limits, fast, fastError);
    if (!fastOk && fastError.empty()) __builtin_trap();  // a failure always says why
    const bool treeOk = ruvanta::test::readSheetFromTree(xml, shared, limits, tree, treeError);
    if (fastOk && !treeOk) __builtin_trap();  // read what the tree parser refuses
    if (fastOk && ruvanta::test::sheetDump(fast) != ruvanta::test::sheetDump(tree)) __builtin_trap();
    static const bool sameRefusals = std::getenv("RUVANTA_FUZZ_SAME_REFUSALS") != nullptr;
    if (sameRefusals && treeOk && !fastOk) {
        // Refused on purpose: what lies outside the root element.
        static const char* const onPurpose[] = {"NUL 문자", "최상위 요소 밖에", "최상위 요소가 둘",
                                                "문서형 선언의 위치"};
        bool known = false;
        for (const char* text : onPurpose) known = known || fastError.find(text) != std::string::npos;
        if (!known) __builtin_trap();
    }
    return 0;
}
