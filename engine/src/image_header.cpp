/*
 * Finds the type and pixel size of a PNG or JPEG from its leading bytes, without decoding the
 * image. The signature picks the parser, and type is set before the parser runs, so a false result
 * can still name the format. Width and height are written only on success.
 */
#include "image_header.h"

#include <cstdint>
#include <cstring>

namespace eng {

namespace {

uint32_t be16(const unsigned char* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t be32(const unsigned char* p) { return be16(p) << 16 | be16(p + 2); }

bool pngHeader(const unsigned char* p, size_t n, int* w, int* h) {
    // Signature (8), then the first chunk: length (4), "IHDR", width (4), height (4).
    if (n < 24 || std::memcmp(p + 12, "IHDR", 4) != 0) return false;
    uint32_t cw = be32(p + 16), ch = be32(p + 20);
    // Zero sizes are refused, as are values that would not fit in an int.
    if (cw == 0 || ch == 0 || cw > 0x7fffffffu || ch > 0x7fffffffu) return false;
    *w = int(cw);
    *h = int(ch);
    return true;
}

bool jpegHeader(const unsigned char* p, size_t n, int* w, int* h) {
    size_t i = 2;  // past the start-of-image marker
    // A marker and its length take four bytes. A segment that reaches past the data moves i beyond
    // n, which ends the loop with false.
    while (i + 4 <= n) {
        if (p[i] != 0xFF) return false;
        unsigned char marker = p[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length follows
            i += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return false;  // end, or scan data before any frame
        // The length counts its own two bytes but not the marker, so a segment at 2 with length 16
        // puts the next marker at 20.
        size_t len = be16(p + i + 2);
        if (len < 2) return false;
        // C4, C8 and CC lie in the range but are not frame headers: Huffman tables, a reserved
        // code and arithmetic coding settings.
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // length (2), precision (1), height (2), width (2)
            if (len < 7 || i + 9 > n) return false;
            uint32_t ch = be16(p + i + 5), cw = be16(p + i + 7);
            if (cw == 0 || ch == 0) return false;
            *w = int(cw);
            *h = int(ch);
            return true;
        }
        i += 2 + len;
    }
    return false;
}

}  // namespace

bool readImageHeader(const unsigned char* p, size_t n, ImageType* type, int* w, int* h) {
    *type = ImageType::Unknown;
    if (n >= 8 && std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0) {
        *type = ImageType::Png;
        return pngHeader(p, n, w, h);
    }
    if (n >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) {
        *type = ImageType::Jpeg;
        return jpegHeader(p, n, w, h);
    }
    return false;
}

}  // namespace eng
