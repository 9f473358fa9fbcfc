/*
 * Feeds RTF, and bytes that are not RTF, to RtfReader::read and checks the QTextDocument it fills.
 * The checks cover paragraph breaks, character formats, special and code-page characters, font and
 * colour tables, paragraph formats, best-effort reading of broken input and the plain-text
 * fallback. Most checks go through rawText, which joins the blocks with '\n', or formatOf, which
 * finds a word and requires one format across it. A long sample document built by instructionsText
 * is read afresh by several tests, and the last test loads it through TRichEdit::LoadFromStream.
 * init and cleanup require that no top-level widget is open around any test.
 */
#include <QApplication>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTest>

#include "RtfReader.h"
#include "TRichEdit.h"

namespace {

// Every chunk of the sample ends in CR LF like a saved file; the reader must not turn these into
// text or paragraphs.
const QByteArray CrLf = "\r\n";

// The instructions window's text for NORVEL's TWINPORT-2 Series, a multi-port
// card, without the installed-cards paragraph.
QByteArray instructionsText()
{
    QByteArray t;
    // The colour table has no leading ';', so \cf0 is grey and entries 1 to 3 are yellow, blue and
    // red; \fs is in half-points, so \fs32 makes the heading 16 pt and the later \fs24 gives 12
    // pt.
    t += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 "
         "Verdana;}}{\\colortbl\\red64\\green64\\blue64;\\red255\\green255\\blue64;"
         "\\red64\\green64\\blue255;\\red255\\green64\\blue64;}\\viewkind4\\uc1\\pard\\f0\\fs32"
         "\\cf0" + CrLf + "{\\b ";
    // The adjacent literals join into one string at compile time.
    t += "NORVEL" " " "TWINPORT-2" " Series";
    t += " Settings Program}\\par\\par\\fs24" + CrLf;
    t += "This program will help you configure the option jumpers and settings associated with "
         "this product. You should have the product in-hand when first using this program."
         "\\par\\par" + CrLf;
    t += "{\\cf1\\fs24\\b Yellow circles} provide information on configuring jumpers and "
         "switches.\\par\\par" + CrLf;
    t += "{\\cf2\\fs24\\b Blue circles} are informational only. They provide information on "
         "standard and optional features of the product family.\\par\\par" + CrLf;
    // No \par here: the red circles paragraph goes on with the next chunk, which is why the
    // expected text has both sentences in one block.
    t += "{\\cf3\\fs24\\b Red circles} handle calibration and types of configuration that "
         "require actually controlling the hardware device. Run this settings program again "
         "once the card is installed. ";
    t += "Repeat the {\\cf1 setup circles} (using the same settings) to configure this program, "
         "then perform the {\\cf3 calibration circles}.\\par\\par" + CrLf;
    t += "Mouse over the highlight circles to see configuration or information popups for "
         "{\\cf1 setup}, {\\cf2 features}, and {\\cf3 calibration}. Click a highlight circle to "
         "make its popup remain on-screen. ";
    t += "You can have all or as many of these popups onscreen at the same time as you desire."
         "\\par\\par" + CrLf;
    // After \emdash the first space only ends the control word; the second one is text.
    t += "{\\fs32\\b Note:} Make sure to set the jumpers for each option group \\emdash  the "
         "configuration options for each port are handled identically; ";
    t += "this program only shows the setup once, but you need to perform this setup for each "
         "group of options on your device.\\par\\par" + CrLf;
    // Closes the group opened by the header's leading brace.
    t += "}";
    return t;
}

// Empty paragraphs come out as empty strings, so comparing the lists also checks the empty lines
// between paragraphs.
QStringList blockTexts(const QTextDocument &doc)
{
    QStringList texts;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        texts << b.text();
    return texts;
}

// The text as stored, paragraphs joined by '\n' but every other character
// (no-break space, line separator) kept as it is.
QString rawText(const QTextDocument &doc)
{
    return blockTexts(doc).join(QLatin1Char('\n'));
}

// The format of `word` where it first occurs after `context`; fails the test
// when the word is missing or its characters are not formatted alike.
QTextCharFormat formatOf(const QTextDocument &doc, const QString &word,
                         const QString &context = QString())
{
    const QString text = rawText(doc);
    // Without a context the search starts at 0; a context that is not found makes `from` -1, and
    // the word then counts as missing.
    const qsizetype from = context.isEmpty() ? 0 : text.indexOf(context);
    const qsizetype at = from < 0 ? -1 : text.indexOf(word, from);
    if (at < 0) {
        QTest::qFail(qPrintable(QStringLiteral("\"%1\" not found").arg(word)), __FILE__,
                     __LINE__);
        // The test has already failed; the default format only lets the caller carry on.
        return QTextCharFormat();
    }
    // The cursor only moves and reads formats, so casting away const leaves the document
    // unchanged.
    QTextCursor cursor(const_cast<QTextDocument *>(&doc));
    // charFormat() reports the character before the cursor, so position at + 1 is the word's first
    // character; for "ab" at 5, positions 6 and 7 read the characters at 5 and 6.
    cursor.setPosition(int(at) + 1);
    const QTextCharFormat first = cursor.charFormat();
    for (int i = 2; i <= word.size(); ++i) {
        cursor.setPosition(int(at) + i);
        if (cursor.charFormat() != first) {
            const QString message = QStringLiteral("\"%1\" changes format at %2");
            QTest::qFail(qPrintable(message.arg(word).arg(i)), __FILE__, __LINE__);
            break;
        }
    }
    return first;
}

// True for a NUL or for any surrogate that is not part of a high-then-low pair.
bool hasBrokenCharacters(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isNull())
            return true;
        // A high surrogate followed by a low one is a whole character, so the extra ++i passes
        // both; a low surrogate met on its own falls to the next branch.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return true;
    }
    return false;
}

} // namespace

