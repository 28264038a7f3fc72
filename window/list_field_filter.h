#pragma once

// Tells screen readers a list's typed text as the list's own: its edits, caret and selection
// come from the list box, which is what has the focus for them.
//
// A list box is its edit field's focus proxy, so Qt 6.4 reports the box as the focus but the
// field's text changes, caret and selection as the field's, an object of its own. Orca 43
// kept the text's selection apart for each: typing over the text Tab had selected said "Text
// unselected." (the box's selection held against the field's), where a text field says
// "Selection deleted.", and the focus moved to the field, unnamed. This filter, an update
// handler in front of Qt's bridge, reports each such event of a list's field as the list
// box's, whose text is its field's (window/accessible_combo_box.h).
//
// It can go when Qt reports a combo box's text events as its own, and e2e.screen-reader.told
// hears "Selection deleted." without it.

namespace tunewell {

// Installs the filter in front of the update handler in place, which it forwards every event
// to; InstallAccessibility (window/accessible_factory.h) calls it once, first, so that the
// other filters still see the field's events as the field's.
void InstallListFieldFilter();

}  // namespace tunewell
