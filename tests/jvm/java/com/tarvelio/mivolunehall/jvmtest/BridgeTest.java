package com.tarvelio.mivolunehall.jvmtest;

import static com.tarvelio.mivolunehall.jvmtest.Checks.check;
import static com.tarvelio.mivolunehall.jvmtest.Checks.checkEq;

import com.tarvelio.mivolunehall.Mivolune;
import com.tarvelio.mivolunehall.analytics.AnalyticsBridge;
import com.tarvelio.mivolunehall.bridge.NativeCallbacks;
import com.tarvelio.mivolunehall.engine.GameActivityBase;
import com.tarvelio.mivolunehall.engine.GameRenderer;
import java.util.List;

/**
 * Loads the game's library into this JVM and drives it the way the Android side does:
 * surface entry, frames, the three callbacks, and every bridge call.
 *
 * Arguments: the library's path, the probe library's, "full" or "no-showmore" (the
 * Mivolune class on the classpath lacks showMore), and the asset folder.
 */
public class BridgeTest {
    static void steps(float seconds) {
        int frames = Math.round(seconds * 60);
        for (int i = 0; i < frames; i++) GameRenderer.nativeStep(1f / 60);
    }

    static long count(List<String> list, String item) {
        return list.stream().filter(item::equals).count();
    }

    static void scaleCase(String text, int n, float expectedScale) {
        NativeCallbacks.ScaleMyView(text);
        steps(0.6f);
        String what = "ScaleMyView(\"" + text + "\")";
        checkEq((float) ((long) n + 1), NativeProbe.globalValue("ScalePixels"), what + " ScalePixels");
        // The scale action's last step lands within float rounding of its target.
        float got = NativeProbe.sceneScaleY();
        check(Math.abs(got - expectedScale) <= 1e-5f * Math.max(1f, Math.abs(expectedScale)),
              what + " scene scale y: expected <" + expectedScale + "> got <" + got + ">");
        checkEq(1.0f, NativeProbe.sceneScaleX(), what + " scene scale x");
        checkEq(1.0f, NativeProbe.sceneAnchorY(), what + " pivot on the top edge");
        NativeProbe.reloadStore();
        checkEq(expectedScale, NativeProbe.storeFloat("Scale_Ratio"), what + " stored Scale_Ratio");
        check(NativeProbe.logContains(n + " View Scale"), what + " logs \"" + n + " View Scale\"");
    }

