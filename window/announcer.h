#pragma once

// Tells a screen reader a short message, such as a new result, while the focus stays where it
// is: an invisible notification, shown afresh for each message, named by what it tells of.
//
// Qt 6.4 sends the object rather than the new text when a name or description changes, and
// Orca 43 ignores text changes away from the focus, so a notification showing is the one
// thing it speaks. It can go when Orca speaks a change of the result box's own description
// away from the focus: e2e.screen-reader.tab-round then passes with the result told that way.
//
// The message is the name of a text inside the notification: Orca speaks that, and shows it in
// braille and keeps it in its list of past notifications, where it had an empty message for a
// notification's description. A description as well would be spoken twice.

#include <QWidget>

class QString;

namespace tunewell {

class Announcer : public QWidget {
    Q_OBJECT

public:
    explicit Announcer(QWidget* parent);

    // Tells message whole, in one notification; about names what it tells of (the result's
    // caption for a result), and is empty for a message that says so itself.
    void announce(const QString& message, const QString& about = {});

    // The text inside that holds the message, read as a label; AccessibleFor gives it its role.
    QWidget* messageText() const { return text; }

protected:
    void paintEvent(QPaintEvent*) override {}

private:
    QWidget* text;  // a child: the announcer owns it; draws nothing
};

}  // namespace tunewell
