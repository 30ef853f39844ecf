/*
 * Checks the burn-down chart's exports to PNG, JPG and PDF and its print preview, using a chart
 * loaded once per test with two burnt stories. Save dialogs, warnings and preview windows are
 * recorded by the fixture's seams, each taking its answer from a queue, and files go to a
 * temporary folder that the test then reads back. The image cases are parameterised by the export
 * method and the filter, extension and decoder each format must show.
 */
#include "SprintListTestSupport.h"

#include "framework/output/ReportPdfProbe.h"
#include "framework/report/ReportPreview.h"
#include "framework/report/ReportWindow.h"
#include "framework/ui/SaveAsDialog.h"
#include "sprints/BurnDownChart.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

using namespace sprinttest;
using mv::PromptAnswer;
using mv::SaveAsDialog;

namespace {

// Counts pixels close to a pure colour; JPEG blurs colours, so a margin is allowed.
int pixelsNear(const QImage& image, QColor colour, int margin)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Every channel must lie within the margin, so a margin of 0 counts exact colours
            // only.
            if (std::abs(pixel.red() - colour.red()) <= margin
                && std::abs(pixel.green() - colour.green()) <= margin
                && std::abs(pixel.blue() - colour.blue()) <= margin)
                ++count;
        }
    return count;
}

class BurnDownExportTest : public SprintDatabaseTest {
protected:
    void SetUp() override
    {
        SprintDatabaseTest::SetUp();
        // A base fixture that skipped, for example without a database, returns here so no rows are
        // inserted.
        if (IsSkipped())
            return;
        const int sprint = insertSprint("Sprint Seven", "1", "2009-03-02", "2009-03-16", "40");
        // Stories burnt on days 2 and 7 give the red actual line enough steps to be found in the
        // image beside the blue ideal line.
        insertStory(sprint, "5", 2, "2009-03-04");
        insertStory(sprint, "5", 2, "2009-03-09");
        chart.resize(484, 296);
        chart.Load(sprint);
    }
    QString path(const QString& name) const { return folder.filePath(name); }
    QStringList filesWritten() const
    {
        return QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }

    BurnDownChart chart;
    // Removed together with its contents when the fixture ends.
    QTemporaryDir folder;
};

// exportImage names the chart method that runs the export; decoderFormat is what QImageReader
// reports for the written file; colourMargin is the per-channel slack pixelsNear allows.
struct ImageFormat {
    const char* name;
    void (BurnDownChart::*exportImage)();
    const char* description;
    const char* mask;
    const char* extension;
    const char* decoderFormat;
    int colourMargin;
};

void PrintTo(const ImageFormat& c, std::ostream* out)
{
    *out << c.name;
}

class ImageExports : public BurnDownExportTest, public ::testing::WithParamInterface<ImageFormat> { };

TEST_P(ImageExports, AskForTheFormatsFileAndWriteTheChartAtThreeTimesItsSize)
{
    const ImageFormat& format = GetParam();
    // The path has no extension, so the written file is expected under the format's default
    // extension.
    fileDialogs.queuePath(path(QStringLiteral("burndown")));

    (chart.*format.exportImage)();

    ASSERT_EQ(fileDialogs.asked().size(), 1);
    const SaveAsDialog::TestSeam::Asked& asked = fileDialogs.asked().first();
    EXPECT_EQ(asked.title, QStringLiteral("Save as"));
    const QList<SaveAsDialog::FileType> types { { QString::fromUtf8(format.description),
                                                    QString::fromUtf8(format.mask) },
        { QStringLiteral("All files"), QStringLiteral("*.*") } };
    EXPECT_EQ(asked.types, types);
    EXPECT_EQ(asked.defaultExtension, QString::fromUtf8(format.extension));
    EXPECT_TRUE(prompts.shown().isEmpty());

    const QString written = path(QStringLiteral("burndown.") + QString::fromUtf8(format.extension));
    QImageReader reader(written);
    EXPECT_EQ(reader.format(), QByteArray(format.decoderFormat));
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(image.size(), chart.m_scatter.chartSize() * 3);
    // More than 50 pixels near pure red and near pure blue show both lines survived the export;
    // JPEG gets a margin of 40 because it blurs colours.
    EXPECT_GT(pixelsNear(image, QColor(255, 0, 0), format.colourMargin), 50);
    EXPECT_GT(pixelsNear(image, QColor(0, 0, 255), format.colourMargin), 50);
}

INSTANTIATE_TEST_SUITE_P(Formats, ImageExports,
    ::testing::Values(ImageFormat { "Png", &BurnDownChart::ExportPng, "PNG files", "*.png", "png", "png", 0 },
        ImageFormat { "Jpg", &BurnDownChart::ExportJpg, "JPG files", "*.jpg", "jpg", "jpeg", 40 }),
    [](const ::testing::TestParamInfo<ImageFormat>& info) { return std::string(info.param.name); });

