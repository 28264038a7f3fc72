#pragma once

// The classic dialog look the window is laid out for: Fusion everywhere (so metrics don't
// follow the desktop theme), the dialog font substituted by a built-in metric-compatible free
// family, and check-box captions that wrap inside their box instead of being cut.

class QFont;
class QFontMetrics;
class QString;
class QStyle;

namespace tunewell {

inline constexpr const char* kDialogFontFamily = "MS Sans Serif";
inline constexpr double kDialogFontPoints = 8;

// What the dialog font is drawn in: a metric-compatible free family, built into the program
// (window/CMakeLists.txt) so that every system draws the same one, whatever fonts it has.
inline constexpr const char* kDialogFontSubstitute = "Liberation Sans";

// The dialog font with every attribute set, so that a widget holding it takes none from the
// application font, which a desktop's platform theme replaces after start-up.
QFont DialogFont();

// The dialog look drawn over a base style: Fusion unless the user named another (Qt's -style
// option); a name Qt does not know falls back to Fusion.
QStyle* CreateDialogStyle(const QString& baseStyle);

// The lines a check-box caption takes in a box of the given width, joined by newlines. Breaks
// only at spaces, so "(Non-Vorne/Tull)" stays whole on its line.
QString WrapAtSpaces(const QString& text, const QFontMetrics& metrics, int width);

// Built-in fonts, style, font substitution and default font for the whole application. Call
// once, after the QApplication is made and before any widget exists. baseStyle as above;
// empty for Fusion.
void ApplyDialogLook(const QString& baseStyle);
void ApplyDialogLook();

}  // namespace tunewell
