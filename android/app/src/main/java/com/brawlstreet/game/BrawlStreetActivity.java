package com.brawlstreet.game;

import android.os.Bundle;
import android.view.View;

import org.libsdl.app.SDLActivity;

/**
 * The game's activity: SDL's, with the game's native library, the system
 * bars hidden (immersive) and the offline advert provider installed. A real
 * advertising SDK plugs in by installing its own AdvertProvider here.
 */
public class BrawlStreetActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        // SDL, then the game with the other libraries built into it.
        return new String[] {"SDL2", "main"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        AdvertBridge.setProvider(new DialogAdvertProvider(this));
    }

    @Override
    protected void onDestroy() {
        AdvertBridge.setProvider(null);
        super.onDestroy();
    }

    @Override
    public void onWindowFocusChanged(boolean hasFocus) {
        super.onWindowFocusChanged(hasFocus);
        if (hasFocus) hideSystemBars();
    }

    private void hideSystemBars() {
        getWindow().getDecorView().setSystemUiVisibility(
                View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY
                        | View.SYSTEM_UI_FLAG_FULLSCREEN
                        | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION
                        | View.SYSTEM_UI_FLAG_LAYOUT_STABLE
                        | View.SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION
                        | View.SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN);
    }
}
