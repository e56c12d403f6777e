// The bash completion script, made from the declarations of the commands: the command
// names, each command's options (those not given yet), the values of an option with a
// small whole-number range, files by kind for the positionals, and the group names of the
// farm file given before a GROUP (read with `ruvanta-cli groups`, quietly).
#include <cmath>
#include <string>

#include "command.h"

namespace ruvanta::cli {

namespace {

// The bash functions that every command's completion calls. They are emitted verbatim before
// _ruvanta_cli. _ruvanta_cli_files and _ruvanta_cli_groups read the local $cur of _ruvanta_cli
// through bash's dynamic scoping, so they work only when called from inside it.
constexpr const char* kHelpers = R"BASH(
# The word as typed, without the shell's quotes and escapes, and ~/ made $HOME.
_ruvanta_cli_unquote() {
    local word=$1
    word=${word#[\"\']}
    word=${word%[\"\']}
    word=${word//\\/}
    [[ $word == "~/"* ]] && word=$HOME/${word#"~/"}
    printf '%s' "$word"
}

# Files for the word being completed: folders, and the files with one of the extensions
# given (any file when none is given).
_ruvanta_cli_files() {
    compopt -o filenames 2>/dev/null
    local IFS=$'\n' ext
    if (($# == 0)); then
        COMPREPLY=($(compgen -f -- "$cur"))
        return
    fi
    COMPREPLY=($(compgen -d -- "$cur"))
    for ext; do
        COMPREPLY+=($(compgen -f -X "!*.$ext" -- "$cur") $(compgen -f -X "!*.${ext^^}" -- "$cur"))
    done
}

# The group names of the farm file $1 that begin with the word being completed.
_ruvanta_cli_groups() {
    local farm cli name want
    farm=$(_ruvanta_cli_unquote "$1")
    cli=$(_ruvanta_cli_unquote "${COMP_WORDS[0]}")
    want=$(_ruvanta_cli_unquote "$cur")
    [[ -f $farm ]] || return
    compopt -o filenames 2>/dev/null  # readline quotes the blanks of a name it inserts
    # The table of `groups`: a heading line, then the name in the second column.
    while IFS= read -r name; do
        [[ $name == "$want"* ]] && COMPREPLY+=("$name")
    done < <("$cli" groups -- "$farm" 2>/dev/null | tail -n +2 | cut -f2)
}
)BASH";

// Joins with single spaces and no leading or trailing one. An empty list gives "", so a command
// with no options gets options="" in its case arm.
std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

// Maps a positional's completion kind to the shell command put in its case arm. Group passes
// $farm, the first positional word the scan in _ruvanta_cli recorded. None gives ":", bash's
// no-op, so that arm offers nothing.
std::string filesFor(Completion completion) {
    switch (completion) {
        case Completion::FarmFile:
            return "_ruvanta_cli_files mdb";
        case Completion::Workbook:
            return "_ruvanta_cli_files xlsx xls";
        case Completion::File:
            return "_ruvanta_cli_files";
        case Completion::Group:
            return "_ruvanta_cli_groups \"$farm\"";
        case Completion::None:
            break;
    }
    return ":";
}

// The values of an option the shell can offer: a whole number in a short range.
std::string valueWords(const OptionDecl& o) {
    // Only an Integer option with both bounds and a span of at most 20 qualifies. For --jobs (1 to
    // 64) the span is 63, so it gives nothing, while min 1 and max 5 gives "1 2 3 4 5". Starting
    // from ceil(min) keeps a fractional lower bound inside the range.
    if (o.kind != ValueKind::Integer || !o.min || !o.max || *o.max - *o.min > 20) return {};
    std::string words;
    for (double v = std::ceil(*o.min); v <= *o.max; ++v)
        words += (words.empty() ? "" : " ") + std::to_string(int(v));
    return words;
}

}  // namespace

// Builds the script in this order: the helpers, one arm per command setting its option lists, the
// scan of the words already typed, then the arms for option values and for positionals. Each part
// is generated from commands() in the same order.
std::string bashCompletion() {
    std::vector<std::string> names;
    for (const CommandDecl* c : commands()) names.push_back(c->name);
    std::string s =
        "# bash completion for ruvanta-cli                                -*- shell-script -*-\n"
        "# Made by `ruvanta-cli --bash-completion` from the declarations of its commands.\n";
    s += kHelpers;
    s += R"BASH(
_ruvanta_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    COMPREPLY=()
    if ((COMP_CWORD == 1)); then
        COMPREPLY=($(compgen -W "COMMANDS help --help --version" -- "$cur"))
        return
    fi
    local command=${COMP_WORDS[1]} options= valueoptions=
    case $command in
)BASH";
    // "COMMANDS" is a placeholder in the text just appended, and 8 is its length. It is replaced
    // before any command arm is appended, so find meets the placeholder and not a word from a
    // declaration.
    s.replace(s.find("COMMANDS"), 8, joined(names));
    for (const CommandDecl* c : commands()) {
        std::vector<std::string> options, valueOptions;
        for (const auto& o : c->options) {
            options.push_back(o.name);
            if (o.takesValue()) valueOptions.push_back(o.name);
        }
        // valueoptions is padded with a space at each end, so the test *" $word "* matches a whole
        // option name and never a prefix of a longer one.
        s += "        " + c->name + ") options=\"" + joined(options) + "\" valueoptions=\" " +
             joined(valueOptions) + " \" ;;\n";
    }
    // After help, --help or -h, only the second word is completed, with a command name. An unknown
    // command completes nothing.
    s += "        help | --help | -h)\n"
         "            ((COMP_CWORD == 2)) && COMPREPLY=($(compgen -W \"" +
         joined(names) +
         "\" -- \"$cur\"))\n"
         "            return ;;\n"
         "        *) return ;;\n"
         "    esac\n";
    // Scans from word 2 to the word before the cursor. A word after a value-taking option is
    // skipped as its value, and "--" ends option parsing once. The first positional word is kept
    // in $farm for group completion, and count ends as the index of the positional being
    // completed.
    s += R"BASH(
    # The words before the cursor: options given (and their values), "--", the positionals.
    local i word given=" " count=0 farm= ended= value=
    for ((i = 2; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ -n $value ]]; then
            value=
            continue
        fi
        if [[ -z $ended && $word == -- ]]; then
            ended=1
            continue
        fi
        if [[ -z $ended && $word == -?* ]]; then
            given+="$word "
            [[ $valueoptions == *" $word "* ]] && value=1
            continue
        fi
        ((count == 0)) && farm=$word
        count=$((count + 1))
    done

    if [[ -n $value ]]; then
        case "$command $prev" in
)BASH";
    // One arm per option with a short integer range, keyed by the command and the option just
    // before the cursor. Any other value option matches no arm, and the return after esac leaves
    // nothing offered.
    for (const CommandDecl* c : commands())
        for (const auto& o : c->options)
            if (const std::string words = valueWords(o); !words.empty())
                s += "            \"" + c->name + " " + o.name + "\") COMPREPLY=($(compgen -W \"" + words +
                     "\" -- \"$cur\")) ;;\n";
    // --help is offered along with the declared options. $given is padded with spaces like
    // valueoptions, so only whole names are left out.
    s += R"BASH(        esac
        return
    fi
    # The options not given yet, after a dash or once the arguments are all there.
    local option offered=
    for option in $options --help; do
        [[ $given == *" $option "* ]] || offered+="$option "
    done
    if [[ -z $ended && $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$offered" -- "$cur"))
        return
    fi
    case "$command $count" in
)BASH";
    // The arm for positional i is keyed by count, the number of positionals already typed. For a
    // command declared with a farm file and then a group, "name 0" completes *.mdb files and "name
    // 1" the group names of $farm.
    for (const CommandDecl* c : commands())
        for (size_t i = 0; i < c->positionals.size(); ++i)
            s += "        \"" + c->name + " " + std::to_string(i) + "\") " +
                 filesFor(c->positionals[i].completion) + " ;;\n";
    // Past the declared positionals, or for a command with none, the options not yet given are
    // offered unless "--" was typed.
    s += "        *) [[ -z $ended ]] && COMPREPLY=($(compgen -W \"$offered\" -- \"$cur\")) ;;\n"
         "    esac\n}\ncomplete -F _ruvanta_cli ruvanta-cli\n";
    return s;
}

}  // namespace ruvanta::cli
