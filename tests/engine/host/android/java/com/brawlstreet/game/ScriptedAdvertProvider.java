package com.brawlstreet.game;

import java.util.ArrayList;
import java.util.List;

/** A provider for tests: each advert is answered as the test set it up. */
public final class ScriptedAdvertProvider implements AdvertProvider {
    private static String how = "watch";
    private static final List<AdvertBridge.Request> held = new ArrayList<>();
    private static final List<Thread> threads = new ArrayList<>();
    private static int shown;

    /**
     * How the next adverts are answered: "watch", "skip", "fail" at once;
     * "twice" (watched, then watched again); "hold" (kept for answerHeld);
     * "thread" (watched from a thread of its own); "throw".
     */
    public static synchronized void install(String mode) {
        how = mode;
        held.clear();
        threads.clear();
        shown = 0;
        AdvertBridge.setProvider(new ScriptedAdvertProvider());
    }

    public static synchronized int shown() {
        return shown;
    }

    /** Answers every held request with {@code result}. */
    public static synchronized void answerHeld(int result) {
        for (AdvertBridge.Request r : held) {
            if (result == AdvertBridge.WATCHED) r.watched();
            else if (result == AdvertBridge.SKIPPED) r.skipped();
            else r.failed();
        }
        held.clear();
    }

    /** An answer for an advert the game never asked for. */
    public static void answerUnasked(String name) {
        new AdvertBridge.Request(name).watched();
    }

    /** Waits for the answering threads. */
    public static void join() throws InterruptedException {
        List<Thread> running;
        synchronized (ScriptedAdvertProvider.class) {
            running = new ArrayList<>(threads);
        }
        for (Thread t : running) t.join();
    }

    @Override
    public void show(String name, AdvertBridge.Request request) {
        String mode;
        synchronized (ScriptedAdvertProvider.class) {
            ++shown;
            mode = how;
        }
        switch (mode) {
            case "watch": request.watched(); break;
            case "skip": request.skipped(); break;
            case "fail": request.failed(); break;
            case "twice": request.watched(); request.watched(); break;
            case "hold":
                synchronized (ScriptedAdvertProvider.class) {
                    held.add(request);
                }
                break;
            case "thread": {
                Thread t = new Thread(request::watched, "advert-answer");
                synchronized (ScriptedAdvertProvider.class) {
                    threads.add(t);
                }
                t.start();
                break;
            }
            case "throw": throw new IllegalStateException("no network for " + name);
            default: throw new IllegalArgumentException(mode);
        }
    }
}
