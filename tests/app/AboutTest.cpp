/*
 * Tests the About box and the Help menu. With help topics registered and a title set, About shows
 * exactly one information box whose rich text is the filled About template. The Help menu, once it
 * is about to show, holds only an About item, which has no shortcut.
 */
#include "app/MainWindow.h"

#include "framework/core/Translation.h"
#include "framework/ui/Prompt.h"
#include "framework/ui/PromptSeam.h"
#include "topics/RegisterHelpTopics.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

TEST(About, ShowsTheFilledAboutTemplateInAnInformationBox)
{
    // The About template must be registered before About can fill it, and the box's caption is
    // taken from the application title set next.
    RegisterHelpTopics();
    mv::setApplicationTitle(u"Marvolane - test"_qs);
    mv::PromptSeam prompts;
    MainWindow window;
    window.About();

    ASSERT_EQ(prompts.shown().size(), 1);
    const mv::PromptSeam::Shown& box = prompts.shown().first();
    EXPECT_EQ(box.kind, mv::PromptKind::Information);
    EXPECT_EQ(box.caption, u"Marvolane - test"_qs);
    EXPECT_TRUE(box.text.contains(u"[s0; [*2 Version: 0.08]&]"_qs)) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(
        u"[2 Homepage: [^https://www.example.org/marvolane^ https://www.example.org/marvolane]]"_qs));
    EXPECT_EQ(mv::Prompt::displayText(box.text),
        u"Marvolane\n\nVersion: 0.08\nHomepage: https://www.example.org/marvolane\n\n"
        u"This software is a development (alpha) release.\n"_qs);
}

TEST(About, HelpMenuHoldsAbout)
{
    MainWindow window;
    QMenu* help = nullptr;
    for (QAction* action : window.menu_bar.actions()) {
        if (action->text() == u"Help"_qs)
            help = action->menu();
    }
    ASSERT_NE(help, nullptr);
    // The menu's items are checked only after aboutToShow is emitted, as when the user opens it.
    Q_EMIT help->aboutToShow();
    ASSERT_EQ(help->actions().size(), 1);
    QAction* about = help->actions().first();
    EXPECT_EQ(about->text(), u"About"_qs);
    EXPECT_EQ(about->statusTip(), u"Information about the program, version, developer and license"_qs);
    EXPECT_TRUE(about->shortcut().isEmpty());
}
