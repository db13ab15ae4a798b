#!/usr/bin/env python3
"""Writes the two reference pages of the editor's manual at build time.

  reference.py NAMES_TABLE FNAMES LIBRARY_TABLE OUT_FOLDER

functions.html lists every built-in name of the script language from the one name table:
the functions by group, each with its call as the code window's help line shows it (the
help file "fnames", written from the same table), then the constants and the variables.
actions.html lists the actions of the standard libraries from their table, library by
library, with the hint each shows and its arguments.
"""
import html
import sys

STYLE = '<link rel="stylesheet" href="manual.css">'


def page(title, body):
    return ("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            f"<title>{html.escape(title)}</title>\n{STYLE}\n</head>\n<body>\n"
            f"<p class=\"nav\"><a href=\"index.html\">Contents</a></p>\n"
            f"<h1>{html.escape(title)}</h1>\n{body}</body>\n</html>\n")


def read_names(path):
    """Groups in table order with their functions, then constants and variables."""
    groups, constants, variables = [], [], []
    for raw in open(path, encoding="utf-8"):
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
            groups.append((fields[1].replace("_", " "), []))
        elif kind == "function":
            marks = fields[3:]
            groups[-1][1].append((fields[1], int(fields[2]), arguments or "", marks))
        elif kind == "constant":
            constants.append((fields[1], fields[2]))
        elif kind == "variable":
            variables.append((fields[1], fields[2], fields[3] == "1"))
    return groups, constants, variables


def read_calls(path):
    calls = {}
    for raw in open(path, encoding="utf-8"):
        line = raw.rstrip("\n")
        if "(" in line:
            calls.setdefault(line[:line.index("(")], line)
    return calls


def anchor(text):
    return "".join(c if c.isalnum() else "-" for c in text.lower())


def functions_page(names_path, fnames_path):
    groups, constants, variables = read_names(names_path)
    calls = read_calls(fnames_path)
    out = ["<p>Every name the script language knows without a game defining it: the built-in "
           "functions, constants and variables. A call shown here is the line the code window's "
           "help list shows while you type the function's name. A function marked "
           "<em>game only</em> runs in games but is unknown to the editor's script check; one "
           "marked <em>editor only</em> is known to the check but does nothing in a game.</p>\n",
           "<ul class=\"groups\">\n"]
    for name, functions in groups:
        out.append(f"<li><a href=\"#{anchor(name)}\">{html.escape(name)}</a> ({len(functions)})</li>\n")
    out.append('<li><a href="#constants">Constants</a></li>\n<li><a href="#variables">Variables</a></li>\n</ul>\n')
    for name, functions in groups:
        out.append(f"<h2 id=\"{anchor(name)}\">{html.escape(name)}</h2>\n<table class=\"names\" cellpadding=\"3\">\n")
        out.append("<tr><th>Function</th><th>Arguments</th></tr>\n")
        for function, count, arguments, marks in functions:
            call = calls.get(function, f"{function}({arguments})")
            note = ""
            if "runner-only" in marks:
                note = " <em>game only</em>"
            elif "editor-only" in marks:
                note = " <em>editor only</em>"
            taken = "any number" if count < 0 else str(count)
            out.append(f"<tr id=\"f-{function}\"><td><code>{html.escape(call)}</code>{note}</td>"
                       f"<td>{taken}</td></tr>\n")
        out.append("</table>\n")
    out.append("<h2 id=\"constants\">Constants</h2>\n<table class=\"names\" cellpadding=\"3\">\n<tr><th>Constant</th><th>Value</th></tr>\n")
    for name, value in constants:
        out.append(f"<tr><td><code>{html.escape(name)}</code></td><td>{html.escape(value)}</td></tr>\n")
    out.append("</table>\n<h2 id=\"variables\">Variables</h2>\n<table class=\"names\" cellpadding=\"3\">\n"
               "<tr><th>Variable</th><th>Belongs to</th><th>Can be set</th></tr>\n")
    for name, owner, writable in variables:
        belongs = "each instance" if owner == "instance" else "the game"
        out.append(f"<tr><td><code>{html.escape(name)}</code></td><td>{belongs}</td>"
                   f"<td>{'yes' if writable else 'no'}</td></tr>\n")
    out.append("</table>\n")
    return page("Function reference", "".join(out))


def action_text(text, arguments):
    """A list or hint text with its codes turned into words."""
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "@" and i + 1 < len(text):
            code = text[i + 1]
            if code.isdigit():
                n = int(code)
                name = arguments[n] if n < len(arguments) else f"argument {n}"
                out.append(f"<i>{html.escape(name)}</i>")
                i += 2
                continue
            if code == "w":
                i += 2
                continue
            if code == "r":
                out.append("(relative) ")
                i += 2
                continue
            if code == "N":
                out.append("not ")
                i += 2
                continue
            if code == "F" and i + 2 < len(text):
                i += 3
                continue
        out.append(html.escape(c))
        i += 1
    return "".join(out).strip()


def actions_page(library_path):
    libraries = []
    action = None
    for raw in open(library_path, encoding="utf-8"):
        line = raw.rstrip("\n")
        if not line or line.startswith("#"):
            continue
        fields = line.split("|")
        if fields[0] == "library":
            libraries.append({"caption": fields[3].capitalize(), "advanced": fields[4] == "1", "parts": []})
        elif fields[0] == "separator":
            libraries[-1]["parts"].append((fields[2], []))
        elif fields[0] == "action":
            action = {"name": fields[9], "hint": fields[11], "question": fields[4] == "1",
                      "applies": fields[5] == "1", "relative": fields[6] == "1", "arguments": []}
            if not libraries[-1]["parts"]:
                libraries[-1]["parts"].append(("", []))
            libraries[-1]["parts"][-1][1].append(action)
        elif fields[0] == "arg":
            action["arguments"].append(fields[1])
    out = ["<p>The actions of the standard libraries, one tab of the object window's palette for "
           "each library, in the order the palette shows them. Drag an action into an event's list "
           "to add it; double-click it in the list to change its arguments. Where an action offers "
           "<em>Applies to</em>, it can act on the instance itself, on the other instance of a "
           "collision, or on every instance of an object; an action offering <em>Relative</em> adds "
           "its values to the current ones instead of setting them. A question action runs the next "
           "action (or block) only when its answer is yes; <em>NOT</em> turns the answer round.</p>\n",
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
                flags = [f for f, on in (("question", a["question"]), ("applies to", a["applies"]),
                                         ("relative", a["relative"])) if on]
                extra = f" <span class=\"flags\">({', '.join(flags)})</span>" if flags else ""
                out.append(f"<dt>{html.escape(a['name'])}{extra}</dt>\n<dd>{action_text(a['hint'], a['arguments'])}")
                if a["arguments"]:
                    names = ", ".join(html.escape(n) for n in a["arguments"])
                    out.append(f"<br><span class=\"arguments\">Arguments: {names}</span>")
                out.append("</dd>\n")
            out.append("</dl>\n")
    return page("The action libraries", "".join(out))


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    if len(argv) != 5:
        sys.exit("usage: reference.py NAMES_TABLE FNAMES LIBRARY_TABLE OUT_FOLDER")
    names, fnames, library, folder = argv[1:]
    write(f"{folder}/functions.html", functions_page(names, fnames))
    write(f"{folder}/actions.html", actions_page(library))


if __name__ == "__main__":
    main(sys.argv)
