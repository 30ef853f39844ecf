#pragma once

#include <QWidget>

#include <string>

// A test's plan for the modal windows the code under test opens. While a script
// lives, the windows it claims are its to act in; a modal window that no living
// script claims is one the test did not foresee (see UnscriptedModalGuard).
class ModalScript {
public:
    ModalScript();
    virtual ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // Whether this script acts in the window, a modal one waiting for the user.
    virtual bool claims(const QWidget& window) const = 0;

    // Whether any living script acts in the window.
    static bool claimedByAny(const QWidget& window);
};
