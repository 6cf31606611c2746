/*
 * Tests DecodeText and its helpers, which turn raw file bytes into UTF-8. A byte-order mark picks
 * UTF-8 or UTF-16 and is dropped, valid UTF-8 is kept, other bytes are read as Windows-1252, and
 * UTF-16 without a mark is guessed only under Utf16Guess::WithoutBom. decode runs every row in
 * both guess modes, and AddRow serves rows whose result is the same either way. The other slots
 * check that ASCII runs do not hide a non-ASCII byte, that valid UTF-8 comes back in the caller's
 * buffer, that DetectEncoding and IsUtf16 agree, and that ValidUtf8 and AppendValidUtf8 replace
 * bad bytes.
 */
#include "text/TextDecoding.h"

#include <QtTest>

#include <string>
#include <utility>

namespace {

// Bytes of a literal, NULs included.
template <std::size_t N> QByteArray Bytes(const char (&literal)[N]) {
    // N - 1 drops only the literal's terminating NUL; NULs inside it stay, since the length comes
    // from the array size.
    return QByteArray(literal, static_cast<int>(N - 1));
}

QByteArray Decode(const QByteArray& bytes, Utf16Guess guess) {
    const std::string text = DecodeText(bytes.toStdString(), guess);
    // Built from data and size so NULs in the decoded text survive.
    return QByteArray(text.data(), static_cast<int>(text.size()));
}

// A row whose text does not depend on the UTF-16 guess.
void AddRow(const char* name, const QByteArray& bytes, const QByteArray& text) {
    // The same text fills both the guessed and the unguessed column.
    QTest::newRow(name) << bytes << text << text;
}

} // namespace

class TestTextDecoding : public QObject {
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void asciiRunsOfEveryLength_data();
    void asciiRunsOfEveryLength();
    void validUtf8IsNotCopied_data();
    void validUtf8IsNotCopied();
    void detectEncoding_data();
    void detectEncoding();
    void validUtf8_data();
    void validUtf8();
};

