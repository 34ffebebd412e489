# The layers on what px3's targets link: the source tree configured afresh
# in a scratch folder with cmake --graphviz, its graph checked by
# tools/check_include_graph.py --link-graph.
# Run as: bash link_graph_test.sh CMAKE SOURCE_DIR
set -eu
cmake=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! "$cmake" -S "$source" -B "$work" --graphviz="$work/px3.dot" >"$work/configure.log" 2>&1; then
  cat "$work/configure.log"
  exit 1
fi
python3 "$source/tools/check_include_graph.py" --link-graph "$work/px3.dot"
