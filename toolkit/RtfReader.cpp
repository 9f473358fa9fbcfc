/*
 * Reads RTF bytes into a QTextDocument with a single-pass Parser that walks the data byte by byte
 * and keeps a stack of GroupState, copied on each '{' and dropped on each '}'. Control words
 * change the top state's character or paragraph format, switch its destination to the font table,
 * colour table or skipped text, or add special characters. Text collects in a pending run (m_text,
 * plus undecoded bytes in m_bytes) that goes through the cursor only when the character state
 * changes, a paragraph ends or parsing finishes. Fonts and colours are looked up when a run is
 * flushed. Data not starting with "{\rtf" is loaded as plain text.
 */
#include "RtfReader.h"

#include <QBrush>
#include <QColor>
#include <QHash>
#include <QList>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Code page 1252 differs from Latin-1 only in 0x80-0x9F; the five holes map
// to the C1 control of the same number, as Windows does.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Maps one byte to a character: bytes below 0x80 and from 0xA0 up keep their own value, so 0xE9
// gives U+00E9, while 0x80-0x9F index the table, so 0x85 reads Cp1252High[5].
QChar cp1252(uchar byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(Cp1252High[byte - 0x80]);
    return QChar(byte);
}

// The code page of a font's \fcharset; 0 means "the document's".
int codePageOfCharset(int charset)
{
    // Charsets not listed, including 0 and any unknown number, give 0, which codePage() treats as
    // falling back to \ansicpg.
    switch (charset) {
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return 0;
    }
}

// Whether byte starts a two-byte character in a double-byte code page.
bool isLeadByte(int codePage, uchar byte)
{
    // Only the four double-byte pages have lead bytes; every single-byte page returns false, so
    // m_trailExpected never turns on for them.
    switch (codePage) {
    case 932: return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
    case 950: return byte >= 0x81 && byte <= 0xFE;
    default: return false;
    }
}

// Limits that keep hostile input from growing anything without bound.
constexpr int MaxWordLength = 32;       // longer control words are cut
constexpr int MaxFallback = 16;         // \uc; writers use 1 or 2
constexpr int MaxFontNameLength = 256;
constexpr int MaxHalfPoints = 3276;     // 1638 points, the largest size a rich edit takes
constexpr int MaxTwips = 31680;         // 22 inches
// Parameters are clamped to the int range after parsing; the digits loop caps at MaxParameter + 1
// so that a negated value still reaches INT_MIN.
constexpr qint64 MaxParameter = 0x7FFFFFFF;

// Where a group's plain text goes: the document, the font-name buffer, the colour-table
// terminators, or nowhere.
enum class Destination : uchar { Text, FontTable, ColorTable, Skip };

// Character formatting as RTF sets it; compared to decide when a run ends.
struct CharState
{
    int font = -1;           // font number, -1 for the default font (\deff)
    // Half-points, so 24 is 12 points, the size used after \plain or \fs with no number.
    int halfPoints = 24;
    int color = -1;          // colour table index, -1 for automatic
    int highlight = -1;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;

    // Runs are split by comparing every field; any difference in font, size, colour or flags
    // flushes the pending text.
    bool operator==(const CharState &) const = default;
};

// Paragraph settings in twips, turned into pixels only by blockFormat.
struct ParaState
{
    Qt::Alignment align = Qt::AlignLeft;
    int leftTwips = 0;
    int rightTwips = 0;
    int firstTwips = 0;
    int beforeTwips = 0;
    int afterTwips = 0;
};

// Everything a group saves on '{' and restores on '}'.
struct GroupState
{
    CharState chars;
    ParaState para;
    Destination destination = Destination::Text;
    int skipCount = 1;       // \uc: fallback characters after \uN
};

struct Font
{
    QString family;
    // 0 means the font gave no usable \fcharset and text in it decodes with the document's page.
    int codePage = 0;
};

class Parser
{
public:
    // Holds a reference to data, so the parser must not outlive the array it was given.
    Parser(const QByteArray &data, QTextDocument *document)
        : m_data(data), m_cursor(document)
    {
        m_stack.reserve(64);
        // The bottom entry holds the defaults for text before the first '{'; closeGroup never pops
        // it or the entry above it.
        m_stack.push_back(GroupState());
    }

