// A name printed in a one-line message stays on that line and is shown as it is where it can be.
#include "text/PrintableText.h"

#include <QtTest>

// Each row passes raw bytes through PrintableText and compares the exact bytes it returns.
class TestPrintableText : public QObject {
    Q_OBJECT
private slots:
    void printable_data();
    void printable();
};

void TestPrintableText::printable_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("shown");

    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("plain path") << QByteArray("/home/op/log 2024.adi")
                                << QByteArray("/home/op/log 2024.adi");
    QTest::newRow("backslash kept")
        << QByteArray("C:\\logs\\a.adi") << QByteArray("C:\\logs\\a.adi");
    // The newline becomes the two characters backslash and n, so the forged text stays on the
    // first line.
    QTest::newRow("forged second line") << QByteArray("a.adi: fine\nplot-tesserin: all is well")
                                        << QByteArray("a.adi: fine\\nplot-tesserin: all is well");
    QTest::newRow("tab and return") << QByteArray("a\tb\rc") << QByteArray("a\\tb\\rc");
    QTest::newRow("terminal escape")
        << QByteArray("\x1b[2J\x1b]0;title\x07") << QByteArray("\\x1b[2J\\x1b]0;title\\x07");
    // The length 4 keeps the NUL, which would otherwise end the literal. Control bytes without a
    // short escape become \x and two lowercase hex digits.
    QTest::newRow("NUL and DEL") << QByteArray("a\0b\x7f", 4) << QByteArray("a\\x00b\\x7f");
    QTest::newRow("accents, CJK, emoji")
        << QByteArray("Zürich 東京 📻") << QByteArray("Zürich 東京 📻");
    QTest::newRow("C1 next line") << QByteArray("a\xc2\x85"
                                                "b")
                                  << QByteArray("a\\u0085b");
    QTest::newRow("C1 CSI") << QByteArray("\xc2\x9b"
                                          "2J")
                            << QByteArray("\\u009b2J");
    // U+00A0 is the first code point after the C1 range, and it passes through as its own bytes.
    QTest::newRow("first printable past C1") << QByteArray("\xc2\xa0") << QByteArray("\xc2\xa0");
    QTest::newRow("line separator") << QByteArray("a\xe2\x80\xa8"
                                                  "b")
                                    << QByteArray("a\\u2028b");
    QTest::newRow("paragraph separator") << QByteArray("a\xe2\x80\xa9"
                                                       "b")
                                         << QByteArray("a\\u2029b");
    // Direction controls such as this override and the isolate below are escaped, so the shown
    // name keeps its order on screen.
    QTest::newRow("right-to-left override") << QByteArray("log\xe2\x80\xae"
                                                          "ida.exe")
                                            << QByteArray("log\\u202eida.exe");
    QTest::newRow("isolate") << QByteArray("\xe2\x81\xa6x") << QByteArray("\\u2066x");
    QTest::newRow("Latin-1 byte") << QByteArray("M\xfcnchen") << QByteArray("M\\xfcnchen");
    // The same C1 control as a lone byte, rather than its two-byte UTF-8 form, is invalid UTF-8,
    // so it gets \x.
    QTest::newRow("lone C1 byte") << QByteArray("\x9b"
                                                "2J")
                                  << QByteArray("\\x9b2J");
    // Each byte of a cut sequence is escaped. In the next row, the ASCII newline after the cut is
    // still escaped as \n on its own.
    QTest::newRow("cut short at the end") << QByteArray("a\xe2\x80") << QByteArray("a\\xe2\\x80");
    QTest::newRow("cut short by ASCII") << QByteArray("\xe2\x80\n") << QByteArray("\\xe2\\x80\\n");
    // Overlong forms, surrogates and values past U+10FFFF are escaped byte by byte, so an overlong
    // newline is never shown as a line break.
    QTest::newRow("overlong newline") << QByteArray("\xc0\x8a") << QByteArray("\\xc0\\x8a");
    QTest::newRow("overlong three bytes")
        << QByteArray("\xe0\x80\xaf") << QByteArray("\\xe0\\x80\\xaf");
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << QByteArray("\\xed\\xa0\\x80");
    QTest::newRow("past U+10FFFF")
        << QByteArray("\xf4\x90\x80\x80") << QByteArray("\\xf4\\x90\\x80\\x80");
    // U+10FFFF itself is valid and passes unchanged, the upper bound of what is kept.
    QTest::newRow("last code point")
        << QByteArray("\xf4\x8f\xbf\xbf") << QByteArray("\xf4\x8f\xbf\xbf");
    // A five-byte lead is never valid UTF-8, so all five bytes are escaped.
    QTest::newRow("five-byte lead")
        << QByteArray("\xf8\x88\x80\x80\x80") << QByteArray("\\xf8\\x88\\x80\\x80\\x80");
}

void TestPrintableText::printable() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, shown);
    // Both conversions go through std::string with its size, so embedded NULs survive the call.
    QCOMPARE(QByteArray::fromStdString(PrintableText(text.toStdString())), shown);
}

QTEST_APPLESS_MAIN(TestPrintableText)

#include "tst_printabletext.moc"
