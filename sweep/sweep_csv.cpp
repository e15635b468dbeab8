/*
 * Writes finished sweep rows as CSV lines in ascending speed, whatever order the rows come in.
 * Each line is the speed followed by the columns that AppendSweepCsvValues shares with the regime
 * map.
 */
#include "sweep/sweep_csv.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "runs/shortest_number.h"
#include "sweep/sweep_texts.h"

std::string SweepCsv(std::span<const TSweepRow> rows)
{
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorting indices leaves the span untouched, and the stable sort keeps equal speeds in their
    // given order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rows[a].Speed < rows[b].Speed; });

    std::string csv(SweepCsvHeader);
    csv += "\r\n";
    csv.reserve(csv.size() + rows.size() * 120);
    for (std::size_t i : order) {
        const TSweepRow& row = rows[i];
        if (!row.Done()) continue;
        AppendShortestNumber(csv, row.Speed);
        AppendSweepCsvValues(csv, row);
    }
    return csv;
}

void AppendSweepCsvValues(std::string& csv, const TSweepRow& row)
{
    if (row.Regime == TSweepRegime::Error) {
        // Six commas stand for the five empty number columns and the separator before the regime
        // word.
        csv += ",,,,,,";
    } else {
        for (double value : {row.XMin, row.XMax, row.WMax, row.A1, row.A2}) {
            csv += ',';
            AppendShortestNumber(csv, value);
        }
        csv += ',';
    }
    csv += RegimeText(row.Regime);
    csv += "\r\n";
}
