#!/usr/bin/env python3
"""Writes the reference pages of the editor's manual at build time, and checks and indexes
the descriptions of the built-in names.

  reference.py NAMES_TABLE DESCRIPTIONS FNAMES LIBRARY_TABLE OUT_FOLDER
  reference.py --check NAMES_TABLE DESCRIPTIONS KIND...
  reference.py --index NAMES_TABLE DESCRIPTIONS OUT_CPP

functions.html lists every built-in name of the script language from the one name table
with what it does from the description table beside it: the functions by group, each with
its call as the code window's help line shows it (the help file "fnames", written from the
same table), then the constants and variables that belong with the group. actions.html
lists the actions of the standard libraries from their table, library by library in the
order of the object window's palette: each with its picture and its name as the palette
shows them, the line an event's list of actions shows for it once placed, its arguments
and the choices of their menus. The pictures are the files the library writer puts in the
folder "pictures" beside the pages.

--check fails, naming each, for every name of the given kinds (function, constant,
variable) without a description, and for any description that does not fit its name.
--index writes the help window's index of every name: its kind, its group and its place
in the reference.
"""
import html
import os
import sys

STYLE = '<link rel="stylesheet" href="manual.css">'


def page(title, body):
    return ("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            f"<title>{html.escape(title)}</title>\n{STYLE}\n</head>\n<body>\n"
            f"<p class=\"nav\"><a href=\"index.html\">Contents</a></p>\n"
            f"<h1>{html.escape(title)}</h1>\n{body}</body>\n</html>\n")


class TableError(Exception):
    """A row of a table that cannot be read, with its file and line."""


def read_names(path):
    """Groups in table order with their functions, then constants and variables."""
    groups, constants, variables = [], [], []
    with open(path, encoding="utf-8") as f:
        lines = f.readlines()
    for raw in lines:
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        arguments = None
        if "(" in line:
            at = line.index("(")
            arguments = line[at + 1:-1].strip()
            line = line[:at].strip()
        fields = line.split()
        kind = fields[0]
        if kind == "group":
            groups.append((fields[1], []))
        elif kind == "function":
            marks = fields[3:]
            groups[-1][1].append((fields[1], int(fields[2]), arguments or "", marks))
        elif kind == "constant":
            constants.append((fields[1], fields[2]))
        elif kind == "variable":
            variables.append((fields[1], fields[2], fields[3] == "1"))
    return groups, constants, variables


def group_caption(group):
    return group.replace("_", " ")


KINDS = ("function", "constant", "variable")


def read_descriptions(path):
    """The entries of the description table by kind and name: each a dict with its text,
    its argument meanings in their order, its groups and its index range."""
    entries = {kind: {} for kind in KINDS}
    section = None
    entry = None
    with open(path, encoding="utf-8") as f:
        lines = f.readlines()
    for number, raw in enumerate(lines, 1):
        line = raw.rstrip("\n").rstrip()
        where = f"{path}:{number}"
        if line.startswith("# ---- ") and line.endswith(" ----"):
            named = line[len("# ---- "):-len(" ----")]
            kinds = {"functions": "function", "constants": "constant", "variables": "variable"}
            if named not in kinds:
                raise TableError(f"{where}: unknown section '{named}'")
            following = KINDS[KINDS.index(section) + 1] if section else KINDS[0]
            if kinds[named] != following:
                raise TableError(f"{where}: the sections run functions, constants, variables")
            section = kinds[named]
            entry = None
            continue
        if not line.strip() or line.startswith("#"):
            continue
        if not line.startswith(" "):
            fields = line.split()
            if len(fields) != 2 or fields[0] not in KINDS:
                raise TableError(f"{where}: an entry starts with its kind and its name alone")
            kind, name = fields
            if kind != section:
                raise TableError(f"{where}: a {kind} in the {section or 'no'} section")
            if name in entries[kind]:
                raise TableError(f"{where}: a second entry for {kind} {name}")
            entry = {"text": [], "arguments": [], "groups": [], "array": None, "line": number}
            entries[kind][name] = entry
            continue
        if entry is None:
            raise TableError(f"{where}: an indented line outside an entry")
        text = line.strip()
        if text.startswith("@group "):
            entry["groups"].append(text[len("@group "):].strip())
        elif text.startswith("@array "):
            entry["array"] = text[len("@array "):].strip()
        elif text.startswith("@"):
            if ":" not in text:
                raise TableError(f"{where}: an argument's line is @name: meaning")
            argument, meaning = text[1:].split(":", 1)
            entry["arguments"].append([argument.strip(), meaning.strip()])
        elif entry["arguments"]:
            # A line after an argument's goes on with that argument's meaning.
            entry["arguments"][-1][1] += " " + text
        else:
            entry["text"].append(text)
    for kind in KINDS:
        for entry in entries[kind].values():
            entry["text"] = " ".join(entry["text"])
    return entries