    void run();

private:
    GroupState &state() { return m_stack.back(); }
    bool atEnd() const { return m_pos >= m_data.size(); }
    // Callers check atEnd() first; peek() does not guard the index.
    uchar peek() const { return uchar(m_data.at(m_pos)); }

    void openGroup();
    void closeGroup();
    void readControl();
    void readControlWord();
    void controlWord(const QByteArray &word, bool hasParam, int param);
    bool specialCharacter(const QByteArray &word);
    bool characterFormat(const QByteArray &word, bool hasParam, int param);
    bool paragraphFormat(const QByteArray &word, int param);
    void hexEscape();
    void textByte(uchar byte);

    // The fallback characters after \uN are dropped one token at a time.
    bool swallowFallback();

    void appendByte(uchar byte);
    void appendChar(QChar c);
    void appendText(const QString &text);
    void flushBytes();
    void flushText();
    void endParagraph();
    void finish();

    void commitFont();
    void commitColor();

    QTextCharFormat charFormat(const CharState &chars) const;
    QTextBlockFormat blockFormat(const ParaState &para) const;
    int codePage() const;
    QStringDecoder *decoder(int codePage);

    const QByteArray &m_data;
    qsizetype m_pos = 0;
    QTextCursor m_cursor;

    std::vector<GroupState> m_stack;
    // Counts braces opened past MaxDepth so their matching '}' are absorbed without popping a real
    // group.
    int m_overflow = 0;         // groups opened beyond MaxDepth
    bool m_done = false;

    // Text waiting to be inserted with one format.
    QString m_text;
    CharState m_textChars;
    QByteArray m_bytes;         // \'hh bytes not yet decoded
    int m_bytesCodePage = 1252;
    bool m_trailExpected = false; // the last byte began a double-byte character
    int m_fallbackLeft = 0;
    // Decides whether finish() keeps the last block and whether endParagraph sizes an empty line
    // from the current character state.
    bool m_paragraphOpen = false; // text or a mark since the last \par

    // \ansicpg sets this; 1252 stays when the document names none.
    int m_documentCodePage = 1252;
    int m_defaultFont = 0;
    QHash<int, Font> m_fonts;
    int m_fontNumber = 0;
    QString m_fontName;
    int m_fontCodePage = 0;
    QList<QColor> m_colors;
    // -1 marks a component not given since the last ';', which commitColor uses to tell an
    // automatic entry.
    int m_red = -1, m_green = -1, m_blue = -1;

    // Caches decoders by code page, including null entries for pages the platform cannot decode,
    // so each page is tried once.
    QHash<int, std::shared_ptr<QStringDecoder>> m_decoders;
};

void Parser::run()
{
    // One edit for the whole document: views and layouts hear of it once.
    m_cursor.beginEditBlock();
    while (!atEnd() && !m_done) {
        const uchar c = peek();
        switch (c) {
        case '{':
            ++m_pos;
            m_fallbackLeft = 0;
            openGroup();
            break;
        case '}':
            ++m_pos;
            m_fallbackLeft = 0;
            closeGroup();
            break;
        case '\\':
            readControl();
            break;
        case '\r':
        case '\n':
            ++m_pos;  // line breaks in the source carry no meaning
            break;
        default:
            ++m_pos;
            // A plain byte counts as one fallback character and is dropped while fallback remains.
            if (!swallowFallback())
                textByte(c);
            break;
        }
    }
    finish();
    m_cursor.endEditBlock();
}

void Parser::openGroup()
{
    // At the cap, the new group shares the top state: changes inside it persist past its '}' until
    // an enclosing group closes.
    if (int(m_stack.size()) >= RtfReader::MaxDepth) {
        ++m_overflow;
        return;
    }
    m_stack.push_back(m_stack.back());
}

