#include "window/resources.h"

#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QString>

#include <algorithm>
#include <iterator>

namespace tunewell {
namespace {

// The pixel-art 16 and 32, and the drawing rendered at the sizes window lists and switchers
// ask for. The 256 is installed for the desktop's own lookup but not carried here: on X11 every
// size goes to the server at start-up, and that one alone costs some 3 ms.
constexpr int kIconSizes[] = {16, 32, 48, 64, 128};

struct PictureFile {
    int ratio;
    const char* path;
};
// Sharpest last.
constexpr PictureFile kPictureFiles[] = {
    {1, ":/assets/picture/jets.png"}, {2, ":/assets/picture/jets@2x.png"}, {3, ":/assets/picture/jets@3x.png"}};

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
    for (const int size : kIconSizes)
        icon.addPixmap(LoadPng(QStringLiteral(":/assets/icon/tunewell-%1.png").arg(size)));
    return icon;
}

QPixmap JetsPicture(double devicePixelRatio) {
    // The smallest file at least as sharp as the screen, so none is scaled up where a sharper
    // one exists; beyond the sharpest, the sharpest.
    const PictureFile* file = std::find_if(std::begin(kPictureFiles), std::prev(std::end(kPictureFiles)),
                                           [&](const PictureFile& f) { return f.ratio >= devicePixelRatio; });
    QPixmap picture = LoadPng(QString::fromLatin1(file->path));
    picture.setDevicePixelRatio(file->ratio);
    return picture;
}

}  // namespace tunewell