class tst_RtfReader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void instructionsParagraphsFollowTheMarks();
    void instructionsFormats_data();
    void instructionsFormats();
    void emptyLinesKeepTheirSize();

    void specialCharacters_data();
    void specialCharacters();
    void fontTableNamesFontsByNumber();
    void autoColourEntryLeavesTextUncoloured();
    void codePageDecidesHexBytes_data();
    void codePageDecidesHexBytes();
    void paragraphFormatsReachTheBlocks();

    void malformedInputReadsBestEffort_data();
    void malformedInputReadsBestEffort();
    void randomBytesNeverBreakTheDocument();

    void plainTextIsShownAsText_data();
    void plainTextIsShownAsText();

    void richEditLoadReplacesContents();
};

void tst_RtfReader::init()
{
    // QTEST_MAIN runs the tests under a QApplication, so a TRichEdit or other window left open
    // would show here as a top-level widget.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_RtfReader::cleanup()
{
    // Checked again after each test, so a widget that outlives its test fails that test rather
    // than the next one.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// Guards against \par handling that loses the empty lines between paragraphs,
// keeps the CR LF of the source, or misreads the space after \emdash.
void tst_RtfReader::instructionsParagraphsFollowTheMarks()
{
    QTextDocument doc;
    RtfReader::read(instructionsText(), &doc);

    // Each \par\par gives its paragraph and one empty block, and the list ends with a single empty
    // string: 14 blocks, the count richEditLoadReplacesContents also expects.
    const QStringList expected = {
        "NORVEL TWINPORT-2 Series Settings Program",
        "",
        "This program will help you configure the option jumpers and settings associated with "
        "this product. You should have the product in-hand when first using this program.",
        "",
        "Yellow circles provide information on configuring jumpers and switches.",
        "",
        "Blue circles are informational only. They provide information on standard and "
        "optional features of the product family.",
        "",
        "Red circles handle calibration and types of configuration that require actually "
        "controlling the hardware device. Run this settings program again once the card is "
        "installed. Repeat the setup circles (using the same settings) to configure this "
        "program, then perform the calibration circles.",
        "",
        "Mouse over the highlight circles to see configuration or information popups for "
        "setup, features, and calibration. Click a highlight circle to make its popup remain "
        "on-screen. You can have all or as many of these popups onscreen at the same time as "
        "you desire.",
        "",
        QString::fromUtf8("Note: Make sure to set the jumpers for each option group \u2014 the "
                          "configuration options for each port are handled identically; this "
                          "program only shows the setup once, but you need to perform this "
                          "setup for each group of options on your device."),
        "",
    };
    QCOMPARE(blockTexts(doc), expected);
}

void tst_RtfReader::instructionsFormats_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<double>("points");

    // Colour table entries 0 to 3 of the sample, in order.
    const QColor grey(64, 64, 64), yellow(255, 255, 64), blue(64, 64, 255), red(255, 64, 64);
    QTest::newRow("heading") << "NORVEL TWINPORT-2 Series Settings Program" << "" << grey
                             << true << 16.0;
    QTest::newRow("body") << "This program will help you" << "" << grey << false << 12.0;
    QTest::newRow("yellow") << "Yellow circles" << "" << yellow << true << 12.0;
    // The leading space sits just after the closing brace of the yellow group, so it must have
    // left the group's colour and bold behind.
    QTest::newRow("after yellow") << " provide information" << "" << grey << false << 12.0;
    QTest::newRow("blue") << "Blue circles" << "" << blue << true << 12.0;
    QTest::newRow("red") << "Red circles" << "" << red << true << 12.0;
    QTest::newRow("setup circles") << "setup circles" << "" << yellow << false << 12.0;
    QTest::newRow("calibration circles") << "calibration circles" << "" << red << false << 12.0;
    // The context skips the earlier "setup circles", so the checked word is the one in the "popups
    // for" sentence; "calibration" likewise uses the text just before it.
    QTest::newRow("setup") << "setup" << "popups for" << yellow << false << 12.0;
    QTest::newRow("features") << "features" << "popups for" << blue << false << 12.0;
    QTest::newRow("calibration") << "calibration" << "features, and" << red << false << 12.0;
    // "Note:" is in a \fs32\b group, so it is 16 pt and bold; the text after the group falls back
    // to the 12 pt set by the \fs24 after the heading.
    QTest::newRow("note") << "Note:" << "" << grey << true << 16.0;
    QTest::newRow("after note") << " Make sure" << "" << grey << false << 12.0;
    QTest::newRow("em dash") << QString(QChar(0x2014)) << "" << grey << false << 12.0;
}

// Guards against group state that leaks out of its braces (a bold or coloured
// tail), against \fs read as points instead of half-points, and against an
// off-by-one colour table.
void tst_RtfReader::instructionsFormats()
{
    QFETCH(QString, word);
    QFETCH(QString, context);
    QFETCH(QColor, colour);
    QFETCH(bool, bold);
    QFETCH(double, points);

    QTextDocument doc;
    RtfReader::read(instructionsText(), &doc);
    const QTextCharFormat format = formatOf(doc, word, context);
    // Only \f0 is used, so every checked word must carry the single Verdana family.
    QCOMPARE(format.fontFamilies().toStringList(), QStringList{"Verdana"});
    QCOMPARE(format.foreground().color(), colour);
    QCOMPARE(format.fontWeight() == QFont::Bold, bold);
    QCOMPARE(format.fontPointSize(), points);
}

// The empty line after the heading is as tall as the heading; those after the
// body paragraphs are body-sized, as they are in a rich edit.
void tst_RtfReader::emptyLinesKeepTheirSize()
{
    QTextDocument doc;
    RtfReader::read(instructionsText(), &doc);
    // Block 1 is the empty line after the heading; \fs24 comes only after both \par, so that line
    // keeps 16 pt, while block 3 follows the body and is 12 pt.
    QCOMPARE(doc.findBlockByNumber(1).charFormat().fontPointSize(), 16.0);
    QCOMPARE(doc.findBlockByNumber(3).charFormat().fontPointSize(), 12.0);
    QCOMPARE(doc.lastBlock().charFormat().fontPointSize(), 12.0);

    QTextDocument leading;
    // A \par before any text still takes the size in force: \fs48 gives 24 pt.
    RtfReader::read("{\\rtf1\\fs48\\par x}", &leading);
    QCOMPARE(leading.firstBlock().charFormat().fontPointSize(), 24.0);
}

void tst_RtfReader::specialCharacters_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");

    // Turns each expected UTF-16 literal into a QString, so each row reads as an RTF body and its
    // text.
    auto row = [](const char *name, const QByteArray &body, const char16_t *text) {
        QTest::newRow(name) << body << QString::fromUtf16(text);
    };
    row("hex latin", "caf\\'e9", u"caf\u00e9");
    // Bytes 0x80 to 0x9F are where cp1252 differs from Latin-1, so these rows catch a reader that
    // maps bytes straight to code points.
    row("hex euro", "\\'80 5", u"\u20ac 5");
    row("hex cp1252 quotes", "\\'93x\\'94\\'85", u"\u201cx\u201d\u2026");
    row("hex upper case", "\\'E9\\'C9", u"\u00e9\u00c9");
    row("raw high byte", "caf\xe9", u"caf\u00e9");
    row("unicode with fallback", "\\uc1\\u8364?5", u"\u20ac5");
    row("unicode space delimiter", "\\uc1\\u8364 ?5", u"\u20ac5");
    row("unicode two fallbacks", "\\uc2\\u8364??5", u"\u20ac5");
    row("unicode no fallback", "\\uc0\\u8364 5", u"\u20ac5");
    row("unicode default uc1", "\\u233?t\\u233?", u"\u00e9t\u00e9");
    // A \'hh escape counts as one fallback character, so \'80 is skipped here.
    row("fallback is a hex escape", "\\u8364\\'80x", u"\u20acx");
    row("fallback stops at brace", "{\\uc3\\u8364}ab", u"\u20acab");
    // Negative values are taken modulo 65536: -4064 + 65536 = 61472, which is U+F020.
    row("negative unicode", "\\u-4064?", u"\uf020");
    // -10179 and -8704 give U+D83D and U+DE00, which must join into one character; a high half
    // followed by plain text becomes U+FFFD instead.
    row("surrogate pair", "\\u-10179?\\u-8704?", u"\U0001F600");
    row("lone surrogate", "\\u-10179?x", u"\ufffdx");
    row("uc in group restored", "{\\uc0 a}\\u8364?b", u"a\u20acb");
    row("braces and backslash", "\\{\\}\\\\", u"{}\\");
    row("no-break space", "a\\~b", u"a\u00a0b");
    row("optional hyphen", "a\\-b", u"a\u00adb");
    row("non-breaking hyphen", "a\\_b", u"a\u2011b");
    row("dashes and bullet", "\\emdash\\endash\\bullet", u"\u2014\u2013\u2022");
    row("em dash keeps second space", "a\\emdash  b", u"a\u2014 b");
    row("quotes", "\\lquote\\rquote\\ldblquote\\rdblquote", u"\u2018\u2019\u201c\u201d");
    row("tab and line", "a\\tab b\\line c", u"a\tb\u2028c");
    row("par", "a\\par b", u"a\nb");
    row("backslash newline is par", "a\\\nb", u"a\nb");
    row("source line breaks ignored", "a\r\nb\nc\rd", u"abcd");
    row("unknown word and its space", "a\\foo123 b", u"ab");
    row("unknown word negative", "a\\foo-12 b", u"ab");
    // Destinations marked \* and the listed ones are skipped with all their nested groups; of a
    // field only the \fldrslt text is shown.
    row("starred destination", "a{\\*\\unknown hidden {nested}}b", u"ab");
    row("info skipped", "{\\info{\\title T}{\\author A}}b", u"b");
    row("stylesheet skipped", "{\\stylesheet{\\s0 Normal;}}b", u"b");
    // \bin4 takes the next four bytes as data, so those braces close nothing; the 'b' is still
    // inside the picture and only 'c' is shown.
    row("picture with binary", "{\\pict\\bin4 }}}}b}c", u"c");
    row("header skipped", "{\\header page}b", u"b");
    row("field result shown", "{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}", u"link");
    // The brace after 'a' closes the document group added by specialCharacters, and what follows
    // it is dropped.
    row("text after document ignored", "a}b", u"a");
    // Only one space ends a control word, so the second space is text.
    row("control word delimiter only one space", "\\b  x", u" x");
}

