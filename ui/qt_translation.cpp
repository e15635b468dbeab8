#include "ui/qt_translation.h"

QTranslator* InstallQtTranslation(QCoreApplication& application, const QString& directory)
{
    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral("qtbase_sk"), directory) && application.installTranslator(translator))
        return translator;
    delete translator;
    return nullptr;
}
