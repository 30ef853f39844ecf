#pragma once

// The administration screens' database (the story editor's: two products, the
// developer "ann" connected, "bob") and a way to act inside the modal windows
// they open, one window kind at a time, for tests of the admin dialogs.

#include "InChildEditor.h"
#include "StoryEditTestFixture.h"

#include "framework/ui/TopWindow.h"
#include "framework/ui/list/ListControl.h"

#include <QApplication>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace admintest {

// The windows of one kind that are the active modal one. Nested windows get a
// script each; two scripts for the same kind of window must not live at the same time.
template <class Window> class InModal : public ScriptedModalRuns<Window> {
public:
    explicit InModal(std::vector<std::function<void(Window&)>> steps)
        : ScriptedModalRuns<Window>(
            [] { return dynamic_cast<Window*>(QApplication::activeModalWidget()); }, std::move(steps))
    {
    }
};

// The texts of a list column, top to bottom.
inline QStringList columnTexts(const mv::ListControl& list, int column)
{
    QStringList texts;
    for (int row = 0; row < list.rowCount(); ++row)
        texts << list.listModel().displayText(row, column);
    return texts;
}

// The key of the cursor row, -1 without one.
inline int cursorKey(const mv::ListControl& list)
{
    return list.hasCursor() ? list.key(list.cursorRow()).toInt() : -1;
}

// Presses a key in the list, as the user does while it has the focus.
inline void pressInList(mv::ListControl& list, Qt::Key key)
{
    list.setFocus();
    QTest::keyClick(&list, key);
}

class AdminTest : public storyedittest::StoryEditTest {
protected:
    // Types into a field as the user does, replacing what it held.
    static void retype(QWidget& field, const QString& text)
    {
        field.setFocus();
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&field, Qt::Key_Delete);
        QTest::keyClicks(&field, text);
    }

    int addTag(int productId, const std::string& name, const std::string& paper = "NULL",
        const std::string& ink = "NULL")
    {
        exec("insert into TAG (TAG_PRODUCT_ID, TAG_NAME, TAG_PAPER_COLOR_STR, TAG_INK_COLOR_STR) values ("
            + std::to_string(productId) + ", '" + name + "', " + paper + ", " + ink + ")");
        return std::stoi(scalar("select max(TAG_ID) from TAG"));
    }
    int addMilestone(int productId, const std::string& name)
    {
        exec("insert into MILESTONE (MILESTONE_PRODUCT_ID, MILESTONE_NAME) values ("
            + std::to_string(productId) + ", '" + name + "')");
        return std::stoi(scalar("select max(MILESTONE_ID) from MILESTONE"));
    }
    // A column of a row as text, 'NULL' for NULL.
    std::string column(const std::string& table, int id, const std::string& column) const
    {
        return scalar("select coalesce(" + column + "::text, 'NULL') from " + table + " where " + table
            + "_ID = " + std::to_string(id));
    }
    // Makes every DELETE on the table fail with the given text.
    void refuseDeletesOn(const std::string& table, const std::string& text) const
    {
        exec("create function REFUSE_DELETE() returns trigger language plpgsql as $$ begin raise exception '"
            + text + "'; end $$; create trigger REFUSE before delete on " + table
            + " for each row execute function REFUSE_DELETE()");
    }
};

} // namespace admintest
