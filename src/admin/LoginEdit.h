#pragma once

#include "common/DataWindow.h"
#include "common/RecordEditor.h"
#include "framework/core/Value.h"
#include "framework/ui/RecordBinding.h"
#include "layouts/LoginEditLayout.h"

// The dialog in which a login is added or edited: the user name it connects with,
// the real name, and the four role flags (stored as "1" or "0"). A new login's
// user name may be picked from the server's login roles. The user name of the
// login the user is connected with cannot be changed: the program finds that
// login by the connection's user name at every start.
class LoginEdit : public WithLoginEditLayout<DataWindow> {
    Q_OBJECT
public:
    // The parent only makes the dialog stay above it; it is a window of its own.
    explicit LoginEdit(QWidget* parent = nullptr);
    ~LoginEdit() override;

    // Runs the dialog on a new login; the new LOGIN_ID, or Null when nothing was saved.
    mv::Value Add();
    // Runs the dialog on an existing login; true when OK saved it.
    bool Edit(const mv::Value& id);

    // Every control's own check, the user name check, then the refusal to rename
    // the connected user's own login.
    bool accept() override;

    // The database server's login role names, in the order the server gives them;
    // none when they cannot be read.
    static QStringList ServerLoginNames();
    // Refuses, with a message, to delete the connected user's own login.
    static bool MayDelete(const mv::Value& id);

    // The controls bound to the LOGIN columns, in the column order of every
    // select and insert.
    mv::RecordBinding ctrls;

private:
    bool KeepsOwnUserName();

    RecordEditor editor { *this, ctrls };
};