def argument_names(arguments):
    return [a.strip() for a in arguments.split(",") if a.strip()]


def problems(names_path, descriptions_path, required):
    """What is wrong with the descriptions: names of the REQUIRED kinds without one, and
    descriptions that name no such name, an argument the function does not have or a
    group that does not exist."""
    groups, constants, variables = read_names(names_path)
    entries = read_descriptions(descriptions_path)
    known = {"function": {}, "constant": {}, "variable": {}}
    # A function the runner calls with more arguments than the editor checks and names has
    # meanings for those too; its extra arguments go by any name.
    open_ended = set()
    for _, functions in groups:
        for function, count, arguments, _ in functions:
            known["function"][function] = argument_names(arguments)
            if count < 0 or count > len(known["function"][function]):
                open_ended.add(function)
    for name, _ in constants:
        known["constant"][name] = []
    for name, _, _ in variables:
        known["variable"][name] = []
    group_names = {group for group, _ in groups}
    found = []
    for kind in KINDS:
        for name in known[kind]:
            entry = entries[kind].get(name)
            if kind in required and (entry is None or not entry["text"]):
                found.append(f"{kind} {name} has no description")
        for name, entry in entries[kind].items():
            where = f"{descriptions_path}:{entry['line']}: {kind} {name}"
            if name not in known[kind]:
                found.append(f"{where}: no such {kind} in the name table")
                continue
            for argument, meaning in entry["arguments"]:
                if kind != "function" or (argument not in known[kind][name] and name not in open_ended):
                    found.append(f"{where}: no argument '{argument}'")
                elif not meaning:
                    found.append(f"{where}: argument '{argument}' says nothing")
            for group in entry["groups"]:
                if group not in group_names:
                    found.append(f"{where}: no group '{group}'")
            if kind != "function" and not entry["groups"]:
                found.append(f"{where}: no @group")
            if entry["array"] is not None and kind != "variable":
                found.append(f"{where}: only variables are arrays")
    return found


def anchor(text):
    return "".join(c if c.isalnum() else "-" for c in text.lower())


def read_calls(path):
    calls = {}
    with open(path, encoding="utf-8") as f:
        lines = f.readlines()
    for raw in lines:
        line = raw.rstrip("\n")
        if "(" in line:
            calls.setdefault(line[:line.index("(")], line)
    return calls


class Reference:
    """The names, their descriptions and where each stands in the reference."""

    def __init__(self, names_path, descriptions_path):
        self.groups, self.constants, self.variables = read_names(names_path)
        self.entries = read_descriptions(descriptions_path)
        first = self.groups[0][0]
        self.places = {}
        for group, functions in self.groups:
            for function, *_ in functions:
                self.places.setdefault(function, ("function", group, f"f-{function}"))
        for kind, rows, prefix in (("constant", self.constants, "c"), ("variable", self.variables, "v")):
            for row in rows:
                name = row[0]
                self.places.setdefault(name, (kind, self.group_of(kind, name, first), f"{prefix}-{name}"))

    def group_of(self, kind, name, fallback):
        entry = self.entries[kind].get(name)
        return entry["groups"][0] if entry and entry["groups"] else fallback

    def groups_of(self, kind, name):
        entry = self.entries[kind].get(name)
        return entry["groups"] if entry and entry["groups"] else [self.groups[0][0]]

    def linked(self, text):
        """The text with each built-in name that holds an underscore linked to its entry."""
        out = []
        for word in text_words(text):
            place = self.places.get(word) if "_" in word else None
            if place:
                out.append(f"<a href=\"#{place[2]}\"><code>{html.escape(word)}</code></a>")
            else:
                out.append(html.escape(word))
        return "".join(out)


def text_words(text):
    """The text cut into names and what lies between them."""
    out, word = [], ""
    for c in text:
        if c.isalnum() or c == "_":
            word += c
            continue
        if word:
            out.append(word)
            word = ""
        out.append(c)
    if word:
        out.append(word)
    return out


