#!/usr/bin/env python3
"""Checks the edges between px3's folders.

Reads the folder graph CMake writes at configure time (build/px3_folders.txt:
one line per folder or program, `name place declared...`) and the sources:
every `#include "folder/..."` must name the folder itself or one its CMake
target declares, and the declared folders must build on each other without a
cycle. Prints each fault and exits 1 when there is one.

    tools/check_include_graph.py build/px3_folders.txt [SOURCE_DIR]
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/', re.MULTILINE)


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
            for folder in INCLUDE.findall(source.read_text(encoding="utf-8")):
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


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    root = pathlib.Path(argv[2] if len(argv) == 3 else ".").resolve()
    graph = read_graph(argv[1])
    faults = undeclared_includes(root, graph) + cycles(graph)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
