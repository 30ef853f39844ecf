#pragma once

class QWidget;

namespace mv {

class SerialStream;

// A top-level window's placement in the settings (both directions). On loading the
// stored rectangle is fitted into the work area of the screen it lies on, the window
// comes back maximized when it was, and never minimized.
void serializeWindowPlacement(SerialStream& stream, QWidget& window);

} // namespace mv
