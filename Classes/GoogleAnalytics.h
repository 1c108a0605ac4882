// Analytics on the Java side: the tracker is started at launch and screens report
// their names as they are created.
#pragma once
#include <string>

class GoogleAnalytics {
public:
    static void setTrackerWithTrackingId(const std::string& id);
    static void sendScreen(const std::string& name);
};