// Guards against wrong code page mapping (0x80-0x9F), fallback characters
// shown after \uN, and control words whose delimiter shows as text.
void tst_RtfReader::specialCharacters()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, text);

    QTextDocument doc;
    // Each body runs inside a cp1252 document header; the space after \ansicpg1252 is that word's
    // delimiter.
    RtfReader::read("{\\rtf1\\ansi\\ansicpg1252 " + body + "}", &doc);
    QCOMPARE(rawText(doc), text);
}

void tst_RtfReader::fontTableNamesFontsByNumber()
{
    // Both styles of table: one group per font, and entries in a row.
    const QByteArray rtf = "{\\rtf1\\deff1{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
                           "{\\f1\\fswiss{\\*\\panose 0}Arial;}\\f2\\fmodern Courier;"
                           "\\f3 Caf\\'e9 Sans;}"
                           "a\\f0 b\\f2 c\\f3 d\\f9 e}";
    QTextDocument doc;
    RtfReader::read(rtf, &doc);
    // \deff1 makes Arial the default, so "a", written before any \f, is Arial; ';' ends each name,
    // the \*\panose group inside Arial's entry is skipped, and \'e9 inside a name is decoded.
    QCOMPARE(rawText(doc), QStringLiteral("abcde"));
    const auto family = [&](const QString &word) {
        return formatOf(doc, word).fontFamilies().toStringList();
    };
    QCOMPARE(family("a"), QStringList{"Arial"});
    QCOMPARE(family("b"), QStringList{"Times New Roman"});
    QCOMPARE(family("c"), QStringList{"Courier"});
    QCOMPARE(family("d"), QStringList{QString::fromUtf8("Caf\u00e9 Sans")});
    QCOMPARE(family("e"), QStringList{"Arial"}); // unknown number: the default font
}

