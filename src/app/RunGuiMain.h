#pragma once

// One run of the program: start-up, the connection dialog, the opening of the
// database and, when that succeeded, the main window until it is closed.
void RunGuiMain();
