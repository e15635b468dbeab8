#include "frontend/run_comparison.h"

#include <string_view>

#include "model/param_table.h"
#include "runs/number_text.h"

namespace {

std::string ValueText(const TModelParams& params, const TParamField& field)
{
    if (field.IntegerValue) return std::to_string(params.*field.IntegerValue);
    return NumberText(params.*field.FloatValue);
}

}  // namespace

std::string PreviousRunLegend(const TModelParams& previous, const TModelParams& current)
{
    std::string legend;
    int named = 0;
    for (const TParamField& field : ParamFields) {
        const std::string before = ValueText(previous, field), now = ValueText(current, field);
        if (before == now) continue;
        if (named == 2) {
            legend += ", …";
            break;
        }
        if (named > 0) legend += ", ";
        legend.append(field.Symbol).append(" = ").append(before).append(" → ").append(now);
        ++named;
    }
    return named > 0 ? legend : "predchádzajúci beh";
}

std::string RestStateText(const TRestState& rest)
{
    std::string text = std::string(RestStateLabel) + " x* = " + NumberText(rest.Position) + ", ";
    switch (rest.Stability) {
    case TRestStability::Stable: return text + "stabilná: kmity doznievajú";
    case TRestStability::Unstable: return text + "nestabilná: kmity narastajú";
    case TRestStability::Neutral: break;
    }
    return text + "na hranici stability: kmity sa nemenia";
}

std::string PreviousRunColumn(const std::string& quantity) { return "predchádzajúci beh: " + quantity; }