// A colour table starting with ';' has the automatic colour as entry 0; text
// in it must take the view's palette, not black.
void tst_RtfReader::autoColourEntryLeavesTextUncoloured()
{
    QTextDocument doc;
    // Entry 0 is the automatic colour, \cf7 lies past the table, and \plain clears the colour set
    // by \cf2, so a, d and f carry no foreground property at all.
    RtfReader::read("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
                    "\\cf0 a\\cf1 b\\cf2 c\\cf7 d\\cf2 e\\plain f}",
                    &doc);
    QVERIFY(!formatOf(doc, "a").hasProperty(QTextFormat::ForegroundBrush));
    QCOMPARE(formatOf(doc, "b").foreground().color(), QColor(255, 0, 0));
    QCOMPARE(formatOf(doc, "c").foreground().color(), QColor(0, 128, 0));
    QVERIFY(!formatOf(doc, "d").hasProperty(QTextFormat::ForegroundBrush));
    QCOMPARE(formatOf(doc, "e").foreground().color(), QColor(0, 128, 0));
    QVERIFY(!formatOf(doc, "f").hasProperty(QTextFormat::ForegroundBrush));
}

void tst_RtfReader::codePageDecidesHexBytes_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");

    // \fcharset204 gives f1's \'hh bytes a Cyrillic code page while f0 stays with the document's
    // cp1252, so the same byte \'c0 gives two different letters.
    QTest::newRow("font charset")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}"
                      "{\\f1\\fcharset204 Arial;}}\\f1\\'c0\\'e1\\f0\\'c0}")
        << QString::fromUtf8("\u0410\u0431\u00c0");
    QTest::newRow("document code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'c0}") << QString::fromUtf8("\u0410");
    QTest::newRow("double-byte code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0x}") << QString::fromUtf8("\u3042x");
    // A trail byte may be a plain ASCII character such as 'e' written without an escape; it still
    // pairs with the lead byte before it.
    QTest::newRow("double-byte with ASCII trail byte")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'83e\\'83X\\'83gx}")
        << QString::fromUtf8("\u30c6\u30b9\u30c8x");
    // A lead byte with nothing after it is dropped rather than shown.
    QTest::newRow("lead byte at end") << QByteArray("{\\rtf1\\ansi\\ansicpg932 x\\'83}")
                                      << QString("x");
}

