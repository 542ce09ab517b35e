#!/usr/bin/python3
"""Reads the figures table of a running program over AT-SPI, as a screen
reader does, and prints it in the form of the copied text: its name on the
first line, then "couche" and the column headers, then each row's header
(layer number or "total") and its cells, separated by tabs; fails when a
header cell does not say what its description says. With --tooltip,
prints the text of the tooltip the program shows instead; with --buttons,
the names of the push buttons of the program's window of that title, one a
line; with --focused, the role and name of the control that has the
keyboard focus in the program's window of that title, once, without waiting
(exits 1, saying which windows there are, when none has it).

    read_table.py [--tooltip] PROGRAM_NAME
    read_table.py --buttons PROGRAM_NAME WINDOW_TITLE
    read_table.py --focused PROGRAM_NAME WINDOW_TITLE
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def nodes(node):
    yield node
    for k in range(node.get_child_count()):
        child = node.get_child_at_index(k)
        if child is not None:
            yield from nodes(child)


# How long the waits below wait for the program to show what they look for.
DEADLINE = 30.0


def apps(program):
    """The program's accessible applications (one, unless it runs twice)."""
    desktop = Atspi.get_desktop(0)
    for k in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(k)
        if app is not None and app.get_name() == program:
            yield app


def windows(program):
    for app in apps(program):
        for window in (app.get_child_at_index(w) for w in range(app.get_child_count())):
            if window is not None:
                yield window


def poll(look):
    """Calls look() until it gives something other than None, at most DEADLINE seconds."""
    end = time.monotonic() + DEADLINE
    while True:
        found = look()
        if found is not None or time.monotonic() > end:
            return found
        time.sleep(0.1)


def find(program, role):
    for app in apps(program):
        for node in nodes(app):
            if node.get_role() == role:
                return node
    return None


def wait_for(program, role):
    node = poll(lambda: find(program, role))
    if node is None:
        print(f"no {role.value_nick} in {program} after {DEADLINE:.0f} s", file=sys.stderr)
    return node


def buttons(program, title):
    def look():
        for window in windows(program):
            if window.get_name() == title:
                names = [n.get_name() for n in nodes(window) if n.get_role() == Atspi.Role.PUSH_BUTTON]
                if names:
                    return names
        return None

    names = poll(look)
    if names is None:
        print(f"no window {title!r} with buttons in {program} after {DEADLINE:.0f} s", file=sys.stderr)
    return names


def controls(node):
    """The node and its descendants, but not the rows of lists and tables
    (a file dialog's list can hold thousands)."""
    yield node
    if node.get_role() in (Atspi.Role.TABLE, Atspi.Role.TREE_TABLE, Atspi.Role.LIST, Atspi.Role.TREE):
        return
    for k in range(node.get_child_count()):
        child = node.get_child_at_index(k)
        if child is not None:
            yield from controls(child)


def focused(program, title):
    seen = []
    for window in windows(program):
        seen.append(window.get_name())
        if window.get_name() == title:
            # The innermost focused control: Qt also marks the panels that
            # hold it.
            inner = None
            for node in controls(window):
                if node is not window and node.get_state_set().contains(Atspi.StateType.FOCUSED):
                    inner = node
            if inner is not None:
                return f"{inner.get_role_name()}\t{inner.get_name()}"
    print(f"nothing focused in {title!r} of {program}; its windows: {seen}", file=sys.stderr)
    return None


def main():
    if sys.argv[1] == "--focused":
        what = focused(sys.argv[2], sys.argv[3])
        if what is None:
            return 1
        print(what)
        return 0
    if sys.argv[1] == "--buttons":
        names = buttons(sys.argv[2], sys.argv[3])
        if names is None:
            return 1
        print("\n".join(names))
        return 0
    if sys.argv[1] == "--tooltip":
        tip = wait_for(sys.argv[2], Atspi.Role.TOOL_TIP)
        if tip is None:
            return 1
        print(tip.get_name())
        return 0
    table = wait_for(sys.argv[1], Atspi.Role.TABLE)
    if table is None:
        return 1
    rows = Atspi.Table.get_n_rows(table)
    columns = Atspi.Table.get_n_columns(table)
    descriptions = [Atspi.Table.get_column_description(table, c) for c in range(columns)]
    print(table.get_name())
    print("\t".join(["couche"] + descriptions))
    for r in range(rows):
        header = Atspi.Table.get_row_description(table, r)
        cells = [Atspi.Table.get_accessible_at(table, r, c).get_name() for c in range(columns)]
        print("\t".join([header.removeprefix("couche ")] + cells))
    # The header cells say what the descriptions say.
    headers = [(Atspi.Table.get_column_header(table, c), descriptions[c]) for c in range(columns)]
    headers += [(Atspi.Table.get_row_header(table, r), Atspi.Table.get_row_description(table, r)) for r in range(rows)]
    for cell, description in headers:
        name = cell.get_name() if cell is not None else None
        if name != description:
            print(f"header {name!r} instead of {description!r}", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
