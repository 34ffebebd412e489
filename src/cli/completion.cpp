/*
 * Writes a bash script in two parts: tables and small lookup functions generated from the commands
 * and the field catalogue, then the fixed functions of kEngine, which read them. When the user
 * completes a line, _px3 joins the words bash cut, skips options and their values to find the
 * command, then completes an option's value, an option, a command or an argument. The kinds
 * beginning with @ are the vocabulary shared by the two parts, so a new one needs both an entry in
 * kKinds and a case in _px3_kind. The names of the generated variables and functions must likewise
 * match on both sides.
 */
#include "cli/completion.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

#include "cli/command_table.h"
#include "fields/field_catalogue.h"

namespace px3::cli {
namespace {

// What an argument's or an option value's name in a usage stands for, as
// the script completes it; a name not listed is any file.
struct Kind {
  std::string_view placeholder;
  std::string_view kind;
};
constexpr Kind kKinds[] = {
    {"FICHIER", "@px3"},   {"MODELE", "@px3"},        {"A", "@px3"},
    {"B", "@px3"},         {"TEXTE", "@toml"},        {"PLAN.csv", "@csv"},
    {"DOSSIER", "@dir"},   {"CLE|PREFIXE", "@key"},   {"CLE=VALEUR", "@assign"},
    {"PORT", "@port"},     {"SORTIE", "@file"},       {"NOM", "@file"},
};

// A linear search by exact match. The fallback means that a new placeholder in a usage still
// completes, as any file, until it is added to kKinds.
std::string_view KindOf(std::string_view placeholder) {
  for (const Kind& k : kKinds)
    if (k.placeholder == placeholder) return k.kind;
  return "@file";
}

// Tells a word to type from a placeholder by its letters: export is a verb, FICHIER is not. The
// test for empty is needed because all_of is true of an empty range.
bool IsVerb(std::string_view word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || c == '-';
  });
}

// The forms of a usage's arguments ("export FICHIER | import FICHIER
// PLAN.csv"), one a line: each slot a verb to type or a @kind; a slot
// followed by "+" may repeat.
std::vector<std::string> Forms(std::string_view arguments) {
  std::string text;
  // Dropping the brackets makes an optional argument a slot like the others, so it is completed
  // too.
  for (char c : arguments)
    if (c != '[' && c != ']') text += c;
  std::vector<std::string> forms;
  std::size_t at = 0;
  // For "export FICHIER | import FICHIER PLAN.csv" the first bar is at 14, so the next form starts
  // at 17; no other bar is found, bar becomes the size, 40, and at becomes 43, which ends the
  // loop. The forms are "export @px3" and "import @px3 @csv".
  while (at <= text.size()) {
    // The bar counts as a separator only with a space on each side, so CLE|PREFIXE remains one
    // placeholder.
    const std::size_t bar = std::min(text.find(" | ", at), text.size());
    std::istringstream words(text.substr(at, bar - at));
    std::string form;
    for (std::string word; words >> word;) {
      // The plus is attached to the slot before it, without a space: "FICHIER CLE=VALEUR ..."
      // becomes "@px3 @assign+". The script strips it again before using the slot.
      if (word == "...") {
        form += "+";
        continue;
      }
      if (!form.empty()) form += " ";
      form += IsVerb(word) ? word : std::string(KindOf(word));
    }
    // Empty arguments still pass through the loop once; this keeps them from giving an empty form.
    if (!form.empty()) forms.push_back(form);
    at = bar + 3;
  }
  return forms;
}

// A word the script may hold between single quotes.
bool Plain(std::string_view word) {
  // Refuses the quote, the backslash, spaces and control characters. The cast keeps bytes above
  // 127 from being negative, and so refused, where char is signed.
  return std::all_of(word.begin(), word.end(), [](char c) {
    return c != '\'' && c != '\\' && static_cast<unsigned char>(c) > ' ';
  });
}

