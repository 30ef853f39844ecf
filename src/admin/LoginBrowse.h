#pragma once

#include "admin/TableBrowse.h"
#include "framework/core/Value.h"
#include "framework/ui/TopWindow.h"
#include "layouts/TableBrowseDlgLayout.h"

class QMenu;

// The list of all logins, sorted by user name, where logins are added, edited and
// deleted. The login of the user who is connected cannot be deleted here: the
// program needs it to open the database at the next start.
class LoginBrowse : public WithTableBrowseDlgLayout<mv::TopWindow> {
    Q_OBJECT
public:
    // The parent only makes the dialog stay above it; it is a window of its own.
    explicit LoginBrowse(QWidget* parent = nullptr);
    ~LoginBrowse() override;

    // The LOGIN_ID of the cursor row when the user pressed OK, else Null. A list
    // that cannot be loaded is reported and the dialog does not open.
    mv::Value Run();
    bool Load();
    void MenuBar(QMenu& bar);
    void Insert();
    void Edit();
    void Delete();

private:
    TableBrowse browse { *this, m_array };
};
