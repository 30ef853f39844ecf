#pragma once

#include "framework/ui/TopWindow.h"

// The window of every record edit dialog. Keys that no control took: with
// EnterAsTab on, a plain Enter moves to the next control instead of pressing OK,
// so a form is filled in from the keyboard without saving half of it; Ctrl+Enter
// accepts the dialog as OK does. A control that takes Enter itself (multi-line
// text) keeps it.
class DataWindow : public mv::TopWindow {
    Q_OBJECT
public:
    explicit DataWindow(QWidget* parent = nullptr);
    ~DataWindow() override;

protected:
    bool handleKey(QKeyEvent& key) override;
};
