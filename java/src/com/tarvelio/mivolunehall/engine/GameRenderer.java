package com.tarvelio.mivolunehall.engine;

/**
 * The game's native library as the Android activity drives it. Every method is static and
 * must be called on the GL thread (GLSurfaceView's renderer thread): from the renderer's
 * callbacks, or through {@code GLSurfaceView.queueEvent} for input and lifecycle.
 *
 * <p>How an activity wires it (a GLSurfaceView with an OpenGL ES 2.0 context,
 * {@code setEGLContextClientVersion(2)}):
 *
 * <pre>{@code
 * // Activity.onCreate, before the view's first surface:
 * view.queueEvent(() -> GameRenderer.nativeConfigure(
 *         getFilesDir().getAbsolutePath(), Locale.getDefault().getLanguage()));
 *
 * // GLSurfaceView.Renderer:
 * public void onSurfaceCreated(GL10 gl, EGLConfig config) {
 *     GameRenderer.nativeInit(view.getWidth(), view.getHeight());   // again after a lost context
 * }
 * public void onDrawFrame(GL10 gl) {
 *     long now = System.nanoTime();
 *     GameRenderer.nativeStep(last == 0 ? 1 / 60f : (now - last) / 1e9f);
 *     last = now;
 * }
 *
 * // View.onTouchEvent: one call per pointer the event is about.
 * int action = event.getActionMasked();
 * if (action == MotionEvent.ACTION_MOVE) {
 *     for (int i = 0; i < event.getPointerCount(); i++) send(action, event, i);
 * } else {
 *     send(action, event, event.getActionIndex());
 * }
 * // send: view.queueEvent(() -> GameRenderer.nativeTouch(action, e.getPointerId(i), e.getX(i), e.getY(i)))
 *
 * // Activity.onKeyDown (on the UI thread the answer is needed at once; only the back key
 * // is the game's, so answer for it there and queue the call):
 * if (keyCode == KeyEvent.KEYCODE_BACK) { view.queueEvent(() -> GameRenderer.nativeKeyDown(keyCode)); return true; }
 *
 * // Activity.onPause / onResume, with the view's own onPause / onResume:
 * view.queueEvent(GameRenderer::nativeOnPause);
 * view.queueEvent(GameRenderer::nativeOnResume);
 * }</pre>
 *
 * <p>Nothing passed here is trusted: unknown actions, pointer ids outside 0..31,
 * coordinates that are not finite, impossible sizes and over-long or malformed text are
 * refused with a log line, and the game goes on.
 */
public final class GameRenderer {
    private GameRenderer() {}

    /**
     * Called once, before the first {@link #nativeInit}. The store (the game's progress,
     * "Completlevel" among it) is the file "store" in {@code filesDir}, an absolute folder
     * such as {@code Context.getFilesDir()}; a folder that cannot be written is logged, and
     * the game plays with its progress kept in memory for the run. {@code languageCode} is
     * what {@code Locale.getDefault().getLanguage()} returns ("fr"); the game's language
     * number comes from it. A null or empty argument keeps the current default.
     */
    public static native void nativeConfigure(String filesDir, String languageCode);

    /**
     * The drawing surface was created, {@code width} x {@code height} pixels, with its GL
     * context current. The first call starts the game (the launch, the splash screen).
     * A later call means the context was lost with everything on the GPU: textures,
     * buffers and shaders are made again, while the running scene, the globals and the
     * stored keys stay as they were. Call it from {@code onSurfaceCreated} only: a context
     * kept across a pause ({@code setPreserveEGLContextOnPause}) is no new surface.
     */
    public static native void nativeInit(int width, int height);

    /** One frame of {@code dt} seconds: input, actions, timers, and drawing into the surface. */
    public static native void nativeStep(float dt);

    /**
     * A touch of one pointer. {@code action} is {@code MotionEvent.getActionMasked()}: 0
     * down, 1 up, 2 move, 3 cancel, 5 pointer down, 6 pointer up. {@code pointerId} is
     * {@code getPointerId(index)}; {@code x}, {@code y} are surface pixels, origin at the
     * top left, y down ({@code getX(index)}, {@code getY(index)}). It reaches the game on
     * the next frame.
     */
    public static native void nativeTouch(int action, int pointerId, float x, float y);

    /** A key press: true when the game takes it (4, {@code KEYCODE_BACK}); false for any other key. */
    public static native boolean nativeKeyDown(int keyCode);

    /** The activity went to the background: the game stops its clock and its sound. */
    public static native void nativeOnPause();

    /** The activity came back to the foreground. */
    public static native void nativeOnResume();
}
