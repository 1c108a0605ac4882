package com.tarvelio.mivolunehall;

import com.tarvelio.mivolunehall.engine.GameActivityBase;
import java.util.ArrayList;
import java.util.List;

/** The activity of an app build without the cross-promotion "more" button. */
public class Mivolune extends GameActivityBase {
    /** Calls in arrival order: the method name, then ":" and the argument if it takes one. */
    public static final List<String> calls = new ArrayList<>();
    private static final Mivolune instance = new Mivolune();

    public static Mivolune getInstance() {
        calls.add("getInstance");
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