TEST_F(BurnDownExportTest, PngIsWrittenWithAnAlphaChannel)
{
    fileDialogs.queuePath(path(QStringLiteral("chart.png")));
    chart.ExportPng();
    QFile file(path(QStringLiteral("chart.png")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // By the PNG standard, the 8-byte signature and the IHDR length, type, width and height end at
    // byte 24, where the bit depth and then the colour type follow.
    const QByteArray header = file.read(26);
    ASSERT_EQ(header.size(), 26);
    EXPECT_EQ(int(header.at(24)), 8); // bits per channel
    EXPECT_EQ(int(header.at(25)), 6); // colour type RGBA: 32 bits per pixel
}

TEST_F(BurnDownExportTest, CancelledDialogWritesNothing)
{
    fileDialogs.queueCancel();
    // One cancel for each export, taken in the order the dialogs open.
    fileDialogs.queueCancel();
    chart.ExportPng();
    chart.ExportJpg();
    EXPECT_TRUE(filesWritten().isEmpty());
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_F(BurnDownExportTest, FailedWriteSaysSoAndLeavesTheOldFileWhole)
{
    const QString old = path(QStringLiteral("kept.png"));
    {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old picture");
    }
    // A folder in the way of the file cannot be replaced; a missing folder cannot be written into.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("taken.jpg")));
    fileDialogs.queuePath(path(QStringLiteral("gone/chart.png")));
    // The first target lies in a folder that does not exist; the second is an existing directory.
    fileDialogs.queuePath(path(QStringLiteral("taken.jpg")));
    // One answer for each of the two warnings.
    prompts.queue({ PromptAnswer::Ok, PromptAnswer::Ok });

    chart.ExportPng();
    chart.ExportJpg();

    EXPECT_EQ(prompts.shownTexts(),
        (QStringList { QStringLiteral("Error saving file!"), QStringLiteral("Error saving file!") }));
    EXPECT_EQ(prompts.shown().first().kind, mv::PromptKind::Warning);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("taken.jpg"))).isDir());
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old picture"));
}

TEST_F(BurnDownExportTest, ChartWithoutAreaIsAFailedWrite)
{
    // A zero-sized chart has no image to write, so the export must warn and leave no file.
    chart.m_scatter.resize(0, 0);
    fileDialogs.queuePath(path(QStringLiteral("empty.png")));
    prompts.queue(PromptAnswer::Ok);
    chart.ExportPng();
    EXPECT_EQ(prompts.shownTexts(), QStringList { QStringLiteral("Error saving file!") });
    EXPECT_TRUE(filesWritten().isEmpty());
}

TEST_F(BurnDownExportTest, PdfHoldsTheChartOnOneLandscapePage)
{
    // Reading the PDF's pages and text needs Poppler; without it the test is skipped.
    SKIP_WITHOUT_POPPLER();
    fileDialogs.queuePath(path(QStringLiteral("burndown")));
    chart.ExportPdf();

    ASSERT_EQ(fileDialogs.asked().size(), 1);
    EXPECT_EQ(fileDialogs.asked().first().defaultExtension, QStringLiteral("pdf"));
    const QString written = path(QStringLiteral("burndown.pdf"));
    EXPECT_EQ(mv::test::pdfPageCount(written), 1);
    const QSizeF page = mv::test::pdfPageSize(written);
    // Landscape: the page is wider than it is high.
    EXPECT_GT(page.width(), page.height());
    const QString text = mv::test::pdfText(written).simplified();
    for (const char* word : { "Burn Down Chart of Sprint Seven", "2009-03-02", "2009-03-16", "Actual",
             "Ideal", "Story Points", "Time in Days" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word << " in: " << text.toStdString();
}

TEST_F(BurnDownExportTest, PrintShowsThePageInThePreviewTitledWithTheChart)
{
    // While this seam lives, previews are recorded instead of shown.
    mv::ReportWindow::TestSeam previews;
    chart.PrintPreview();
    ASSERT_EQ(previews.shown().size(), 1);
    const mv::ReportWindow::TestSeam::Shown& shown = previews.shown().first();
    EXPECT_EQ(shown.title, QStringLiteral("Burn Down Chart of Sprint Seven (2009-03-02 - 2009-03-16)"));
    EXPECT_EQ(shown.pageCount, 1);
    // The same bounds PagePlacement fits the chart into.
    EXPECT_EQ(shown.pageSize, QSize(6377, 4488));
}

TEST_F(BurnDownExportTest, PrintPreviewOpensForReal)
{
    mv::ReportWindow::TestSeam previews;
    QString windowTitle;
    // The real preview window is built and handed to the callback, which records its title.
    previews.openForReal([&](mv::ReportPreview& window) { windowTitle = window.windowTitle(); });
    chart.PrintPreview();
    EXPECT_EQ(windowTitle, chart.Title());
}

} // namespace
