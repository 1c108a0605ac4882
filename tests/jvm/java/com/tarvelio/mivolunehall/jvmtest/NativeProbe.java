package com.tarvelio.mivolunehall.jvmtest;

/** Test-only natives: where the store and the assets live, the GL context, and what the native side did. */
public class NativeProbe {
    public static native void setStorePath(String path);
    /** Where the APK's assets would be. */
    public static native void setAssetFolder(String path);
    /** The store's file, or "(memory)". */
    public static native String storePath();
    /** Makes a w x h GL ES 2 context current on this thread, as GLSurfaceView does; false when none can be had. */
    public static native boolean createContext(int w, int h);
    /** The context is lost, with every GL object in it. */
    public static native void destroyContext();
    /** The context's framebuffer as 0xRRGGBB, top row first. */
    public static native int[] framebuffer(int w, int h);
    /** "gles2", "other" or "none": what the director draws with. */
    public static native String rendererName();
    public static native boolean sdlVideoStarted();
    public static native boolean musicPlaying();
    public static native boolean directorPaused();
    public static native String deviceLanguage();
    public static native void captureMessageBoxes();
    /** Each box as "title|text", one a line. */
    public static native String messageBoxes();
    /** Reads the store file again: afterwards only flushed values remain. */
    public static native void reloadStore();
    public static native boolean storeHas(String key);
    public static native float storeFloat(String key);
    public static native boolean storeBool(String key);
    public static native float sceneScaleX();
    public static native float sceneScaleY();
    public static native float sceneAnchorY();
    public static native String runningLayerName();
    public static native long applicationId();
    public static native int reloadCount();
    public static native int bridgeTraceSize();
    /** A registered global by name, as float (bools 0/1). */
    public static native float globalValue(String name);
    public static native boolean logContains(String text);
    /** Runs one bridge operation `times` times within one native call. */
    public static native void bridge(String op, String arg, int times);
}
