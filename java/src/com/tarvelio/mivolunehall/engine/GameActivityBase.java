package com.tarvelio.mivolunehall.engine;

/** The engine's activity base class: hosts the full-screen ads. */
public class GameActivityBase {
    /** How many interstitials the native side asked for. */
    public static int interstitialsShown = 0;

    public static void showInterstitialAd() {
        interstitialsShown++;
    }
}
