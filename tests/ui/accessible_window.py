# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the program's window the way a screen reader does, through the accessibility bus.

    accessible_window.py window TITLE     the controls of the window TITLE, one a line:
                                          role, name, description, and for a progress bar its
                                          value and maximum, for a table its column headers,
                                          for a combo box the labels it is labelled by,
                                          TAB-separated
    accessible_window.py dialog           the same for the program's open dialog
    accessible_window.py extents TITLE ROLE NAME
                                          the screen centre "x y" of the named control
"""
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# The interface getters are what Debian 12's bindings offer; their successors are newer.
warnings.simplefilter("ignore", DeprecationWarning)

ROLES = {
    Atspi.Role.COMBO_BOX: "combo box",
    Atspi.Role.TABLE: "table",
    Atspi.Role.RADIO_BUTTON: "radio button",
    Atspi.Role.PROGRESS_BAR: "progress bar",
    Atspi.Role.LINK: "link",
    Atspi.Role.TREE: "tree",
    Atspi.Role.TREE_TABLE: "tree",
    Atspi.Role.PUSH_BUTTON: "button",
    Atspi.Role.PAGE_TAB: "tab",
}


def find_window(title, seconds=30):
    """The window of that title; None for the title stands for the first dialog."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            for j in range(app.get_child_count() if app else 0):
                window = app.get_child_at_index(j)
                if not window:
                    continue
                if title is None and window.get_role() == Atspi.Role.DIALOG:
                    return window
                if title is not None and window.get_name() == title:
                    return window
        time.sleep(0.2)
    raise SystemExit(f'no window "{title or "dialog"}" on the accessibility bus')


def walk(node, depth=0):
    if depth > 12:
        return
    yield node
    role = node.get_role()
    # A table's cells are many and say nothing of the table itself.
    if role in (Atspi.Role.TABLE, Atspi.Role.TREE_TABLE):
        return
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child:
            yield from walk(child, depth + 1)


def describe(node):
    role = node.get_role()
    fields = [ROLES[role], node.get_name() or "", node.get_description() or ""]
    if role == Atspi.Role.PROGRESS_BAR:
        value = node.get_value_iface()
        fields += [str(int(value.get_current_value())), str(int(value.get_maximum_value()))]
    if role == Atspi.Role.TABLE:
        table = node.get_table_iface()
        for column in range(table.get_n_columns()):
            header = table.get_column_header(column)
            fields.append(header.get_name() if header else "")
    if role == Atspi.Role.COMBO_BOX:
        # Desktop screen readers name an edit field by the label it is labelled by.
        for relation in node.get_relation_set():
            if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
                for i in range(relation.get_n_targets()):
                    fields.append("labelled by " + (relation.get_target(i).get_name() or ""))
    if role == Atspi.Role.LINK:
        names = [node.get_action_name(i) for i in range(node.get_n_actions())]
        fields.append("press" if "Press" in names or "press" in names else "no press action")
    return "\t".join(fields)


def controls(title):
    window = find_window(title)
    for node in walk(window):
        if node.get_role() in ROLES:
            print(describe(node))


def extents(title, role, name):
    for node in walk(find_window(title)):
        if ROLES.get(node.get_role()) == role and node.get_name() == name:
            box = node.get_component_iface().get_extents(Atspi.CoordType.SCREEN)
            print(box.x + box.width // 2, box.y + box.height // 2)
            return
    raise SystemExit(f"no {role} {name}")


if __name__ == "__main__":
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    if command == "window" and len(sys.argv) == 3:
        controls(sys.argv[2])
    elif command == "dialog" and len(sys.argv) == 2:
        controls(None)
    elif command == "extents" and len(sys.argv) == 5:
        extents(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        raise SystemExit(__doc__)
