// Whatever bytes a log's titles hold, an export is text its readers accept: UTF-8 throughout,
// and in KML only characters that XML 1.0 allows.
#include "adif/LogText.h"
#include "export/GeoJsonWriter.h"
#include "export/KmlWriter.h"
#include "plot/LogPlotting.h"
#include "plot/StationPlotter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Bytes of a literal, NULs included.
template <std::size_t N> std::string Bytes(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

bool IsUtf8(const std::string& text) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(QByteArrayView(text.data(), qsizetype(text.size())));
    return !decoder.hasError();
}

// The marker titles of a GeoJSON text, or a line saying why it is not GeoJSON.
QStringList GeoJsonTitles(const std::string& text) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    if (error.error != QJsonParseError::NoError)
        return {"not JSON: " + error.errorString()};
    QStringList titles;
    for (const QJsonValue& feature : doc.object().value("features").toArray()) {
        const QJsonObject properties = feature.toObject().value("properties").toObject();
        if (properties.contains("title"))
            titles << properties.value("title").toString();
    }
    return titles;
}

// Every <name> of a KML text, the document's first, or a line saying why it is not XML.
QStringList KmlNames(const std::string& text) {
    QXmlStreamReader reader(QByteArray::fromStdString(text));
    QStringList names;
    while (reader.readNext() != QXmlStreamReader::Invalid && !reader.atEnd())
        if (reader.isStartElement() && reader.name() == QLatin1String("name"))
            names << reader.readElementText();
    if (reader.hasError())
        return {"not XML: " + reader.errorString()};
    return names;
}

} // namespace

Q_DECLARE_METATYPE(std::string)

class TestExportUtf8 : public QObject {
    Q_OBJECT
private slots:
    void titles_data();
    void titles();
    void documentName();
    void windows1252Log();
};

void TestExportUtf8::titles_data() {
    QTest::addColumn<std::string>("title");
    QTest::addColumn<QString>("geoJson");
    QTest::addColumn<QString>("kml");
    const QString fffd(QChar(0xFFFD));
    const auto row = [](const char* name, const std::string& title, const QString& geoJson,
                        const QString& kml) { QTest::newRow(name) << title << geoJson << kml; };
    const QString k1wez = QString::fromUtf8("K1WéZ | 20M");
    row("UTF-8 kept", "K1W\xC3\xA9Z | 20M", k1wez, k1wez);
    row("cut inside a character", "K1W\xC3", "K1W" + fffd, "K1W" + fffd);
    row("cut inside a three-byte character", "K1\xE2\x82", "K1" + fffd + fffd, "K1" + fffd + fffd);
    row("a Windows-1252 byte", "K1W\xE9Z", "K1W" + fffd + "Z", "K1W" + fffd + "Z");
    row("a stray continuation byte", "\x80K1", fffd + "K1", fffd + "K1");
    row("an overlong form", "\xC0\xAF", fffd + fffd, fffd + fffd);
    row("a surrogate", "\xED\xA0\x80", fffd + fffd + fffd, fffd + fffd + fffd);
    // JSON holds any character, escaped where it must be; XML 1.0 holds neither of these.
    row("a NUL and a control", Bytes("K1\0\x1B"), QString("K1") + QChar(0) + QChar(0x1B),
        "K1" + fffd + fffd);
    row("U+FFFE and U+FFFF", "\xEF\xBF\xBE\xEF\xBF\xBF", QString(QChar(0xFFFE)) + QChar(0xFFFF),
        fffd + fffd);
    row("markup", "<b>&amp;\"x\"</b>", "<b>&amp;\"x\"</b>", "<b>&amp;\"x\"</b>");
}

void TestExportUtf8::titles() {
    QFETCH(std::string, title);
    QFETCH(QString, geoJson);
    QFETCH(QString, kml);
    MapModel map;
    map.AddMarker(42.5, -71, title);
    const std::string json = GeoJsonText(map);
    QVERIFY(IsUtf8(json));
    QCOMPARE(GeoJsonTitles(json), QStringList{geoJson});
    const std::string xml = KmlText(map, "log.adi");
    QVERIFY(IsUtf8(xml));
    QCOMPARE(KmlNames(xml), (QStringList{"log.adi", kml}));
}

void TestExportUtf8::documentName() {
    // A file name is bytes too.
    const std::string xml = KmlText(MapModel(), "log\xFF.adi");
    QVERIFY(IsUtf8(xml));
    QCOMPARE(KmlNames(xml), QStringList{"log" + QString(QChar(0xFFFD)) + ".adi"});
}

void TestExportUtf8::windows1252Log() {
    // A call written in Windows-1252 reaches both exports whole, as UTF-8.
    const std::string bytes = ReadLogFile(TESSERIN_SOURCE_DIR "/tests/data/windows1252_euro.adi");
    MapModel map;
    StationPlotter plotter(map);
    PlotLog(plotter, map, bytes);
    const QString title = QString::fromUtf8("K1WéZ | 20M | 165 km");
    QVERIFY(GeoJsonTitles(GeoJsonText(map)).contains(title));
    QVERIFY(KmlNames(KmlText(map, "windows1252_euro.adi")).contains(title));
}

QTEST_MAIN(TestExportUtf8)
#include "tst_exportutf8.moc"
