"""Asks the window's text fields every text query a screen reader can make over the
accessibility bus, empty and filled: each must answer within a second with the right text, and
the program must still answer afterwards.

    text_queries.py WINDOW SECONDS

WINDOW is the window's accessible name; SECONDS bounds the wait for it to appear. Exits 1 with
every wrong or slow answer.
"""
import sys
import time

import pyatspi

# One answer's bound, and how long the bus may wait before a call counts as hung.
ANSWER_SECONDS = 1.0
BUS_TIMEOUT_MS = 3000

BOUNDARIES = {
    "char": pyatspi.TEXT_BOUNDARY_CHAR,
    "word-start": pyatspi.TEXT_BOUNDARY_WORD_START,
    "word-end": pyatspi.TEXT_BOUNDARY_WORD_END,
    "sentence-start": pyatspi.TEXT_BOUNDARY_SENTENCE_START,
    "sentence-end": pyatspi.TEXT_BOUNDARY_SENTENCE_END,
    "line-start": pyatspi.TEXT_BOUNDARY_LINE_START,
    "line-end": pyatspi.TEXT_BOUNDARY_LINE_END,
}
WORD = ("word-start", "word-end")
SENTENCE = ("sentence-start", "sentence-end")
LINE = ("line-start", "line-end")
MISSING = ("", -1, -1)

# The fields by their accessible role and name (a list's edit field is the text inside the
# combo box of that name) and the texts each is asked about.
FIELDS = [
    ("result box", "Recommended Main Jet Size", ["", "120", "131.5"]),
    ("pipe list", "Brand of Pipes", ["", "Two Brothers"]),
    ("air-filter list", "Type of Air Filtration", ["", "Stock paper. K and N"]),
]

# Answers as a reader must get them: text, query, boundaries, offset, then (text, start, end).
# The end of the text belongs to the last word, sentence and line but is no character; -1 is
# the end; past the end there is nothing. Qt's own code spun for ever on the word and sentence
# rows at the end.
EXPECTED = [
    ("120", "at", WORD + SENTENCE, 3, ("120", 0, 3)),
    ("120", "at", WORD + SENTENCE + LINE, -1, ("120", 0, 3)),
    ("120", "at", ("char",), 3, MISSING),
    ("120", "at", ("char",), 1, ("2", 1, 2)),
    ("120", "before", ("char",), 3, ("0", 2, 3)),
    ("120", "after", ("char",), 0, ("2", 1, 2)),
    ("120", "after", ("char",), 2, MISSING),
    ("120", "at", LINE, 0, ("120", 0, 3)),
    ("120", "before", LINE, 3, MISSING),
    ("120", "after", LINE, 0, MISSING),
    ("120", "at", tuple(BOUNDARIES), 4, MISSING),
    ("131.5", "at", WORD, 2, ("131.5", 0, 5)),
    ("131.5", "at", LINE, 5, ("131.5", 0, 5)),
    ("Two Brothers", "at", WORD, 5, ("Brothers", 4, 12)),
    ("Two Brothers", "at", WORD, 12, ("Brothers", 4, 12)),
    ("Two Brothers", "at", WORD, 3, (" ", 3, 4)),
    ("Two Brothers", "before", WORD, 5, (" ", 3, 4)),
    ("Two Brothers", "after", WORD, 0, (" ", 3, 4)),
    ("Two Brothers", "after", WORD, 5, MISSING),
    ("Stock paper. K and N", "at", SENTENCE, 15, ("K and N", 13, 20)),
    ("Stock paper. K and N", "at", SENTENCE, 3, ("Stock paper. ", 0, 13)),
    ("Stock paper. K and N", "before", SENTENCE, 20, ("Stock paper. ", 0, 13)),
    ("Stock paper. K and N", "after", SENTENCE, 0, ("K and N", 13, 20)),
    ("Stock paper. K and N", "at", WORD, 11, (". ", 11, 13)),
    ("", "at", LINE, 0, ("", 0, 0)),
    ("", "at", ("char",) + WORD + SENTENCE, 0, MISSING),
    ("", "before", tuple(BOUNDARIES), 0, MISSING),
    ("", "after", tuple(BOUNDARIES), -1, MISSING),
    ("", "at", tuple(BOUNDARIES), 1, MISSING),
]


class Slow(Exception):
    pass


answered = 0


def timed(what, call, *args, errors_ok=False):
    """call(*args), which must answer within ANSWER_SECONDS; an error answered at once is
    returned as None where errors_ok."""
    global answered
    answered += 1
    started = time.monotonic()
    try:
        answer = call(*args)
    except Exception as error:
        took = time.monotonic() - started
        if errors_ok and took <= ANSWER_SECONDS:
            return None
        raise Slow(f"{what}: no answer after {took:.2f} s ({type(error).__name__}: {error})") from error
    took = time.monotonic() - started
    if took > ANSWER_SECONDS:
        raise Slow(f"{what}: answered after {took:.2f} s")
    return answer


def find_window(title, seconds):
    deadline = time.monotonic() + seconds
    while True:
        try:
            for app in pyatspi.Registry.getDesktop(0):
                for window in app or []:
                    if window is not None and window.name == title:
                        return window
        except Exception:  # the tree changes under us while the program starts
            pass
        if time.monotonic() >= deadline:
            return None
        time.sleep(0.1)


