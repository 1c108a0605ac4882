#include "engine/number_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng {

namespace {

char* put(char* out, const char* text) {
    const size_t n = std::strlen(text);
    std::memcpy(out, text, n);
    return out + n;
}

bool equalsNoCase(const char* b, const char* e, const char* word) {
    const size_t n = std::strlen(word);
    if (size_t(e - b) != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = b[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "nan(" n-char-sequence ")", as strtod and from_chars take it.
bool isNanWithPayload(const char* b, const char* e) {
    if (e - b < 5 || !equalsNoCase(b, b + 4, "nan(") || e[-1] != ')') return false;
    for (const char* p = b + 4; p < e - 1; ++p)
        if (!(isDigit(*p) || (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || *p == '_')) return false;
    return true;
}

}  // namespace

char* writeFloat(char* out, float v) {
    if (std::isnan(v)) return put(out, std::signbit(v) ? "-nan" : "nan");
    if (std::isinf(v)) return put(out, v < 0 ? "-inf" : "inf");
    // The fewest significant digits that read back as v (nine always do), in scientific
    // form; then the fixed form of the same digits when it is no longer.
    char sci[32];
    int digits = 1;
    for (; digits < 9; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, double(v));
        if (std::strtof(sci, nullptr) == v) break;
    }
    if (digits == 9) std::snprintf(sci, sizeof sci, "%.8e", double(v));
    const char* ePos = std::strchr(sci, 'e');
    const int exponent = std::atoi(ePos + 1);
    // Fixed: a whole number is written whole (as to_chars does: "123456792", not
    // "123456790"); otherwise with as many decimals as the digits need.
    char fixed[64];
    const int decimals = exponent >= digits - 1 ? 0 : digits - 1 - exponent;
    const int fixedLen = std::snprintf(fixed, sizeof fixed, "%.*f", decimals, double(v));
    const int sciLen = int(std::strlen(sci));
    return put(out, fixedLen > 0 && fixedLen <= sciLen && fixedLen < int(sizeof fixed) ? fixed : sci);
}

std::string floatText(float v) {
    char buf[kFloatTextMax + 8];
    return std::string(buf, writeFloat(buf, v));
}

bool parseFloat(const char* b, const char* e, float* out) {
    if (!b || b >= e) return false;
    const char* p = b;
    if (*p == '-') ++p;
    const bool special =
        equalsNoCase(p, e, "inf") || equalsNoCase(p, e, "infinity") || equalsNoCase(p, e, "nan") || isNanWithPayload(p, e);
    bool nonZeroDigit = false;
    if (!special) {
        size_t mantissaDigits = 0;
        for (; p < e && isDigit(*p); ++p, ++mantissaDigits) nonZeroDigit = nonZeroDigit || *p != '0';
        if (p < e && *p == '.')
            for (++p; p < e && isDigit(*p); ++p, ++mantissaDigits) nonZeroDigit = nonZeroDigit || *p != '0';
        if (mantissaDigits == 0) return false;
        if (p < e && (*p == 'e' || *p == 'E')) {
            ++p;
            if (p < e && (*p == '+' || *p == '-')) ++p;
            const char* expDigits = p;
            while (p < e && isDigit(*p)) ++p;
            if (p == expDigits) return false;
        }
        if (p != e) return false;
    }
    // strtof reads the same grammar (the engine never changes the C locale), and needs a
    // terminated copy; a number longer than this is no float anyone wrote.
    char text[512];
    const size_t n = size_t(e - b);
    if (n >= sizeof text) return false;
    std::memcpy(text, b, n);
    text[n] = '\0';
    errno = 0;
    char* end = nullptr;
    const float v = std::strtof(text, &end);
    if (end != text + n) return false;
    if (!special && errno == ERANGE && (std::isinf(v) || (v == 0 && nonZeroDigit))) return false;
    *out = v;
    return true;
}

char* writeWhole(char* out, float v) {
    if (std::isfinite(v) && std::fabs(v) < 1e15f) {
        const double r = std::nearbyint(double(v));  // to nearest, ties to even, as printf
        if (r == 0) return put(out, std::signbit(r) ? "-0" : "0");
        const std::to_chars_result res = std::to_chars(out, out + kWholeTextMax, (long long)r);
        return res.ptr;
    }
    char buf[kWholeTextMax + 8];
    std::snprintf(buf, sizeof buf, "%.0f", double(v));
    return put(out, buf);
}

}  // namespace eng
