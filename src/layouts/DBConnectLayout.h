#pragma once

#include "framework/ui/Button.h"
#include "framework/ui/EditIntSpin.h"
#include "framework/ui/EditString.h"
#include "framework/ui/Label.h"
#include "framework/ui/LabelBox.h"
#include "framework/ui/LayoutTable.h"

// The connection dialog's controls: four rows of a label above its field
// (server and port side by side), inside a frame, with OK and Cancel below.
const mv::LayoutTable& DBConnectLayoutTable();

struct DBConnectLayout__layid { };

template <class Base> class WithDBConnectLayout : public Base, public DBConnectLayout__layid {
public:
    mv::LabelBox dv___0;
    mv::Label dv___1;
    mv::EditString m_host;
    mv::Label dv___3;
    mv::EditIntSpin m_port;
    mv::Label dv___5;
    mv::EditString m_dbname;
    mv::Label dv___7;
    mv::EditString m_user;
    mv::Label dv___9;
    mv::EditString m_password;
    mv::Button ok;
    mv::Button cancel;

protected:
    WithDBConnectLayout()
    {
        mv::placeLayout(*this, DBConnectLayoutTable(),
            { &dv___0, &dv___1, &m_host, &dv___3, &m_port, &dv___5, &m_dbname, &dv___7, &m_user, &dv___9,
                &m_password, &ok, &cancel });
    }
};
