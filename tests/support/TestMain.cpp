#include "support/CaseIsolation.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

// One QApplication for every test program, on the offscreen platform unless told otherwise.
// Each case must leave the program as it found it for the cases after it.
int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new CaseIsolation);
    return RUN_ALL_TESTS();
}
