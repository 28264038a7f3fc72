#include "window/accessible_line_edit.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace tunewell {

namespace {

// Half-open: end is the first offset after the item, so it is also the start of the next one.
struct Span {
    int start;
    int end;
};

// The items of text for one boundary type, in order and covering it all. Built by walking
// forward once, at most one step per character: Qt's own walk from the end of the text never
// stops.
std::vector<Span> Items(const QString& text, QAccessible::TextBoundaryType boundaryType) {
    const int length = static_cast<int>(text.size());
    if (length == 0) return {};
    if (boundaryType == QAccessible::LineBoundary || boundaryType == QAccessible::ParagraphBoundary ||
        boundaryType == QAccessible::NoBoundary)
        return {{0, length}};

    // Grapheme serves characters: a letter and its combining marks are one item, which may span
    // several offsets.
    QTextBoundaryFinder::BoundaryType finderType = QTextBoundaryFinder::Grapheme;
    if (boundaryType == QAccessible::WordBoundary) finderType = QTextBoundaryFinder::Word;
    if (boundaryType == QAccessible::SentenceBoundary) finderType = QTextBoundaryFinder::Sentence;
    QTextBoundaryFinder finder(finderType, text);

    std::vector<int> cuts{0};
    // The finder answers -1 when it has no further boundary, which the first test below catches;
    // counting the steps ends the loop whatever the finder returns.
    for (int step = 0; step <= length; ++step) {
        const qsizetype next = finder.toNextBoundary();
        if (next <= cuts.back() || next > length) break;
        // Between two words' characters or two spaces is no word boundary, only a place to
        // break a line; words and the runs between them are each an item.
        const bool itemEdge =
            finderType != QTextBoundaryFinder::Word ||
            (finder.boundaryReasons() & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem));
        // "Foam 2" cut into words gives 0, 4, 5, 6. The end of the text counts whatever its
        // reasons, so that a run of spaces there is closed as an item too.
        if (itemEdge || next == length) cuts.push_back(static_cast<int>(next));
    }
    // Had the walk stopped early, the rest of the text becomes the last item, so that the items
    // still cover it all.
    if (cuts.back() != length) cuts.push_back(length);

    std::vector<Span> items;
    // The cuts strictly rise, so no span is empty: 0, 4, 5, 6 gives 0 to 4, 4 to 5 and 5 to 6.
    for (std::size_t i = 1; i < cuts.size(); ++i) items.push_back({cuts[i - 1], cuts[i]});
    return items;
}

QString Missing(int* startOffset, int* endOffset) {
    *startOffset = *endOffset = -1;
    return {};
}

}  // namespace

AccessibleLineEdit::AccessibleLineEdit(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

QLineEdit* AccessibleLineEdit::edit() const {
    // The cast holds because the constructor accepts nothing but a QLineEdit.
    return static_cast<QLineEdit*>(widget());
}

QString AccessibleLineEdit::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) return edit()->text();
    return QAccessibleWidget::text(t);
}

void AccessibleLineEdit::setText(QAccessible::Text t, const QString& text) {
    if (t == QAccessible::Value)
        replaceText(0, characterCount(), text);
    else
        QAccessibleWidget::setText(t, text);
}

QAccessible::State AccessibleLineEdit::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.selectableText = true;
    return state;
}

QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> AccessibleLineEdit::relations(
    QAccessible::Relation match) const {
    auto all = QAccessibleWidget::relations(match);
    // A label beside an editable combo box belongs to the box, not to the field inside it, so the
    // field borrows the box's label. Only labels are asked of the box, and only if the caller's
    // match includes them; the box's other relations are not the field's.
    if (auto* box = qobject_cast<QComboBox*>(edit()->parentWidget()); box && (match & QAccessible::Label)) {
        if (QAccessibleInterface* list = QAccessible::queryAccessibleInterface(box))
            all += list->relations(QAccessible::Label);
    }
    return all;
}