def functions_page(names_path, descriptions_path, fnames_path):
    ref = Reference(names_path, descriptions_path)
    calls = read_calls(fnames_path)
    out = ["<p>Every name the script language knows without a game defining it: the built-in "
           "functions, constants and variables, group by group, each with what it does. A call "
           "shown here is the line the code window's help list shows while you type the "
           "function's name; press <kbd>F1</kbd> on a name in a code window to come to its "
           "entry, or find it in the help window's index. A function marked <em>game only</em> "
           "runs in games but is unknown to the editor's script check; one marked <em>editor "
           "only</em> is known to the check but does nothing in a game. The constants of a "
           "group are the values its functions take; the variables are read and set like any "
           "variable, those of an instance through the instance (<code>other.x</code>), those "
           "marked with a range as arrays (<code>alarm[0]</code>).</p>\n",
           "<ul class=\"groups\">\n"]
    members = {group: {"constant": [], "variable": []} for group, _ in ref.groups}
    for name, value in ref.constants:
        for group in ref.groups_of("constant", name):
            members.setdefault(group, {"constant": [], "variable": []})["constant"].append((name, value))
    for name, owner, writable in ref.variables:
        for group in ref.groups_of("variable", name):
            members.setdefault(group, {"constant": [], "variable": []})["variable"].append((name, owner, writable))
    for group, functions in ref.groups:
        counts = [f"{len(functions)} functions"]
        for kind, plural in (("constant", "constants"), ("variable", "variables")):
            if members[group][kind]:
                counts.append(f"{len(members[group][kind])} {plural}")
        out.append(f"<li><a href=\"#{anchor(group)}\">{html.escape(group_caption(group))}</a> "
                   f"({', '.join(counts)})</li>\n")
    out.append("</ul>\n")
    for group, functions in ref.groups:
        caption = group_caption(group)
        out.append(f"<h2 id=\"{anchor(group)}\">{html.escape(caption)}</h2>\n<dl class=\"names\">\n")
        for function, count, arguments, marks in functions:
            call = calls.get(function, f"{function}({arguments})")
            note = ""
            if "runner-only" in marks:
                note = " <em>game only</em>"
            elif "editor-only" in marks:
                note = " <em>editor only</em>"
            taken = "any number of arguments" if count < 0 else \
                "no arguments" if count == 0 else "1 argument" if count == 1 else f"{count} arguments"
            out.append(f"<dt id=\"f-{function}\"><code>{html.escape(call)}</code>{note}"
                       f" <span class=\"flags\">{taken}</span></dt>\n<dd>")
            entry = ref.entries["function"].get(function)
            if entry and entry["text"]:
                out.append(ref.linked(entry["text"]))
            if entry and entry["arguments"]:
                out.append("\n<table class=\"arguments\" cellpadding=\"2\">")
                for argument, meaning in entry["arguments"]:
                    out.append(f"<tr><td><code>{html.escape(argument)}</code></td><td>{ref.linked(meaning)}</td></tr>")
                out.append("</table>")
            out.append("</dd>\n")
        out.append("</dl>\n")
        if members[group]["constant"]:
            out.append(f"<h3 id=\"{anchor(group)}-constants\">{html.escape(caption)} constants</h3>\n"
                       "<dl class=\"names\">\n")
            for name, value in members[group]["constant"]:
                entry = ref.entries["constant"].get(name)
                first = ref.groups_of("constant", name)[0] == group
                ident = f" id=\"c-{name}\"" if first else ""
                out.append(f"<dt{ident}><code>{html.escape(name)}</code> = {html.escape(value)}</dt>\n"
                           f"<dd>{ref.linked(entry['text']) if entry else ''}</dd>\n")
            out.append("</dl>\n")
        if members[group]["variable"]:
            out.append(f"<h3 id=\"{anchor(group)}-variables\">{html.escape(caption)} variables</h3>\n"
                       "<dl class=\"names\">\n")
            for name, owner, writable in members[group]["variable"]:
                entry = ref.entries["variable"].get(name)
                first = ref.groups_of("variable", name)[0] == group
                ident = f" id=\"v-{name}\"" if first else ""
                facts = ["each instance has its own" if owner == "instance" else "one for the game",
                         "can be set" if writable else "read only"]
                index = ""
                if entry and entry["array"]:
                    index = f"[{html.escape(entry['array'].replace('-', ' to ', 1))}]"
                    facts.insert(0, "an array")
                out.append(f"<dt{ident}><code>{html.escape(name)}</code>{index} "
                           f"<span class=\"flags\">{', '.join(facts)}</span></dt>\n"
                           f"<dd>{ref.linked(entry['text']) if entry else ''}</dd>\n")
            out.append("</dl>\n")
    return page("Function reference", "".join(out))


