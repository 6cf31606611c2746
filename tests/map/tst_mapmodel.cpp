/*
 * Checks MapModel and MapMessage. MapModel keeps map lines and markers in stacked layers, along
 * with a view, a legend, per-layer masks and pending zoom-level requests. MapMessage turns the
 * model into a JSON array of ops for a map page. FromChanges encodes only what TakeChanges
 * returned since the last take, merged and pruned. Replay encodes the whole current model for a
 * page that starts afresh, opening with an init op. Helpers parse the JSON and decode the base64
 * float32 coordinates and bitsets the ops carry.
 */
#include "map/Base64.h"
#include "map/MapMessage.h"
#include "map/MapModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace {

// An unparsable message logs the error and its first 200 bytes and yields an empty array. The
// comparisons that follow then fail instead of the test stopping here.
QJsonArray Ops(const std::string& message) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(message), &error);
    if (error.error != QJsonParseError::NoError)
        qWarning() << error.errorString() << QByteArray::fromStdString(message).left(200);
    return doc.array();
}

QStringList OpNames(const QJsonArray& ops) {
    QStringList names;
    for (const QJsonValue& op : ops)
        names << op.toObject().value("op").toString();
    return names;
}

// The float32 values an op carries in "coords32", read as little-endian bytes.
QList<float> Coords32(const QJsonObject& op) {
    // With AbortOnBase64DecodingErrors, invalid base64 decodes to nothing. Only whole four-byte
    // groups are read, as latitude then longitude for each point.
    const QByteArray bytes = QByteArray::fromBase64(op["coords32"].toString().toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    QList<float> values;
    for (qsizetype at = 0; at + 4 <= bytes.size(); at += 4)
        values << qFromLittleEndian<float>(bytes.constData() + at);
    return values;
}

// The indices whose bits are set in an op's base64 bitset field, or {} when it has none.
QList<int> SetBits(const QJsonObject& op, const char* field) {
    // Bit i is bit i % 8 of byte i / 8, least significant first. A missing field reads as an empty
    // string and gives no bits.
    const QByteArray bits = QByteArray::fromBase64(op[field].toString().toLatin1());
    QList<int> set;
    for (int i = 0; i < bits.size() * 8; ++i) {
        if ((static_cast<unsigned char>(bits[i / 8]) >> (i % 8)) & 1)
            set << i;
    }
    return set;
}

// A contacts layer of `count` lines and markers, the element i showing contact row i, then
// a line and a marker of no contact.
void AddRows(MapModel& model, int count) {
    // Element i lies at longitude i, so a box's east edge shows the last shown row. The extra
    // unrowed pair ends at longitude 2 and sits at index count in each collection.
    for (int i = 0; i < count; ++i) {
        model.AddPolyline({0, 0}, {1, double(i)}).Row = i;
        model.AddMarker(1, i).Row = i;
    }
    model.AddPolyline({0, 0}, {2, 2});
    model.AddMarker(2, 2);
}

} // namespace

class TestMapModel : public QObject {
    Q_OBJECT
private slots:
    void batchesNotifyOnceAtTheOutermostEnd();
    void additionsMergeIntoOneRange();
    void clearDropsEarlierAdditionsFromTheMessage();
    void layersKeepTheirOwnElements();
    void additionOrderRunsAcrossLayers();
    void opsNameTheirLayer_data();
    void opsNameTheirLayer();
    void messageCarriesColoursAndTitlesAsData();
    void approximatePlacesAreMarkedOnlyWhereThere_data();
    void approximatePlacesAreMarkedOnlyWhereThere();
    void hollowMarkersAreOneBitEach_data();
    void hollowMarkersAreOneBitEach();
    void base64_data();
    void base64();
    void cssColor_data();
    void cssColor();
    void boundsOf_data();
    void boundsOf();
    void drawnBoundsHoldEveryLine_data();
    void drawnBoundsHoldEveryLine();
    void maskHidesRowsByBit_data();
    void maskHidesRowsByBit();
    void onlyTheNewestMaskIsSent();
    void laterElementsShowAndAClearShowsItsKind();
    void replaySendsTheMaskAfterTheElements();
    void zoomRequestIsAnsweredAtMostOnce();
    void serviceChangeDropsUnansweredZoomRequests();
    void replayHoldsTheWholeModel();
    void unusableValuesAreRefused_data();
    void unusableValuesAreRefused();
    void viewChangesComeDownToWhereTheyEnd_data();
    void viewChangesComeDownToWhereTheyEnd();
    void autoZoomSendsOneViewAndOneZoomRequest();
};

// Only the EndUpdate that brings the depth back to zero emits changed, once for everything in the
// nested batch.
void TestMapModel::batchesNotifyOnceAtTheOutermostEnd() {
    MapModel model;
    QSignalSpy changed(&model, &MapModel::changed);
    model.BeginUpdate();
    model.BeginUpdate();
    model.AddMarker(1, 2, "a");
    model.EndUpdate();
    QCOMPARE(changed.count(), 0);
    model.AddPolyline({0, 0}, {1, 1});
    model.EndUpdate();
    QCOMPARE(changed.count(), 1);
    model.EndUpdate(); // unbalanced: ignored
    QCOMPARE(model.UpdateDepth(), 0);
}

