// Exports describe each contact beside drawing it: what the log and the country table say about
// it, exactly once per contact, with everything exported before left as it was.
#include "country/CountryTable.h"
#include "export/GeoJsonWriter.h"
#include "export/KmlWriter.h"
#include "plot/LogPlotting.h"
#include "plot/StationPlotter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QtTest>

#include <optional>

namespace {

// Folder of the tests' data files; paths such as "/cty_small.csv" are appended to it below.
const QString kData = TESSERIN_TEST_DATA;

// The properties a contact may have, in the order the exports write them.
const QStringList kContactKeys = {"call",     "band",    "mode",       "submode",
                                  "qso_date", "time_on", "gridsquare", "placed",
                                  "dxcc",     "country", "distance_km"};

// An unreadable or missing file gives an empty array, so callers test isEmpty, as
// describesTheContact_data does for the country file.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "NAME=value" as an ADIF field, its length counting the value's bytes.
QByteArray Field(const QByteArray& nameAndValue) {
    // Splits at the first '=': for "BAND=20m" equals is 4, the value "20m", and the result
    // "<BAND:3>20m ". The length counts bytes, so a lone \xFF counts as 1.
    const qsizetype equals = nameAndValue.indexOf('=');
    const QByteArray value = nameAndValue.mid(equals + 1);
    return "<" + nameAndValue.left(equals) + ":" + QByteArray::number(value.size()) + ">" + value +
           " ";
}

// A log of one contact. It begins with a UTF-8 byte-order mark, so that bytes that are not
// UTF-8 reach the table as they are instead of making the whole log Windows-1252.
QByteArray OneContactLog(const QByteArray& home, const QByteArrayList& fields) {
    // The header carries ADIF_VER with its length, 5 for "3.1.4", before any other field.
    QByteArray log = "\xEF\xBB\xBFtest log\n<ADIF_VER:5>3.1.4 ";
    // With no home the log has no MY_GRIDSQUARE, so the contact is drawn as a marker only, which
    // the "without a home" row expects as a Point.
    if (!home.isEmpty())
        log += Field("MY_GRIDSQUARE=" + home);
    log += "<EOH>\n";
    for (const QByteArray& field : fields)
        log += Field(field);
    return log + "<EOR>\n";
}

// A log drawn with every contact placed that can be, and the country table given, if any.
struct PlottedLog {
    // Declared before plotter, which is built from it, so that the map exists first.
    MapModel map;
    StationPlotter plotter{map};
    // Held here so that the table outlives the plotter that is given its address.
    std::optional<CountryTable> countries;

    // Builds and plots the whole log in the constructor; an empty countryText leaves the plotter
    // without a table.
    PlottedLog(const QByteArray& bytes, const QByteArray& countryText, bool miles = false) {
        if (!countryText.isEmpty()) {
            countries = CountryTable::Parse(countryText.toStdString());
            // The plotter gets the address of the table inside this object, so a PlottedLog must
            // stay where it is while the plotter uses it.
            plotter.SetCountryTable(&*countries);
        }
        // Both options are set before PlotLog, which draws with them.
        plotter.Miles = miles;
        plotter.Placement = PlacementRule::EveryContact;
        PlotLog(plotter, map, bytes.toStdString());
    }
    // Pairs the plotter's contacts with its table; the table is null when none was given.
    LoggedContacts Contacts() const { return {&plotter.Contacts(), plotter.Countries()}; }
};

// Decodes the whole text in one stateless call; hasError reports any invalid sequence anywhere.
// The decoded string is not used, only the decoding.
bool IsUtf8(const std::string& text) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(QByteArrayView(text.data(), qsizetype(text.size())));
    return !decoder.hasError();
}

// A contact's properties as one feature or placemark holds them.
struct Described {
    // Taken from the feature's geometry or from the Placemark's Point or LineString element.
    QString Geometry; // Point or LineString
    // Only the keys of kContactKeys; other properties such as title or stroke are left out.
    QJsonObject Properties;
    // The order the keys appear in the text, compared with InWriteOrder.
    QStringList Keys; // in the order written
};