// \'hh bytes are characters of the code page in force: a Cyrillic font's
// bytes are not Latin letters, and a double-byte pair is one character.
void tst_RtfReader::codePageDecidesHexBytes()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);

    QTextDocument doc;
    RtfReader::read(rtf, &doc);
    QCOMPARE(rawText(doc), text);
}

void tst_RtfReader::paragraphFormatsReachTheBlocks()
{
    QTextDocument doc;
    RtfReader::read("{\\rtf1\\qc\\li1440 a\\par\\pard b\\par\\qr c}", &doc);
    QCOMPARE(doc.blockCount(), 3);
    QCOMPARE(doc.findBlockByNumber(0).blockFormat().alignment(), Qt::AlignHCenter);
    // \li is in twips, 1440 to the inch, and reads back as 96.0, so the reader converts at 96
    // units per inch.
    QCOMPARE(doc.findBlockByNumber(0).blockFormat().leftMargin(), 96.0);
    // \pard resets alignment and indent for block 1; \qr after the second \par applies only to
    // block 2.
    QCOMPARE(doc.findBlockByNumber(1).blockFormat().alignment(), Qt::AlignLeft);
    QCOMPARE(doc.findBlockByNumber(1).blockFormat().leftMargin(), 0.0);
    QCOMPARE(doc.findBlockByNumber(2).blockFormat().alignment(), Qt::AlignRight);
}

