// Project1: the application, its one window Form1, and the message loop.
#include <QApplication>

#include "cmdline/exercise_args.h"
#include "ui/app_icon.h"
#include "ui/form1.h"
#include "ui/program_settings.h"
#include "ui/qt_translation.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The launcher's name: Wayland reports it as the window's app id, so the
    // desktop can match the window to its launcher and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.oscilator.Oscilator"));
    InstallQtTranslation(application);
    application.setWindowIcon(AppIcon());
    ApplyProgramSettings();
    TForm1 Form1;
    // Qt has taken its own options out of argv; the rest are an exercise's keys.
    Form1.TakeExercise(ExerciseFromArguments(argc, argv));
    Form1.show();
    return application.exec();
}
