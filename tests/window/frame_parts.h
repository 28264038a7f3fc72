#pragma once

// Where the style puts a frame's caption and its line, asked as the frame asks when it paints.

#include <QGroupBox>
#include <QRect>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace tunewell::testing {

// `part` is QStyle::SC_GroupBoxLabel (the caption) or SC_GroupBoxFrame (the line), in the
// frame's own pixels.
inline QRect FramePart(const QGroupBox& frame, QStyle::SubControl part) {
    QStyleOptionGroupBox option;
    option.initFrom(&frame);
    option.text = frame.title();
    option.textAlignment = frame.alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return frame.style()->subControlRect(QStyle::CC_GroupBox, &option, part, &frame);
}

}  // namespace tunewell::testing