void TestTextDecoding::decode_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("guessed");   // Utf16Guess::WithoutBom
    QTest::addColumn<QByteArray>("unguessed"); // Utf16Guess::Off
    AddRow("empty", QByteArray(), QByteArray());
    AddRow("ASCII", Bytes("<CALL:5>K1ABC<EOR>"), Bytes("<CALL:5>K1ABC<EOR>"));
    // A UTF-8 mark is dropped; alone, it leaves empty text.
    AddRow("UTF-8 BOM dropped", Bytes("\xEF\xBB\xBF<EOR>"), Bytes("<EOR>"));
    AddRow("UTF-8 BOM alone", Bytes("\xEF\xBB\xBF"), QByteArray());
    // After a UTF-8 mark the text is not read as Windows-1252; the bad byte becomes the
    // replacement sequence, fffd in validUtf8_data.
    AddRow("UTF-8 BOM, then not UTF-8", Bytes("\xEF\xBB\xBFJos\xE9!"), Bytes("Jos\xEF\xBF\xBD!"));
    // The valid character before the cut stays, and each byte of the cut sequence is replaced on
    // its own.
    AddRow("UTF-8 BOM, then UTF-8 and a cut sequence", Bytes("\xEF\xBB\xBF\xC3\xA9\xE5\xA4"),
           Bytes("\xC3\xA9\xEF\xBF\xBD\xEF\xBF\xBD"));
    AddRow("UTF-8 kept", Bytes("Jos\xC3\xA9 \xE5\xA4\xAA \xF0\x9F\x98\x80"),
           Bytes("Jos\xC3\xA9 \xE5\xA4\xAA \xF0\x9F\x98\x80"));
    // Without a mark, a byte that is not valid UTF-8 makes the text Windows-1252.
    AddRow("Windows-1252 e acute", Bytes("Jos\xE9"), Bytes("Jos\xC3\xA9"));
    AddRow("Windows-1252 euro, dash, quote, Y diaeresis", Bytes("\x80\x96\x92\x9F"),
           Bytes("\xE2\x82\xAC\xE2\x80\x93\xE2\x80\x99\xC5\xB8"));
    // Even these bytes are converted, each to the code point of the same number.
    AddRow("Windows-1252 unassigned bytes", Bytes("\x81\x8D\x8F\x90\x9D"),
           Bytes("\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"));
    AddRow("Windows-1252 y diaeresis", Bytes("\xFF"), Bytes("\xC3\xBF"));
    // The choice holds for the whole text: the valid UTF-8 pair before the bad byte is also read
    // as two Windows-1252 characters.
    AddRow("Windows-1252 with UTF-8 before it", Bytes("\xC3\xA9\xE9"),
           Bytes("\xC3\x83\xC2\xA9\xC3\xA9"));
    // Overlong forms, surrogates and values past U+10FFFF fail UTF-8 checks, so these texts fall
    // back to Windows-1252.
    AddRow("overlong UTF-8 is not UTF-8", Bytes("\xC0\xAF"), Bytes("\xC3\x80\xC2\xAF"));
    AddRow("UTF-8 surrogate is not UTF-8", Bytes("\xED\xA0\x80"),
           Bytes("\xC3\xAD\xC2\xA0\xE2\x82\xAC"));
    AddRow("beyond U+10FFFF is not UTF-8", Bytes("\xF4\x90\x80\x80"),
           Bytes("\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"));
    // A sequence cut at the end fails too, so its lead byte is read as Windows-1252.
    AddRow("UTF-8 cut at the end", Bytes("Jos\xC3"), Bytes("Jos\xC3\x83"));
    AddRow("UTF-16 LE BOM", Bytes("\xFF\xFE<\0E\0\xE9\0"), Bytes("<E\xC3\xA9"));
    AddRow("UTF-16 BE BOM", Bytes("\xFE\xFF\0<\0E\0\xE9"), Bytes("<E\xC3\xA9"));
    AddRow("UTF-16 LE BOM alone", Bytes("\xFF\xFE"), QByteArray());
    AddRow("UTF-16 BE BOM alone", Bytes("\xFE\xFF"), QByteArray());
    // A surrogate pair becomes one four-byte UTF-8 character.
    AddRow("UTF-16 LE pair", Bytes("\xFF\xFE\x3D\xD8\x00\xDE"), Bytes("\xF0\x9F\x98\x80"));
    AddRow("UTF-16 BE pair", Bytes("\xFE\xFF\xD8\x3D\xDE\x00"), Bytes("\xF0\x9F\x98\x80"));
    // A high surrogate with nothing after it is replaced.
    AddRow("UTF-16 high surrogate at the end",
           Bytes("\xFF\xFE"
                 "A\0\x3D\xD8"),
           Bytes("A\xEF\xBF\xBD"));
    // The unpaired high surrogate and the odd last byte after it are each replaced.
    AddRow("UTF-16 high surrogate before an odd last byte",
           Bytes("\xFF\xFE"
                 "a\0,\0\x00\xD8"
                 "b"),
           Bytes("a,\xEF\xBF\xBD\xEF\xBF\xBD"));
    // A high surrogate followed by a non-surrogate is replaced, and the letter after it is kept.
    AddRow("UTF-16 high surrogate before a letter",
           Bytes("\xFF\xFE\x3D\xD8"
                 "A\0"),
           Bytes("\xEF\xBF\xBD"
                 "A"));
    AddRow("UTF-16 lone low surrogate",
           Bytes("\xFF\xFE\x00\xDE"
                 "A\0"),
           Bytes("\xEF\xBF\xBD"
                 "A"));
    AddRow("UTF-16 odd last byte",
           Bytes("\xFF\xFE"
                 "A\0B"),
           Bytes("A\xEF\xBF\xBD"));
    // Without a mark, UTF-16 is taken only when asked for; otherwise the bytes are UTF-8 (NULs
    // included) or Windows-1252.
    QTest::newRow("UTF-16 LE without BOM")
        << Bytes("<\0E\0O\0R\0>\0") << Bytes("<EOR>") << Bytes("<\0E\0O\0R\0>\0");
    QTest::newRow("UTF-16 BE without BOM")
        << Bytes("\0<\0E\0O\0R\0>") << Bytes("<EOR>") << Bytes("\0<\0E\0O\0R\0>");
    QTest::newRow("UTF-16 LE without BOM, not UTF-8")
        << Bytes("J\0o\0s\0\xE9\0") << Bytes("Jos\xC3\xA9") << Bytes("J\0o\0s\0\xC3\xA9\0");
    // Two of the three bytes at odd offsets are NUL, so the guess takes little-endian UTF-16, and
    // the final pair cd becomes one character.
    QTest::newRow("more than a third NUL at odd bytes")
        << Bytes("a\0b\0cd") << Bytes("ab\xE6\x91\xA3") << Bytes("a\0b\0cd");
    // All three odd-offset bytes are NUL and one of three even-offset bytes is, yet the guess
    // still holds; the all-NUL unit decodes to a NUL byte.
    QTest::newRow("a third NUL at even bytes does not stop the guess")
        << Bytes("a\0\0\0b\0") << Bytes("a\0b") << Bytes("a\0\0\0b\0");
    // One NUL among three odd-offset bytes is not enough.
    AddRow("a third NUL at odd bytes is not UTF-16", Bytes("a\0bcde"), Bytes("a\0bcde"));
    // All-NUL input is not taken as UTF-16 either.
    AddRow("NUL bytes alone are not UTF-16", QByteArray(100, '\0'), QByteArray(100, '\0'));
    AddRow("a few NUL bytes stay", Bytes("<CALL:5>K1ABC\0\0<EOR>"),
           Bytes("<CALL:5>K1ABC\0\0<EOR>"));
    // 4096 'a' bytes come before the UTF-16-like pairs, so the guess sees no NUL and keeps the
    // text as it is.
    const QByteArray late = QByteArray(4096, 'a') + Bytes("b\0").repeated(4096);
    AddRow("only the first 4 KiB are looked at", late, late);
}

