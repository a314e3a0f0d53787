#!/usr/bin/env python3
"""Checks that the layers of src/ match their CMake libraries.

Each folder of src/ is a layer, built as the library vextrel_<folder> by
vextrel_module() in CMakeLists.txt. This check fails when
  - a layer's sources (its tests aside) include a header of a layer that its
    library does not link, or its library links a layer none of them
    includes: the links must be exactly the layers included;
  - the layers include each other in a cycle;
  - a file outside src/platform includes a host header.

    scripts/check-layers.py [ROOT]
"""
import pathlib
import re
import sys

HOST_HEADERS = re.compile(
    r'#\s*include\s*<(unistd\.h|fcntl\.h|sys/[^>]*|termios\.h|csignal|'
    r'signal\.h|windows\.h|pthread\.h|dirent\.h|poll\.h)>')
LAYER_INCLUDE = re.compile(r'#\s*include\s*"([a-z_]+)/[^"]*"')
MODULE_CALL = re.compile(r'vextrel_module\(\s*(\w+)([^)]*)\)', re.S)


def declared_layers(cmake_lists):
    """The layers of vextrel_module() calls and the layers each links."""
    layers = {}
    for name, args in MODULE_CALL.findall(cmake_lists.read_text()):
        links = set()
        for arg in args.split():
            if arg.startswith('vextrel_'):
                links.add(arg[len('vextrel_'):])
        layers[name] = links
    return layers


def included_layers(folder):
    """The other layers whose headers the sources of `folder` include."""
    found = set()
    for path in sorted(folder.iterdir()):
        if path.suffix not in ('.h', '.cc') or path.stem.endswith('_test'):
            continue
        for layer in LAYER_INCLUDE.findall(path.read_text()):
            if layer != folder.name:
                found.add(layer)
    return found


def cycle_in(graph):
    """A list of layers that include each other in a cycle, or None."""
    state = {}

    def visit(layer, path):
        state[layer] = 'open'
        for below in sorted(graph.get(layer, ())):
            if state.get(below) == 'open':
                return path[path.index(below):] + [below]
            if below not in state:
                found = visit(below, path + [below])
                if found:
                    return found
        state[layer] = 'done'
        return None

    for layer in sorted(graph):
        if layer not in state:
            found = visit(layer, [layer])
            if found:
                return found
    return None


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                        pathlib.Path(__file__).resolve().parent.parent)
    src = root / 'src'
    problems = []
    declared = declared_layers(root / 'CMakeLists.txt')
    folders = sorted(p for p in src.iterdir() if p.is_dir())
    graph = {}
    for folder in folders:
        layer = folder.name
        graph[layer] = included_layers(folder)
        if layer not in declared:
            problems.append(f'src/{layer} is no vextrel_module()')
            continue
        for missing in sorted(graph[layer] - declared[layer]):
            problems.append(f'src/{layer} includes {missing}/ but '
                            f'vextrel_{layer} does not link vextrel_{missing}')
        for extra in sorted(declared[layer] - graph[layer]):
            problems.append(f'vextrel_{layer} links vextrel_{extra} but '
                            f'src/{layer} includes no {extra}/ header')
    cycle = cycle_in(graph)
    if cycle:
        problems.append('the layers include each other in a cycle: ' +
                        ' -> '.join(cycle))
    for path in sorted(root.glob('src/**/*')):
        if path.suffix not in ('.h', '.cc') or 'platform' in path.parts:
            continue
        for number, line in enumerate(path.read_text().splitlines(), 1):
            if HOST_HEADERS.search(line):
                problems.append(f'{path.relative_to(root)}:{number}: a host '
                                f'header outside src/platform: {line.strip()}')
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f'{len(folders)} layers: each links the layers it includes, '
          'no cycle, host headers only in src/platform')
    return 0


if __name__ == '__main__':
    sys.exit(main())
