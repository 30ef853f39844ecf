// The opening of the database at start-up: one connection attempt per run.
#include "app/MainWindow.h"

#include "common/CurrentLogin.h"
#include "common/LookupLoaders.h"
#include "db/SchemaVersion.h"
#include "framework/core/Qtf.h"
#include "framework/core/Translation.h"
#include "framework/ui/Application.h"
#include "framework/ui/ProgressWindow.h"
#include "framework/ui/Prompt.h"

#include <QCoreApplication>

using mv::tr_;

namespace {

void reportOpeningError(const std::string& error)
{
    mv::Prompt::warning(
        mv::fillFormat(tr_("Error opening database: %s"), { mv::qtfEscape(QString::fromStdString(error)) }));
}

// Closes the progress window and lets the desktop redraw before a message appears.
void closeProgress(mv::ProgressWindow& progress)
{
    progress.close();
    mv::Application::waitServingEvents(100);
}

} // namespace

std::string MainWindow::GetConnectString()
{
    std::string text = db_connect.GetConnectString();
    if (!text.empty())
        user_name = db_connect.GetUser();
    return text;
}

bool MainWindow::OpenDatabase()
{
    const std::string connectString = GetConnectString();
    if (connectString.empty())
        return false;

    mv::ProgressWindow progress(tr_("Please wait. Connecting to database ..."));
    progress.setTitle(tr_("Connecting to database ..."));
    progress.open();

    // The window keeps serving events while libpq connects, so it never freezes, and its
    // Cancel gives the attempt up: a server that never answers cannot hold the program.
    const auto serveEvents = [this, &progress] {
        QCoreApplication::processEvents();
        if (progress.canceled())
            session.cancelOpen();
    };
    const bool opened
        = session.open(connectString, serveEvents) && session.run("SET CLIENT_ENCODING TO 'utf8'");
    if (!opened) {
        const std::string error = session.lastError();
        session.close();
        closeProgress(progress);
        // The user's own Cancel ends the run as the dialog's Cancel does: nothing to report.
        if (!progress.canceled())
            reportOpeningError(error);
        return false;
    }
    mv::Session::setDefault(&session);
    // An empty user field connects as libpq's default user; the login is looked up by that name.
    if (user_name.empty())
        user_name = session.user();

    if (!PrepareSchema(progress, user_name) || !LoadCurrentUser(CurrentLogin(), user_name))
        return false;

    LoadProductList(m_product_id);
    if (m_product_id.entryCount() == 1)
        m_product_id.setIndex(0);

    closeProgress(progress);
    return true;
}
