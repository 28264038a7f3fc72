"""Reads the program's window through the accessibility bus, as a screen reader does.

    a11y.py text WINDOW NAME EXPECTED SECONDS [FROM]   waits until the text box NAME reads
                                                       EXPECTED; given FROM, until it reads
                                                       anything else than FROM, and then wants
                                                       EXPECTED
    a11y.py checked WINDOW NAME SECONDS                waits until the button NAME is checked

WINDOW is the window's accessible name (its title); NAME is a control's accessible name, which
for a box is the caption of its label. SECONDS bounds the whole wait; the verdict is the
control's: a box that has changed from FROM to a wrong text fails at once. Exits 1 with what it
last saw.
"""
import sys
import time

import pyatspi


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


def wait(title, name, seconds, probe, wanted, before=None):
    deadline = time.monotonic() + seconds
    last = f"no window named {title!r} on the accessibility bus"
    while True:
        try:
            window = find_window(title)
            if window is not None:
                read, problem = probe(window)
                if problem is None and read == wanted:
                    return 0
                if problem is None:
                    last = f"got {read!r}"
                    if before is not None and read != before:
                        print(f"a11y: wanted {wanted!r}; {name!r} changed from {before!r} to {read!r}",
                              file=sys.stderr)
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
    if len(args) in (5, 6) and args[0] == "text":
        title, name, expected, seconds = args[1:5]
        before = args[5] if len(args) == 6 else None
        return wait(title, name, float(seconds), lambda w: read_text(w, name), expected, before)
    if len(args) == 4 and args[0] == "checked":
        _, title, name, seconds = args
        return wait(title, name, float(seconds), lambda w: read_checked(w, name), True)
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
