#include "framework/core/QtfCodeReader.h"

#include "framework/core/RichTextProperties.h"

#include <QFont>
#include <QTextOption>

namespace mv {

namespace {

// The heights of the size digits 0 to 9, in dots: 6, 8, 10, 12, 16, 20, 24, 28, 36 and 48 points.
constexpr int digitHeights[10] = { 50, 67, 84, 100, 134, 167, 200, 234, 300, 400 };

// A paragraph's tab stops repeat every `dots` across the widest page we print on.
QList<QTextOption::Tab> repeatingTabs(int dots)
{
    QList<QTextOption::Tab> tabs;
    if (dots <= 0)
        return tabs;
    constexpr int widestLine = 10000;
    for (int position = dots; position <= widestLine; position += dots)
        tabs.append(QTextOption::Tab(QtfCodeReader::pixelsForDots(position), QTextOption::LeftTab));
    return tabs;
}

bool isLanguageCharacter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'-';
}

} // namespace

QtfCodeReader::QtfCodeReader(const QString& text, qsizetype& position)
    : m_text(text)
    , m_position(position)
{
}

QFont QtfCodeReader::defaultFont()
{
    QFont font(QStringLiteral("sans-serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointsForDots(84));
    return font;
}

bool QtfCodeReader::readTextCodes(QtfTextFormat& format, const QHash<int, QtfTextFormat>& styles)
{
    while (!atEnd()) {
        const QChar code = peek();
        if (code == u' ') {
            ++m_position;
            return true;
        }
        if (code == u'[' || code == u']')
            return true;
        ++m_position;
        if (!readTextCode(code, format, styles))
            return false;
    }
    return true;
}

bool QtfCodeReader::readTextCode(QChar code, QtfTextFormat& format, const QHash<int, QtfTextFormat>& styles)
{
    QTextCharFormat& character = format.character;
    QTextBlockFormat& paragraph = format.paragraph;
    int number = 0;
    switch (code.unicode()) {
    case u'*': // bold
        character.setFontWeight(QFont::Bold);
        return true;
    case u'c': // capitals: small capitals
        character.setFontCapitalization(QFont::SmallCaps);
        return true;
    case u'+': // font height in dots
        if (!readNumber(number))
            return false;
        if (number <= 0)
            return fail(QStringLiteral("font height must be positive"));
        character.setFontPointSize(pointsForDots(number));
        return true;
    case u'@': { // ink (text colour), written (red.green.blue) with components 0 to 255
        QColor ink;
        if (!readColor(ink))
            return false;
        character.setForeground(ink);
        return true;
    }
    case u'$': { // paper (text background colour), written like the ink
        QColor paper;
        if (!readColor(paper))
            return false;
        character.setBackground(paper);
        return true;
    }
    case u'^': { // hyperlink: ^address^; shown blue and underlined
        QString address;
        if (!readLink(address))
            return false;
        character.setAnchor(true);
        character.setAnchorHref(address);
        character.setForeground(QColor(Qt::blue));
        character.setFontUnderline(true);
        return true;
    }
    case u'%': // the text's language (as EN-US); it changes nothing that is shown or printed
        return readLanguage();
    case u'{': // character set in braces; only {_}, UTF-8, which is what every text already is
        return readCharset();
    case u's': // paragraph style by number from the style sheet: its formats replace the current ones
        if (!readNumber(number))
            return false;
        if (!styles.contains(number))
            return fail(QStringLiteral("style %1 is not defined").arg(number));
        format = styles.value(number);
        return true;
    case u'<': // paragraph aligned left
        paragraph.setAlignment(Qt::AlignLeft);
        return true;
    case u'>': // paragraph aligned right
        paragraph.setAlignment(Qt::AlignRight);
        return true;
    case u'=': // paragraph centred
        paragraph.setAlignment(Qt::AlignHCenter);
        return true;
    case u'#': // paragraph justified
        paragraph.setAlignment(Qt::AlignJustify);
        return true;
    case u'k': // keep the paragraph's lines together on one page
        paragraph.setProperty(KeepTogetherProperty, true);
        return true;
    case u'K': // keep the paragraph on the page of the one after it
        paragraph.setProperty(KeepWithNextProperty, true);
        return true;
    case u't': // tab stops every n dots
        if (!readNumber(number))
            return false;
        paragraph.setTabPositions(repeatingTabs(number));
        return true;
    case u';': // ends a number; alone it does nothing
        return true;
    default:
        if (code.isDigit() && code.unicode() < 128) { // font height by size digit (digitHeights)
            character.setFontPointSize(pointsForDots(digitHeights[code.unicode() - u'0']));
            return true;
        }
        return fail(QStringLiteral("unknown code '%1'").arg(code));
    }
}

bool QtfCodeReader::readTableCodes(QtfTableFormat& table, QtfCellFormat& cell)
{
    // Column ratios, as 8243:312:1445: the table spans the whole line and the
    // columns share it in these proportions.
    table.columnRatios.clear();
    for (;;) {
        int ratio = 0;
        if (!readNumber(ratio))
            return false;
        if (ratio <= 0)
            return fail(QStringLiteral("column ratio must be positive"));
        table.columnRatios.append(ratio);
        if (peek() != u':')
            break;
        ++m_position;
    }
    return readCodesToBlank([&](QChar code) {
        return readTableCode(code, table) || (m_error.isEmpty() && readCellCode(code, cell));
    });
}

// False without an error for a code that is not a table's own, so that the caller
// tries it as a cell code.
bool QtfCodeReader::readTableCode(QChar code, QtfTableFormat& table)
{
    switch (code.unicode()) {
    case u'K': // keep the whole table on one page
        table.keepTogether = true;
        return true;
    case u'f': // width of the frame around the table, in dots
        return readNumber(table.frameWidth);
    case u'g': // width of the grid lines between cells, in dots
        return readNumber(table.gridWidth);
    default:
        return false;
    }
}

bool QtfCodeReader::readCellCodes(QtfCellFormat& cell)
{
    return readCodesToBlank([&](QChar code) { return readCellCode(code, cell); });
}

bool QtfCodeReader::readCodesToBlank(const std::function<bool(QChar)>& readCode)
{
    while (!atEnd()) {
        const QChar code = peek();
        ++m_position;
        if (code == u' ')
            return true;
        if (!readCode(code))
            return false;
    }
    return fail(QStringLiteral("table or cell codes run to the end of the text"));
}

bool QtfCodeReader::readCellCode(QChar code, QtfCellFormat& cell)
{
    switch (code.unicode()) {
    case u'l': // left side: [border width in dots][/margin in dots]; what is left out stays
        return readCellSide(cell, QtfCellFormat::Left);
    case u'r': // right side, as l
        return readCellSide(cell, QtfCellFormat::Right);
    case u't': // top side, as l
        return readCellSide(cell, QtfCellFormat::Top);
    case u'b': // bottom side, as l
        return readCellSide(cell, QtfCellFormat::Bottom);
    case u'^': // text at the top of the cell
        cell.vertical = QTextCharFormat::AlignTop;
        return true;
    case u'=': // text in the vertical middle of the cell
        cell.vertical = QTextCharFormat::AlignMiddle;
        return true;
    case u'v': // text at the bottom of the cell
        cell.vertical = QTextCharFormat::AlignBottom;
        return true;
    case u'H': // least height of the cell, borders and margins included, in dots; 0 for none
        return readNumber(cell.minimumHeight);
    case u';': // ends a number
        return true;
    default:
        return fail(QStringLiteral("unknown cell code '%1'").arg(code));
    }
}

bool QtfCodeReader::readCellSide(QtfCellFormat& cell, QtfCellFormat::Side side)
{
    if (peekDigit() && !readNumber(cell.border[side]))
        return false;
    if (peek() == u'/') {
        ++m_position;
        return readNumber(cell.margin[side]);
    }
    return true;
}

bool QtfCodeReader::readNumber(int& number)
{
    if (!peekDigit())
        return fail(QStringLiteral("number expected"));
    qint64 value = 0;
    while (peekDigit()) {
        value = value * 10 + (peek().unicode() - u'0');
        if (value > 1000000)
            return fail(QStringLiteral("number too large"));
        ++m_position;
    }
    number = int(value);
    skipNumberEnd();
    return true;
}

void QtfCodeReader::skipNumberEnd()
{
    if (peek() == u';')
        ++m_position;
}

bool QtfCodeReader::readColor(QColor& color)
{
    if (peek() != u'(')
        return fail(QStringLiteral("colour must be written (red.green.blue)"));
    ++m_position;
    int components[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (!readNumber(components[i]))
            return false;
        if (components[i] > 255)
            return fail(QStringLiteral("colour component above 255"));
        const QChar expected = i < 2 ? u'.' : u')';
        if (peek() != expected)
            return fail(QStringLiteral("colour must be written (red.green.blue)"));
        ++m_position;
    }
    color = QColor(components[0], components[1], components[2]);
    return true;
}

bool QtfCodeReader::readLink(QString& address)
{
    // The address runs to the next '^'; a back-quote makes the character after it literal.
    while (!atEnd() && peek() != u'^') {
        if (peek() == u'`' && m_position + 1 < m_text.size())
            ++m_position;
        address += peek();
        ++m_position;
    }
    if (atEnd())
        return fail(QStringLiteral("hyperlink address is not closed by '^'"));
    ++m_position;
    return true;
}

bool QtfCodeReader::readLanguage()
{
    const qsizetype start = m_position;
    while (!atEnd() && isLanguageCharacter(peek()))
        ++m_position;
    if (m_position == start)
        return fail(QStringLiteral("language expected after '%'"));
    return true;
}

bool QtfCodeReader::readCharset()
{
    if (m_text.mid(m_position, 2) != QStringLiteral("_}"))
        return fail(QStringLiteral("only the character set {_} is known"));
    m_position += 2;
    return true;
}

bool QtfCodeReader::fail(const QString& message)
{
    if (m_error.isEmpty())
        m_error = message;
    return false;
}

} // namespace mv
