/*
 * Tests the tag picker, where TagBrowse::Select opens the product's tags as a modal list with a
 * tick column. It ticks the ids found in the caller's comma-separated text, and on OK it returns
 * true and writes the ticked ids back in name order; on cancel or a failed load it returns false
 * and leaves the text alone. The fixture adds docs and bug to product 1 and elsewhere to product
 * 2. InModal runs the given steps in turn while each dialog of its type is open, and pick wraps
 * that around Select. The tests cover keyboard ticking, adding, editing and deleting tags inside
 * the picker, failed reads, a lost connection and the story editor's tag button.
 */
#include "AdminTestFixture.h"

#include "admin/TagBrowse.h"
#include "admin/TagEdit.h"
#include "support/FaultInjector.h"
#include "support/ShownReports.h"

#include <QTest>

using namespace mv;
using namespace Qt::StringLiterals;
using namespace admintest;

namespace {

// The names of the ticked rows, top to bottom.
QStringList tickedNames(const TagBrowse& picker)
{
    // Reads the tick column row by row, so the names come in the list's display order.
    QStringList names;
    for (int row = 0; row < picker.m_array.rowCount(); ++row)
        if (picker.m_array.get(row, OPTION_COLUMN).toBool())
            names << picker.m_array.get(row, TAG_NAME).toQString();
    return names;
}

// Ticks or unticks a row's box as a click on it does.
void tick(TagBrowse& picker, const char* name, bool ticked = true)
{
    ListModel& model = picker.m_array.listModel();
    // Finds the row by name; a missing name fails the test and returns from tick only.
    const int row = model.findRow(Value(name), model.indexOf(TAG_NAME));
    ASSERT_GE(row, 0) << name;
    // Writing the check state with CheckStateRole goes the same way as a click on the box.
    model.setData(model.index(row, model.columnOf(OPTION_COLUMN)), ticked ? Qt::Checked : Qt::Unchecked,
        Qt::CheckStateRole);
}

class TagPickerTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The ids are kept for building the given text; elsewhere belongs to product 2, so a
        // picker for product 1 does not list it.
        docs = addTag(1, "docs");
        bug = addTag(1, "bug");
        other = addTag(2, "elsewhere");
    }

    // Opens the picker on the text, lets the step act, and gives what it returned.
    bool pick(QString& tagIds, const std::function<void(TagBrowse&)>& step)
    {
        // steps exists before Select blocks in the modal loop, so the step acts while the dialog
        // is open.
        TagBrowse picker;
        InModal<TagBrowse> steps({ step });
        return picker.Select(1, tagIds);
    }
    QString id(int tag) const { return QString::number(tag); }

    int docs = 0;
    int bug = 0;
    int other = 0;
};

