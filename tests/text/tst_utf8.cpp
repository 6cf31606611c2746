// The one reading of a UTF-8 sequence that decoding and printing share: its bounds are where
// the forms that are not UTF-8 begin.
#include "text/Utf8.h"

#include <QtTest>

namespace {

// Bytes of a literal, NULs included.
template <std::size_t N> QByteArray Bytes(const char (&literal)[N]) {
    return QByteArray(literal, static_cast<int>(N - 1));
}

} // namespace

class TestUtf8 : public QObject {
    Q_OBJECT
private slots:
    void sequence_data();
    void sequence();
};

void TestUtf8::sequence_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<uint>("codePoint"); // read only when the length is not 0
    QTest::addColumn<int>("length");

    QTest::newRow("empty") << QByteArray() << 0u << 0;
    QTest::newRow("NUL") << Bytes("\0") << 0u << 1;
    QTest::newRow("ASCII, the rest not read") << Bytes("K\xFF") << 0x4Bu << 1;
    QTest::newRow("DEL") << Bytes("\x7F") << 0x7Fu << 1;
    QTest::newRow("first of two bytes") << Bytes("\xC2\x80") << 0x80u << 2;
    QTest::newRow("e acute, the rest not read") << Bytes("\xC3\xA9Z") << 0xE9u << 2;
    QTest::newRow("last of two bytes") << Bytes("\xDF\xBF") << 0x7FFu << 2;
    QTest::newRow("first of three bytes") << Bytes("\xE0\xA0\x80") << 0x800u << 3;
    QTest::newRow("euro sign") << Bytes("\xE2\x82\xAC") << 0x20ACu << 3;
    QTest::newRow("last before the surrogates") << Bytes("\xED\x9F\xBF") << 0xD7FFu << 3;
    QTest::newRow("first after the surrogates") << Bytes("\xEE\x80\x80") << 0xE000u << 3;
    QTest::newRow("first of four bytes") << Bytes("\xF0\x90\x80\x80") << 0x10000u << 4;
    QTest::newRow("radio emoji") << Bytes("\xF0\x9F\x93\xBB") << 0x1F4FBu << 4;
    QTest::newRow("last code point") << Bytes("\xF4\x8F\xBF\xBF") << 0x10FFFFu << 4;

    QTest::newRow("stray continuation") << Bytes("\x80") << 0u << 0;
    QTest::newRow("overlong two bytes, C0") << Bytes("\xC0\xAF") << 0u << 0;
    QTest::newRow("overlong two bytes, C1") << Bytes("\xC1\xBF") << 0u << 0;
    QTest::newRow("overlong three bytes") << Bytes("\xE0\x9F\xBF") << 0u << 0;
    QTest::newRow("overlong four bytes") << Bytes("\xF0\x8F\xBF\xBF") << 0u << 0;
    QTest::newRow("first surrogate") << Bytes("\xED\xA0\x80") << 0u << 0;
    QTest::newRow("last surrogate") << Bytes("\xED\xBF\xBF") << 0u << 0;
    QTest::newRow("past U+10FFFF") << Bytes("\xF4\x90\x80\x80") << 0u << 0;
    QTest::newRow("lead F5") << Bytes("\xF5\x80\x80\x80") << 0u << 0;
    QTest::newRow("five-byte lead") << Bytes("\xF8\x88\x80\x80\x80") << 0u << 0;
    QTest::newRow("FF") << Bytes("\xFF") << 0u << 0;
    QTest::newRow("cut short by the end") << Bytes("\xE2\x82") << 0u << 0;
    QTest::newRow("cut short by ASCII") << Bytes("\xE2\x82Z") << 0u << 0;
    QTest::newRow("cut short by a new lead") << Bytes("\xF0\x9F\x93\xC3\xA9") << 0u << 0;
}

void TestUtf8::sequence() {
    QFETCH(QByteArray, text);
    QFETCH(uint, codePoint);
    QFETCH(int, length);
    const Utf8Sequence sequence =
        ReadUtf8Sequence(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    QCOMPARE(static_cast<int>(sequence.Length), length);
    if (length != 0)
        QCOMPARE(static_cast<uint>(sequence.CodePoint), codePoint);
}

QTEST_APPLESS_MAIN(TestUtf8)
#include "tst_utf8.moc"