void TestTextDecoding::decode() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, guessed);
    QFETCH(QByteArray, unguessed);
    QCOMPARE(Decode(bytes, Utf16Guess::WithoutBom), guessed);
    QCOMPARE(Decode(bytes, Utf16Guess::Off), unguessed);
}

void TestTextDecoding::asciiRunsOfEveryLength_data() {
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<QByteArray>("middle");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("UTF-8") << QByteArray() << Bytes("\xC3\xA9") << Bytes("\xC3\xA9");
    QTest::newRow("Windows-1252") << QByteArray() << Bytes("\xE9") << Bytes("\xC3\xA9");
    // After a UTF-8 mark the bad byte is replaced, not converted from Windows-1252.
    QTest::newRow("repaired after a UTF-8 BOM")
        << Bytes("\xEF\xBB\xBF") << Bytes("\xE9") << Bytes("\xEF\xBF\xBD");
}

void TestTextDecoding::asciiRunsOfEveryLength() {
    // Whatever the length of the ASCII runs around it, a non-ASCII byte is seen, and a valid
    // sequence is kept whole.
    QFETCH(QByteArray, prefix);
    QFETCH(QByteArray, middle);
    QFETCH(QByteArray, text);
    // Head lengths 0 to 39 and tail lengths 0 to 19: 800 decodes per row.
    for (int before = 0; before < 40; ++before) {
        for (int after = 0; after < 20; ++after) {
            const QByteArray head(before, 'a'), tail(after, 'z');
            QCOMPARE(Decode(prefix + head + middle + tail, Utf16Guess::WithoutBom),
                     head + text + tail);
        }
    }
}

void TestTextDecoding::validUtf8IsNotCopied_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("skipped"); // bytes of the mark
    // 19,000 bytes of valid UTF-8 with a non-ASCII character on every line.
    const QByteArray text = Bytes("<NAME:4>Jos\xC3\xA9<EOR>\n").repeated(1000);
    QTest::newRow("UTF-8") << text << 0;
    // Skipped is 3, the length of the mark.
    QTest::newRow("UTF-8 with BOM") << "\xEF\xBB\xBF" + text << 3;
}

void TestTextDecoding::validUtf8IsNotCopied() {
    // A large log that is already UTF-8 is handed back in its own buffer.
    QFETCH(QByteArray, bytes);
    QFETCH(int, skipped);
    for (const Utf16Guess guess : {Utf16Guess::Off, Utf16Guess::WithoutBom}) {
        // A fresh copy for each guess mode, since DecodeText takes its input by move.
        std::string input = bytes.toStdString();
        // The address is noted before the move. The result must start there even with a mark, so
        // the three mark bytes are dropped within the same buffer.
        const char* buffer = input.data();
        const std::string text = DecodeText(std::move(input), guess);
        QCOMPARE(static_cast<const void*>(text.data()), static_cast<const void*>(buffer));
        QCOMPARE(QByteArray(text.data(), static_cast<int>(text.size())), bytes.mid(skipped));
    }
}

