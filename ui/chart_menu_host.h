#pragma once
// What the charts' menus (the main window's four and the analysis diagram's)
// share with the window that made them.
#include <QString>

#include "files/file_stamp.h"
#include "ui/boxes.h"
#include "ui/save_file_dialog.h"

struct TChartMenuHost {
    TErrorBox* ErrorBox = nullptr;
    TClock Clock;  // stamps the proposed file names, as "Ulož" stamps its files
    TSaveFileChooser ChooseSaveFile = ChooseSaveFileWithDialog;
    QString LastDirectory;  // of the last file chosen; empty: the current directory
};
