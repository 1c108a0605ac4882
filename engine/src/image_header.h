// The size an image file claims in its header, read before anything is decoded, so an
// image too large to hold is refused for the price of a few bytes.
#pragma once
#include <cstddef>

namespace eng {

enum class ImageType { Unknown, Png, Jpeg };

// The type from the file's signature and the width and height its header gives (PNG: the
// IHDR chunk; JPEG: the first start-of-frame segment). False, with the type still set
// when known, if the header is missing or cut short.
bool readImageHeader(const unsigned char* bytes, size_t size, ImageType* type, int* w, int* h);

}  // namespace eng
