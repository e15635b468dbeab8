#pragma once
// Shared set-up for the run tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error_of.h"
#include "runs/memory_sinks.h"
#include "runs/runs.h"
#include "runs/sim_state.h"

// One run case: the simulation state as at program start, in-memory sinks,
// and the fields' start texts. Loops over cases make a fresh one per case.
struct TRunCase {
    TRunCase() { ResetSimulationState(); }
    TRunCase(const TRunCase&) = delete;
    TRunCase& operator=(const TRunCase&) = delete;


    TMemoryLog Log;
    TMemoryCharts Charts;
    TRecordingBox Box;
    TFieldTexts Texts = StartFieldTexts();
    TRunPorts Ports{Log, Charts, Box};

    // Field numbers as on the window: 1 = Edit1 (steps) ... 8 = Edit8 (c).
    TRunCase& Field(int number, std::string text)
    {
        Texts.at(number - 1) = std::move(text);
        return *this;
    }

    std::string Full() { return ErrorOf([&] { RunFull(Texts, Ports); }); }
    std::string Step() { return ErrorOf([&] { RunStep(Texts, Ports); }); }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        const std::string& t = Log.Contents;
        for (std::size_t start = 0; start < t.size();) {
            const std::size_t end = t.find("\r\n", start);
            if (end == std::string::npos) {
                lines.push_back(t.substr(start));
                break;
            }
            lines.push_back(t.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }

    std::size_t PointCount(int slot) const { return Charts.Points.at(slot - 1).size(); }
};

class RunFixture : public testing::Test, public TRunCase {};
