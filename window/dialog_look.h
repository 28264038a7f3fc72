#pragma once

// The classic dialog look the window is laid out for: Fusion everywhere (so metrics don't
// follow the desktop theme), the dialog font substituted by a metric-close free family, and
// check-box captions that wrap inside their box instead of being cut.

class QFontMetrics;
class QString;
class QStyle;

namespace tunewell {

inline constexpr const char* kDialogFontFamily = "MS Sans Serif";
inline constexpr double kDialogFontPoints = 8;

// Families tried, in order, for the dialog font; the first is what the package depends on.
inline constexpr const char* kDialogFontSubstitutes[] = {"Liberation Sans", "Arimo", "Arial", "Helvetica"};

QStyle* CreateDialogStyle();

// The lines a check-box caption takes in a box of the given width, joined by newlines. Breaks
// only at spaces, so "(Non-Vorne/Tull)" stays whole on its line.
QString WrapAtSpaces(const QString& text, const QFontMetrics& metrics, int width);

// Style, font substitutions and default font for the whole application. Call once, after the
// QApplication is made and before any widget exists.
void ApplyDialogLook();

}  // namespace tunewell
