// The script language: each line read into one command, checked for form, or an error
// naming the line. Every byte counts: a line holds UTF-8 text, spaces and tabs, and
// nothing else (a line ending in CR LF is read as if it ended in LF).
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/files.h"
#include "host.h"

namespace host {

namespace {

// Between words a script has spaces and tabs, nothing else: the one definition that
// trimming and splitting share.
constexpr const char* kBlank = " \t";

// Splits at runs of blanks, so no token is ever empty: "tap  10", a tab and "20" give tap, 10 and
// 20. isInteger and isDecimal rely on this when they read t[0].
std::vector<std::string> tokenize(const std::string& s) {
    std::vector<std::string> out;
    for (size_t b = s.find_first_not_of(kBlank); b != std::string::npos; b = s.find_first_not_of(kBlank, b)) {
        size_t e = s.find_first_of(kBlank, b);
        out.push_back(s.substr(b, e == std::string::npos ? std::string::npos : e - b));
        // After the last word e is npos; searching from there finds nothing, which ends the loop.
        b = e;
    }
    return out;
}

std::string trim(const std::string& s) {
    // A string of blanks alone has no first non-blank and gives an empty string; otherwise both
    // positions exist and e is not before b.
    size_t b = s.find_first_not_of(kBlank), e = s.find_last_not_of(kBlank);
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The length of the UTF-8 sequence at s[i], or 0 when it is not one (overlong forms,
// surrogates and code points past U+10FFFF included).
size_t utf8Length(const std::string& s, size_t i) {
    // Reading past the end gives 0, which is not a continuation byte, so a sequence cut off by the
    // end of the line fails without a separate length check.
    auto at = [&](size_t k) { return k < s.size() ? (unsigned char)s[k] : 0u; };
    unsigned c = at(i);
    auto cont = [&](size_t k) { return (at(k) & 0xC0) == 0x80; };
    // Lead bytes C0 and C1 could only start overlong forms, so the range begins at C2. ASCII bytes
    // return 0 here as well; callers must deal with those below 0x80 themselves.
    if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // The second byte carries the special limits: after E0 it starts at A0 to shut out
        // overlong forms, and after ED it stops at 9F to shut out surrogates. ED A0 80, which
        // would be U+D800, fails because A0 is above 9F.
        unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        return at(i + 1) >= lo && at(i + 1) <= hi && cont(i + 2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        // The same idea for four bytes: F0 needs at least 90, or the value would fit in three
        // bytes, and F4 allows at most 8F, which ends the range at U+10FFFF.
        unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        return at(i + 1) >= lo && at(i + 1) <= hi && cont(i + 2) && cont(i + 3) ? 4 : 0;
    }
    return 0;
}

const char* controlName(unsigned char c) {
    switch (c) {
    case 0: return "a NUL byte";
    case '\v': return "a vertical tab";
    case '\f': return "a form feed";
    case '\r': return "a carriage return";
    case 0x1B: return "an escape";
    case 0x7F: return "a delete";
    default: return "a control character";
    }
}

// The line as it may be shown in a message: bytes that are not text as \xHH.
std::string shown(const std::string& s) {
    std::string out;
    char hex[8];
    for (size_t i = 0; i < s.size();) {
        unsigned char c = (unsigned char)s[i];
        // n is the number of bytes to copy as they are: a whole UTF-8 sequence, or 1 for printable
        // ASCII and the tab. With 0 a single byte is escaped and the scan resumes at the next one,
        // so good text after a bad byte stays readable.
        size_t n = c >= 0x80 ? utf8Length(s, i) : (c >= 0x20 && c != 0x7F) || c == '\t' ? 1 : 0;
        if (n == 0) {
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
            ++i;
        } else {
            out.append(s, i, n);
            i += n;
        }
    }
    return out;
}

// Empty when every byte of the line is text (UTF-8 without control characters other
// than the tab); otherwise what is wrong and where.
std::string badByte(const std::string& s) {
    // Positions in the message count bytes from 1, not characters: in "wait 1" followed by a form
    // feed, the form feed is byte 7.
    for (size_t i = 0; i < s.size();) {
        unsigned char c = (unsigned char)s[i];
        char buf[160];
        if (c >= 0x80) {
            size_t n = utf8Length(s, i);
            if (n == 0) {
                std::snprintf(buf, sizeof buf, "byte %zu (0x%02X) is not UTF-8 text", i + 1, c);
                return buf;
            }
            i += n;
            continue;
        }
        if ((c < 0x20 && c != '\t') || c == 0x7F) {
            std::snprintf(buf, sizeof buf, "byte %zu is %s (0x%02X): a script holds text, spaces and tabs only",
                          i + 1, controlName(c), c);
            return buf;
        }
        ++i;
    }
    return std::string();
}

// At most a line's first 80 characters, and how long it was when it is longer: a
// message stays short whatever a script holds.
constexpr size_t kQuoteChars = 80;
std::string excerpt(const std::string& s) {
    size_t i = 0;
    for (size_t chars = 0; i < s.size() && chars < kQuoteChars; ++chars) {
        size_t n = (unsigned char)s[i] >= 0x80 ? utf8Length(s, i) : 1;
        i += n ? n : 1;
    }
    if (i >= s.size()) return shown(s);
    return shown(s.substr(0, i)) + "... (" + std::to_string(s.size()) + " bytes)";
}

// A whole token as a finite decimal number ("1e3", "-2.5", "1e-320"; not "3x", "nan",
// "inf", "0x10", "1e999"); false with *why.
bool toNumber(const std::string& t, double* out, std::string* why) {
    errno = 0;
    char* end = nullptr;
    double v = t.empty() ? 0 : std::strtod(t.c_str(), &end);
    // strtod also reads hex floats; a script's numbers are decimal.
    if (t.empty() || *end || t.find_first_of("xXpP") != std::string::npos) {
        *why = "'" + excerpt(t) + "' is not a number";
        return false;
    }
    // ERANGE also marks an underflow: a subnormal, or a value nearer zero than any, which
    // is that tiny number rounded. Only an overflow is out of range.
    if (errno == ERANGE && std::fabs(v) >= 1) {
        *why = "'" + excerpt(t) + "' is too large a number";
        return false;
    }
    if (!std::isfinite(v)) {  // "inf", "nan"
        *why = "'" + excerpt(t) + "' is not a number";
        return false;
    }
    *out = v;
    return true;
}

// Checks the form alone: an optional sign and then at least one digit, so a lone "-" fails.
// Whether the value fits an int is left to the store command.
bool isInteger(const std::string& t) {
    size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    if (i >= t.size()) return false;
    for (; i < t.size(); ++i)
        if (!std::isdigit((unsigned char)t[i])) return false;
    return true;
}

bool isDecimal(const std::string& t) {
    // digits with one point: "1.0", "-.5", "2." (an exponent is allowed after it)
    size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    // The point is what sets a float apart from an integer, so "1e3" is refused here although
    // toNumber accepts it, while "1.5e3" passes. Having no digits (".") or an empty exponent
    // ("1.5e") also fails.
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (std::isdigit((unsigned char)c)) digits = true;
        else if (c == '.' && !point) point = true;
        else break;
    }
    if (!digits || !point) return false;
    if (i == t.size()) return true;
    if (t[i] != 'e' && t[i] != 'E') return false;
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (i >= t.size()) return false;
    for (; i < t.size(); ++i)
        if (!std::isdigit((unsigned char)t[i])) return false;
    return true;
}

}  // namespace

std::string lineError(const std::string& source, const Command& c, const std::string& what) {
    return source + ":" + std::to_string(c.line) + ": " + what + " (`" + excerpt(c.text) + "`)";
}

Parsed parseLine(const std::string& raw, int lineNo, const std::string& source, Command* c, std::string* error) {
    const std::string bad = badByte(raw);
    if (!bad.empty()) {
        *c = Command();
        c->line = lineNo;
        c->text = trim(raw);  // shown as text by lineError
        *error = lineError(source, *c, bad);
        return Parsed::Error;
    }
    // '#' starts a comment at the start of a line or after a blank.
    std::string text = raw;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '#' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t')) {
            text.resize(i);
            break;
        }
    }
    text = trim(text);
    if (text.empty()) return Parsed::Blank;
    *c = Command();
    c->line = lineNo;
    c->text = text;
    std::vector<std::string> t = tokenize(text);
    const std::string& cmd = t[0];
    auto fail = [&](const std::string& what) {
        *error = lineError(source, *c, what);
        return Parsed::Error;
    };
    // Numbers: `want` of them after the command, `optional` more allowed.
    auto numbers = [&](size_t want, size_t optional, const char* form) -> bool {
        size_t n = t.size() - 1;
        if (n < want || n > want + optional) {
            fail(std::string("'") + cmd + "' takes " + form);
            return false;
        }
        std::string why;
        for (size_t i = 0; i < n; ++i) {
            if (!toNumber(t[i + 1], &c->num[i], &why)) {
                fail(why);
                return false;
            }
        }
        return true;
    };
    static const std::pair<const char*, Command::Op> kPoint[] = {
        {"tap", Command::Tap}, {"down", Command::Down}, {"move", Command::Move}, {"up", Command::Up}};
    for (auto& [name, op] : kPoint) {
        if (cmd == name) {
            c->op = op;
            return numbers(2, 0, "X Y") ? Parsed::Command : Parsed::Error;
        }
    }
    if (cmd == "wait") {
        c->op = Command::Wait;
        if (!numbers(1, 0, "S (seconds)")) return Parsed::Error;
        if (c->num[0] < 0) return fail("a wait cannot be negative");
        if (c->num[0] > 86400) return fail("a wait longer than a day is surely a typo");
        return Parsed::Command;
    }
    if (cmd == "drag") {
        c->op = Command::Drag;
        c->num[4] = 0.5;
        if (!numbers(4, 1, "X1 Y1 X2 Y2 [S]")) return Parsed::Error;
        if (c->num[4] < 0) return fail("a drag cannot take negative time");
        if (c->num[4] > 3600) return fail("a drag longer than an hour is surely a typo");
        return Parsed::Command;
    }
    static const std::pair<const char*, Command::Op> kBare[] = {
        {"back", Command::Back}, {"background", Command::Background}, {"foreground", Command::Foreground}};
    for (auto& [name, op] : kBare) {
        if (cmd == name) {
            c->op = op;
            if (t.size() != 1) return fail(std::string("'") + cmd + "' takes nothing after it");
            return Parsed::Command;
        }
    }
    if (cmd == "surface") {
        c->op = Command::Surface;
        if (!numbers(2, 0, "W H (pixels)")) return Parsed::Error;
        for (int i = 0; i < 2; ++i)
            if (c->num[i] != std::floor(c->num[i]) || c->num[i] < 1 || c->num[i] > 16384)
                return fail("a surface size is a whole number of pixels from 1 to 16384");
        return Parsed::Command;
    }
    if (cmd == "callback") {
        c->op = Command::Callback;
        if (t.size() < 2) return fail("'callback' takes ScaleMyView TEXT, isAdColonyAdAvailable or AdColonyVideoShown");
        c->arg = t[1];
        if (c->arg == "ScaleMyView") {
            // TEXT is the rest of the line, as the Java side would send it.
            size_t at = text.find("ScaleMyView") + std::string("ScaleMyView").size();
            c->rest = trim(text.substr(at));
            return Parsed::Command;
        }
        if (c->arg == "isAdColonyAdAvailable" || c->arg == "AdColonyVideoShown") {
            if (t.size() != 2) return fail("'callback " + c->arg + "' takes nothing after it");
            return Parsed::Command;
        }
        return fail("unknown callback '" + excerpt(c->arg) +
                    "' (known: ScaleMyView TEXT, isAdColonyAdAvailable, AdColonyVideoShown)");
    }
    if (cmd == "store") {
        c->op = Command::Store;
        if (t.size() != 3) return fail("'store' takes KEY VALUE");
        c->arg = t[1];
        const std::string& v = t[2];
        if (v == "true" || v == "false") {
            c->value = (v == "true");
        } else if (isInteger(v)) {
            errno = 0;
            long long n = std::strtoll(v.c_str(), nullptr, 10);
            if (errno == ERANGE || n < INT_MIN || n > INT_MAX)
                return fail("'" + excerpt(v) + "' does not fit a stored int");
            c->value = int(n);
        } else if (isDecimal(v)) {
            double d = 0;
            std::string why;
            if (!toNumber(v, &d, &why) || std::fabs(d) > 3.4e38)
                return fail("'" + excerpt(v) + "' does not fit a stored float");
            c->value = float(d);
        } else {
            return fail("'" + excerpt(v) + "' is not a value: use true, false, an integer or a number with a point");
        }
        return Parsed::Command;
    }
    if (cmd == "screenshot" || cmd == "dump") {
        c->op = cmd == "dump" ? Command::Dump : Command::Screenshot;
        if (t.size() != 2) return fail("'" + cmd + "' takes one FILE (no spaces)");
        c->arg = t[1];
        return Parsed::Command;
    }
    return fail("unknown command '" + excerpt(cmd) + "'");
}

bool Script::parse(std::string contents, std::string source, std::string* error) {
    contents_ = std::move(contents);
    source_ = std::move(source);
    commands_ = 0;
    return forEach([this](const Command&) { return ++commands_, true; }, error);
}

bool Script::load(const std::string& path, std::string* error) {
    std::string text, why;
    if (!eng::readRegularFile(path, kMaxScriptBytes, &text, &why)) {
        *error = "cannot read the script '" + path + "': " + why;
        return false;
    }
    return parse(std::move(text), path, error);
}

bool Script::forEach(const std::function<bool(const Command&)>& each, std::string* error) const {
    // Editors on some systems start a file with a byte-order mark.
    size_t pos = contents_.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    int n = 0;
    std::string line;
    Command c;
    while (pos < contents_.size()) {
        size_t nl = contents_.find('\n', pos);
        size_t end = nl == std::string::npos ? contents_.size() : nl;
        line.assign(contents_, pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();  // CRLF line ends
        pos = nl == std::string::npos ? contents_.size() : nl + 1;
        ++n;
        Parsed p = parseLine(line, n, source_, &c, error);
        if (p == Parsed::Error) return false;
        if (p == Parsed::Command && !each(c)) return false;
    }
    return true;
}

}  // namespace host
