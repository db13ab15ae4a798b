#!/usr/bin/env python3
"""The reference writer's reading of the description table and of the action libraries:
what its check finds wrong in a small table, what it refuses to read, and how an action
reads on the page."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..", "tools", "manual"))
import reference  # noqa: E402

NAMES = """group Math 2
function abs 1 (x)
function max -1 (val, ...)
function action_path 4 editor=3 (path, speed, end_action)
constant pi 3.14
constant e_two 2
variable x instance 1
variable alarm instance 1
"""


class Tables(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.names = os.path.join(self.folder.name, "names.tbl")
        with open(self.names, "w", encoding="utf-8") as f:
            f.write(NAMES)

    def tearDown(self):
        self.folder.cleanup()

    def descriptions(self, text):
        path = os.path.join(self.folder.name, "descriptions.tbl")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def test_the_check_names_every_fault_of_a_table(self):
        table = self.descriptions("""# ---- functions ----
function abs
  The distance of x from 0.
  @x: any number
  @y: no such argument
function max
  The largest of its arguments.
  @val2: an argument past the named ones of a function of any number
function action_path
  Starts a path.
  @absolute: the runner's fourth argument, which the editor does not name
function nosuch
  A function the names do not hold.
# ---- constants ----
constant pi
  Half a turn in radians.
  @group Math
constant e_two
  A constant without a group.
# ---- variables ----
variable x
  Where the instance is.
  @group Nowhere
variable alarm
  @array 0-11
  @group Math
""")
        found = reference.problems(self.names, table, {"function", "constant", "variable"})
        joined = "\n".join(found)
        self.assertIn("function abs: no argument 'y'", joined)
        self.assertIn("function nosuch: no such function", joined)
        self.assertIn("constant e_two: no @group", joined)
        self.assertIn("variable x: no group 'Nowhere'", joined)
        self.assertIn("variable alarm has no description", joined)
        self.assertEqual(len(found), 5, joined)
        # Only the kinds asked for must be complete.
        self.assertEqual([p for p in reference.problems(self.names, table, {"constant"}) if "has no" in p], [])

    def test_a_table_out_of_shape_is_refused_at_its_line(self):
        cases = {
            "# ---- constants ----\n# ---- functions ----\n": ":1: the sections run",
            "# ---- functions ----\n  text before any entry\n": ":2: an indented line outside an entry",
            "# ---- functions ----\nfunction abs\nfunction abs\n": ":3: a second entry for function abs",
            "# ---- functions ----\nconstant pi\n": ":2: a constant in the function section",
            "# ---- functions ----\nfunction abs extra\n": ":2: an entry starts with its kind",
            "# ---- functions ----\nfunction abs\n  @x no colon\n": ":3: an argument's line",
        }
        for text, message in cases.items():
            with self.subTest(text=text):
                with self.assertRaises(reference.TableError) as caught:
                    reference.read_descriptions(self.descriptions(text))
                self.assertIn(message, str(caught.exception))

    def test_text_runs_on_and_links_only_names_with_an_underscore(self):
        table = self.descriptions("""# ---- functions ----
function abs
  The distance of x from 0,
  as e_two and pi are.
  @x: any number,
    however large
""")
        entry = reference.read_descriptions(table)["function"]["abs"]
        self.assertEqual(entry["text"], "The distance of x from 0, as e_two and pi are.")
        self.assertEqual(entry["arguments"], [["x", "any number, however large"]])
        ref = reference.Reference(self.names, table)
        self.assertEqual(ref.linked("as e_two and pi <are>"),
                         'as <a href="#c-e_two"><code>e_two</code></a> and pi &lt;are&gt;')


class Actions(unittest.TestCase):
    def test_an_action_reads_as_placed_with_its_arguments_named(self):
        arguments = [{"name": "x", "kind": 0, "menu": []}, {"name": "y", "kind": 0, "menu": []},
                     {"name": "", "kind": 0, "menu": []}]
        self.assertEqual(reference.action_text("@FI@wIf @rposition (@0, @1) is @Ncollision free", arguments),
                         "If position (<i>x</i>, <i>y</i>) is collision free")
        self.assertEqual(reference.action_text("Line@2#and <more>", arguments),
                         "Line<i>argument 3</i><br>and &lt;more&gt;")

    def test_an_action_stands_with_its_picture_and_name_and_reads_as_its_list_line(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "libraries.tbl")
            with open(path, "w", encoding="utf-8") as f:
                f.write("library|move|1|move|0\nseparator|1|Jump\n"
                        "action|108|0|0|0|1|1|1|action_move_to|Move to|@wJump @rto (@0, @1)|"
                        "@wJump @rto position (@0, @1)\narg|x|0|0|\narg|y|0|0|\n")
            page = reference.actions_page(path)
        self.assertIn('<dt id="a-move-108"><img src="pictures/move-108.png" width="24" height="24" alt=""> Move to ',
                      page)
        self.assertIn('<dd>In the list: <span class="reads">Jump to (<i>x</i>, <i>y</i>)</span>', page)
        # The hint's longer text is not what the list shows.
        self.assertNotIn("position (", page)

    def test_what_a_dialog_offers_comes_from_its_interface_and_flags(self):
        def action(interface, question, applies, relative):
            return {"interface": interface, "question": question, "applies": applies, "relative": relative}
        # (applies to, relative, NOT)
        self.assertEqual(reference.offers(action(0, True, True, True)), (True, True, True))
        self.assertEqual(reference.offers(action(0, False, False, False)), (False, False, False))
        # No dialog offers nothing; the motion dialog always offers both; the code window
        # offers applies to alone.
        self.assertEqual(reference.offers(action(1, True, True, True)), (False, False, False))
        self.assertEqual(reference.offers(action(2, False, False, False)), (True, True, False))
        self.assertEqual(reference.offers(action(5, False, True, True)), (True, False, False))

    def test_menu_choices_that_do_the_same_are_named_together(self):
        def argument(menu):
            return {"interface": 0, "arguments": [{"name": "colour", "kind": 4, "menu": menu}]}
        reference.MENU_CHOICES[("off", "red", "blue", "on")] = ["nothing", "that colour", "that colour", "all"]
        try:
            self.assertEqual(reference.argument_rows(argument(["off", "red", "blue", "on"])),
                             ["<tr><td><i>colour</i></td><td>a choice of the menu: <b>off</b>: nothing; "
                              "<b>red</b>, <b>blue</b>: that colour; <b>on</b>: all</td></tr>"])
        finally:
            del reference.MENU_CHOICES[("off", "red", "blue", "on")]

    def test_every_menu_of_the_standard_actions_is_explained(self):
        table = os.path.join(os.path.dirname(__file__), "..", "..", "..", "Vorge", "Resources",
                             "standard_libraries.tbl")
        self.assertEqual(reference.menus_unexplained(table), [])


if __name__ == "__main__":
    unittest.main()
