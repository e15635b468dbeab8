#pragma once
// An animated GIF of pictures drawn in a few known colours (the mechanism's
// frames, drawn without smoothing), encoded by giflib in memory, so that the
// file is written all or none afterwards.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "scene/palette_index.h"  // IndexPixels, for the frames

struct TGifFormat {
    int Width = 0, Height = 0;
    std::vector<std::uint32_t> Palette;  // 0xRRGGBB, at most 256
    int DelayCentiseconds = 4;           // per frame
    bool Loop = true;                    // plays over and over
};

// Fills `indices` (Width x Height, row by row) with the palette indexes of
// frame `frame`.
using TGifFrameSource = std::function<void(std::size_t frame, std::vector<std::uint8_t>& indices)>;

// The GIF file's bytes; throws TAppError when giflib fails.
std::string EncodeGif(const TGifFormat& format, std::size_t frameCount, const TGifFrameSource& frames);