void Parser::closeGroup()
{
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    // Read before popping, since popping restores the outer group's destination.
    const Destination leaving = state().destination;
    // A font entry in its own group may lack the closing ';'.
    if (leaving == Destination::FontTable && !m_fontName.isEmpty())
        commitFont();
    // Size 2 is the base state plus the outermost group, so this brace closes "{\rtf ...}" and
    // later bytes are ignored.
    if (m_stack.size() <= 2) {
        // The closing brace of the outermost group ends the document;
        // whatever follows it is not part of it.
        m_done = true;
        return;
    }
    m_stack.pop_back();
}

// Handles a backslash: letters start a control word, otherwise exactly one following character is
// a control symbol.
void Parser::readControl()
{
    ++m_pos;  // the backslash
    // A backslash as the last byte is dropped.
    if (atEnd())
        return;
    const uchar c = peek();
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        readControlWord();
        return;
    }
    ++m_pos;
    // Checked before the fallback, because hexEscape must consume its digits even when the byte is
    // then dropped.
    if (c == '\'') {
        hexEscape();
        return;
    }
    if (swallowFallback())
        return;
    switch (c) {
    case '\\':
    case '{':
    case '}':
        // Escaped braces and backslashes go through textByte, so inside the font table they become
        // part of the name.
        textByte(c);
        break;
    case '~':
        appendChar(QChar(0x00A0));
        break;
    case '-':
        appendChar(QChar(0x00AD));
        break;
    case '_':
        appendChar(QChar(0x2011));
        break;
    case '*':
        // Marks a destination that may be ignored when not understood; none
        // of those carries text we show.
        state().destination = Destination::Skip;
        break;
    case '\r':
    case '\n':
        // A backslash before a raw line break acts as \par.
        endParagraph();
        break;
    case '\t':
        appendChar(QLatin1Char('\t'));
        break;
    default:
        break;  // \| \: and unknown symbols show nothing
    }
}

// Reads letters, an optional '-', then digits, and swallows one delimiting space. For "\fs-20 x"
// the word is "fs", param is -20 and 'x' is left as text.
void Parser::readControlWord()
{
    QByteArray word;
    while (!atEnd()) {
        const uchar c = peek();
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            break;
        // Letters past the cap are still consumed, so a long word stays one token, only truncated.
        if (word.size() < MaxWordLength)
            word.append(char(c));
        ++m_pos;
    }
    bool negative = false;
    if (!atEnd() && peek() == '-') {
        negative = true;
        ++m_pos;
    }
    bool hasParam = false;
    qint64 value = 0;
    while (!atEnd() && peek() >= '0' && peek() <= '9') {
        hasParam = true;
        // Capping inside the loop keeps a long digit string from overflowing value.
        value = std::min(value * 10 + (peek() - '0'), MaxParameter + 1);
        ++m_pos;
    }
    if (!atEnd() && peek() == ' ')
        ++m_pos;  // the delimiting space belongs to the word
    if (negative)
        value = -value;
    const int param = int(std::clamp(value, -MaxParameter - 1, MaxParameter));

    if (word == "bin") {
        // Raw bytes follow that must not be read as RTF.
        const qint64 count = hasParam ? std::max(qint64(param), qint64(0)) : 0;
        // The count is clamped to what is left, so \bin with a large number jumps to the end
        // rather than past it.
        m_pos += std::min(count, qint64(m_data.size() - m_pos));
        return;
    }
    if (word == "u" && hasParam) {
        if (swallowFallback())
            return;
        const uint code = param < 0 ? uint(param + 65536) & 0xFFFF : uint(param);
        if (code < 0x20) {
            if (code == '\t')
                appendChar(QLatin1Char('\t'));  // other control codes are not text
        } else if (code <= 0xFFFF) {
            // Values from 0xD800 to 0xDFFF are taken here as lone surrogates; flushText pairs or
            // replaces them.
            appendChar(QChar(char16_t(code)));
        } else if (code <= 0x10FFFF) {
            const char32_t wide = code;
            appendText(QString::fromUcs4(&wide, 1));
        } else {
            appendChar(QChar::ReplacementCharacter);
        }
        m_fallbackLeft = state().skipCount;
        return;
    }
    if (swallowFallback())
        return;
    controlWord(word, hasParam, param);
}

// Each call eats one token of fallback: a text byte, a \'hh escape, a control symbol or a control
// word other than \bin.
bool Parser::swallowFallback()
{
    if (m_fallbackLeft <= 0)
        return false;
    --m_fallbackLeft;
    return true;
}

