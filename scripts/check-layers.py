#!/usr/bin/env python3
"""Checks that the layers of src/ keep their order and match their libraries.

Each folder of src/ is a layer, built as the library vextrel_<folder> by
vextrel_module() in CMakeLists.txt, and each layer has its rank in LAYERS,
lowest first. Every .h and .cc file under src/, at any depth, belongs to the
layer of its first folder. This check fails when
  - a folder of src/ has no rank, or is no vextrel_module();
  - a file includes a header of a layer of the same or a higher rank than its
    own, in any form: "layer/x.h", <layer/x.h> or a relative "../layer/x.h";
  - a layer's sources (its tests aside) include a layer that its library
    does not link, or its library links a layer none of them includes;
  - a file outside src/platform includes a header that is neither one of
    src/ nor on the allow-list of standard headers below (the host's own
    headers, <unistd.h> or <windows.h>, are platform's alone), or a header of
    platform that is not one of its public ones;
  - a file that a build for one host leaves out is included by one that it
    compiles: foo_windows.h only by Windows's files (foo_windows.cc,
    foo_windows_test.cc), and foo_posix.h only by those of the other hosts
    (foo.cc beside a foo_windows.cc twin, foo_posix_test.cc, foo_posix.h).

    scripts/check-layers.py [ROOT]
"""
import os
import pathlib
import re
import sys

# The layers from the bottom up: each may include only those before it.
LAYERS = ['base', 'platform', 'text', 'logscan', 'calls', 'users', 'bulletin',
          'run']

# The layer that alone knows the host, and the headers of it that the layers
# above may include: its public face. Its other headers are its own.
HOST_LAYER = 'platform'
HOST_PUBLIC_HEADERS = frozenset([
    'clock.h', 'console.h', 'environment.h', 'fault_hook.h', 'file_paths.h',
    'files.h', 'host_help.h',
    'interrupts.h', 'memory_limit.h', 'memory_pages.h', 'processors.h',
    'thread.h', 'mutex.h', 'thread_annotations.h'])

# The standard headers that code above platform may include. Those that reach
# the host (files, streams, threads, signals, clock, errors, locale) are left
# out: platform offers what a run needs of them.
STANDARD_HEADERS = frozenset('''
    algorithm any array atomic bit bitset cassert cctype cfloat charconv
    climits cmath compare concepts condition_variable cstddef cstdint cstdio
    cstdlib cstring deque exception functional initializer_list iterator
    limits list map memory mutex new numbers numeric optional queue ranges
    set span stdexcept string string_view tuple type_traits unordered_map
    unordered_set utility variant vector
'''.split())

# The compiler's vector intrinsics, which a fast path may use on any host.
INTRINSIC_HEADERS = frozenset(['arm_neon.h', 'emmintrin.h', 'immintrin.h'])

# What tests may include besides: GoogleTest, the tests' support files, and
# the standard headers a test drives threads, clocks, errors and streams with.
TEST_HEADERS = frozenset(['thread', 'chrono', 'random', 'sstream', 'regex',
                          'cerrno', 'fstream', 'filesystem'])
TEST_PREFIXES = ('gtest/', 'gmock/', 'support/')

INCLUDE = re.compile(r'^\s*#\s*include(?:_next)?\s*([<"])([^>"]+)[>"]')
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


def sources(src):
    """Every .h and .cc file under `src`, at any depth, sorted."""
    return sorted(p for p in src.rglob('*')
                  if p.suffix in ('.h', '.cc') and p.is_file())


def is_test(path):
    return path.stem.endswith('_test')


def includes(path):
    """(line number, text, delimiter, name) of each include of `path`."""
    for number, line in enumerate(path.read_text().splitlines(), 1):
        match = INCLUDE.match(line)
        if match:
            yield number, line.strip(), match.group(1), match.group(2)


