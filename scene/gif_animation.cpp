#include "scene/gif_animation.h"

#include <gif_lib.h>

#include <memory>

#include "model/app_error.h"

namespace {

int AppendBytes(GifFileType* file, const GifByteType* data, int size)
{
    static_cast<std::string*>(file->UserData)->append(reinterpret_cast<const char*>(data), std::size_t(size));
    return size;
}

[[noreturn]] void RaiseGifError(int code)
{
    const char* text = GifErrorString(code);
    RaiseError(std::string("GIF: ") + (text ? text : "error"));
}

struct TCloseGif {
    void operator()(GifFileType* file) const
    {
        int error = 0;
        EGifCloseFile(file, &error);
    }
};

void Check(GifFileType* file, int result)
{
    if (result == GIF_ERROR) RaiseGifError(file->Error);
}

// The palette padded with black to the power of two a GIF's colour map has.
ColorMapObject* ColourMapOf(const std::vector<std::uint32_t>& palette)
{
    int size = 2;
    while (size < int(palette.size())) size *= 2;
    std::vector<GifColorType> colours(std::size_t(size), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < palette.size(); ++i)
        colours[i] = {GifByteType(palette[i] >> 16), GifByteType(palette[i] >> 8), GifByteType(palette[i])};
    return GifMakeMapObject(size, colours.data());
}

// NETSCAPE2.0: loop for ever.
void PutLoopForever(GifFileType* file)
{
    static const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType loops[] = {1, 0, 0};
    Check(file, EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE));
    Check(file, EGifPutExtensionBlock(file, sizeof application, application));
    Check(file, EGifPutExtensionBlock(file, sizeof loops, loops));
    Check(file, EGifPutExtensionTrailer(file));
}

}  // namespace

std::string EncodeGif(const TGifFormat& format, std::size_t frameCount, const TGifFrameSource& frames)
{
    std::string bytes;
    int error = 0;
    std::unique_ptr<GifFileType, TCloseGif> file(EGifOpen(&bytes, AppendBytes, &error));
    if (!file) RaiseGifError(error);
    EGifSetGifVersion(file.get(), true);
    std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> map(ColourMapOf(format.Palette), GifFreeMapObject);
    if (!map) RaiseGifError(E_GIF_ERR_NOT_ENOUGH_MEM);
    Check(file.get(), EGifPutScreenDesc(file.get(), format.Width, format.Height, map->BitsPerPixel, 0, map.get()));
    if (format.Loop) PutLoopForever(file.get());

    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.DelayTime = format.DelayCentiseconds;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const std::size_t extensionSize = EGifGCBToExtension(&control, extension);

    std::vector<std::uint8_t> indices(std::size_t(format.Width) * std::size_t(format.Height));
    for (std::size_t frame = 0; frame < frameCount; ++frame) {
        frames(frame, indices);
        Check(file.get(), EGifPutExtension(file.get(), GRAPHICS_EXT_FUNC_CODE, int(extensionSize), extension));
        Check(file.get(), EGifPutImageDesc(file.get(), 0, 0, format.Width, format.Height, false, nullptr));
        for (int y = 0; y < format.Height; ++y)
            Check(file.get(), EGifPutLine(file.get(), indices.data() + std::size_t(y) * std::size_t(format.Width),
                                          format.Width));
    }
    GifFileType* const closing = file.release();
    if (EGifCloseFile(closing, &error) == GIF_ERROR) RaiseGifError(error);
    return bytes;
}