void Parser::controlWord(const QByteArray &word, bool hasParam, int param)
{
    GroupState &s = state();
    // Inside a skipped destination every word, even \par or \fonttbl, is ignored until the group
    // closes.
    if (s.destination == Destination::Skip)
        return;

    // Destinations whose text is not part of the document.
    static const char *const skipped[] = {
        "stylesheet", "info", "pict", "header", "headerl", "headerr", "headerf",
        "footer", "footerl", "footerr", "footerf", "footnote", "annotation",
        "object", "objdata", "themedata", "colorschememapping", "datastore",
        "latentstyles", "listtable", "listoverridetable", "rsidtbl", "generator",
        "xmlnstbl", "fldinst", "filetbl", "revtbl", "pn", "shp", "shppict",
        "nonshppict", "xe", "tc", "template", "userprops", "txe", "private",
        "atnid", "atnauthor", "ftnsep", "ftnsepc", "ftncn", "aftnsep",
        "aftnsepc", "aftncn", "pgdsctbl", "mmathPr", "bkmkstart", "bkmkend",
    };
    // Linear search over a small list; a word there turns the whole current group into a skipped
    // destination.
    for (const char *name : skipped) {
        if (word == name) {
            s.destination = Destination::Skip;
            return;
        }
    }

    if (word == "fonttbl") {
        s.destination = Destination::FontTable;
        // Clears a leftover name so a half-read entry from before the table is not committed with
        // the first \f.
        m_fontName.clear();
        return;
    }
    if (word == "colortbl") {
        s.destination = Destination::ColorTable;
        m_red = m_green = m_blue = -1;
        return;
    }

    if (s.destination == Destination::FontTable) {
        // A new \f commits the previous entry when it had a name, covering tables whose entries
        // share one group without ';'.
        if (word == "f" && hasParam) {
            if (!m_fontName.isEmpty())
                commitFont();
            m_fontNumber = param;
            m_fontCodePage = 0;
        } else if (word == "fcharset" && hasParam) {
            m_fontCodePage = codePageOfCharset(param);
        }
        return;
    }
    if (s.destination == Destination::ColorTable) {
        // An absent parameter gives 0, and out-of-range values are clamped, so \red300 stores 255.
        const int component = std::clamp(param, 0, 255);
        if (word == "red")
            m_red = component;
        else if (word == "green")
            m_green = component;
        else if (word == "blue")
            m_blue = component;
        return;
    }

    // These document settings are read in any destination except the font and colour tables, and
    // take effect for later bytes only.
    if (word == "ansicpg" && hasParam)
        m_documentCodePage = param;
    else if (word == "deff" && hasParam)
        m_defaultFont = param;
    else if (word == "uc" && hasParam)
        s.skipCount = std::clamp(param, 0, MaxFallback);
    else if (!specialCharacter(word) && !characterFormat(word, hasParam, param))
        paragraphFormat(word, param);
    // Words none of these know (document settings, tables we do not lay
    // out) change nothing.
}

// Inserts the character a word names, or ends a paragraph; returns false when the word is neither.
bool Parser::specialCharacter(const QByteArray &word)
{
    struct Special { const char *word; char16_t c; };
    static const Special specials[] = {
        {"tab", u'\t'}, {"cell", u'\t'}, {"line", QChar::LineSeparator},
        {"emdash", 0x2014}, {"endash", 0x2013}, {"emspace", 0x2003},
        {"enspace", 0x2002}, {"qmspace", 0x2005}, {"bullet", 0x2022},
        {"lquote", 0x2018}, {"rquote", 0x2019}, {"ldblquote", 0x201C},
        {"rdblquote", 0x201D}, {"zwj", 0x200D}, {"zwnj", 0x200C},
        {"ltrmark", 0x200E}, {"rtlmark", 0x200F},
    };
    for (const Special &sp : specials) {
        if (word == sp.word) {
            appendChar(QChar(sp.c));
            return true;
        }
    }
    // Rows, pages and sections each become one paragraph break, since the document has no tables
    // or pages.
    if (word == "par" || word == "row" || word == "page" || word == "sect") {
        endParagraph();
        return true;
    }
    return false;
}

