#pragma once

#include <QColor>

#include <optional>

class QWidget;

namespace mv {

class SerialStream;

// The colour selector: Qt's own colour dialog (never the desktop's, whose look and
// state we cannot keep), opened on a colour and answering with the chosen one.
//
// It keeps its state in the two settings blocks it owns:
// - "PalCtrl", its palette: version 0, the packed count of the dialog's custom
//   colours, then each as int32 0xAARRGGBB. Read at the first use in a run (or
//   at storing, when there was none) and written back just before the settings
//   are stored, so the file always holds a whole palette.
// - "DlgSelectColor", the dialog itself: version 0, then the dialog's window
//   placement. Read before and written after every run of the dialog.
class ColorSelector {
public:
    // Opens on the colour (on white when it is invalid, which stands for no
    // colour); the chosen colour, or nothing when the user cancelled.
    static std::optional<QColor> choose(QWidget* parent, const QColor& initial);

    // The "PalCtrl" payload (both directions).
    static void serializePalette(SerialStream& stream);
};

} // namespace mv
