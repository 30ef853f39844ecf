/*
 * Tests ReportWindow through its TestSeam. While a seam lives, run() records a Shown entry (title,
 * page count, page size, zoom, whether PDF export is set). Unless openForReal gives it a callback,
 * run() opens nothing; with one, the callback receives the live ReportPreview, and printing, page
 * ranges and the Export PDF action are driven from inside it. PromptSeam answers and records
 * message boxes, so the failing print-to-file cases can check the error shown and that earlier
 * files survive untouched. The last test shows that the innermost living seam takes the run.
 */
#include "ReportPdfProbe.h"

#include "framework/report/Report.h"
#include "framework/report/ReportPreview.h"
#include "framework/report/ReportWindow.h"
#include "framework/ui/PromptSeam.h"
#include "support/FileSizeLimit.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <string>

using namespace mv;
using namespace mv::test;

namespace {

// Two centred 14-point text pages on a page wider than tall, so the preview's printer is expected
// to be landscape.
Report twoPageReport()
{
    Report report(QSize(6377, 4488));
    for (const QString& text : { QStringLiteral("Preview page one"), QStringLiteral("Preview page two") }) {
        report.addPage([text](QPainter& painter, const QRect& page) {
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(Report::pixelsForPoints(14));
            painter.setFont(font);
            painter.drawText(page, Qt::AlignCenter, text);
        });
    }
    return report;
}

// findChildren searches the whole object tree, so menu and toolbar actions are found as well; it
// returns the first action whose text matches, or nullptr when none does.
QAction* actionNamed(QWidget& window, const QString& text)
{
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

TEST(ReportWindow, UnderTheSeamItIsRecordedAndDoesNotOpen)
{
    // The seam must exist before run() is called; it records the run instead of opening a window.
    ReportWindow::TestSeam seam;
    ReportWindow window(twoPageReport(), QStringLiteral("Burn Down Chart of Sprint 1"));
    window.setZoomPercent(100);

    window.run();

    ASSERT_EQ(seam.shown().size(), 1);
    const ReportWindow::TestSeam::Shown& shown = seam.shown().first();
    EXPECT_EQ(shown.title, QStringLiteral("Burn Down Chart of Sprint 1"));
    EXPECT_EQ(shown.pageCount, 2);
    EXPECT_EQ(shown.pageSize, QSize(6377, 4488));
    EXPECT_EQ(shown.zoomPercent, 100);
    // False because setPdfExport was never called on this window.
    EXPECT_FALSE(shown.hasPdfExport);
}

TEST(ReportWindow, OpensAsAPreviewOfEveryPageAndCloses)
{
    ReportWindow::TestSeam seam;
    bool wasOpen = false;
    // The callback runs while the preview is open and visible. It checks the preview against the
    // window it came from: the title becomes both window title and document name, a wide page
    // gives a landscape printer, and zoom 100 percent is a factor of 1.0.
    seam.openForReal([&wasOpen](ReportPreview& window) {
        wasOpen = true;
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Report"));
        EXPECT_EQ(window.pageCount(), 2);
        EXPECT_EQ(window.printer()->pageLayout().orientation(), QPageLayout::Landscape);
        EXPECT_EQ(window.printer()->docName(), QStringLiteral("Report"));
        EXPECT_DOUBLE_EQ(window.zoomFactor(), 1.0);
    });
    ReportWindow window(twoPageReport(), QStringLiteral("Report"));
    window.setZoomPercent(100);

    window.run();

    EXPECT_TRUE(wasOpen);
}

TEST(ReportWindow, AReportWithoutPagesOpensAsAnEmptyPreview)
{
    ReportWindow::TestSeam seam;
    // Starting at −1 lets the check tell an empty preview apart from a callback that never ran.
    int pages = -1;
    seam.openForReal([&pages](ReportPreview& window) { pages = window.pageCount(); });

    ReportWindow(Report(), QStringLiteral("Report")).run();

    EXPECT_EQ(pages, 0);
}

// Prints the two-page report from its preview into the file at `path`, with what the
// user chose in the print dialog.
void printTwoPagesFromThePreview(const QString& path, const std::function<void(QPrinter&)>& choose = {})
{
    // The printer is pointed at a PDF file before `choose` runs, so a chooser can change the print
    // range but not the destination. `choose` defaults to an empty std::function and is called
    // only when set.
    ReportWindow::TestSeam seam;
    seam.openForReal([&path, &choose](ReportPreview& window) {
        QPrinter* printer = window.printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        if (choose)
            choose(*printer);
        window.print();
    });
    ReportWindow(twoPageReport(), QStringLiteral("Report")).run();
}

TEST(ReportWindow, PrintsFromThePreview)
{
    SKIP_WITHOUT_POPPLER();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("printed.pdf"));

    printTwoPagesFromThePreview(path);

    EXPECT_EQ(pdfPageCount(path), 2);
    EXPECT_TRUE(pdfText(path, 1).contains(QStringLiteral("Preview page one")));
    EXPECT_TRUE(pdfText(path, 2).contains(QStringLiteral("Preview page two")));
    const QSizeF sheet = pdfPageSize(path);
    // The landscape A4 sheet in points, as for writePdf in ReportTest.
    EXPECT_NEAR(sheet.width(), 841.89, 0.5);
    EXPECT_NEAR(sheet.height(), 595.28, 0.5);
}

// The pages the user picked in the print dialog, and only those, in the file.
TEST(ReportWindow, PrintsOnlyThePagesChosen)
{
    SKIP_WITHOUT_POPPLER();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("printed.pdf"));

