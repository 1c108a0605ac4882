package com.tarvelio.mivolunehall.bridge;

/** What the Java side reports to the game; deliver on the GL thread. */
public class NativeCallbacks {
    /** The vertical view scale to apply, in percent, as decimal text. */
    public static native void ScaleMyView(String value);

    public static native void isAdColonyAdAvailable();

    public static native void AdColonyVideoShown();
}
