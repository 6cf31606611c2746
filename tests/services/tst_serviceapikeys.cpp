/*
 * Checks ServiceAPIKeys and ServiceTable: the nine names in index order, the lookup from name to
 * service with its fallback, and that the built table matches services/services.json entry for
 * entry. The JSON check reads the source-tree file through TESSERIN_SOURCE_DIR, so that macro must
 * be defined when the test is built.
 */
#include "services/ServiceAPIKeys.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

class TestServiceAPIKeys : public QObject {
    Q_OBJECT
private slots:
    void namesInOrder();
    void getService_data();
    void getService();
    void tableIsTheSharedFile();
};

void TestServiceAPIKeys::namesInOrder() {
    const ServiceAPIKeys keys;
    // Count is 9, and index 9, one past the end, gives an empty name.
    QCOMPARE(keys.Count(), 9);
    const QStringList expected = {"Google",  "Here",       "Azure",   "Bing",   "TomTom",
                                  "Map Box", "OpenLayers", "Map Kit", "Leaflet"};
    for (int i = 0; i < keys.Count(); ++i)
        QCOMPARE(QString::fromStdString(keys.GetServiceName(static_cast<MapService>(i))),
                 expected[i]);
    QVERIFY(keys.GetServiceName(static_cast<MapService>(9)).empty());
}

void TestServiceAPIKeys::getService_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("service");
    QTest::newRow("Google") << "Google" << 0;
    QTest::newRow("Here") << "Here" << 1;
    QTest::newRow("Azure") << "Azure" << 2;
    QTest::newRow("Bing") << "Bing" << 3;
    QTest::newRow("TomTom") << "TomTom" << 4;
    QTest::newRow("Map Box") << "Map Box" << 5;
    QTest::newRow("OpenLayers") << "OpenLayers" << 6;
    QTest::newRow("Map Kit") << "Map Kit" << 7;
    QTest::newRow("Leaflet") << "Leaflet" << 8;
    // Lookup is exact: any other case, spacing or an empty name gives 6, OpenLayers.
    QTest::newRow("lower case") << "google" << 6;
    QTest::newRow("Open Layers") << "Open Layers" << 6;
    QTest::newRow("Tom Tom") << "Tom Tom" << 6;
    QTest::newRow("trailing blank") << "Bing " << 6;
    QTest::newRow("empty") << "" << 6;
}

void TestServiceAPIKeys::getService() {
    QFETCH(QString, name);
    QFETCH(int, service);
    const ServiceAPIKeys keys;
    // The enum is compared as an int so rows can list plain numbers.
    QCOMPARE(static_cast<int>(keys.GetService(name.toStdString())), service);
}

// The map page bundles services/services.json; the C++ table is made from it at build time.
void TestServiceAPIKeys::tableIsTheSharedFile() {
    QFile file(TESSERIN_SOURCE_DIR "/services/services.json");
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Entries are matched by index, so the JSON order must follow the MapService order.
    const QJsonArray services = QJsonDocument::fromJson(file.readAll())["services"].toArray();
    const std::vector<ServiceInfo>& table = ServiceTable();
    QCOMPARE(table.size(), std::size_t(services.size()));
    QCOMPARE(ServiceAPIKeys().Count(), services.size());
    for (qsizetype i = 0; i < services.size(); ++i) {
        const QJsonObject service = services[i].toObject();
        QCOMPARE(QString::fromStdString(table[i].Name), service["name"].toString());
        // Name, needsKey and the full hosts list, in order, must all agree.
        QCOMPARE(table[i].NeedsKey, service["needsKey"].toBool());
        QStringList hosts;
        for (const std::string& host : table[i].Hosts)
            hosts << QString::fromStdString(host);
        QCOMPARE(QJsonArray::fromStringList(hosts), service["hosts"].toArray());
    }
}

QTEST_APPLESS_MAIN(TestServiceAPIKeys)
#include "tst_serviceapikeys.moc"
