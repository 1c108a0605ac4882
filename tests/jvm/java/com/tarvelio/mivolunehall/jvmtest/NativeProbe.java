package com.tarvelio.mivolunehall.jvmtest;

/** Test-only natives: where the store lives, and what the native side did. */
public class NativeProbe {
    public static native void setStorePath(String path);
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