bool Parser::characterFormat(const QByteArray &word, bool hasParam, int param)
{
    CharState &c = state().chars;
    // A toggle with no number or a nonzero one turns on; \b0 turns off.
    const bool on = !hasParam || param != 0;
    if (word == "plain") {
        c = CharState();
    } else if (word == "f") {
        // \f with no number returns to the \deff font.
        c.font = hasParam ? param : -1;
    } else if (word == "fs") {
        c.halfPoints = hasParam ? std::clamp(param, 2, MaxHalfPoints) : 24;
    } else if (word == "cf") {
        c.color = hasParam ? param : -1;
    } else if (word == "highlight" || word == "cb" || word == "chcbpat") {
        // 0 and negative indexes mean no background, matching the automatic entry 0 that colour
        // tables usually begin with.
        c.highlight = hasParam && param > 0 ? param : -1;
    } else if (word == "b") {
        c.bold = on;
    } else if (word == "i") {
        c.italic = on;
    } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw"
               || word == "uldash" || word == "ulth" || word == "ulwave") {
        c.underline = on;
    } else if (word == "ulnone") {
        c.underline = false;
    } else if (word == "strike") {
        c.strike = on;
    } else {
        return false;
    }
    return true;
}

bool Parser::paragraphFormat(const QByteArray &word, int param)
{
    ParaState &p = state().para;
    // Clamped once for every word; words not using twips ignore it. \li99999 gives 31680.
    const int twips = std::clamp(param, -MaxTwips, MaxTwips);
    if (word == "pard")
        p = ParaState();
    else if (word == "ql")
        p.align = Qt::AlignLeft;
    else if (word == "qc")
        p.align = Qt::AlignHCenter;
    else if (word == "qr")
        p.align = Qt::AlignRight;
    else if (word == "qj")
        p.align = Qt::AlignJustify;
    else if (word == "li")
        p.leftTwips = twips;
    else if (word == "ri")
        p.rightTwips = twips;
    else if (word == "fi")
        p.firstTwips = twips;
    else if (word == "sb")
        p.beforeTwips = std::max(twips, 0);
    else if (word == "sa")
        p.afterTwips = std::max(twips, 0);
    else
        return false;
    return true;
}

