// What the sweep module's calls read from the input area: the request, from
// the eight field texts and the four sweep texts (sweep_api.cpp, settled_api.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/message_box.h"
#include "runs/memory_sinks.h"
#include "sweep/sweep_request.h"

// The eight field texts and the four sweep texts from the input area.
std::optional<TSweepRequest> ReadRequestFromInput(TSweepMode mode, TMessageBox& box);

// The page's number of a mode: 0 from rest, 1 continued up, 2 continued down.
TSweepMode ModeOf(std::int32_t mode);

// The message the request's checks showed, if any.
std::string LastShown(const TRecordingBox& box);
