#include "framework/ui/SaveAsDialog.h"
#include "framework/core/Translation.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

using namespace mv;

namespace {

SaveAsDialog pngDialog()
{
    SaveAsDialog dialog;
    dialog.addType(QStringLiteral("PNG files"), QStringLiteral("*.png"));
    dialog.addType(QStringLiteral("All files"), QStringLiteral("*.*"));
    dialog.setDefaultExtension(QStringLiteral("png"));
    return dialog;
}

struct AnswerCase {
    const char* name;
    std::optional<QString> queued; // nullopt: the user cancels
    QString returned;
};

TEST(SaveAsDialog, SeamAnswersWithTheDefaultExtensionWhereTheNameHasNone)
{
    const AnswerCase cases[] = {
        { "no extension", QStringLiteral("/tmp/chart"), QStringLiteral("/tmp/chart.png") },
        { "own extension", QStringLiteral("/tmp/chart.PNG"), QStringLiteral("/tmp/chart.PNG") },
        { "other extension", QStringLiteral("/tmp/chart.txt"), QStringLiteral("/tmp/chart.txt") },
        { "dot in a folder only", QStringLiteral("/tmp/v1.2/chart"), QStringLiteral("/tmp/v1.2/chart.png") },
        { "cancelled", std::nullopt, QString() },
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        SaveAsDialog::TestSeam seam;
        if (c.queued)
            seam.queuePath(*c.queued);
        else
            seam.queueCancel();
        SaveAsDialog dialog = pngDialog();

        EXPECT_EQ(dialog.execute(), c.returned);
        ASSERT_EQ(seam.asked().size(), 1);
        EXPECT_EQ(seam.asked().first().answer, c.returned);
        EXPECT_TRUE(seam.asked().first().expected);
        EXPECT_FALSE(seam.metUnexpectedDialog());
        EXPECT_EQ(seam.pendingAnswers(), 0);
    }
}

TEST(SaveAsDialog, SeamRecordsWhatWasAsked)
{
    SaveAsDialog::TestSeam seam;
    seam.queuePath(QStringLiteral("/tmp/a"));
    SaveAsDialog dialog = pngDialog();
    dialog.execute();

    ASSERT_EQ(seam.asked().size(), 1);
    const SaveAsDialog::TestSeam::Asked& asked = seam.asked().first();
    EXPECT_EQ(asked.title, QStringLiteral("Save as"));
    const QList<SaveAsDialog::FileType> types { { QStringLiteral("PNG files"), QStringLiteral("*.png") },
        { QStringLiteral("All files"), QStringLiteral("*.*") } };
    EXPECT_EQ(asked.types, types);
    EXPECT_EQ(asked.defaultExtension, QStringLiteral("png"));
}

TEST(SaveAsDialog, DialogWithoutQueuedAnswerIsCancelledAndFlagged)
{
    SaveAsDialog::TestSeam seam;
    SaveAsDialog dialog = pngDialog();
    EXPECT_EQ(dialog.execute(), QString());
    EXPECT_TRUE(seam.metUnexpectedDialog());
    ASSERT_EQ(seam.asked().size(), 1);
    EXPECT_FALSE(seam.asked().first().expected);
}

TEST(SaveAsDialog, AnswersAreTakenInOrderAndInnermostSeamAnswers)
{
    SaveAsDialog::TestSeam outer;
    outer.queuePath(QStringLiteral("/tmp/second"));
    {
        SaveAsDialog::TestSeam inner;
        inner.queuePath(QStringLiteral("/tmp/first"));
        EXPECT_EQ(pngDialog().execute(), QStringLiteral("/tmp/first.png"));
    }
    EXPECT_EQ(pngDialog().execute(), QStringLiteral("/tmp/second.png"));
    EXPECT_EQ(outer.asked().size(), 1);
}

TEST(SaveAsDialog, TitleGoesThroughTranslation)
{
    setTranslator([](const char* text) { return u'<' + QString::fromUtf8(text) + u'>'; });
    const SaveAsDialog dialog;
    setTranslator({});
    EXPECT_EQ(dialog.title(), QStringLiteral("<Save as>"));
}

TEST(SaveAsDialog, FiltersKeepTheirOrderAndAllFilesMatchesNamesWithoutDot)
{
    EXPECT_EQ(pngDialog().nameFilters(),
        QStringList({ QStringLiteral("PNG files (*.png)"), QStringLiteral("All files (*)") }));
}

// The real file dialog, answered the way a user would.
TEST(SaveAsDialog, RealDialogReturnsTheChosenPathWithExtension)
{
    QTemporaryDir folder;
    const QString typed = folder.filePath(QStringLiteral("burndown"));
    QString seenTitle;
    QStringList seenFilters;
    QTimer::singleShot(0, qApp, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seenTitle = dialog->windowTitle();
        seenFilters = dialog->nameFilters();
        dialog->selectFile(typed);
        // Through QDialog, where accept() is public; QFileDialog keeps its override protected.
        static_cast<QDialog*>(dialog)->accept();
    });

    const QString chosen = pngDialog().execute();

    EXPECT_EQ(QDir::cleanPath(chosen), QDir::cleanPath(typed + QStringLiteral(".png")));
    EXPECT_EQ(seenTitle, QStringLiteral("Save as"));
    EXPECT_EQ(seenFilters, pngDialog().nameFilters());
}

TEST(SaveAsDialog, RealDialogCancelledGivesNothing)
{
    QTimer::singleShot(0, qApp, [] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
    });
    EXPECT_EQ(pngDialog().execute(), QString());
}

// The keyboard goes back to the window the dialog was opened from, on its focused control.
TEST(SaveAsDialog, ClosingGivesTheKeyboardBackToTheOpener)
{
    QWidget opener;
    auto* button = new QPushButton(QStringLiteral("Export"), &opener);
    opener.show();
    opener.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
    button->setFocus();
    QTimer::singleShot(0, qApp, [] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
    });

    pngDialog().execute(button);

    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &opener; }));
    EXPECT_EQ(QApplication::focusWidget(), button);
}

} // namespace
