// The regime map's part of the sweep module (map_api.cpp).
#pragma once

#include <string>

// The map's tables (its inputs, parameters, texts and palette), appended to
// the sweep's tables JSON as its member "map".
void AppendMapTables(std::string& json);