void tst_RtfReader::malformedInputReadsBestEffort_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text"); // a null string: any text will do

    // Groups 100000 deep must be read without a crash while the innermost text is kept.
    const QByteArray deepOpen(100000, '{');
    const QByteArray deepClose(100000, '}');
    // allBytes holds every byte value once after the header, including NUL, braces and backslash;
    // only the robustness checks apply to it.
    QByteArray allBytes = "{\\rtf1 ";
    for (int i = 0; i < 256; ++i)
        allBytes += char(i);

    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("header only") << QByteArray("{\\rtf") << "";
    QTest::newRow("no closing brace") << QByteArray("{\\rtf1 abc\\par def") << "abc\ndef";
    QTest::newRow("extra closing braces") << QByteArray("{\\rtf1 {\\b abc}}}}} def") << "abc";
    QTest::newRow("unclosed groups") << QByteArray("{\\rtf1 {{{{a") << "a";
    QTest::newRow("truncated backslash") << QByteArray("{\\rtf1 abc\\") << "abc";
    QTest::newRow("truncated word") << QByteArray("{\\rtf1 abc\\pa") << "abc";
    QTest::newRow("truncated parameter") << QByteArray("{\\rtf1 abc\\fs-") << "abc";
    QTest::newRow("hex at end") << QByteArray("{\\rtf1 a\\'") << "a";
    QTest::newRow("hex one digit at end") << QByteArray("{\\rtf1 a\\'e") << "a";
    // An escape without two hex digits is dropped, and the letters after it stay as text.
    QTest::newRow("hex invalid digits") << QByteArray("{\\rtf1 a\\'zzb}") << "azzb";
    QTest::newRow("hex control byte") << QByteArray("{\\rtf1 a\\'00\\'07b}") << "ab";
    QTest::newRow("huge font size") << QByteArray("{\\rtf1\\fs99999999999 a}") << "a";
    QTest::newRow("huge negative size") << QByteArray("{\\rtf1\\fs-99999999999 a}") << "a";
    QTest::newRow("huge colour index") << QByteArray("{\\rtf1\\cf99999999999 a}") << "a";
    QTest::newRow("huge font number") << QByteArray("{\\rtf1\\f-99999999999 a}") << "a";
    QTest::newRow("huge colour component")
        << QByteArray("{\\rtf1{\\colortbl\\red99999999999\\green-5;}\\cf0 a}") << "a";
    QTest::newRow("huge unicode") << QByteArray("{\\rtf1\\u99999999999?a}")
                                  << QString(QChar::ReplacementCharacter) + "a";
    QTest::newRow("huge negative unicode") << QByteArray("{\\rtf1\\u-99999999999?a}") << "a";
    QTest::newRow("unicode control code") << QByteArray("{\\rtf1\\u0?\\u7?a}") << "a";
    QTest::newRow("huge uc") << QByteArray("{\\rtf1\\uc99999999999\\u65 bcdefghijklmnopqrstu}")
                             << "Arstu"; // at most 16 fallback characters
    // A \bin length past the end of input swallows the rest; a negative one is ignored and "bcd"
    // stays text.
    QTest::newRow("huge bin") << QByteArray("{\\rtf1 a\\bin99999999999 bcd}") << "a";
    QTest::newRow("negative bin") << QByteArray("{\\rtf1 a\\bin-5 bcd}") << "abcd";
    QTest::newRow("long control word")
        << QByteArray("{\\rtf1 a\\" + QByteArray(100000, 'x') + "99 b}") << "ab";
    QTest::newRow("long digits")
        << QByteArray("{\\rtf1 a\\fs" + QByteArray(100000, '9') + " b}") << "ab";
    QTest::newRow("deep nesting") << QByteArray("{\\rtf1 " + deepOpen + "x" + deepClose + "y}")
                                  << "xy";
    QTest::newRow("deep nesting unclosed") << QByteArray("{\\rtf1 " + deepOpen + "x") << "x";
    QTest::newRow("deep skipped destination")
        << QByteArray("{\\rtf1 {\\*" + deepOpen + "x" + deepClose + "}y}") << "y";
    QTest::newRow("unterminated font table")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Ari") << "";
    QTest::newRow("long font name")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 " + QByteArray(100000, 'n') + ";}}a}") << "a";
    QTest::newRow("colour table text") << QByteArray("{\\rtf1{\\colortbl junk;;}a}") << "a";
    // The first '}' ends the document, so nothing after it is read.
    QTest::newRow("stray closing first") << QByteArray("{\\rtf1}a}") << "";
    QTest::newRow("all bytes") << allBytes << QString();
    QTest::newRow("nul in text") << QByteArray("{\\rtf1 a\0b}", 10) << "ab";
    // An unknown code page leaves cp1252 in force, so \'e9 is still é.
    QTest::newRow("invalid code page") << QByteArray("{\\rtf1\\ansicpg99999999999 \\'e9}")
                                       << QString::fromUtf8("\u00e9");
}