TEST_F(TagPickerTest, TicksTheGivenTagsAndGivesTheTickedOnesBackInNameOrder)
{
    struct Case {
        QString given;
        QStringList shownTicked;
        QString returned;
    };
    // An empty text ticks nothing; stray commas are skipped, so ",docs,,bug," ticks both and
    // returns bug before docs by name; the id of elsewhere, from another product, is dropped from
    // the result.
    const Case cases[] = {
        { u""_s, {}, u""_s },
        { u","_s + id(docs) + u",,"_s + id(bug) + u","_s, { u"bug"_s, u"docs"_s },
            id(bug) + u","_s + id(docs) },
        { id(docs) + u","_s + id(bug), { u"bug"_s, u"docs"_s }, id(bug) + u","_s + id(docs) },
        { id(other) + u","_s + id(docs), { u"docs"_s }, id(docs) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        QString tagIds = c.given;
        QStringList shown;
        QString header;
        bool current = true;
        EXPECT_TRUE(pick(tagIds, [&](TagBrowse& picker) {
            shown = tickedNames(picker);
            // Column 1 is the tick column.
            header = picker.m_array.listModel().column(1).header;
            current = picker.m_array.hasCursor();
            picker.ok.click();
        }));
        EXPECT_EQ(shown, c.shownTicked);
        EXPECT_EQ(tagIds, c.returned);
        EXPECT_EQ(header, u"Select"_s);
        EXPECT_FALSE(current) << "no row is made current";
    }
}

// Without a mouse the ticks are set with Space on the cursor row; a second Space unticks.
TEST_F(TagPickerTest, SpaceTogglesTheTickOfTheCursorRow)
{
    QString tagIds;
    QStringList shown;
    EXPECT_TRUE(pick(tagIds, [&](TagBrowse& picker) {
        // With no current row, Down lands on row 0, bug in name order, and Space ticks it; the
        // next Down moves to docs, and two Spaces tick and untick it, leaving only bug.
        QTest::keyClick(&picker.m_array, Qt::Key_Down);
        QTest::keyClick(&picker.m_array, Qt::Key_Space);
        QTest::keyClick(&picker.m_array, Qt::Key_Down);
        QTest::keyClick(&picker.m_array, Qt::Key_Space);
        QTest::keyClick(&picker.m_array, Qt::Key_Space);
        shown = tickedNames(picker);
        picker.ok.click();
    }));
    EXPECT_EQ(shown, QStringList { u"bug"_s });
    EXPECT_EQ(tagIds, id(bug));
}

TEST_F(TagPickerTest, CancelChangesNothing)
{
    QString tagIds = id(docs);
    // Cancel returns false and the text keeps docs even though the ticks were changed.
    EXPECT_FALSE(pick(tagIds, [&](TagBrowse& picker) {
        tick(picker, "bug");
        tick(picker, "docs", false);
        picker.cancel.click();
    }));
    EXPECT_EQ(tagIds, id(docs));
}

TEST_F(TagPickerTest, TicksSurviveAddingAndEditingTagsInThePicker)
{
    QString tagIds = id(docs);
    QStringList afterAdd;
    int current = -1;
    QStringList afterEdit;
    InModal<TagEdit> editors({
        [&](TagEdit& edit) {
            retype(edit.m_name, u"api"_s);
            edit.ok.click();
        },
        [&](TagEdit& edit) {
            retype(edit.m_name, u"bugs"_s);
            edit.ok.click();
        },
    });
    EXPECT_TRUE(pick(tagIds, [&](TagBrowse& picker) {
        tick(picker, "bug");
        // The insert button runs the first TagEdit step, which saves a new tag named api.
        picker.m_button_insert.click();
        afterAdd = tickedNames(picker);
        // The key of the current row, to show that the new tag becomes current.
        current = cursorKey(picker.m_array);
        picker.m_array.setCursorRow(picker.m_array.findRow(Value(bug)));
        // Edit runs the second TagEdit step on bug; its tick survives the rename to bugs.
        picker.Edit();
        afterEdit = tickedNames(picker);
        picker.ok.click();
    }));
    EXPECT_EQ(editors.runs(), 2);
    EXPECT_EQ(afterAdd, (QStringList { u"bug"_s, u"docs"_s })) << "the new tag comes in unticked";
    EXPECT_EQ(current, std::stoi(scalar("select TAG_ID from TAG where TAG_NAME = 'api'")));
    EXPECT_EQ(afterEdit, (QStringList { u"bugs"_s, u"docs"_s }));
    // bugs still sorts before docs, so the bug id leads the result.
    EXPECT_EQ(tagIds, id(bug) + u","_s + id(docs));
}

TEST_F(TagPickerTest, ADeletedTagLeavesTheResultAndADoubleClickEditsNothing)
{
    QString tagIds = id(docs) + u","_s + id(bug);
    InModal<TagEdit> editors({});
    EXPECT_TRUE(pick(tagIds, [&](TagBrowse& picker) {
        // The index of the docs row's first cell, whose centre is double-clicked; no TagEdit step
        // runs for it.
        const QModelIndex docsName = picker.m_array.listModel().index(picker.m_array.findRow(Value(docs)), 0);
        QTest::mouseDClick(
            picker.m_array.viewport(), Qt::LeftButton, {}, picker.m_array.visualRect(docsName).center());
        picker.m_array.setCursorRow(picker.m_array.findRow(Value(bug)));
        // The OK answers the delete confirmation; the deleted bug then drops out of the result as
        // well as the table.
        prompts.queue(PromptAnswer::Ok);
        picker.Delete();
        picker.ok.click();
    }));
    EXPECT_EQ(editors.runs(), 0);
    EXPECT_EQ(tagIds, id(docs));
    EXPECT_EQ(count("select * from TAG where TAG_ID = " + std::to_string(bug)), 0);
}

TEST_F(TagPickerTest, AFailedLoadIsReportedAndNotConfirmed)
{
    // Without the table the first load fails, so Select returns false before any modal shows.
    exec("drop table TAG");
    QString tagIds = id(docs);
    TagBrowse picker;
    InModal<TagBrowse> steps({});
    EXPECT_FALSE(picker.Select(1, tagIds));
    EXPECT_EQ(steps.runs(), 0) << "no empty list to confirm";
    EXPECT_EQ(tagIds, id(docs));
    ASSERT_EQ(prompts.shownTexts().size(), 1);
    // One prompt reports the failed load.
    EXPECT_TRUE(prompts.shownTexts()[0].startsWith(u"Unable to load data from database.&&"_s));
}

TEST_F(TagPickerTest, AnOkOverAListThatFailedToLoadAgainIsNotConfirmed)
{
    QString tagIds = id(docs) + u","_s + id(bug);
    InModal<TagEdit> editors({
        [&](TagEdit& edit) {
            // The insert of api is written first; the revoke then makes the reload after the save
            // fail and empties the list.
            storyedittest::retype(edit.m_name, u"api"_s);
            // The new tag is written; reading the list again afterwards fails.
            exec("revoke select on TAG from current_user");
            edit.ok.click();
        },
        [&](TagEdit& edit) {
            storyedittest::retype(edit.m_name, u"zzz"_s);
            edit.ok.click();
        },
    });
    int rowsAfterFailure = -1;
    int rowsAfterRecovery = -1;
    EXPECT_FALSE(pick(tagIds, [&](TagBrowse& picker) {
        picker.Insert();
        rowsAfterFailure = picker.m_array.rowCount();
        // With select granted again, the second insert of zzz reloads the list.
        exec("grant select on TAG to current_user");
        // The list reads again, but the ticks of the lost rows are gone.
        picker.Insert();
        rowsAfterRecovery = picker.m_array.rowCount();
        picker.ok.click();
    }));
    // Granted again outside the step, so select rights are back whether or not the step reached
    // its own grant.
    exec("grant select on TAG to current_user");
    EXPECT_EQ(editors.runs(), 2);
    EXPECT_EQ(rowsAfterFailure, 0);
    // docs, bug, api and zzz of product 1.
    EXPECT_EQ(rowsAfterRecovery, 4);
    // OK after a failed load returns false and keeps the caller's text, though the list was read
    // again.
    EXPECT_EQ(tagIds, id(docs) + u","_s + id(bug)) << "the caller's tags are kept";
    ASSERT_EQ(prompts.shownTexts().size(), 1);
    EXPECT_TRUE(prompts.shownTexts()[0].startsWith(u"Unable to load data from database.&&"_s));
}

// An add, edit or delete inside the picker that the lost connection cut off; the
// list is read again afterwards.
struct CutChange {
    // Names the test instance; change runs inside the open picker with the injector and the prompt
    // queue.
    const char* name;
    std::function<void(TagBrowse&, FaultInjector&, PromptSeam&)> change;
};

void PrintTo(const CutChange& c, std::ostream* out)
{
    *out << c.name;
}

// The tag editor's save meets the lost connection; the user then cancels.
std::unique_ptr<InModal<TagEdit>> cutEditorSave(FaultInjector& injector)
{
    // The first step types a name and cuts the connection just before OK, so the save meets the
    // loss; the second answers the editor's next showing with Cancel.
    return std::make_unique<InModal<TagEdit>>(std::vector<std::function<void(TagEdit&)>> {
        [&injector](TagEdit& edit) {
            storyedittest::retype(edit.m_name, u"api"_s);
            injector.cutNow();
            edit.ok.click();
        },
        [](TagEdit& edit) { edit.cancel.click(); },
    });
}

const CutChange cutChanges[] = {
    { "Add",
        [](TagBrowse& picker, FaultInjector& injector, PromptSeam&) {
            // The editor's steps are held for the whole Insert and end with the lambda.
            const auto editor = cutEditorSave(injector);
            picker.Insert();
        } },
    { "Edit",
        [](TagBrowse& picker, FaultInjector& injector, PromptSeam&) {
            const auto editor = cutEditorSave(injector);
            // Row 0 is aaa, the one tag the test leaves unticked.
            picker.m_array.setCursorRow(0);
            picker.Edit();
        } },
    { "Delete",
        [](TagBrowse& picker, FaultInjector& injector, PromptSeam& prompts) {
            picker.m_array.setCursorRow(0);
            // Answers the delete confirmation before the cut, so the delete itself meets the loss.
            prompts.queue(PromptAnswer::Ok);
            injector.cutNow();
            picker.Delete();
        } },
};

class TagPickerAfterLoss : public TagPickerTest, public ::testing::WithParamInterface<CutChange> { };

TEST_P(TagPickerAfterLoss, TheTicksSurviveTheListBeingReadAgain)
{
    // aaa sorts first, so Edit and Delete on row 0 touch a tag that is not ticked, and the ticks
    // of bug and docs must survive the reload.
    addTag(1, "aaa");
    // The injector cuts this session's connection to the database on cutNow.
    FaultInjector injector(database().connectString(), session());
    QString tagIds = id(docs) + u","_s + id(bug);
    QStringList ticked;
    EXPECT_TRUE(pick(tagIds, [&](TagBrowse& picker) {
        GetParam().change(picker, injector, prompts);
        ticked = tickedNames(picker);
        picker.ok.click();
    }));
    // Shows the cut did happen during the change.
    EXPECT_TRUE(injector.cut());
    EXPECT_EQ(ticked, (QStringList { u"bug"_s, u"docs"_s }));
    EXPECT_EQ(tagIds, id(bug) + u","_s + id(docs)) << "an OK keeps the caller's tags";
    // Gathers both the prompts and the error reports into one text, so the loss message is found
    // whichever way it was shown.
    const std::string reports = TakeShownReports(prompts, errorReports);
    EXPECT_NE(reports.find("The connection to the database was lost."), std::string::npos) << reports;
}

INSTANTIATE_TEST_SUITE_P(EachChange, TagPickerAfterLoss, ::testing::ValuesIn(cutChanges),
    [](const ::testing::TestParamInfo<CutChange>& info) { return std::string(info.param.name); });

TEST_F(TagPickerTest, TheStoryEditorsTagButtonPicksTagsThatAreSavedWithTheStory)
{
    // The story holds the docs id in its text column and has no STORYTAG rows yet.
    const int story = addStory("STORY_PRODUCT_ID, STORY_CODE, STORY_NAME, STORY_TAG_IDS",
        "1, 1, 'Tagged', '" + std::to_string(docs) + "'");
    StoryEdit edit;
    QString buttonValue;
    InModal<TagBrowse> picking({ [&](TagBrowse& picker) {
        tick(picker, "bug");
        picker.ok.click();
    } });
    InModal<StoryEdit> editing({ [&](StoryEdit& shown) {
        // The button opens the picker; after it the button holds bug and docs in name order and is
        // marked modified.
        shown.m_tag_ids.click();
        buttonValue = shown.m_tag_ids.getData().toQString();
        EXPECT_TRUE(shown.m_tag_ids.isModified());
        EXPECT_EQ(count("select * from STORYTAG"), 0) << "nothing is written before the story is saved";
        shown.ok.click();
    } });
    EXPECT_TRUE(edit.Edit(Value(story)));
    EXPECT_EQ(picking.runs(), 1);
    EXPECT_EQ(buttonValue, id(bug) + u","_s + id(docs));
    // The text column keeps name order, while storyTags lists the link rows by numeric id, hence
    // min and max.
    EXPECT_EQ(this->story(story, "STORY_TAG_IDS"), std::to_string(bug) + "," + std::to_string(docs));
    EXPECT_EQ(
        storyTags(story), std::to_string(std::min(bug, docs)) + "," + std::to_string(std::max(bug, docs)));
}

} // namespace
