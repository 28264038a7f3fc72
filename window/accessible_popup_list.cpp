/*
 * Gives screen readers an interface for each row of a list view, and rewrites focus events so that
 * they point at a row. Row interfaces are made when first asked for, registered with Qt and kept
 * by id, so repeated queries for a row get the same object. Each focus event passes through the
 * filter, which asks the list for its current entry, turns that into a child index and hands the
 * result to the handler installed before. The last focus handed on is kept at file level, so the
 * filter can drop repeats.
 */
#include "window/accessible_popup_list.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>

#include "window/update_forwarding.h"

namespace tunewell {

namespace {

// One entry of the open list: its row, read afresh at every query.
class PopupEntry : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Keeps the row number rather than a model index, which a change to the model could leave
    // stale; after such a change the entry speaks for whatever the row then holds.
    PopupEntry(QAbstractItemView* list, int entryRow) : view(list), row(entryRow) {}

    // The view is tested first because index() dereferences it, and the pointer turns null once
    // the list is destroyed.
    bool isValid() const override { return view && index().isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view ? view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view); }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && isValid()) return index().data(Qt::DisplayRole).toString();
        return {};
    }

    QRect rect() const override {
        if (!isValid()) return {};
        const QRect box = view->visualRect(index());
        return QRect(view->viewport()->mapToGlobal(box.topLeft()), box.size());
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) return state;
        state.focusable = state.selectable = true;
        state.selected = view->selectionModel()->isSelected(index());
        state.focused = view->hasFocus() && view->currentIndex() == index();
        // Scrolled out counts as invisible, partly shown does not: in a viewport 200 high, a row
        // starting at 190 is visible and one starting at 200 is not.
        state.invisible = !view->isVisible() || !view->viewport()->rect().intersects(view->visualRect(index()));
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast matters: the action interface is a second base at its own address, which a
        // plain conversion of this to void* would miss.
        if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // Chosen as Return chooses it, which the list box takes from its popup's list.
    void doAction(const QString& actionName) override {
        if (actionName != pressAction() || !isValid() || !view->isVisible()) return;
        // Must come before the key, since Return chooses the current entry.
        view->setCurrentIndex(index());
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &press);
    }

private:
    QModelIndex index() const { return view->model()->index(row, 0, view->rootIndex()); }

    QPointer<QAbstractItemView> view;
    int row;
};

}  // namespace

QComboBox* ListBoxOfPopup(const QObject* object) {
    if (!qobject_cast<const QAbstractItemView*>(object) || !object->parent()) return nullptr;
    return qobject_cast<QComboBox*>(object->parent()->parent());
}

AccessiblePopupList::AccessiblePopupList(QAbstractItemView* view) : QAccessibleWidget(view, QAccessible::List) {}

AccessiblePopupList::~AccessiblePopupList() {
    // Entries have no QObject whose destruction would release them, so the list deletes those it
    // registered.
    for (const QAccessible::Id id : entries)
        if (id) QAccessible::deleteAccessibleInterface(id);
}

QAbstractItemView* AccessiblePopupList::view() const {
    return static_cast<QAbstractItemView*>(widget());
}

// The list box, as in Qt's: the popup window between them is no part of what a reader shows.
QAccessibleInterface* AccessiblePopupList::parent() const {
    return QAccessible::queryAccessibleInterface(ListBoxOfPopup(view()));
}

int AccessiblePopupList::childCount() const {
    return view()->model() ? view()->model()->rowCount(view()->rootIndex()) : 0;
}

QAccessibleInterface* AccessiblePopupList::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    const auto row = static_cast<std::size_t>(index);
    // Slots up to the row are filled with 0: child(4) on an empty cache makes five and fills only
    // the last.
    if (entries.size() <= row) entries.resize(row + 1, 0);
    if (!entries[row]) entries[row] = QAccessible::registerAccessibleInterface(new PopupEntry(view(), index));
    return QAccessible::accessibleInterface(entries[row]);
}

int AccessiblePopupList::indexOfChild(const QAccessibleInterface* child) const {
    if (!child) return -1;
    // Compares ids, so only entries already made by child() are found; an empty slot's 0 matches
    // no registered interface.
    const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
    for (std::size_t row = 0; row < entries.size(); ++row)
        if (entries[row] == id) return static_cast<int>(row);
    return -1;
}

QAccessibleInterface* AccessiblePopupList::childAt(int x, int y) const {
    const QModelIndex at = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
    return at.isValid() ? child(at.row()) : nullptr;
}

QAccessibleInterface* AccessiblePopupList::focusChild() const {
    const QModelIndex current = view()->currentIndex();
    return current.isValid() ? child(current.row()) : nullptr;
}

QAccessible::State AccessiblePopupList::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (view()->currentIndex().isValid()) state.focused = false;  // its entry is
    return state;
}

namespace {

// Qt's update handler is a bare function, so what it keeps has to live here: the handler it
// stands in front of, and the focus last reported, an object and its child (-1: itself).
QAccessible::UpdateHandler forwardedTo = nullptr;
// Cleared when its object is destroyed, so a new list at the same address is not taken for the old
// one.
QPointer<QObject> reportedFocus;
int reportedChild = -1;

void Report(QAccessibleEvent* event) {
    // Focus events from every object are recorded, so returning to the same entry after a field
    // had the focus is reported again.
    if (event->type() == QAccessible::Focus) {
        reportedFocus = event->object();
        reportedChild = event->child();
    }
    ForwardUpdate(forwardedTo, event);
}

void FilterUpdate(QAccessibleEvent* event) {
    if (event->type() == QAccessible::Focus && event->child() < 0 && ListBoxOfPopup(event->object())) {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(event->object());
        QAccessibleInterface* entry = list ? list->focusChild() : nullptr;
        if (entry) {
            const int index = list->indexOfChild(entry);
            // If child 2 was last reported and the list then reports itself with row 2 current,
            // nothing is sent; with row 3 current, child 3 is.
            if (reportedFocus == event->object() && reportedChild == index) return;  // told already
            QAccessibleEvent entryFocus(event->object(), QAccessible::Focus);
            entryFocus.setChild(index);
            Report(&entryFocus);
            return;
        }
    }
    Report(event);
}

}  // namespace

void InstallPopupFocusFilter() {
    // A second call would get FilterUpdate back as the earlier handler, and events would then be
    // forwarded to itself without end.
    forwardedTo = QAccessible::installUpdateHandler(FilterUpdate);
}

}  // namespace tunewell
