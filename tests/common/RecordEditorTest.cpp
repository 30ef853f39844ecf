/*
 * Drives RecordEditor through a small product dialog against a real database, acting as a user
 * inside each modal run through RunSteps. The n-th step runs in the n-th run, and a failed save
 * keeps the dialog open for the next step. The tests cover edit and add, writing only changed
 * columns, warnings for missing or deleted rows, and rollback after failed inserts, updates and
 * refusals at commit. They also cover the order of the settings and list hooks. Messages come from
 * the recorded prompts and error reports, so the expected texts use the same qtf escaping as
 * saveWarning.
 */
#include "RecordEditorTestSupport.h"

#include "framework/core/Qtf.h"
#include "framework/serial/SettingsBlocks.h"
#include "framework/sql/Sql.h"

#include <QTest>

using namespace mv;
using namespace editortest;

namespace {

// The exact text shown when the row to edit cannot be read; tests compare it whole.
const QString LoadWarning
    = QStringLiteral("Unable to load data from database.&Maybe it is deleted by an other user.");

QString saveWarning(const QString& detail)
{
    // The detail is escaped with qtfEscape, so a server reason that holds format characters still
    // compares equal to the shown text.
    return QStringLiteral("Unable to save data.&&") + qtfEscape(detail);
}

class RecordEditorTest : public EditorDatabaseTest {
protected:
    // The new id is read back as the largest PRODUCT_ID; the values are pasted between quotes, so
    // they must not contain a single quote.
    int addProduct(const char* name, const char* code = "P", const char* description = "text")
    {
        exec(std::string(
                 "insert into PRODUCT (PRODUCT_NAME, PRODUCT_CODE_PREFIX, PRODUCT_DESCRIPTION) values ('")
            + name + "', '" + code + "', '" + description + "')");
        return std::stoi(scalar("select max(PRODUCT_ID) from PRODUCT"));
    }
    std::string productRow(int id) const
    {
        // concat_ws skips NULL columns, so a row holding only a name reads "Alpha" and one with a
        // name and code but no description reads "Alpha|AC".
        return scalar(
            "select concat_ws('|', PRODUCT_NAME, PRODUCT_CODE_PREFIX, PRODUCT_DESCRIPTION) from PRODUCT "
            "where PRODUCT_ID = "
            + std::to_string(id));
    }
    int products() const { return count("select * from PRODUCT"); }
};

TEST_F(RecordEditorTest, EditShowsTheRowTitledWithTheLoadedNameAndSavesOnlyWhatChanged)
{
    const int id = addProduct("Alpha", "AL", "old");
    TestEdit edit;
    QString titleAfterTyping;
    std::vector<bool> marks;
    RunSteps steps(edit, { [&] {
        EXPECT_EQ(edit.m_name.text(), QStringLiteral("Alpha"));
        EXPECT_EQ(edit.m_description.toPlainText(), QStringLiteral("old"));
        for (int i = 0; i < edit.ctrls.count(); ++i)
            marks.push_back(edit.ctrls.control(i).isModified());
        // Typing adds to the loaded "Alpha", so the name becomes "AlphaBeta", while the title
        // keeps the name as it was loaded.
        QTest::keyClicks(&edit.m_name, QStringLiteral("Beta"));
        titleAfterTyping = edit.title();
        // Another user changes the description meanwhile; ours is left alone, so theirs stays.
        exec("update PRODUCT set PRODUCT_DESCRIPTION = 'theirs'");
        edit.ok.click();
    } });
    EXPECT_TRUE(edit.Edit(id));
    EXPECT_EQ(marks, (std::vector<bool> { false, false, false })) << "cleared after loading";
    EXPECT_EQ(titleAfterTyping, QStringLiteral("Edit Product: Alpha"));
    // Only the name was written, so the description changed meanwhile stays "theirs".
    EXPECT_EQ(productRow(id), "AlphaBeta|AL|theirs");
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_F(RecordEditorTest, OkWithoutChangeRunsNoUpdateAndSucceeds)
{
    const int id = addProduct("Alpha");
    // The statement trigger is created before the dialog opens, so it counts only updates run
    // after this point.
    countUpdatesOf("PRODUCT");
    TestEdit edit;
    RunSteps steps(edit, { [&] { edit.ok.click(); } });
    EXPECT_TRUE(edit.Edit(id));
    EXPECT_EQ(updatesCounted(), 0);
    EXPECT_FALSE(edit.isVisible());
}

TEST_F(RecordEditorTest, AnEditorThatWritesAllColumnsUpdatesEvenWithoutChange)
{
    const int id = addProduct("Alpha", "AL", "old");
    countUpdatesOf("PRODUCT");
    TestEdit edit;
    edit.editor.setWritesAllColumns();
    RunSteps steps(edit, { [&] {
        exec("update PRODUCT set PRODUCT_DESCRIPTION = 'theirs'");
        edit.ok.click();
    } });
    EXPECT_TRUE(edit.Edit(id));
    // The editor writes every column, so its update restores "old" over the concurrent change.
    EXPECT_EQ(updatesCounted(), 2); // theirs and ours
    EXPECT_EQ(productRow(id), "Alpha|AL|old");
}

TEST_F(RecordEditorTest, EditOfAMissingRowWarnsWithoutShowingTheDialog)
{
    const int id = addProduct("Alpha");
    exec("delete from PRODUCT");
    TestEdit edit;
    RunSteps steps(edit, {});
    EXPECT_FALSE(edit.Edit(id));
    // No run means the dialog never opened; the warning comes from the load alone.
    EXPECT_EQ(steps.runs(), 0);
    EXPECT_FALSE(edit.isVisible());
    EXPECT_EQ(prompts.shownTexts(), QStringList { LoadWarning });
}

TEST_F(RecordEditorTest, UpdateOfARowDeletedMeanwhileIsAFailedSaveAndTheDialogStays)
{
    const int id = addProduct("Alpha");
    countUpdatesOf("PRODUCT");
    TestEdit edit;
    bool ranAgainWithInput = false;
    RunSteps steps(edit,
        { [&] {
             // The row disappears inside the run, so the update on OK matches no row and the save
             // must fail.
             exec("delete from PRODUCT");
             QTest::keyClicks(&edit.m_name, QStringLiteral("Beta"));
             edit.ok.click();
         },
            [&] {
                // The second run must still show the typed name, with its modified mark kept.
                ranAgainWithInput = edit.m_name.text() == QStringLiteral("AlphaBeta")
                    && static_cast<ValueControl&>(edit.m_name).isModified();
                edit.cancel.click();
            } });
    EXPECT_FALSE(edit.Edit(id));
    EXPECT_TRUE(ranAgainWithInput);
    EXPECT_EQ(prompts.shownTexts(),
        QStringList { saveWarning(QStringLiteral("Maybe it is deleted by an other user.")) });
    // A statement trigger fires even when no row matches, so a count of 0 shows that the editor's
    // transaction, including the log row, was rolled back.
    EXPECT_EQ(updatesCounted(), 0) << "rolled back";
    EXPECT_EQ(products(), 0);
}

TEST_F(RecordEditorTest, AFailedUpdateShowsTheEscapedErrorAndKeepsTheUsersInput)
{
    const int id = addProduct("Alpha");
    TestEdit edit;
    RunSteps steps(edit,
        { [&] {
             edit.m_code.setData(QString(21, u'x')); // the column takes 20
             edit.ok.click();
         },
            [&] {
                edit.m_code.setData(QStringLiteral("OK"));
                edit.ok.click();
            } });
    // Edit succeeds only after the second OK, and only the first OK produced a prompt.
    EXPECT_TRUE(edit.Edit(id));
    ASSERT_EQ(prompts.shown().size(), 1);
    const QString shown = prompts.shown().at(0).text;
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Unable to save data.&&"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(qtfEscape(QStringLiteral("value too long")))) << shown.toStdString();
    EXPECT_EQ(productRow(id), "Alpha|OK|text");
}

TEST_F(RecordEditorTest, AddStartsEmptyAndReturnsTheNewId)
{
    TestEdit edit;
    // Text left in the control before Add must be cleared when the dialog starts.
    edit.m_name.setText(QStringLiteral("left over"));
    std::vector<bool> marks;
    QString title;
    RunSteps steps(edit, { [&] {
        title = edit.title();
        EXPECT_TRUE(edit.m_name.text().isEmpty());
        for (int i = 0; i < edit.ctrls.count(); ++i)
            marks.push_back(edit.ctrls.control(i).isModified());
        QTest::keyClicks(&edit.m_name, QStringLiteral("Alpha"));
        edit.ok.click();
    } });
    const Value id = edit.Add();
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(title, QStringLiteral("Add Product"));
    EXPECT_EQ(marks, (std::vector<bool> { false, false, false }));
    EXPECT_EQ(productRow(id.toInt()), "Alpha");
    EXPECT_EQ(id.toString(), scalar("select PRODUCT_ID from PRODUCT"));
}

TEST_F(RecordEditorTest, AFailedInsertThenCancelReturnsNullAndLeavesNoRow)
{
    TestEdit edit;
    int runsSeen = 0;
    RunSteps steps(edit,
        { [&] {
             // The name is too long for the column, so the insert fails with "value too long" and
             // the dialog runs again.
             edit.m_name.setText(QString(201, u'n'));
             edit.ok.click();
         },
            [&] {
                // This is set only in the second run, which proves the failed insert kept the
                // dialog open.
                runsSeen = 2;
                edit.cancel.click();
            } });
    EXPECT_TRUE(edit.Add().isNull());
    EXPECT_EQ(runsSeen, 2);
    EXPECT_EQ(products(), 0);
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_TRUE(prompts.shown().at(0).text.contains(qtfEscape(QStringLiteral("value too long"))));
}

TEST_F(RecordEditorTest, AnInsertWhoseIdCannotBeReadIsRolledBack)
{
    // PROBE draws its key from PROBE_NUMBERS, so reading the id through probe_probe_id_seq fails
    // after the row was written.
    exec(ProbeTableSql);
    TestEdit edit(Probes);
    RunSteps steps(edit,
        { [&] {
             edit.m_name.setText(QStringLiteral("probe"));
             edit.ok.click();
         },
            [&] { edit.cancel.click(); } });
    EXPECT_TRUE(edit.Add().isNull());
    EXPECT_EQ(count("select * from PROBE"), 0);
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_TRUE(prompts.shown().at(0).text.contains(qtfEscape(QStringLiteral("probe_probe_id_seq"))))
        << prompts.shown().at(0).text.toStdString();
    // After rolling back, the session carries no error and still runs queries.
    EXPECT_FALSE(session().wasError());
    EXPECT_EQ(scalar("select 1"), "1");
}

TEST_F(RecordEditorTest, AfterAnUndoneInsertTheNextOkInsertsAgain)
{
    TestEdit edit;
    int failures = 1;
    int undone = 0;
    // afterWrite forces exactly one failure: on the first call failures-- compares 1 > 0 and runs
    // a bad select, and on the second it compares 0 > 0 and skips it; errorRollback then decides
    // the result.
    edit.editor.setSaveSteps({ .insertUndone = [&] { ++undone; },
        .afterWrite =
            [&] {
                if (failures-- > 0)
                    SqlCursor().execute("select * from NO_SUCH_TABLE");
                return !errorRollback();
            } });
    RunSteps steps(edit,
        { [&] {
             edit.m_name.setText(QStringLiteral("Alpha"));
             edit.ok.click();
         },
            [&] {
                // The undone insert must not leave its id behind, or the next OK would update a
                // row that does not exist.
                EXPECT_TRUE(edit.editor.id().isNull()) << "the id of the undone row is forgotten";
                edit.ok.click();
            } });
    const Value id = edit.Add();
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(errorReports.reports().size(), 1);
    // One row means the undone insert left nothing and the second OK inserted afresh.
    EXPECT_EQ(products(), 1);
    EXPECT_EQ(id.toString(), scalar("select PRODUCT_ID from PRODUCT"));
}

// A check the server makes only at commit (a deferred constraint) refuses the save:
// the report names the server's reason in its message too, the dialog stays with
// the user's input, and nothing is kept.
TEST_F(RecordEditorTest, ASaveRefusedAtCommitReportsTheServersReasonAndKeepsNothing)
{
    // The constraint trigger is deferred, so it raises only when the editor commits, after its
    // write has succeeded.
    exec("create function REFUSE_AT_COMMIT() returns trigger language plpgsql as "
         "$$ begin raise exception 'refused at commit'; end $$;"
         "create constraint trigger PRODUCT_AT_COMMIT after insert or update on PRODUCT "
         "deferrable initially deferred for each row execute function REFUSE_AT_COMMIT()");
    for (const bool adding : { false, true }) {
        SCOPED_TRACE(adding ? "insert" : "update");
        // The trigger is off while the row for the update case is seeded, otherwise the seeding
        // insert itself would be refused at commit.
        exec("alter table PRODUCT disable trigger PRODUCT_AT_COMMIT");
        const int id = adding ? 0 : addProduct("Alpha");
        exec("alter table PRODUCT enable trigger PRODUCT_AT_COMMIT");
        const int before = products();
        TestEdit edit;
        QString kept;
        RunSteps steps(edit,
            { [&] {
                 // Clearing first gives the name "Beta" in both the add and the update pass.
                 edit.m_name.clear();
                 QTest::keyClicks(&edit.m_name, QStringLiteral("Beta"));
                 edit.ok.click();
             },
                [&] {
                    kept = edit.m_name.text();
                    edit.cancel.click();
                } });
        if (adding)
            EXPECT_TRUE(edit.Add().isNull());
        else
            EXPECT_FALSE(edit.Edit(id));
        EXPECT_EQ(kept, QStringLiteral("Beta"));
        ASSERT_EQ(errorReports.reports().size(), 1);
        const QString message = errorReports.reports().front().message;
        const QString reason = errorReports.reports().front().errorText;
        EXPECT_TRUE(reason.contains(QStringLiteral("refused at commit"))) << reason.toStdString();
        // The report's message is the save warning built from the server's own reason.
        EXPECT_EQ(message, saveWarning(reason)) << message.toStdString();
        // Clearing the reports lets the second pass check only its own report.
        errorReports.clear();
        EXPECT_EQ(products(), before);
        if (!adding) {
            EXPECT_EQ(productRow(id), "Alpha|P|text");
        }
        EXPECT_FALSE(session().wasError());
    }
}

TEST_F(RecordEditorTest, WorkItemFlowKeepsTheIdAndRunsItsSettingsHooks)
{
    TestEdit edit;
    std::vector<std::string> calls;
    // Hooks record their order; load comes before the list and default callbacks, and store comes
    // after the run.
    edit.editor.setSettingsHooks([&] { calls.push_back("load"); }, [&] { calls.push_back("store"); });
    RunSteps steps(edit, { [&] {
        calls.push_back("run");
        edit.m_name.setText(QStringLiteral("Alpha"));
        // A gate saves the record while the dialog is open; OK then updates that row.
        ASSERT_TRUE(edit.editor.save());
        edit.m_code.setData(QStringLiteral("AC"));
        edit.ok.click();
    } });
    const Value id = edit.editor.add({ .fillLists = [&] { calls.push_back("lists"); },
        .setDefaults = [&] { calls.push_back("defaults"); } });
    EXPECT_EQ(calls, (std::vector<std::string> { "load", "lists", "defaults", "run", "store" }));
    EXPECT_EQ(products(), 1);
    // The description was never set, so concat_ws leaves it out.
    EXPECT_EQ(productRow(id.toInt()), "Alpha|AC");
}

TEST_F(RecordEditorTest, ANamedSettingsBlockIsReadBeforeTheRunAndWrittenAfterIt)
{
    const QString name = QStringLiteral("RecordEditorTestEdit");
    RegisterEditorConfig(name);
    SettingsBlocks& blocks = SettingsBlocks::global();
    std::int32_t stored = 5;
    // The stored 5 must reach state before the first run.
    blocks.storeBlock(name, [&](SerialStream& stream) { stream.int32(stored); });
    TestEdit edit;
    std::int32_t state = 0;
    edit.editor.useSettingsBlock(name, [&](SerialStream& stream) { stream.int32(state); });
    RunSteps steps(edit, { [&] {
        EXPECT_EQ(state, 5) << "loaded before the window opens";
        state = 9;
        edit.cancel.click();
    } });
    // Cancel returns a null id, yet the settings are still stored.
    EXPECT_TRUE(edit.editor.add().isNull());
    // stored is reset so that reading 9 proves the block was rewritten.
    stored = 0;
    ASSERT_TRUE(blocks.loadBlock(name, [&](SerialStream& stream) { stream.int32(stored); }));
    EXPECT_EQ(stored, 9) << "stored after the window closed";
    // The block is global, so it is emptied for the tests that follow.
    blocks.setBlock(name, {});
}

TEST_F(RecordEditorTest, AFailedLoadSkipsStoringTheSettings)
{
    TestEdit edit;
    std::vector<std::string> calls;
    edit.editor.setSettingsHooks([&] { calls.push_back("load"); }, [&] { calls.push_back("store"); });
    // No row 42 exists in the empty table: the load hook and beforeLoad run, the load fails and
    // store is skipped.
    EXPECT_FALSE(edit.editor.edit(42, { .beforeLoad = [&] { calls.push_back("lists"); } }));
    EXPECT_EQ(calls, (std::vector<std::string> { "load", "lists" }));
    EXPECT_EQ(prompts.shownTexts(), QStringList { LoadWarning });

    const int id = addProduct("Alpha");
    calls.clear();
    // afterLoad returning false fails the edit after the row loaded, and again no store follows.
    EXPECT_FALSE(edit.editor.edit(id, { .afterLoad = [&] { return false; } })) << "an embedded list failed";
    EXPECT_EQ(calls, (std::vector<std::string> { "load" }));
}

} // namespace
