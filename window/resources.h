#pragma once

// The program icon and the window's picture, from the Qt resources.

class QIcon;
class QPixmap;

namespace tunewell {

// The fuel pump at the sizes the window system picks from.
QIcon ProgramIcon();

// The jets photograph at 250 x 149 device-independent pixels, drawn from its 2x file above
// scale 1 and its 3x file above scale 2.
QPixmap JetsPicture(double devicePixelRatio);

}  // namespace tunewell
