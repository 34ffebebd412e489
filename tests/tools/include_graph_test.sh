# tools/check_include_graph.py on small trees: a clean one passes; an
# include of an undeclared folder, a cycle and an include of no folder are
# each reported and fail the check. The layers, on trees and on small link
# graphs as cmake --graphviz writes them: a core folder or a core folder's
# tests reaching a screen, directly or through another, is refused; a
# screen over the core is fine.
# Run as: bash include_graph_test.sh PATH_TO_check_include_graph.py
set -u
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# tree NAME GRAPH FILE=TEXT...: a source tree and its folder graph.
tree() {
  local dir=$work/$1
  mkdir -p "$dir"
  printf '%b' "$2" >"$dir/graph.txt"
  shift 2
  for entry in "$@"; do
    mkdir -p "$dir/$(dirname "${entry%%=*}")"
    printf '%s\n' "${entry#*=}" >"$dir/${entry%%=*}"
  done
}

# expect NAME STATUS TEXT: the check's status, and TEXT in what it printed.
expect() {
  local out status
  out=$(python3 "$check" "$work/$1/graph.txt" "$work/$1" 2>&1)
  status=$?
  if [ "$status" != "$2" ] || ! grep -qF -- "$3" <<<"$out"; then
    echo "FAIL $1: status $status (expected $2), output:"
    echo "$out"
    failed=1
  fi
}

tree clean 'base src/base\ntop src/top base\nprog src/main.cpp top base\n' \
  'src/base/a.h=#include <vector>' \
  'src/top/b.cpp=#include "base/a.h"
#include "top/b.h"' \
  'src/top/b.h=' \
  'src/main.cpp=#include "top/b.h"
#include "base/a.h"'
expect clean 0 ""

tree undeclared 'base src/base\nmid src/mid base\ntop src/top mid\n' \
  'src/base/a.h=' 'src/mid/m.h=#include "base/a.h"' \
  'src/top/t.cpp=#include "mid/m.h"
  #include "base/a.h"'
expect undeclared 1 "src/top/t.cpp: includes base/, which top does not declare"

tree cycle 'a src/a b\nb src/b c\nc src/c a\n' 'src/a/a.h=' 'src/b/b.h=' 'src/c/c.h='
expect cycle 1 "cycle: a -> b -> c -> a"

tree stranger 'a src/a\n' 'src/a/a.cpp=#include "tests/helper.h"'
expect stranger 1 "src/a/a.cpp: includes tests/, which is no folder of the program"

tree core_includes_screen 'tui src/tui\nlink src/link tui\n' \
  'src/tui/t.h=' 'src/link/l.cpp=#include "tui/t.h"'
expect core_includes_screen 1 "src/link/l.cpp: includes tui/, a screen folder, from the core folder link"
expect core_includes_screen 1 "the core folder link reaches the screen folders tui: link -> tui"

tree screen_over_core 'link src/link\ntui src/tui link\ndialogs src/dialogs tui link\n' \
  'src/link/l.h=' 'src/tui/t.h=#include "link/l.h"' \
  'src/dialogs/d.cpp=#include "tui/t.h"
#include "link/l.h"'
expect screen_over_core 0 ""

tree core_through_another 'tui src/tui\nwidgets src/widgets tui\nset src/set widgets\n' \
  'src/tui/t.h=' 'src/widgets/w.h=#include "tui/t.h"' 'src/set/s.cpp=#include "widgets/w.h"'
expect core_through_another 1 "the core folder set reaches the screen folders tui: set -> widgets -> tui"

# links NAME EDGE...: a graphviz file of targets, one "from>to" per edge,
# in the shape cmake writes (each target a labelled node, a legend beside).
links() {
  local dir=$work/$1 edge from to
  mkdir -p "$dir"
  shift
  { echo 'digraph "px3" {'
    echo '  legendNode0 [ label = "Executable", shape = egg ];'
    echo '  legendNode0 -> legendNode1 [ style = solid ];'
    for edge in "$@"; do
      from=${edge%%>*} to=${edge#*>}
      echo "    \"id_$from\" [ label = \"$from\", shape = octagon ];"
      echo "    \"id_$to\" [ label = \"$to\", shape = octagon ];"
      echo "    \"id_$from\" -> \"id_$to\" [ style = dotted ] // $from -> $to"
    done
    echo '}'; } >"$dir/px3.dot"
}

# expect_links NAME STATUS TEXT: as expect, on the link graph NAME.
expect_links() {
  local out status
  out=$(python3 "$check" --link-graph "$work/$1/px3.dot" 2>&1)
  status=$?
  if [ "$status" != "$2" ] || ! grep -qF -- "$3" <<<"$out"; then
    echo "FAIL $1: status $status (expected $2), output:"
    echo "$out"
    failed=1
  fi
}

links layered px3_link\>px3_platform px3_tui\>px3_platform px3_shell\>px3_tui px3_shell\>px3_link \
  px3_link_tests\>px3_link px3_link_tests\>px3_testsupport px3_testsupport\>px3_platform \
  px3_shell_tests\>px3_shell px3_shell_tests\>px3_testsupport
expect_links layered 0 ""

links tests_through_support px3_link\>px3_platform px3_tui\>px3_platform \
  px3_link_tests\>px3_link px3_link_tests\>px3_testsupport px3_testsupport\>px3_tui
expect_links tests_through_support 1 \
  "px3_link_tests reaches the screen libraries px3_tui: px3_link_tests -> px3_testsupport -> px3_tui"

links core_links_screen px3_set\>px3_link px3_link\>px3_platform px3_link\>px3_eeprom \
  px3_eeprom\>px3_tui px3_tui\>px3_platform
expect_links core_links_screen 1 \
  "px3_set reaches the screen libraries px3_eeprom, px3_tui: px3_set -> px3_link -> px3_eeprom"
expect_links core_links_screen 1 "px3_link reaches the screen libraries px3_eeprom, px3_tui"

links not_px3 other\>thing
expect_links not_px3 1 "no target px3_platform"

exit $failed
