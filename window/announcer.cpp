#include "window/announcer.h"

#include <QString>

namespace tunewell {

Announcer::Announcer(QWidget* parent) : QWidget(parent), text(new QWidget(this)) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 1, 1);  // an empty one would not read as showing
    text->setGeometry(rect());
    hide();
}

void Announcer::announce(const QString& message, const QString& about) {
    // A notification is read out when it shows, so each message hides and shows it again,
    // with all of it in place before it shows.
    hide();
    setAccessibleName(about);
    text->setAccessibleName(message);
    show();
}

}  // namespace tunewell
