#!/usr/bin/env python3
"""The content generators (tools/content) and the committed assets they wrote stay in
step: each one, run into an empty folder, writes the committed files byte for byte."""

import os
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "content"))

import regenerate  # noqa: E402


def write(folder, rel, data):
    path = os.path.join(folder, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


class RegenerateTest(unittest.TestCase):
    def test_every_generator_reproduces_the_committed_assets(self):
        problems = regenerate.check()
        self.assertEqual(problems, [], "\n" + "\n".join(problems))

    def test_comparison_names_each_file_out_of_step(self):
        owned = ["Levels/*.template.json"]
        cases = [
            # (name, generated files, committed files, the one problem expected)
            ("one byte changed", {"Levels/A.template.json": b"{}\n"}, {"Levels/A.template.json": b"{ }\n"},
             "Levels/A.template.json: differs"),
            ("never committed", {"Levels/B.template.json": b"{}\n"}, {},
             "Levels/B.template.json: written by a generator but not committed"),
            ("left behind", {}, {"Levels/Gone.template.json": b"{}\n"},
             "Levels/Gone.template.json: committed but no generator writes it"),
        ]
        for name, generated, committed, expected in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as made, tempfile.TemporaryDirectory() as kept:
                for rel, data in generated.items():
                    write(made, rel, data)
                for rel, data in committed.items():
                    write(kept, rel, data)
                write(made, "Levels/Same.template.json", b"[]\n")
                write(kept, "Levels/Same.template.json", b"[]\n")
                write(kept, "UI/HandMade.template.json", b"{}\n")  # not a generator's: ignored
                problems = regenerate.compare(made, kept, owned)
                self.assertEqual(len(problems), 1, problems)
                self.assertTrue(problems[0].startswith(expected), problems)

    def test_a_failing_generator_is_reported_with_its_output(self):
        with tempfile.TemporaryDirectory() as scratch:
            broken = os.path.join(scratch, "broken.py")
            with open(broken, "w") as f:
                f.write("import sys\nprint('no level named Rocket')\nsys.exit(3)\n")
            problems = regenerate.run_all(os.path.join(scratch, "assets"), [(broken, [[]], [])])
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("exit 3", problems[0])
        self.assertIn("no level named Rocket", problems[0])


if __name__ == "__main__":
    unittest.main()
