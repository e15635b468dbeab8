#include "ui/save_outputs.h"

#include "frontend/windows1250.h"

TSaveSession UlozSession(std::string directory)
{
    return TSaveSession(std::move(directory), {"graf1.bmp", "graf2.bmp", "graf3.bmp", "graf4.bmp", ".txt"});
}

void SaveOutputs(TSaveSession& session, const TSaveSources& sources)
{
    SaveStampedSet(session, [&](std::size_t file) {
        const int chart = static_cast<int>(file) + 1;
        return chart <= 4 ? sources.ChartBmp(chart) : ToWindows1250(sources.LogText());
    });
}
