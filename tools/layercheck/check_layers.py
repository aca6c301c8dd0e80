#!/usr/bin/env python3
"""Checks that the source folders include one another in the README's layer order.

The README's Layout section lists the layers bottom to top as a numbered list, one line per level:
    1. `platform` — ...
    7. `graphics`, `sound` — ...
A line naming several folders is one level whose members may not include each other. A numbered list indented
under a line lists that folder's own folders bottom to top, as paths below it:
    13. `game` — ...
        1. `Misc` — ...
        7. `Game/UI`, `map` — ...
they stand above the folders of the outer lines before it, and the files directly in the folder stand on
top of them. A file belongs to the nearest listed folder that holds it; a subfolder
that no listed folder holds is not a layer. Every `#include "..."` under src/ is mapped to the folder of the
including file and the folder of the included one, and so is every namespace of another listed folder that a
file opens (`namespace vx::app {`: a forward declaration uses that folder as an include would). A use may only
go to a folder on a lower level. Exits 1, naming each offending edge and one file:line of it, when a use goes
to the same level, to a higher one, or to a folder the README does not list, and when the folders use one
another in a cycle.

    check_layers.py [--root DIR] [--edges]
--edges also prints every folder-to-folder edge with its number of uses.
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
# The first name of an opened namespace after an optional "vx::": "namespace vx::graphics::effects {" names
# graphics.
NAMESPACE = re.compile(r'\bnamespace\s+(?:vx\s*::\s*)?([A-Za-z_]\w*)(?:\s*::\s*\w+)*\s*\{')
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
LAYER_LINE = re.compile(r'^(\s*)\d+\.\s+(.*?)\s+—')
FOLDER_NAME = re.compile(r'`([A-Za-z_][\w-]*(?:/[A-Za-z_][\w-]*)*)`')
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc', '.inl')


def read_layers(readme):
    """The folder -> level map of the Layout section's numbered list. A level is a pair: the outer line's
    number from 0 at the bottom, and 0 for an outer folder; an inner line's folder is its outer folder's path
    joined to its own, on (outer, 1, 2, ...), and the outer folder itself then stands on top of them."""
    levels = {}
    in_layout = False
    outer = None  # the last outer line: (its folders, its number)
    with open(readme, encoding='utf-8') as text:
        for line in text:
            if line.startswith('## '):
                in_layout = line.strip() == '## Layout'
                continue
            match = LAYER_LINE.match(line) if in_layout else None
            if not match:
                continue
            names = FOLDER_NAME.findall(match.group(2))
            if not match.group(1):
                outer = (names, len({level for level, _ in levels.values()}))
                inner = [(name, (outer[1], 0)) for name in names]
            elif outer and len(outer[0]) == 1:
                parent = outer[0][0]
                step = 1 + len({level for name, level in levels.items() if name.startswith(parent + '/')})
                inner = [(f'{parent}/{name}', (outer[1], step)) for name in names]
                levels[parent] = (outer[1], step + 1)
            else:
                raise SystemExit(f'layer check: an inner list under several folders: {line.strip()}')
            for name, level in inner:
                if name in levels:
                    raise SystemExit(f'layer check: README lists `{name}` twice')
                levels[name] = level
    if not levels:
        raise SystemExit(f'layer check: no numbered layer list in the Layout section of {readme}')
    return levels


def folder_of(path, src, folders):
    """The layer folder of a file below src/, or None for a file outside every folder. Below a folder with
    listed folders of its own, the nearest listed one that holds the file, else the file's own folder."""
    parts = os.path.relpath(path, src).split(os.sep)
    if parts[0] in ('platform', 'game'):
        inner = parts[1:-1]
        for depth in range(len(inner), 0, -1):
            name = '/'.join([parts[0]] + inner[:depth])
            if name in folders:
                return name
        has_inner = any(name.startswith(parts[0] + '/') for name in folders)
        return '/'.join([parts[0]] + inner) if has_inner else parts[0]
    if parts[0] == 'engine' and len(parts) > 3:
        if parts[1] == 'include' and parts[2] == 'vx':
            return parts[3] if len(parts) > 4 else None
        if parts[1] in ('include', 'src'):
            return parts[2]
    return None


