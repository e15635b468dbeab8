#pragma once
// "Ulož": four chart bitmaps and the log, named from the local date and time,
// saved all or none into the directory the program was started in (see
// SaveStampedSet).
#include <functional>
#include <string>

#include "files/stamped_set.h"

// The saves of "Ulož" into `directory` in one program run.
TSaveSession UlozSession(std::string directory);

struct TSaveSources {
    std::function<std::string(int chart)> ChartBmp;  // chart 1..4 -> BMP bytes
    std::function<std::string()> LogText;            // whole text of the output area, UTF-8, CR LF
};

// Writes "<stamp>graf1.bmp" ... "<stamp>graf4.bmp" and "<stamp>.txt" (the log
// in Windows-1250), in this order. Throws TAppError as SaveStampedSet.
void SaveOutputs(TSaveSession& session, const TSaveSources& sources);
