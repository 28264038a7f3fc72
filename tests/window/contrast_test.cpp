// The contrast formula against figures worked out apart from it from WCAG 2.1's definition,
// to five places (the checkers people use print the same, to two), in both orders of each
// pair. Five places, since the two halves of the sRGB curve meet almost seamlessly: a
// threshold moved shows only in the fourth.

#include <QTest>

#include <utility>

#include "window/contrast.h"

using namespace tunewell;

class ContrastTest : public QObject {
    Q_OBJECT

private slots:
    void knownRatios_data();
    void knownRatios();
};

void ContrastTest::knownRatios_data() {
    QTest::addColumn<QRgb>("a");
    QTest::addColumn<QRgb>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << qRgb(0, 0, 0) << qRgb(255, 255, 255) << 21.0;
    QTest::newRow("a colour on itself") << qRgb(0x30, 0x8c, 0xc6) << qRgb(0x30, 0x8c, 0xc6) << 1.0;
    // Either side of the 4.5 that text needs.
    QTest::newRow("#767676 on white") << qRgb(0x76, 0x76, 0x76) << qRgb(255, 255, 255) << 4.54222;
    QTest::newRow("#777777 on white") << qRgb(0x77, 0x77, 0x77) << qRgb(255, 255, 255) << 4.47809;
    QTest::newRow("#808080 on white") << qRgb(0x80, 0x80, 0x80) << qRgb(255, 255, 255) << 3.94944;
    // Each channel's own weight.
    QTest::newRow("red on black") << qRgb(255, 0, 0) << qRgb(0, 0, 0) << 5.25200;
    QTest::newRow("green on black") << qRgb(0, 255, 0) << qRgb(0, 0, 0) << 15.30400;
    QTest::newRow("blue on black") << qRgb(0, 0, 255) << qRgb(0, 0, 0) << 2.44400;
    // Either side of where the sRGB curve turns from linear (10/255 below it, 11/255 above).
    QTest::newRow("#0a0a0a on black") << qRgb(10, 10, 10) << qRgb(0, 0, 0) << 1.06071;
    QTest::newRow("#0b0b0b on black") << qRgb(11, 11, 11) << qRgb(0, 0, 0) << 1.06693;
    // A rim Fusion's light look would have had: just short of the 3 that controls need.
    QTest::newRow("#8b8b8b on #efefef") << qRgb(0x8b, 0x8b, 0x8b) << qRgb(0xef, 0xef, 0xef) << 2.96304;
}

void ContrastTest::knownRatios() {
    QFETCH(QRgb, a);
    QFETCH(QRgb, b);
    QFETCH(double, ratio);
    for (const auto& [first, second] : {std::pair{a, b}, std::pair{b, a}}) {
        const double actual = ContrastRatio(first, second);
        QVERIFY2(qAbs(actual - ratio) < 2e-5, qPrintable(QStringLiteral("%1 on %2: %3, not %4")
                                                             .arg(first, 6, 16, QLatin1Char('0'))
                                                             .arg(second, 6, 16, QLatin1Char('0'))
                                                             .arg(actual, 0, 'f', 5)
                                                             .arg(ratio)));
    }
}

QTEST_APPLESS_MAIN(ContrastTest)
#include "contrast_test.moc"
