/*
 * Builds a QTextDocument from the rich-text form in one left-to-right pass. run resets the
 * document and state, then calls step once per construct; step dispatches to the bracket,
 * paragraph and table handlers. These share the cursor, the bracket stack, the style table and the
 * stack of open tables. Plain characters gather in m_pendingText, and every structural handler
 * calls flushText first, so text is inserted in the format in effect before the change. A
 * paragraph's formats are set from m_paragraphFormat when it ends. Cell formats are applied only
 * at "}}", once the row count is known. The first failure stops the pass and keeps its message.
 */
#include "framework/core/QtfParser.h"

#include "framework/core/QtfCodeReader.h"
#include "framework/core/RichTextProperties.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

namespace mv {

namespace {

// Qt takes lengths in pixels of 1/96 inch and scales them to the device it lays
// out on; the codes give them in dots.
qreal pixels(int dots)
{
    // For example, 25 dots become 25 * 96 / 600 = 4 pixels.
    return QtfCodeReader::pixelsForDots(dots);
}

QList<QTextLength> columnWidths(const QList<int>& ratios)
{
    // The sum is kept in 64 bits so that many large ratios cannot overflow an int.
    qint64 total = 0;
    for (int ratio : ratios)
        total += ratio;
    QList<QTextLength> widths;
    for (int ratio : ratios)
        widths.append(QTextLength(QTextLength::PercentageLength, 100.0 * ratio / qreal(total)));
    return widths;
}

QTextTableFormat tableFormat(const QtfTableFormat& table)
{
    QTextTableFormat format;
    format.setColumnWidthConstraints(columnWidths(table.columnRatios));
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    // Spacing, padding and margin are zero, so the cell paddings set in cellFormat are the only
    // gaps.
    format.setCellSpacing(0);
    format.setCellPadding(0);
    format.setMargin(0);
    format.setBorderCollapse(true);
    format.setBorder(0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(QColor(Qt::black));
    if (table.keepTogether)
        format.setProperty(KeepTogetherProperty, true);
    return format;
}

// Each side of a cell shows its own border where the cell sets one, otherwise the
// table's frame on the outside and its grid inside. The cells draw all lines: with
// collapsed borders Qt would draw the table's own border as a second frame.
QTextTableCellFormat cellFormat(
    const QtfCellFormat& cell, const QtfTableFormat& table, int row, int column, int rows, int columns)
{
    auto width = [&](QtfCellFormat::Side side, bool outside) {
        const int own = cell.border[side];
        // With the default widths, a left side in column 0 without its own border takes the
        // frame's 10 dots (1.6 pixels); an inner side takes the grid's 4 dots (0.64 pixels).
        return pixels(own >= 0 ? own : (outside ? table.frameWidth : table.gridWidth));
    };
    QTextTableCellFormat format;
    format.setLeftPadding(pixels(cell.margin[QtfCellFormat::Left]));
    format.setRightPadding(pixels(cell.margin[QtfCellFormat::Right]));
    format.setTopPadding(pixels(cell.margin[QtfCellFormat::Top]));
    format.setBottomPadding(pixels(cell.margin[QtfCellFormat::Bottom]));
    format.setLeftBorder(width(QtfCellFormat::Left, column == 0));
    format.setRightBorder(width(QtfCellFormat::Right, column == columns - 1));
    format.setTopBorder(width(QtfCellFormat::Top, row == 0));
    format.setBottomBorder(width(QtfCellFormat::Bottom, row == rows - 1));
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(QColor(Qt::black));
    format.setVerticalAlignment(cell.vertical);
    if (cell.minimumHeight > 0)
        format.setProperty(MinimumHeightProperty, cell.minimumHeight);
    return format;
}

} // namespace

bool QtfParser::parse(const QString& qtf, QTextDocument& document, QString* error)
{
    QtfParser parser(qtf, document);
    const bool parsed = parser.run();
    if (error)
        *error = parsed ? QString() : parser.m_error;
    return parsed;
}

QtfParser::QtfParser(const QString& qtf, QTextDocument& document)
    : m_text(qtf)
    , m_document(document)
{
}

bool QtfParser::run()
{
    m_document.clear();
    // Zero margin, so the document's content starts at its edge.
    m_document.setDocumentMargin(0);
    const QtfTextFormat base;
    m_document.setDefaultFont(QtfCodeReader::defaultFont());
    // The bottom of the bracket stack is the plain format; closeBracket never removes it.
    m_brackets = { base };
    // Style 0 is the plain default until a style definition replaces it.
    m_styles.insert(0, base);
    m_paragraphFormat = base;
    m_cursor = QTextCursor(&m_document);
    // Groups every insertion into one edit block, closed after the last paragraph is finished.
    m_cursor.beginEditBlock();
    // step returns false at the first failure, which ends the loop with m_error set.
    while (m_position < m_text.size() && step()) { }
    flushText();
    // Brackets left open are closed silently by the end of the text; tables left open are an
    // error.
    if (m_error.isEmpty() && !m_tables.isEmpty())
        fail(QStringLiteral("table not closed by '}}'"));
    // An empty last paragraph right after a table collapses; any other last paragraph gets its
    // formats.
    if (m_afterTable && blockIsEmpty())
        collapseEmptyParagraph();
    else
        finishParagraph();
    m_cursor.endEditBlock();
    return m_error.isEmpty();
}

bool QtfParser::step()
{
    const QChar c = m_text.at(m_position);
    const QChar next = m_position + 1 < m_text.size() ? m_text.at(m_position + 1) : QChar();
    switch (c.unicode()) {
    case u'`':
        if (next.isNull())
            return fail(QStringLiteral("back-quote at the end of the text"));
        addText(next);
        // Skips both the back-quote and the character it escapes.
        m_position += 2;
        return true;
    case u'&':
        ++m_position;
        endParagraph();
        return true;
    case u'[':
        ++m_position;
        return openBracket();
    case u']':
        ++m_position;
        return closeBracket();
    case u'\r':
        ++m_position;
        return true;
    case u'\n':
        ++m_position;
        addText(QChar::LineSeparator);
        return true;
    case u'{':
    case u'}':
    case u':':
        // Only a doubled '{', '}' or ':' is structure; a single one falls through as text.
        if (next == c) {
            m_position += 2;
            return c == u'{' ? openTable() : (c == u'}' ? closeTable() : nextCell());
        }
        break;
    default:
        break;
    }
    addText(c);
    ++m_position;
    return true;
}

bool QtfParser::openBracket()
{
    // Flushed first so the text before the bracket keeps the format it was typed in.
    flushText();
    QtfTextFormat format = current();
    QtfCodeReader reader(m_text, m_position);
    if (!reader.readTextCodes(format, m_styles))
        return fail(reader.error());
    if (QStringView(m_text).mid(m_position, 2) == u"$$")
        return readStyleDefinition(format);
    m_brackets.append(format);
    // A paragraph without text yet takes the format of the last bracket opened in it.
    if (!m_paragraphHasText)
        noteParagraphFormat();
    return true;
}

bool QtfParser::readStyleDefinition(const QtfTextFormat& format)
{
    // Anchored at the current position; only the first number is captured and kept, while the
    // second number, the 32 hex digits and the name are checked and dropped.
    static const QRegularExpression definition(
        QStringLiteral("\\$\\$(\\d{1,6}),\\d{1,6}#[0-9A-Fa-f]{32}:[^\\]]*\\]"));
    const QRegularExpressionMatch match = definition.match(
        m_text, m_position, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    if (!match.hasMatch())
        return fail(QStringLiteral("style definition must be written $$number,number#uuid:name]"));
    // A later definition with the same number replaces the earlier one.
    m_styles.insert(match.captured(1).toInt(), format);
    m_position = match.capturedEnd();
    return true;
}

bool QtfParser::closeBracket()
{
    flushText();
    // Inside a table, the depth at which the table opened is the floor, so a ']' in a cell cannot
    // close a bracket opened outside the table.
    const qsizetype floor = m_tables.isEmpty() ? 1 : m_tables.last().bracketDepth;
    if (m_brackets.size() <= floor)
        return fail(QStringLiteral("']' closes no bracket"));
    m_brackets.removeLast();
    return true;
}

bool QtfParser::openTable()
{
    flushText();
    OpenTable open;
    QtfCodeReader reader(m_text, m_position);
    // Reads the column ratios, the table codes and the first cell's codes in one call.
    if (!reader.readTableCodes(open.format, open.cellFormat))
        return fail(reader.error());
    // Qt keeps a paragraph before every table; the table takes the place of the
    // empty one it stands in, so that paragraph must take no room.
    if (!blockIsEmpty()) {
        finishParagraph();
        m_cursor.insertBlock();
        startParagraph();
    }
    collapseEmptyParagraph();
    // One column per ratio; the table starts with one row, and nextCell appends more.
    const int columns = int(open.format.columnRatios.size());
    open.table = m_cursor.insertTable(1, columns, tableFormat(open.format));
    // Recorded so that closeBracket and finishCell can hold brackets to the cell.
    open.bracketDepth = m_brackets.size();
    m_tables.append(open);
    moveToCell(m_tables.last());
    return true;
}

bool QtfParser::nextCell()
{
    if (m_tables.isEmpty())
        return fail(QStringLiteral("'::' outside a table"));
    if (!finishCell())
        return false;
    OpenTable& open = m_tables.last();
    // With 3 columns, the "::" after the third cell wraps to column 0 of a new row 1.
    if (++open.column == open.table->columns()) {
        open.column = 0;
        ++open.row;
        open.table->appendRows(1);
    }
    QtfCodeReader reader(m_text, m_position);
    // Reads into the previous cell's format, so each cell inherits what the cell before it set.
    if (!reader.readCellCodes(open.cellFormat))
        return fail(reader.error());
    moveToCell(open);
    return true;
}

bool QtfParser::closeTable()
{
    if (m_tables.isEmpty())
        return fail(QStringLiteral("'}}' outside a table"));
    if (!finishCell())
        return false;
    OpenTable& open = m_tables.last();
    // Applied here because outer and inner sides depend on the final number of rows.
    applyCellFormats(open);
    // The position just past the table's last cell is the block that follows it.
    m_cursor.setPosition(open.table->lastPosition() + 1);
    // Qt lays the paragraph right after a table out beside the table's end, not
    // below it; that one takes no room and what follows the table starts after it.
    collapseEmptyParagraph();
    m_cursor.insertBlock();
    m_tables.removeLast();
    // Lets a "&" directly after the table end nothing.
    m_afterTable = true;
    startParagraph();
    return true;
}

bool QtfParser::finishCell()
{
    flushText();
    OpenTable& open = m_tables.last();
    // Every bracket opened in the cell must be closed before the cell ends.
    if (m_brackets.size() != open.bracketDepth)
        return fail(QStringLiteral("a bracket opened in a table cell is not closed in it"));
    if (m_afterTable && blockIsEmpty())
        collapseEmptyParagraph();
    else
        finishParagraph();
    m_afterTable = false;
    // Cells are appended row by row, matching the index row * columns + column used by
    // applyCellFormats.
    open.cells.append(open.cellFormat);
    return true;
}

void QtfParser::applyCellFormats(OpenTable& open)
{
    const int rows = open.table->rows();
    const int columns = open.table->columns();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const qsizetype index = qsizetype(row) * columns + column;
            // Grid positions that received no cell, such as the rest of a short last row, take the
            // default cell format.
            const QtfCellFormat cell = index < open.cells.size() ? open.cells.at(index) : QtfCellFormat();
            open.table->cellAt(row, column)
                .setFormat(cellFormat(cell, open.format, row, column, rows, columns));
        }
    }
}

void QtfParser::moveToCell(OpenTable& open)
{
    // Each cell's content starts at that cell's first position, and a new paragraph begins there.
    m_cursor = open.table->cellAt(open.row, open.column).firstCursorPosition();
    m_afterTable = false;
    startParagraph();
}

void QtfParser::addText(QChar c)
{
    // Only buffered; flushText inserts it with the format current at the next structural change.
    m_pendingText += c;
    m_afterTable = false;
}

void QtfParser::flushText()
{
    if (m_pendingText.isEmpty())
        return;
    m_cursor.insertText(m_pendingText, current().character);
    m_pendingText.clear();
    // The paragraph takes the format at its last text.
    noteParagraphFormat();
    m_paragraphHasText = true;
}

void QtfParser::endParagraph()
{
    flushText();
    // A "&" with nothing between it and a table ends nothing, because the table already ended the
    // paragraph.
    if (m_afterTable && blockIsEmpty()) {
        m_afterTable = false;
        return;
    }
    // A paragraph without text takes the format in effect at its "&".
    if (!m_paragraphHasText)
        noteParagraphFormat();
    finishParagraph();
    m_cursor.insertBlock();
    m_afterTable = false;
    startParagraph();
}

void QtfParser::finishParagraph()
{
    // Both the block format and the block's own character format come from the format noted for
    // this paragraph.
    m_cursor.setBlockFormat(m_paragraphFormat.paragraph);
    m_cursor.setBlockCharFormat(m_paragraphFormat.character);
}

void QtfParser::collapseEmptyParagraph()
{
    QTextBlockFormat none;
    // A fixed line height of 0 makes the empty block take no room; the block's other format
    // settings are replaced.
    none.setLineHeight(0, QTextBlockFormat::FixedHeight);
    m_cursor.setBlockFormat(none);
}

void QtfParser::startParagraph()
{
    m_paragraphHasText = false;
    noteParagraphFormat();
}

void QtfParser::noteParagraphFormat()
{
    m_paragraphFormat = current();
}

bool QtfParser::blockIsEmpty() const
{
    // A block's length counts its closing separator, so a length of 1 means no characters.
    return m_cursor.block().length() <= 1;
}

bool QtfParser::fail(const QString& message)
{
    // Only the first message is kept, with the position reached when it failed.
    if (m_error.isEmpty())
        m_error = QStringLiteral("%1 (at %2)").arg(message).arg(m_position);
    return false;
}

} // namespace mv
