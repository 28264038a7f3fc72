#pragma once

// The open list of a list box, read as its entries: the entry highlighted is the focus, and
// the arrows move it from one entry to the next.
//
// Qt 6.4's list view reports its current entry as focused as it takes the focus, then, once it
// holds it, reports itself, and calls itself focused while its entry is too. Orca 43 took the
// list for the focus, said only "List with 11 items." and never the entry highlighted, and
// looked in vain for the list's focused child (finding the list itself) and a selection in it
// (its log: "focused child of [list] is [list]", "[list] does not implement the selection
// interface"). So this interface calls the list focused only while it has no current entry,
// and the popup focus filter below reports the current entry where Qt reports the list. The
// entries are Qt's list items otherwise: named by their text, selectable, pressed to choose.
//
// Both can go when Qt reports a list's current entry as the focus while the list holds it,
// and e2e.screen-reader.open-list passes without them.

#include <QAccessibleWidget>
#include <QPointer>

#include <vector>

class QAbstractItemView;
class QComboBox;

namespace tunewell {

// The list box whose popup object lists the entries of, or nullptr. Read from the widget tree
// alone (the list, in the popup, in the box), as the list box may still be making its popup.
QComboBox* ListBoxOfPopup(const QObject* object);

class AccessiblePopupList : public QAccessibleWidget {
public:
    explicit AccessiblePopupList(QAbstractItemView* view);
    ~AccessiblePopupList() override;

    QAccessibleInterface* parent() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessible::State state() const override;

private:
    QAbstractItemView* view() const;

    mutable std::vector<QAccessible::Id> entries;  // by row, as made; 0 where none is yet
};

// Installs the popup focus filter, an update handler in front of Qt's bridge that reports a
// popup list's current entry as the focus in place of the list, once, and forwards every other
// event to the handler in place; InstallAccessibility (window/accessible_factory.h) calls it
// once.
void InstallPopupFocusFilter();

}  // namespace tunewell
