// The manual page ruvanta-cli(1), in troff, made from the declarations of the commands: the
// build writes it with `ruvanta-cli --manpage` and installs it, so the page, --help and the
// parser say the same.
#include <sstream>
#include <string>

#include "command.h"

namespace ruvanta::cli {

namespace {

// Text for troff: a backslash printed as one, a hyphen as the minus sign options are typed
// with, and a line that would start with a request character kept as text.
std::string roff(const std::string& text) {
    // lineStart is true before the first character and after each newline, so only a leading '.'
    // or '\'' gets the zero-width \& that keeps troff from reading the line as a request.
    std::string out;
    bool lineStart = true;
    for (char c : text) {
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        lineStart = c == '\n';
        // Backslash becomes \e and hyphen \-, e.g. --save is written \-\-save.
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

// A quoted macro argument ("..." with a quote inside doubled).
std::string quoted(const std::string& text) {
    std::string out = "\"";
    // Escaping runs first and then each quote is doubled, so a quote in the text reaches the macro
    // as one literal quote.
    for (char c : roff(text)) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// This block and the two after it are troff already, so they are written as they stand and never
// passed through roff.
constexpr const char* kDescription =
    "ruvanta\\-cli는 한우 축군의 최소비용 배합비를 설계하는 프로그램 Ruvanta의 농장 자료파일(*.mdb, "
    "SQLite)을 창 없이 다룹니다. 농장 자료파일을 만들고 검사하며, 축군의 배합비를 계산하여 저장하고, "
    "보고서를 PDF로 쓰고, 원료성분표를 엑셀 파일로 주고받습니다. 결과는 표준 출력으로, 메시지는 "
    "표준 오류로 나갑니다.\n"
    ".PP\n"
    "옵션은 인자의 앞에도 뒤에도 올 수 있습니다. 값을 받는 옵션은 \\fB\\-\\-weight 450\\fR 또는 "
    "\\fB\\-\\-weight=450\\fR으로 씁니다. \\fB\\-\\-\\fR 뒤의 낱말은 모두 인자이므로, \\- 로 시작하는 파일 "
    "이름은 그 뒤에 씁니다. 명령이 모르는 옵션(줄여 쓴 옵션도), 빠지거나 남는 인자, 숫자가 아니거나 범위를 "
    "벗어난 값, 두 번 준 옵션은 그 명령의 사용법과 함께 알리고, 아무 파일도 열지 않은 채 종료 상태 2로 "
    "끝납니다.\n"
    ".PP\n"
    "읽기만 하는 명령(check, groups, \\-\\-save 없는 solve, report, composition\\-report, export)은 농장 "
    "자료파일을 읽기 전용으로 열고 잠금을 잡지 않으며, 자료파일을 바꾸지 않습니다. 쓰는 명령(new, import, "
    "solve \\-\\-save)은 농장의 잠금을 잡고 씁니다. 프로그램이나 다른 명령이 그 농장을 쓰려고 열어 두었으면 "
    "사용 중이라는 메시지로 거절합니다.\n";

constexpr const char* kJsonIntro =
    "\\fB\\-\\-json\\fR을 주면 결과를 JSON 객체 하나(UTF\\-8, 한 줄)로 표준 출력에 씁니다. 아래는 명령마다 "
    "그 필드입니다. 경로의 \\fIa\\fB[].\\fIb\\fR는 배열 \\fIa\\fR의 원소마다 있는 필드 \\fIb\\fR입니다. 괄호 "
    "안은 JSON 형식(string, number, boolean, array, object, null 가운데 하나 이상)이며, \\(lq선택\\(rq으로 "
    "표시한 필드는 어떤 출력에만 있습니다. 필드 이름은 버전이 바뀌어도 그대로 둡니다. 문자열 안의 UTF\\-8이 "
    "아닌 바이트는 U+FFFD로 바뀝니다.\n";

constexpr const char* kTail =
    ".SH 환경\n"
    ".TP\n"
    ".B RUVANTA_HOME\n"
    "사용자 자료 폴더(Data/의 표준 원료 라이브러리 원료성분표.std, logs/의 계산 기록)를 이 폴더로 "
    "바꿉니다. 없으면 사용자의 응용 프로그램 자료 폴더입니다.\n"
    ".SH 파일\n"
    ".TP\n"
    ".IR 농장 .mdb.lock\n"
    "쓰는 명령과 프로그램이 농장을 쓰는 동안 잡는 잠금입니다.\n"
    ".TP\n"
    ".IR 농장 .dbk\n"
    "new \\-\\-overwrite가 바꾸기 전의 농장 자료파일을 옮겨 두는 백업입니다.\n"
    ".SH 예\n"
    ".nf\n"
    "ruvanta\\-cli new 농장.mdb \\-\\-demo\n"
    "ruvanta\\-cli groups 농장.mdb\n"
    "ruvanta\\-cli solve 농장.mdb \"거세우 비육 후기\" \\-\\-save\n"
    "ruvanta\\-cli report 농장.mdb \"거세우 비육 후기\" 배합비.pdf\n"
    "ruvanta\\-cli requirements \\-\\-kind 2 \\-\\-weight 450 \\-\\-gain 0.9 \\-\\-json\n"
    "ruvanta\\-cli solve \\-\\- \\-농장.mdb \"거세우 비육 후기\"\n"
    ".fi\n"
    ".SH 참고\n"
    "사용자 설명서: 설치 폴더의 share/doc/ruvanta/manual/index.html (프로그램에서는 F1).\n";

}  // namespace

std::string manualPage() {
    std::ostringstream s;
    // The version text goes through quoted, so any hyphen in it is escaped inside the header's
    // argument.
    s << ".\\\" Made by ruvanta-cli --manpage from the declarations of its commands.\n"
      << ".TH RUVANTA\\-CLI 1 \"\" " << quoted(std::string("Ruvanta ") + versionText()) << " \"Ruvanta\"\n"
      << ".\\\" Korean reads better left-aligned and unhyphenated.\n.ad l\n.nh\n"
      << ".SH 이름\n"
      << "ruvanta\\-cli \\- 한우 축군의 최소비용 배합비를 명령줄에서 설계합니다\n"
      << ".SH 사용법\n"
      << ".B ruvanta\\-cli\n.I 명령\n.RI [ 인자 \" ...]\"\n.RI [ 옵션 \" ...]\"\n.br\n"
      << ".B ruvanta\\-cli help\n.RI [ 명령 ]\n.br\n"
      << ".B ruvanta\\-cli \\-\\-help\n.br\n"
      << ".B ruvanta\\-cli \\-\\-version\n"
      << ".SH 설명\n"
      << kDescription;

    s << ".SH 명령\n";
    // Commands appear in the order commands() gives, the same order as the general usage.
    for (const CommandDecl* c : commands()) {
        s << ".SS " << quoted(usageLine(*c)) << "\n" << roff(c->summary) << "\n";
        for (const auto& p : c->positionals)
            s << ".TP\n.I " << quoted(p.name) << "\n" << roff(p.help) << "\n";
        for (const auto& o : c->options) {
            // .BI alternates bold and italic, so the option name with its trailing space is bold
            // and the value name italic.
            if (o.takesValue())
                s << ".TP\n.BI " << quoted(o.name + " ") << " " << quoted(o.value);
            else
                s << ".TP\n.B " << quoted(o.name);
            s << "\n" << roff(optionHelp(o)) << "\n";
        }
        // Notes get their own paragraph only when a command has any.
        if (!c->notes.empty()) s << ".PP\n" << roff(c->notes) << "\n";
    }

    s << ".SH \"프로그램 옵션\"\n";
    for (const auto& o : programOptions()) s << ".TP\n.B " << quoted(o.name) << "\n" << roff(o.help) << "\n";

    s << ".SH \"JSON 출력\"\n" << kJsonIntro;
    for (const CommandDecl* c : commands()) {
        // Commands without JSON fields get no subsection here.
        if (c->json.empty()) continue;
        s << ".SS " << quoted(c->name + " --json") << "\n";
        for (const auto& f : c->json)
            s << ".TP\n.B " << quoted(f.path) << "\n(" << f.types << (f.optional ? ", 선택" : "") << ") "
              << roff(f.help) << "\n";
    }

    s << ".SH \"종료 상태\"\n";
    // Exit statuses come from the same table the general usage prints.
    for (const auto& row : exitStatusTable())
        s << ".TP\n.B " << row.status << "\n" << roff(row.meaning) << "\n";
    // kTail supplies the remaining sections, environment, files, examples and references, after
    // the exit statuses.
    s << kTail;
    return s.str();
}

}  // namespace ruvanta::cli