void TestMapModel::additionsMergeIntoOneRange() {
    MapModel model;
    for (int i = 0; i < 1000; ++i) {
        model.BeginUpdate();
        MapPolyline& line = model.AddPolyline({0, 0}, {double(i) / 100, 1});
        line.StrokeColor = 0x808000;
        model.AddMarker(double(i) / 100, 1, "K1ABC | 20M | 1 km");
        model.EndUpdate();
    }
    model.SetCenterCoordinate(1, 2);
    model.AddMarker(0, 0, "after the view change");
    // Contacts alternate lines and markers; each collection still gets one range.
    const std::vector<MapChange> changes = model.TakeChanges();
    // The marker added after the centre change still joins the marker range. That gives 1000 lines
    // and 1001 markers beside one centre change.
    QCOMPARE(changes.size(), std::size_t(3));
    QCOMPARE(changes[0].Count, 1000u);
    QCOMPARE(changes[1].Count, 1001u);
    const QJsonArray ops = Ops(MapMessage::FromChanges(model, changes));
    QCOMPARE(OpNames(ops), QStringList({"addLines", "addMarkers", "center"}));
    QCOMPARE(ops[0]["layer"].toString(), "contacts");
    // Two points per line and two floats per point: 1000 × 2 × 2 = 4000 values.
    QCOMPARE(Coords32(ops[0].toObject()).size(), 4000);
    QCOMPARE(ops[1].toObject()["titles"].toArray().size(), 1001);
    QVERIFY(model.TakeChanges().empty());
}

void TestMapModel::clearDropsEarlierAdditionsFromTheMessage() {
    MapModel model;
    for (int i = 0; i < 5; ++i)
        model.AddMarker(i, i, "old");
    model.AddMarker(8, 8, "home", MapLayer::Home);
    // Clearing a layer drops its pending additions, so the five old markers never reach the
    // message.
    model.ClearMarkers(MapLayer::Contacts);
    model.AddMarker(9, 9, "new");
    const QJsonArray ops = Ops(MapMessage::FromChanges(model, model.TakeChanges()));
    // A clear of one layer keeps what was added to another.
    QCOMPARE(OpNames(ops), QStringList({"addMarkers", "clearMarkers", "addMarkers"}));
    QCOMPARE(ops[0].toObject()["titles"].toArray(), QJsonArray({"home"}));
    QCOMPARE(ops[2].toObject()["titles"].toArray(), QJsonArray({"new"}));

    // Clearing without a layer clears them all.
    model.ClearMarkers();
    // A clear without a layer sends one clearMarkers per layer, kMapLayerCount in all.
    QCOMPARE(OpNames(Ops(MapMessage::FromChanges(model, model.TakeChanges()))),
             QStringList(kMapLayerCount, "clearMarkers"));
    QVERIFY(model.Markers().empty());
}

void TestMapModel::layersKeepTheirOwnElements() {
    MapModel model;
    model.AddPolyline({1, 1}, {2, 2});
    model.AddPolyline({{10, 10}, {20, 20}, {30, 30}}, MapLayer::Dx);
    model.AddMarker(5, 5, "home", MapLayer::Home);
    model.AddMarker(3, 3, "K1ABC");
    model.AddPolyline({4, 4}, {6, 6});
    QCOMPARE(model.Polylines(MapLayer::Contacts).size(), std::size_t(2));
    QCOMPARE(model.Polylines(MapLayer::Dx).size(), std::size_t(1));
    QVERIFY(model.Polylines(MapLayer::Home).empty());
    QCOMPARE(model.Markers(MapLayer::Home).at(0).Title, "home");
    // Each line finds its points in its own layer.
    const MapPolyline& dx = model.Polylines(MapLayer::Dx).at(0);
    QCOMPARE(dx.Layer, MapLayer::Dx);
    // The Dx line's third point is at latitude 30, and the second Contacts line starts at 4; each
    // point is found through the line's own layer.
    QCOMPARE(model.PolylinePoint(dx, 2).Lat, 30.0);
    QCOMPARE(model.PolylinePoint(model.Polylines(MapLayer::Contacts).at(1), 0).Lat, 4.0);

    // Everything together, bottom layer first.
    QStringList all;
    for (const MapPolyline& line : model.Polylines())
        all << QString::number(model.PolylinePoint(line, 0).Lat);
    for (const MapMarker& marker : model.Markers())
        all << QString::fromStdString(marker.Title);
    QCOMPARE(all, QStringList({"1", "4", "10", "K1ABC", "home"}));
    QCOMPARE(model.Polylines().size(), std::size_t(3));
    QCOMPARE(model.Polylines()[2].PointCount, 3u);
    // The all-layer view is bounds-checked: with two markers, at(2) throws std::out_of_range.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, model.Markers().at(2));

    // Clearing one layer leaves the others.
    model.ClearPolylines(MapLayer::Contacts);
    QVERIFY(model.Polylines(MapLayer::Contacts).empty());
    QCOMPARE(model.Polylines().size(), std::size_t(1));
    // The reference to the Dx line still reads its points after the Contacts lines are cleared.
    QCOMPARE(model.PolylinePoint(dx, 1).Lat, 20.0);
    QCOMPARE(model.Markers().size(), std::size_t(2));
    MapBounds bounds{};
    QVERIFY(model.DrawnBounds(bounds));
    QCOMPARE(bounds.NorthEast.Lat, 30.0); // every layer counts
    // The north edge comes from the Dx line at 30 and the south edge from the K1ABC marker at 3.
    QCOMPARE(bounds.SouthWest.Lat, 3.0);
    model.ClearPolylines();
    model.ClearMarkers();
    QVERIFY(model.Polylines().empty() && model.Markers().empty());
    // With nothing drawn there is no box, and DrawnBounds returns false.
    QVERIFY(!model.DrawnBounds(bounds));
}

