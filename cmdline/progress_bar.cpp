/*
 * Builds the progress line and redraws it in place on a terminal. ProgressText turns done, total
 * and elapsed seconds into the bar, the percentage, the grouped step counts and an estimate of the
 * time left. TProgressBar::Show writes that line after a carriage return and pads it with spaces
 * over any longer line drawn before; it keeps the width in Shown, which Clear then blanks.
 */
#include "cmdline/progress_bar.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "cmdline/output.h"
#include "frontend/utf8_text.h"

namespace {

constexpr int BarWidth = 16;

// 20000000 as "20 000 000".
std::string Grouped(std::int64_t value)
{
    std::string digits = std::to_string(value), grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A space goes before each digit that leaves a multiple of three digits after it:
        // "1234567" has seven digits, so spaces go before i = 1 and i = 4, giving "1 234 567".
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ' ';
        grouped += digits[i];
    }
    return grouped;
}

std::string Duration(double seconds)
{
    // Rounded up, so 0.2 s left shows "1 s"; 125 s gives "2 min 05 s".
    const auto whole = static_cast<std::int64_t>(std::ceil(seconds));
    if (whole < 60) return std::to_string(whole) + " s";
    const std::int64_t minutes = whole / 60, rest = whole % 60;
    return std::to_string(minutes) + " min " + (rest < 10 ? "0" : "") + std::to_string(rest) + " s";
}

}  // namespace

std::string ProgressText(std::int64_t done, std::int64_t total, double seconds)
{
    // A total of zero counts as finished, and a done above total is held at 100 %.
    const double share = total > 0 ? std::clamp(double(done) / double(total), 0.0, 1.0) : 1.0;
    const int filled = static_cast<int>(share * BarWidth);
    std::string text = "[" + std::string(std::size_t(filled), '#') + std::string(std::size_t(BarWidth - filled), '.') + "] ";
    const std::string percent = std::to_string(static_cast<int>(share * 100));
    // Pads the percentage to three characters so that " 37 %" and "100 %" line up.
    text += std::string(3 - std::min<std::size_t>(3, percent.size()), ' ') + percent + " %  ";
    text += Grouped(done) + " z " + Grouped(total) + " krokov, zostáva ";
    // Rate so far times steps left: 7 400 000 of 20 000 000 after 2.3 s gives 2.3 × 12 600 000 / 7
    // 400 000 ≈ 3.9, shown as "4 s".
    text += done > 0 && seconds > 0 ? Duration(seconds * double(total - done) / double(done)) : "…";
    return text;
}

void TProgressBar::Show(std::int64_t done, std::int64_t total, double seconds)
{
    const std::string text = ProgressText(done, total, seconds);
    // Counted in code points, not bytes, because "á" and "…" take several bytes each but one
    // column.
    const std::size_t width = CodePointsOf(text).size();
    // A bar that cannot be drawn is no fault of the job.
    WriteAll(Fd, '\r' + text + std::string(Shown > width ? Shown - width : 0, ' '));
    Shown = width;
}

void TProgressBar::Clear()
{
    if (Shown == 0) return;
    WriteAll(Fd, '\r' + std::string(Shown, ' ') + '\r');
    Shown = 0;
}

bool ProgressWanted(bool quiet, int fd) { return !quiet && isatty(fd) == 1; }
