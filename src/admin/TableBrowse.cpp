/*
 * Shared behaviour of the admin list dialogs. It holds the window and the list by reference, so
 * both must outlive it. setUp connects the buttons and the context menu to the given actions, and
 * fill loads the rows and reports a failure. insert, edit and remove run the caller's editor or a
 * delete, then reload or remove the row. Each first reads the caller's kept state, and when a lost
 * connection rolled the change back it reloads and restores that state.
 */
#include "admin/TableBrowse.h"

#include "common/ConnectionFailure.h"
#include "common/ConnectionLossWatch.h"
#include "common/ListHelpers.h"
#include "db/ListDatabaseHelpers.h"
#include "framework/core/Qtf.h"
#include "framework/core/Translation.h"
#include "framework/sql/Sql.h"
#include "framework/ui/Prompt.h"
#include "framework/ui/TopWindow.h"
#include "framework/ui/list/ListControl.h"
#include "framework/ui/list/ListMenuKeys.h"

#include <QAbstractButton>
#include <QMenu>

using namespace mv;

namespace {

QString lastErrorText()
{
    // The server's error text is escaped, so its characters show literally inside the formatted
    // message.
    return qtfEscape(QString::fromStdString(Session::defaultSession().lastError()));
}

} // namespace

TableBrowse::TableBrowse(TopWindow& window, ListControl& list)
    : m_window(window)
    , m_list(list)
{
}

void TableBrowse::setUp(const QString& title, const Buttons& buttons, Actions actions)
{
    // The actions are stored before the connections are made; the lambdas read m_actions when a
    // button is clicked.
    m_actions = std::move(actions);
    m_window.setTitle(title);
    m_window.setOkCancel(&buttons.ok, &buttons.cancel);
    m_window.setSizeable(true);
    // Single selection, because edit and remove act only on the cursor row.
    m_list.setMultiSelect(false);
    EnlargeLineHeight(m_list);
    m_list.setContextMenuBuilder([this](QMenu& menu) { contextMenu(menu); });
    // Each connection uses the window as its context, so it ends when the window is destroyed.
    QObject::connect(&buttons.insert, &QAbstractButton::clicked, &m_window, [this] { m_actions.insert(); });
    QObject::connect(&buttons.edit, &QAbstractButton::clicked, &m_window, [this] { m_actions.edit(); });
    QObject::connect(&buttons.remove, &QAbstractButton::clicked, &m_window, [this] { m_actions.remove(); });
}

void TableBrowse::keepAcrossReload(std::function<QString()> read, std::function<void(const QString&)> restore)
{
    m_readKept = std::move(read);
    m_restoreKept = std::move(restore);
}

void TableBrowse::contextMenu(QMenu& menu) const
{
    // Insert is always enabled; Edit and Delete are enabled only when a row has the cursor.
    const bool hasCursor = m_list.hasCursor();
    addMenuItem(menu, tr_("Insert"), QKeySequence(Qt::Key_Insert), true, m_actions.insert);
    addMenuItem(menu, tr_("Edit"), QKeySequence(Qt::Key_F2), hasCursor, m_actions.edit);
    addMenuItem(menu, tr_("Delete\tDelete"), QKeySequence(Qt::Key_Delete), hasCursor, m_actions.remove);
}

bool TableBrowse::fill(const SqlSelect& select) const
{
    if (FillArray(m_list, select))
        return true;
    reportLoadFailure();
    return false;
}

void TableBrowse::reportLoadFailure()
{
    Prompt::warning(
        FailureMessage(fillFormat(tr_("Unable to load data from database.&&%s"), { lastErrorText() })));
}

Value TableBrowse::runSorted()
{
    m_list.setFocus();
    // The list is sorted again only when it has a sort column; -1 means none.
    if (m_list.sortColumn() >= 0)
        m_list.sortBy(m_list.sortColumn(), m_list.isSortDescending());
    // The cursor starts on row 0, so pressing OK straight away picks the first row.
    m_list.setCursorRow(0);
    const int result = m_window.run();
    m_window.closeWindow();
    // Null when the dialog was cancelled or the list has no cursor row.
    return result == TopWindow::IdOk && m_list.hasCursor() ? m_list.key(m_list.cursorRow()) : Value();
}

int TableBrowse::runUnsorted()
{
    m_list.setFocus();
    const int result = m_window.run();
    m_window.closeWindow();
    return result;
}

void TableBrowse::insert(const std::function<Value()>& addRecord)
{
    // Read before the editor runs, since the editor may change what m_readKept reads.
    const QString kept = m_readKept ? m_readKept() : QString();
    // Created before addRecord, so a connection lost during the dialog is noticed.
    const ConnectionLossWatch loss;
    const Value id = addRecord();
    // A Null id means nothing was saved.
    if (!id.isNull())
        reloadAndShow(id, kept);
    else
        reloadAfterLoss(loss, kept);
}

void TableBrowse::edit(const std::function<bool(const Value& id)>& editRecord)
{
    if (!m_list.hasCursor()) {
        Prompt::warning(tr_("Select a record to edit."));
        return;
    }
    // The id is taken before the editor opens, so the reload can find the row again.
    const Value id = m_list.key(m_list.cursorRow());
    const QString kept = m_readKept ? m_readKept() : QString();
    const ConnectionLossWatch loss;
    if (editRecord(id))
        reloadAndShow(id, kept);
    else
        reloadAfterLoss(loss, kept);
}

// A change cut off by a lost connection was rolled back on the server. What the
// rows carried is put back, or the picker's OK would drop the caller's tags.
void TableBrowse::reloadAfterLoss(const ConnectionLossWatch& loss, const QString& kept)
{
    // When the connection was not lost, a cancelled dialog leaves the list as it is.
    if (!loss.lostSince())
        return;
    m_load();
    if (m_restoreKept)
        m_restoreKept(kept);
}

// The rows come back in the order the server gives them; they are not sorted again.
void TableBrowse::reloadAndShow(const Value& id, const QString& kept)
{
    if (!m_load())
        return;
    if (m_restoreKept)
        m_restoreKept(kept);
    // Puts the cursor on the record just saved, wherever the server's order placed it.
    m_list.setCursorRow(m_list.findRow(id));
}

void TableBrowse::remove(SqlId table, const std::function<bool(const Value& id)>& mayDelete)
{
    if (!m_list.hasCursor()) {
        Prompt::warning(tr_("Select a record to delete."));
        return;
    }
    const Value id = m_list.key(m_list.cursorRow());
    // mayDelete runs before the confirmation, so a refusal shows only its own message.
    if (mayDelete && !mayDelete(id))
        return;
    if (!Prompt::okCancel(tr_("Do you really want to delete the selected record?")))
        return;
    // Cleared so that lastErrorText reports only this delete's error.
    Session::defaultSession().clearError();
    // The key column is the list's first index, for example LOGIN_ID in the login list.
    const SqlId keyColumn = m_list.listModel().indexId(0);
    const QString kept = m_readKept ? m_readKept() : QString();
    const ConnectionLossWatch loss;
    if (!SqlCursor().execute(SqlDelete(table).where(keyColumn == id))) {
        Prompt::warning(fillFormat(tr_("Unable to delete the selected record.&&%s"), { lastErrorText() }));
        reloadAfterLoss(loss, kept);
        return;
    }
    // Only this row is removed from the list; the list is not reloaded.
    m_list.removeRow(m_list.findRow(id));
}
