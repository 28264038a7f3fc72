#include "window/keyboard.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPushButton>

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

}  // namespace

void PressOnEnter(QPushButton* button) { new EnterPresses(button); }

void EnterAtChecked(QButtonGroup* group) { new TabStopAtChecked(group); }

}  // namespace tunewell

#include "keyboard.moc"
