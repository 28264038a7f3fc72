#include "window/keyboard.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPushButton>

#include <algorithm>

namespace tunewell {
namespace {

// A push button reacts to Enter only as a default button, which would also take Enter from
// every other control of the window.
class EnterPresses final : public QObject {
public:
    explicit EnterPresses(QPushButton* button) : QObject(button), button_(button) { button->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == button_ && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                button_->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPushButton* button_;
};

// Qt lets Tab stop only at the button of a group that last had the focus (it moves the stop
// when a button gains the focus). The stop follows the checked button instead: whenever the
// check moves, and when the focus leaves a button it was lent to by a press that checked
// nothing.
class TabStopAtChecked final : public QObject {
    Q_OBJECT

public:
    explicit TabStopAtChecked(QButtonGroup* group) : QObject(group), group_(group) {
        for (QAbstractButton* button : group->buttons()) button->installEventFilter(this);
        connect(group, &QButtonGroup::buttonToggled, this, &TabStopAtChecked::toggled);
        follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) follow();
        return QObject::eventFilter(watched, event);
    }

private slots:
    void toggled(QAbstractButton*, bool checked) {
        if (checked) follow();
    }

private:
    void follow() const {
        const QAbstractButton* checked = group_->checkedButton();
        if (!checked) return;  // nothing to enter at: leave Qt's stop where it is
        for (QAbstractButton* button : group_->buttons()) {
            const Qt::FocusPolicy policy = button->focusPolicy();
            button->setFocusPolicy(button == checked ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                                     : Qt::FocusPolicy(policy & ~Qt::TabFocus));
        }
    }

    QButtonGroup* group_;
};

// Qt moves by geometry and stops at a group's ends, so Left and Right do nothing in a column
// and Down on the last choice stays there; classic dialogs cycle, and check as they go.
class ArrowsThroughGroup final : public QObject {
public:
    explicit ArrowsThroughGroup(QButtonGroup* group) : QObject(group), group_(group) {
        for (QAbstractButton* button : group->buttons()) button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const int step = Step(*static_cast<const QKeyEvent*>(event));
        if (step == 0) return QObject::eventFilter(watched, event);
        QAbstractButton* next = Neighbour(static_cast<QAbstractButton*>(watched), step);
        next->click();
        next->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);  // as Qt's own arrows do
        return true;
    }

private:
    // Whatever the modifiers, as Qt's own arrows.
    static int Step(const QKeyEvent& key) {
        switch (key.key()) {
        case Qt::Key_Up:
        case Qt::Key_Left: return -1;
        case Qt::Key_Down:
        case Qt::Key_Right: return 1;
        default: return 0;
        }
    }

    // The next button by id, wrapping.
    QAbstractButton* Neighbour(QAbstractButton* from, int step) const {
        QList<QAbstractButton*> buttons = group_->buttons();
        std::sort(buttons.begin(), buttons.end(),
                  [this](QAbstractButton* a, QAbstractButton* b) { return group_->id(a) < group_->id(b); });
        const qsizetype count = buttons.size();
        return buttons[((buttons.indexOf(from) + step) % count + count) % count];
    }

    QButtonGroup* group_;
};

}  // namespace

void ArrowsCycle(QButtonGroup* group) {
    new ArrowsThroughGroup(group);
}

void PressOnEnter(QPushButton* button) {
    new EnterPresses(button);
}

void EnterAtChecked(QButtonGroup* group) {
    new TabStopAtChecked(group);
}

}  // namespace tunewell

#include "keyboard.moc"
