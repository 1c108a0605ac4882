package com.tarvelio.mivolunehall.jvmtest;

import static com.tarvelio.mivolunehall.jvmtest.Checks.check;
import static com.tarvelio.mivolunehall.jvmtest.Checks.checkEq;

import com.tarvelio.mivolunehall.bridge.NativeCallbacks;
import com.tarvelio.mivolunehall.engine.GameRenderer;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;

/**
 * Drives the game's library the way the Android activity does, through GameRenderer only:
 * configure with a files folder and "fr", a GL ES 2 context made current (as GLSurfaceView
 * makes it), nativeInit, frames, and the phase 1 playthrough script played as touches in
 * surface pixels from the top-left corner. On the way: pixels read back from the context,
 * pause and resume, a lost context and nativeInit again, the back key, and input no
 * activity should send.
 *
 * Arguments: the library, the probe library, the asset folder, the playthrough script.
 */
public class ActivityTest {
    /** A surface smaller than the design space, so every touch goes through the stretch. */
    static final int W = 384, H = 512;

    static void frame() {
        GameRenderer.nativeStep(1f / 60);
    }

    /** Whole frames, rounded up, as the host's scripts count them. */
    static void frames(double seconds) {
        long n = seconds <= 0 ? 0 : (long) Math.ceil(seconds * 60 - 1e-6);
        for (long i = 0; i < n; i++) frame();
    }

    /** A touch at a design point (origin bottom-left, y up), given in surface pixels. */
    static void touch(int action, double x, double y) {
        float px = (float) x * (W / 768f), py = (1024f - (float) y) * (H / 1024f);
        GameRenderer.nativeTouch(action, 0, px, py);
    }

    static final int DOWN = 0, UP = 1, MOVE = 2;

    /** One line of the host's script language (the commands the playthrough uses). */
    static void play(String line, java.util.function.Consumer<String> screenshot) {
        String[] t = line.replaceAll("#.*", "").trim().split("\\s+");
        if (t.length == 0 || t[0].isEmpty()) return;
        double[] n = new double[5];
        for (int i = 1; i < t.length && i <= 5 && !t[0].equals("screenshot"); i++) n[i - 1] = Double.parseDouble(t[i]);
        switch (t[0]) {
            case "wait": frames(n[0]); break;
            case "tap": touch(DOWN, n[0], n[1]); frame(); touch(UP, n[0], n[1]); frame(); break;
            case "down": touch(DOWN, n[0], n[1]); frame(); break;
            case "move": touch(MOVE, n[0], n[1]); frame(); break;
            case "up": touch(UP, n[0], n[1]); frame(); break;
            case "drag": {
                touch(DOWN, n[0], n[1]);
                frame();
                double s = t.length > 5 ? n[4] : 0.5;
                long steps = (long) Math.ceil(s * 60 - 1e-6);
                for (long k = 1; k <= steps; k++) {
                    double f = (double) k / steps;
                    touch(MOVE, n[0] + (n[2] - n[0]) * f, n[1] + (n[3] - n[1]) * f);
                    frame();
                }
                touch(UP, n[2], n[3]);
                frame();
                break;
            }
            case "screenshot": screenshot.accept(t[1]); break;
            default: throw new IllegalArgumentException("the playthrough uses a command this test does not know: " + line);
        }
    }

    static int[] pixels() {
        return NativeProbe.framebuffer(W, H);
    }

    static int at(int[] px, int x, int y) {
        return px[y * W + x];
    }

