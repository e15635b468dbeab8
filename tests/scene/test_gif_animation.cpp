/*
 * Checks the GIF encoding of the scene animation by decoding the bytes from EncodeGif with giflib
 * straight from memory. It also checks how IndexPixels maps pixels to palette entries, and that
 * WriteFileAllOrNone leaves no file behind when its write hook fails. TReader and ReadBytes feed
 * the encoded string to DGifOpen. Frame draws a numbered pattern that serves both to encode the
 * frames and to build the expected rasters.
 */
#include <gtest/gtest.h>
#include <gif_lib.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "files/all_or_none_files.h"
#include "model/app_error.h"
#include "scene/gif_animation.h"
#include "scene/scene_table.h"

namespace {

// Read position in an encoded string; DGifOpen receives it as UserData and ReadBytes advances At.
struct TReader {
    const std::string* Bytes;
    std::size_t At = 0;
};

int ReadBytes(GifFileType* file, GifByteType* into, int size)
{
    auto& reader = *static_cast<TReader*>(file->UserData);
    // Hands over no more than the bytes left, so a request past the end gets fewer bytes, and 0
    // once At reaches the string's size.
    const std::size_t n = std::min<std::size_t>(std::size_t(size), reader.Bytes->size() - reader.At);
    std::copy_n(reader.Bytes->data() + reader.At, n, into);
    reader.At += n;
    return int(n);
}

// Frame k: column k of colour 1 on colour 0, so that each frame tells its number.
void Frame(std::size_t k, std::vector<std::uint8_t>& indices, int width)
{
    std::fill(indices.begin(), indices.end(), 0);
    // Every width-th index from k: for width 40 and k 17 that is 17, 57, 97, and so on, one pixel
    // in each row.
    for (std::size_t i = k; i < indices.size(); i += std::size_t(width)) indices[i] = 1;
}

TEST(GifAnimation, DecodesToTheFramesGiven)
{
    // 40 by 12 pixels on the scene palette, with a delay of 4 hundredths of a second per frame,
    // which the DelayTime check below reads back.
    TGifFormat format{40, 12, {SceneColours.begin(), SceneColours.end()}, 4, true};
    const std::string bytes =
        EncodeGif(format, 30, [&](std::size_t k, std::vector<std::uint8_t>& indices) { Frame(k, indices, 40); });
    ASSERT_EQ(bytes.substr(0, 6), "GIF89a");

    TReader reader{&bytes};
    int error = 0;
    // DGifOpen reads the header through ReadBytes, then DGifSlurp decodes all 30 images into
    // SavedImages.
    GifFileType* gif = DGifOpen(&reader, ReadBytes, &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->SWidth, 40);
    EXPECT_EQ(gif->SHeight, 12);
    ASSERT_EQ(gif->ImageCount, 30);
    // Palette entry 5 must carry BlockSticking's red byte, which is bits 16 to 23 of its 0xRRGGBB
    // value.
    EXPECT_EQ(gif->SColorMap->Colors[5].Red, (BlockSticking >> 16) & 0xFF);
    std::vector<std::uint8_t> expected(40 * 12);
    // The first, a middle and the last frame must each match the pattern of their own number, so
    // frames can't be reordered or repeated unnoticed.
    for (int k : {0, 17, 29}) {
        Frame(std::size_t(k), expected, 40);
        const SavedImage& image = gif->SavedImages[k];
        EXPECT_EQ(std::vector<std::uint8_t>(image.RasterBits, image.RasterBits + expected.size()), expected) << k;
        GraphicsControlBlock control{};
        ASSERT_EQ(DGifSavedExtensionToGCB(gif, k, &control), GIF_OK);
        EXPECT_EQ(control.DelayTime, 4);  // 25 frames a second
    }
    // Loops for ever: the NETSCAPE2.0 block before the first frame.
    EXPECT_NE(bytes.find("NETSCAPE2.0"), std::string::npos);
    DGifCloseFile(gif, &error);
}

TEST(GifAnimation, IndexesExactAndNearestColours)
{
    const std::uint32_t palette[] = {0xFFFFFF, 0x000000, 0xD55E00};
    // The pixels have 0xFF in the top byte and the palette does not. The last three have no exact
    // entry and go to the nearest: 0xD05A05 to 0xD55E00, 0xF0F0F0 to white, 0x101010 to black.
    const std::uint32_t pixels[] = {0xFFFFFFFF, 0xFF000000, 0xFFD55E00, 0xFFD05A05, 0xFFF0F0F0, 0xFF101010};
    std::uint8_t indices[6];
    IndexPixels(pixels, palette, indices);
    EXPECT_EQ(std::vector<int>(indices, indices + 6), (std::vector<int>{0, 1, 2, 2, 0, 1}));
}

TEST(GifAnimation, AFailingSaveLeavesNothing)
{
    // The process id keeps the directories of test runs going on at the same time apart.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("gif_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    TGifFormat format{16, 16, {0xFFFFFF, 0}, 4, true};
    const std::string bytes =
        EncodeGif(format, 3, [](std::size_t k, std::vector<std::uint8_t>& indices) { Frame(k, indices, 16); });
    TWriteOptions failing;
    // Every write fails as if the disk were full, so WriteFileAllOrNone must throw and leave
    // nothing in the directory.
    failing.Write = [](int, const void*, std::size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    const std::string path = (dir / "mechanizmus.gif").string();
    EXPECT_THROW(WriteFileAllOrNone(path, bytes, failing), TAppError);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    // With the default options the same path receives the whole encoding.
    WriteFileAllOrNone(path, bytes);
    EXPECT_EQ(std::filesystem::file_size(path), bytes.size());
    std::filesystem::remove_all(dir);
}

}  // namespace