def find_field(window, name):
    """The text field named name, and the list that holds it (None for a text box)."""
    box = pyatspi.findDescendant(window, lambda a: a.name == name and a.getRole() in (
        pyatspi.ROLE_TEXT, pyatspi.ROLE_COMBO_BOX))
    if box is not None and box.getRole() == pyatspi.ROLE_COMBO_BOX:
        return pyatspi.findDescendant(box, lambda a: a.getRole() == pyatspi.ROLE_TEXT), box
    return box, None


def query(text, which, boundary, offset):
    call = {"at": text.getTextAtOffset, "before": text.getTextBeforeOffset,
            "after": text.getTextAfterOffset}[which]
    answer = timed(f"{which} {boundary} {offset}", call, offset, BOUNDARIES[boundary])
    return tuple(answer)


def consistent(text, content, which, boundary, offset, answer):
    """What holds of any answer: the text is the one between its offsets, an item at an
    offset inside the text holds it, and the items before and after lie on their sides."""
    got, start, end = answer
    if (start, end) == (-1, -1):
        return got == "" or f"text {got!r} with no offsets"
    if not 0 <= start <= end <= len(content) or content[start:end] != got:
        return f"offsets {start}, {end} do not hold {got!r} in {content!r}"
    inside = 0 <= offset < len(content)
    if which == "at" and inside and not start <= offset < end:
        return f"the item {start}-{end} does not hold offset {offset}"
    if which == "before" and inside and end > offset:
        return f"the item before ends at {end}, after offset {offset}"
    if which == "after" and inside and start <= offset:
        return f"the item after starts at {start}, not after offset {offset}"
    if boundary in LINE and which == "at" and (start, end) != (0, len(content)):
        return f"the line is {start}-{end}, not the whole text"
    return True


def check_field(window, label, name, contents, problems):
    field, box = find_field(window, name)
    if field is None:
        problems.append(f"{label}: no text field named {name!r}")
        return
    text, editable = field.queryText(), field.queryEditableText()
    for content in contents:
        try:
            check_content(label, text, editable, content, problems)
            if box is not None:
                check_list(label, name, box, content, problems)
        except Slow as slow:
            raise Slow(f"{label} {content!r}: {slow}") from slow
    timed("set text", editable.setTextContents, "")


def check_content(label, text, editable, content, problems):
    timed("set text", editable.setTextContents, content)
    shown = timed("get text", text.getText, 0, -1)
    if shown != content:
        problems.append(f"{label}: set to {content!r} but reads {shown!r}")
        return
    length = len(content)
    offsets = sorted({0, length // 2, length, length + 1, -1})
    for boundary in BOUNDARIES:
        for which in ("at", "before", "after"):
            for offset in offsets:
                answer = query(text, which, boundary, offset)
                verdict = consistent(text, content, which, boundary, offset, answer)
                if verdict is not True:
                    problems.append(f"{label} {content!r}: {which} {boundary} {offset}: {verdict}")
    for row_content, which, boundaries, offset, wanted in EXPECTED:
        if row_content != content:
            continue
        for boundary in boundaries:
            answer = query(text, which, boundary, offset)
            if answer != wanted:
                problems.append(f"{label} {content!r}: {which} {boundary} {offset}: got {answer}, "
                                f"wanted {wanted}")
    # One run of attributes covers the whole text wherever it is asked: a reader builds
    # the line from the runs.
    for offset in offsets:
        _, start, end = timed(f"attribute run {offset}", text.getAttributeRun, offset, False)
        if 0 <= offset <= length and (start, end) != (0, length):
            problems.append(f"{label} {content!r}: attribute run at {offset} is {start}-{end}, "
                            f"not 0-{length}")
    # The newer query, paragraphs included, must answer at once too; Qt 6.4 answers it with
    # an error.
    for granularity in ("CHAR", "WORD", "SENTENCE", "LINE", "PARAGRAPH"):
        for offset in offsets:
            timed(f"string at {granularity} {offset}", text.getStringAtOffset, offset,
                  getattr(pyatspi.Atspi.TextGranularity, granularity), errors_ok=True)


def check_list(label, name, box, content, problems):
    """A list keeps its label as its name whatever it holds, and its own text is its field's,
    so that a reader reviewing the window (Orca's flat review) reads what it shows."""
    if timed("list name", lambda: box.name) != name:
        problems.append(f"{label} {content!r}: the list reads as {box.name!r}, not {name!r}")
    own = timed("list text", lambda: box.queryText().getText(0, -1))
    if own != content:
        problems.append(f"{label} {content!r}: the list's own text is {own!r}")
    for index in range(timed("list actions", lambda: box.queryAction().nActions)):
        binding = timed("key binding", box.queryAction().getKeyBinding, index)
        if binding != "Alt+Down":
            problems.append(f"{label}: action {index} advertises the key {binding!r}, which does not open it")


def main(args):
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    title, seconds = args[0], float(args[1])
    pyatspi.setTimeout(BUS_TIMEOUT_MS, BUS_TIMEOUT_MS)
    window = find_window(title, seconds)
    if window is None:
        print(f"text_queries: no window named {title!r} within {seconds} s", file=sys.stderr)
        return 1
    problems = []
    try:
        for label, name, contents in FIELDS:
            check_field(window, label, name, contents, problems)
        # Still answering: the window and the result box read as before.
        if timed("window name", lambda: window.name) != title:
            problems.append("the window no longer reads by its title")
    except Slow as slow:
        problems.append(str(slow))
    for problem in problems:
        print(f"text_queries: {problem}", file=sys.stderr)
    print(f"text_queries: {answered} queries, {len(problems)} wrong or slow", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
