#include "window/announcer.h"

#include <QString>

namespace tunewell {

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 1, 1);  // an empty one would not read as showing
    hide();
}

void Announcer::announce(const QString& message) {
    // A notification is read out when it shows, so each message hides and shows it again.
    hide();
    setAccessibleDescription(message);
    show();
}

}  // namespace tunewell
