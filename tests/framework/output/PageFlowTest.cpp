/*
 * Tests how laid-out QTF text is cut into pages. Text is parsed into a QTextDocument by QtfParser
 * and laid out for a short page by Report::layOutForPages. It is then either cut into
 * PageFlow::Page spans directly, or drawn into a PDF through Report and writePdf and read back
 * with poppler's tools. The PDF tests check what a reader sees: which lines land on which page,
 * and that none is lost or doubled. The direct tests check the spans themselves, and that a
 * PageCutter fed one element at a time gives the same pages as PageFlow::cutPages over all
 * elements.
 */
#include "ReportPdfProbe.h"

#include "framework/core/QtfParser.h"
#include "framework/report/PageCutter.h"
#include "framework/report/PageFlow.h"
#include "framework/report/PdfOutput.h"
#include "framework/report/Report.h"

#include <QAbstractTextDocumentLayout>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <gtest/gtest.h>

#include <algorithm>

using namespace mv;
using namespace mv::test;

namespace {

// A short page, about nine 10-point lines high, keeps the documents small.
const QSize shortPage(3968, 1000);

// Joins numbered paragraphs with '&', which these tests use to separate paragraphs. For example,
// lines("Filler", 3) gives "Filler 1&Filler 2&Filler 3", and a count of 0 gives an empty string.
QString lines(const QString& word, int count)
{
    QStringList paragraphs;
    for (int i = 1; i <= count; ++i)
        paragraphs << QStringLiteral("%1 %2").arg(word).arg(i);
    return paragraphs.join(u'&');
}

// Filler lines, then a table of five rows, kept together or not, then a closing line.
QString fillerThenTable(bool kept)
{
    // The table opens with "{{10000", gets a K right after it when kept, then the cells Row 1 to
    // Row 5 separated by "::". For example: "{{10000K Row 1:: Row 2:: Row 3:: Row 4:: Row 5}}".
    QString table = QStringLiteral("{{10000");
    if (kept)
        table += u'K';
    table += u' ';
    for (int row = 1; row <= 5; ++row)
        table += (row > 1 ? QStringLiteral(":: ") : QString()) + QStringLiteral("Row %1").arg(row);
    table += QStringLiteral("}}");
    // Five filler lines leave room for about four of the page's nine lines, fewer than the table's
    // five rows, so a kept table cannot finish on the first page.
    return lines(QStringLiteral("Filler"), 5) + u'&' + table + QStringLiteral("&After");
}

// The document is laid out for the page before PageFlow::apply cuts it. It is passed in by
// reference so that a test can read its blocks afterwards. A parse failure is reported but does
// not stop the test.
QList<PageFlow::Page> pagesOf(const QString& qtf, QTextDocument& document)
{
    QString error;
    EXPECT_TRUE(QtfParser::parse(qtf, document, &error)) << error.toStdString();
    Report::layOutForPages(document, shortPage);
    return PageFlow::apply(document, shortPage);
}

// The document stays alive until writePdf has drawn it. The path is returned even when writing
// failed, which the EXPECT reports.
QString pdfOf(const QString& qtf, const QTemporaryDir& folder)
{
    QTextDocument document;
    QString error;
    EXPECT_TRUE(QtfParser::parse(qtf, document, &error)) << error.toStdString();
    Report report(shortPage);
    report.addDocument(document);
    const QString path = folder.filePath(QStringLiteral("flow.pdf"));
    EXPECT_TRUE(writePdf(report, path));
    return path;
}

} // namespace

TEST(PageFlow, KeptTableThatDoesNotFitTheRestOfThePageMovesWholeToTheNext)
{
    SKIP_WITHOUT_POPPLER();
    QTemporaryDir folder;
    const QString path = pdfOf(fillerThenTable(true), folder);

    // Page 1 ends after the last filler line, and the whole table follows on page 2.
    ASSERT_EQ(pdfPageCount(path), 2);
    const QString first = pdfText(path, 1);
    const QString second = pdfText(path, 2);
    EXPECT_TRUE(first.contains(QStringLiteral("Filler 5"))) << first.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("Row"))) << first.toStdString();
    for (int row = 1; row <= 5; ++row)
        EXPECT_TRUE(second.contains(QStringLiteral("Row %1").arg(row))) << second.toStdString();
}