// Sequence is one counter shared by every layer and both kinds of element, counting additions from
// 0 in the order they were made.
void TestMapModel::additionOrderRunsAcrossLayers() {
    MapModel model;
    model.AddMarker(0, 0, {}, MapLayer::Home);
    model.AddPolyline({0, 0}, {1, 1});
    model.AddMarker(1, 1, "K1ABC");
    model.AddPolyline({0, 0}, {2, 2}, MapLayer::Dx);
    model.AddMarker(2, 2, "dx", MapLayer::Dx);
    model.AddMarker(3, 3, "G4ABC");
    QCOMPARE(model.Markers(MapLayer::Home)[0].Sequence, 0u);
    QCOMPARE(model.Polylines(MapLayer::Contacts)[0].Sequence, 1u);
    QCOMPARE(model.Markers(MapLayer::Contacts)[0].Sequence, 2u);
    QCOMPARE(model.Polylines(MapLayer::Dx)[0].Sequence, 3u);
    QCOMPARE(model.Markers(MapLayer::Dx)[0].Sequence, 4u);
    QCOMPARE(model.Markers(MapLayer::Contacts)[1].Sequence, 5u);
}

void TestMapModel::opsNameTheirLayer_data() {
    QTest::addColumn<int>("layer");
    QTest::addColumn<QString>("id");
    QTest::newRow("contacts") << int(MapLayer::Contacts) << "contacts";
    QTest::newRow("dx") << int(MapLayer::Dx) << "dx";
    QTest::newRow("home") << int(MapLayer::Home) << "home";
}

void TestMapModel::opsNameTheirLayer() {
    QFETCH(int, layer);
    QFETCH(QString, id);
    const auto on = static_cast<MapLayer>(layer);
    QCOMPARE(QString(MapLayerId(on)), id);
    MapModel model;
    model.AddPolyline({0, 0}, {1, 1}, on);
    model.AddMarker(1, 1, "a", on);
    model.AddPolyline({0, 0}, {2, 2}, on);
    model.AddMarker(2, 2, "b", on);
    // The clears cancel the additions made earlier in the same layer. Only the two clears and the
    // marker added after them are sent.
    model.ClearPolylines(on);
    model.ClearMarkers(on);
    model.AddMarker(3, 3, "c", on);
    const QJsonArray ops = Ops(MapMessage::FromChanges(model, model.TakeChanges()));
    QCOMPARE(OpNames(ops), QStringList({"clearLines", "clearMarkers", "addMarkers"}));
    for (const QJsonValue& op : ops)
        QCOMPARE(op["layer"].toString(), id);

    model.AddPolyline({0, 0}, {4, 4}, on);
    // Replay opens with an init op listing every id in kMapLayerIds order. The other layers are
    // empty, so the next two ops are this layer's lines and its markers, which hold only c.
    const QJsonArray replay = Ops(MapMessage::Replay(model, "Leaflet"));
    QJsonArray layers;
    for (const char* known : kMapLayerIds)
        layers << known;
    QCOMPARE(replay[0]["layers"].toArray(), layers);
    QCOMPARE(OpNames(replay).mid(0, 3), QStringList({"init", "addLines", "addMarkers"}));
    QCOMPARE(replay[1]["layer"].toString(), id);
    QCOMPARE(replay[2]["layer"].toString(), id);
    QCOMPARE(replay[2]["titles"].toArray(), QJsonArray({"c"}));
}

void TestMapModel::messageCarriesColoursAndTitlesAsData() {
    MapModel model;
    MapPolyline& teal = model.AddPolyline({41.7291547, -72.708338}, {42.5, -71.0});
    teal.StrokeColor = 0x808000;
    MapPolyline& red = model.AddPolyline({0, 0}, {1, 1});
    red.StrokeColor = 0x0000FF;
    red.StrokeWidth = 3;
    const std::string hostile = "<img src=x onerror=alert(1)> \"quoted\" \\ </script>\n";
    model.AddMarker(42.5, -71.0, hostile);
    const QJsonArray ops = Ops(MapMessage::FromChanges(model, model.TakeChanges()));
    QCOMPARE(OpNames(ops), QStringList({"addLines", "addMarkers"}));
    const QJsonObject lines = ops[0].toObject();
    // Coordinates travel as base64 float32 in coords32, not as a JSON coords list.
    QVERIFY(!lines.contains("coords"));
    QCOMPARE(Coords32(lines), QList<float>({41.7291547f, -72.708338f, 42.5f, -71.0f, 0, 0, 1, 1}));
    QCOMPARE(Coords32(ops[1].toObject()), QList<float>({42.5f, -71.0f}));
    QVERIFY(!lines.contains("counts"));
    // StrokeColor is BGR, so 0x808000 becomes #008080 and 0x0000FF becomes #ff0000. Each distinct
    // colour and width pair gets one palette entry, and style gives each line's entry index, 0
    // then 1. An unset width reads as 1.
    QCOMPARE(lines["palette"].toArray(),
             QJsonArray({QJsonArray({"#008080", 1}), QJsonArray({"#ff0000", 3})}));
    QCOMPARE(lines["style"].toArray(), QJsonArray({0, 1}));
    // The title travels as a JSON string and parses back to the very same text.
    QCOMPARE(ops[1].toObject()["titles"].toArray()[0].toString(), QString::fromStdString(hostile));
}