// The contact properties of every GeoJSON feature that has some.
QList<Described> GeoJsonContacts(const std::string& text) {
    // Returns one entry per feature that carries at least one contact key, in document order.
    QList<Described> out;
    // One feature per line: the order of a feature's keys is read from its line.
    for (const QByteArray& line : QByteArray::fromStdString(text).split('\n')) {
        // Needs each feature on its own line starting exactly with the type key; any other line,
        // such as the collection's header, is skipped.
        if (!line.startsWith("{\"type\":\"Feature\""))
            continue;
        // The comma that separates features in the array is cut so that the line parses as a JSON
        // object by itself.
        const QByteArray json = line.endsWith(',') ? line.chopped(1) : line;
        const QJsonObject feature = QJsonDocument::fromJson(json).object();
        Described d{feature["geometry"]["type"].toString(), {}, {}};
        const QJsonObject properties = feature["properties"].toObject();
        for (const QString& key : kContactKeys)
            if (properties.contains(key))
                d.Properties[key] = properties[key];
        // The home marker and contacts that are not described have no contact keys and are left
        // out.
        if (d.Properties.isEmpty())
            continue;
        // QJsonObject keeps its keys sorted by name, so the written order is recovered from the
        // byte offset of each "key": in the line, then sorted by offset.
        QList<std::pair<qsizetype, QString>> positions;
        for (const QString& key : d.Properties.keys())
            positions.append({line.indexOf("\"" + key.toUtf8() + "\":"), key});
        std::sort(positions.begin(), positions.end());
        for (const auto& position : positions)
            d.Keys << position.second;
        out << d;
    }
    return out;
}

// The ExtendedData of every KML Placemark that has some, each value as text.
QList<Described> KmlContacts(const std::string& text, QString& error) {
    // Every Placemark with ExtendedData gives one entry; its values stay text, which is why the
    // expected values pass through AsKmlText.
    QList<Described> out;
    QXmlStreamReader xml(QByteArray::fromStdString(text));
    Described current;
    while (!xml.atEnd()) {
        xml.readNext();
        const auto name = xml.name();
        if (xml.isStartElement() && name == QLatin1String("Placemark")) {
            // A new Placemark starts empty, so nothing from the one before carries over.
            current = {};
        } else if (xml.isStartElement() &&
                   (name == QLatin1String("Point") || name == QLatin1String("LineString"))) {
            current.Geometry = name.toString();
        } else if (xml.isStartElement() && name == QLatin1String("Data")) {
            // The key comes from the Data element's name attribute; readNextStartElement then
            // moves to its <value> child, whose text is read.
            const QString key = xml.attributes().value("name").toString();
            xml.readNextStartElement(); // <value>
            current.Properties[key] = xml.readElementText();
            current.Keys << key;
        } else if (xml.isEndElement() && name == QLatin1String("Placemark") &&
                   !current.Keys.isEmpty()) {
            out << current;
        }
    }
    // An empty string means the whole document was read without an XML error.
    error = xml.hasError() ? xml.errorString() : QString();
    return out;
}

// The expected properties as KML's text: numbers in their shortest form.
QJsonObject AsKmlText(const QJsonObject& properties) {
    // Doubles become their shortest text, so 165.113 gives "165.113" and 291 gives "291"; strings
    // are copied unchanged.
    QJsonObject text;
    for (auto i = properties.begin(); i != properties.end(); ++i)
        text[i.key()] = i->isDouble()
                            ? QString::number(i->toDouble(), 'g', QLocale::FloatingPointShortest)
                            : i->toString();
    return text;
}

// The expected keys in kContactKeys' order, which both exports must follow.
QStringList InWriteOrder(const QJsonObject& properties) {
    QStringList keys;
    for (const QString& key : kContactKeys)
        if (properties.contains(key))
            keys << key;
    return keys;
}

// What KML adds to describe a contact.
const QRegularExpression kExtendedData("<ExtendedData>.*?</ExtendedData>");

} // namespace

// Checks that exports describe each placed contact and leave what they wrote before unchanged.
class TestContactProperties : public QObject {
    Q_OBJECT
private slots:
    void describesTheContact_data();
    void describesTheContact();
    void drawingUnchanged_data();
    void drawingUnchanged();
    void adiAndAdxDescribeAlike();
};

