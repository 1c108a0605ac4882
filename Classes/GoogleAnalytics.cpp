/*
 * Forwards tracker setup and screen names to static Java methods that take one string and return
 * void.
 */
#include "GoogleAnalytics.h"

#include "JniCall.h"
#include "engine/platform.h"

namespace {

void callAnalytics(const char* method, const std::string& arg) {
    // Only NotFound is logged; any other outcome passes silently, and callers get no result either
    // way.
    if (jnicall::callStatic(jnicall::kAnalyticsClass, method, "(Ljava/lang/String;)V", arg) ==
        jnicall::Outcome::NotFound) {
        eng::logTagged("GoogleAnalyticsJni", "Failed to find static method of %s", method);
    }
}

}  // namespace

void GoogleAnalytics::setTrackerWithTrackingId(const std::string& id) {
    callAnalytics("setTrackerWithTrackingId", id);
}

void GoogleAnalytics::sendScreen(const std::string& name) {
    eng::log("called");
    callAnalytics("sendScreen", name);
}
