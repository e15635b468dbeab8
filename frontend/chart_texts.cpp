/*
 * Builds the texts shown for a chart's values. PointsCsv writes a header and then one CR LF row
 * per index up to the longer series, padding the shorter series with empty cells. PointReadout
 * joins each quantity with its value at six significant digits. TickLabel formats by hand from the
 * digits RoundedDigits gives, choosing between scientific and fixed notation by the decimal
 * exponent of the first digit.
 */
#include "frontend/chart_texts.h"

#include <algorithm>
#include <cmath>

#include "frontend/run_comparison.h"
#include "runs/number_text.h"
#include "runs/shortest_number.h"

std::string PointsCsv(std::string_view xQuantity, std::string_view yQuantity, std::span<const TPoint> points,
                      std::span<const TPoint> previous)
{
    const std::string x(xQuantity), y(yQuantity);
    std::string csv = x + ',' + y;
    // The two extra column names come from PreviousRunColumn and appear only when a previous run
    // was kept; with none, every row has just two cells.
    if (!previous.empty()) csv += ',' + PreviousRunColumn(x) + ',' + PreviousRunColumn(y);
    csv += "\r\n";
    const std::size_t rows = std::max(points.size(), previous.size());
    // This only reserves capacity, guessing about 40 bytes per pair of numbers; longer rows simply
    // grow the string.
    csv.reserve(csv.size() + rows * (previous.empty() ? 40 : 80));
    // A missing point writes a lone ',' for its two empty cells. With three points and one
    // previous point, the second row reads "x,y,,".
    const auto cells = [&csv](std::span<const TPoint> series, std::size_t i) {
        if (i < series.size()) {
            AppendShortestNumber(csv, series[i].first);
            csv += ',';
            AppendShortestNumber(csv, series[i].second);
        } else {
            csv += ',';
        }
    };
    for (std::size_t i = 0; i < rows; ++i) {
        cells(points, i);
        if (!previous.empty()) {
            csv += ',';
            cells(previous, i);
        }
        csv += "\r\n";
    }
    return csv;
}

std::string PointReadout(std::string_view xQuantity, std::string_view yQuantity, TPoint point)
{
    return std::string(xQuantity) + " = " + SixDigitNumber(point.first) + ", " + std::string(yQuantity) + " = " +
           SixDigitNumber(point.second);
}

std::string TickLabel(double value)
{
    // -0 compares equal to 0 too, so no label reads "-0".
    if (value == 0) return "0";
    // Infinities and NaN skip the rounding and take ShortestNumber's text.
    if (!std::isfinite(value)) return ShortestNumber(value);
    const TRoundedDigits rounded = RoundedDigits(value, TickLabelDigits);
    const char* const digits = rounded.Digits;
    const int count = rounded.Count, exponent = rounded.Exponent;
    char text[32];
    char* p = text;
    if (rounded.Negative) *p++ = '-';
    // Here exponent is the power of ten of the first digit. 1500000 gives digits "15" and exponent
    // 6, so it is written "1.5e+06".
    if (exponent < -4 || exponent >= TickLabelDigits) {  // d.ddde+XX
        *p++ = digits[0];
        if (count > 1) *p++ = '.';
        p = std::copy(digits + 1, digits + count, p);
        *p++ = 'e';
        *p++ = exponent < 0 ? '-' : '+';
        const int magnitude = std::abs(exponent);
        // The exponent always has at least two digits and gets a third from 100 up: 1e-300 gives
        // "1e-300".
        if (magnitude >= 100) *p++ = char('0' + magnitude / 100);
        *p++ = char('0' + magnitude / 10 % 10);
        *p++ = char('0' + magnitude % 10);
    } else if (exponent < 0) {  // 0.000ddd
        *p++ = '0';
        *p++ = '.';
        // With exponent -4 and digits "2", three zeros follow "0.", giving "0.0002".
        p = std::fill_n(p, -exponent - 1, '0');
        p = std::copy(digits, digits + count, p);
    } else {  // the integer digits, zeros where the digits end, then any fraction
        // The loop runs to the last integer place or the last digit, whichever is later. Digits
        // "12" with exponent 2 give "120"; digits "125" with exponent 1 give "12.5".
        for (int i = 0; i <= exponent || i < count; ++i) {
            if (i == exponent + 1) *p++ = '.';
            *p++ = i < count ? digits[i] : '0';
        }
    }
    return std::string(text, p);
}
