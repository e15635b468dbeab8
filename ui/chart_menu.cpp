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

#include "ui/chart_export.h"
#include "ui/chart_panel.h"
#include "ui/point_readout.h"
#include "ui/points_csv.h"
#include "ui/save_file_dialog.h"
#include "ui/qt_text.h"
#include "files/all_or_none_files.h"
#include "ui/save_queue.h"

namespace {

// The entries' texts without the "…" that says a dialog follows.
QString DialogCaption(const QAction* entry)
{
    QString caption = entry->text();
    if (caption.endsWith(u'…')) caption.chop(1);
    return caption;
}

}  // namespace

QString ChooseSaveFileWithDialog(const TSaveFileRequest& request, QString& selectedFilter)
{
    return AskForSaveFile(request.Parent, request.Caption, request.ProposedPath, request.Filters, selectedFilter);
}

TChartContent PanelContent(const TChartPanel& chart, const TChartRow& row)
{
    const QString x = QtText(row.XQuantity), y = QtText(row.YQuantity);
    return {
        [&chart, x, y] { return PanelPointsCsv(chart, x, y); },
        [&chart, x, y](QPoint pos) -> std::optional<TReadout> {
            const int r = int(ReadoutRadius);
            const QRect around(pos - QPoint(r, r), QSize(2 * r + 1, 2 * r + 1));
            // The mark lies over the points, so it is read first.
            if (const auto& mark = chart.Mark()) {
                const QPointF at(chart.xAxis->coordToPixel(mark->At.x()), chart.yAxis->coordToPixel(mark->At.y()));
                if (std::hypot(at.x() - pos.x(), at.y() - pos.y()) <= ReadoutRadius) return TReadout{mark->Readout, around};
            }
            const std::optional<int> nearest = NearestPoint(chart, pos);
            if (!nearest) return std::nullopt;
            return TReadout{ReadoutText(chart.PointAt(*nearest), x, y), around};
        },
    };
}

TChartMenu::TChartMenu(TPlotView* chart, TChartContent content, TChartMenuHost& host)
    : QObject(chart), Chart(chart), ChartContent(std::move(content)), Host(host), PopupMenu(new QMenu(chart))
{
    PopupMenu->setObjectName(chart->objectName() + QStringLiteral("Menu"));
    AddEntry("CopyPicture", "Kopírovať obrázok", &TChartMenu::CopyPicture);
    SavePictureEntry = AddEntry("SavePicture", "Uložiť graf ako…", &TChartMenu::SavePicture);
    SavePointsEntry = AddEntry("SavePoints", "Uložiť body ako CSV…", &TChartMenu::SavePoints);
    OriginalView = AddEntry("OriginalView", "Pôvodné zobrazenie", &TChartMenu::ShowOriginalView);
    chart->installEventFilter(this);
}

QAction* TChartMenu::AddEntry(const char* name, const char* text, void (TChartMenu::*entry)())
{
    QAction* const action = PopupMenu->addAction(QString::fromUtf8(text));
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, this, entry);
    return action;
}

void TChartMenu::Open(QPoint globalPos)
{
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
    Handle([this] { QApplication::clipboard()->setImage(ChartPicture(*Chart, Chart->devicePixelRatioF())); });
}

std::optional<TChosenFile> TChartMenu::AskForFile(const QString& caption, std::span<const TFileFormatChoice> formats)
{
    const QDir directory(Host.LastDirectory.isEmpty() ? QDir::currentPath() : Host.LastDirectory);
    const QString proposed =
        directory.filePath(ProposedFileName(Chart->Title(), FileStamp(Host.Clock()), formats.front().Extension));
    QString selected = formats.front().Filter;
    const QString chosen = Host.ChooseSaveFile({Chart, caption, proposed, FiltersOf(formats)}, selected);
    if (chosen.isEmpty()) return std::nullopt;
    TChosenFile file = WithFormat(chosen, selected, formats);
    Host.LastDirectory = QFileInfo(file.Path).absolutePath();
    return file;
}

void TChartMenu::WriteChosenFile(const QString& path, const QByteArray& bytes)
{
    auto write = [path = QFile::encodeName(path).toStdString(), bytes](const TWaitPolicy& waits) {
        TWriteOptions options;
        options.WhileLocked = waits.WhileLocked;
        WriteFileAllOrNone(path, std::string_view(bytes.constData(), std::size_t(bytes.size())), options);
    };
    if (Host.Writes)
        Host.Writes->Run(Chart->window(), std::move(write));
    else
        write({});
}

void TChartMenu::SavePicture()
{
    Handle([this] {
        const auto file = AskForFile(DialogCaption(SavePictureEntry), PictureFormats());
        if (!file) return;
        switch (file->Format) {
        case TChartFileFormat::Svg: WriteChosenFile(file->Path, ChartSvg(*Chart)); break;
        case TChartFileFormat::Pdf: WriteChosenFile(file->Path, ChartPdf(*Chart)); break;
        default: WriteChosenFile(file->Path, ChartPng(*Chart, PngRatio)); break;  // PNG
        }
    });
}

void TChartMenu::SavePoints()
{
    Handle([this] {
        const auto file = AskForFile(DialogCaption(SavePointsEntry), PointFormats());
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
        if (RightDown && (pos - RightPressAt).manhattanLength() > QApplication::startDragDistance()) RightMoved = true;
        break;
    case QEvent::MouseButtonRelease:
        if (mouse->button() != Qt::RightButton || !RightDown) return;
        RightDown = false;
        if (!RightMoved && (pos - RightPressAt).manhattanLength() <= QApplication::startDragDistance())
            Open(mouse->globalPosition().toPoint());
        break;
    default: break;
    }
}

bool TChartMenu::HandleKey(const QKeyEvent& key)
{
    const bool shiftOnly = (key.modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
    if (key.key() == Qt::Key_Menu || (key.key() == Qt::Key_F10 && shiftOnly)) {
        Open(Chart->mapToGlobal(Chart->axisRect()->rect().center()));
        return true;
    }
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
    QToolTip::showText(help.globalPos(), readout->Text, Chart, readout->Area, Host.HintDuration);
}

bool TChartMenu::eventFilter(QObject* watched, QEvent* event)
{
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
    case QEvent::ToolTip:
        ShowReadout(*static_cast<QHelpEvent*>(event));
        return true;
    default:
        return false;
    }
}
