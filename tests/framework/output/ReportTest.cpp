/*
 * Checks that a Report reaches paper correctly, reading the produced PDF back through the helpers
 * in ReportPdfProbe.h to get page count, text, word height, sheet size and a rasterised image. The
 * parameterised ReportOutputTest runs each check through both outputs in `outputs`: writePdf and a
 * QPrinter that prints to a PDF file. Those checks cover what each page holds, text size, and
 * where a rectangle in page dots lands on the sheet. The remaining tests use writePdf alone and
 * cover sheet choice, flowing a QTextDocument onto pages, failing paths and an empty report. Every
 * test that reads a PDF back starts with SKIP_WITHOUT_POPPLER; the two that only inspect layout or
 * file existence do not.
 */
#include "ReportPdfProbe.h"

#include "framework/report/PdfOutput.h"
#include "framework/report/Report.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace mv;
using namespace mv::test;

namespace {

// The pixel size comes from Report::pixelsForPoints rather than setPointSize, so text drawn in
// page dots can be measured in points on paper, as TwelvePointTextIsTwelvePointsHighOnPaper does.
QFont fontOfPoints(double points)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(Report::pixelsForPoints(points));
    return font;
}

// The lambda captures a copy of the text, so the QString passed in need not outlive the report.
// Text starts 600 dots (one inch) in from the page's top-left corner, at 12 points.
Report::PageDrawer textPage(const QString& text)
{
    return [text](QPainter& painter, const QRect& page) {
        painter.setFont(fontOfPoints(12));
        painter.drawText(page.adjusted(600, 600, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
    };
}

// Ignores the page rectangle and fills the given rectangle in page dots; the placement and sheet
// tests find it again as dark pixels or only need some drawing on the page.
Report::PageDrawer filledRect(const QRect& dots)
{
    return [dots](QPainter& painter, const QRect&) { painter.fillRect(dots, Qt::black); };
}

// Both ways a report reaches paper: our PDF writer, and a printer that prints to a file.
using Output = std::function<bool(const Report&, const QString&)>;

// Takes the sheet from report.pageLayout() and returns whatever render reports, so this path must
// agree with writePdf on page count, text, size and placement.
bool printThroughPrinter(const Report& report, const QString& path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageLayout(report.pageLayout());
    return report.render(printer);
}

struct OutputCase {
    const char* name;
    Output write;
};

// gtest calls this to print a parameter, so failure messages name the output instead of dumping
// the struct's bytes.
void PrintTo(const OutputCase& output, std::ostream* out)
{
    *out << output.name;
}

// Every TEST_P of ReportOutputTest runs once per entry here.
const OutputCase outputs[] = {
    { "PdfWriter", &writePdf },
    { "Printer", &printThroughPrinter },
};

class ReportOutputTest : public ::testing::TestWithParam<OutputCase> {
protected:
    // Each test gets a fresh temporary folder, and pdfPath names the same file in it every time,
    // so the loop in DotsLandAtTheirPhysicalPlace overwrites one file per case.
    QString pdfPath() const { return m_folder.filePath(QStringLiteral("report.pdf")); }
    QString folder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};

TEST_P(ReportOutputTest, EveryPageCarriesItsOwnDrawing)
{
    SKIP_WITHOUT_POPPLER();
    // At 600 dots an inch this page is about 10.6 by 7.5 inches, wider than tall, hence the
    // landscape check at the end.
    Report report(QSize(6377, 4488));
    report.addPage(textPage(QStringLiteral("Sprint burn down one")));
    report.addPage(textPage(QStringLiteral("Second page of it")));

    ASSERT_TRUE(GetParam().write(report, pdfPath()));

    EXPECT_EQ(pdfPageCount(pdfPath()), 2);
    const QString first = pdfText(pdfPath(), 1);
    const QString second = pdfText(pdfPath(), 2);
    EXPECT_TRUE(first.contains(QStringLiteral("Sprint burn down one"))) << first.toStdString();
    // Fails if drawing from one page bleeds onto another.
    EXPECT_FALSE(first.contains(QStringLiteral("Second page")));
    EXPECT_TRUE(second.contains(QStringLiteral("Second page of it"))) << second.toStdString();
    const QSizeF sheet = pdfPageSize(pdfPath());
    EXPECT_GT(sheet.width(), sheet.height()) << "a landscape page";
}

TEST_P(ReportOutputTest, TwelvePointTextIsTwelvePointsHighOnPaper)
{
    SKIP_WITHOUT_POPPLER();
    Report report;
    report.addPage(textPage(QStringLiteral("Measured")));

    ASSERT_TRUE(GetParam().write(report, pdfPath()));

    // The glyph box of DejaVu Sans is a little taller than the em.
    const double height = pdfWordHeight(pdfPath(), QStringLiteral("Measured"));
    // The bounds leave room for the glyph box being taller than the em, but would catch a size off
    // by a device-resolution factor.
    EXPECT_GT(height, 11.0);
    EXPECT_LT(height, 16.0);
}

// A black rectangle drawn in page dots and where it must appear on the sheet,
// read back from the page rasterised at 50 dpi (12 dots to a pixel). The page sits
// in the middle of its sheet.
struct PlacementCase {
    QSize page;
    QRect rectInDots;
    QSizeF sheetInches;
};

TEST_P(ReportOutputTest, DotsLandAtTheirPhysicalPlace)
{
    SKIP_WITHOUT_POPPLER();
    const QSizeF a4Portrait(210 / 25.4, 297 / 25.4);
    const PlacementCase cases[] = {
        { QSize(7200, 6000), QRect(600, 600, 600, 600),
            QSizeF(12, 10) }, // larger than A4: a sheet of its own
        { QSize(6377, 4488), QRect(0, 0, 6377, 4488), a4Portrait.transposed() }, // the burn-down page
        { QSize(3968, 6074), QRect(0, 0, 600, 600), a4Portrait }, // the default page
    };
    constexpr int dpi = 50;
    // 600 dots an inch over 50 dpi gives 12 dots to a pixel.
    constexpr int dotsPerPixel = Report::dotsPerInch / dpi;
    // Trace of the first case: 7200 by 6000 dots is 12 by 10 inches, the sheet itself, so the
    // origin is 0,0; the rectangle at 600,600 of size 600 maps to pixels 50,50 to 100,100 with its
    // centre at 75,75.
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page.width() << "x" << c.page.height());
        Report report(c.page);
        report.addPage(filledRect(c.rectInDots));
        ASSERT_TRUE(GetParam().write(report, pdfPath()));

        const QImage image = pdfPageImage(pdfPath(), 1, dpi, folder());
        ASSERT_FALSE(image.isNull());
        EXPECT_NEAR(image.width(), c.sheetInches.width() * dpi, 1.0);
        EXPECT_NEAR(image.height(), c.sheetInches.height() * dpi, 1.0);

        const QSizeF pageInches = QSizeF(c.page) / Report::dotsPerInch;
        // The page is centred on its sheet, so its origin is half the spare inches times dpi. For
        // the burn-down page on landscape A4: (11.69 − 10.63) / 2 × 50 ≈ 26.6 pixels across and
        // (8.27 − 7.48) / 2 × 50 ≈ 19.8 down.
        const QPointF origin((c.sheetInches.width() - pageInches.width()) / 2 * dpi,
            (c.sheetInches.height() - pageInches.height()) / 2 * dpi);
        const QRectF expected(origin + QPointF(c.rectInDots.topLeft()) / dotsPerPixel,
            QSizeF(c.rectInDots.size()) / dotsPerPixel);
        const int midX = int(expected.center().x());
        const int midY = int(expected.center().y());
        // The edge probes sit 3 pixels inside each edge, so antialiasing and rounding at the
        // border cannot decide the result.
        EXPECT_TRUE(isDark(image, midX, midY));
        EXPECT_TRUE(isDark(image, int(expected.left()) + 3, midY));
        EXPECT_TRUE(isDark(image, int(expected.right()) - 3, midY));
        EXPECT_TRUE(isDark(image, midX, int(expected.top()) + 3));
        EXPECT_TRUE(isDark(image, midX, int(expected.bottom()) - 3));
        // Just outside each edge is paper, where the sheet has room for it.
        const auto expectLight = [&image](int x, int y) {
            // Probes that fall off the image are skipped, which happens only when the rectangle
            // reaches the sheet's edge.
            if (x >= 0 && y >= 0 && x < image.width() && y < image.height()) {
                EXPECT_FALSE(isDark(image, x, y)) << x << "," << y;
            }
        };
        expectLight(int(expected.left()) - 4, midY);
        expectLight(midX, int(expected.top()) - 4);
        expectLight(int(expected.right()) + 4, midY);
        expectLight(midX, int(expected.bottom()) + 4);
    }
}

