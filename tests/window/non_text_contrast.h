#pragma once

// Reads, from a picture of the window, how far what identifies a control and its state stands
// out from what lies beside it. Shared by the in-process palette test and the end-to-end test
// of the real window; both hand in rects in the picture's pixels.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

#include "window/contrast.h"

namespace tunewell::testing {

// WCAG 2.1's least contrast for what identifies a control (success criterion 1.4.11): the
// test's own figure, so that a threshold lowered in the window fails here.
inline constexpr double kWcagNonTextContrast = 3.0;

// What was read: the weakest value over the parts checked, and the parts under WCAG's least.
struct ContrastReading {
    double weakest = 21;
    QStringList faint;

    void take(const QString& part, double contrast, QRgb ink, QRgb behind) {
        weakest = std::min(weakest, contrast);
        if (contrast < kWcagNonTextContrast)
            faint << QStringLiteral("%1 %2:1 (%3 on %4)")
                         .arg(part)
                         .arg(contrast, 0, 'f', 2)
                         .arg(QColor(ink).name(), QColor(behind).name());
    }
};

namespace detail {

struct Side {
    const char* name;
    QPoint edge, outward, along;  // first pixel on the edge, a step outwards, a step along it
    int length;
};

// Each side of rect less `skip` pixels at either end: the middle third where a ring meets its
// box, all but the rounded corners for a straight rim.
inline std::vector<Side> Sides(const QRect& r, int skipAcross, int skipDown) {
    return {
        {"top", {r.left() + skipAcross, r.top()}, {0, -1}, {1, 0}, r.width() - 2 * skipAcross},
        {"bottom", {r.left() + skipAcross, r.bottom()}, {0, 1}, {1, 0}, r.width() - 2 * skipAcross},
        {"left", {r.left(), r.top() + skipDown}, {-1, 0}, {0, 1}, r.height() - 2 * skipDown},
        {"right", {r.right(), r.top() + skipDown}, {1, 0}, {0, 1}, r.height() - 2 * skipDown},
    };
}

inline std::vector<Side> MiddleThirds(const QRect& r) {
    return Sides(r, r.width() / 3, r.height() / 3);
}

// Each pixel of the side's edge against the one just outside it (or just inside), weakest first.
inline std::vector<std::pair<double, std::pair<QRgb, QRgb>>> Pairs(const QImage& shot, const Side& side,
                                                                   bool inward = false) {
    std::vector<std::pair<double, std::pair<QRgb, QRgb>>> pairs;
    for (int i = 0; i < side.length; ++i) {
        const QPoint at = side.edge + side.along * i;
        const QRgb ink = shot.pixel(at), behind = shot.pixel(at + (inward ? -side.outward : side.outward));
        pairs.push_back({ContrastRatio(ink, behind), {ink, behind}});
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

}  // namespace detail

// The pixels a field's rounded corner takes at each end of a side, at the scale the rims are
// read at (unscaled).
inline constexpr int kRimCorner = 3;

// A straight rim (a list, the result box, the check box's square): every pixel of every side
// between the corners against the window just outside, so that a rim faint or missing over
// part of a side shows, not only one faint all along.
inline void ReadRim(const QImage& shot, const QString& name, const QRect& rect, ContrastReading& reading,
                    int corner = kRimCorner) {
    for (const detail::Side& side : detail::Sides(rect, corner, corner)) {
        const auto pairs = detail::Pairs(shot, side);
        const auto& [contrast, colours] = pairs.front();
        reading.take(QStringLiteral("%1 rim, %2").arg(name, QLatin1String(side.name)), contrast, colours.first,
                     colours.second);
    }
}

// A square indicator's rim against the field it closes in as well, all along every side.
inline void ReadSquare(const QImage& shot, const QString& name, const QRect& indicator, ContrastReading& reading) {
    ReadRim(shot, name, indicator, reading, 0);
    for (const detail::Side& side : detail::Sides(indicator, 1, 1)) {
        const auto pairs = detail::Pairs(shot, side, true);
        const auto& [contrast, colours] = pairs.front();
        reading.take(QStringLiteral("%1 rim, %2, against its field").arg(name, QLatin1String(side.name)), contrast,
                     colours.first, colours.second);
    }
}

// A round or square indicator's rim: on every side, where the ring meets its box, its
// strongest pixel against the window just outside (a ring touches each side at one point only).
inline void ReadRing(const QImage& shot, const QString& name, const QRect& indicator, ContrastReading& reading) {
    for (const detail::Side& side : detail::MiddleThirds(indicator)) {
        const auto pairs = detail::Pairs(shot, side);
        const auto& [contrast, colours] = pairs.back();
        reading.take(QStringLiteral("%1 indicator, %2 edge").arg(name, QLatin1String(side.name)), contrast,
                     colours.first, colours.second);
    }
}

// The mark of a checked indicator against the field it sits in: the field is the most common
// colour inside the ring, and the mark needs enough pixels that stand out from it to be a mark
// rather than a stray blend.
inline void ReadMark(const QImage& shot, const QString& name, const QRect& indicator, ContrastReading& reading) {
    constexpr int kMarkPixels = 6;
    const QRect inside = indicator.adjusted(2, 2, -2, -2);
    std::vector<QRgb> pixels;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) pixels.push_back(shot.pixel(x, y));
    std::vector<QRgb> sorted = pixels;
    std::sort(sorted.begin(), sorted.end());
    QRgb field = sorted.front();
    int run = 0, best = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        run = (i > 0 && sorted[i] == sorted[i - 1]) ? run + 1 : 1;
        if (run > best) best = run, field = sorted[i];
    }
    std::vector<std::pair<double, QRgb>> marks;
    for (const QRgb pixel : pixels) marks.push_back({ContrastRatio(pixel, field), pixel});
    std::sort(marks.begin(), marks.end());
    // The kMarkPixels-th strongest: a mark of fewer such pixels counts as faint.
    const auto& [contrast, ink] = marks[marks.size() - std::min<std::size_t>(kMarkPixels, marks.size())];
    reading.take(name + QStringLiteral(" mark"), contrast, ink, field);
}

}  // namespace tunewell::testing
