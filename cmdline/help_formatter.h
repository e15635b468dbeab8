#pragma once
// CLI11's help in Slovak: its own English headings and markers replaced
// through its formatter (the public Formatter interface), the columns
// measured in characters rather than bytes, long texts wrapped.
#include <CLI/CLI.hpp>

#include <string>

class TSlovakHelpFormatter final : public CLI::Formatter {
public:
    TSlovakHelpFormatter();
    std::string make_usage(const CLI::App* app, std::string name) const override;
    std::string make_description(const CLI::App* app) const override;
    std::string make_footer(const CLI::App* app) const override;
    std::string make_group(std::string group, bool positional, std::vector<const CLI::Option*> options) const override;
    std::string make_option(const CLI::Option* option, bool positional) const override;
    std::string make_option_opts(const CLI::Option* option) const override;
    std::string make_subcommand(const CLI::App* subcommand) const override;
};

// `left` in a column of the formatter's width, then `text` wrapped to the
// terminal's usual 80 columns, its further lines indented to the column.
std::string HelpRow(const std::string& left, const std::string& text, std::size_t column);

// `text` wrapped to 80 columns.
std::string Wrapped(const std::string& text);
