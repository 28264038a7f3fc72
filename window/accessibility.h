#pragma once

// What screen readers get from the window beyond Qt's defaults: the window reads as a window,
// text fields answer every text query with their whole text and never hang, radio buttons
// don't name their group a second time, and a new result can be told without moving focus.

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>
#include <QWidget>

class QLineEdit;

namespace tunewell {

// The window's accessibility factory (QAccessible::installFactory); windowClass is the
// window's own class, which otherwise reads as a mere filler.
QAccessibleInterface* AccessibleFor(const QMetaObject& windowClass, QObject* object);

// Keeps from screen readers the selection a line edit gains on Tab and loses on leaving:
// Qt reports either before the focus change itself, and a reader then speaks "Text
// unselected." for the field left, or the field's text twice for the one entered. Installs a
// QAccessible update handler in front of the one in place; calling it again does nothing.
void InstallFocusSelectionFilter();

// Single-line text as screen readers ask for it. Offsets and boundaries follow Qt's text
// interface: -1 is the end, -2 the cursor; a missing item is "" with both offsets -1. The end
// of the text belongs to the last word, sentence and line, but is no character.
class AccessibleLineEdit : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit AccessibleLineEdit(QLineEdit* edit);

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    struct Selection {
        int start = 0;
        int end = 0;
    };

    QLineEdit* edit() const;
    QString shown() const;
    Selection toldSelection() const;
    // -1 before, 0 at, 1 after the item that holds offset.
    QString item(int which, int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                 int* endOffset) const;

    mutable Selection told;  // what a reader was last told, while the field held the focus
};

// A radio button whose group reads once: Qt also names a titled group box as each member's
// label, and a screen reader then speaks the group's name as both context and label.
class AccessibleRadioButton : public QAccessibleWidget {
public:
    explicit AccessibleRadioButton(QWidget* button);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match = QAccessible::AllRelations) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
};

// Tells a screen reader a short message, such as a new result, while the focus stays where it
// is: an invisible notification that is shown afresh for each message.
class Announcer : public QWidget {
    Q_OBJECT

public:
    explicit Announcer(QWidget* parent);
    void announce(const QString& message);

protected:
    void paintEvent(QPaintEvent*) override {}
};

}  // namespace tunewell
