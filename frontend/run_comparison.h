#pragma once
// Texts the charts show when runs are compared and the rest state is marked,
// the same in the window and the page.
#include <string>

#include "model/model_params.h"
#include "model/rest_state.h"

// The legend of the previous run's points: the parameters in which that run
// differs from the one shown now, "v₀ = 10 → 24" (two at most, then "…"),
// or "predchádzajúci beh" where none differs.
std::string PreviousRunLegend(const TModelParams& previous, const TModelParams& current);

// The label at the rest state's mark.
inline constexpr const char* RestStateLabel = "rovnováha";

// The read-out at the mark: "rovnováha x* = 3.981, nestabilná: kmity narastajú".
std::string RestStateText(const TRestState& rest);

// What the CSV of a chart calls the previous run's columns: "predchádzajúci beh: čas".
std::string PreviousRunColumn(const std::string& quantity);
