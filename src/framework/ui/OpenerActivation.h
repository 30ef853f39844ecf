#pragma once

#include <QPointer>
#include <QWidget>

namespace mv {

// Held around a modal dialog run: remembers the window that was active when the dialog
// opened and, when the guard goes (after the dialog), gives that window the keyboard
// back, its focus where it was. Without a window manager nothing else does, and every
// key after the dialog would be lost. Declare it before the dialog, so it outlives it.
class OpenerActivation {
public:
    OpenerActivation();
    ~OpenerActivation();
    OpenerActivation(const OpenerActivation&) = delete;
    OpenerActivation& operator=(const OpenerActivation&) = delete;

    // The window the user works in: the active one; while none is (the window system has
    // not yet handed the keyboard back after an earlier dialog), the modal one on top.
    static QWidget* currentWindow();

private:
    QPointer<QWidget> m_opener;
};

} // namespace mv