# What an argument of each kind takes, as its row of the action's dialog offers it.
ARGUMENT_KINDS = {
    0: "a value: a number, a text in quotes, a variable or any expression",
    1: "a text, taken as it is written",
    2: "a text as it is written, or an expression when it starts with a quote",
    3: "true or false",
    4: "a choice of the menu",
    5: "a sprite",
    6: "a sound",
    7: "a background",
    8: "a path",
    9: "a script",
    10: "an object",
    11: "a room",
    12: "a font",
    13: "a colour",
    14: "a time line",
    15: "a font of the system, with its size and style",
}

# What each choice of the standard actions' menus does, by the menu's choices.
MENU_CHOICES = {
    ("horizontal", "vertical", "both"): [
        "across the left and right edges of the room", "across the top and bottom edges",
        "across all four edges"],
    ("solid", "all"): ["only solid instances count", "every instance counts"],
    ("solid only", "all"): ["only solid instances count", "every instance counts"],
    ("equal", "smaller", "larger"): [
        "yes when the value is equal to the number", "yes when the value is smaller than the number",
        "yes when the value is larger than the number"],
    ("none", "left", "right", "middle"): [
        "yes while no button is held", "yes while the left button is held or in the step it is released",
        "the same for the right button", "the same for the middle button"],
    ("mixed", "changing"): [
        "each particle takes its own mix of the two colours and keeps it",
        "each particle's colour goes from the first colour to the second over its life"],
    ("filled", "outline"): ["drawn filled", "only its outline is drawn"],
    ("left", "centre", "right"): [
        "the text starts at the x it is drawn at", "each line is centred on that x", "each line ends at that x"],
    ("toggle", "window", "full screen"): [
        "switches between a window and the full screen", "the game plays in a window",
        "the game fills the screen"],
    ("below", "above"): ["drawn behind the instances", "drawn in front of the instances"],
}

# The health bar's menus name sixteen colours, in this order after their own first entries.
HEALTH_COLOURS = ("black", "grey", "silver", "white", "maroon", "green", "olive", "navy", "purple",
                  "teal", "red", "lime", "yellow", "blue", "fuchsia", "aqua")
MENU_CHOICES[("none",) + HEALTH_COLOURS] = (
    ["no back: only the bar is drawn, with its black outline"]
    + ["the whole box in that colour behind the bar, outlined in black"] * len(HEALTH_COLOURS))
MENU_CHOICES[("green to red", "white to black") + HEALTH_COLOURS] = (
    ["lime (bright green) at full health, yellow at half, red near none, blended between",
     "white at full health, grey at half, black near none, blended between"]
    + ["the bar in that colour at any health"] * len(HEALTH_COLOURS))

# The interfaces of an action's dialog: none opens at all, the motion dialog with its
# arrows, and the code window.
INTERFACE_NONE, INTERFACE_MOTION, INTERFACE_CODE = 1, 2, 5


def argument_caption(argument, n):
    return argument["name"] or f"argument {n + 1}"


def action_text(text, arguments):
    """A list text read as an event's list of actions shows it for an action as it comes
    from the palette: applying to itself, not relative, NOT not ticked, each argument by its
    name where the list shows its value. A # breaks the line."""
    text = text.replace("@FB", "").replace("@FI", "")
    text = text.replace("@r", "").replace("@w", "").replace("@N", "")
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "@" and i + 1 < len(text) and text[i + 1].isdigit():
            n = int(text[i + 1])
            name = argument_caption(arguments[n], n) if n < len(arguments) else f"argument {n + 1}"
            out.append(f"<i>{html.escape(name)}</i>")
            i += 2
            continue
        out.append("<br>" if c == "#" else html.escape(c))
        i += 1
    return "".join(out).strip()


