package com.brawlstreet.game;

/**
 * Where adverts come from: an advertising SDK's rewarded-advert callbacks, or
 * the offline dialog the app ships. The game asks for an advert by name
 * ("AddHealthVideo", "PauseAD", ...); the provider shows one, or none, and
 * answers its request exactly once, on any thread, when it is over.
 */
public interface AdvertProvider {
    void show(String name, AdvertBridge.Request request) throws Exception;
}