// The delimiter of the raw string is required, since the script itself contains a parenthesis
// followed by a quote. Inside, _px3 declares _px3_w local and _px3_words fills it, which works
// because bash functions see their caller's locals. An argument is completed from every form whose
// earlier verbs match the words given; placeholders match any word.
constexpr std::string_view kEngine = R"bash(
# The words of the line up to the cursor, with what bash cut at "=" (an
# option's --name=value, a field's KEY=VALUE) joined again.
_px3_words() {
  _px3_w=()
  local i joined=0 word
  for ((i = 1; i <= COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [[ $word == "=" && ${#_px3_w[@]} -gt 0 ]]; then
      _px3_w[-1]+="="
      joined=1
    elif ((joined)); then
      _px3_w[-1]+="$word"
      joined=0
    else
      _px3_w+=("$word")
    fi
  done
}

_px3_add() {
  local word
  while IFS= read -r word; do
    [[ -n $word ]] && COMPREPLY+=("$word")
  done
}

# Completions of `cur` as what `kind` names.
_px3_kind() {
  local kind=$1 cur=$2
  case $kind in
    @px3) compopt -o filenames 2>/dev/null
      _px3_add < <(compgen -f -X '!*.[pP][xX]3' -- "$cur"; compgen -d -- "$cur") ;;
    @toml) compopt -o filenames 2>/dev/null
      _px3_add < <(compgen -f -X '!*.[tT][oO][mM][lL]' -- "$cur"; compgen -d -- "$cur") ;;
    @csv) compopt -o filenames 2>/dev/null
      _px3_add < <(compgen -f -X '!*.[cC][sS][vV]' -- "$cur"; compgen -d -- "$cur") ;;
    @dir) compopt -o filenames 2>/dev/null
      _px3_add < <(compgen -d -- "$cur") ;;
    @file) compopt -o filenames 2>/dev/null
      _px3_add < <(compgen -f -- "$cur") ;;
    @port)
      local ports
      ports=$(compgen -G '/dev/ttyUSB*'; compgen -G '/dev/ttyACM*'; compgen -G '/dev/ttyS*'
              compgen -G '/dev/serial/by-id/*')
      _px3_add < <(compgen -W "sim $ports" -- "$cur") ;;
    @key) _px3_add < <(compgen -W "${_px3_keys[*]}" -- "$cur") ;;
    @assign)
      [[ $cur == *=* ]] && return
      compopt -o nospace 2>/dev/null
      _px3_add < <(compgen -W "${_px3_keys[*]/%/=}" -- "$cur") ;;
    @none) ;;
    *) _px3_add < <(compgen -W "$kind" -- "$cur") ;;
  esac
}

