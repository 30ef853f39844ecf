#pragma once

#include "framework/ui/TopWindow.h"
#include "layouts/DBConnectLayout.h"

#include <string>

namespace mv {
class SerialStream;
}

// The connection dialog shown at every start: server, port, database, user and password.
class DBConnect : public WithDBConnectLayout<mv::TopWindow> {
    Q_OBJECT
public:
    DBConnect();

    // Runs the dialog; the libpq connection string of the accepted fields, or empty
    // when the dialog was cancelled or closed.
    std::string GetConnectString();
    std::string GetUser() const;

    // Host, port, database and user (never the password) for the settings file.
    void Serialize(mv::SerialStream& stream);

    // The connection string of the fields as they stand. Every value is quoted and
    // escaped, so a blank or a quote in a field can neither break the string nor add
    // a keyword; an empty field then means libpq's default for that keyword.
    std::string BuildConnectString() const;

private:
    void FocusFirstEmptyField();
};
