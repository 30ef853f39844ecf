/*
 * Tests that SaveAsPdf asks for a file name through the save dialog seam and writes nothing when
 * that dialog is cancelled. Otherwise it writes a PDF with the ".pdf" extension added and owner
 * read-write, group and others read-only permissions. Each test queues the dialog's and prompt
 * boxes' answers on the ModalFixture before the call. It then checks what was asked and shown, and
 * which files landed in the test's temporary folder. Where Poppler is available, the written
 * file's page count and text are read back too.
 */
#include "framework/output/ReportPdfProbe.h"

#include "common/SaveAsPdf.h"
#include "framework/report/Report.h"
#include "framework/ui/PromptSeam.h"
#include "framework/ui/SaveAsDialog.h"
#include "support/ModalFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mv;

namespace {

// A single page whose only content is a centred title, so the PDF's extracted text can be searched
// for it.
Report chartReport()
{
    Report report(QSize(6377, 4488));
    report.addPage([](QPainter& painter, const QRect& page) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(Report::pixelsForPoints(14));
        painter.setFont(font);
        painter.drawText(page, Qt::AlignCenter, QStringLiteral("Burn Down Chart"));
    });
    return report;
}

// Each test gets its own empty temporary folder, so filesWritten lists only what SaveAsPdf wrote
// there.
class SaveAsPdfTest : public ModalFixture {
protected:
    QString path(const QString& name) const { return m_folder.filePath(name); }
    QStringList filesWritten() const
    {
        return QDir(m_folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }

private:
    QTemporaryDir m_folder;
};

TEST_F(SaveAsPdfTest, AsksForAPdfFileName)
{
    // Answers are queued before the call, since the seam hands them out in order as SaveAsPdf
    // opens its dialogs.
    fileDialogs.queueCancel();
    SaveAsPdf(chartReport());

    ASSERT_EQ(fileDialogs.asked().size(), 1);
    const SaveAsDialog::TestSeam::Asked& asked = fileDialogs.asked().first();
    EXPECT_EQ(asked.title, QStringLiteral("Save as"));
    const QList<SaveAsDialog::FileType> types { { QStringLiteral("PDF files"), QStringLiteral("*.pdf") },
        { QStringLiteral("All files"), QStringLiteral("*.*") } };
    EXPECT_EQ(asked.types, types);
    EXPECT_EQ(asked.defaultExtension, QStringLiteral("pdf"));
}

TEST_F(SaveAsPdfTest, CancelledDialogDoesNothing)
{
    fileDialogs.queueCancel();
    SaveAsPdf(chartReport());

    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_TRUE(filesWritten().isEmpty());
}

TEST_F(SaveAsPdfTest, ChosenNameGetsThePdfWithItsExtension)
{
    // The chosen path has no extension; the test expects "sprint.pdf", so the dialog's default
    // extension is added to it.
    fileDialogs.queuePath(path(QStringLiteral("sprint")));
    SaveAsPdf(chartReport());

    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_EQ(filesWritten(), QStringList { QStringLiteral("sprint.pdf") });
    const QString written = path(QStringLiteral("sprint.pdf"));
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
    // Owner, group and others, leaving out Qt's bits for the current user.
    EXPECT_EQ(QFileInfo(written).permissions() & 0x7077,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // Page count and text need Poppler; without it only the header bytes and permissions are
    // checked.
    if (test::hasPoppler()) {
        EXPECT_EQ(test::pdfPageCount(written), 1);
        EXPECT_TRUE(test::pdfText(written).contains(QStringLiteral("Burn Down Chart")));
    }
}

TEST_F(SaveAsPdfTest, UnwritablePlaceShowsErrorSavingFileAndNothingElse)
{
    // Tests run as root: a folder that does not exist stands for one the user may not write to.
    fileDialogs.queuePath(path(QStringLiteral("gone/sprint.pdf")));
    // Ok answers the one warning box; a second, unexpected box would be flagged by
    // metUnexpectedBox.
    prompts.queue(PromptAnswer::Ok);

    SaveAsPdf(chartReport());

    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.shown().first().kind, PromptKind::Warning);
    EXPECT_EQ(prompts.shown().first().text, QStringLiteral("Error saving file!"));
    EXPECT_FALSE(prompts.metUnexpectedBox());
    // Only one dialog was shown: after the failure the user is not asked for another name.
    EXPECT_EQ(fileDialogs.asked().size(), 1);
    EXPECT_TRUE(filesWritten().isEmpty());
}

} // namespace
