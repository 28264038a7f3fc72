// Reads a screenshot of the real window for non-text contrast: the edge of every radio button's
// and the check box's indicator, the rims of the two lists and of the result box against the
// window beside them, and the marks of the indicators named as checked against their field.
//
//   e2e_contrast_reading SHOT.png PLACES.txt [CHECKED...]
//
// PLACES.txt is what e2e_reference_render writes. Prints the window's background and the
// weakest value of each kind; exits 1 when anything stands out less than 3:1, naming it.

#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QTextStream>

#include <cstdio>

#include "non_text_contrast.h"

using namespace tunewell;
using namespace tunewell::testing;

namespace {

// The colour most of the window is painted in.
QRgb Background(const QImage& shot) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) ++counts[shot.pixel(x, y)];
    QRgb most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(most)) most = it.key();
    return most;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fputs("usage: e2e_contrast_reading SHOT.png PLACES.txt [CHECKED...]\n", stderr);
        return 2;
    }
    const QImage shot = QImage(args[1]).convertToFormat(QImage::Format_RGB32);
    QFile file(args[2]);
    if (shot.isNull() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "e2e_contrast_reading: cannot read %s or %s\n", qPrintable(args[1]), qPrintable(args[2]));
        return 2;
    }
    QMap<QString, QRect> indicators, widgets;  // by name, so faults are listed in a steady order
    QTextStream in(&file);
    for (QString kind, name; !in.atEnd();) {
        int x = 0, y = 0, w = 0, h = 0;
        in >> kind >> name;
        if (kind == QLatin1String("indicator") || kind == QLatin1String("widget")) {
            in >> x >> y >> w >> h;
            (kind == QLatin1String("indicator") ? indicators : widgets).insert(name, QRect(x, y, w, h));
        }
        in.readLine();
    }

    const QStringList fields{QStringLiteral("cmbPipes"), QStringLiteral("cmbAF"), QStringLiteral("txtJets")};
    const QStringList checked = args.mid(3);
    QStringList missing;
    for (const QString& name : fields)
        if (!widgets.contains(name)) missing << name;
    for (const QString& name : checked)
        if (!indicators.contains(name)) missing << name;
    if (indicators.size() < 20 || !missing.isEmpty()) {
        std::fprintf(stderr, "e2e_contrast_reading: %lld indicators in %s; no place for: %s\n",
                     static_cast<long long>(indicators.size()), qPrintable(args[2]), qPrintable(missing.join(u' ')));
        return 2;
    }
    const QRect inside = shot.rect().adjusted(1, 1, -1, -1);  // every edge has a pixel beside it
    for (const QRect& rect : indicators)
        if (!inside.contains(rect))
            return std::fputs("e2e_contrast_reading: an indicator lies off the shot\n", stderr), 2;

    ContrastReading rings, marks, rims;
    for (auto it = indicators.cbegin(); it != indicators.cend(); ++it) ReadRing(shot, it.key(), it.value(), rings);
    for (const QString& name : checked) ReadMark(shot, name, indicators.value(name), marks);
    for (const QString& name : fields) ReadRim(shot, name, widgets.value(name), rims);

    const QRgb background = Background(shot);
    // The same luminance as the contrast: against black, (L + 0.05) / 0.05.
    std::printf("background %s luminance %.3f\n", qPrintable(QColor(background).name()),
                ContrastRatio(background, qRgb(0, 0, 0)) * 0.05 - 0.05);
    std::printf("weakest: indicator edges %.2f, marks %.2f, rims %.2f\n", rings.weakest,
                checked.isEmpty() ? 0.0 : marks.weakest, rims.weakest);
    const QStringList faint = rings.faint + marks.faint + rims.faint;
    if (!faint.isEmpty()) std::fprintf(stderr, "faint: %s\n", qPrintable(faint.join(QStringLiteral("; "))));
    return faint.isEmpty() ? 0 : 1;
}
