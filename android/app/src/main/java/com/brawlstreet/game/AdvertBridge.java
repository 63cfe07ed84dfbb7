package com.brawlstreet.game;

/**
 * The game's line to the adverts, in plain Java so that it runs on a desktop
 * JVM as well as on the phone. The game calls {@link #show} on its own thread;
 * the provider answers through the request it was given, from any thread, and
 * the answer goes back to the game by a native method that queues it for the
 * game's next frame. Whatever the provider throws goes back to the game too,
 * which logs it and counts the advert as failed.
 */
public final class AdvertBridge {
    /** Watched to the end: a rewarded advert's reward is earned. */
    public static final int WATCHED = 1;
    /** Closed before the end. */
    public static final int SKIPPED = 0;
    /** None could be shown (no provider, no fill, no network). */
    public static final int FAILED = -1;

    private static volatile AdvertProvider provider;

    private AdvertBridge() {}

    /** The provider from now on; null: every advert fails at once. */
    public static void setProvider(AdvertProvider p) {
        provider = p;
    }

    /** Called by the game for the advert named {@code name}. */
    public static void show(String name) throws Exception {
        AdvertProvider p = provider;
        Request request = new Request(name);
        if (p == null) {
            request.failed();
            return;
        }
        p.show(name, request);
    }

    /** One advert asked for: answered by the provider once it is over. */
    public static final class Request {
        private final String name;

        Request(String name) {
            this.name = name;
        }

        public String name() {
            return name;
        }

        public void watched() {
            finished(name, WATCHED);
        }

        public void skipped() {
            finished(name, SKIPPED);
        }

        public void failed() {
            finished(name, FAILED);
        }
    }

    /** The game's side; the game keeps the reward to one per request. */
    static native void finished(String name, int result);
}
