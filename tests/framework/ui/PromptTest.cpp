/*
 * Checks Prompt's message boxes two ways. With a PromptSeam alive, boxes are not shown: the seam
 * records each box's kind, caption, text and answer, hands out queued answers in order, and falls
 * back to a fixed answer per kind when nothing fits; seams nest, with the innermost one active.
 * Without a seam, tests use actOnNextMessageBox to reach the real QMessageBox from inside its
 * modal loop and check icon, buttons, text, return of focus and link opening. displayText's
 * conversion of the message markup is checked on its own.
 */
#include "framework/ui/Prompt.h"
#include "framework/core/Qtf.h"
#include "framework/core/Translation.h"
#include "framework/ui/PromptSeam.h"
#include "framework/ui/UrlLauncher.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>

using namespace mv;

namespace {

// Every kind of box, called the way the program calls it, its answer as an int
// (OK-only boxes give 1).
int ask(PromptKind kind, const QString& text)
{
    // Maps each kind to one int so a single table can check them all: okCancel gives 1 or 0,
    // yesNoCancel gives 1, 0 or -1 for Yes, No and anything else.
    switch (kind) {
    case PromptKind::Warning:
        Prompt::warning(text);
        return 1;
    case PromptKind::Information:
        Prompt::information(text);
        return 1;
    case PromptKind::OkCancel:
        return Prompt::okCancel(text) ? 1 : 0;
    case PromptKind::YesNoCancel:
        switch (Prompt::yesNoCancel(text)) {
        case PromptAnswer::Yes:
            return 1;
        case PromptAnswer::No:
            return 0;
        default:
            return -1;
        }
    }
    // Reached only for a kind value that none of the cases names.
    return -99;
}

class PromptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved here and put back in TearDown, because the title is global and the caption of
        // every box must equal it.
        m_oldTitle = applicationTitle();
        setApplicationTitle(QStringLiteral("Marvolane - test"));
    }
    void TearDown() override { setApplicationTitle(m_oldTitle); }

private:
    QString m_oldTitle;
};

// One box kind and what is queued for it, if anything. result is ask's int, recorded is the answer
// the seam stores for the box, and expected tells whether the queue held an answer the box has a
// button for.
struct SeamCase {
    const char* name;
    PromptKind kind;
    std::optional<PromptAnswer> queued;
    int result;
    PromptAnswer recorded;
    bool expected;
};

void PrintTo(const SeamCase& c, std::ostream* os)
{
    *os << "kind " << int(c.kind) << ", queued " << (c.queued ? int(*c.queued) : -1);
}

class PromptSeamAnswers : public PromptTest, public ::testing::WithParamInterface<SeamCase> { };

TEST_P(PromptSeamAnswers, GivesTheQueuedAnswerOrTheSafeDefault)
{
    const SeamCase& c = GetParam();
    PromptSeam seam;
    if (c.queued)
        seam.queue(*c.queued);

    // The ampersand is markup for a line break, yet the seam must record the text exactly as
    // given.
    const QString text
        = QStringLiteral("Deleting 3 records.&Do you really want to delete the selected records?");
    EXPECT_EQ(ask(c.kind, text), c.result);

    ASSERT_EQ(seam.shown().size(), 1);
    const PromptSeam::Shown& box = seam.shown().first();
    EXPECT_EQ(box.kind, c.kind);
    EXPECT_EQ(box.caption, QStringLiteral("Marvolane - test"));
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.answer, c.recorded);
    EXPECT_EQ(box.expected, c.expected);
    // metUnexpectedBox turns true for a box shown unplanned or answered out of step;
    // pendingAnswers of 0 shows that even an answer the box could not take was used up.
    EXPECT_EQ(seam.metUnexpectedBox(), !c.expected);
    EXPECT_EQ(seam.pendingAnswers(), 0);
}