void TestMapModel::approximatePlacesAreMarkedOnlyWhereThere_data() {
    QTest::addColumn<bool>("approximate");
    QTest::addColumn<QString>("message");
    // Pinned to the byte: a page that knows nothing of approximate places reads an exact log's
    // message as it always has.
    QTest::newRow("exact") << false
                           << R"([{"op":"addLines","layer":"contacts",)"
                              R"("coords32":"AAAAAAAAAAAAAIA/AAAAQAAAAAAAAAAAAABAQAAAgEA=",)"
                              R"("palette":[["#808080",1]],"style":[0,0]},)"
                              R"({"op":"addMarkers","layer":"contacts",)"
                              R"("coords32":"AACAPwAAAEAAAEBAAACAQA==","titles":["K1ABC","G4ABC"]},)"
                              R"({"op":"legend","entries":[{"label":"20M","color":"#008080","count":2},)"
                              R"({"label":"Approximate","color":"#808080","count":1}]}])";
    // A dashed line gets its own palette entry beside the solid one of the same colour.
    QTest::newRow("approximate")
        << true
        << R"([{"op":"addLines","layer":"contacts",)"
           R"("coords32":"AAAAAAAAAAAAAIA/AAAAQAAAAAAAAAAAAABAQAAAgEA=",)"
           R"("palette":[["#808080",1,true],["#808080",1]],"style":[0,1]},)"
           R"({"op":"addMarkers","layer":"contacts",)"
           R"("coords32":"AACAPwAAAEAAAEBAAACAQA==","titles":["K1ABC","G4ABC"],"hollow":"AQ=="},)"
           R"({"op":"legend","entries":[{"label":"20M","color":"#008080","count":2},)"
           R"({"label":"Approximate","color":"#808080","count":1,"dashed":true}]}])";
}

// When approximate is set, only the first line is dashed and only the first marker is hollow. The
// legend's second entry carries the flag as well.
void TestMapModel::approximatePlacesAreMarkedOnlyWhereThere() {
    QFETCH(bool, approximate);
    QFETCH(QString, message);
    MapModel model;
    MapPolyline& first = model.AddPolyline({0, 0}, {1, 2});
    first.StrokeColor = 0x808080;
    first.Dashed = approximate;
    model.AddPolyline({0, 0}, {3, 4}).StrokeColor = 0x808080;
    model.AddMarker(1, 2, "K1ABC").Hollow = approximate;
    model.AddMarker(3, 4, "G4ABC");
    model.SetLegend({{"20M", 0x808000, 2}, {"Approximate", 0x808080, 1, approximate}});
    const std::string sent = MapMessage::FromChanges(model, model.TakeChanges());
    QCOMPARE(QString::fromStdString(sent), message);
    // A page that starts afresh is sent the same ops.
    const QString replay = QString::fromStdString(MapMessage::Replay(model, "Leaflet"));
    // A replay holds the same ops inside a larger array, so the message without its outer brackets
    // must appear within it.
    QVERIFY2(replay.contains(message.mid(1, message.size() - 2)), qPrintable(replay));
}

void TestMapModel::hollowMarkersAreOneBitEach_data() {
    QTest::addColumn<int>("sentBefore");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("hollow");
    QTest::newRow("none of five") << 0 << 5 << QList<int>();
    QTest::newRow("the first and the last of nine") << 0 << 9 << QList<int>({0, 8});
    QTest::newRow("every one of sixteen")
        << 0 << 16 << QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    // The bits count from the op's first marker, not the layer's.
    QTest::newRow("after hollow markers sent earlier") << 3 << 10 << QList<int>({1, 7, 9});
    QTest::newRow("none after hollow markers sent earlier") << 3 << 4 << QList<int>();
}

void TestMapModel::hollowMarkersAreOneBitEach() {
    QFETCH(int, sentBefore);
    QFETCH(int, count);
    QFETCH(QList<int>, hollow);
    MapModel model;
    for (int i = 0; i < sentBefore; ++i)
        model.AddMarker(i, i).Hollow = true;
    // The earlier hollow markers are taken before the rest are added, so the op holds only the
    // later ones.
    model.TakeChanges();
    for (int i = 0; i < count; ++i)
        model.AddMarker(i, i).Hollow = hollow.contains(i);
    const QJsonArray ops = Ops(MapMessage::FromChanges(model, model.TakeChanges()));
    QCOMPARE(OpNames(ops), QStringList({"addMarkers"}));
    const QJsonObject op = ops[0].toObject();
    // The hollow field appears only when some marker in this op is hollow.
    QCOMPARE(op.contains("hollow"), !hollow.isEmpty());
    if (hollow.isEmpty())
        return;
    const auto decoded = QByteArray::fromBase64Encoding(op["hollow"].toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    QVERIFY(decoded);
    const QByteArray& bits = decoded.decoded;
    // One bit per marker in the op, rounded up to whole bytes even past the last hollow one: 10
    // markers need 2 bytes.
    QCOMPARE(bits.size(), (count + 7) / 8);
    QList<int> set;
    for (int i = 0; i < bits.size() * 8; ++i) {
        if ((static_cast<unsigned char>(bits[i / 8]) >> (i % 8)) & 1)
            set << i;
    }
    QCOMPARE(set, hollow);
}

void TestMapModel::base64_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte, two pads") << QByteArray("f");
    QTest::newRow("two bytes, one pad") << QByteArray("fo");
    QTest::newRow("whole groups") << QByteArray("foobar");
    QTest::newRow("every byte value") << [] {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all += char(b);
        return all;
    }();
}

