/*
 * Binds the login dialog's controls to the LOGIN columns and runs the dialog through RecordEditor
 * to add or edit a login. Add fills the user name's choices from the server's login roles before
 * the dialog shows. accept runs the editor's checks first and then refuses to rename the connected
 * user's login. MayDelete is called by the login list before a delete.
 */
#include "admin/LoginEdit.h"

#include "common/CurrentLogin.h"
#include "db/SchemaIds.h"
#include "framework/core/Translation.h"
#include "framework/sql/Sql.h"
#include "framework/ui/Prompt.h"

using namespace mv;

LoginEdit::LoginEdit(QWidget* parent)
    : ctrls(LOGIN, LOGIN_ID)
{
    if (parent)
        setParent(parent, windowFlags());
    editor.setUpWindow(ok, cancel);
    // Both names are limited to 200 characters.
    m_username.setMaxCharacters(200);
    m_realname.setMaxCharacters(200);
    // The four role flags are bound as well, so they are read and written with the record.
    ctrls(m_username, LOGIN_USERNAME)(m_realname, LOGIN_REALNAME)(m_productowner, LOGIN_PRODUCTOWNER)(
        m_scrummaster, LOGIN_SCRUMMASTER)(m_developer, LOGIN_DEVELOPER)(m_admin, LOGIN_ADMIN);
    editor.setTitles(tr_("Edit Login: "), tr_("Add Login"));
    editor.setNameControl(m_username, tr_("Username field must have a value."));
}

LoginEdit::~LoginEdit() = default;

QStringList LoginEdit::ServerLoginNames()
{
    // pg_roles, unlike pg_authid, may be read by every role, not only by superusers.
    QStringList names;
    SqlCursor cursor;
    // A failed query leaves the list empty, so Add offers no choices instead of failing.
    if (cursor.execute(std::string("select rolname from pg_roles where rolcanlogin")))
        while (cursor.fetch())
            names.append(cursor[0].toQString());
    return names;
}

Value LoginEdit::Add()
{
    RecordEditor::AddSteps steps;
    // The query runs each time Add is called, so the choices show the server's roles at that
    // moment.
    steps.fillLists = [this] {
        for (const QString& name : ServerLoginNames())
            m_username.addChoice(name);
    };
    return editor.add(steps);
}

bool LoginEdit::Edit(const Value& id)
{
    return editor.edit(id);
}

bool LoginEdit::accept()
{
    // Because of &&, the own-name check runs only after the editor's checks have passed, so at
    // most one warning appears.
    return editor.accept() && KeepsOwnUserName();
}

// Renaming the connected user's login would leave no login for that user at the
// next start, and the program refuses to open without one.
bool LoginEdit::KeepsOwnUserName()
{
    // Passes any login other than the connected one, and the connected login when its typed name
    // still equals the name the program connected with.
    if (!IsCurrentLogin(editor.id()) || m_username.text().toStdString() == CurrentLogin().LOGIN_USERNAME)
        return true;
    Prompt::warning(tr_("This is your own login: its user name cannot be changed.&"
                        "The program needs it to open the database for you."));
    // Focus goes back to the user name field, so the user can restore the name and press OK again.
    m_username.setFocus();
    return false;
}

bool LoginEdit::MayDelete(const Value& id)
{
    // Any other login may be deleted; the confirmation question still follows in
    // TableBrowse::remove.
    if (!IsCurrentLogin(id))
        return true;
    Prompt::warning(tr_("This is your own login: it cannot be deleted.&"
                        "The program needs it to open the database for you."));
    return false;
}
