// The leave check's "Yes" saves an unsaved order; when the server refuses one of its
// rows, the user stays where the order is, with the order still on screen and still
// pending, and nothing of it is stored. The next "Yes" then saves it and leaves.

#include "app/MainWindow.h"

#include "framework/ui/list/ListDrop.h"
#include "support/DatabaseFixture.h"
#include "support/ProgramSchema.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

struct LeaveCase {
    const char* name;
    int tab; // the tab whose order is left unsaved
    const char* table;
    const char* idColumn;
    const char* importanceColumn;
    // How the user leaves: another tab, or the window's acceptance check (Exit, close button).
    bool byClosing;
};

void PrintTo(const LeaveCase& c, std::ostream* out)
{
    *out << c.name;
}

// The main window on product 1 with the backlog stories 1 (importance 20) and 2 (10)
// and the impediments 1 (20) and 2 (10).
class RefusedOrderSave : public DatabaseFixture, public ::testing::WithParamInterface<LeaveCase> {
protected:
    RefusedOrderSave()
        : DatabaseFixture(MakeProgramDatabase, ProgramSession::LeftToTheTest)
    {
    }

    void SetUp() override
    {
        DatabaseFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("truncate STORY, IMPEDIMENT restart identity;"
             "insert into STORY (STORY_PRODUCT_ID, STORY_CODE, STORY_NAME, STORY_IMPORTANCE) "
             "values (1, 1, 'a', 20), (1, 2, 'b', 10);"
             "insert into IMPEDIMENT (IMPEDIMENT_PRODUCT_ID, IMPEDIMENT_NAME, IMPEDIMENT_IMPORTANCE) "
             "values (1, 'a', 20), (1, 'b', 10)");
        ASSERT_TRUE(window.session.open(database().connectString())) << window.session.lastError();
        mv::Session::setDefault(&window.session);
        window.m_product_id.add(mv::Value(1), mv::Value("Alpha"));
        window.m_product_id.setData(mv::Value(1));
        window.ProductChanged();
    }

    void TearDown() override
    {
        exec("drop trigger if exists refuse_row on STORY; drop trigger if exists refuse_row on IMPEDIMENT;"
             "drop function if exists refuse_row()");
        window.m_product_id.setData(mv::Value());
        window.ProductChanged();
        DatabaseFixture::TearDown();
    }

    WorkItemPanel& panel()
    {
        return GetParam().tab == 1 ? static_cast<WorkItemPanel&>(window.product_backlog_list)
                                   : static_cast<WorkItemPanel&>(window.impediment_list);
    }

    std::string stored() const
    {
        const LeaveCase& c = GetParam();
        return scalar(std::string("select string_agg(") + c.idColumn + " || ':' || " + c.importanceColumn
            + ", ' ' order by " + c.idColumn + ") from " + c.table);
    }

    // The first row the order writes (row 2, now on top) is saved; the second is refused.
    void refuseRowOne()
    {
        const LeaveCase& c = GetParam();
        exec(std::string("create function refuse_row() returns trigger language plpgsql as $$ begin if old.")
            + c.idColumn
            + " = 1 then raise exception 'row 1 is held by the nightly import'; end if; return new; end $$;"
              "create trigger refuse_row before update on "
            + c.table + " for each row execute function refuse_row()");
    }

    // Shows the tab and moves its last row to the top, unsaved.
    void reorder()
    {
        window.m_tab.setCurrentIndex(GetParam().tab);
        ASSERT_EQ(panel().m_array.rowCount(), 2);
        mv::dropRows(panel().m_array, { 1 }, 0);
        panel().DropInsert();
        ASSERT_TRUE(panel().hasPendingImportances());
    }

    // Answers the leave check with Yes and leaves; true when the window let the user go.
    bool leaveSaying()
    {
        prompts.queue(mv::PromptAnswer::Yes);
        if (GetParam().byClosing)
            return window.accept();
        window.m_tab.setCurrentIndex(GetParam().tab == 1 ? 3 : 1);
        return window.m_tab.currentPage() != &panel();
    }

    MainWindow window;
};

TEST_P(RefusedOrderSave, KeepsTheUserWithThePendingOrderAndTellsOnceThenTheNextYesSavesAndLeaves)
{
    reorder();
    const std::string before = stored();
    refuseRowOne();

    EXPECT_FALSE(leaveSaying());
    EXPECT_EQ(window.m_tab.currentPage(), &panel());
    EXPECT_EQ(stored(), before);
    ASSERT_EQ(errorReports.reports().size(), 1);
    EXPECT_EQ(errorReports.reports()[0].message, u"Error saving importances to database."_s);
    EXPECT_TRUE(errorReports.reports()[0].errorText.contains(u"held by the nightly import"_s));
    EXPECT_EQ(prompts.shown().size(), 1) << "the question alone";
    EXPECT_TRUE(panel().hasPendingImportances());
    EXPECT_EQ(panel().m_array.key(0), mv::Value(2)) << "the user's order stays on screen";
    prompts.clear();
    errorReports.clear();

    exec("drop trigger refuse_row on " + std::string(GetParam().table));
    EXPECT_TRUE(leaveSaying());
    EXPECT_EQ(stored(), "1:10 2:20");
    EXPECT_TRUE(errorReports.reports().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Panels, RefusedOrderSave,
    ::testing::Values(
        LeaveCase { "BacklogLeftForAnotherTab", 1, "STORY", "STORY_ID", "STORY_IMPORTANCE", false },
        LeaveCase { "BacklogClosed", 1, "STORY", "STORY_ID", "STORY_IMPORTANCE", true },
        LeaveCase { "ImpedimentsLeftForAnotherTab", 3, "IMPEDIMENT", "IMPEDIMENT_ID", "IMPEDIMENT_IMPORTANCE",
            false },
        LeaveCase { "ImpedimentsClosed", 3, "IMPEDIMENT", "IMPEDIMENT_ID", "IMPEDIMENT_IMPORTANCE", true }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