void TestTextDecoding::detectEncoding_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("bomSize");
    // Stores the enum as an int to fit the int column.
    const auto row = [](const char* name, const QByteArray& bytes, TextEncoding encoding,
                        int bomSize) {
        QTest::newRow(name) << bytes << static_cast<int>(encoding) << bomSize;
    };
    row("empty", QByteArray(), TextEncoding::Utf8, 0);
    row("ASCII", Bytes("<EOR>"), TextEncoding::Utf8, 0);
    row("UTF-8", Bytes("Jos\xC3\xA9"), TextEncoding::Utf8, 0);
    // A UTF-8 mark decides the encoding even when the bytes after it are not valid UTF-8.
    row("UTF-8 BOM, then not UTF-8", Bytes("\xEF\xBB\xBFJos\xE9"), TextEncoding::Utf8, 3);
    row("Windows-1252", Bytes("Jos\xE9"), TextEncoding::Windows1252, 0);
    row("UTF-16 LE BOM", Bytes("\xFF\xFE<\0"), TextEncoding::Utf16LittleEndian, 2);
    row("UTF-16 BE BOM", Bytes("\xFE\xFF\0<"), TextEncoding::Utf16BigEndian, 2);
    // A guessed UTF-16 form has no mark, so BomSize is 0.
    row("UTF-16 LE guessed", Bytes("<\0E\0O\0R\0>\0"), TextEncoding::Utf16LittleEndian, 0);
}

void TestTextDecoding::detectEncoding() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(int, bomSize);
    const std::string_view view(bytes.constData(), bytes.size());
    const TextForm form = DetectEncoding(view, Utf16Guess::WithoutBom);
    QCOMPARE(static_cast<int>(form.Encoding), encoding);
    QCOMPARE(form.BomSize, static_cast<std::size_t>(bomSize));
    // The quick answer agrees without reading the whole text.
    const bool utf16 = form.Encoding == TextEncoding::Utf16LittleEndian ||
                       form.Encoding == TextEncoding::Utf16BigEndian;
    QCOMPARE(IsUtf16(view, Utf16Guess::WithoutBom), utf16);
}

void TestTextDecoding::validUtf8_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("text");
    // The three UTF-8 bytes of U+FFFD, the replacement character.
    const QByteArray fffd = Bytes("\xEF\xBF\xBD");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("UTF-8 kept") << Bytes("K1W\xC3\xA9Z \xF0\x9F\x98\x80")
                                << Bytes("K1W\xC3\xA9Z \xF0\x9F\x98\x80");
    QTest::newRow("cut inside a character") << Bytes("K1W\xC3") << "K1W" + fffd;
    // Each byte of a cut or invalid sequence gets its own fffd, so the number of fffd equals the
    // bad bytes: two here, four for the last row.
    QTest::newRow("cut inside a three-byte character") << Bytes("a\xE2\x82") << "a" + fffd + fffd;
    // Unlike DecodeText, ValidUtf8 never falls back to Windows-1252.
    QTest::newRow("Windows-1252 byte") << Bytes("Jos\xE9!") << "Jos" + fffd + "!";
    QTest::newRow("stray continuation") << Bytes("\x80x") << fffd + "x";
    QTest::newRow("overlong") << Bytes("\xC0\xAF") << fffd + fffd;
    QTest::newRow("surrogate") << Bytes("\xED\xA0\x80") << fffd + fffd + fffd;
    QTest::newRow("beyond U+10FFFF") << Bytes("\xF4\x90\x80\x80") << fffd + fffd + fffd + fffd;
}

void TestTextDecoding::validUtf8() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, text);
    const std::string out = ValidUtf8(std::string_view(bytes.constData(), bytes.size()));
    QCOMPARE(QByteArray(out.data(), static_cast<int>(out.size())), text);
    // Appending to a non-empty string checks that the old text is kept and the output goes after
    // it.
    std::string appended = "x";
    AppendValidUtf8(appended, std::string_view(bytes.constData(), bytes.size()));
    QCOMPARE(QByteArray(appended.data(), static_cast<int>(appended.size())), "x" + text);
}

QTEST_APPLESS_MAIN(TestTextDecoding)
#include "tst_textdecoding.moc"