void* AccessibleLineEdit::interface_cast(QAccessible::InterfaceType t) {
    // The cast must come before the conversion to void*: with several base classes each interface
    // has its own address inside the object, and the caller turns the pointer straight back into
    // that interface.
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

AccessibleLineEdit::Selection AccessibleLineEdit::shownSelection() const {
    // QLineEdit gives -1 for the ends when nothing is selected, so this case is answered first, as
    // 0 and 0.
    if (!edit()->hasSelectedText()) return {};
    return {edit()->selectionStart(), edit()->selectionEnd()};
}

void AccessibleLineEdit::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    const Selection selected = shownSelection();
    if (selectionIndex != 0 || selected.start == selected.end) {
        *startOffset = *endOffset = 0;
        return;
    }
    *startOffset = selected.start;
    *endOffset = selected.end;
}

int AccessibleLineEdit::selectionCount() const {
    const Selection selected = shownSelection();
    return selected.start != selected.end ? 1 : 0;
}

void AccessibleLineEdit::addSelection(int startOffset, int endOffset) {
    // A line edit has one selection at most, so adding one replaces what was selected.
    setSelection(0, startOffset, endOffset);
}

void AccessibleLineEdit::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) edit()->deselect();
}

void AccessibleLineEdit::setSelection(int selectionIndex, int startOffset, int endOffset) {
    // QLineEdit takes a start and a length, not two offsets: 2 to 5 becomes start 2, length 3.
    if (selectionIndex == 0) edit()->setSelection(startOffset, endOffset - startOffset);
}

int AccessibleLineEdit::cursorPosition() const {
    return edit()->cursorPosition();
}

void AccessibleLineEdit::setCursorPosition(int position) {
    edit()->setCursorPosition(position);
}

QString AccessibleLineEdit::text(int startOffset, int endOffset) const {
    const QString all = edit()->text();
    // With "Foam", 1 to -1 becomes 1 to 4 and reads "oam". An end beyond the text needs no check,
    // since mid() stops at the last character.
    if (endOffset == -1) endOffset = static_cast<int>(all.size());
    if (startOffset < 0 || startOffset > endOffset) return {};
    return all.mid(startOffset, endOffset - startOffset);
}

int AccessibleLineEdit::characterCount() const {
    return static_cast<int>(edit()->text().size());
}

QString AccessibleLineEdit::item(int which, int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                 int* endOffset) const {
    const QString all = edit()->text();
    const int length = static_cast<int>(all.size());
    if (offset == -2) offset = cursorPosition();
    if (offset == -1) offset = length;
    // The length itself is a valid offset: it is where the cursor stands after the last character.
    if (offset < 0 || offset > length) return Missing(startOffset, endOffset);

    const std::vector<Span> items = Items(all, boundaryType);
    const bool isLine = boundaryType == QAccessible::LineBoundary || boundaryType == QAccessible::ParagraphBoundary ||
                        boundaryType == QAccessible::NoBoundary;
    if (items.empty()) {
        // Empty text is still one, empty, line.
        if (which == 0 && isLine) {
            *startOffset = *endOffset = 0;
            return {};
        }
        return Missing(startOffset, endOffset);
    }
    // The index of the item holding offset; the end holds none for characters.
    auto holding = std::find_if(items.begin(), items.end(), [offset](Span s) { return offset < s.end; });
    // An offset on a border belongs to the item that starts there: in "Foam 2", offset 4 is in the
    // space (index 1), not in "Foam".
    auto index = static_cast<int>(holding - items.begin());
    // At offset 6 of "Foam 2" nothing is found and index is 3, one past the last. Words step back
    // to 2, the "2". Characters stay at 3, so there is none at the end, while the one before it is
    // still the last character.
    if (holding == items.end() && boundaryType != QAccessible::CharBoundary) --index;

    const int wanted = index + which;
    // Signed on purpose: the item before the first has index -1, which must be caught before the
    // conversion to an unsigned index below.
    if (wanted < 0 || wanted >= static_cast<int>(items.size())) return Missing(startOffset, endOffset);
    const Span span = items[static_cast<std::size_t>(wanted)];
    *startOffset = span.start;
    *endOffset = span.end;
    return all.mid(span.start, span.end - span.start);
}

