#pragma once

// A user at the keyboard and mouse: every action goes through real input events to the
// widgets, never through the window's slots.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace tunewell::testing {

// At the middle of its box, where a user aims (and a screen reader's box is centred): the
// window's option buttons and check box answer anywhere in theirs.
inline void Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

// Opens the drop-down list (F4) and clicks the entry, as a user choosing from it does. The
// pointer moves onto the entry first: the list takes the hovered entry as the one clicked.
inline bool ChooseFromList(QComboBox* box, int row) {
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_F4);
    QAbstractItemView* list = box->view();
    if (!QTest::qWaitFor([&] { return list->isVisible(); }, 2000)) return false;
    const QModelIndex entry = list->model()->index(row, 0);
    list->scrollTo(entry);  // as a user scrolls a long list; ours show every entry at once
    const QPoint item = list->visualRect(entry).center();
    QTest::mouseMove(list->viewport(), item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item);
    return QTest::qWaitFor([&] { return !list->isVisible(); }, 2000);
}

inline void TypeInto(QWidget* widget, const QString& text) {
    widget->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(widget, text);
}

inline void SelectAll(QWidget* widget) {
    widget->setFocus(Qt::TabFocusReason);
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
}

inline void Paste(QWidget* widget, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    widget->setFocus(Qt::TabFocusReason);
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
}

inline void Cut(QWidget* widget) {
    SelectAll(widget);
    QTest::keyClick(widget, Qt::Key_X, Qt::ControlModifier);
}

}  // namespace tunewell::testing