// Each row is one contact; the properties column is the JSON both exports must carry, or "{}" when
// none.
void TestContactProperties::describesTheContact_data() {
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QByteArrayList>("fields");
    QTest::addColumn<QByteArray>("countries"); // cty.csv text; empty: no country table
    QTest::addColumn<bool>("miles");
    QTest::addColumn<QString>("geometry"); // of the one feature described; empty: none
    QTest::addColumn<QByteArray>("properties");

    // QVERIFY here stops the data function if the country file cannot be read.
    const QByteArray small = ReadBytes(kData + "/cty_small.csv");
    QVERIFY(!small.isEmpty());
    const QByteArray home = "FN31pr";

    // The extension is joined to the square and upper-cased, "FN42ab12" and "cd" giving
    // "FN42AB12CD"; the band is upper-cased and TIME_ON "0512" gains seconds as "051200".
    QTest::newRow("grid square with its extension, no country table")
        << home << QByteArrayList{"CALL=K1ABC",          "BAND=20m",          "MODE=MFSK",
                                  "SUBMODE=FT4",         "QSO_DATE=20240315", "TIME_ON=0512",
                                  "GRIDSQUARE=FN42ab12", "GRIDSQUARE_EXT=cd"}
        << QByteArray() << false << "LineString"
        << QByteArray(R"({"call":"K1ABC","band":"20M","mode":"MFSK","submode":"FT4",
                          "qso_date":"20240315","time_on":"051200","gridsquare":"FN42AB12CD",
                          "placed":"grid","distance_km":72.382})");
    QTest::newRow("country of the call")
        << home << QByteArrayList{"CALL=K1ABC", "GRIDSQUARE=FN42"} << small << false << "LineString"
        << QByteArray(R"({"call":"K1ABC","gridsquare":"FN42","placed":"grid","dxcc":291,
                          "country":"United States","distance_km":165.113})");
    // Same distance_km as the row before: the Miles option does not change this property.
    QTest::newRow("kilometres under the Miles option")
        << home << QByteArrayList{"CALL=K1ABC", "GRIDSQUARE=FN42"} << small << true << "LineString"
        << QByteArray(R"({"call":"K1ABC","gridsquare":"FN42","placed":"grid","dxcc":291,
                          "country":"United States","distance_km":165.113})");
    // The record's DXCC 110 wins over the 291 the call gives, and its country name comes from the
    // table.
    QTest::newRow("the record's DXCC before the call's")
        << home << QByteArrayList{"CALL=K1ABC", "GRIDSQUARE=FN42", "DXCC=110"} << small << false
        << "LineString"
        << QByteArray(R"({"call":"K1ABC","gridsquare":"FN42","placed":"grid","dxcc":110,
                          "country":"Hawaii","distance_km":165.113})");
    // Without a table the record's DXCC is kept but no country name is added.
    QTest::newRow("the record's DXCC without a country table")
        << home << QByteArrayList{"CALL=K1ABC", "GRIDSQUARE=FN42", "DXCC=291"} << QByteArray()
        << false << "LineString"
        << QByteArray(R"({"call":"K1ABC","gridsquare":"FN42","placed":"grid","dxcc":291,
                          "distance_km":165.113})");
    // DXCC 0 counts as no entity, so the call's prefix decides both country and placement.
    QTest::newRow("DXCC 0, no entity: the call's country")
        << home << QByteArrayList{"CALL=DL1XYZ", "DXCC=0"} << small << false << "LineString"
        << QByteArray(R"({"call":"DL1XYZ","placed":"prefix","dxcc":230,
                          "country":"Fed. Rep. of Germany","distance_km":6096.767})");
    // The log's own COUNTRY is used when no table names one.
    QTest::newRow("the log's country without a country table")
        << home << QByteArrayList{"CALL=K1ABC", "GRIDSQUARE=FN42", "COUNTRY=United States"}
        << QByteArray() << false << "LineString"
        << QByteArray(R"({"call":"K1ABC","gridsquare":"FN42","placed":"grid",
                          "country":"United States","distance_km":165.113})");
    // A call the table does not know is still placed from the record's DXCC 223.
    QTest::newRow("placed by DXCC")
        << home << QByteArrayList{"CALL=XX1XX", "BAND=40m", "DXCC=223"} << small << false
        << "LineString" << QByteArray(R"({"call":"XX1XX","band":"40M","placed":"dxcc","dxcc":223,
                          "country":"England","distance_km":5291.119})");
    // ZZ99 cannot be placed, so it is left out and the call's prefix places the contact.
    QTest::newRow("placed by prefix, its grid square unusable")
        << home << QByteArrayList{"CALL=DL1XYZ", "GRIDSQUARE=ZZ99", "MODE=CW"} << small << false
        << "LineString" << QByteArray(R"({"call":"DL1XYZ","mode":"CW","placed":"prefix","dxcc":230,
                          "country":"Fed. Rep. of Germany","distance_km":6096.767})");
    QTest::newRow("placed by VUCC squares")
        << home << QByteArrayList{"CALL=W1VUC", "VUCC_GRIDS=FN31,FN41"} << QByteArray() << false
        << "LineString" << QByteArray(R"({"call":"W1VUC","placed":"vucc","distance_km":64.234})");
    // LAT and LON in ADIF's "N042 30.000" form place the contact with no grid square at all.
    QTest::newRow("placed by location")
        << home << QByteArrayList{"CALL=W1LOC", "LAT=N042 30.000", "LON=W071 00.000"}
        << QByteArray() << false << "LineString"
        << QByteArray(R"({"call":"W1LOC","placed":"location","distance_km":165.113})");
    // QSO_DATE "2024" and TIME_ON "99" are dropped as unreadable, empty fields are dropped, and
    // the extension is not added to the four-character square.
    QTest::newRow("empty and unreadable values left out")
        << home
        << QByteArrayList{"CALL=K1ABC",    "BAND=",      "MODE=",           "SUBMODE=",
                          "QSO_DATE=2024", "TIME_ON=99", "GRIDSQUARE=FN42", "GRIDSQUARE_EXT=cd"}
        << QByteArray() << false << "LineString"
        << QByteArray(R"({"call":"K1ABC","gridsquare":"FN42","placed":"grid",
                          "distance_km":165.113})");
    // With no home there is no line and no distance, so only the marker is described.
    QTest::newRow("without a home, on the marker")
        << QByteArray() << QByteArrayList{"CALL=K1ABC", "BAND=20m", "GRIDSQUARE=FN42"} << small
        << false << "Point"
        << QByteArray(R"({"call":"K1ABC","band":"20M","gridsquare":"FN42","placed":"grid",
                          "dxcc":291,"country":"United States"})");
    // A contact without a place is not drawn, so neither export describes it.
    QTest::newRow("not placed: not described")
        << home << QByteArrayList{"CALL=K1ABC", "BAND=20m"} << QByteArray() << false << QString()
        << QByteArray("{}");
    // The \xFF byte becomes U+FFFD while the markup, quotes and backslash stay as plain text.
    QTest::newRow("markup, quotes and bytes that are not UTF-8 in the call")
        << home << QByteArrayList{"CALL=G4<&\"X>\\'\xFF</", "GRIDSQUARE=IO91wm"} << QByteArray()
        << false << "LineString"
        << QByteArray(R"({"call":"G4<&\"X>\\'\uFFFD</","gridsquare":"IO91WM","placed":"grid",
                          "distance_km":5420.789})");
    // The same holds for a country name read from the table file.
    QTest::newRow("markup and bytes that are not UTF-8 in the country file")
        << home << QByteArrayList{"CALL=XX1XX", "GRIDSQUARE=FN42"}
        << QByteArray("XX,Bad\xFF<Land> & \"Co\",999,EU,14,28,50.00,-10.00,-1.0,XX;\n") << false
        << "LineString"
        << QByteArray(R"({"call":"XX1XX","gridsquare":"FN42","placed":"grid","dxcc":999,
                          "country":"Bad\uFFFD<Land> & \"Co\"","distance_km":165.113})");
}

