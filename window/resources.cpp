#include "window/resources.h"

#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QString>

namespace tunewell {
namespace {

// The resources are PNGs, which Qt decodes itself; letting it detect the format would load
// every image-format plug-in first, and at start-up that is most of the cost of an icon.
QPixmap LoadPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

}  // namespace

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48}) icon.addPixmap(LoadPng(QStringLiteral(":/assets/icon/tunewell-%1.png").arg(size)));
    return icon;
}

QPixmap JetsPicture(double devicePixelRatio) {
    const bool sharp = devicePixelRatio > 1;
    QPixmap picture = LoadPng(sharp ? QStringLiteral(":/assets/picture/jets@2x.png") : QStringLiteral(":/assets/picture/jets.png"));
    picture.setDevicePixelRatio(sharp ? 2 : 1);
    return picture;
}

}  // namespace tunewell