// Names each instance after the output's name field, so test names end in PdfWriter or Printer.
INSTANTIATE_TEST_SUITE_P(Report, ReportOutputTest, ::testing::ValuesIn(outputs),
    [](const ::testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

struct SheetCase {
    QSize page;
    QSizeF points; // the PDF page, 1/72 inch
};

// The page's own size becomes the sheet only when it does not fit A4 in either orientation. For
// example, 9000 by 6000 dots is 15 by 10 inches, 1080 by 720 points; 1200 by 9000 is 2 by 15
// inches, 144 by 1080 points.
TEST(ReportSheet, PdfPageIsA4WhenThePageFitsAndThePageItselfOtherwise)
{
    SKIP_WITHOUT_POPPLER();
    const SheetCase cases[] = {
        { QSize(6377, 4488), QSizeF(841.89, 595.28) },
        { Report::defaultPageSize(), QSizeF(595.28, 841.89) },
        { QSize(9000, 6000), QSizeF(1080, 720) }, // 600 dots are one inch: 15 x 10 inches
        { QSize(1200, 9000), QSizeF(144, 1080) },
    };
    // One file serves every case and is overwritten each time.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sheet.pdf"));
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page.width() << "x" << c.page.height());
        Report report(c.page);
        report.addPage(filledRect(QRect(0, 0, 10, 10)));
        ASSERT_TRUE(writePdf(report, path));
        const QSizeF size = pdfPageSize(path);
        EXPECT_NEAR(size.width(), c.points.width(), 0.5);
        EXPECT_NEAR(size.height(), c.points.height(), 0.5);
    }
}