void TestMapModel::base64() {
    QFETCH(QByteArray, bytes);
    // AppendBase64 appends to what the string already holds. The result must match Qt's padded
    // encoding for every byte value.
    std::string text = "kept";
    AppendBase64(text, reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
    QCOMPARE(QByteArray::fromStdString(text), "kept" + bytes.toBase64());
}

void TestMapModel::cssColor_data() {
    QTest::addColumn<uint>("bgr");
    QTest::addColumn<QString>("css");
    QTest::newRow("teal") << 0x808000u << "#008080";
    QTest::newRow("red") << 0x0000FFu << "#ff0000";
    QTest::newRow("blue") << 0xFF0000u << "#0000ff";
    QTest::newRow("black") << 0u << "#000000";
    QTest::newRow("olive") << 0x008080u << "#808000";
}

// The colour is stored as 0xBBGGRR and written as lower-case #rrggbb. 0x808000 has blue 0x80,
// green 0x80 and red 0, giving #008080.
void TestMapModel::cssColor() {
    QFETCH(uint, bgr);
    QFETCH(QString, css);
    QCOMPARE(QString::fromStdString(CssColor(bgr)), css);
}

// Latitudes take the larger and the smaller of the two, and longitudes span the shorter way round.
// 170 and -170 are 20 degrees apart across the 180th meridian, against 340 the other way, so west
// is 170 and east -170. -90 and 89 are 179 degrees apart directly, against 181 across, so they
// stay in order.
void TestMapModel::boundsOf_data() {
    QTest::addColumn<double>("lon1");
    QTest::addColumn<double>("lon2");
    QTest::addColumn<double>("west");
    QTest::addColumn<double>("east");
    QTest::newRow("ordinary") << -72.7 << -71.0 << -72.7 << -71.0;
    QTest::newRow("reversed") << 13.0 << -72.0 << -72.0 << 13.0;
    QTest::newRow("across the 180th meridian") << 170.0 << -170.0 << 170.0 << -170.0;
    QTest::newRow("just under half the world") << -90.0 << 89.0 << -90.0 << 89.0;
    QTest::newRow("same point") << 5.0 << 5.0 << 5.0 << 5.0;
}

void TestMapModel::boundsOf() {
    QFETCH(double, lon1);
    QFETCH(double, lon2);
    QFETCH(double, west);
    QFETCH(double, east);
    const MapBounds b = MapModel::BoundsOf({{10, lon1}, {-20, lon2}});
    QCOMPARE(b.NorthEast.Lat, 10.0);
    QCOMPARE(b.SouthWest.Lat, -20.0);
    QCOMPARE(b.SouthWest.Lon, west);
    QCOMPARE(b.NorthEast.Lon, east);
}

void TestMapModel::drawnBoundsHoldEveryLine_data() {
    QTest::addColumn<QList<double>>("lines"); // longitudes, two per line
    QTest::addColumn<QList<double>>("markers");
    QTest::addColumn<double>("west");
    QTest::addColumn<double>("east");
    QTest::newRow("nearby contact")
        << QList<double>{-72.7, -71.0} << QList<double>{-71.0} << -72.7 << -71.0;
    // New England to Japan is drawn across the Pacific, so the box runs from Japan eastwards
    // to London, not from New England eastwards to Japan as the ends alone would give.
    QTest::newRow("lines both ways from home")
        << QList<double>{-72.7, 139.0, -72.7, 0.0} << QList<double>{139.0, 0.0} << 139.0 << 0.0;
    QTest::newRow("line across the 180th meridian")
        << QList<double>{170.0, -170.0} << QList<double>{} << 170.0 << -170.0;
    QTest::newRow("marker beyond a line")
        << QList<double>{-10.0, 10.0} << QList<double>{100.0} << -10.0 << 100.0;
    // Three lines of 120 degrees each cover every longitude, so the box spans the whole world.
    QTest::newRow("lines round the world") << QList<double>{0.0, 120.0, 120.0, -120.0, -120.0, 0.0}
                                           << QList<double>{} << -180.0 << 180.0;
    QTest::newRow("one marker") << QList<double>{} << QList<double>{5.0} << 5.0 << 5.0;
}

void TestMapModel::drawnBoundsHoldEveryLine() {
    QFETCH(QList<double>, lines);
    QFETCH(QList<double>, markers);
    QFETCH(double, west);
    QFETCH(double, east);
    MapModel model;
    MapBounds b{};
    QVERIFY(!model.DrawnBounds(b));
    for (int i = 0; i + 1 < lines.size(); i += 2)
        model.AddPolyline({10, lines[i]}, {-20, lines[i + 1]});
    for (double lon : markers)
        model.AddMarker(30, lon);
    QVERIFY(model.DrawnBounds(b));
    QCOMPARE(b.SouthWest.Lon, west);
    QCOMPARE(b.NorthEast.Lon, east);
    // Lines run from latitude 10 to -20 and markers sit at 30. North is 30 when there are markers
    // and 10 otherwise; south is -20 when there are lines and 30 otherwise.
    QCOMPARE(b.NorthEast.Lat, markers.isEmpty() ? 10.0 : 30.0);
    QCOMPARE(b.SouthWest.Lat, lines.isEmpty() ? 30.0 : -20.0);
}

void TestMapModel::maskHidesRowsByBit_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("shownEvery"); // row r shows when r % shownEvery == 0
    QTest::addColumn<QList<int>>("hidden");
    QTest::newRow("every row shown") << 5 << 1 << QList<int>();
    QTest::newRow("every other row") << 10 << 2 << QList<int>({1, 3, 5, 7, 9});
    // Twenty rows shown every third keep 0, 3 and so on up to 18, and hide the rest.
    QTest::newRow("every third of twenty") << 20 << 3 << QList<int>({1, 2, 4, 5, 7, 8, 10, 11, 13, 14, 16, 17, 19});
    // Home and DX elements show no contact: no filter hides them.
    QTest::newRow("no row shown") << 3 << 1000 << QList<int>({1, 2});
}

