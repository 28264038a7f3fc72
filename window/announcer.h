#pragma once

// Tells a screen reader a short message, such as a new result, while the focus stays where it
// is: an invisible notification, shown afresh for each message.
//
// Qt 6.4 sends the object rather than the new text when a name or description changes, and
// Orca 43 ignores text changes away from the focus, so a notification showing is the one
// thing it speaks. It can go when Orca speaks a change of the result box's own description
// away from the focus: e2e.screen-reader.tab-round then passes with the result told that way.

#include <QWidget>

class QString;

namespace tunewell {

class Announcer : public QWidget {
    Q_OBJECT

public:
    explicit Announcer(QWidget* parent);
    void announce(const QString& message);

protected:
    void paintEvent(QPaintEvent*) override {}
};

}  // namespace tunewell
