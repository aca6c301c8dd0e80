#!/usr/bin/env python3
"""Tests of the layer check on small source trees of its own."""
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

README = '''# Project

## Layout

Layers, bottom to top.

1. `platform` — the system.
2. `misc` — the foundation.
3. `graphics`, `sound` — side by side.
4. `app` — the application.
5. `game` — the game (`src/game/`).

- `tests/` — not a layer.
'''


class LayerCheckTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        self.write('README.md', README)
        self.write('src/platform/os/Folders.h', '#pragma once\n')
        self.write('src/engine/include/vx/misc/Log.h', '#include "platform/os/Folders.h"\n')
        self.write('src/engine/include/vx/graphics/Renderer.h', '#include "vx/misc/Log.h"\n')
        self.write('src/engine/src/graphics/Renderer.cpp',
                   '#include "vx/graphics/Renderer.h"\n#include "Local.h"\n#include <vector>\n')
        self.write('src/engine/src/graphics/Local.h', '#pragma once\n')
        self.write('src/engine/include/vx/sound/Sound.h', '#include "vx/misc/Log.h"\n')
        self.write('src/engine/src/app/Application.cpp',
                   '#include "vx/graphics/Renderer.h"\n#include "vx/sound/Sound.h"\n'
                   'namespace vx::graphics\n{\nclass CRenderer;\n}\n')
        self.write('src/game/main.cpp', '#include "vx/app/Application.h"\n')

    def tearDown(self):
        self.folder.cleanup()

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'w', encoding='utf-8') as out:
            out.write(text)

    def check(self):
        out = io.StringIO()
        faults = check_layers.check(self.root, out=out)
        return faults, out.getvalue()

    def test_includes_down_the_layers_pass(self):
        self.assertEqual(self.check(), (0, ''))

    def test_an_upward_include_names_its_edge_and_a_place(self):
        self.write('src/engine/src/misc/Log.cpp',
                   '#include "vx/misc/Log.h"\n\n#include "vx/app/Application.h"\n')
        faults, text = self.check()
        self.assertEqual(faults, 2)
        self.assertIn('misc -> app: `app` lies above `misc` (1 use, e.g. src/engine/src/misc/Log.cpp:3)',
                      text)
        self.assertIn('cycle: app, graphics, misc', text)

    def test_folders_of_one_level_may_not_include_each_other(self):
        self.write('src/engine/src/sound/Sound.cpp', '#include "vx/graphics/Renderer.h"\n')
        faults, text = self.check()
        self.assertEqual(faults, 1)
        self.assertIn('sound -> graphics: both folders stand on the same level', text)

    def test_a_folder_the_readme_does_not_list_fails_both_ways(self):
        self.write('src/engine/include/vx/extra/Extra.h', '#include "vx/misc/Log.h"\n')
        self.write('src/engine/src/app/Extra.cpp', '#include "vx/extra/Extra.h"\n')
        faults, text = self.check()
        self.assertEqual(faults, 2)
        self.assertIn('`extra` is not a layer of the README (e.g. src/engine/include/vx/extra/Extra.h)', text)
        self.assertIn('app -> extra: `extra` is not a layer of the README', text)

    def test_a_forward_declaration_into_a_higher_namespace_counts_as_an_include(self):
        self.write('src/engine/include/vx/graphics/Window.h',
                   '// namespace vx::app { class CShell; } in a comment is no declaration\n'
                   'namespace vx::app\n{\nclass CShell;\n}\n')
        faults, text = self.check()
        self.assertEqual(faults, 2)
        self.assertIn('graphics -> app: `app` lies above `graphics` (1 use, '
                      'e.g. src/engine/include/vx/graphics/Window.h:2)', text)


GAME_README = README.replace('5. `game` — the game (`src/game/`).\n', '''\
5. `game` — the game (`src/game/`); the files at its root stand on top of:
    1. `Misc` — the bottom.
    2. `Common/UI`, `actions` — side by side.
    3. `Shop` — a model.
    4. `map`, `map/Roulette` — screens, one of them to come.
''')


