#pragma once
#include <array>
#include <cstdint>
#include <string>

// The eight parameters of a run and the derived spring ratio. Their start
// values are the fields' start texts (model/param_table.h, StartParams).
struct TModelParams {
    std::int32_t StepCount = 0;
    double StepSize = 0;
    double TransportVelocity = 0;
    double Mass = 0;
    double SpringConstant = 0;
    double CoefA = 0;
    double CoefB = 0;
    double CoefC = 0;
    double SpringRatio = 0;
};

// Texts of the entry fields Edit1 ... Edit8, in that order (UTF-8).
using TFieldTexts = std::array<std::string, 8>;

// The texts the fields show at start-up.
TFieldTexts StartFieldTexts();

// The program's decimal separator; start-up sets it to '.'.
extern char DecimalSeparator;

// Converts the eight texts in field order, storing each value as soon as it is
// converted. Throws TAppError on the first text that does not convert.
void ReadParams(TModelParams& params, const TFieldTexts& texts, char separator);
inline void ReadParams(TModelParams& params, const TFieldTexts& texts)
{
    ReadParams(params, texts, DecimalSeparator);
}

// Text-to-number conversions used by ReadParams (exposed for tests and fuzzing).
std::int32_t StrToInt(const std::string& text);
double StrToFloat(const std::string& text, char separator);
inline double StrToFloat(const std::string& text) { return StrToFloat(text, DecimalSeparator); }
