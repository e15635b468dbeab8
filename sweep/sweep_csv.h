#pragma once
// The sweep as CSV, for "Uložiť body ako CSV…" of the analysis diagram: UTF-8,
// CR LF line ends, the header v0,x_min,x_max,w_max,A1,A2,regime and one row per
// finished speed in ascending speed order, every number in the shortest text
// that reads back as the same double and the regime as its Slovak word. A
// "chyba" row has its speed and empty number columns; speeds a cancelled
// sweep did not reach have no row.
#include <span>
#include <string>

#include "sweep/sweep_regime.h"

std::string SweepCsv(std::span<const TSweepRow> rows);

// A row's columns after its speed, with the line end: ",x_min,x_max,w_max,A1,A2,regime\r\n"
// (",,,,,,chyba\r\n" for an error). The regime map's CSV writes its cells so.
void AppendSweepCsvValues(std::string& csv, const TSweepRow& row);
