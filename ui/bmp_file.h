#pragma once
// Uncompressed 24-bit Windows BMP files, byte for byte as Qt's BMP writer
// makes them from an opaque 32-bit image, written straight into the bytes of
// the file without Qt's per-line device writes.
#include <QImage>
#include <string>

// `image` must be QImage::Format_RGB32.
std::string BmpFileBytes(const QImage& image);