void TestMapModel::maskHidesRowsByBit() {
    QFETCH(int, count);
    QFETCH(int, shownEvery);
    QFETCH(QList<int>, hidden);
    MapModel model;
    AddRows(model, count);
    model.TakeChanges();
    // ShowRows sets Hidden on each element of the layer whose Row the predicate refuses. Elements
    // with no Row stay shown.
    model.ShowRows(MapLayer::Contacts, [&](std::uint32_t row) { return row % shownEvery == 0; });
    const QJsonArray ops = Ops(MapMessage::FromChanges(model, model.TakeChanges()));
    QCOMPARE(OpNames(ops), QStringList({"mask"}));
    const QJsonObject op = ops[0].toObject();
    QCOMPARE(op["layer"].toString(), QString("contacts"));
    QCOMPARE(op.contains("lines"), !hidden.isEmpty());
    QCOMPARE(op.contains("markers"), !hidden.isEmpty());
    QCOMPARE(SetBits(op, "lines"), hidden);
    QCOMPARE(SetBits(op, "markers"), hidden);
    // Only up to the last hidden element: what follows it shows anyway.
    const int bytes = QByteArray::fromBase64(op["lines"].toString().toLatin1()).size();
    // Every other row of 10 hides up to index 9, so 9 / 8 + 1 = 2 bytes. With nothing hidden the
    // field is absent and decodes to no bytes.
    QCOMPARE(bytes, hidden.isEmpty() ? 0 : hidden.back() / 8 + 1);
    for (int i = 0; i <= count; ++i) {
        QCOMPARE(model.Polylines(MapLayer::Contacts)[i].Hidden, hidden.contains(i));
        QCOMPARE(model.Markers(MapLayer::Contacts)[i].Hidden, hidden.contains(i));
    }
    // The drawn box holds what is shown.
    MapBounds b{};
    QVERIFY(model.DrawnBounds(b));
    // Hidden elements leave the box. The last shown row r lies at longitude r, for example 19 / 3
    // * 3 = 18 for twenty rows every third. The unrowed pair at 2 always shows, hence the max.
    const int lastShown = shownEvery > count ? 2 : (count - 1) / shownEvery * shownEvery;
    QCOMPARE(b.NorthEast.Lon, double(std::max(lastShown, 2)));
}

void TestMapModel::onlyTheNewestMaskIsSent() {
    MapModel model;
    model.BeginUpdate();
    AddRows(model, 8);
    model.ShowRows(MapLayer::Contacts, [](std::uint32_t) { return false; });
    model.ShowRows(MapLayer::Dx, [](std::uint32_t) { return false; });
    model.ShowRows(MapLayer::Contacts, [](std::uint32_t row) { return row != 3; });
    model.EndUpdate();
    // Within one batch only each layer's newest mask is sent, ordered by when each was last set,
    // so Dx comes before the final Contacts mask. Dx gets a mask op though it holds no elements.
    const QJsonArray ops = Ops(MapMessage::FromChanges(model, model.TakeChanges()));
    QCOMPARE(OpNames(ops), QStringList({"addLines", "addMarkers", "mask", "mask"}));
    QCOMPARE(ops[2].toObject()["layer"].toString(), QString("dx"));
    QCOMPARE(ops[3].toObject()["layer"].toString(), QString("contacts"));
    QCOMPARE(SetBits(ops[3].toObject(), "lines"), QList<int>({3}));
    QCOMPARE(SetBits(ops[3].toObject(), "markers"), QList<int>({3}));
}

void TestMapModel::laterElementsShowAndAClearShowsItsKind() {
    MapModel model;
    AddRows(model, 4);
    model.TakeChanges();
    model.ShowRows(MapLayer::Contacts, [](std::uint32_t) { return false; });
    model.AddPolyline({0, 0}, {3, 3}).Row = 7;
    model.AddMarker(3, 3).Row = 7;
    QVERIFY(!model.Polylines(MapLayer::Contacts).back().Hidden);
    QVERIFY(!model.Markers(MapLayer::Contacts).back().Hidden);
    // The mask covers only what the page held when it was set: the additions come after it.
    QJsonArray ops = Ops(MapMessage::FromChanges(model, model.TakeChanges()));
    QCOMPARE(OpNames(ops), QStringList({"mask", "addLines", "addMarkers"}));
    QCOMPARE(SetBits(ops[0].toObject(), "lines"), QList<int>({0, 1, 2, 3}));

    // Clearing the lines leaves the marker mask, and a line added afterwards shows. A replay's
    // mask therefore has no lines field, only the four hidden markers.
    model.ClearPolylines(MapLayer::Contacts);
    model.AddPolyline({0, 0}, {3, 3}).Row = 1;
    QVERIFY(!model.Polylines(MapLayer::Contacts).back().Hidden);
    QVERIFY(model.Markers(MapLayer::Contacts).front().Hidden);
    ops = Ops(MapMessage::Replay(model, "Leaflet"));
    const QStringList names = OpNames(ops);
    const QJsonObject mask = ops[names.indexOf("mask")].toObject();
    QVERIFY(!mask.contains("lines"));
    QCOMPARE(SetBits(mask, "markers"), QList<int>({0, 1, 2, 3}));
}

void TestMapModel::replaySendsTheMaskAfterTheElements() {
    MapModel model;
    AddRows(model, 6);
    model.AddMarker(5, 5, "home", MapLayer::Home);
    // With nothing hidden, a replay carries no mask.
    QCOMPARE(OpNames(Ops(MapMessage::Replay(model, "Leaflet"))).count("mask"), 0);
    model.ShowRows(MapLayer::Contacts, [](std::uint32_t row) { return row < 2; });
    // Taking the changes does not forget the mask. The replay rebuilds it from the model, right
    // after the Contacts elements and before the Home markers, and ends with center and zoom.
    model.TakeChanges();
    const QStringList names = OpNames(Ops(MapMessage::Replay(model, "Leaflet")));
    QCOMPARE(names, QStringList({"init", "addLines", "addMarkers", "mask", "addMarkers", "center",
                                 "zoom"}));
}

void TestMapModel::zoomRequestIsAnsweredAtMostOnce() {
    MapModel model;
    QSignalSpy answered(&model, &MapModel::zoomLevelAnswered);
    // GetZoomLevel returns a request id. The first answer to a pending id emits zoomLevelAnswered,
    // while a repeat or an unknown id is ignored.
    const int id = model.GetZoomLevel();
    model.AnswerZoomLevel(id, 7.0);
    model.AnswerZoomLevel(id, 8.0);
    model.AnswerZoomLevel(id + 100, 9.0);
    QCOMPARE(answered.count(), 1);
    QCOMPARE(answered[0][0].toDouble(), 7.0);
}

