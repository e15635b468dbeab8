/*
 * Serializes the core's static tables into JSON texts the page builds its controls from: parameter
 * fields, charts with their shared look and menu, buttons with hint timing, and exercise-link
 * keys. Members are written with a trailing comma each, and CloseJson removes the last one when an
 * object or array is closed. Wherever literal text is appended directly, it relies on the comma
 * the previous step left. AppendChartLook and AppendFormats therefore end with a comma so they can
 * sit in the middle of the charts object.
 */
#include "web/bindings/core_tables_json.h"

#include "frontend/chart_menu_texts.h"
#include "frontend/exercise_keys.h"
#include "frontend/hint_timing.h"
#include "frontend/run_comparison.h"
#include "model/chart_readout.h"
#include "model/chart_table.h"
#include "model/control_table.h"
#include "model/param_table.h"
#include "web/bindings/json_text.h"

namespace {

// Gives each trajectory column its JSON name; a value outside the listed enumerators yields an
// empty string.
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

// Writes "name":[...] of the page's formats (PDF dropped by PageFormats) as filter/extension
// objects, then a comma so the caller can continue the enclosing object. Each object leaves a
// trailing comma that CloseJson removes; an empty list gives [] because the last character is then
// '['.
void AppendFormats(std::string& json, std::string_view name, std::span<const TFileFormatChoice> formats)
{
    AppendJsonString(json, name);
    json += ":[";
    for (const TFileFormatChoice& format : PageFormats(formats))
        AppendJsonObject(json, {JsonText("filter", format.Filter), JsonText("extension", format.Extension)});
    CloseJson(json, ']');
    json += ',';
}

// The look and the menu every chart shares.
void AppendChartLook(std::string& json)
{
    // Both constants are cast to int for the number writer; the assertion stops compilation if
    // either had a fractional part the cast would drop.
    static_assert(ReadoutRadius == int(ReadoutRadius) && PngScale == int(PngScale), "written as whole numbers");
    AppendJsonNumber(json, "readoutRadius", int(ReadoutRadius));
    AppendJsonNumber(json, "pngScale", int(PngScale));
    AppendJsonString(json, "titleFont");
    json += ':';
    // AppendJsonObject ends with a comma, which is why the menu key below is written with none
    // before it; bold goes out as 0 or 1.
    AppendJsonObject(json, {JsonText("family", ChartTitleFont.Family), JsonNumber("pixelSize", ChartTitleFont.PixelSize),
                            JsonNumber("bold", ChartTitleFont.Bold)});
    json += "\"menu\":[";
    for (const TChartMenuRow& row : ChartMenuRows)
        AppendJsonObject(json, {JsonText("name", row.Name), JsonText("text", row.Text),
                                JsonText("caption", DialogCaption(row.Entry)), JsonNumber("checkable", row.Checkable)});
    CloseJson(json, ']');
    json += ',';
    AppendFormats(json, "pictureFormats", PictureFormats());
    AppendFormats(json, "pointFormats", PointFormats());
}

// Kind name the page matches on; "" for a value outside the switch.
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

// Copies the formats in order, leaving out every entry whose format is PDF; an input of only PDF
// entries gives an empty vector.
std::vector<TFileFormatChoice> PageFormats(std::span<const TFileFormatChoice> formats)
{
    std::vector<TFileFormatChoice> page;
    for (const TFileFormatChoice& format : formats)
        if (format.Format != TChartFileFormat::Pdf) page.push_back(format);
    return page;
}

std::string FieldsJson()
{
    std::string json = "[";
    for (const TParamField& f : ParamFields) {
        // A comma goes before every object but the first: a size of 1 means only the opening
        // bracket is in the string.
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
        // Every field gets the same height, FieldHeight, rather than one taken from its row.
        AppendJsonNumber(json, "height", FieldHeight);
        AppendJsonNumber(json, "labelLeft", f.LabelLeft);
        AppendJsonNumber(json, "tabOrder", f.TabOrder);
        // Drops the comma left after tabOrder and closes the object.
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
    AppendChartLook(json);
    json += "\"charts\":[";
    for (const TChartRow& c : ChartTable) {
        // The first row sees the '[' just written and gets no separator; later rows follow a '}'
        // and get one.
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
        // The boolean result goes out as 1 or 0.
        AppendJsonNumber(json, "showsRestState", ShowsRestState(c));
        CloseJson(json, '}');
    }
    // The charts array is the object's last member, so both are closed directly; an empty table
    // gives "charts":[].
    json += "]}";
    return json;
}


std::string ControlsJson()
{
    std::string json = "{\"buttons\":[";
    // Only buttons marked InPage are listed. CloseJson below drops the last object's trailing
    // comma, and there is none to drop when no button qualifies.
    for (const TButtonRow& button : ButtonTable)
        if (button.InPage)
            AppendJsonObject(json, {JsonText("control", button.Control), JsonText("caption", button.Caption),
                                    JsonText("hint", button.Hint), JsonNumber("top", button.Top),
                                    JsonNumber("tabOrder", button.TabOrder)});
    CloseJson(json, ']');
    json += ',';
    AppendJsonText(json, "outputArea", OutputAreaControl);
    AppendJsonNumber(json, "outputAreaTabOrder", OutputAreaTabOrder);
    AppendJsonNumber(json, "hintDelay", HintDelay);
    AppendJsonNumber(json, "hintDuration", HintDuration);
    // Removes the comma after hintDuration before closing.
    CloseJson(json, '}');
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
        // Each key object is followed by a comma; CloseJson below removes the last one, and an
        // empty key list still gives [].
        json += ',';
    }
    CloseJson(json, ']');
    return json;
}
