/*
 * Renders CLI11's help in Slovak. TSlovakHelpFormatter overrides the pieces CLI11 assembles:
 * usage, description, footer, each group and each option or command row. Every row goes through
 * HelpRow, which pads the left part to the column and word-wraps the text through AppendWrapped.
 * Widths count code points, so an accented letter takes one column. Description and footer are
 * wrapped from column 0 by Wrapped.
 */
#include "cmdline/help_formatter.h"

#include "frontend/utf8_text.h"

namespace {

// Help texts start at column 30, and lines stop at 79 characters unless a single word is longer.
constexpr std::size_t Column = 30;
constexpr std::size_t LineWidth = 79;

// Counts code points, not bytes, so "č", which is two bytes in UTF-8, counts as one.
std::size_t Width(const std::string& text) { return CodePointsOf(text).size(); }

// `text` from column `at` of `row` on, word by word, so that no line passes
// LineWidth unless a word does; further lines start at `column`.
void AppendWrapped(std::string& row, std::size_t at, const std::string& text, std::size_t column)
{
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // A word that would pass LineWidth moves to a new line indented to `column`. For example,
        // with at 70 and a 9-character word, 70+1+9=80>79. The first word never moves, even when
        // it is too long.
        if (!first && at + 1 + Width(word) > LineWidth) {
            row += '\n' + std::string(column, ' ');
            at = column;
        } else if (!first) {
            row += ' ';
            ++at;
        }
        row += word;
        at += Width(word);
        first = false;
        // Skips the space. After the last word, end equals the size, so start moves past it and
        // the loop ends.
        start = end + 1;
    }
    row += '\n';
}

}  // namespace

std::string HelpRow(const std::string& left, const std::string& text, std::size_t column)
{
    std::string row = "  " + left;
    std::size_t at = Width(row);
    if (text.empty()) return row + '\n';
    // When the left part plus one space reaches the column, the text starts on the next line. For
    // example, "  --TransportVelocity HODNOTA" is 29 wide, and 29+1=30 is not above 30, so it gets
    // one space of padding.
    if (at + 1 > column) row += '\n', at = 0;
    row.append(column - at, ' ');
    AppendWrapped(row, column, text, column);
    return row;
}

std::string Wrapped(const std::string& text)
{
    std::string wrapped;
    AppendWrapped(wrapped, 0, text, 0);
    return wrapped;
}

TSlovakHelpFormatter::TSlovakHelpFormatter() { column_width(Column); }

std::string TSlovakHelpFormatter::make_usage(const CLI::App* app, std::string name) const
{
    // Only an app with named commands shows PRÍKAZ; each command's own help shows just keys and
    // options.
    const bool commands = !app->get_subcommands([](const CLI::App* sub) { return !sub->get_name().empty(); }).empty();
    return "Použitie: " + name + (commands ? " PRÍKAZ [KĽÚČE] [VOĽBY]" : " [KĽÚČE] [VOĽBY]") + "\n\n";
}

std::string TSlovakHelpFormatter::make_description(const CLI::App* app) const
{
    const std::string description = app->get_description();
    return description.empty() ? "" : Wrapped(description) + '\n';
}

std::string TSlovakHelpFormatter::make_footer(const CLI::App* app) const
{
    const std::string footer = app->get_footer();
    return footer.empty() ? "" : Wrapped(footer);
}

// The group's heading and rows; the blank line before it comes from
// make_groups' separator or the usage line.
std::string TSlovakHelpFormatter::make_group(std::string group, bool positional,
                                             std::vector<const CLI::Option*> options) const
{
    std::string text = group + ":\n";
    for (const CLI::Option* option : options) text += make_option(option, positional);
    return text;
}

std::string TSlovakHelpFormatter::make_option(const CLI::Option* option, bool positional) const
{
    return HelpRow(make_option_name(option, positional) + make_option_opts(option), make_option_desc(option),
                   get_column_width());
}

std::string TSlovakHelpFormatter::make_option_opts(const CLI::Option* option) const
{
    // Texts set here, such as "SÚBOR", "N" and "txt|csv", take precedence over the generic
    // HODNOTA.
    if (!option->get_option_text().empty()) return " " + option->get_option_text();
    return option->get_items_expected_max() != 0 ? " HODNOTA" : "";  // a flag takes none
}

std::string TSlovakHelpFormatter::make_subcommand(const CLI::App* subcommand) const
{
    return HelpRow(subcommand->get_name(), subcommand->get_description(), get_column_width());
}
