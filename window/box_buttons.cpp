/*
 * Widens both hit tests to rect(): indicator, caption and blank space alike.
 */
#include "window/box_buttons.h"

namespace tunewell {

bool BoxRadioButton::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

bool BoxCheckBox::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

}  // namespace tunewell
