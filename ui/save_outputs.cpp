/*
 * Builds the "Ulož" save: the bitmaps and the log are read at once into a shared buffer, and the
 * returned write hands them to SaveStampedSet, now or later.
 */
#include "ui/save_outputs.h"

#include <memory>
#include <vector>

#include "frontend/windows1250.h"

TSaveSession UlozSession(std::string directory)
{
    return TSaveSession(std::move(directory), {"graf1.bmp", "graf2.bmp", "graf3.bmp", "graf4.bmp", ".txt"});
}

TUlozWrite UlozWrite(TSaveSession& session, const TSaveSources& sources)
{
    auto contents = std::make_shared<std::vector<std::string>>();
    for (int chart = 1; chart <= 4; ++chart) contents->push_back(sources.ChartBmp(chart));
    contents->push_back(ToWindows1250(sources.LogText()));
    // The session is captured by reference, so it must outlive every write made here.
    return [&session, contents](const TWaitPolicy& waits) {
        SaveStampedSet(session, *contents, waits);
    };
}

void SaveOutputs(TSaveSession& session, const TSaveSources& sources) { UlozWrite(session, sources)({}); }
