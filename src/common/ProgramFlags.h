#pragma once

// Enter moves the focus like Tab in every record edit dialog. Start-up turns it on
// for the whole run; nothing turns it off again.
inline bool EnterAsTab = false;
