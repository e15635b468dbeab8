#include "ui/bmp_file.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;
constexpr int DefaultPelsPerMeter = 2834;  // 72 dpi, for an image that has none

void PutU16(char*& at, std::uint16_t value)
{
    *at++ = char(value & 0xff);
    *at++ = char(value >> 8);
}

void PutU32(char*& at, std::uint32_t value)
{
    PutU16(at, std::uint16_t(value & 0xffff));
    PutU16(at, std::uint16_t(value >> 16));
}

// Blue, green, red of each 32-bit pixel, at the byte offsets a QRgb has them
// in memory. Written by index, the loop vectorizes (byte shuffles where the
// processor has them).
constexpr bool LittleEndian = std::endian::native == std::endian::little;
constexpr int BlueByte = LittleEndian ? 0 : 3, GreenByte = LittleEndian ? 1 : 2, RedByte = LittleEndian ? 2 : 1;

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("default", "ssse3", "avx2")))
#endif
void PutBgrRow(char* __restrict out, const uchar* __restrict scanLine, int width)
{
    for (int x = 0; x < width; ++x) {
        out[3 * x] = char(scanLine[4 * x + BlueByte]);
        out[3 * x + 1] = char(scanLine[4 * x + GreenByte]);
        out[3 * x + 2] = char(scanLine[4 * x + RedByte]);
    }
}

}  // namespace

std::string BmpFileBytes(const QImage& image)
{
    Q_ASSERT(image.format() == QImage::Format_RGB32);
    const int width = image.width(), height = image.height();
    const std::size_t rowBytes = (std::size_t(width) * 24 + 31) / 32 * 4;  // padded to whole 32-bit words
    const std::size_t pixelBytes = rowBytes * std::size_t(height);
    const std::size_t offset = FileHeaderSize + InfoHeaderSize;

    char header[offset];
    char* at = header;
    *at++ = 'B';
    *at++ = 'M';
    PutU32(at, std::uint32_t(offset + pixelBytes));
    PutU32(at, 0);  // two reserved words
    PutU32(at, std::uint32_t(offset));
    PutU32(at, std::uint32_t(InfoHeaderSize));
    PutU32(at, std::uint32_t(width));
    PutU32(at, std::uint32_t(height));  // positive: rows stored bottom-up
    PutU16(at, 1);                      // planes
    PutU16(at, 24);                     // bits per pixel
    PutU32(at, 0);                      // BI_RGB, uncompressed
    PutU32(at, std::uint32_t(pixelBytes));
    PutU32(at, std::uint32_t(image.dotsPerMeterX() ? image.dotsPerMeterX() : DefaultPelsPerMeter));
    PutU32(at, std::uint32_t(image.dotsPerMeterY() ? image.dotsPerMeterY() : DefaultPelsPerMeter));
    PutU32(at, 0);  // colours used
    PutU32(at, 0);  // important colours

    // Rows bottom-up; each ends in zeros up to the next 32-bit word.
    std::string bytes(offset + pixelBytes, '\0');
    std::memcpy(bytes.data(), header, offset);
    char* row = bytes.data() + offset;
    for (int y = height - 1; y >= 0; --y, row += rowBytes) PutBgrRow(row, image.constScanLine(y), width);
    return bytes;
}