// Compares GeoJSON first, then KML, on the same plotted log.
void TestContactProperties::describesTheContact() {
    QFETCH(QByteArray, home);
    QFETCH(QByteArrayList, fields);
    QFETCH(QByteArray, countries);
    QFETCH(bool, miles);
    QFETCH(QString, geometry);
    QFETCH(QByteArray, properties);
    // Comparing error strings with a default QJsonParseError makes a malformed row fail here
    // instead of matching an empty object.
    QJsonParseError error{};
    const QJsonObject expected = QJsonDocument::fromJson(properties, &error).object();
    QCOMPARE(error.errorString(), QJsonParseError().errorString());
    PlottedLog log(OneContactLog(home, fields), countries, miles);

    const std::string json = GeoJsonText(log.map, log.Contacts());
    QVERIFY(IsUtf8(json));
    const QList<Described> features = GeoJsonContacts(json);
    // Exactly one described feature, or none when the row expects none, after which there is
    // nothing more to check.
    QCOMPARE(features.size(), geometry.isEmpty() ? 0 : 1);
    if (geometry.isEmpty())
        return;
    QCOMPARE(features[0].Geometry, geometry);
    QCOMPARE(features[0].Properties, expected);
    // The keys are also checked for order, not only for values.
    QCOMPARE(features[0].Keys, InWriteOrder(expected));

    // The KML of the same plot must describe the same contact with the same keys in the same
    // order.
    const std::string kml = KmlText(log.map, "log.adi", log.Contacts());
    QVERIFY(IsUtf8(kml));
    QString kmlError;
    const QList<Described> placemarks = KmlContacts(kml, kmlError);
    QCOMPARE(kmlError, QString());
    QCOMPARE(placemarks.size(), 1);
    QCOMPARE(placemarks[0].Geometry, geometry);
    QCOMPARE(placemarks[0].Properties, AsKmlText(expected));
    QCOMPARE(placemarks[0].Keys, InWriteOrder(expected));
}

