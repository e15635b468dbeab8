#pragma once
// The dialog that asks where a chart is saved: the platform's where there is
// one, Qt's own otherwise, which opens no larger than its screen. Before a
// file is replaced it asks in Slovak, about the very file that is written.
#include <QString>
#include <QStringList>

#include <functional>
#include <span>

#include "frontend/chart_files.h"

class QWidget;

struct TSaveFileRequest {
    QWidget* Parent;
    QString Caption;
    QString ProposedPath;
    QStringList Filters;
};

// Asks where to save; returns the path, or nothing when the user cancels.
// `selectedFilter` comes in as the one to preselect and goes out as the one
// the user left selected. Tests put their own in place of the dialog.
using TSaveFileChooser = std::function<QString(const TSaveFileRequest& request, QString& selectedFilter)>;

// The dialog's filters of `formats`, in their order.
QStringList FiltersOf(std::span<const TFileFormatChoice> formats);

// AskForSaveFile with the request's parts.
QString ChooseSaveFileWithDialog(const TSaveFileRequest& request, QString& selectedFilter);

// The chosen path, with the extension of the selected filter added where
// WithFormat adds it; empty when the user cancels. `selectedFilter` comes in
// as the one to preselect and goes out as the one the user left selected.
QString AskForSaveFile(QWidget* parent, const QString& caption, const QString& proposedPath,
                       const QStringList& filters, QString& selectedFilter);

// "<name> už existuje. Chcete ho nahradiť?" under `caption`, with "Áno" and
// "Nie" (the default, and Esc); true for "Áno".
bool ConfirmReplace(QWidget* parent, const QString& caption, const QString& path);