_px3() {
  COMPREPLY=()
  local cur=${COMP_WORDS[COMP_CWORD]}
  local _px3_w
  _px3_words
  local n=$((${#_px3_w[@]} - 1)) word=${_px3_w[-1]}
  local i command="" value="" ended=0
  local -a given=()
  for ((i = 0; i < n; i++)); do
    local w=${_px3_w[i]}
    if [[ -n $value ]]; then value=""; continue; fi
    if ((!ended)) && [[ $w == "--" ]]; then ended=1; continue; fi
    if ((!ended)) && [[ $w == -?* ]]; then
      [[ $w != *=* ]] && _px3_takes_value "$command" "$w" && value=1
      continue
    fi
    if [[ -z $command ]]; then command=$w; else given+=("$w"); fi
  done
  # The value of an option: after it, or after its "=".
  if [[ -n $value ]]; then
    _px3_kind "$(_px3_value_kind "$command" "${_px3_w[n-1]}")" "$cur"
    return
  fi
  if ((!ended)) && [[ $word == -*=* ]]; then
    _px3_kind "$(_px3_value_kind "$command" "${word%%=*}")" "$cur"
    return
  fi
  if ((!ended)) && [[ $word == -* ]]; then
    _px3_add < <(compgen -W "$(_px3_options "$command")" -- "$cur")
    return
  fi
  if [[ -z $command ]]; then
    _px3_add < <(compgen -W "$_px3_commands" -- "$cur")
    return
  fi
  # The argument: what the slot of each form that fits the words given says.
  local form
  while IFS= read -r form; do
    local -a slots
    read -ra slots <<< "$form"
    local fits=1 k slot
    for ((k = 0; k <= ${#given[@]}; k++)); do
      if ((k < ${#slots[@]})); then
        slot=${slots[k]}
      elif [[ ${slots[-1]} == *+ ]]; then
        slot=${slots[-1]}
      else
        fits=0; break
      fi
      slot=${slot%+}
      if ((k < ${#given[@]})) && [[ $slot != @* && $slot != "${given[k]}" ]]; then
        fits=0; break
      fi
    done
    ((fits)) && _px3_kind "$slot" "$word"
  done < <(_px3_forms "$command")
}
complete -F _px3 px3
)bash";

}  // namespace

// Names of commands and options are put between single quotes unescaped, so they must not contain
// one; only the field keys go through Plain first.
std::string BashCompletionScript() {
  std::ostringstream s;
  s << "# bash completion of px3, made by px3 --completion bash from its table of commands.\n";
  s << "_px3_commands='";
  bool first = true;
  for (const Command& c : Commands()) {
    s << (first ? "" : " ") << c.usage.name;
    first = false;
  }
  s << "'\n";
  s << "_px3_keys=(";
  // A key that Plain refuses is left out of the completion without a word; it does not stop the
  // script from being made.
  for (const fields::Field& f : fields::Catalogue())
    if (Plain(f.key)) s << "'" << f.key << "' ";
  s << ")\n\n";

  // The options of a command (before the command's name: any command's).
  std::set<std::string_view> allOptions{"--help", "-h", "--version"};
  // The options that take a value in at least one command, used for a line where no command has
  // been typed yet.
  std::set<std::string_view> allWithValues;
  for (const Command& c : Commands())
    for (const OptionUsage& o : c.usage.options) {
      allOptions.insert(o.name);
      if (!o.shortName.empty()) allOptions.insert(o.shortName);
      if (!o.value.empty()) {
        allWithValues.insert(o.name);
        if (!o.shortName.empty()) allWithValues.insert(o.shortName);
      }
    }
  s << "_px3_options() {\n  case $1 in\n";
  for (const Command& c : Commands()) {
    s << "    " << c.usage.name << ") echo '";
    for (const OptionUsage& o : c.usage.options)
      s << o.name << " " << (o.shortName.empty() ? "" : std::string(o.shortName) + " ");
    // Help is added to each command here, as the usages don't need to list it.
    s << "--help -h' ;;\n";
  }
  // Any other first argument, including the empty one when no command is typed yet, gets the
  // options of all commands together.
  s << "    *) echo '";
  first = true;
  for (std::string_view o : allOptions) {
    s << (first ? "" : " ") << o;
    first = false;
  }
  s << "' ;;\n  esac\n}\n\n";

  // Whether an option takes a value, and what it is.
  s << "_px3_takes_value() {\n  case \"$1 $2\" in\n";
  // Collected in a set so that a pattern occurs once, and in a steady order.
  std::set<std::string> patterns;
  for (const Command& c : Commands())
    for (const OptionUsage& o : c.usage.options)
      if (!o.value.empty()) {
        patterns.insert(std::string(c.usage.name) + " " + std::string(o.name));
        if (!o.shortName.empty())
          patterns.insert(std::string(c.usage.name) + " " + std::string(o.shortName));
      }
  // The script looks up "$1 $2", so with no command the text starts with the space: " --port". The
  // leading space here is what matches it.
  for (std::string_view o : allWithValues) patterns.insert(" " + std::string(o));
  for (const std::string& p : patterns) s << "    '" << p << "') return 0 ;;\n";
  s << "  esac\n  return 1\n}\n\n";

  s << "_px3_value_kind() {\n  case \"$1 $2\" in\n";
  for (const Command& c : Commands())
    for (const OptionUsage& o : c.usage.options) {
      if (o.value.empty()) continue;
      // Limited to four placeholders because KindOf answers @file for words it doesn't know: a
      // number of seconds (S) or a URL would otherwise be completed with file names.
      const std::string_view kind = o.value == "PORT" || o.value == "SORTIE" ||
                                            o.value == "DOSSIER" || o.value == "NOM"
                                        ? KindOf(o.value)
                                        : "@none";
      // For the command program and its port option this writes 'program --port' | 'program -p')
      // echo @port ;;, the second pattern only when there is a short name.
      s << "    '" << c.usage.name << " " << o.name << "'"
        << (o.shortName.empty() ? "" : " | '" + std::string(c.usage.name) + " " +
                                           std::string(o.shortName) + "'")
        << ") echo " << kind << " ;;\n";
    }
  // Covers the port option before any command, when the text looked up is " --port" or " -p".
  // Whatever else has no pattern completes nothing.
  s << "    *\\ --port | *\\ -p) echo @port ;;\n    *) echo @none ;;\n  esac\n}\n\n";

  s << "_px3_forms() {\n  case $1 in\n";
  for (const Command& c : Commands()) {
    const std::vector<std::string> forms = Forms(c.usage.arguments);
    // A command without arguments gets no case, so _px3_forms prints nothing and no argument is
    // offered.
    if (forms.empty()) continue;
    // Bash's printf repeats its format for each argument, which puts one form on a line, as the
    // reading loop of _px3 expects. The arguments of set give printf '%s\n' '@px3 @assign+'.
    s << "    " << c.usage.name << ") printf '%s\\n'";
    for (const std::string& form : forms) s << " '" << form << "'";
    s << " ;;\n";
  }
  s << "  esac\n}\n";
  // Goes last, so the complete line that registers _px3 is run once everything it calls is
  // defined.
  s << kEngine;
  return s.str();
}

}  // namespace px3::cli