QString AccessibleLineEdit::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                             int* endOffset) const {
    return item(-1, offset, boundaryType, startOffset, endOffset);
}

QString AccessibleLineEdit::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                            int* endOffset) const {
    return item(1, offset, boundaryType, startOffset, endOffset);
}

QString AccessibleLineEdit::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                         int* endOffset) const {
    return item(0, offset, boundaryType, startOffset, endOffset);
}

// The field draws its text in one style and font, so one run covers it all; a reader that
// builds the line from runs then reads it whole.
QString AccessibleLineEdit::attributes(int offset, int* startOffset, int* endOffset) const {
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

// Where the text stands when it fits the field, as it does for the window's short texts; a
// longer one scrolls, and then the places are approximate.
QRect AccessibleLineEdit::characterRect(int offset) const {
    const QString all = edit()->text();
    // The end of the text is no character and so has no rectangle.
    if (offset < 0 || offset >= all.size()) return {};
    const QLineEdit* field = edit();
    const QFontMetrics metrics(field->font());
    const QMargins margins = field->textMargins();
    constexpr int kInnerMargin = 2;  // QLineEdit's own, inside the frame
    const QRect inside = field->contentsRect().marginsRemoved(margins).adjusted(kInnerMargin, 0, -kInnerMargin, 0);
    const int width = metrics.horizontalAdvance(all);
    int left = inside.left();
    // Resolves the alignment for the layout direction, so that leading text in a right-to-left
    // field counts as right-aligned.
    const Qt::Alignment alignment = QStyle::visualAlignment(field->layoutDirection(), field->alignment());
    // Text too wide for the field keeps the left edge as its start. For text 40 wide in a space of
    // 100, centring adds 30 and right alignment 60; the + 1 is there because QRect::right() is the
    // last pixel inside, not the one after it.
    if (width < inside.width()) {
        if (alignment & Qt::AlignHCenter) left += (inside.width() - width) / 2;
        if (alignment & Qt::AlignRight) left = inside.right() + 1 - width;
    }
    const QRect glyph(left + metrics.horizontalAdvance(all.left(offset)),
                      inside.top() + (inside.height() - metrics.height() + 1) / 2,
                      metrics.horizontalAdvance(all.mid(offset, 1)), metrics.height());
    // Screen readers work in screen coordinates, the sums above in the field's own.
    return QRect(field->mapToGlobal(glyph.topLeft()), glyph.size());
}

int AccessibleLineEdit::offsetAtPoint(const QPoint& point) const {
    // The answer is a cursor position, so it may be the text's length, where no character stands.
    return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
}

void AccessibleLineEdit::scrollToSubstring(int startIndex, int endIndex) {
    // The field scrolls to keep its cursor in view. The start comes last, so it is the end that
    // shows if both don't fit; the cursor stays at the start afterwards.
    edit()->setCursorPosition(endIndex);
    edit()->setCursorPosition(startIndex);
}

void AccessibleLineEdit::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, {});
}

void AccessibleLineEdit::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

// As the user edits: through the field's own editing, which validates, can be undone and
// emits textEdited, as the window's handlers of the user's edits need (a reader's or a
// dictation tool's text is the user's). setText would be taken for the program's own.
void AccessibleLineEdit::replaceText(int startOffset, int endOffset, const QString& text) {
    if (startOffset < 0 || startOffset > endOffset || endOffset > characterCount()) return;
    edit()->setSelection(startOffset, endOffset - startOffset);
    edit()->insert(text);
}

}  // namespace tunewell
