"""Reads the program's window through the accessibility bus, as a screen reader does.

    a11y.py text WINDOW NAME EXPECTED SECONDS   waits until the text box NAME reads EXPECTED
    a11y.py checked WINDOW NAME SECONDS         waits until the button NAME is checked

WINDOW is the window's accessible name (its title); NAME is a control's accessible name, which
for a box is the caption of its label. SECONDS bounds the wait for the window and the control
to appear on the bus; once found, a control that reads the same wrong value for SETTLE_SECONDS
fails at once rather than waiting out the rest. Exits 1 with what it last saw.
"""
import sys
import time

import pyatspi

# Long enough for a click to reach the window and its answer the bus, with room to spare.
SETTLE_SECONDS = 3


def find_window(title):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        for window in app:
            if window is not None and window.name == title:
                return window
    return None


def find(window, role, name):
    return pyatspi.findDescendant(window, lambda a: a.getRole() == role and a.name == name)


def read_text(window, name):
    box = find(window, pyatspi.ROLE_TEXT, name)
    if box is None:
        return None, f"no text box named {name!r}"
    text = box.queryText()
    return text.getText(0, text.characterCount), None


def read_checked(window, name):
    for role in (pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_CHECK_BOX):
        button = find(window, role, name)
        if button is not None:
            return button.getState().contains(pyatspi.STATE_CHECKED), None
    return None, f"no radio button or check box named {name!r}"


def wait(title, name, seconds, probe, wanted):
    deadline = time.monotonic() + seconds
    last = f"no window named {title!r} on the accessibility bus"
    value, since = None, None  # what the control read, and since when
    while True:
        try:
            window = find_window(title)
            if window is not None:
                read, problem = probe(window)
                if problem is None and read == wanted:
                    return 0
                if problem is None:
                    if since is None or read != value:
                        value, since = read, time.monotonic()
                    last = f"got {read!r}"
                    if time.monotonic() - since >= SETTLE_SECONDS:
                        print(f"a11y: wanted {wanted!r}; {name!r} read {read!r} unchanged for "
                              f"{SETTLE_SECONDS} s", file=sys.stderr)
                        return 1
                else:
                    last = problem
        except Exception as error:  # the tree changes under us while the program starts
            last = f"{type(error).__name__}: {error}"
        if time.monotonic() >= deadline:
            print(f"a11y: wanted {wanted!r} within {seconds} s; last: {last}", file=sys.stderr)
            return 1
        time.sleep(0.1)


def main(args):
    if len(args) == 5 and args[0] == "text":
        _, title, name, expected, seconds = args
        return wait(title, name, float(seconds), lambda w: read_text(w, name), expected)
    if len(args) == 4 and args[0] == "checked":
        _, title, name, seconds = args
        return wait(title, name, float(seconds), lambda w: read_checked(w, name), True)
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
