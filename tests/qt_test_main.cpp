// Shared main of the window tests: one QApplication with the program's
// settings, headless unless told otherwise.
#include <QApplication>
#include <gtest/gtest.h>

#include "ui/program_settings.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    ApplyProgramSettings();  // as the program does before its window
    return RUN_ALL_TESTS();
}
