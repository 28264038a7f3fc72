#pragma once

// How far apart two colours stand for the eye, as WCAG 2.1 measures it.

#include <QRgb>

namespace tunewell {

// The contrast ratio of two opaque colours: 1 for the same, 21 for black on white.
double ContrastRatio(QRgb a, QRgb b);

// What WCAG 2.1 AA asks of normal text, and of what identifies a control and its state.
inline constexpr double kTextContrast = 4.5;
inline constexpr double kNonTextContrast = 3.0;

}  // namespace tunewell