void TestMapModel::serviceChangeDropsUnansweredZoomRequests() {
    MapModel model;
    model.SetService(MapService::OpenLayers);
    QSignalSpy answered(&model, &MapModel::zoomLevelAnswered);
    QSignalSpy reloads(&model, &MapModel::serviceChanged);
    // The service change drops the pending request, so its later answer emits nothing. Each real
    // change of service or key emits serviceChanged: the switch and the first key make two, the
    // repeated key none. The zoom level set in between is kept.
    const int id = model.GetZoomLevel();
    model.SetService(MapService::BingMaps);
    model.SetAPIKey("key");
    model.SetAPIKey("key"); // unchanged: no reload
    model.SetZoomLevel(3.0);
    model.AnswerZoomLevel(id, 12.0);
    QCOMPARE(answered.count(), 0);
    QCOMPARE(reloads.count(), 2);
    QCOMPARE(model.ZoomLevel(), 3.0);
}

void TestMapModel::replayHoldsTheWholeModel() {
    MapModel model;
    model.AddMarker(1, 2, {}, MapLayer::Home);
    model.AddPolyline({1, 2}, {3, 4}).StrokeColor = 0xFF00FF;
    model.AddMarker(3, 4, "K1ABC | 160M | 300 km");
    model.AddPolyline({1, 2}, {5, 6}, MapLayer::Dx);
    model.AddMarker(5, 6, "2000 km", MapLayer::Dx);
    model.SetLegend({{"160M", 0xFF00FF, 1}});
    // The box from 170 to -170 crosses the 180th meridian, and the fit op keeps west 170 and east
    // -170.
    model.ZoomToBounds(MapModel::BoundsOf({{1, 170}, {3, -170}}));
    model.SetAPIKey("secret");
    const QJsonArray ops = Ops(MapMessage::Replay(model, "Bing"));
    // Every layer, bottom first, each with its lines and then its markers.
    QCOMPARE(OpNames(ops), QStringList({"init", "addLines", "addMarkers", "addLines", "addMarkers",
                                        "addMarkers", "legend", "fit"}));
    QStringList layers;
    for (int i = 1; i <= 5; ++i)
        layers << ops[i]["layer"].toString();
    QCOMPARE(layers, QStringList({"contacts", "contacts", "dx", "dx", "home"}));
    // init names the service passed to Replay and carries the API key.
    QCOMPARE(ops[0].toObject()["service"].toString(), "Bing");
    QCOMPARE(ops[0].toObject()["key"].toString(), "secret");
    QCOMPARE(ops[7].toObject()["west"].toDouble(), 170.0);
    QCOMPARE(ops[7].toObject()["east"].toDouble(), -170.0);

    // A centre and a zoom set after the fit replace it at the end of the replay.
    model.SetCenterCoordinate(10, 20);
    model.SetZoomLevel(6.5);
    const QJsonArray view = Ops(MapMessage::Replay(model, "Bing"));
    QCOMPARE(OpNames(view).mid(7), QStringList({"center", "zoom"}));
    QCOMPARE(view[8].toObject()["level"].toDouble(), 6.5);
}

void TestMapModel::unusableValuesAreRefused_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<double>("value");
    const QStringList operations = {
        "AddMarker",    "AddPolyline",  "AddPolyline points", "SetCenterCoordinate",
        "ZoomToBounds", "SetZoomLevel", "SetDefaultLatitude", "SetDefaultLongitude"};
    // 1e39 is finite as a double but beyond the largest float, about 3.4e38, so it cannot travel
    // as float32.
    const QList<QPair<const char*, double>> values = {{"NaN", std::nan("")},
                                                      {"infinity", HUGE_VAL},
                                                      {"minus infinity", -HUGE_VAL},
                                                      {"beyond a float", 1e39}};
    for (const QString& operation : operations) {
        for (const auto& [name, value] : values)
            QTest::addRow("%s, %s", qPrintable(operation), name) << operation << value;
    }
}

void TestMapModel::unusableValuesAreRefused() {
    QFETCH(QString, operation);
    QFETCH(double, value);
    MapModel model;
    // The changes are taken first, so the checks below see only what the refused call left.
    model.TakeChanges();
    const std::map<QString, std::function<void()>> calls = {
        {"AddMarker", [&] { model.AddMarker(10, value, "K1ABC"); }},
        {"AddPolyline",
         [&] {
             model.AddPolyline({10, 20}, {value, 30});
         }},
        {"AddPolyline points",
         [&] {
             model.AddPolyline({{10, 20}, {11, 21}, {12, value}});
         }},
        {"SetCenterCoordinate", [&] { model.SetCenterCoordinate(value, 0); }},
        {"ZoomToBounds",
         [&] {
             model.ZoomToBounds({{10, value}, {0, 0}});
         }},
        {"SetZoomLevel", [&] { model.SetZoomLevel(value); }},
        {"SetDefaultLatitude", [&] { model.SetDefaultLatitude(value); }},
        {"SetDefaultLongitude", [&] { model.SetDefaultLongitude(value); }},
    };
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, calls.at(operation)());
    // A refused call leaves no element and no pending change, and keeps the defaults: latitude 45,
    // longitude -100, zoom 2.
    QVERIFY(model.Polylines().empty() && model.Markers().empty());
    QVERIFY(!model.HasPendingChanges());
    QCOMPARE(model.DefaultLatitude(), 45.0);
    QCOMPARE(model.DefaultLongitude(), -100.0);
    QCOMPARE(model.ZoomLevel(), 2.0);
    // The largest float is still a coordinate the page can hold.
    model.AddMarker(10, 3.4e38);
    QCOMPARE(model.Markers().size(), std::size_t(1));
}

