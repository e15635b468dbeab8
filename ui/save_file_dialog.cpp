#include "ui/save_file_dialog.h"

#include "ui/screen_fit.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>

#include "ui/qt_text.h"

namespace {

// Qt's own dialog opens at a size of its own, taller than a small screen at a
// scale of 2 (1366 x 768 shows 683 x 384): it is fitted to the screen's free
// area at its first show.
class TSaveFileDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void showEvent(QShowEvent* event) override
    {
        QFileDialog::showEvent(event);
        if (Fitted || event->spontaneous()) return;
        Fitted = true;
        FitToScreen(*this);
    }

private:
    bool Fitted = false;
};

bool Exists(const QString& path)
{
    const QFileInfo file(path);
    return file.exists() || file.isSymLink();
}

}  // namespace

QStringList FiltersOf(std::span<const TFileFormatChoice> formats)
{
    QStringList filters;
    for (const TFileFormatChoice& format : formats) filters << QtText(format.Filter);
    return filters;
}

QString ChooseSaveFileWithDialog(const TSaveFileRequest& request, QString& selectedFilter)
{
    return AskForSaveFile(request.Parent, request.Caption, request.ProposedPath, request.Filters, selectedFilter);
}

QString AskForSaveFile(QWidget* parent, const QString& caption, const QString& proposedPath,
                       const QStringList& filters, QString& selectedFilter)
{
    TSaveFileDialog dialog(parent, caption, proposedPath, filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt asks about the name typed, in English buttons (Qt's Slovak catalogue
    // has no texts for the standard buttons of Qt 6); the question below is
    // about the file written, extension added.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setLabelText(QFileDialog::Accept, QString::fromUtf8("&Uložiť"));
    dialog.setLabelText(QFileDialog::Reject, QString::fromUtf8("Zrušiť"));
    if (!selectedFilter.isEmpty()) dialog.selectNameFilter(selectedFilter);
    std::vector<std::string> filterTexts;
    for (const QString& filter : filters) filterTexts.push_back(filter.toStdString());
    const std::vector<TFileFormatChoice> formats = FormatsOfFilters(filterTexts);
    // After "Nie" the dialog comes back as the user left it.
    while (dialog.exec() == QDialog::Accepted) {
        const QString chosen = dialog.selectedFiles().value(0);
        if (chosen.isEmpty()) break;
        selectedFilter = dialog.selectedNameFilter();
        const QString path = formats.empty() ? chosen
                                             : QString::fromStdString(WithFormat(chosen.toStdString(),
                                                                                 selectedFilter.toStdString(), formats)
                                                                          .Path);
        if (!Exists(path) || ConfirmReplace(parent, caption, path)) return path;
    }
    return {};
}

bool ConfirmReplace(QWidget* parent, const QString& caption, const QString& path)
{
    QMessageBox box(QMessageBox::Warning, caption,
                    QString::fromUtf8("%1 už existuje.\nChcete ho nahradiť?").arg(QFileInfo(path).fileName()),
                    QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* const yes = box.addButton(QString::fromUtf8("Án&o"), QMessageBox::YesRole);
    QPushButton* const no = box.addButton(QStringLiteral("&Nie"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}
