/*
 * Starts the program by creating the Qt application object and then running the interface through
 * RunGuiMain.
 */
#include "app/RunGuiMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    RunGuiMain();
    return 0;
}
