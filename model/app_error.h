#pragma once
// The one error type of the program. Its message is exactly the text the user
// sees in the error box (before the full-stop rule is applied there).
#include <cmath>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

class TAppError : public std::runtime_error {
public:
    explicit TAppError(const std::string& message)
        : std::runtime_error(message), WholeMessage(std::make_shared<const std::string>(message))
    {
    }
    // The whole message. what() ends at the first NUL byte, and a pasted field
    // text in the message may hold one.
    const std::string& Message() const noexcept { return *WholeMessage; }

private:
    // Shared, so that copying the exception cannot throw.
    std::shared_ptr<const std::string> WholeMessage;
};

// The message of any exception: whole for a TAppError, what() for the rest.
std::string MessageOf(const std::exception& error);

inline constexpr std::string_view MsgOverflow = "Floating point overflow";
inline constexpr std::string_view MsgDivisionByZero = "Floating point division by zero";
inline constexpr std::string_view MsgInvalidOperation = "Invalid floating point operation";

// What follows the quoted field text in the two conversion messages.
inline constexpr std::string_view MsgInvalidIntegerTail = " is not a valid integer value";
inline constexpr std::string_view MsgInvalidFloatTail = " is not a valid floating point value";

[[noreturn]] void RaiseError(std::string_view message);
[[noreturn]] void RaiseOverflow();
[[noreturn]] void RaiseDivisionByZero();
[[noreturn]] void RaiseInvalidOperation();

// "'<text>' is not a valid integer value" / "... floating point value".
std::string InvalidIntegerMessage(std::string_view text);
std::string InvalidFloatMessage(std::string_view text);

// A stored double that is not finite means a result beyond the double range.
inline double Stored(double value)
{
    if (!std::isfinite(value)) RaiseOverflow();
    return value;
}