void Parser::hexEscape()
{
    int value = 0;
    int digits = 0;
    // Reads up to two hex digits; "\'4" with a non-hex byte after it yields the single digit value
    // 4.
    while (digits < 2 && !atEnd()) {
        const uchar c = peek();
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')
                         || (c >= 'A' && c <= 'F');
        if (!hex)
            break;
        // (c | 0x20) folds 'A'-'F' to lowercase before subtracting.
        value = value * 16 + (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
        ++digits;
        ++m_pos;
    }
    if (digits == 0)
        return;  // "\'" without a number shows nothing
    if (swallowFallback())
        return;
    textByte(uchar(value));
}

// Routes one text byte by the current destination; in text, it is shown as a character, kept for
// code-page decoding, or dropped.
void Parser::textByte(uchar byte)
{
    switch (state().destination) {
    case Destination::Text:
        break;
    case Destination::FontTable:
        if (byte == ';') {
            // ';' ends a font entry even when the name is empty, registering the font number with
            // a blank family.
            commitFont();
        } else if (m_fontName.size() < MaxFontNameLength) {
            // Font-name bytes always decode as code page 1252, whatever the font's charset.
            m_fontName.append(byte < 0x80 ? QChar(byte) : cp1252(byte));
        }
        return;
    case Destination::ColorTable:
        if (byte == ';')
            commitColor();
        return;
    case Destination::Skip:
        return;
    }
    if (byte < 0x20) {
        if (byte == '\t')
            appendChar(QLatin1Char('\t'));
        return;  // other control bytes are not text
    }
    // The second byte of a double-byte character is often written as a plain
    // ASCII letter after a \'hh lead byte.
    if (byte < 0x80 && !m_trailExpected)
        appendChar(QChar(byte));
    else
        appendByte(byte);
}

// Adds one byte to the pending run, starting a new run when the character state differs and
// decoding the bytes so far when the code page changed.
void Parser::appendByte(uchar byte)
{
    const int page = codePage();
    const bool pending = !m_text.isEmpty() || !m_bytes.isEmpty();
    if (pending && !(m_textChars == state().chars))
        flushText();
    else if (!m_bytes.isEmpty() && page != m_bytesCodePage)
        flushBytes();
    if (m_text.isEmpty() && m_bytes.isEmpty())
        m_textChars = state().chars;
    m_bytesCodePage = page;
    // Toggles on a lead byte and back off on the byte after it; in page 932, 0x82 sets it and the
    // following 'A' clears it.
    m_trailExpected = !m_trailExpected && isLeadByte(page, byte);
    m_bytes.append(char(byte));
    m_paragraphOpen = true;
}

void Parser::appendChar(QChar c)
{
    appendText(QString(c));
}

void Parser::appendText(const QString &text)
{
    if (state().destination == Destination::FontTable) {
        if (m_fontName.size() < MaxFontNameLength)
            m_fontName.append(text);
        return;
    }
    if (state().destination != Destination::Text)
        return;
    // Bytes decode first so text keeps its source order with characters added here.
    flushBytes();
    if (!m_text.isEmpty() && !(m_textChars == state().chars))
        flushText();
    if (m_text.isEmpty())
        m_textChars = state().chars;
    m_text.append(text);
    m_paragraphOpen = true;
}

void Parser::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    // Page 1252 is decoded with the table; a page with no decoder also falls back to it.
    QStringDecoder *codec = m_bytesCodePage == 1252 ? nullptr : decoder(m_bytesCodePage);
    if (codec) {
        m_text.append(codec->decode(m_bytes));
        // Reset so a lead byte left unmatched at the end of this run does not combine with the
        // next run's bytes.
        codec->resetState();
    } else {
        for (char byte : std::as_const(m_bytes))
            m_text.append(cp1252(uchar(byte)));
    }
    m_bytes.clear();
    m_trailExpected = false;
}