    /** What was drawn is the game's pictures: many colours, and none of the checker's magenta. */
    static void checkDrawn(int[] px, String when) {
        long magenta = java.util.Arrays.stream(px).filter(p -> p == 0xFF00FF).count();
        long colours = java.util.Arrays.stream(px).distinct().count();
        check(magenta < 20, when + ": " + magenta + " magenta pixels (placeholder checkers?)");
        check(colours > 200, when + ": only " + colours + " colours on the surface");
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        System.load(args[1]);
        NativeProbe.setAssetFolder(args[2]);
        List<String> script = Files.readAllLines(Path.of(args[3]));
        Path files = Files.createTempDirectory("mivolune-files");

        // --- the activity's onCreate: where files go, the device's language ---
        GameRenderer.nativeConfigure(null, null);  // keeps the defaults
        GameRenderer.nativeConfigure(files.toString(), "fr");
        checkEq(files.resolve("store").toString(), NativeProbe.storePath(), "the store lives in the files folder");

        // --- onSurfaceCreated: a current context, then the entry ---
        check(NativeProbe.createContext(W, H), "a GL ES 2 context for the surface");
        GameRenderer.nativeInit(W, H);
        checkEq("gles2", NativeProbe.rendererName(), "the GLES2 renderer draws");
        check(!NativeProbe.sdlVideoStarted(), "no SDL window or SDL renderer was opened");
        checkEq(19f, NativeProbe.globalValue("LanguageID"), "\"fr\" is language number 19");
        check(NativeProbe.logContains("id2 = 19"), "launch logs the language number");
        check(!NativeProbe.logContains("no image decoder installed"), "images decode on the JNI path");
        frames(0.1);
        checkDrawn(pixels(), "the splash");

        // --- the playthrough, as touches; checks at its screenshots ---
        final int[] shots = {0};
        for (String line : script) {
            play(line, name -> {
                shots[0]++;
                int[] px = pixels();
                checkDrawn(px, name);
                if (name.startsWith("01_")) {
                    checkEq("level_screen", NativeProbe.runningLayerName(), "the bag opens the phase selection");
                    check(NativeProbe.musicPlaying(), "the title music was decoded and plays");
                } else if (name.startsWith("02_")) {
                    checkEq("level_1", NativeProbe.runningLayerName(), "phase 1 opened");
                    pauseAndLoseTheContext();
                }
            });
        }
        checkEq(12, shots[0], "every key moment of the playthrough");
        checkEq("level_1", NativeProbe.runningLayerName(), "still in phase 1 at the end");
        String store = Files.readString(files.resolve("store"));
        check(store.contains("i 1 Completlevel"), "the completion is stored in the files folder: " + store);
        check(!NativeProbe.logContains("showing a checker"), "every image the playthrough showed was decoded");

        // --- the back key: phase 1 returns to the phase selection ---
        check(GameRenderer.nativeKeyDown(4), "KEYCODE_BACK is the game's");
        check(!GameRenderer.nativeKeyDown(24), "KEYCODE_VOLUME_UP is not");
        frames(1);
        checkEq("level_screen", NativeProbe.runningLayerName(), "the back key left phase 1");

        // --- the banner's view scale: a touch lands where the shrunk scene shows its button ---
        NativeCallbacks.ScaleMyView("48");  // half the height, toward the top edge
        frames(0.6);
        check(Math.abs(NativeProbe.sceneScaleY() - 0.5f) < 1e-5f, "the scene at half its height: " + NativeProbe.sceneScaleY());
        play("tap 248 851.5", name -> {});  // phase 1's button, placed at (248, 679), as it shows now
        frames(0.1);
        checkEq("level_1", NativeProbe.runningLayerName(), "the shrunk phase 1 button took the touch");
        GameRenderer.nativeKeyDown(4);
        frames(0.1);

        untrustedInput();

        try (var walk = Files.walk(files)) {
            walk.sorted(java.util.Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        }
        Checks.finish();
    }

    /**
     * In the background the game stands still; the surface and its context go; coming back,
     * nativeInit again on a new context rebuilds what was on the GPU: the same frame, pixel
     * for pixel, with the scene, globals and stored keys as they were.
     */
    static void pauseAndLoseTheContext() {
        GameRenderer.nativeOnPause();
        check(NativeProbe.directorPaused(), "paused in the background");
        frame();
        int[] before = pixels();
        String scene = NativeProbe.runningLayerName();
        float tool = NativeProbe.globalValue("tool1used");
        int reloads = NativeProbe.reloadCount();

        NativeProbe.destroyContext();
        check(NativeProbe.createContext(W, H), "a new context for the new surface");
        GameRenderer.nativeInit(W, H);
        checkEq(reloads + 1, NativeProbe.reloadCount(), "the GPU state was rebuilt once");
        frame();
        int[] after = pixels();
        int differing = 0;
        for (int i = 0; i < before.length; i++) differing += before[i] != after[i] ? 1 : 0;
        checkEq(0, differing, "pixels that changed over the lost context");
        checkEq(scene, NativeProbe.runningLayerName(), "the scene is the one before");
        checkEq(tool, NativeProbe.globalValue("tool1used"), "globals are as before");

        GameRenderer.nativeOnResume();
        check(!NativeProbe.directorPaused(), "running again in the foreground");
    }

    /** What no activity should send is refused with a log line, and the game goes on. */
    static void untrustedInput() {
        String scene = NativeProbe.runningLayerName();
        Object[][] touches = {
            {99, 0, 10f, 10f, "unknown action 99"},
            {0x105, 0, 10f, 10f, "unknown action 261"},
            {0, -1, 10f, 10f, "pointer id -1"},
            {5, 32, 10f, 10f, "pointer id 32"},
            {0, 0, Float.NaN, 10f, "a down at a point that is not finite"},
            {2, 7, 10f, 10f, "a move of pointer 7, which is not down"},
            {1, 7, 10f, 10f, "an up of pointer 7, which is not down"},
        };
        for (Object[] t : touches) {
            GameRenderer.nativeTouch((int) t[0], (int) t[1], (float) t[2], (float) t[3]);
            check(NativeProbe.logContains((String) t[4]), "logged: " + t[4]);
        }
        // A down far off the surface is taken at its edge; an up that is not finite ends it.
        GameRenderer.nativeTouch(0, 3, 1e30f, -1e30f);
        check(NativeProbe.logContains("far outside"), "a point far off the surface is logged");
        GameRenderer.nativeTouch(1, 3, Float.POSITIVE_INFINITY, 0f);
        check(NativeProbe.logContains("the touch ends where it last was"), "a non-finite up still ends its touch");
        check(!GameRenderer.nativeKeyDown(-1), "a key code that is no key");

        String language = NativeProbe.deviceLanguage();
        GameRenderer.nativeConfigure(null, "x".repeat(100000));
        check(NativeProbe.logContains("a language code of 100000 characters; ignored"), "a huge language code is refused");
        GameRenderer.nativeConfigure(null, "12");
        check(NativeProbe.logContains("'12' is no language code"), "digits are no language");
        checkEq(language, NativeProbe.deviceLanguage(), "the language stays");
        GameRenderer.nativeConfigure("/somewhere/else", null);
        check(NativeProbe.logContains("the game has started with its store at"), "the store stays where the game started");

        int reloads = NativeProbe.reloadCount();
        GameRenderer.nativeInit(0, 0);
        GameRenderer.nativeInit(-5, 100000);
        checkEq(reloads, NativeProbe.reloadCount(), "impossible surface sizes are ignored");
        GameRenderer.nativeStep(Float.NaN);
        GameRenderer.nativeStep(-1f);
        GameRenderer.nativeStep(Float.MAX_VALUE);
        check(NativeProbe.logContains("nativeStep: a step of nan s"), "a step that is not a number is logged");
        frames(1);
        checkEq(scene, NativeProbe.runningLayerName(), "the game goes on");
        checkDrawn(pixels(), "after the untrusted input");
    }
}