    public static void main(String[] args) throws java.io.IOException {
        System.load(args[0]);  // the game's library
        System.load(args[1]);  // the test-only natives of NativeProbe
        boolean hasShowMore = !"no-showmore".equals(args[2]);
        NativeProbe.setAssetFolder(args[3]);
        java.nio.file.Path storeDir = java.nio.file.Files.createTempDirectory("mivolune-jvm");

        NativeProbe.setStorePath(storeDir.resolve("store").toString());
        NativeProbe.captureMessageBoxes();

        // --- first surface: one application object, one launch, the splash ---
        check(NativeProbe.applicationId() == 0, "no application object before the surface");
        GameRenderer.nativeInit(640, 1136);
        long app = NativeProbe.applicationId();
        check(app != 0, "the surface entry creates the application object");
        checkEq(1, AnalyticsBridge.trackers.size(), "tracker started once");
        check(AnalyticsBridge.trackers.get(0).matches("UA-\\d{8}-\\d"),
              "tracker id is UA-8 digits-1 digit: " + AnalyticsBridge.trackers);
        checkEq("hideMore", Mivolune.calls.isEmpty() ? null : Mivolune.calls.get(0), "splash hides the more button first");
        checkEq(1L, count(Mivolune.calls, "call_multilang:10"), "launch hands over the code 10 once");
        checkEq("SplashScreen", NativeProbe.runningLayerName(), "splash runs after launch");
        checkEq(0f, NativeProbe.globalValue("isIphone5"), "design resolution gives the default class");
        checkEq(768f, NativeProbe.globalValue("GlobalSizeX"), "GlobalSizeX");
        checkEq(1024f, NativeProbe.globalValue("GlobalSizeY"), "GlobalSizeY");
        NativeProbe.reloadStore();
        checkEq(1.0f, NativeProbe.storeFloat("Scale_Ratio"), "launch stores Scale_Ratio 1.0");
        check(NativeProbe.storeBool("Ad_Gravity_Bottom"), "launch stores Ad_Gravity_Bottom true");
        checkEq(0, NativeProbe.bridgeTraceSize(), "with a VM every call reaches Java, none is only recorded");

        // --- the title screen 1.5 s later; it asks for the more button ---
        steps(1.4f);
        checkEq("SplashScreen", NativeProbe.runningLayerName(), "splash still up at 1.4 s");
        steps(0.2f);
        checkEq("main_screen", NativeProbe.runningLayerName(), "title screen at 1.6 s");
        check(Mivolune.calls.contains("mainScreenTrue"), "title screen popup call: " + Mivolune.calls);
        checkEq(hasShowMore ? 1L : 0L, count(Mivolune.calls, "showMore"), "showMore reached Java iff it exists");
        check(AnalyticsBridge.screens.contains("Mivolune_main_screen"), "title screen reported: " + AnalyticsBridge.screens);

        // --- a recreated surface reloads GL state only ---
        int reloads = NativeProbe.reloadCount();
        int callsBefore = Mivolune.calls.size();
        GameRenderer.nativeInit(640, 1136);
        checkEq(app, NativeProbe.applicationId(), "same application object after a recreated surface");
        checkEq(1, AnalyticsBridge.trackers.size(), "no second launch");
        checkEq(callsBefore, Mivolune.calls.size(), "no bridge calls from a recreated surface");
        checkEq(reloads + 1, NativeProbe.reloadCount(), "shaders reloaded once");
        checkEq("main_screen", NativeProbe.runningLayerName(), "running scene untouched");

        // --- view-scale requests (launch stored Ad_Gravity_Bottom true: top-edge pivot) ---
        scaleCase("84", 84, 0.86f);
        scaleCase("99", 99, 1.01f);
        scaleCase("abc", 0, 0.02f);
        scaleCase(" -7", -7, -0.05f);
        scaleCase(null, 0, 0.02f);  // a null string reads as no digits
        // Last: scaling back down from this size would lose the small target to rounding.
        scaleCase("99999999999", Integer.MAX_VALUE, (float) (2147483648.0 / 100 + 0.01));

        // --- rewarded-video notices ---
        NativeCallbacks.isAdColonyAdAvailable();
        NativeProbe.reloadStore();
        check(NativeProbe.storeHas("isAdColonyAdAvailable") && NativeProbe.storeBool("isAdColonyAdAvailable"),
              "ad available stored true");
        NativeCallbacks.AdColonyVideoShown();
        NativeProbe.reloadStore();
        check(NativeProbe.storeHas("isAdColonyAdAvailable") && !NativeProbe.storeBool("isAdColonyAdAvailable"),
              "video shown stored false");
        checkEq("AdColony ad Available|AdColony ad Available\nAdColony Video Compelte|AdColony Video Compelte\n",
                NativeProbe.messageBoxes(), "message boxes");

        // --- every bridge operation, with what Java receives ---
        Mivolune.calls.clear();
        NativeProbe.bridge("showMore", "", 1);
        NativeProbe.bridge("hideMore", "", 1);
        NativeProbe.bridge("popupTrue", "", 1);
        NativeProbe.bridge("popupFalse", "", 1);
        NativeProbe.bridge("language", "10", 1);
        NativeProbe.bridge("getInstance", "", 1);
        List<String> expected = new java.util.ArrayList<>(List.of(
            "showMore", "hideMore", "mainScreenTrue", "mainScreenFalse", "call_multilang:10", "getInstance"));
        if (!hasShowMore) expected.remove("showMore");
        checkEq(expected, Mivolune.calls, "activity calls");

        int ads = GameActivityBase.interstitialsShown;
        NativeProbe.bridge("fullScreenAd", "", 1);
        checkEq(ads + 1, GameActivityBase.interstitialsShown, "full-screen ad on the activity base class");

        String text = "Mivolune_é_日本_\uD83D\uDE00";  // BMP and non-BMP characters
        NativeProbe.bridge("sendScreen", text, 1);
        checkEq(text, AnalyticsBridge.screens.get(AnalyticsBridge.screens.size() - 1), "UTF-8 text reaches Java intact");
        NativeProbe.bridge("tracker", "UA-00000000-0", 1);
        checkEq("UA-00000000-0", AnalyticsBridge.trackers.get(AnalyticsBridge.trackers.size() - 1), "tracker id");

        // A Java method that throws: cleared on the native side, the next calls still work.
        NativeProbe.bridge("sendScreen", "throw:now", 1);
        NativeProbe.bridge("sendScreen", "after", 1);
        checkEq("after", AnalyticsBridge.screens.get(AnalyticsBridge.screens.size() - 1), "call after a throwing one");

        // Many calls in one native frame: every local reference must be released
        // (-Xcheck:jni reports a growing local frame).
        Mivolune.calls.clear();
        NativeProbe.bridge("hideMore", "", 500);
        NativeProbe.bridge("language", "10", 500);
        NativeProbe.bridge("showMore", "", 500);
        checkEq(500L, count(Mivolune.calls, "hideMore"), "500 hideMore");
        checkEq(500L, count(Mivolune.calls, "call_multilang:10"), "500 call_multilang");
        checkEq(hasShowMore ? 500L : 0L, count(Mivolune.calls, "showMore"), "500 showMore");

        // --- the game goes on after all of it ---
        GameRenderer.nativeOnPause();
        GameRenderer.nativeOnResume();
        steps(1.0f);
        checkEq("main_screen", NativeProbe.runningLayerName(), "still on the title screen");

        try (var files = java.nio.file.Files.walk(storeDir)) {
            files.sorted(java.util.Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        }
        Checks.finish();
    }
}
