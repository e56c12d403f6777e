// Parsing a command's words against its declaration, and the usage and help texts made
// from the same declaration.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "command.h"
#include "shell/numbers.h"

namespace ruvanta::cli {

// Each row pairs an exit status with its meaning; the table is built once, on the first call.
// helpText keeps only the text before the first colon of each meaning and puts no comma after the
// kExitNoRation row, so that row must stay last.
const std::vector<ExitStatusRow>& exitStatusTable() {
    static const std::vector<ExitStatusRow> table = {
        {kExitDone, "완료: 명령이 할 일을 마쳤습니다."},
        {kExitFailed, "거절 또는 실패: 이유를 표준 오류로 알립니다."},
        {kExitUsage,
         "사용법 오류: 모르는 옵션, 빠지거나 남는 인자, 숫자가 아니거나 범위를 벗어난 값, 두 번 준 "
         "옵션. 그 명령의 사용법과 이유를 표준 오류로 알리며, 파일은 열지도 쓰지도 않습니다."},
        {kExitNoRation,
         "배합비 없음 또는 현재 배합비 아님: 제한 안에서 배합비를 구할 수 없거나(solve, report, mix), "
         "인쇄하거나 배합할 배합비가 없거나 지금의 원료성분표로 계산된 것이 아닙니다(report, mix)."},
    };
    return table;
}

// Searches by exact name, and the first declaration with that name wins. An undeclared name gives
// nullptr, which parseCommandLine reports as an unknown option.
const OptionDecl* CommandDecl::option(std::string_view wanted) const {
    for (const auto& o : options)
        if (o.name == wanted) return &o;
    return nullptr;
}

// ---- Args ------------------------------------------------------------------------------

const OptionDecl& Args::declared(std::string_view option) const {
    // An option the command's own code asks for but never declared is a programming mistake, not a
    // usage error, so it throws logic_error instead of failing the parse.
    const OptionDecl* o = decl_->option(option);
    if (!o)
        throw std::logic_error("ruvanta-cli " + decl_->name + ": undeclared option " + std::string(option));
    return *o;
}

// Given words are matched to declarations by position. With a repeated last positional, this
// returns only the first of its words; the rest are reached through positionals.
const std::string& Args::operator[](std::string_view positional) const {
    for (size_t i = 0; i < decl_->positionals.size() && i < positionals.size(); ++i)
        if (decl_->positionals[i].name == positional) return positionals[i];
    throw std::logic_error("ruvanta-cli " + decl_->name + ": undeclared argument " + std::string(positional));
}

// Goes through text, so asking about an undeclared option throws here too.
bool Args::has(std::string_view option) const { return text(option) != nullptr; }

// For an option given more than once, this returns the first value; texts returns all of them. The
// pointer refers into options and stays valid while options is not changed.
const std::string* Args::text(std::string_view option) const {
    declared(option);
    for (const auto& [name, value] : options)
        if (name == option) return &value;
    return nullptr;
}

// Returns the values in the order they were given, or an empty vector when the option is absent.
std::vector<std::string> Args::texts(std::string_view option) const {
    declared(option);
    std::vector<std::string> out;
    for (const auto& [name, value] : options)
        if (name == option) out.push_back(value);
    return out;
}

namespace {

// A whole word as a number, read by the program's one number reader; a word with blanks
// around it is refused, since the shell has already split the words.
std::optional<double> wordNumber(const std::string& text) {
    // A word with a blank around it differs from its trimmed form, so " 3" is refused even though
    // "3" reads.
    if (text != trim(text)) return std::nullopt;
    return parseNumber(text);
}

}  // namespace

// Falls back both when the option is absent and when its value does not read as a number. After
// parseCommandLine, a non-Text option has already passed valueProblem, so its value reads.
double Args::number(std::string_view option, double fallback) const {
    const std::string* value = text(option);
    if (!value) return fallback;
    return wordNumber(*value).value_or(fallback);
}

// ---- Parsing ---------------------------------------------------------------------------

namespace {

// The number of single-character edits between two words (for "did you mean").
size_t editDistance(const std::string& a, const std::string& b) {
    // Levenshtein distance kept in one row: row[j] is the distance from a's first i characters to
    // b's first j. diagonal holds the previous row's row[j-1] before it is overwritten. For
    // example, "--forse" and "--force" are 1 apart.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// The declared option a mistyped one most likely meant, or "".
std::string likelyOption(const CommandDecl& decl, const std::string& given) {
    std::string best;
    // Only distances of 0 to 2 are accepted. The strict < keeps the earliest declared option among
    // ties. A given word of at least three characters that begins a declared name counts as
    // distance 1, so "--ov" suggests "--overwrite".
    size_t bestDistance = 3;  // at most two edits away
    for (const auto& o : decl.options) {
        const bool prefix = given.size() >= 3 && o.name.rfind(given, 0) == 0;
        const size_t d = prefix ? 1 : editDistance(given, o.name);
        if (d < bestDistance) {
            best = o.name;
            bestDistance = d;
        }
    }
    return best;
}

std::string shownNumber(double v) { return numberText(v); }

// What the value of a number option must be, as a phrase: "1부터 6까지의 정수".
std::string rangePhrase(const OptionDecl& o) {
    // With min 1, max 6 and Integer kind, this yields "1부터 6까지의 정수"; with only min 0 and Number
    // kind, "0 이상의 수".
    const std::string what = o.kind == ValueKind::Integer ? "정수" : "수";
    if (o.min && o.max) return shownNumber(*o.min) + "부터 " + shownNumber(*o.max) + "까지의 " + what;
    if (o.min) return shownNumber(*o.min) + " 이상의 " + what;
    if (o.max) return shownNumber(*o.max) + " 이하의 " + what;
    return what;
}

// Why `value` is not a value of `o`, or "" when it is.
std::string valueProblem(const OptionDecl& o, const std::string& value) {
    // Text values are never checked. Bounds are inclusive. For an Integer option with min 1 and
    // max 6, "2.5" fails because it is not whole, "7" fails because it is above max, and "6"
    // passes.
    if (o.kind == ValueKind::Text) return {};
    const auto shown = terminalText(value);
    const auto number = wordNumber(value);
    if (!number) return o.name + " 값이 숫자가 아닙니다: " + shown;
    // Non-Integer kinds count as integral, so for them only the bounds apply.
    const bool integral = o.kind != ValueKind::Integer || std::floor(*number) == *number;
    if (!integral || (o.min && *number < *o.min) || (o.max && *number > *o.max))
        return o.name + " 값은 " + rangePhrase(o) + "여야 합니다: " + shown;
    return {};
}

bool isHelpWord(const std::string& word) { return word == "--help" || word == "-h"; }

// An option word: a dash and something after it ("-" alone names standard input or a file).
bool looksLikeOption(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

}  // namespace

// Scans for help first, then walks the words once, collecting options and positionals. It then
// checks the positional count and the required options. The first failure found is the one
// reported.
ParseResult parseCommandLine(const CommandDecl& decl, const std::vector<std::string>& words) {
    ParseResult result;
    // Help wins over everything else on the line, as long as it comes before "--".
    for (const auto& w : words) {
        if (w == "--") break;
        if (isHelpWord(w)) {
            result.outcome = ParseResult::Help;
            return result;
        }
    }
    // Returns a copy of result with the error set, so each failure path is a single return
    // statement.
    auto fail = [&](std::string why) {
        result.outcome = ParseResult::Error;
        result.error = std::move(why);
        return result;
    };
    Args args(decl);
    bool optionsEnded = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Only the first "--" ends options; a later "--" becomes a positional.
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
            continue;
        }
        // A lone "-" does not look like an option, so it stays a positional.
        if (optionsEnded || !looksLikeOption(word)) {
            args.positionals.push_back(word);
            continue;
        }
        // Only words beginning with "--" are split, at their first '='. "--tag=a=b" gives name
        // "--tag" and value "a=b". A short word like "-x=1" is looked up whole and is therefore
        // unknown.
        const size_t equals = word.rfind("--", 0) == 0 ? word.find('=') : std::string::npos;
        const std::string name = word.substr(0, equals);
        const OptionDecl* o = decl.option(name);
        if (!o) {
            std::string why = "알 수 없는 옵션입니다: " + terminalText(name);
            const std::string likely = likelyOption(decl, name);
            if (!likely.empty()) why += "\n비슷한 옵션: " + likely;
            return fail(why);
        }
        // Compares against the options already accepted, so the second occurrence of a
        // non-repeatable option fails.
        for (const auto& given : args.options)
            if (given.first == o->name && !o->repeatable) return fail(o->name + " 옵션을 두 번 주었습니다.");
        std::string value;
        if (!o->takesValue()) {
            if (equals != std::string::npos)
                return fail(o->name + " 옵션은 값을 받지 않습니다: " + terminalText(word));
        } else if (equals != std::string::npos) {
            value = word.substr(equals + 1);
        } else if (i + 1 < words.size() && words[i + 1].rfind("--", 0) != 0) {
            value = words[++i];
        } else {
            return fail(o->name + " 옵션에 값(" + o->value + ")이 없습니다.");
        }
        // The value is checked before it is stored, so every stored number-kind value reads.
        if (const std::string why = valueProblem(*o, value); !why.empty()) return fail(why);
        args.options.emplace_back(o->name, value);
    }
    // Names the first declared positional that has no word.
    if (args.positionals.size() < decl.positionals.size())
        return fail(decl.positionals[args.positionals.size()].name + " 인자가 없습니다.");
    // Extra words are allowed only when the last declared positional is repeated.
    const bool repeated = !decl.positionals.empty() && decl.positionals.back().repeated;
    if (args.positionals.size() > decl.positionals.size() && !repeated)
        return fail("남는 인자가 있습니다: " + terminalText(args.positionals[decl.positionals.size()]));
    // Required options are checked only after every word has been read. An unknown option, a bad
    // value or a missing positional is therefore reported first.
    for (const auto& o : decl.options) {
        if (!o.required) continue;
        bool given = false;
        for (const auto& g : args.options) given = given || g.first == o.name;
        if (!given) return fail(o.name + " 옵션이 필요합니다.");
    }
    result.outcome = ParseResult::Ok;
    result.args.emplace(std::move(args));
    return result;
}

// ---- Usage and help --------------------------------------------------------------------

std::string optionWords(const OptionDecl& o) { return o.takesValue() ? o.name + " " + o.value : o.name; }

// A range phrase is added only for number kinds; Text options show their help text alone.
std::string optionHelp(const OptionDecl& o) {
    std::string help = o.help;
    if (o.kind != ValueKind::Text) help += " 값: " + rangePhrase(o) + ".";
    if (o.required) help += " 반드시 주어야 합니다.";
    if (o.repeatable) help += " 여러 번 줄 수 있습니다.";
    return help;
}

// Positionals come before options. Required options are shown bare and the others in brackets,
// with "..." after repeated or repeatable ones. Example: "export 농장.mdb 성분표.xlsx [--overwrite]".
std::string usageLine(const CommandDecl& decl) {
    std::string line = decl.name;
    for (const auto& p : decl.positionals) line += " " + p.name + (p.repeated ? "..." : "");
    for (const auto& o : decl.options)
        line +=
            (o.required ? " " + optionWords(o) : " [" + optionWords(o) + "]") + (o.repeatable ? "..." : "");
    return line;
}

std::string helpText(const CommandDecl& decl) {
    std::string text = "사용법: ruvanta-cli " + usageLine(decl) + "\n" + decl.summary + "\n";
    // The left column is at least as wide as "-h, --help" and as the widest positional or option.
    // Every left text fits, so the padding in line never goes below two spaces.
    size_t width = std::string("-h, --help").size();
    for (const auto& p : decl.positionals) width = std::max(width, p.name.size());
    for (const auto& o : decl.options) width = std::max(width, optionWords(o).size());
    auto line = [&](const std::string& left, const std::string& right) {
        return "  " + left + std::string(width + 2 - left.size(), ' ') + right + "\n";
    };
    if (!decl.positionals.empty()) {
        text += "\n인자:\n";
        for (const auto& p : decl.positionals) text += line(p.name, p.help);
    }
    text += "\n옵션:\n";
    for (const auto& o : decl.options) text += line(optionWords(o), optionHelp(o));
    text += line("-h, --help", "이 도움말을 보여 줍니다.");
    text += line("--", "옵션의 끝: 뒤의 낱말은 모두 인자입니다(-로 시작하는 파일 이름).");
    // The pointer to the manual appears only for commands that declare JSON fields.
    if (!decl.json.empty()) text += "\nJSON 출력의 필드는 man ruvanta-cli 의 'JSON 출력' 절에 있습니다.\n";
    text += "\n종료 상태:";
    for (const auto& row : exitStatusTable()) {
        std::string meaning = row.meaning;
        // Cuts the meaning at its first colon, so "완료: 명령이…" becomes "완료".
        meaning = meaning.substr(0, meaning.find(':'));
        text += " " + std::to_string(row.status) + " " + meaning + (row.status == kExitNoRation ? "" : ",");
    }
    return text + "\n";
}

// Help goes to stdout with kExitDone, and a parse error goes to stderr with kExitUsage. Otherwise
// the command's run function is called, and its return value is the exit status.
int runCommand(const CommandDecl& decl, const std::vector<std::string>& words) {
    ParseResult parsed = parseCommandLine(decl, words);
    if (parsed.outcome == ParseResult::Help) {
        std::fputs(helpText(decl).c_str(), stdout);
        return kExitDone;
    }
    if (parsed.outcome == ParseResult::Error) {
        std::fprintf(stderr,
                     "ruvanta-cli %s: %s\n사용법: ruvanta-cli %s\n자세한 도움말: ruvanta-cli %s --help\n",
                     decl.name.c_str(), parsed.error.c_str(), usageLine(decl).c_str(), decl.name.c_str());
        return kExitUsage;
    }
    return decl.run(*parsed.args);
}

}  // namespace ruvanta::cli