def read_libraries(library_path):
    """The standard libraries in the order of the palette's tabs, which load by file name,
    each with its parts under their separators and their actions."""
    libraries = []
    action = None
    with open(library_path, encoding="utf-8") as f:
        lines = f.readlines()
    for raw in lines:
        line = raw.rstrip("\n")
        if not line or line.startswith("#"):
            continue
        fields = line.split("|")
        if fields[0] == "library":
            libraries.append({"file": fields[1], "caption": fields[3].capitalize(), "parts": []})
        elif fields[0] == "separator":
            libraries[-1]["parts"].append((fields[2], []))
        elif fields[0] == "action":
            interface = int(fields[3])
            action = {"id": fields[1], "name": fields[9], "list": fields[10], "interface": interface,
                      "question": fields[4] == "1", "applies": fields[5] == "1",
                      "relative": fields[6] == "1", "arguments": []}
            if not libraries[-1]["parts"]:
                libraries[-1]["parts"].append(("", []))
            libraries[-1]["parts"][-1][1].append(action)
        elif fields[0] == "arg":
            action["arguments"].append({"name": fields[1], "kind": int(fields[2]), "menu": fields[4:]})
    libraries.sort(key=lambda library: library["file"])
    return libraries


def offers(action):
    """What the action's dialog offers: applies to, relative, NOT."""
    interface = action["interface"]
    applies = interface in (INTERFACE_MOTION, INTERFACE_CODE) or (interface != INTERFACE_NONE and action["applies"])
    relative = interface == INTERFACE_MOTION or (interface not in (INTERFACE_NONE, INTERFACE_CODE) and action["relative"])
    negated = action["question"] and interface not in (INTERFACE_NONE, INTERFACE_MOTION, INTERFACE_CODE)
    return applies, relative, negated


def argument_rows(action):
    if action["interface"] == INTERFACE_CODE:
        return ["<tr><td><i>code</i></td><td>the code, written in the code window that opens "
                "when the action is placed or double-clicked</td></tr>"]
    rows = []
    for n, argument in enumerate(action["arguments"]):
        meaning = ARGUMENT_KINDS.get(argument["kind"], "a value")
        if argument["kind"] == 4:
            choices = [c for c in argument["menu"] if c]
            explained = MENU_CHOICES.get(tuple(choices), [])
            # Choices in a row that do the same are named together before what they do.
            items = []
            for k, choice in enumerate(choices):
                named = f"<b>{html.escape(choice)}</b>"
                what = explained[k] if k < len(explained) else None
                if items and what is not None and items[-1][1] == what:
                    items[-1][0].append(named)
                else:
                    items.append(([named], what))
            meaning += ": " + "; ".join(", ".join(names) + (f": {html.escape(what)}" if what else "")
                                        for names, what in items)
        rows.append(f"<tr><td><i>{html.escape(argument_caption(argument, n))}</i></td><td>{meaning}</td></tr>")
    return rows


def picture_file(library, action):
    """The picture of an action, as the library writer names it in the folder "pictures"."""
    return f"pictures/{library['file']}-{action['id']}.png"


def actions_page(library_path):
    libraries = read_libraries(library_path)
    out = ["<p>The actions of the standard libraries: one tab of the object window's palette for "
           "each library, in the order the palette shows them, and on each tab its actions in the "
           "palette's order. The palette shows an action as its picture alone; pointing at the "
           "picture shows the action's name. Here each action stands with its picture and that "
           "name, and under them, after \"In the list:\", the line an event's list of actions shows "
           "for it once it is placed, with the name of each argument in italics where the line shows the argument's "
           "value. Drag an action from the palette into an event's list of actions to add it; "
           "double-click its line to change its arguments. Where an action's dialog offers <em>Applies to</em>, it can act on "
           "the instance itself, on the other instance of a collision, or on every instance of an "
           "object; its line then starts with \"for other object: \" or \"for all\" and the "
           "object's name. Where the dialog offers <em>Relative</em>, its values are added to the "
           "current ones instead of replacing them, and the line reads \"relative\" before the "
           "values where it names them (\"Set the horizontal speed relative to 4\"). A question "
           "action runs the next action (or block) only when its answer is yes; where its dialog "
           "offers <em>NOT</em>, ticking it turns the answer round and the line then reads "
           "\"not\" in the question.</p>\n",
           "<ul class=\"groups\">\n"]
    for library in libraries:
        out.append(f"<li><a href=\"#{anchor(library['caption'])}\">{html.escape(library['caption'])}</a></li>\n")
    out.append("</ul>\n")
    for library in libraries:
        out.append(f"<h2 id=\"{anchor(library['caption'])}\">{html.escape(library['caption'])}</h2>\n")
        for part, actions in library["parts"]:
            if part:
                out.append(f"<h3>{html.escape(part)}</h3>\n")
            out.append("<dl class=\"actions\">\n")
            for a in actions:
                applies, relative, negated = offers(a)
                flags = [f for f, on in (("question", a["question"]), ("NOT", negated),
                                         ("applies to", applies), ("relative", relative)) if on]
                extra = f" <span class=\"flags\">({', '.join(flags)})</span>" if flags else ""
                out.append(f"<dt id=\"a-{anchor(library['caption'])}-{a['id']}\">"
                           f"<img src=\"{picture_file(library, a)}\" width=\"24\" height=\"24\" alt=\"\"> "
                           f"{html.escape(a['name'])}{extra}</dt>\n"
                           f"<dd>In the list: <span class=\"reads\">{action_text(a['list'], a['arguments'])}</span>")
                rows = argument_rows(a)
                if rows:
                    out.append("\n<table class=\"arguments\" cellpadding=\"2\">" + "".join(rows) + "</table>")
                out.append("</dd>\n")
            out.append("</dl>\n")
    return page("The action libraries", "".join(out))