TEST(PageFlow, TableNotKeptIsCutBetweenItsLines)
{
    SKIP_WITHOUT_POPPLER();
    QTemporaryDir folder;
    const QString path = pdfOf(fillerThenTable(false), folder);

    // Not kept, the table starts on page 1 and runs onto page 2. Counting each row once over the
    // whole text shows that the cut neither repeats nor drops a line.
    ASSERT_EQ(pdfPageCount(path), 2);
    EXPECT_TRUE(pdfText(path, 1).contains(QStringLiteral("Row 1")));
    const QString all = pdfText(path);
    for (int row = 1; row <= 5; ++row)
        EXPECT_EQ(all.count(QStringLiteral("Row %1").arg(row)), 1) << row;
}

TEST(PageFlow, KeptRunTallerThanAPageIsCutBetweenLinesWithNothingLost)
{
    SKIP_WITHOUT_POPPLER();
    QTemporaryDir folder;
    const QString path = pdfOf(
        QStringLiteral("{{10000K ") + lines(QStringLiteral("Note"), 25) + QStringLiteral("}}"), folder);

    // Twenty-five lines in one kept cell, at about nine lines a page, cannot be kept together and
    // must spread over at least three pages.
    EXPECT_GE(pdfPageCount(path), 3);
    const QString all = pdfText(path);
    for (int line = 1; line <= 25; ++line)
        EXPECT_EQ(all.count(QStringLiteral("Note %1\n").arg(line)), 1) << line;
}

TEST(PageFlow, PagesFollowEachOtherWithoutGapOrOverlap)
{
    QTextDocument document;
    const QList<PageFlow::Page> pages
        = pagesOf(fillerThenTable(true) + u'&' + lines(QStringLiteral("Tail"), 20), document);
    // Twenty tail lines after the table make sure there are at least three pages to compare.
    ASSERT_GE(pages.size(), 3);
    EXPECT_EQ(pages.first().top, 0);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // Each page is at most a page high and not empty.
        EXPECT_LE(pages.at(i).bottom - pages.at(i).top, shortPage.height()) << i;
        EXPECT_GT(pages.at(i).bottom, pages.at(i).top) << i;
        if (i > 0) {
            // Each page starts exactly where the one before it ended.
            EXPECT_EQ(pages.at(i).top, pages.at(i - 1).bottom) << i;
        }
    }
}

// Pages cut as the elements come, one at a time, are the pages cut from them all:
// a run kept with what follows waits for it, a kept table moves whole.
TEST(PageFlow, PagesCutAsTheElementsComeAreThoseCutFromThemAll)
{
    // Headings marked K are the runs kept with what follows them.
    const QString keptWithNext = QStringLiteral("[K Heading %1]&[K Subheading %1]&");
    QString text;
    for (int part = 1; part <= 9; ++part) {
        // Part p adds its heading pair and p + 2 lines. Parts 3, 6 and 9 also add filler and a
        // table, kept only for part 6, where part % 2 is 0.
        text += keptWithNext.arg(part) + lines(QStringLiteral("Line"), part + 2) + u'&';
        if (part % 3 == 0)
            text += fillerThenTable(part % 2 == 0) + u'&';
    }
    // The document ends on a kept pair with nothing after it to wait for.
    text += keptWithNext.arg(7);
    QTextDocument document;
    QString error;
    ASSERT_TRUE(QtfParser::parse(text, document, &error)) << error.toStdString();
    Report::layOutForPages(document, shortPage);
    PageFlow::layOutUnpaged(document, shortPage.width());
    const QList<PageFlow::Element> elements = PageFlow::elements(document);
    // Without any withNext element, the heading checks below would pass with nothing checked.
    ASSERT_TRUE(std::any_of(elements.begin(), elements.end(), [](const auto& e) { return e.withNext; }));
    const QList<PageFlow::Page> all = PageFlow::cutPages(elements, shortPage.height());
    ASSERT_GE(all.size(), 5);
    int headingsMoved = 0;
    for (const PageFlow::Element& element : elements) {
        for (const PageFlow::Page& page : all) {
            // A kept heading never ends a page. A page that ends at a heading's top has moved that
            // heading to the next page.
            EXPECT_FALSE(element.withNext && page.bottom == element.bottom) << "a heading ends a page";
            headingsMoved += element.withNext && page.bottom == element.top;
        }
    }
    // At least one heading must actually have met a page end, so the rule was put to the test.
    EXPECT_GT(headingsMoved, 0) << "no heading met a page end";

    // Each element is added on its own, and takePages returns only the pages finished so far.
    // Every page handed out must already equal the page with the same index in the full cut.
    PageCutter cutter(shortPage.height());
    QList<PageFlow::Page> cut;
    for (const PageFlow::Element& element : elements) {
        cutter.add({ element });
        cut += cutter.takePages();
        // A page is cut only once nothing to come can change it.
        for (qsizetype i = 0; i < cut.size(); ++i)
            EXPECT_TRUE(
                i < all.size() && cut.at(i).top == all.at(i).top && cut.at(i).bottom == all.at(i).bottom)
                << "page " << i;
    }
    // finish lets the cutter close the pages still held back. After that, the count and every span
    // must match the full cut.
    cutter.finish();
    cut += cutter.takePages();
    ASSERT_EQ(cut.size(), all.size());
    for (qsizetype i = 0; i < all.size(); ++i) {
        EXPECT_EQ(cut.at(i).top, all.at(i).top) << i;
        EXPECT_EQ(cut.at(i).bottom, all.at(i).bottom) << i;
    }
}