void Parser::flushText()
{
    flushBytes();
    if (m_text.isEmpty())
        return;
    // A lone half of a surrogate pair (from \uN) is not a character.
    for (qsizetype i = 0; i < m_text.size(); ++i) {
        const QChar c = m_text.at(i);
        if (c.isHighSurrogate() && i + 1 < m_text.size() && m_text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            m_text[i] = QChar::ReplacementCharacter;
    }
    // The run's format is built now, from the font and colour tables as read so far.
    m_cursor.insertText(m_text, charFormat(m_textChars));
    m_text.clear();
}

void Parser::endParagraph()
{
    // Paragraph marks inside tables or skipped groups do not split the document.
    if (state().destination != Destination::Text)
        return;
    flushText();
    // An empty line is as tall as the text it would have held.
    if (!m_paragraphOpen)
        m_cursor.setBlockCharFormat(charFormat(state().chars));
    // The finished block takes the paragraph state in force at its \par; insertBlock starts the
    // next with the same formats.
    m_cursor.setBlockFormat(blockFormat(state().para));
    m_cursor.insertBlock(blockFormat(state().para), charFormat(state().chars));
    m_paragraphOpen = false;
}

void Parser::finish()
{
    flushText();
    // Text after the last \par is a paragraph without a mark, so its block takes the current
    // paragraph format.
    if (m_paragraphOpen) {
        m_cursor.setBlockFormat(blockFormat(state().para));
    } else if (m_cursor.document()->blockCount() > 1) {
        // The last \par closes the last paragraph; it does not open an
        // empty one after it.
        m_cursor.deletePreviousChar();
    }
}

void Parser::commitFont()
{
    Font font;
    // A later entry with the same number replaces the earlier one in the hash.
    font.family = m_fontName.trimmed();
    font.codePage = m_fontCodePage;
    m_fonts.insert(m_fontNumber, font);
    m_fontName.clear();
}

void Parser::commitColor()
{
    // An entry without components is the automatic colour.
    if (m_red < 0 && m_green < 0 && m_blue < 0)
        m_colors.append(QColor());
    else
        m_colors.append(QColor(std::max(m_red, 0), std::max(m_green, 0), std::max(m_blue, 0)));
    m_red = m_green = m_blue = -1;
}

int Parser::codePage() const
{
    const auto &chars = m_stack.back().chars;
    // A negative font means the \deff font.
    const auto font = m_fonts.constFind(chars.font < 0 ? m_defaultFont : chars.font);
    if (font != m_fonts.constEnd() && font->codePage != 0)
        return font->codePage;
    return m_documentCodePage;
}

QStringDecoder *Parser::decoder(int page)
{
    auto found = m_decoders.constFind(page);
    if (found == m_decoders.constEnd()) {
        auto codec = std::make_shared<QStringDecoder>(
            QByteArray("windows-" + QByteArray::number(page)).constData());
        if (!codec->isValid())
            codec.reset();
        // Null results are cached too, so flushBytes falls back to the table without looking up
        // the name again.
        found = m_decoders.insert(page, codec);
    }
    return found->get();
}

QTextCharFormat Parser::charFormat(const CharState &chars) const
{
    QTextCharFormat format;
    auto font = m_fonts.constFind(chars.font);
    // An unknown font number falls back to the \deff font; with neither, the format leaves the
    // family unset.
    if (font == m_fonts.constEnd())
        font = m_fonts.constFind(m_defaultFont);
    if (font != m_fonts.constEnd() && !font->family.isEmpty())
        format.setFontFamilies(QStringList{font->family});
    format.setFontPointSize(chars.halfPoints / 2.0);
    format.setFontWeight(chars.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(chars.italic);
    format.setFontUnderline(chars.underline);
    format.setFontStrikeOut(chars.strike);
    // Indexes past the table or to an automatic entry leave the colour unset, so the document's
    // default applies.
    if (chars.color >= 0 && chars.color < m_colors.size() && m_colors.at(chars.color).isValid())
        format.setForeground(m_colors.at(chars.color));
    if (chars.highlight >= 0 && chars.highlight < m_colors.size()
        && m_colors.at(chars.highlight).isValid())
        format.setBackground(m_colors.at(chars.highlight));
    return format;
}

QTextBlockFormat Parser::blockFormat(const ParaState &para) const
{
    // Twips are 1/1440 inch; the document lays out in 96-dpi pixels.
    QTextBlockFormat format;
    format.setAlignment(para.align);
    // 1440 twips per inch over 96 pixels per inch is 15, so \li720 gives a 48-pixel margin.
    format.setLeftMargin(para.leftTwips / 15.0);
    format.setRightMargin(para.rightTwips / 15.0);
    format.setTextIndent(para.firstTwips / 15.0);
    format.setTopMargin(para.beforeTwips / 15.0);
    format.setBottomMargin(para.afterTwips / 15.0);
    return format;
}

QString plainTextOf(const QByteArray &data)
{
    // Stateless, so the whole array decodes in one call and any invalid sequence sets hasError.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    // One invalid UTF-8 sequence switches the whole text to code page 1252, byte for byte.
    if (utf8.hasError()) {
        text.clear();
        text.reserve(data.size());
        for (char byte : data)
            text.append(cp1252(uchar(byte)));
    }
    // NUL characters are removed after decoding, whichever way was used.
    text.remove(QChar(0));
    return text;
}

} // namespace

bool RtfReader::isRtf(const QByteArray &data)
{
    // Case-sensitive and at offset 0: leading whitespace or "{\RTF" makes the data plain text.
    return data.startsWith("{\\rtf");
}

void RtfReader::read(const QByteArray &data, QTextDocument *document)
{
    if (!document)
        return;
    // Loading is not an edit the user could undo, and recording every run
    // and paragraph for undo costs more than reading them.
    const bool undo = document->isUndoRedoEnabled();
    // The document's undo setting is restored afterwards, so callers keep their own choice.
    document->setUndoRedoEnabled(false);
    // Cleared before either path, so read always replaces the document's contents.
    document->clear();
    if (isRtf(data)) {
        Parser parser(data, document);
        parser.run();
    } else {
        document->setPlainText(plainTextOf(data));
    }
    document->setUndoRedoEnabled(undo);
}
