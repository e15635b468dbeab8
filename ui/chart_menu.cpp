/*
 * Builds a chart's context menu, runs its entries, and filters the chart's events. Mouse events go
 * to TrackRightClick and are not consumed, key presses go to HandleKey, and tooltip requests go to
 * ShowReadout. Every entry runs inside Handle; saving asks through AskForFile, which records the
 * chosen directory in the host.
 */
#include "ui/chart_menu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <cmath>

#include "files/all_or_none_files.h"
#include "frontend/hint_timing.h"
#include "ui/chart_export.h"
#include "ui/plot_view.h"
#include "ui/qt_text.h"

namespace {

void WriteChosenFile(const std::string& path, const QByteArray& bytes)
{
    // The path is converted with Qt's file-name encoding before the bytes go to
    // WriteFileAllOrNone.
    WriteFileAllOrNone(QFile::encodeName(QString::fromStdString(path)).toStdString(),
                       std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

}  // namespace

// The filter object and the menu are both children of the chart, so they are destroyed with it.
TChartMenu::TChartMenu(TPlotView* chart, TChartContent content, TChartMenuHost& host)
    : QObject(chart), Chart(chart), ChartContent(std::move(content)), Host(host), PopupMenu(new QMenu(chart))
{
    PopupMenu->setObjectName(chart->objectName() + QStringLiteral("Menu"));
    AddEntry(TChartMenuEntry::CopyPicture, &TChartMenu::CopyPicture);
    AddEntry(TChartMenuEntry::SavePicture, &TChartMenu::SavePicture);
    AddEntry(TChartMenuEntry::SavePoints, &TChartMenu::SavePoints);
    // Only this action is kept, because Open re-enables it on every opening, and only while the
    // chart is not auto-scaled.
    OriginalView = AddEntry(TChartMenuEntry::OriginalView, &TChartMenu::ShowOriginalView);
    chart->installEventFilter(this);
}

QAction* TChartMenu::AddEntry(TChartMenuEntry entry, void (TChartMenu::*handler)())
{
    const TChartMenuRow& row = ChartMenuRow(entry);
    QAction* const action = PopupMenu->addAction(QtText(row.Text));
    action->setObjectName(QtText(row.Name));
    connect(action, &QAction::triggered, this, handler);
    return action;
}

void TChartMenu::Open(QPoint globalPos)
{
    // Hides any read-out tooltip so that it does not stay over the open menu.
    QToolTip::hideText();
    OriginalView->setEnabled(!Chart->IsAutoScaled());
    PopupMenu->popup(globalPos);
}

template <class Body>
void TChartMenu::Handle(Body&& body)
{
    RunHandler(*Host.ErrorBox, std::forward<Body>(body), [] {});
}

void TChartMenu::CopyPicture()
{
    // Taken at the chart's own device pixel ratio, so the copied picture matches the screen's
    // pixels.
    Handle([this] { QApplication::clipboard()->setImage(ChartPicture(*Chart, Chart->devicePixelRatioF())); });
}

std::optional<TChosenFile> TChartMenu::AskForFile(TChartMenuEntry entry, std::span<const TFileFormatChoice> formats)
{
    // An empty LastDirectory means no file has been chosen yet, so the dialog starts in the
    // current directory.
    const QDir directory(Host.LastDirectory.isEmpty() ? QDir::currentPath() : Host.LastDirectory);
    const QString proposed = directory.filePath(QString::fromStdString(
        ProposedFileName(Chart->Title().toStdString(), FileStamp(Host.Clock()), formats.front().Extension)));
    // Starts as the first format's filter and is read back after the chooser as the filter the
    // user picked; WithFormat uses it only when the chosen name has no offered extension.
    QString selected = QtText(formats.front().Filter);
    const QString chosen = Host.ChooseSaveFile({Chart, QtText(DialogCaption(entry)), proposed, FiltersOf(formats)}, selected);
    // An empty path means the user cancelled.
    if (chosen.isEmpty()) return std::nullopt;
    TChosenFile file = WithFormat(chosen.toStdString(), selected.toStdString(), formats);
    // Stored in the host, so every chart that shares this host proposes the same directory next
    // time.
    Host.LastDirectory = QFileInfo(QString::fromStdString(file.Path)).absolutePath();
    return file;
}

void TChartMenu::SavePicture()
{
    Handle([this] {
        const auto file = AskForFile(TChartMenuEntry::SavePicture, PictureFormats());
        if (!file) return;
        switch (file->Format) {
        case TChartFileFormat::Svg: WriteChosenFile(file->Path, ChartSvg(*Chart)); break;
        case TChartFileFormat::Pdf: WriteChosenFile(file->Path, ChartPdf(*Chart)); break;
        // PNG, and any other format, lands here and is drawn at PngScale.
        default: WriteChosenFile(file->Path, ChartPng(*Chart, PngScale)); break;  // PNG
        }
    });
}

void TChartMenu::SavePoints()
{
    Handle([this] {
        const auto file = AskForFile(TChartMenuEntry::SavePoints, PointFormats());
        if (!file) return;
        WriteChosenFile(file->Path, QByteArray::fromStdString(ChartContent.Csv()));
    });
}

void TChartMenu::ShowOriginalView()
{
    Handle([this] { Chart->UnZoom(); });
}

// A right press and release with no move beyond the platform's drag distance
// in between is a click; the chart pans on the same events all the same, as
// far as the pointer moved.
void TChartMenu::TrackRightClick(QEvent* event)
{
    // Only the four mouse event types routed from eventFilter reach here, so the cast holds.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint pos = mouse->position().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (mouse->button() != Qt::RightButton) return;
        RightDown = true;
        RightMoved = false;
        RightPressAt = pos;
        break;
    case QEvent::MouseMove:
        // The distance is the Manhattan length: a press at (10,10) and a move to (13,12) give 5,
        // which counts as moved only if it is above the drag distance.
        if (RightDown && (pos - RightPressAt).manhattanLength() > QApplication::startDragDistance()) RightMoved = true;
        break;
    case QEvent::MouseButtonRelease:
        if (mouse->button() != Qt::RightButton || !RightDown) return;
        RightDown = false;
        // Checked again at release, because the pointer can end up far away with no move event in
        // between.
        if (!RightMoved && (pos - RightPressAt).manhattanLength() <= QApplication::startDragDistance())
            Open(mouse->globalPosition().toPoint());
        break;
    default: break;
    }
}

bool TChartMenu::HandleKey(const QKeyEvent& key)
{
    // The keypad flag is masked off so that Shift+F10 still counts; Shift together with any other
    // modifier does not.
    const bool shiftOnly = (key.modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
    if (key.key() == Qt::Key_Menu || (key.key() == Qt::Key_F10 && shiftOnly)) {
        // A key has no pointer position, so the menu opens at the middle of the plotting area.
        Open(Chart->mapToGlobal(Chart->axisRect()->rect().center()));
        return true;
    }
    // Only a bare Escape un-zooms, and the key is consumed whether or not the chart was zoomed.
    if (key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier) {
        Chart->UnZoom();
        return true;
    }
    return false;
}

void TChartMenu::ShowReadout(const QHelpEvent& help)
{
    const std::optional<TReadout> readout = ChartContent.ReadoutAt(help.pos());
    if (!readout) {
        QToolTip::hideText();
        return;
    }
    // Moving the pointer out of the read-out's area takes it away; the next
    // one follows at the next rest.
    QToolTip::showText(help.globalPos(), readout->Text, Chart, readout->Area, HintDuration);
}

bool TChartMenu::eventFilter(QObject* watched, QEvent* event)
{
    // Events of any object other than the chart pass through untouched.
    if (watched != Chart) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        TrackRightClick(event);
        return false;  // the chart zooms and pans as ever
    case QEvent::KeyPress:
        return HandleKey(*static_cast<QKeyEvent*>(event));
    // Consumed, so the chart shows no tooltip of its own.
    case QEvent::ToolTip:
        ShowReadout(*static_cast<QHelpEvent*>(event));
        return true;
    default:
        return false;
    }
}
