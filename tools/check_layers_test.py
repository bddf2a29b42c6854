#!/usr/bin/env python3
"""The layer check passes on the tree and refuses each kind of wrong include
in a scratch copy."""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = pathlib.Path(__file__).resolve().parent.parent
CHECK = REPO / "tools" / "check_layers.py"


def run(repo):
    return subprocess.run([sys.executable, str(CHECK), str(repo)], capture_output=True, text=True)


class LayerCheck(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.repo = pathlib.Path(self.tmp.name)
        shutil.copy(REPO / "README.md", self.repo / "README.md")
        shutil.copytree(REPO / "src", self.repo / "src")

    def tearDown(self):
        self.tmp.cleanup()

    def test_the_tree_passes(self):
        result = run(self.repo)
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_each_wrong_include_fails_with_its_file_and_line(self):
        cases = [
            ("store/file.cpp", '#include "model/stamboom.h"', "upward include"),
            ("records/codes.cpp", '#include "settings/configuratie.h"', "upward include"),
            ("app/log.cpp", "#include <QString>", "Qt in the engine"),
            ("model/personen.cpp", '#include "ui/gauge.h"', "widget code"),
            ("model/personen.cpp", '#include "store/forms/dlg_save.h"', "widget code"),
            ("ui/gauge.cpp", '#include "app/forms/frm_log.h"', "includes no forms"),
            ("app/forms/frm_log.cpp", '#include "store/forms/dlg_save.h"', "forms of a higher folder"),
            ("ui/gauge.cpp", '#include "startup/application.h"', "startup/"),
        ]
        for name, line, why in cases:
            with self.subTest(name=name, line=line):
                path = self.repo / "src" / name
                original = path.read_text(encoding="utf-8")
                number = len(original.splitlines()) + 1
                path.write_text(original + line + "\n", encoding="utf-8")
                try:
                    result = run(self.repo)
                finally:
                    path.write_text(original, encoding="utf-8")
                self.assertEqual(result.returncode, 1)
                self.assertIn(f"src/{name}:{number}: {line}: ", result.stdout)
                self.assertIn(why, result.stdout)


if __name__ == "__main__":
    unittest.main()
