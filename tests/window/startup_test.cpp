// What the window costs to open: the icon and the picture are decoded without loading any
// image-format plug-in (Qt reads PNG itself; format detection would load them all).

#include <QFile>
#include <QIcon>

#include "window/resources.h"
#include "window_fixture.h"

using namespace tunewell;

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void init() { tunewell::testing::FailOnWarnings(); }
    void opensWithoutImagePlugins();
};

void StartupTest::opensWithoutImagePlugins() {
    ApplyDialogLook();
    const QIcon icon = ProgramIcon();
    QCOMPARE(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}}));
    frmCalculator window;
    window.setWindowIcon(icon);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QFile maps(QStringLiteral("/proc/self/maps"));
    // A static Qt (the Windows build) has no plug-ins to load in the first place.
    if (!maps.exists()) QSKIP("no /proc/self/maps to read the loaded plug-ins from");
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    QVERIFY2(!mapped.contains("/imageformats/"), "an image-format plug-in was loaded");
}

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
