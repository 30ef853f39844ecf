#pragma once

// Names the settings blocks of the work-item editors, in the order they are written,
// so that the settings file can fill them. Runs once, before the settings are loaded.
void RegisterEditorConfigs();