// For a missing or mismatched answer an OK-only box gets Ok and the others Cancel; e.g. OkCancel
// given Yes returns 0 and records Cancel.
INSTANTIATE_TEST_SUITE_P(EveryKind, PromptSeamAnswers,
    ::testing::Values(
        SeamCase { "WarningOk", PromptKind::Warning, PromptAnswer::Ok, 1, PromptAnswer::Ok, true },
        SeamCase { "InformationOk", PromptKind::Information, PromptAnswer::Ok, 1, PromptAnswer::Ok, true },
        SeamCase { "OkCancelOk", PromptKind::OkCancel, PromptAnswer::Ok, 1, PromptAnswer::Ok, true },
        SeamCase {
            "OkCancelCancel", PromptKind::OkCancel, PromptAnswer::Cancel, 0, PromptAnswer::Cancel, true },
        SeamCase { "YesNoCancelYes", PromptKind::YesNoCancel, PromptAnswer::Yes, 1, PromptAnswer::Yes, true },
        SeamCase { "YesNoCancelNo", PromptKind::YesNoCancel, PromptAnswer::No, 0, PromptAnswer::No, true },
        SeamCase { "YesNoCancelCancel", PromptKind::YesNoCancel, PromptAnswer::Cancel, -1,
            PromptAnswer::Cancel, true },
        // Nothing queued: the safe default, and the test can see it was not planned.
        SeamCase { "WarningNothingQueued", PromptKind::Warning, std::nullopt, 1, PromptAnswer::Ok, false },
        SeamCase {
            "OkCancelNothingQueued", PromptKind::OkCancel, std::nullopt, 0, PromptAnswer::Cancel, false },
        SeamCase { "YesNoCancelNothingQueued", PromptKind::YesNoCancel, std::nullopt, -1,
            PromptAnswer::Cancel, false },
        // An answer the box has no button for is a script out of step.
        SeamCase {
            "OkCancelGivenYes", PromptKind::OkCancel, PromptAnswer::Yes, 0, PromptAnswer::Cancel, false },
        SeamCase { "YesNoCancelGivenOk", PromptKind::YesNoCancel, PromptAnswer::Ok, -1, PromptAnswer::Cancel,
            false },
        SeamCase {
            "WarningGivenCancel", PromptKind::Warning, PromptAnswer::Cancel, 1, PromptAnswer::Ok, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromptTest, SeamAnswersInQueueOrderAndRecordsEveryBox)
{
    PromptSeam seam;
    // Three answers for three boxes of different kinds, taken strictly in turn.
    seam.queue({ PromptAnswer::Ok, PromptAnswer::No, PromptAnswer::Ok });

    EXPECT_TRUE(Prompt::okCancel(QStringLiteral("first")));
    EXPECT_EQ(Prompt::yesNoCancel(QStringLiteral("second")), PromptAnswer::No);
    Prompt::information(QStringLiteral("third"));

    EXPECT_EQ(seam.shownTexts(),
        QStringList({ QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third") }));
    EXPECT_FALSE(seam.metUnexpectedBox());
    EXPECT_EQ(seam.pendingAnswers(), 0);
}

TEST_F(PromptTest, InnerSeamAnswersAndOuterOneResumesAfterIt)
{
    PromptSeam outer;
    outer.queue(PromptAnswer::Yes);
    {
        // While inner lives it is the active seam and answers alone; when it is destroyed, outer
        // becomes active again with its Yes still queued.
        PromptSeam inner;
        inner.queue(PromptAnswer::No);
        EXPECT_EQ(Prompt::yesNoCancel(QStringLiteral("inner")), PromptAnswer::No);
        EXPECT_EQ(inner.shown().size(), 1);
    }
    EXPECT_EQ(PromptSeam::active(), &outer);
    EXPECT_EQ(Prompt::yesNoCancel(QStringLiteral("outer")), PromptAnswer::Yes);
    EXPECT_EQ(outer.shownTexts(), QStringList({ QStringLiteral("outer") }));
}

// given is the message as the program writes it and displayed is what displayText must turn it
// into; name becomes the test name.
struct TextCase {
    const char* name;
    const char* given;
    const char* displayed;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << '"' << c.given << '"';
}

class PromptDisplayText : public ::testing::TestWithParam<TextCase> { };

TEST_P(PromptDisplayText, ConvertsTheMessageRichTextForm)
{
    EXPECT_EQ(
        Prompt::displayText(QString::fromUtf8(GetParam().given)), QString::fromUtf8(GetParam().displayed));
}

// An ampersand becomes a line break and two give an empty line. A back-quote makes the next
// character literal, so `% gives % and `` gives one back-quote, while a back-quote at the very end
// is kept. Characters outside ASCII pass through unchanged.
INSTANTIATE_TEST_SUITE_P(Forms, PromptDisplayText,
    ::testing::Values(TextCase { "Plain", "plain text", "plain text" },
        TextCase { "Paragraph",
            "The database version is newer, than the version of the software.&Upgrade the software to a "
            "newer version.",
            "The database version is newer, than the version of the software.\nUpgrade the software to a "
            "newer version." },
        TextCase {
            "EmptyLine", "Unable to save data.&&duplicate key", "Unable to save data.\n\nduplicate key" },
        TextCase { "Escapes", "50`% done`&more", "50% done&more" },
        TextCase { "EscapedBackQuote", "a back-quote: ``", "a back-quote: `" },
        TextCase { "TrailingBackQuote", "trailing`", "trailing`" },
        TextCase { "NonAscii", "Größe &Äpfel", "Größe \nÄpfel" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PromptEscapedText, ServerTextSurvivesTheRoundTripThroughAMessage)
{
    // Server text holding the characters the markup uses: quotes, ampersands, back-quotes and a
    // percent sign.
    const QString server
        = QStringLiteral("ERROR:  syntax error at or near \"&\"\nLINE 1: select `a` & 1 -- 100%");
    // qtfEscape protects the server text, so after fillFormat puts it in for %s, displayText gives
    // back exactly the original.
    const QString message = fillFormat(QStringLiteral("Error opening database: %s"), { qtfEscape(server) });
    EXPECT_EQ(Prompt::displayText(message), QStringLiteral("Error opening database: ") + server);
}

// Finds the message box that Prompt opens and lets the test act on it, from inside its modal loop.
void actOnNextMessageBox(QObject* context, std::function<void(QMessageBox*)> act)
{
    // The timer belongs to context, so if no box ever appears, no timer is left running once
    // context is destroyed.
    auto* poll = new QTimer(context);
    poll->setInterval(10);
    // The test thread waits inside the box's modal loop, and this timer fires from that loop every
    // 10 ms until a visible QMessageBox is among the top-level widgets.
    QObject::connect(poll, &QTimer::timeout, context, [poll, act = std::move(act)] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box && box->isVisible()) {
                // Stopped and released before act, so act runs only once even if it processes
                // events or ends the box's loop.
                poll->stop();
                poll->deleteLater();
                act(box);
                return;
            }
        }
    });
    poll->start();
}

TEST_F(PromptTest, RealBoxShowsTheMessageAndAnswersWithTheClickedButton)
{
    // Prompt opens a real box only while no seam is active.
    ASSERT_EQ(PromptSeam::active(), nullptr);
    QObject context;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    bool selectable = false;
    QAccessible::Role role = QAccessible::NoRole;

    actOnNextMessageBox(&context, [&](QMessageBox* box) {
        caption = box->windowTitle();
        // The box text is HTML; converted back to plain text, the two ampersands show as an empty
        // line.
        text = QTextDocumentFragment::fromHtml(box->text()).toPlainText();
        icon = box->icon();
        for (QAbstractButton* button : box->buttons())
            buttons.append(box->standardButton(button));
        selectable = box->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
        if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box))
            role = accessible->role();
        // Clicking No closes the box, and yesNoCancel returns No.
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    });

    EXPECT_EQ(Prompt::yesNoCancel(QStringLiteral("Save changes?&&Your edits are not stored yet.")),
        PromptAnswer::No);
    EXPECT_EQ(caption, QStringLiteral("Marvolane - test"));
    EXPECT_EQ(text, QStringLiteral("Save changes?\n\nYour edits are not stored yet."));
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(buttons.size(), 3);
    EXPECT_TRUE(buttons.contains(QMessageBox::Yes) && buttons.contains(QMessageBox::No)
        && buttons.contains(QMessageBox::Cancel));
    EXPECT_TRUE(selectable);
    EXPECT_EQ(role, QAccessible::AlertMessage);
}

// After the box the user types on where they were: the window it was shown over gets the
// keyboard back, its focus on the same control.
TEST_F(PromptTest, RealBoxGivesTheKeyboardBackToTheWindowItWasShownOver)
{
    ASSERT_EQ(PromptSeam::active(), nullptr);
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("Delete"), &window);
    window.show();
    window.activateWindow();
    // The window must really be active, with focus on the button, before the box opens, or the
    // focus checks after it prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    QObject context;
    actOnNextMessageBox(&context, [](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); });

    EXPECT_FALSE(Prompt::okCancel(QStringLiteral("Do you really want to delete the selected record?")));

    // Activation comes back from the window system later, so the test waits for it instead of
    // checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
    EXPECT_EQ(QApplication::focusWidget(), button);
}

