#include "app/RunGuiMain.h"

#include "app/MainWindow.h"
#include "common/ProgramFlags.h"
#include "framework/core/Translation.h"
#include "framework/ui/Application.h"
#include "framework/ui/DatabaseErrorWindow.h"

#include <memory>

void RunGuiMain()
{
    mv::Application::setUpLocale();
    mv::setApplicationTitle(mv::tr_("Marvolane - Scrum project management"));
    EnterAsTab = true;
    mv::installDatabaseErrorWindow();

    auto window = std::make_unique<MainWindow>();
    if (window->OpenDatabase()) {
        window->ProductChanged();
        window->run();
        window->closeWindow();
    }
}