TEST(PageFlow, CellGrowsToItsLeastHeight)
{
    QTextDocument plain;
    // The two cells are read below as one row each, about half the plain table's height apiece.
    const qreal plainHeight = pagesOf(QStringLiteral("{{10000 a:: b}}"), plain).last().bottom;
    QTextDocument tall;
    // The second cell is at least 600 dots high, its borders and margins included.
    const qreal tallHeight = pagesOf(QStringLiteral("{{10000 a::H600; b}}"), tall).last().bottom;
    EXPECT_LT(plainHeight, 400);
    // The tall table keeps the first row and has the 600-dot second one. For example, a plain
    // height of 300 gives an expected tall height near 150 + 600 = 750, a difference of 450,
    // within 40.
    EXPECT_NEAR(tallHeight - plainHeight, 600 - (plainHeight / 2), 40);
}

TEST(PageFlow, EmptyDocumentIsOneEmptyPage)
{
    QTextDocument document;
    // Even an empty QTF string yields a page.
    const QList<PageFlow::Page> pages = pagesOf(QString(), document);
    ASSERT_EQ(pages.size(), 1);
}

// Two columns of lines of different heights: no page ends inside a line of either,
// and each ends at the lowest such place that the page can hold.
TEST(PageFlow, PagesOfColumnsWithLinesOfDifferentHeightsEndBetweenTheLinesOfBoth)
{
    QTextDocument document;
    // The replace wraps every paragraph in its own brackets: "[2 Small 1]&[2 Small 2]&...". The
    // large column is built the same way with "[7 ".
    const QString small = QStringLiteral("[2 ")
        + lines(QStringLiteral("Small"), 60).replace(u'&', QStringLiteral("]&[2 ")) + u']';
    const QString large = QStringLiteral("[7 ")
        + lines(QStringLiteral("Large"), 12).replace(u'&', QStringLiteral("]&[7 ")) + u']';
    const QList<PageFlow::Page> pages = pagesOf(
        QStringLiteral("{{5000:5000K ") + small + QStringLiteral(":: ") + large + QStringLiteral("}}"),
        document);
    QList<std::pair<qreal, qreal>> spans;
    // Collects each laid-out line inside the table as a span in document coordinates: the block's
    // top plus the line's y, down to that plus the line's height.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const qreal top = document.documentLayout()->blockBoundingRect(block).top();
        if (!QTextCursor(block).currentTable())
            continue;
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            spans.append({ top + line.y(), top + line.y() + line.height() });
        }
    }
    // A cut splits a line only when it falls strictly inside it. A cut at a line's top or bottom
    // is clean.
    const auto splits = [&](qreal cut) {
        return std::any_of(spans.begin(), spans.end(),
            [cut](const auto& line) { return line.first < cut && cut < line.second; });
    };
    ASSERT_GE(pages.size(), 3);
    // max_element on the pairs picks the line that starts lowest. Its bottom stands for the end of
    // the table.
    const qreal tableEnd = std::max_element(spans.begin(), spans.end())->second;
    for (qsizetype i = 0; i + 1 < pages.size(); ++i) {
        const PageFlow::Page& page = pages.at(i);
        const qreal limit = page.top + shortPage.height();
        if (limit >= tableEnd)
            break; // the rest fits; the table's lines are all cut

        qreal lowestCut = limit; // where no line top cuts cleanly, the page is full
        for (const auto& line : spans) {
            if (line.first > page.top && line.first <= limit && !splits(line.first)
                && (lowestCut == limit || line.first > lowestCut))
                lowestCut = line.first;
        }
        EXPECT_EQ(page.bottom, lowestCut) << "page " << i;
    }
}