    printTwoPagesFromThePreview(path, [](QPrinter& printer) {
        // Asks for page 2 through page 2, so the file must hold one page, and it must be the
        // second.
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 2);
    });

    EXPECT_EQ(pdfPageCount(path), 1);
    EXPECT_TRUE(pdfText(path, 1).contains(QStringLiteral("Preview page two")));
}

// Printing to a file from the preview's print dialog.
struct PrintToFileCase {
    const char* name;
    const char* fileName; // in a fresh folder that also holds the regular file "a-file"
    // Cases that must fail through the path alone use noLimit.
    rlim_t sizeLimit; // writes past this many bytes fail, as on a full disk
};

void PrintTo(const PrintToFileCase& c, std::ostream* out)
{
    *out << c.name;
}

// RLIM_INFINITY is the rlim_t value meaning no limit.
constexpr rlim_t noLimit = RLIM_INFINITY;

const PrintToFileCase printToFileCases[] = {
    // Tests run as root: a path through a regular file stands for a folder the user may not write to.
    { "PlaceThatCannotBeWritten", "a-file/printed.pdf", noLimit },
    { "NameThatIsAFolder", "folder.pdf", noLimit },
    { "FullDiskOverAnOlderPrint", "printed.pdf", 100 },
};

// Each case in printToFileCases must show one error box and leave the folder exactly as it was set
// up.
class ReportWindowPrintToFile : public ::testing::TestWithParam<PrintToFileCase> { };

TEST_P(ReportWindowPrintToFile, FailureSaysSoAndLeavesWhatWasThereAsItWas)
{
    const PrintToFileCase& failing = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray older = "an older print the user keeps";
    // Both regular files start with the same older content, so any write through or over them
    // shows up as a changed file.
    for (const char* name : { "a-file", "printed.pdf" }) {
        QFile file(folder.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(older);
    }
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.pdf")));
    const QString path = folder.filePath(QString::fromUtf8(failing.fileName));
    PromptSeam prompts;
    // One Ok is queued for the single expected error box; metUnexpectedBox below fails the test if
    // any other box appears.
    prompts.queue(PromptAnswer::Ok);
    ReportWindow::TestSeam seam;
    seam.openForReal([&path, &failing](ReportPreview& window) {
        QPrinter* printer = window.printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        // The size limit is scoped inside the callback, so it covers only print() and is gone
        // before the test reads the files back.
        const FileSizeLimit disk(failing.sizeLimit);
        window.print();
    });

    ReportWindow(twoPageReport(), QStringLiteral("Report")).run();

    // Shown for every case, whether the path is blocked, is a folder or the disk fills up.
    EXPECT_EQ(prompts.shownTexts(), QStringList { QStringLiteral("Error saving file!") });
    EXPECT_FALSE(prompts.metUnexpectedBox());
    for (const char* name : { "a-file", "printed.pdf" }) {
        QFile file(folder.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(file.readAll(), older) << name;
    }
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("folder.pdf"))).isDir());
    // Hidden files are listed too, so a leftover dot-named temporary file would also fail; the
    // expected list is in name order.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        (QStringList {
            QStringLiteral("a-file"), QStringLiteral("folder.pdf"), QStringLiteral("printed.pdf") }))
        << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportWindowPrintToFile, ::testing::ValuesIn(printToFileCases),
    [](const ::testing::TestParamInfo<PrintToFileCase>& info) { return std::string(info.param.name); });

TEST(ReportWindow, ExportPdfHandsOverTheShownReport)
{
    ReportWindow::TestSeam seam;
    int exportedPages = -1;
    // The action is looked up by its text and triggered while the preview is open; the export
    // callback must receive the report being shown.
    seam.openForReal([](ReportPreview& window) {
        QAction* exportPdf = actionNamed(window, QStringLiteral("Export PDF"));
        ASSERT_NE(exportPdf, nullptr);
        exportPdf->trigger();
    });
    ReportWindow window(twoPageReport(), QStringLiteral("Report"));
    window.setPdfExport([&exportedPages](const Report& report) { exportedPages = report.pageCount(); });

    window.run();

    EXPECT_EQ(exportedPages, 2);
    ASSERT_EQ(seam.shown().size(), 1);
    // A run that opens for real is still recorded, with the export flag set.
    EXPECT_TRUE(seam.shown().first().hasPdfExport);
}

TEST(ReportWindow, WithoutAnExportThereIsNoExportAction)
{
    ReportWindow::TestSeam seam;
    bool looked = false;
    // `looked` proves the callback ran, so the null check is not passed by default.
    seam.openForReal([&looked](ReportPreview& window) {
        looked = true;
        EXPECT_EQ(actionNamed(window, QStringLiteral("Export PDF")), nullptr);
    });
    ReportWindow(twoPageReport(), QStringLiteral("Report")).run();
    EXPECT_TRUE(looked);
}

TEST(ReportWindow, InnermostSeamActs)
{
    ReportWindow::TestSeam outer;
    {
        ReportWindow::TestSeam inner;
        // Only the inner seam, created last, records this run.
        ReportWindow(twoPageReport(), QStringLiteral("Inner")).run();
        EXPECT_EQ(inner.shown().size(), 1);
    }
    // After the inner seam is destroyed, the outer one acts again; its single entry shows the
    // inner run never reached it.
    ReportWindow(twoPageReport(), QStringLiteral("Outer")).run();
    ASSERT_EQ(outer.shown().size(), 1);
    EXPECT_EQ(outer.shown().first().title, QStringLiteral("Outer"));
}

} // namespace
