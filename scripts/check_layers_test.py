#!/usr/bin/env python3
"""Plants each kind of violation in a copy of the tree and expects
check-layers.py to fail on it, and to pass on the tree as it is.

    scripts/check_layers_test.py
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parent.parent
CHECK = ROOT / 'scripts' / 'check-layers.py'

# (what, file under the copy's root, text appended to it or None to create it
#  with `text`, a part of the report that names the violation)
PLANTS = [
    ('an upward include in quotes', 'src/users/locations.cc',
     '#include "bulletin/palette.h"\n',
     'users includes bulletin, which is not below it'),
    ('an upward include in angle brackets', 'src/users/locations.cc',
     '#include <bulletin/palette.h>\n',
     'users includes bulletin, which is not below it'),
    ('an upward include by a relative path', 'src/users/locations.cc',
     '#include "../bulletin/palette.h"\n',
     'users includes bulletin, which is not below it'),
    ('an upward include with blanks in the directive', 'src/text/text.h',
     '#  include   "logscan/reading.h"\n',
     'text includes logscan, which is not below it'),
    ('an upward include of a header that is not there', 'src/base/failure.cc',
     '#include "platform/no_such.h"\n',
     'base includes platform, which is not below it'),
    ('an upward include in a test', 'src/calls/call_table_test.cc',
     '#include "run/settings.h"\n',
     'calls includes run, which is not below it'),
    ('an upward include from a subfolder', 'src/users/deep/lookup.cc',
     None, 'users includes bulletin, which is not below it'),
    ('a host header outside platform', 'src/text/text.cc',
     '#include <pwd.h>\n', 'a header outside src/ that only platform'),
    ('a host header of the standard library', 'src/bulletin/layout.cc',
     '#include <fstream>\n', 'a header outside src/ that only platform'),
    ('a host header in a subfolder', 'src/calls/deep/raw.h',
     None, 'a header outside src/ that only platform'),
    ('an include of a layer not linked', 'src/bulletin/layout.cc',
     '#include "logscan/reading.h"\n',
     'src/bulletin includes logscan/ but vextrel_bulletin does not link'),
    ('a folder with no rank', 'src/extra/extra.h', None,
     'src/extra has no rank among the layers'),
    ('an internal header of platform', 'src/users/user_file.cc',
     '#include "platform/dos_path.h"\n',
     'not one of the public headers of platform'),
    ('a POSIX header in a file of every host', 'src/platform/file_errors.cc',
     '#include "platform/interrupts_posix.h"\n',
     'a posix header included by a file that other hosts build too'),
    ('a POSIX header in a public header', 'src/platform/files.h',
     '#include "platform/temporary_files_posix.h"\n',
     'a posix header included by a file that other hosts build too'),
    ('a Windows header in a POSIX file', 'src/platform/files.cc',
     '#include "platform/wide_text_windows.h"\n',
     'a windows header included by a file that other hosts build too'),
]

# The contents of the files the plants create.
CREATED = {
    'src/users/deep/lookup.cc': '#include "../../bulletin/listing.h"\n',
    'src/calls/deep/raw.h': '#include <unistd.h>\n',
    'src/extra/extra.h': '#include <string>\n',
}


def run_check(root):
    result = subprocess.run([sys.executable, str(CHECK), str(root)],
                            capture_output=True, text=True)
    return result.returncode, result.stdout


class CheckLayersTest(unittest.TestCase):

    def copy_of_tree(self):
        directory = tempfile.TemporaryDirectory()
        self.addCleanup(directory.cleanup)
        copy = pathlib.Path(directory.name)
        shutil.copy(ROOT / 'CMakeLists.txt', copy / 'CMakeLists.txt')
        shutil.copytree(ROOT / 'src', copy / 'src')
        return copy

    def test_the_tree_passes(self):
        status, report = run_check(ROOT)
        self.assertEqual(status, 0, report)

    def test_each_planted_violation_fails(self):
        for what, name, text, expected in PLANTS:
            with self.subTest(what):
                copy = self.copy_of_tree()
                path = copy / name
                if text is None:
                    path.parent.mkdir(parents=True, exist_ok=True)
                    path.write_text(CREATED[name])
                else:
                    path.write_text(path.read_text() + text)
                status, report = run_check(copy)
                self.assertEqual(status, 1, report)
                self.assertIn(expected, report)

    def test_a_link_no_source_needs_fails(self):
        copy = self.copy_of_tree()
        cmake = copy / 'CMakeLists.txt'
        cmake.write_text(cmake.read_text().replace(
            'vextrel_module(bulletin ',
            'vextrel_module(bulletin vextrel_logscan '))
        status, report = run_check(copy)
        self.assertEqual(status, 1, report)
        self.assertIn('vextrel_bulletin links vextrel_logscan but '
                      'src/bulletin includes no logscan/ header', report)


if __name__ == '__main__':
    unittest.main()
