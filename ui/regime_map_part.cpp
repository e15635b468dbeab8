#include "ui/regime_map_part.h"

#include <QFormLayout>

#include <algorithm>

#include "frontend/exercise_keys.h"
#include "sweep/sweep_texts.h"
#include "ui/qt_text.h"
#include "ui/sweep_input.h"

namespace {

// The map's CSV and, under the pointer, the values of the cell drawn there.
TChartContent MapContent(const TRegimeMapView& view)
{
    return {
        [&view] { return MapCsv(view.Grid()); },
        [&view](QPoint pos) -> std::optional<TReadout> {
            const std::optional<TMapGrid::TAt> cell = view.CellAt(pos);
            if (!cell) return std::nullopt;
            return TReadout{QtText(view.Grid().CellText(*cell)), view.CellRect(*view.CellUnder(pos))};
        },
    };
}

std::size_t FieldIndexOf(const TParamField& field) { return std::size_t(&field - ParamFields.data()); }

}  // namespace

TRegimeMapPart::TRegimeMapPart(TChartMenuHost& menus, QObject* parent)
    : QObject(parent), Control(std::make_unique<TSweepControl>())
{
    InputsPanel = new QWidget;
    InputsPanel->setObjectName(QStringLiteral("MapInputs"));
    auto* form = new QFormLayout(InputsPanel);
    form->setContentsMargins(0, 0, 0, 0);
    ParamChoice = new QComboBox;
    ParamChoice->setObjectName(QStringLiteral("MapParam"));
    ParamChoice->setAccessibleName(QtText(MapParamChoiceLabel).remove(u':'));
    for (std::size_t i = 0; i < MapParamNames.size(); ++i) ParamChoice->addItem(QtText(MapParamLabel(i)));
    form->addRow(QtText(MapParamChoiceLabel), ParamChoice);
    for (std::size_t i = 0; i < ValueInputs.size(); ++i) {
        ValueInputs[i] = MakeSweepInput(MapInputs[i], std::string(MapInputKeys[i]).c_str());
        form->addRow(QtText(MapInputs[i].Label), ValueInputs[i]);
    }
    ShowHints();
    connect(ParamChoice, &QComboBox::currentIndexChanged, this, &TRegimeMapPart::ShowHints);

    Picture = new TRegimeMapView;
    ViewMenu = new TChartMenu(Picture, MapContent(*Picture), menus);
    connect(Picture, &TRegimeMapView::CellClicked, this, [this](TMapGrid::TAt at) {
        const TMapGrid& grid = Picture->Grid();
        emit CellClicked(grid.Speed(at.Column), FieldIndexOf(MapParamField(grid.Param())), grid.Value(at.Row),
                         MapRowRequest(Request, at.Row), grid.At(at.Row, at.Column));
    });
}

TRegimeMapPart::~TRegimeMapPart()
{
    Control->Cancel = true;
    if (Worker.joinable()) Worker.join();
}

TMapTexts TRegimeMapPart::Texts() const
{
    const auto text = [this](std::size_t i) { return ValueInputs[i]->text().toStdString(); };
    return {text(0), text(1), text(2)};
}

// The hints of from and to name the chosen parameter's interval.
void TRegimeMapPart::ShowHints()
{
    const std::size_t param = std::size_t(std::max(ParamChoice->currentIndex(), 0));
    for (std::size_t i = 0; i < ValueInputs.size(); ++i) {
        ValueInputs[i]->setToolTip(QtText(MapInputHint(i, param)));
        ValueInputs[i]->setAccessibleDescription(ValueInputs[i]->toolTip());
    }
}

void TRegimeMapPart::Start(const TFieldTexts& fields, const TSweepTexts& sweep, TSweepMode mode, TMessageBox& box)
{
    if (Running()) return;
    const std::size_t param = std::size_t(std::max(ParamChoice->currentIndex(), 0));
    const std::optional<TMapRequest> request = ReadMapRequest(fields, sweep, mode, param, Texts(), box);
    if (request) Begin(*request);
}

void TRegimeMapPart::Begin(const TMapRequest& request)
{
    Request = request;
    Control = std::make_unique<TSweepControl>();
    Pending.clear();
    Picture->Begin(request);
    Worker = std::thread([this, request, control = Control.get()] {
        RunRegimeMap(request, control, 0, [this](std::vector<TMapCell>&& cells) { Received(std::move(cells)); });
        // Back on the window's thread once every cell is handed over.
        QMetaObject::invokeMethod(this, &TRegimeMapPart::End, Qt::QueuedConnection);
    });
}

// The first cells after the last drawing ask the window's thread to draw;
// those that come meanwhile go with them.
void TRegimeMapPart::Received(std::vector<TMapCell>&& cells)
{
    const std::lock_guard<std::mutex> guard(PendingLock);
    const bool ask = Pending.empty();
    std::move(cells.begin(), cells.end(), std::back_inserter(Pending));
    if (ask) QMetaObject::invokeMethod(this, &TRegimeMapPart::DrawReceived, Qt::QueuedConnection);
}

void TRegimeMapPart::DrawReceived()
{
    std::vector<TMapCell> cells;
    {
        const std::lock_guard<std::mutex> guard(PendingLock);
        cells.swap(Pending);
    }
    if (!cells.empty()) Picture->Add(cells);
}

void TRegimeMapPart::End()
{
    Worker.join();
    DrawReceived();
    emit Finished();
}

void TRegimeMapPart::Cancel() { Control->Cancel = true; }

double TRegimeMapPart::Progress() const
{
    const double total = double(TotalMapLaneSteps(Request));
    return total > 0 ? double(Control->LaneStepsDone) / total : 0;
}