// A box that follows another at once opens before the window system has handed the
// keyboard back: no window is active then, and the modal window the user works in is
// the one that gets it after the box.
TEST_F(PromptTest, RealBoxOpenedWhileNoWindowIsActiveGivesTheKeyboardToTheModalWindow)
{
    ASSERT_EQ(PromptSeam::active(), nullptr);
    QWidget window;
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Leaves no window active, as when one box follows another straight away; the
    // application-modal window should still get the keyboard afterwards.
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    QObject context;
    actOnNextMessageBox(&context, [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });

    Prompt::information(QStringLiteral("Done."));

    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
}

TEST_F(PromptTest, RealBoxShowsRichTextAndOpensItsLinkThroughTheLauncher)
{
    // The launcher seam records the URLs it is asked to open instead of opening them.
    UrlLauncher::TestSeam launcher;
    QObject context;
    QString html;
    actOnNextMessageBox(&context, [&](QMessageBox* box) {
        html = box->text();
        // qt_msgbox_label is the object name QMessageBox gives its text label; emitting
        // linkActivated does what a click on the link would.
        if (QLabel* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            Q_EMIT label->linkActivated(QStringLiteral("https://www.example.org/"));
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    Prompt::information(QStringLiteral("[* Version: 0.08]&[^https://www.example.org/^ home]"));
    EXPECT_EQ(QTextDocumentFragment::fromHtml(html).toPlainText(), QStringLiteral("Version: 0.08\nhome"));
    // The star form is drawn bold and the caret form as a link, while the plain text keeps only
    // the visible words.
    EXPECT_TRUE(html.contains(QStringLiteral("font-weight:700"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"https://www.example.org/\""))) << html.toStdString();
    EXPECT_EQ(launcher.launched(), QStringList({ QStringLiteral("https://www.example.org/") }));
}

TEST_F(PromptTest, RealQuestionTakesEscapeAsCancel)
{
    QObject context;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    actOnNextMessageBox(&context, [&](QMessageBox* box) {
        icon = box->icon();
        // Escape on a question closes it as Cancel, so okCancel returns false.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_FALSE(Prompt::okCancel(QStringLiteral("Do you really want to delete the selected record?")));
    EXPECT_EQ(icon, QMessageBox::Question);
}

TEST_F(PromptTest, RealWarningHasTheExclamationIconAndOnlyOk)
{
    QObject context;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
    actOnNextMessageBox(&context, [&](QMessageBox* box) {
        icon = box->icon();
        // A warning offers the single Ok button only.
        buttonCount = int(box->buttons().size());
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    Prompt::warning(QStringLiteral("Select records to delete."));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(buttonCount, 1);
}

} // namespace
