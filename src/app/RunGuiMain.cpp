/*
 * Carries out one run of the program. It registers the editor blocks and help topics, sets up the
 * application and installs the database windows, then loads the stored settings into the main
 * window. Only after a successful OpenDatabase does it build the tabs and run the window, and it
 * stores the settings again in every case.
 */
#include "app/RunGuiMain.h"

#include "app/EditorConfigs.h"
#include "app/MainWindow.h"
#include "common/ProgramFlags.h"
#include "framework/core/Translation.h"
#include "framework/serial/SettingsFile.h"
#include "framework/ui/Application.h"
#include "framework/ui/DatabaseErrorWindow.h"
#include "framework/ui/DatabaseWaitWindow.h"
#include "framework/ui/LayoutZoom.h"
#include "framework/ui/RefusalWarnings.h"
#include "topics/RegisterHelpTopics.h"

#include <memory>

void RunGuiMain()
{
    // This must come before settings.load, because the file fills the editor blocks by their
    // registered names.
    RegisterEditorConfigs();
    RegisterHelpTopics();
    mv::Application::setUpLocale();
    mv::Application::keepFreedMemory();
    mv::LayoutZoom::setUpForApplicationFont();
    mv::setApplicationTitle(mv::tr_("Marvolane - Scrum project management"));
    EnterAsTab = true;
    mv::installDatabaseErrorWindow();
    mv::installRefusalWarnings();
    mv::installDatabaseWaitWindow();

    auto window = std::make_unique<MainWindow>();
    const mv::SettingsFile settings;
    const auto serialize = [&window](mv::SerialStream& stream) { window->Serialize(stream); };
    // Loading happens before OpenDatabase, so the connection fields read from the file are already
    // in place for the connection dialog.
    settings.load(serialize);
    if (window->OpenDatabase()) {
        // Builds the tabs for the product that OpenDatabase may have chosen when exactly one was
        // listed.
        window->ProductChanged();
        window->run();
        window->closeWindow();
    }
    // Stored on every run, also after a cancelled or failed connection.
    settings.store(serialize);
}
