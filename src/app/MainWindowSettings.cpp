// What the main window keeps in the settings file between runs.
#include "app/MainWindow.h"

#include "framework/serial/SerialStream.h"
#include "framework/serial/SettingsBlocks.h"
#include "framework/ui/WindowPlacementIO.h"

// Version 3 of the payload; a file of an older version stops where that version
// ended and leaves the rest as constructed.
void MainWindow::Serialize(mv::SerialStream& stream)
{
    const int version = stream.version(3);
    mv::serializeWindowPlacement(stream, *this);
    db_connect.Serialize(stream);
    if (version >= 2) {
        sprint_list.Serialize(stream);
        product_backlog_list.Serialize(stream);
        impediment_list.Serialize(stream);
        mv::SettingsBlocks::global().serialize(stream);
    }
    if (version >= 3)
        all_stories_list.Serialize(stream);
}
