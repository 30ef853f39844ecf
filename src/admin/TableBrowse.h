#pragma once

#include "common/ConnectionLossWatch.h"
#include "framework/core/Value.h"
#include "framework/sql/SqlId.h"
#include "framework/sql/SqlSelect.h"

#include <QString>

#include <functional>

class QAbstractButton;
class QMenu;

namespace mv {
class ListControl;
class TopWindow;
} // namespace mv

// The browse pattern the administration lists (products, logins, tags, milestones)
// share, owned by the dialog: the window's wiring, the list's context menu with its
// keys, filling the list, running the dialog, and the add, edit and delete steps
// around the dialog's record editor.
//
// A failed load and a failed delete are reported with the server's text: an empty
// list must never pass for a table without rows, and a row the server kept must
// not vanish from the list.
class TableBrowse {
public:
    struct Buttons {
        QAbstractButton& insert;
        QAbstractButton& edit;
        QAbstractButton& remove;
        QAbstractButton& ok;
        QAbstractButton& cancel;
    };
    // The dialog's own operations, which the buttons, the menu and its keys run.
    struct Actions {
        std::function<void()> insert;
        std::function<void()> edit;
        std::function<void()> remove;
    };

    TableBrowse(mv::TopWindow& window, mv::ListControl& list);

    // Title, OK and Cancel, a sizeable window, one selected row at a time in the
    // taller rows of the program's lists, the buttons and the context menu.
    void setUp(const QString& title, const Buttons& buttons, Actions actions);
    // The same for a dialog of the shared list layout, whose Insert, Edit and
    // Delete the buttons and the menu run and whose Load reloads the rows.
    template <class Dialog> void setUpDialog(const QString& title, Dialog& dialog)
    {
        setUp(title,
            { dialog.m_button_insert, dialog.m_button_edit, dialog.m_button_delete, dialog.ok,
                dialog.cancel },
            { [&dialog] { dialog.Insert(); }, [&dialog] { dialog.Edit(); }, [&dialog] { dialog.Delete(); } });
        setLoad([&dialog] { return dialog.Load(); });
    }
    // How the dialog reloads its rows after an add or edit; false when it failed.
    void setLoad(std::function<bool()> load) { m_load = std::move(load); }
    // State the rows carry that a reload would lose (the picker's ticks): read
    // before the editor opens and put back after the reload.
    void keepAcrossReload(std::function<QString()> read, std::function<void(const QString&)> restore);

    // "Insert", "Edit" and "Delete\tDelete" with their keys; the last two only
    // while the list has a cursor row.
    void contextMenu(QMenu& menu) const;

    // Fills the list from the select; a failure is reported and leaves it empty.
    bool fill(const mv::SqlSelect& select) const;
    static void reportLoadFailure();

    // Focus on the list, sorted by its sort column with the cursor on the first
    // row, then the modal run; the cursor row's key when the run ended with OK,
    // else Null.
    mv::Value runSorted();
    // Focus on the list and the modal run as the rows stand, with no cursor; the
    // run's result code.
    int runUnsorted();

    // Runs the editor's Add; once it saved, reloads and puts the cursor on the new row.
    void insert(const std::function<mv::Value()>& addRecord);
    // Runs the editor's Edit on the cursor row; once it saved, reloads and puts the
    // cursor back on that row. Without a cursor row only warns.
    void edit(const std::function<bool(const mv::Value& id)>& editRecord);
    // Deletes the cursor row from the table after the user confirmed; the row
    // leaves the list only when the server deleted it. A refusal (the check's own
    // message shown) stops before the question.
    void remove(mv::SqlId table, const std::function<bool(const mv::Value& id)>& mayDelete = {});

private:
    void reloadAndShow(const mv::Value& id, const QString& kept);
    void reloadAfterLoss(const ConnectionLossWatch& loss, const QString& kept);

    mv::TopWindow& m_window;
    mv::ListControl& m_list;
    Actions m_actions;
    std::function<bool()> m_load;
    std::function<QString()> m_readKept;
    std::function<void(const QString&)> m_restoreKept;
};
