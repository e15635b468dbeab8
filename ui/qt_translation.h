#pragma once
// Qt's own texts (the fields' context menus, standard dialogs) in Slovak like
// the rest of the window, from Qt's translation catalogue `qtbase_sk`.
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

// Installs qtbase_sk from `directory` into `application`, which owns it.
// Returns it, or nullptr when the catalogue is not there: Qt then keeps its
// English texts and nothing else changes.
QTranslator* InstallQtTranslation(QCoreApplication& application,
                                  const QString& directory = QLibraryInfo::path(QLibraryInfo::TranslationsPath));
