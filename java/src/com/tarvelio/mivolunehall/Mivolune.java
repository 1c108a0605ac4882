package com.tarvelio.mivolunehall;

import com.tarvelio.mivolunehall.engine.GameActivityBase;
import java.util.ArrayList;
import java.util.List;

/** The app's activity, as the native side sees it: every call it receives is recorded. */
public class Mivolune extends GameActivityBase {
    /** Calls in arrival order: the method name, then ":" and the argument if it takes one. */
    public static final List<String> calls = new ArrayList<>();
    private static final Mivolune instance = new Mivolune();

    public static Mivolune getInstance() {
        calls.add("getInstance");
        return instance;
    }

    public static Mivolune showMore() {
        calls.add("showMore");
        return instance;
    }

    public static Mivolune hideMore() {
        calls.add("hideMore");
        return instance;
    }

    public static Mivolune mainScreenTrue() {
        calls.add("mainScreenTrue");
        return instance;
    }

    public static Mivolune mainScreenFalse() {
        calls.add("mainScreenFalse");
        return instance;
    }

    public static void call_multilang(String code) {
        calls.add("call_multilang:" + code);
    }
}
