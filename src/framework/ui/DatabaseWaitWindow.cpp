/*
 * Shows a progress window when a statement first reports it is still waiting, and drops it when
 * the statement finishes; one static instance serves as the program's statement wait handler.
 */
#include "framework/ui/DatabaseWaitWindow.h"

#include "framework/core/Translation.h"
#include "framework/ui/ProgressWindow.h"

namespace mv {

DatabaseWaitWindow::DatabaseWaitWindow() = default;

DatabaseWaitWindow::~DatabaseWaitWindow() = default;

bool DatabaseWaitWindow::waiting()
{
    if (!m_window) {
        // Created only on the first wait call; later calls reuse the open window.
        m_window = std::make_unique<ProgressWindow>(tr_("Waiting for the database ..."));
        m_window->setTitle(applicationTitle());
        m_window->open();
    }
    return m_window->gate(0, 0);
}

void DatabaseWaitWindow::finished()
{
    m_window.reset();
}

void installDatabaseWaitWindow()
{
    static DatabaseWaitWindow window;
    setStatementWaitHandler(&window);
}

} // namespace mv