def menus_unexplained(library_path):
    """The menus of the standard actions whose choices the page cannot explain."""
    found = []
    for library in read_libraries(library_path):
        for _, actions in library["parts"]:
            for a in actions:
                for argument in a["arguments"]:
                    choices = tuple(c for c in argument["menu"] if c)
                    if argument["kind"] == 4 and len(MENU_CHOICES.get(choices, [])) != len(choices):
                        found.append(f"{a['name']}: the menu {'|'.join(choices)} of {argument['name']} is not explained")
    return found


def index_source(names_path, descriptions_path):
    """The help window's index: every name in alphabetical order with its kind, its group
    and its entry in the reference."""
    ref = Reference(names_path, descriptions_path)
    kinds = {"function": "Function", "constant": "Constant", "variable": "Variable"}
    rows = []
    for group, functions in ref.groups:
        for function, *_ in functions:
            rows.append((function, "function", group, f"f-{function}"))
    for name, *_ in ref.constants:
        rows.append((name, "constant", ref.group_of("constant", name, ref.groups[0][0]), f"c-{name}"))
    for name, *_ in ref.variables:
        rows.append((name, "variable", ref.group_of("variable", name, ref.groups[0][0]), f"v-{name}"))
    rows.sort(key=lambda r: (r[0].lower(), r[0], KINDS.index(r[1])))
    out = ["// Made by the build from builtin_names.tbl and builtin_descriptions.tbl; edit those instead.\n",
           "#include \"Support/Support_Manual.h\"\n\nnamespace vorge {\n\nnamespace {\n\n",
           "constexpr RManualName kNames[] = {\n"]
    for name, kind, group, place in rows:
        out.append(f"    {{\"{name}\", TManualNameKind::{kinds[kind]}, \"{group_caption(group)}\", "
                   f"\"functions.html#{place}\"}},\n")
    out.append("};\n\n}  // namespace\n\nstd::span<const RManualName> MANUAL_NAMES() { return kNames; }\n\n"
               "}  // namespace vorge\n")
    return "".join(out)


def write(path, text):
    """Writes the file whole, and only when its text changed."""
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(path + ".tmp", path)


USAGE = ("usage: reference.py NAMES_TABLE DESCRIPTIONS FNAMES LIBRARY_TABLE OUT_FOLDER\n"
         "       reference.py --check NAMES_TABLE DESCRIPTIONS KIND...\n"
         "       reference.py --index NAMES_TABLE DESCRIPTIONS OUT_CPP")


def main(argv):
    try:
        if len(argv) >= 4 and argv[1] == "--check":
            kinds = argv[4:]
            if not kinds or any(kind not in KINDS for kind in kinds):
                sys.exit(USAGE)
            found = problems(argv[2], argv[3], set(kinds))
            for problem in found:
                print(problem)
            print(f"{len(found)} problems in the descriptions of the {', '.join(kinds)} names")
            sys.exit(1 if found else 0)
        if len(argv) == 5 and argv[1] == "--index":
            write(argv[4], index_source(argv[2], argv[3]))
            return
        if len(argv) != 6:
            sys.exit(USAGE)
        names, descriptions, fnames, library, folder = argv[1:]
        write(f"{folder}/functions.html", functions_page(names, descriptions, fnames))
        write(f"{folder}/actions.html", actions_page(library))
    except TableError as error:
        sys.exit(str(error))


if __name__ == "__main__":
    main(sys.argv)