class GameLayerCheckTest(unittest.TestCase):
    """The game's own list under its line: its folders by their paths, its root files on top."""

    write = LayerCheckTest.write
    check = LayerCheckTest.check
    tearDown = LayerCheckTest.tearDown

    def setUp(self):
        LayerCheckTest.setUp(self)
        self.write('README.md', GAME_README)
        self.write('src/game/Misc/Ids.h', '#include "vx/misc/Log.h"\nnamespace game\n{\n}\n')
        self.write('src/game/Common/UI/Window.h', '#include "Misc/Ids.h"\nnamespace game\n{\n}\n')
        self.write('src/game/Common/UI/ToolTips/Tip.cpp', '#include "Common/UI/Window.h"\n')
        self.write('src/game/Shop/Shop.cpp', '#include "Common/UI/ToolTips/Tip.h"\n#include "Misc/Ids.h"\n')
        self.write('src/game/Common/UI/ToolTips/Tip.h', '#pragma once\n')
        self.write('src/game/map/Roulette/Roll.h', '#include "Shop/Shop.h"\n')
        self.write('src/game/Shop/Shop.h', '#pragma once\n')
        self.write('src/game/main.cpp', '#include "vx/app/Application.h"\n#include "map/Roulette/Roll.h"\n')

    def test_game_folders(self):
        # (what, files written over the passing tree, the faults, texts among them)
        rows = [
            ('down the list, a subfolder in its folder and the shared namespace pass', {}, 0, []),
            ('an include of a folder above names the edge and a place',
             {'src/game/Common/UI/Button.cpp': '#include "Misc/Ids.h"\n#include "Shop/Shop.h"\n'}, 2,
             ['game/Common/UI -> game/Shop: `game/Shop` lies above `game/Common/UI` '
              '(1 use, e.g. src/game/Common/UI/Button.cpp:2)', 'cycle: game/Common/UI, game/Shop']),
            ('an include of a folder beside fails',
             {'src/game/actions/Fade.cpp': '#include "Common/UI/Window.h"\n'}, 1,
             ['game/actions -> game/Common/UI: both folders stand on the same level']),
            ('a screen beside the other fails, though one is the other\'s subfolder',
             {'src/game/map/Map.cpp': '#include "map/Roulette/Roll.h"\n'}, 1,
             ['game/map -> game/map/Roulette: both folders stand on the same level']),
            ('the root files stand on top',
             {'src/game/Application.h': '#pragma once\n',
              'src/game/Shop/Item.cpp': '#include "Application.h"\n'}, 2,
             ['game/Shop -> game: `game` lies above `game/Shop`', 'cycle: game, game/Shop']),
            ('a game folder above every engine folder',
             {'src/engine/src/app/Game.cpp': '#include "Misc/Ids.h"\n'}, 1,
             ['app -> game/Misc: `game/Misc` lies above `app`']),
            ('a folder the list does not name fails both ways',
             {'src/game/Farm/Cow.h': '#include "Misc/Ids.h"\n',
              'src/game/Shop/Cows.cpp': '#include "Farm/Cow.h"\n'}, 2,
             ['`game/Farm` is not a layer of the README (e.g. src/game/Farm/Cow.h)',
              'game/Shop -> game/Farm: `game/Farm` is not a layer of the README']),
            ('a cycle is named with its folders',
             {'src/game/Misc/Tips.cpp': '#include "Common/UI/Window.h"\n'}, 2,
             ['game/Misc -> game/Common/UI: `game/Common/UI` lies above `game/Misc`',
              'cycle: game/Common/UI, game/Misc']),
        ]
        for what, files, count, texts in rows:
            with self.subTest(what):
                for path, text in files.items():
                    self.write(path, text)
                faults, out = self.check()
                self.assertEqual(faults, count, out)
                for text in texts:
                    self.assertIn(text, out)
                for path in files:
                    os.remove(os.path.join(self.root, path))


if __name__ == '__main__':
    unittest.main()
