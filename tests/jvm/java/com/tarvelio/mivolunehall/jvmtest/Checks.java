package com.tarvelio.mivolunehall.jvmtest;

import java.util.Objects;

/** The JVM tests' checks: a failure prints what was checked, with what was expected and what came. */
final class Checks {
    private static int passed = 0, failed = 0;

    private Checks() {}

    static void check(boolean ok, String what) {
        if (ok) {
            passed++;
        } else {
            failed++;
            System.out.println("FAILED: " + what);
        }
    }

    static void checkEq(Object expected, Object actual, String what) {
        check(Objects.equals(expected, actual), what + ": expected <" + expected + "> got <" + actual + ">");
    }

    /** Prints the tally and ends the test: status 0 when nothing failed. */
    static void finish() {
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}
