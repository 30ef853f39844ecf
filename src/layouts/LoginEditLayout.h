#pragma once

#include "framework/ui/Button.h"
#include "framework/ui/EditString.h"
#include "framework/ui/Label.h"
#include "framework/ui/LabelBox.h"
#include "framework/ui/LayoutTable.h"
#include "framework/ui/Option.h"
#include "framework/ui/WithDropChoice.h"

// The login editor's controls: the user name (with suggestions) and the real name
// across the dialog, the four role check boxes in their "Roles" box, the OK, Cancel
// and Help buttons at the bottom right.
const mv::LayoutTable& LoginEditLayoutTable();

struct LoginEditLayout__layid { };

template <class Base> class WithLoginEditLayout : public Base, public LoginEditLayout__layid {
public:
    mv::Label dv___0;
    mv::WithDropChoice<mv::EditString> m_username;
    mv::Label dv___2;
    mv::EditString m_realname;
    mv::LabelBox dv___4;
    mv::Option m_productowner;
    mv::Option m_scrummaster;
    mv::Option m_developer;
    mv::Option m_admin;
    mv::Button ok;
    mv::Button cancel;
    mv::Button m_help;

protected:
    WithLoginEditLayout()
    {
        mv::placeLayout(*this, LoginEditLayoutTable(),
            { &dv___0, &m_username, &dv___2, &m_realname, &dv___4, &m_productowner, &m_scrummaster,
                &m_developer, &m_admin, &ok, &cancel, &m_help });
    }
};
