/*
 * Runs static Java methods from native code and converts text between UTF-8 and the UTF-16 that
 * Java strings hold. Both `callStatic` overloads go through `invoke`, which takes an environment
 * for the calling thread, resolves class and method afresh on each call, and picks the JNI call
 * from the return type in the signature. The only shared state is the VM pointer: until
 * `setJavaVM` has stored one, calls are just recorded. Text passes code point by code point
 * through `decodeUtf8` on the way in and `appendUtf8` on the way out.
 */
#include "JniEnv.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/platform.h"

namespace jnicall {
namespace {

// Set on the loading thread, read on the rendering thread.
std::atomic<JavaVM*> g_vm{nullptr};

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at s[i]; advances i. Overlong forms, surrogates, values past
// U+10FFFF and truncated sequences give U+FFFD and consume one byte.
char32_t decodeUtf8(const std::string& s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t cp = 0, min = 0;
    if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; min = 0x10000; }
    else { ++i; return kReplacement; }
    // This bounds check must precede the loop below, which reads `len - 1` bytes past `i`
    // unchecked.
    if (i + len > s.size()) { ++i; return kReplacement; }
    for (int k = 1; k < len; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) { ++i; return kReplacement; }
        cp = (cp << 6) | (b & 0x3F);
    }
    // `min` is the smallest value that needs `len` bytes, so C0 80 (value 0, below 0x80) is
    // refused as overlong. Only C0 is consumed; the stray 80 then gives a second U+FFFD.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++i; return kReplacement; }
    i += len;
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The first character of the return type in a method signature such as "(I)V".
char returnKind(const char* sig) {
    const char* close = std::strchr(sig, ')');
    // A signature without ')' counts as void.
    return close ? close[1] : 'V';
}

// Local references are deleted on every path rather than left to the VM, because a natively
// attached thread has no Java frame whose return would free them.
Outcome invoke(const char* classPath, const char* name, const char* sig, const std::string* arg) {
    if (!g_vm.load()) return record(name, arg);
    JNIEnv* env = currentEnv();
    if (!env) {
        eng::logError("bridge: no JNI environment on this thread, %s not called", name);
        return Outcome::NotFound;
    }
    jclass cls = env->FindClass(classPath);
    if (!cls) {
        env->ExceptionClear();  // NoClassDefFoundError
        return Outcome::NotFound;
    }
    jmethodID method = env->GetStaticMethodID(cls, name, sig);
    if (!method) {
        env->ExceptionClear();  // NoSuchMethodError
        env->DeleteLocalRef(cls);
        return Outcome::NotFound;
    }
    // With no argument the zeroed slot is passed but not read, as long as `sig` declares no
    // parameters.
    jvalue args[1] = {};
    jstring text = nullptr;
    if (arg) {
        text = newString(env, *arg);
        if (!text) {
            env->ExceptionClear();  // OutOfMemoryError
            env->DeleteLocalRef(cls);
            return Outcome::NotFound;
        }
        args[0].l = text;
    }
    // JNI requires the call function to match the method's return type, even though the result is
    // dropped.
    switch (returnKind(sig)) {
        case 'L':
        case '[':
            if (jobject result = env->CallStaticObjectMethodA(cls, method, args)) env->DeleteLocalRef(result);
            break;
        case 'Z': env->CallStaticBooleanMethodA(cls, method, args); break;
        case 'B': env->CallStaticByteMethodA(cls, method, args); break;
        case 'C': env->CallStaticCharMethodA(cls, method, args); break;
        case 'S': env->CallStaticShortMethodA(cls, method, args); break;
        case 'I': env->CallStaticIntMethodA(cls, method, args); break;
        case 'J': env->CallStaticLongMethodA(cls, method, args); break;
        case 'F': env->CallStaticFloatMethodA(cls, method, args); break;
        case 'D': env->CallStaticDoubleMethodA(cls, method, args); break;
        default: env->CallStaticVoidMethodA(cls, method, args); break;
    }
    // A throwing method still counts as `Called`: the outcome says that it was reached, not that
    // it succeeded.
    if (env->ExceptionCheck()) {
        // The Java side failed; the game goes on. Describe prints and clears it.
        eng::logError("bridge: %s threw", name);
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
    if (text) env->DeleteLocalRef(text);
    env->DeleteLocalRef(cls);
    return Outcome::Called;
}

}  // namespace

void setJavaVM(JavaVM* vm) { g_vm.store(vm); }

JavaVM* javaVM() { return g_vm.load(); }

// Attaches a detached thread on first use and leaves it attached, so later calls on that thread
// return at `JNI_OK`. Null means no VM, an unsupported JNI version or a failed attach.
JNIEnv* currentEnv() {
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (got == JNI_OK) return env;
    if (got != JNI_EDETACHED) return nullptr;
#ifdef __ANDROID__
    // Android's jni.h declares this parameter as `JNIEnv**`, the desktop JDK's as `void**`.
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
#else
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
#endif
    return env;
}

Outcome callStatic(const char* classPath, const char* name, const char* sig) {
    return invoke(classPath, name, sig, nullptr);
}

Outcome callStatic(const char* classPath, const char* name, const char* sig, const std::string& arg) {
    return invoke(classPath, name, sig, &arg);
}

// Returns a local reference the caller must delete, or null with an exception pending, which the
// caller must clear as `invoke` does.
jstring newString(JNIEnv* env, const std::string& utf8) {
    // NewStringUTF expects modified UTF-8, which encodes characters outside the BMP as
    // surrogate pairs; standard UTF-8 goes through UTF-16 instead.
    std::vector<jchar> units;
    // Enough for any input: a unit uses up at least one byte, and a surrogate pair four.
    units.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = decodeUtf8(utf8, i);
        if (cp >= 0x10000) {
            // U+1F600 gives v = 0xF600, so the pair is 0xD83D, 0xDE00.
            const char32_t v = cp - 0x10000;
            units.push_back(static_cast<jchar>(0xD800 + (v >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + (v & 0x3FF)));
        } else {
            units.push_back(static_cast<jchar>(cp));
        }
    }
    // An empty vector's `data()` may be null, so empty text passes a real pointer with length 0.
    static const jchar kNone = 0;
    return env->NewString(units.empty() ? &kNone : units.data(), static_cast<jsize>(units.size()));
}

// A null string gives empty text, and `s` stays the caller's to release.
std::string toUtf8(JNIEnv* env, jstring s) {
    std::string out;
    if (!s) return out;
    const jsize n = env->GetStringLength(s);
    if (n <= 0) return out;
    std::vector<jchar> units(static_cast<size_t>(n));
    env->GetStringRegion(s, 0, n, units.data());
    for (jsize i = 0; i < n; ++i) {
        char32_t cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // Reverses the split in `newString`: 0xD83D, 0xDE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. The extra `++i` skips the low half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;  // lone surrogate
        }
        appendUtf8(out, cp);
    }
    return out;
}

}  // namespace jnicall
