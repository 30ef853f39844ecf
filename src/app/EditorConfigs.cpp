/*
 * Registers the settings blocks of the four work-item editors by name, in the order the settings
 * file stores them.
 */
#include "app/EditorConfigs.h"

#include "framework/serial/SettingsBlocks.h"

void RegisterEditorConfigs()
{
    for (const char* name : { "ImpedimentEdit", "TaskEdit", "StoryEdit", "SprintEdit" })
        mv::RegisterEditorConfig(QString::fromLatin1(name));
}
