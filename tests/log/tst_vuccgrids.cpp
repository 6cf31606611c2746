/*
 * Checks VuccPosition, which reads a VUCC_GRIDS text of two or four four-character grid squares
 * and gives the centre of the block they cover. Squares are split at commas, trimmed of blanks and
 * tabs, and read regardless of case. A set that is not one adjacent pair or one 2 by 2 block of
 * distinct squares is refused. On refusal the output is left as it was.
 */
#include "log/VuccGrids.h"

#include <QtTest>

class TestVuccGrids : public QObject {
    Q_OBJECT
private slots:
    void position_data();
    void position();
    void rejects_data();
    void rejects();
};

void TestVuccGrids::position_data() {
    QTest::addColumn<QByteArray>("grids");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");

    // FN31's centre is 41.5 N 73 W; squares are 1° high and 2° wide.
    QTest::newRow("two, one above the other") << QByteArray("FN31,FN32") << 42.0 << -73.0;
    // FN31 spans 74 W to 72 W and FN41 spans 72 W to 70 W, so their centre is 72 W at FN31's 41.5
    // N.
    QTest::newRow("two, side by side") << QByteArray("FN31,FN41") << 41.5 << -72.0;
    QTest::newRow("two, corner to corner") << QByteArray("FN42,FN31") << 42.0 << -72.0;
    QTest::newRow("four") << QByteArray("FN31,FN32,FN41,FN42") << 42.0 << -72.0;
    QTest::newRow("four in another order") << QByteArray("FN42,FN31,FN41,FN32") << 42.0 << -72.0;
    QTest::newRow("blanks and lower case") << QByteArray(" fn31 ,\tFn41 ") << 41.5 << -72.0;
    // Squares either side of the 180th meridian meet there, and the centre is given as -180
    // whichever square comes first.
    QTest::newRow("two across the meridian") << QByteArray("RR99,AR09") << 89.5 << -180.0;
    QTest::newRow("the same, west first") << QByteArray("AR09,RR99") << 89.5 << -180.0;
    QTest::newRow("four across the meridian")
        << QByteArray("AK09,AL00,RK99,RL90") << 20.0 << -180.0;
    QTest::newRow("four beside the meridian, west")
        << QByteArray("AK09,AL00,AK19,AL10") << 20.0 << -178.0;
    QTest::newRow("four beside the meridian, east")
        << QByteArray("RK89,RL80,RK99,RL90") << 20.0 << 178.0;
    // JA00 and JA10 sit side by side on the lowest row of squares, so the centre is at -89.5 and
    // on their shared edge at 2 E.
    QTest::newRow("south pole") << QByteArray("JA00,JA10") << -89.5 << 2.0;
}

void TestVuccGrids::position() {
    QFETCH(QByteArray, grids);
    QFETCH(double, lat);
    QFETCH(double, lon);
    // Seeded outside every valid coordinate, so an output left untouched is noticed.
    LatLon centre{1000, 1000};
    QVERIFY(VuccPosition(std::string_view(grids.constData(), grids.size()), centre));
    QVERIFY2(std::abs(centre.Lat - lat) < 1e-9, qPrintable(QString::number(centre.Lat)));
    QVERIFY2(std::abs(centre.Lon - lon) < 1e-9, qPrintable(QString::number(centre.Lon)));
}

void TestVuccGrids::rejects_data() {
    QTest::addColumn<QByteArray>("grids");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one") << QByteArray("FN31");
    QTest::newRow("three") << QByteArray("FN31,FN32,FN41");
    QTest::newRow("five") << QByteArray("FN31,FN32,FN41,FN42,FN31");
    QTest::newRow("not a square") << QByteArray("FN31,ZZ99");
    QTest::newRow("three characters") << QByteArray("FN31,FN3");
    QTest::newRow("six characters") << QByteArray("FN31,FN32AA");
    QTest::newRow("empty part") << QByteArray("FN31,,FN32");
    QTest::newRow("blank part") << QByteArray("FN31, ,FN32");
    QTest::newRow("trailing comma") << QByteArray("FN31,FN32,");
    QTest::newRow("leading comma") << QByteArray(",FN31,FN32");
    QTest::newRow("semicolon") << QByteArray("FN31;FN32");
    QTest::newRow("blank inside a square") << QByteArray("FN 31,FN32");
    QTest::newRow("NUL inside a square") << QByteArray("FN3\0,FN32", 9);
    // Squares must be distinct and touching: a repeat, a one-square gap or squares from opposite
    // ends of the meridian are refused.
    QTest::newRow("the same square twice") << QByteArray("FN31,FN31");
    QTest::newRow("two squares apart") << QByteArray("FN31,FN33");
    QTest::newRow("far apart") << QByteArray("FN31,JO62");
    QTest::newRow("both ends of the meridian") << QByteArray("RR99,AA09");
    QTest::newRow("four not in a block") << QByteArray("FN31,FN32,FN41,FN43");
    QTest::newRow("four with a repeat") << QByteArray("FN31,FN32,FN31,FN32");
}

void TestVuccGrids::rejects() {
    QFETCH(QByteArray, grids);
    LatLon centre{1000, 1000};
    QVERIFY(!VuccPosition(std::string_view(grids.constData(), grids.size()), centre));
    QCOMPARE(centre.Lat, 1000.0);
    QCOMPARE(centre.Lon, 1000.0);
}

QTEST_APPLESS_MAIN(TestVuccGrids)
#include "tst_vuccgrids.moc"