// Guards against crashes, hangs and unbounded growth on hostile input, and
// checks that what was readable before the fault is kept.
void tst_RtfReader::malformedInputReadsBestEffort()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);

    QTextDocument doc;
    RtfReader::read(rtf, &doc);
    const QString read = rawText(doc);
    // Whatever the row, the text has no NUL or broken surrogate and the block count is bounded by
    // input length; the +1 lets empty input keep the single block every QTextDocument has.
    QVERIFY(!hasBrokenCharacters(read));
    QVERIFY(doc.blockCount() <= rtf.size() + 1);
    if (!text.isNull())
        QCOMPARE(read, text);
}

// Whatever the bytes, the document holds no NUL and no broken UTF-16, and
// never more paragraphs than there were input bytes.
void tst_RtfReader::randomBytesNeverBreakTheDocument()
{
    // A fixed seed makes every run read the same 300 inputs, and QVERIFY2 prints the input that
    // failed, so a failure can be replayed.
    QRandomGenerator random(20261212);
    // The alphabet is mostly RTF syntax, digits and two high bytes, so random strings often form
    // control words, groups and escapes.
    const char alphabet[] = "{}\\'*;ubcfspar0123456789- x\xe9\x80";
    for (int round = 0; round < 300; ++round) {
        QByteArray rtf = "{\\rtf1 ";
        const int size = random.bounded(1, 400);
        for (int i = 0; i < size; ++i)
            rtf += alphabet[random.bounded(int(sizeof alphabet) - 1)];
        QTextDocument doc;
        RtfReader::read(rtf, &doc);
        QVERIFY2(!hasBrokenCharacters(rawText(doc)), rtf.constData());
        // No +1 here: the header alone is seven bytes and at least one more is added.
        QVERIFY2(doc.blockCount() <= rtf.size(), rtf.constData());
    }
}

