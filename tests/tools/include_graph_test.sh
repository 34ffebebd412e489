# tools/check_include_graph.py on small trees: a clean one passes; an
# include of an undeclared folder, a cycle and an include of no folder are
# each reported and fail the check.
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

exit $failed
