"""Where each control of the window lies, read from its Designer form: the page draws the form
at its own size, so a control's place on the page is the canvas's corner plus its place here."""

import xml.etree.ElementTree as ElementTree


def controls(ui_path):
    """{objectName: (x, y, width, height)} in the window's pixels, for every widget."""
    places = {}

    def walk(widget, left, top):
        for child in widget.findall("widget"):
            rect = child.find("property[@name='geometry']/rect")
            if rect is None:
                continue
            x, y, w, h = (int(rect.find(k).text) for k in ("x", "y", "width", "height"))
            places[child.get("name")] = (left + x, top + y, w, h)
            walk(child, left + x, top + y)

    walk(ElementTree.parse(ui_path).getroot().find("widget"), 0, 0)
    return places


def form_size(ui_path):
    rect = ElementTree.parse(ui_path).getroot().find("widget/property[@name='geometry']/rect")
    return int(rect.find("width").text), int(rect.find("height").text)
