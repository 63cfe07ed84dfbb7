package com.brawlstreet.game;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.DialogInterface;
import android.os.Handler;
import android.os.Looper;
import android.widget.Toast;

/**
 * The adverts the app ships with, needing no network, like the desktop's
 * simulator: a rewarded advert is a dialog counting down three seconds and
 * then counts as watched; Watch takes the reward at once, Skip (or Back)
 * closes it without. Other adverts show a brief note and are answered at
 * once. Each request is answered exactly once.
 */
final class DialogAdvertProvider implements AdvertProvider {
    private static final int COUNTDOWN_SECONDS = 3;
    private static final String[] REWARDED = {
        "AddHealthVideo", "AddPowerVideo", "AddAttackRangeVideo", "InvencibleVideo",
    };

    private final Activity activity;
    private final Handler ui = new Handler(Looper.getMainLooper());

    DialogAdvertProvider(Activity activity) {
        this.activity = activity;
    }

    @Override
    public void show(String name, AdvertBridge.Request request) {
        if (!isRewarded(name)) {
            ui.post(() -> Toast.makeText(activity, R.string.advert_title, Toast.LENGTH_SHORT).show());
            request.skipped();
            return;
        }
        ui.post(() -> open(request));
    }

    private static boolean isRewarded(String name) {
        for (String r : REWARDED) if (r.equals(name)) return true;
        return false;
    }

    private void open(AdvertBridge.Request request) {
        if (activity.isFinishing()) {
            request.failed();
            return;
        }
        final boolean[] answered = {false};
        final Runnable[] tick = new Runnable[1];
        AlertDialog dialog = new AlertDialog.Builder(activity)
                .setTitle(R.string.advert_title)
                .setMessage(activity.getString(R.string.advert_countdown, COUNTDOWN_SECONDS))
                .setCancelable(true)
                .setPositiveButton(R.string.advert_watch, (d, w) -> {
                    if (!answered[0]) request.watched();
                    answered[0] = true;
                })
                .setNegativeButton(R.string.advert_skip, (d, w) -> {
                    if (!answered[0]) request.skipped();
                    answered[0] = true;
                })
                .create();
        dialog.setOnDismissListener((DialogInterface d) -> {
            ui.removeCallbacks(tick[0]);
            if (!answered[0]) request.skipped();
            answered[0] = true;
        });
        dialog.show();
        final int[] left = {COUNTDOWN_SECONDS};
        tick[0] = () -> {
            if (--left[0] <= 0) {
                if (!answered[0]) request.watched();
                answered[0] = true;
                dialog.dismiss();
                return;
            }
            dialog.setMessage(activity.getString(R.string.advert_countdown, left[0]));
            ui.postDelayed(tick[0], 1000);
        };
        ui.postDelayed(tick[0], 1000);
    }
}