def resolve(include, including_file, src):
    """The file an include names: beside the including file, else below one of the include roots."""
    roots = [os.path.dirname(including_file), os.path.join(src, 'engine', 'include'),
             os.path.join(src, 'game'), src]
    for root in roots:
        candidate = os.path.normpath(os.path.join(root, include))
        if os.path.isfile(candidate):
            return candidate
    # Not (yet) a file: an engine header path still names its folder.
    if include.startswith('vx/') or include.startswith('platform/'):
        return os.path.normpath(os.path.join(roots[1] if include.startswith('vx/') else src, include))
    return None


def collect_edges(src, folders):
    """(from, to) -> [(file, line)] for every include between two different folders, and for every namespace
    of another listed folder that a file opens (a forward declaration uses that folder as an include does);
    and folder -> its first file."""
    edges = {}
    homes = {}
    for base, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(base, name)
            source = folder_of(path, src, folders)
            homes.setdefault(source, os.path.relpath(path, src))
            with open(path, encoding='utf-8') as text:
                content = text.read()
            places = []
            for number, line in enumerate(content.splitlines(), 1):
                match = INCLUDE.match(line)
                if match:
                    target_file = resolve(match.group(1), path, src)
                    if target_file is not None and target_file.startswith(src + os.sep):
                        places.append((folder_of(target_file, src, folders), number))
            code = COMMENT.sub(lambda comment: '\n' * comment.group(0).count('\n'), content)
            for match in NAMESPACE.finditer(code):
                # A folder's own folders share its namespace: opening it there is no use of it.
                if match.group(1) in folders and not str(source).startswith(match.group(1) + '/'):
                    places.append((match.group(1), code.count('\n', 0, match.start()) + 1))
            for target, number in places:
                if source != target:
                    edges.setdefault((source, target), []).append((os.path.relpath(path, src), number))
    return edges, homes


def find_cycles(edges):
    """The strongly connected components of more than one folder (Tarjan)."""
    graph = {}
    for source, target in edges:
        graph.setdefault(source, set()).add(target)
        graph.setdefault(target, set())
    index, low, stack, on_stack, cycles = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph[node], key=str):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                cycles.append(sorted(component, key=str))

    for node in sorted(graph, key=str):
        if node not in index:
            visit(node)
    return cycles


def check(root, print_edges=False, out=sys.stdout):
    """Prints the faults; answers the number found."""
    src = os.path.join(root, 'src')
    levels = read_layers(os.path.join(root, 'README.md'))
    edges, homes = collect_edges(src, levels)
    faults = 0
    for folder, file in sorted(homes.items(), key=lambda home: str(home[0])):
        if folder not in levels:
            faults += 1
            what = f'`{folder}` is not a layer of the README' if folder else 'a file lies outside the folders'
            print(f'layer check: {what} (e.g. src/{file})', file=out)
    for (source, target), places in sorted(edges.items(), key=lambda edge: tuple(map(str, edge[0]))):
        if print_edges:
            print(f'{source} -> {target}: {len(places)}', file=out)
        if source not in levels:
            continue  # reported with its folder
        file, line = places[0]
        reason = None
        if target not in levels:
            reason = f'`{target}` is not a layer of the README' if target else 'a header outside the folders'
        elif levels[target] == levels[source]:
            reason = 'both folders stand on the same level'
        elif levels[target] > levels[source]:
            reason = f'`{target}` lies above `{source}`'
        if reason:
            faults += 1
            uses = f'{len(places)} use' + ('s' if len(places) > 1 else '')
            print(f'layer check: {source} -> {target}: {reason} ({uses}, e.g. src/{file}:{line})', file=out)
    for cycle in find_cycles(edges):
        faults += 1
        print('layer check: folders use one another in a cycle: ' + ', '.join(map(str, cycle)), file=out)
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument('--root', default=os.path.join(here, '..', '..'))
    parser.add_argument('--edges', action='store_true')
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    faults = check(root, args.edges)
    if faults:
        sys.exit(1)
    print('layer check: every include and declaration goes down the README\'s layers')


if __name__ == '__main__':
    main()
