/*
 * Checks that a value refused by a numeric field's own check stops OK: the editor stays open,
 * exactly that field's reason is shown, the focus goes to the field, and nothing is stored. Each
 * case picks its editor by `Field`. Story points are typed into a `StoryEdit` opened on a new
 * story. Task hours are typed into a `TaskEdit` that adds a task to that story.
 * `pressOkAfterTyping` does the typing and OK inside a `RunSteps` step. `SetUp` installs the
 * refusal warnings before each case, and `TearDown` removes the reporter again.
 */
#include "TaskTestFixture.h"

#include "framework/core/Qtf.h"
#include "framework/ui/Acceptor.h"
#include "framework/ui/RefusalWarnings.h"

using namespace mv;
using namespace Qt::StringLiterals;
using namespace tasktest;

namespace {

enum class Field { StoryPoints, TaskHours };

// A field's own check refuses OK: the user is told why, then the focus is on the field.
struct RefusalCase {
    const char* name;
    Field field;
    const char* typed;
    const char* reason;
};

void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.name;
}

class FieldRefusal : public TaskTest, public ::testing::WithParamInterface<RefusalCase> {
protected:
    // As the program does at start.
    void SetUp() override
    {
        TaskTest::SetUp();
        installRefusalWarnings();
    }
    void TearDown() override
    {
        // The reporter is emptied before the base teardown, so a reporter hook set for this test
        // does not reach the next one.
        setRefusalReporter({});
        TaskTest::TearDown();
    }

    struct Seen {
        bool stayedOpen = false;
        bool fieldFocused = false;
    };

    // Types into the field, moves the focus away and presses OK, as a user would.
    template <class Editor> static Seen pressOkAfterTyping(Editor& editor, QWidget& field, const char* typed)
    {
        Seen seen;
        // If the editor never becomes active, both flags stay false, so the test's expectations
        // fail instead of typing into a closed dialog.
        if (!storyedittest::waitUntilActive(editor))
            return seen;
        retype(field, QString::fromLatin1(typed));
        // Moving the focus to the name first leaves the field as a user would leave it, so the
        // refusal comes from OK and not from typing.
        editor.m_name.setFocus();
        editor.ok.click();
        seen.stayedOpen = editor.isRunning();
        seen.fieldFocused = field.hasFocus();
        // Cancel closes the editor, so `Edit` returns false and `Add` returns a null value below.
        editor.cancel.click();
        return seen;
    }
};

TEST_P(FieldRefusal, OkShowsWhyAndThenFocusesTheField)
{
    const RefusalCase& c = GetParam();
    const int story = addStory(1, "Checkout");
    Seen seen;
    if (c.field == Field::StoryPoints) {
        StoryEdit edit;
        RunSteps steps(edit, { [&] { seen = pressOkAfterTyping(edit, edit.m_points, c.typed); } });
        EXPECT_FALSE(edit.Edit(story));
    } else {
        TaskEdit edit;
        edit.SetStoryId(story);
        RunSteps steps(edit, { [&] {
            retype(edit.m_name, u"t"_s);
            seen = pressOkAfterTyping(edit, edit.m_hours_estimated, c.typed);
        } });
        EXPECT_TRUE(edit.Add(10).isNull());
    }
    EXPECT_TRUE(seen.stayedOpen);
    EXPECT_TRUE(seen.fieldFocused);
    // The shown texts are joined with '|', so a second message would break the equality. The
    // reason is compared in its `qtfEscape`d form.
    EXPECT_EQ(prompts.shownTexts().join(u'|').toStdString(),
        qtfEscape(QString::fromLatin1(c.reason)).toStdString());
    EXPECT_EQ(tasks(), 0);
    // "NULL" means the refused points never reached the story row.
    EXPECT_EQ(this->story(story, "STORY_POINTS"), "NULL");
}

INSTANTIATE_TEST_SUITE_P(Fields, FieldRefusal,
    ::testing::Values(
        RefusalCase { "NegativePoints", Field::StoryPoints, "-1", "Number must be between 0 and 100000." },
        RefusalCase { "PointsNotANumber", Field::StoryPoints, "abc", "Invalid number." },
        RefusalCase { "NegativeHours", Field::TaskHours, "-1", "Number must be between 0 and 100000." },
        RefusalCase {
            "HoursNoSumCouldHold", Field::TaskHours, "1e308", "Number must be between 0 and 100000." }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
