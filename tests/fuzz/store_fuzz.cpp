// The store reader: any bytes as the store file. Every value it keeps reads as each type
// without undefined behaviour, and a flush and a reopen give the same values back.
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "engine/platform.h"
#include "engine/store.h"
#include "fuzz_target.h"

namespace {

std::string g_path;

bool same(const eng::StoreValue& a, const eng::StoreValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) {
        float g = std::get<float>(b);
        if (std::isnan(*f)) return std::isnan(g);  // "nan" keeps no payload
        return std::memcmp(f, &g, sizeof g) == 0;  // -0 stays -0
    }
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSink([](eng::LogLevel, const char*, const std::string&) {});
    g_path = std::string(fuzz::scratchDir()) + "/store";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::remove((g_path + ".corrupt").c_str());
    {
        std::ofstream out(g_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    eng::Store& store = eng::Store::get();
    store.open(g_path);
    const std::map<std::string, eng::StoreValue> read = store.values();
    for (const auto& [key, value] : read) {
        (void)store.getBool(key);
        (void)store.getInt(key, 7);
        (void)store.getFloat(key);
    }
    FUZZ_CHECK(store.flush(), "a flush of %zu values read from the file failed", read.size());
    store.clear();
    store.open(g_path);
    FUZZ_CHECK(store.values().size() == read.size(), "%zu values read, %zu after a flush", read.size(),
               store.values().size());
    for (const auto& [key, value] : read) {
        auto it = store.values().find(key);
        FUZZ_CHECK(it != store.values().end() && same(it->second, value), "key '%s' changed in a flush",
                   key.c_str());
    }
    return 0;
}
