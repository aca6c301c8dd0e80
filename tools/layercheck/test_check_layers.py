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


if __name__ == '__main__':
    unittest.main()
