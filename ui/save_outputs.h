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

using TUlozWrite = std::function<void(const TWaitPolicy& waits)>;

// Takes the five files' bytes now: the four charts' bitmaps and the log in
// Windows-1250. The write (which may come later) saves them as
// "<stamp>graf1.bmp" ... "<stamp>graf4.bmp" and "<stamp>.txt" into the
// session's directory, and throws as SaveStampedSet.
TUlozWrite UlozWrite(TSaveSession& session, const TSaveSources& sources);

// Takes the bytes and writes them at once, waiting as long as it takes.
void SaveOutputs(TSaveSession& session, const TSaveSources& sources);