void tst_RtfReader::plainTextIsShownAsText_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("text");

    QTest::newRow("ascii lines") << QByteArray("Hello\nWorld") << "Hello\nWorld";
    QTest::newRow("braces are text") << QByteArray("{\\b x}") << "{\\b x}";
    // The rows expect valid UTF-8 to be read as UTF-8 and other bytes as cp1252, where 0x80 is the
    // euro sign.
    QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9") << QString::fromUtf8("caf\u00e9");
    QTest::newRow("code page 1252") << QByteArray("caf\xe9 \x80")
                                    << QString::fromUtf8("caf\u00e9 \u20ac");
    QTest::newRow("nul dropped") << QByteArray("a\0b", 3) << "ab";
}

void tst_RtfReader::plainTextIsShownAsText()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, text);

    QTextDocument doc;
    RtfReader::read(data, &doc);
    // Data that is not RTF must be recognised as such and shown as its text, with any NUL dropped.
    QVERIFY(!RtfReader::isRtf(data));
    QCOMPARE(doc.toPlainText(), text);
}

// Loading must replace, not append to, what the view showed before, and the
// view stays read-only with its formats intact.
void tst_RtfReader::richEditLoadReplacesContents()
{
    TRichEdit rich;
    QVERIFY(rich.isReadOnly());
    // Loading twice shows that the second load replaces the first rather than appending to it.
    rich.LoadFromStream("{\\rtf1 old text}");
    rich.LoadFromStream(instructionsText());
    QVERIFY(rich.plainText().startsWith("NORVEL TWINPORT-2 Series Settings Program\n\nThis"));
    QVERIFY(!rich.plainText().contains("old text"));
    // The same 14 blocks as in the paragraph test, with the cursor back at the start.
    QCOMPARE(rich.document()->blockCount(), 14);
    QCOMPARE(rich.textCursor().position(), 0);
    QCOMPARE(formatOf(*rich.document(), "Yellow circles").foreground().color(),
             QColor(255, 255, 64));

    // Plain text through the same view must also replace the rich contents.
    rich.LoadFromStream("plain");
    QCOMPARE(rich.plainText(), QStringLiteral("plain"));
}

// QTEST_MAIN, unlike QTEST_GUILESS_MAIN, builds a QApplication, which the TRichEdit test needs.
QTEST_MAIN(tst_RtfReader)
#include "tst_rtfreader.moc"
