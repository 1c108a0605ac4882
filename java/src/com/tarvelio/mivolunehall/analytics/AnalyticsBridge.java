package com.tarvelio.mivolunehall.analytics;

import java.util.ArrayList;
import java.util.List;

/** Analytics support: records the tracker ids and screen names it is sent. */
public class AnalyticsBridge {
    public static final List<String> trackers = new ArrayList<>();
    public static final List<String> screens = new ArrayList<>();

    public static void setTrackerWithTrackingId(String id) {
        trackers.add(id);
    }

    /** A name starting with "throw:" fails, as a broken analytics service would. */
    public static void sendScreen(String name) {
        if (name.startsWith("throw:")) throw new IllegalStateException("analytics down");
        screens.add(name);
    }
}
