/*
 * Checks the sprint dialog's wiki Go button and the fixed properties of its computed fields.
 * UrlLauncher::TestSeam records the addresses passed to the launcher, and setLaunchSucceeds(false)
 * makes a launch report failure. Each parameterized case puts a text into the wiki field, clicks
 * Go, and compares the launched addresses and the prompt texts with the case.
 */
#include "SprintEditTestFixture.h"

using namespace mv;
using namespace editortest;
using namespace sprinttest;

namespace {

const QString NotWebWarning = QStringLiteral(
    "Only web page addresses starting with http:// or https:// are opened in the web browser.");

struct WikiCase {
    const char* name;
    QString typed;
    QStringList launched;
    QStringList told;
};

// Lets gtest print the case name instead of a byte dump of the struct.
void PrintTo(const WikiCase& c, std::ostream* out)
{
    *out << c.name;
}

class SprintWikiTest : public SprintEditTest, public ::testing::WithParamInterface<WikiCase> { };

TEST_P(SprintWikiTest, GoOpensOnlyWebAddressesAndSaysWhyOtherwise)
{
    const WikiCase& c = GetParam();
    UrlLauncher::TestSeam browser;
    SprintEdit edit;
    edit.m_wiki_page_url.setData(Value(c.typed));
    edit.m_button_go_url.click();
    EXPECT_EQ(browser.launched(), c.launched);
    EXPECT_EQ(prompts.shownTexts(), c.told);
}

// Shell metacharacters must reach the launcher unchanged, as one address.
const QString Awkward = QStringLiteral("http://wiki/x;rm -rf ~ `id` $(id) | cat & \"'");

INSTANTIATE_TEST_SUITE_P(Addresses, SprintWikiTest,
    ::testing::Values(WikiCase { "BareScheme", QStringLiteral("http://"), { QStringLiteral("http://") }, {} },
        WikiCase { "Http", QStringLiteral("http://wiki.example.org/Sprint_5"),
            { QStringLiteral("http://wiki.example.org/Sprint_5") }, {} },
        WikiCase { "Https", QStringLiteral("https://wiki.example.org/a?b=1"),
            { QStringLiteral("https://wiki.example.org/a?b=1") }, {} },
        WikiCase { "ShellMetacharacters", Awkward, { Awkward }, {} },
        WikiCase { "SixCharacters", QStringLiteral("http:/"), {}, {} },
        WikiCase { "ShortText", QStringLiteral("wiki"), {}, {} }, WikiCase { "Empty", QString(), {}, {} },
        WikiCase { "Ftp", QStringLiteral("ftp://files.example.org"), {}, { NotWebWarning } },
        WikiCase { "Javascript", QStringLiteral("javascript:alert(1)"), {}, { NotWebWarning } },
        WikiCase { "LocalFile", QStringLiteral("file:///etc/passwd"), {}, { NotWebWarning } },
        WikiCase { "NoScheme", QStringLiteral("www.example.org"), {}, { NotWebWarning } },
        WikiCase { "SevenBlanks", QStringLiteral("       "), {}, { NotWebWarning } }),
    [](const ::testing::TestParamInfo<WikiCase>& info) { return std::string(info.param.name); });

TEST_F(SprintEditTest, ABrowserThatDoesNotStartIsReported)
{
    UrlLauncher::TestSeam browser;
    // The launch now reports failure, which the dialog must turn into a prompt.
    browser.setLaunchSucceeds(false);
    SprintEdit edit;
    edit.m_wiki_page_url.setData(Value("https://wiki.example.org"));
    edit.m_button_go_url.click();
    EXPECT_EQ(prompts.shownTexts(), QStringList { QStringLiteral("The web browser could not be started.") });
}

TEST_F(SprintEditTest, GoTakesNoFocusAndTheComputedFiguresCannotBeTyped)
{
    SprintEdit edit;
    EXPECT_EQ(edit.m_button_go_url.focusPolicy(), Qt::NoFocus);
    // The velocities and focus factor are computed, so none of them may be typed into or take
    // focus.
    for (EditDouble* figure : { &edit.m_estimated_velocity, &edit.m_actual_velocity, &edit.m_focus_factor }) {
        EXPECT_TRUE(figure->isReadOnly());
        EXPECT_EQ(figure->focusPolicy(), Qt::NoFocus);
    }
    // The same 200-character limit the long-name test fills exactly.
    EXPECT_EQ(edit.m_name.maxCharacters(), 200);
}

} // namespace
