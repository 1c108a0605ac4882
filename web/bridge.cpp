// The bridge in a page: there is no Java side, so every call is recorded in the bridge
// trace (and the log, which is the browser's console) and does nothing else.
#include "JniCall.h"

namespace jnicall {

Outcome callStatic(const char*, const char* name, const char*) { return record(name, nullptr); }

Outcome callStatic(const char*, const char* name, const char*, const std::string& arg) { return record(name, &arg); }

}  // namespace jnicall
