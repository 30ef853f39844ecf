/*
 * Connects the login list to TableBrowse: the constructor sets up the columns and the sort, Load
 * fills the list from LOGIN, and the actions use LoginEdit as the editor. Delete passes
 * LoginEdit::MayDelete, so the connected user's own login is refused before the delete is
 * confirmed.
 */
#include "admin/LoginBrowse.h"

#include "admin/LoginEdit.h"
#include "db/ListDatabaseHelpers.h"
#include "db/SchemaIds.h"
#include "framework/core/Translation.h"
#include "framework/sql/Sql.h"

using namespace mv;

LoginBrowse::LoginBrowse(QWidget* parent)
{
    if (parent)
        setParent(parent, windowFlags());
    browse.setUpDialog(tr_("Logins"), *this);
    m_array.addIndex(LOGIN_ID);
    m_array.addColumn(LOGIN_USERNAME, tr_("Username"), 20);
    m_array.addColumn(LOGIN_REALNAME, tr_("Real Name"), 20);
    m_array.setAllSortable();
    // Sorts ascending on the first column, the user name; runSorted sorts again after the load.
    m_array.sortBy(0, false);
}

LoginBrowse::~LoginBrowse() = default;

Value LoginBrowse::Run()
{
    // fill has already reported a failed load, so Run only returns Null.
    return Load() ? browse.runSorted() : Value();
}

bool LoginBrowse::Load()
{
    return browse.fill(SqlSelect(ArrayColumns(m_array)).from(LOGIN));
}

void LoginBrowse::MenuBar(QMenu& bar)
{
    browse.contextMenu(bar);
}

void LoginBrowse::Insert()
{
    browse.insert([this] { return LoginEdit(this).Add(); });
}

void LoginBrowse::Edit()
{
    browse.edit([this](const Value& id) { return LoginEdit(this).Edit(id); });
}

void LoginBrowse::Delete()
{
    browse.remove(LOGIN, [](const Value& id) { return LoginEdit::MayDelete(id); });
}