// Checks that Report::addDocument splits a long QTextDocument across pages after a hand-drawn
// cover page, with no line lost or repeated.
TEST(ReportDocument, LongDocumentFlowsOntoSeveralPagesInReadingOrder)
{
    SKIP_WITHOUT_POPPLER();
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    QTextCursor cursor(&document);
    for (int line = 1; line <= 150; ++line) {
        // A block is inserted only between lines, so the document has exactly 150 blocks and no
        // empty one.
        if (line > 1)
            cursor.insertBlock();
        cursor.insertText(QStringLiteral("Story line %1").arg(line));
    }
    Report report;
    report.addPage(textPage(QStringLiteral("Cover")));
    report.addDocument(document);

    // 12-point lines on a 10-inch page: about 50 a page, so three pages, plus the cover.
    ASSERT_EQ(report.pageCount(), 4);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("cards.pdf"));
    ASSERT_TRUE(writePdf(report, path));
    EXPECT_EQ(pdfPageCount(path), 4);
    EXPECT_TRUE(pdfText(path, 1).contains(QStringLiteral("Cover")));
    const QString second = pdfText(path, 2);
    EXPECT_TRUE(second.contains(QStringLiteral("Story line 1\n"))) << second.toStdString();
    EXPECT_FALSE(second.contains(QStringLiteral("Story line 150")));
    EXPECT_TRUE(pdfText(path, 4).contains(QStringLiteral("Story line 150")));
    // Every line printed once: none lost or doubled at a page break.
    const QString all = pdfText(path);
    for (int line = 1; line <= 150; ++line)
        EXPECT_EQ(all.count(QStringLiteral("Story line %1\n").arg(line)), 1) << line;
    const double height = pdfWordHeight(path, QStringLiteral("Story"));
    EXPECT_GT(height, 11.0);
    EXPECT_LT(height, 16.0);
}

// Needs no PDF reader: it checks only that layOutForPages measures the document in page dots and
// fits one line on one page.
TEST(ReportDocument, LaidOutDocumentMeasuresInDots)
{
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    document.setPlainText(QStringLiteral("One line"));
    Report::layOutForPages(document, Report::defaultPageSize());
    // One 12-point line is a sixth of an inch, 100 dots, give or take the line gap.
    const qreal height = document.documentLayout()->blockBoundingRect(document.begin()).height();
    EXPECT_GT(height, 100);
    EXPECT_LT(height, 130);
    EXPECT_EQ(document.pageCount(), 1);
}

struct FailingPathCase {
    const char* name;
    std::function<QString(const QTemporaryDir&)> path;
};

// Checks that writePdf reports failure and creates no file when the path cannot be written.
TEST(ReportPdf, UnwritablePathFailsAndLeavesNoFile)
{
    // Tests run as root, so a missing folder or a folder in the way stands for a
    // place the user may not write to.
    const FailingPathCase cases[] = {
        { "missing folder",
            [](const QTemporaryDir& d) { return d.filePath(QStringLiteral("no/such/folder/a.pdf")); } },
        { "a folder", [](const QTemporaryDir& d) { return d.path(); } },
    };
    for (const FailingPathCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        Report report;
        report.addPage(textPage(QStringLiteral("Never written")));
        EXPECT_FALSE(writePdf(report, c.path(folder)));
        // c.path yields the same string for the same folder. In the "a folder" case the path is
        // the temporary folder itself, which must still be a folder, not a file.
        EXPECT_FALSE(QFileInfo(c.path(folder)).isFile());
    }
}

TEST(ReportPdf, EmptyReportStillMakesAReadableDocument)
{
    SKIP_WITHOUT_POPPLER();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("empty.pdf"));
    // A report with no pages still gets a one-page PDF rather than failing or producing an
    // unreadable file.
    ASSERT_TRUE(writePdf(Report(), path));
    EXPECT_EQ(pdfPageCount(path), 1);
}

} // namespace
