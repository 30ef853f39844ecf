#include "common/DataWindow.h"

#include "common/ProgramFlags.h"

#include <QKeyEvent>

DataWindow::DataWindow(QWidget* parent)
    : mv::TopWindow(parent)
{
}

DataWindow::~DataWindow() = default;

bool DataWindow::handleKey(QKeyEvent& key)
{
    if (TopWindow::handleKey(key))
        return true;
    if (EnterAsTab && isPlainEnter(key))
        return moveFocus(true);
    if (isCtrlEnter(key)) {
        // Handled whatever the check said: a refused check has told the user why.
        acceptBreak(IdOk);
        return true;
    }
    return false;
}
