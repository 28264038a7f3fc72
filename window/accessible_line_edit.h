#pragma once

// Single-line text as screen readers ask for it. Qt 6.4's own line-edit interface reports an
// empty attribute run at every offset (Orca then read "12" for 120) and spins for ever on a
// word or sentence query at the end of the text; this one answers every query from one
// forward pass. It can go when Qt's interface passes e2e.text-queries and
// e2e.screen-reader.* without it.
//
// Offsets and boundaries follow Qt's text interface: -1 is the end, -2 the cursor; a missing
// item is "" with both offsets -1. The end of the text belongs to the last word, sentence and
// line, but is no character. The window's fields are all plain editable text: no password,
// placeholder or read-only field, so none is served. A text set or edited through it is the
// user's, as a reader's or a dictation tool's is: it goes through the field's own editing, as
// typing does (Qt's set it as the program does, and the window's handlers of the user's edits
// never heard of it); offsets outside the text edit nothing.

#include <QAccessibleWidget>

class QLineEdit;

namespace tunewell {

class AccessibleLineEdit : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit AccessibleLineEdit(QLineEdit* edit);

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match = QAccessible::AllRelations) const override;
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
    Selection shownSelection() const;
    // -1 before, 0 at, 1 after the item that holds offset.
    QString item(int which, int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                 int* endOffset) const;
};

}  // namespace tunewell
