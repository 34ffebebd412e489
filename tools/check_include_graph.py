#!/usr/bin/env python3
"""Checks the edges between px3's folders.

Reads the folder graph CMake writes at configure time (build/px3_folders.txt:
one line per folder or program, `name place declared...`) and the sources:
every `#include "folder/..."` must name the folder itself or one its CMake
target declares, and the declared folders must build on each other without a
cycle. The headless core never reaches a screen: no source of a core folder
includes a screen folder, and no core folder declares one, directly or
through another folder.

With --link-graph, reads instead the main file `cmake --graphviz` writes and
checks the same layers on what the targets link: no link path leads from a
core library, or from the test program of a core folder, to a screen
library.

Prints each fault and exits 1 when there is one.

    tools/check_include_graph.py build/px3_folders.txt [SOURCE_DIR]
    tools/check_include_graph.py --link-graph px3.dot
"""
import collections
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/', re.MULTILINE)

# The layers: the headless core, used by the command line and by the screens
# alike, and the screens over it. A folder in neither is checked only through
# what the core reaches by it. The lot report and the workshop board belong
# to the core once they exist.
CORE = ("platform", "image", "config", "link", "set", "fields", "journal", "sim", "fleet", "cli",
        "report", "board")
SCREENS = ("tui", "dialogs", "shell", "radio", "selcall", "files", "help", "colours", "eeprom",
           "area_ports", "checks")

# Lines of cmake's graphviz file: a node with its target's name, an edge.
DOT_NODE = re.compile(r'^\s*"([^"]+)"\s*\[\s*label\s*=\s*"([^"]+)"', re.MULTILINE)
DOT_EDGE = re.compile(r'^\s*"([^"]+)"\s*->\s*"([^"]+)"', re.MULTILINE)


def read_graph(path):
    """{name: (place, [declared])} in the order CMake declared them."""
    graph = {}
    for line in pathlib.Path(path).read_text().splitlines():
        words = line.split()
        if words:
            graph[words[0]] = (words[1], words[2:])
    return graph


def sources_of(root, place):
    path = root / place
    if path.is_file():
        return [path]
    return sorted(p for p in path.rglob("*") if p.suffix in (".h", ".cpp"))


def included_folders(source):
    return INCLUDE.findall(source.read_text(encoding="utf-8"))


def undeclared_includes(root, graph):
    """Faults: includes of folders the including target does not declare."""
    # The folder an include names ("tui/window.h" -> tui), to its target.
    folder_target = {}
    for name, (place, _) in graph.items():
        if not place.endswith(".cpp"):
            folder_target[pathlib.PurePath(place).name] = name
    faults = []
    for name, (place, declared) in graph.items():
        own = pathlib.PurePath(place).name
        for source in sources_of(root, place):
            for folder in included_folders(source):
                target = folder_target.get(folder)
                if target is None:
                    faults.append(f"{source.relative_to(root)}: includes {folder}/, "
                                  "which is no folder of the program")
                elif folder != own and target not in declared:
                    faults.append(f"{source.relative_to(root)}: includes {folder}/, "
                                  f"which {name} does not declare")
    return faults


def cycles(graph):
    """Faults: one line per cycle found among the declared edges."""
    faults = []
    state = {}  # name -> "open" while on the path, "done" once left

    def visit(name, path):
        state[name] = "open"
        for dep in graph.get(name, ("", []))[1]:
            if dep not in graph:
                faults.append(f"{name} declares {dep}, which CMake does not build")
            elif state.get(dep) == "open":
                loop = path[path.index(dep):] + [dep]
                faults.append("cycle: " + " -> ".join(loop))
            elif dep not in state:
                visit(dep, path + [dep])
        state[name] = "done"

    for name in graph:
        if name not in state:
            visit(name, [name])
    return faults


def paths_to(edges, start, goals):
    """The shortest path from start to each goal it reaches along edges,
    nearest first."""
    came_from = {start: None}
    queue = collections.deque([start])
    reached = []
    while queue:
        name = queue.popleft()
        if name in goals and name != start:
            reached.append(name)
        for dep in edges.get(name, ()):
            if dep not in came_from:
                came_from[dep] = name
                queue.append(dep)
    paths = []
    for goal in reached:
        path = [goal]
        while came_from[path[-1]] is not None:
            path.append(came_from[path[-1]])
        paths.append(path[::-1])
    return paths


def reach_fault(what, kind, paths):
    """One line for what reaches the screens: which, and the nearest's path."""
    names = ", ".join(path[-1] for path in paths)
    return f"{what} reaches the screen {kind} {names}: " + " -> ".join(paths[0])


def layer_faults(root, graph):
    """Faults: a core folder that includes or declares a screen folder."""
    faults = []
    declared = {name: deps for name, (_, deps) in graph.items()}
    for name, (place, _) in graph.items():
        if name not in CORE:
            continue
        for source in sources_of(root, place):
            for folder in sorted(set(included_folders(source)) & set(SCREENS)):
                faults.append(f"{source.relative_to(root)}: includes {folder}/, a screen "
                              f"folder, from the core folder {name}")
        if paths := paths_to(declared, name, SCREENS):
            faults.append(reach_fault(f"the core folder {name}", "folders", paths))
    return faults


def read_link_graph(path):
    """{target: [targets it links]} from cmake's graphviz file."""
    text = pathlib.Path(path).read_text()
    label = dict(DOT_NODE.findall(text))
    links = {name: [] for name in label.values()}
    for source, dep in DOT_EDGE.findall(text):
        if source in label and dep in label:
            links[label[source]].append(label[dep])
    return links


def link_faults(links):
    """Faults: a core library or a core folder's tests linking a screen library."""
    screens = [f"px3_{folder}" for folder in SCREENS]
    faults = []
    for folder in CORE:
        for target in (f"px3_{folder}", f"px3_{folder}_tests"):
            if target not in links:
                continue
            if paths := paths_to(links, target, screens):
                faults.append(reach_fault(target, "libraries", paths))
    if "px3_platform" not in links:
        faults.append("no target px3_platform: is this the graph of px3?")
    return faults


def main(argv):
    if len(argv) == 3 and argv[1] == "--link-graph":
        faults = link_faults(read_link_graph(argv[2]))
    elif len(argv) in (2, 3) and not argv[1].startswith("-"):
        root = pathlib.Path(argv[2] if len(argv) == 3 else ".").resolve()
        graph = read_graph(argv[1])
        faults = undeclared_includes(root, graph) + cycles(graph) + layer_faults(root, graph)
    else:
        for line in __doc__.strip().splitlines()[-2:]:
            print(line.strip(), file=sys.stderr)
        return 2
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