// The counts differ because the country table places the one contact that has no grid square,
// giving 4 described instead of 3.
void TestContactProperties::drawingUnchanged_data() {
    QTest::addColumn<QString>("log");
    QTest::addColumn<bool>("countries");
    QTest::addColumn<int>("described");

    QTest::newRow("lines") << TESSERIN_SOURCE_DIR "/tests/data/export/w1aw.adi" << false << 3;
    QTest::newRow("lines, countries, every contact")
        << TESSERIN_SOURCE_DIR "/tests/data/export/w1aw.adi" << true << 4;
    QTest::newRow("markers only") << kData + "/no_my_gridsquare.adi" << true << 2;
}

// Checks that adding contacts only appends properties and ExtendedData, leaving the drawing's own
// output byte for byte.
void TestContactProperties::drawingUnchanged() {
    QFETCH(QString, log);
    QFETCH(bool, countries);
    QFETCH(int, described);
    const QByteArray countryText = countries ? ReadBytes(kData + "/cty_small.csv") : QByteArray();
    const PlottedLog plotted(ReadBytes(log), countryText);

    // Each feature's properties are the ones it had, the contact's appended after them.
    const QStringList before = QString::fromStdString(GeoJsonText(plotted.map)).split('\n');
    const std::string json = GeoJsonText(plotted.map, plotted.Contacts());
    const QStringList after = QString::fromStdString(json).split('\n');
    // Descriptions go inside existing lines, so the number of lines stays the same.
    QCOMPARE(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        // Lines without "}}" carry no feature's properties and must not change at all.
        const qsizetype end = before[i].lastIndexOf("}}"); // of the properties and the feature
        if (end < 0) {
            QCOMPARE(after[i], before[i]);
            continue;
        }
        // Everything before the closing braces and everything from them on must be unchanged.
        QVERIFY2(after[i].startsWith(before[i].left(end)) && after[i].endsWith(before[i].mid(end)),
                 qPrintable(after[i]));
        // The inserted text sits at end and is as long as the two lines differ; for a line ending
        // "\"stroke-width\":1}}," it would be ",\"call\":...".
        const QString added = after[i].mid(end, after[i].size() - before[i].size());
        // Anything added must open with the call, the first contact key.
        QVERIFY2(added.isEmpty() || added.startsWith(",\"call\":"), qPrintable(after[i]));
    }
    QCOMPARE(GeoJsonContacts(json).size(), described);

    const QString kmlBefore = QString::fromStdString(KmlText(plotted.map, "log.adi"));
    const QString kmlAfter =
        QString::fromStdString(KmlText(plotted.map, "log.adi", plotted.Contacts()));
    // Each described contact adds exactly one ExtendedData block.
    QCOMPARE(kmlAfter.count("<ExtendedData>"), described);
    // Removing the blocks must give back exactly the KML written without contacts.
    QCOMPARE(QString(kmlAfter).remove(kExtendedData), kmlBefore);
}

// The same contacts in ADI and ADX must give identical GeoJSON and KML.
void TestContactProperties::adiAndAdxDescribeAlike() {
    const QByteArray countries = ReadBytes(kData + "/cty_small.csv");
    PlottedLog adi(ReadBytes(kData + "/twin.adi"), countries);
    PlottedLog adx(ReadBytes(kData + "/twin.adx"), countries);
    // Guards against both logs reading as empty, which would make the comparisons below pass
    // trivially.
    QCOMPARE(adx.plotter.Contacts().Size(), std::size_t(4));
    const std::string json = GeoJsonText(adi.map, adi.Contacts());
    QCOMPARE(GeoJsonContacts(json).size(), 4);
    QCOMPARE(GeoJsonText(adx.map, adx.Contacts()), json);
    QCOMPARE(KmlText(adx.map, "twin", adx.Contacts()), KmlText(adi.map, "twin", adi.Contacts()));
}

QTEST_MAIN(TestContactProperties)
#include "tst_contactproperties.moc"
