#include "web/bindings/core_tables_json.h"

#include "frontend/exercise_keys.h"
#include "frontend/run_comparison.h"
#include "model/chart_table.h"
#include "model/param_table.h"
#include "web/bindings/json_text.h"

namespace {

const char* ColumnName(TTrajectoryColumn column)
{
    switch (column) {
    case TTrajectoryColumn::Time: return "Time";
    case TTrajectoryColumn::Position: return "Position";
    case TTrajectoryColumn::Velocity: return "Velocity";
    case TTrajectoryColumn::RelVelocity: return "RelVelocity";
    case TTrajectoryColumn::Friction: return "Friction";
    }
    return "";
}

const char* KindName(TExerciseKeyKind kind)
{
    switch (kind) {
    case TExerciseKeyKind::Field: return "field";
    case TExerciseKeyKind::SweepInput: return "sweepInput";
    case TExerciseKeyKind::SweepMode: return "sweepMode";
    case TExerciseKeyKind::SweepView: return "sweepView";
    case TExerciseKeyKind::MapParam: return "mapParam";
    case TExerciseKeyKind::MapInput: return "mapInput";
    }
    return "";
}

}  // namespace

std::string FieldsJson()
{
    std::string json = "[";
    for (const TParamField& f : ParamFields) {
        if (json.size() > 1) json += ',';
        json += '{';
        AppendJsonText(json, "control", f.Control);
        AppendJsonText(json, "parameter", f.Parameter);
        AppendJsonText(json, "label", f.Label);
        AppendJsonText(json, "caption", f.Caption);
        AppendJsonText(json, "startText", f.StartText);
        AppendJsonText(json, "hint", f.Hint);
        AppendJsonText(json, "filter", FilterName(f.Filter));
        AppendJsonNumber(json, "left", f.Left);
        AppendJsonNumber(json, "top", f.Top);
        AppendJsonNumber(json, "width", f.Width);
        AppendJsonNumber(json, "height", FieldHeight);
        AppendJsonNumber(json, "labelLeft", f.LabelLeft);
        AppendJsonNumber(json, "tabOrder", f.TabOrder);
        CloseJson(json, '}');
    }
    return json + "]";
}

std::string ChartsJson()
{
    std::string json = "{";
    AppendJsonNumber(json, "width", ChartWidth);
    AppendJsonNumber(json, "height", ChartHeight);
    AppendJsonNumber(json, "markerHalfSize", MarkerHalfSize);
    AppendJsonNumber(json, "edgeMargin", ChartEdgeMargin);
    AppendJsonNumber(json, "dragThreshold", ChartDragThreshold);
    AppendJsonNumber(json, "axisTolerance", ChartAxisTolerance);
    AppendJsonText(json, "previousRunColour", ColourText(PreviousRunColour));
    AppendJsonText(json, "restStateLabel", RestStateLabel);
    json += "\"charts\":[";
    for (const TChartRow& c : ChartTable) {
        if (json.back() != '[') json += ',';
        json += '{';
        AppendJsonNumber(json, "slot", c.Slot);
        AppendJsonText(json, "control", c.Control);
        AppendJsonText(json, "title", c.Title);
        AppendJsonText(json, "xQuantity", c.XQuantity);
        AppendJsonText(json, "yQuantity", c.YQuantity);
        AppendJsonText(json, "x", ColumnName(c.X));
        AppendJsonText(json, "y", ColumnName(c.Y));
        AppendJsonText(json, "markerColour", ColourText(c.MarkerColour));
        AppendJsonText(json, "seriesColour", ColourText(c.SeriesColour));
        AppendJsonNumber(json, "left", c.Left);
        AppendJsonNumber(json, "top", c.Top);
        AppendJsonNumber(json, "tabOrder", c.TabOrder);
        AppendJsonNumber(json, "showsRestState", ShowsRestState(c));
        CloseJson(json, '}');
    }
    json += "]}";
    return json;
}


std::string ExerciseKeysJson()
{
    std::string json = "[";
    for (const TExerciseKey& key : ExerciseKeys()) {
        json += '{';
        AppendJsonText(json, "name", key.Name);
        AppendJsonText(json, "kind", KindName(key.Kind));
        AppendJsonNumber(json, "index", static_cast<long long>(key.Index));
        CloseJson(json, '}');
        json += ',';
    }
    CloseJson(json, ']');
    return json;
}
