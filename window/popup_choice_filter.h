#pragma once

// Keeps from screen readers the text a choice from a list's open popup sets, which they read
// anyway as the focus comes back to the list.
//
// Qt 6.4's combo box closes its popup, so that the focus is back on the list, and only then
// sets the list's text to the entry chosen; a moment later it may set the same text again,
// which the line edit reports as a change too. Qt's bridge sends each as the text deleted and
// inserted, and Orca 43 takes the insertion for text the Return key filled in: it said the
// chosen entry twice. This filter, an update handler in front of Qt's bridge, drops the first
// text change of a list's field after the focus came back from that list's popup, before Qt
// is back in its event loop, and any text change that leaves the text as it was.
//
// It can go when Qt sets the text before it moves the focus and reports no change for an
// unchanged text, and e2e.screen-reader.review passes without it.

namespace tunewell {

// Installs the filter in front of the update handler in place, which it forwards every other
// event to; InstallAccessibility (window/accessible_factory.h) calls it once.
void InstallPopupChoiceFilter();

}  // namespace tunewell
