package com.tarvelio.mivolunehall.engine;

/** The GL renderer's way into the native library; every call runs on the GL thread. */
public class GameRenderer {
    /** The drawing surface was created (again, after a lost context), in pixels. */
    public static native void nativeInit(int width, int height);

    /** One frame of dt seconds. */
    public static native void nativeStep(float dt);

    public static native void nativeOnPause();

    public static native void nativeOnResume();
}