def layer_of_include(src, path, delimiter, name):
    """The layer whose header an include names, or None for one outside
    src/. A quoted name is looked for beside the including file first; any
    name then as a path under src/, where its first folder is its layer even
    when the header is not there (yet)."""
    if delimiter == '"':
        beside = os.path.normpath(path.parent / name)
        if os.path.exists(beside):
            return layer_of_path(src, beside)
    return layer_of_path(src, os.path.normpath(src / name))


def layer_of_path(src, path):
    """The first folder of `path` under `src`, or None outside src/ or when
    that folder is no layer and the path names no file."""
    relative = os.path.relpath(path, src)
    if relative.startswith('..'):
        return None
    first = pathlib.Path(relative).parts[0]
    if first in LAYERS or (os.path.exists(path) and len(pathlib.Path(
            relative).parts) > 1):
        return first
    return None


def host_of(path):
    """'windows' or 'posix' for a file that only that host's builds compile,
    else 'any'."""
    stem = path.stem
    if '_windows' in stem:
        return 'windows'
    if '_posix' in stem:
        return 'posix'
    twin = path.with_name(stem + '_windows' + path.suffix)
    if path.suffix == '.cc' and not is_test(path) and twin.exists():
        return 'posix'
    return 'any'


def host_of_header(name):
    """The host whose builds alone have header `name`, or 'any'."""
    stem = pathlib.PurePath(name).stem
    for host in ('windows', 'posix'):
        if stem.endswith('_' + host):
            return host
    return 'any'


def allowed_outside_src(path, name):
    """Whether a file outside platform may include the header `name`."""
    if name in STANDARD_HEADERS or name in INTRINSIC_HEADERS:
        return True
    return is_test(path) and (name in TEST_HEADERS or
                              name.startswith(TEST_PREFIXES))


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                        pathlib.Path(__file__).resolve().parent.parent)
    src = root / 'src'
    problems = []
    declared = declared_layers(root / 'CMakeLists.txt')
    rank = {layer: index for index, layer in enumerate(LAYERS)}
    folders = sorted(p.name for p in src.iterdir() if p.is_dir())
    for folder in folders:
        if folder not in rank:
            problems.append(f'src/{folder} has no rank among the layers')
        if folder not in declared:
            problems.append(f'src/{folder} is no vextrel_module()')
    included = {folder: set() for folder in folders}
    for path in sources(src):
        relative = path.relative_to(root)
        parts = path.relative_to(src).parts
        if len(parts) < 2:
            problems.append(f'{relative}: a file outside every layer')
            continue
        own = parts[0]
        for number, line, delimiter, name in includes(path):
            where = f'{relative}:{number}: {line}'
            layer = layer_of_include(src, path, delimiter, name)
            if layer is None:
                if own != HOST_LAYER and not allowed_outside_src(path, name):
                    problems.append(f'{where}: a header outside src/ that '
                                    f'only {HOST_LAYER} may include')
                continue
            header_host = host_of_header(name)
            if header_host != 'any' and host_of(path) != header_host:
                problems.append(f'{where}: a {header_host} header included '
                                f'by a file that other hosts build too')
            if layer == own:
                continue
            if (layer == HOST_LAYER and
                    pathlib.PurePath(name).name not in HOST_PUBLIC_HEADERS):
                problems.append(f'{where}: not one of the public headers of '
                                f'{HOST_LAYER}')
            if layer in rank and own in rank and rank[layer] >= rank[own]:
                problems.append(f'{where}: {own} includes {layer}, which is '
                                f'not below it')
            if not is_test(path):
                included[own].add(layer)
    for folder in folders:
        if folder not in declared:
            continue
        for missing in sorted(included[folder] - declared[folder]):
            problems.append(f'src/{folder} includes {missing}/ but '
                            f'vextrel_{folder} does not link vextrel_{missing}')
        for extra in sorted(declared[folder] - included[folder]):
            problems.append(f'vextrel_{folder} links vextrel_{extra} but '
                            f'src/{folder} includes no {extra}/ header')
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f'{len(folders)} layers, each including only those below it and '
          'linking exactly those; host headers only in src/platform, which '
          'others use through its public headers')
    return 0


if __name__ == '__main__':
    sys.exit(main())