void TestMapModel::viewChangesComeDownToWhereTheyEnd_data() {
    // f: fit to the box 1, F: fit to the box 2, c: centre on (1, 2), C: on (3, 4), z: zoom 5,
    // Z: zoom 6.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<QString>("values");
    // Each of fit, centre and zoom keeps only its last value. A fit is dropped once both a later
    // centre and a later zoom replace it. So zf leaves the fit, fz keeps both, fcz loses the fit,
    // and cfC keeps it beside the final centre C.
    QTest::newRow("zoom then fit") << "zf" << QStringList{"fit"} << "f";
    QTest::newRow("fit then zoom") << "fz" << QStringList{"fit", "zoom"} << "fz";
    QTest::newRow("fit, centre, zoom") << "fcz" << QStringList{"center", "zoom"} << "cz";
    QTest::newRow("many fits") << "fFfF" << QStringList{"fit"} << "F";
    QTest::newRow("centres and zooms") << "czCZc" << QStringList{"center", "zoom"} << "cZ";
    QTest::newRow("centre, fit, centre") << "cfC" << QStringList{"fit", "center"} << "fC";
}

void TestMapModel::viewChangesComeDownToWhereTheyEnd() {
    QFETCH(QString, steps);
    QFETCH(QStringList, ops);
    QFETCH(QString, values);
    const std::map<QChar, MapBounds> boxes = {{'f', {{10, 20}, {0, 0}}},
                                              {'F', {{30, 40}, {-5, 170}}}};
    const std::map<QChar, LatLon> centres = {{'c', {1, 2}}, {'C', {3, 4}}};
    const std::map<QChar, double> levels = {{'z', 5}, {'Z', 6}};
    MapModel model;
    model.TakeChanges();
    for (const QChar step : steps) {
        if (boxes.count(step))
            model.ZoomToBounds(boxes.at(step));
        else if (centres.count(step))
            model.SetCenterCoordinate(centres.at(step).Lat, centres.at(step).Lon);
        else
            model.SetZoomLevel(levels.at(step));
    }
    const QJsonArray message = Ops(MapMessage::FromChanges(model, model.TakeChanges()));
    // A page that starts now is sent the same view.
    QJsonArray replay = Ops(MapMessage::Replay(model, "Leaflet"));
    // The model holds no elements, so once init is removed both arrays start with the view ops.
    replay.removeFirst(); // init
    for (const QJsonArray& sent : {message, replay}) {
        QCOMPARE(OpNames(sent), ops);
        for (int i = 0; i < ops.size(); ++i) {
            const QJsonObject op = sent[i].toObject();
            const QChar step = values[i];
            if (boxes.count(step)) {
                QCOMPARE(op["north"].toDouble(), boxes.at(step).NorthEast.Lat);
                QCOMPARE(op["west"].toDouble(), boxes.at(step).SouthWest.Lon);
            } else if (centres.count(step)) {
                QCOMPARE(op["lat"].toDouble(), centres.at(step).Lat);
                QCOMPARE(op["lon"].toDouble(), centres.at(step).Lon);
            } else {
                QCOMPARE(op["level"].toDouble(), levels.at(step));
            }
        }
    }
}

void TestMapModel::autoZoomSendsOneViewAndOneZoomRequest() {
    // Auto Zoom fits the view to every contact and asks for the zoom each time.
    MapModel model;
    model.TakeChanges();
    QSignalSpy answered(&model, &MapModel::zoomLevelAnswered);
    const LatLon home{41.7, -72.7};
    constexpr int kContacts = 100000;
    int lastRequest = 0;
    for (int i = 0; i < kContacts; ++i) {
        const LatLon contact{-30.0 + i % 60, -170.0 + i % 340};
        model.BeginUpdate();
        model.ZoomToBounds(MapModel::BoundsOf({home, contact}));
        lastRequest = model.GetZoomLevel();
        model.AddPolyline(home, contact);
        model.AddMarker(contact.Lat, contact.Lon, "K1ABC | 20M | 1 km");
        model.EndUpdate();
    }
    // The 100,000 batches come down to one line op, one marker op, the last fit and one getZoom
    // carrying the newest request id.
    const QJsonArray ops = Ops(MapMessage::FromChanges(model, model.TakeChanges()));
    QCOMPARE(OpNames(ops), QStringList({"addLines", "addMarkers", "fit", "getZoom"}));
    // The last contact is i = 99999, where 99999 % 60 and 99999 % 340 are both 39, giving (9,
    // -131).
    const MapBounds last = MapModel::BoundsOf({home, {-30.0 + 39, -170.0 + 99999 % 340}});
    QCOMPARE(ops[2].toObject()["south"].toDouble(), last.SouthWest.Lat);
    QCOMPARE(ops[2].toObject()["east"].toDouble(), last.NorthEast.Lon);
    QCOMPARE(ops[3].toObject()["id"].toInt(), lastRequest);
    // Every request stays pending until it is answered, even though only the last id is sent.
    QCOMPARE(model.PendingZoomRequests().size(), std::size_t(kContacts));

    // The one answer answers every request, once.
    model.AnswerZoomLevel(lastRequest, 4.5);
    // After that answer no id is pending, so the earlier id and the repeat emit nothing and leave
    // no change to send.
    model.AnswerZoomLevel(lastRequest - 1, 9.0);
    model.AnswerZoomLevel(lastRequest, 9.0);
    QCOMPARE(answered.count(), 1);
    QCOMPARE(answered[0][0].toDouble(), 4.5);
    QVERIFY(model.PendingZoomRequests().empty());
    QVERIFY(!model.HasPendingChanges());
}

QTEST_APPLESS_MAIN(TestMapModel)
#include "tst_mapmodel.moc"
