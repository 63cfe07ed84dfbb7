#!/bin/sh
# Renders one run three times through --audio-out (the whole mix, music
# alone, effects alone) and measures them: peak, samples at full scale, and
# the loudest half-second of music and of effects.
#   scripts/measure-mix.sh [brawlstreet flags...]   (default: the bot on Stage1)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${BRAWL_BIN:-$root/build/release/brawlstreet}
[ -x "$bin" ] || bin=$root/build/debug/brawlstreet
[ $# -gt 0 ] || set -- --scene Stage1 --autoplay --frames 18000 --seed 1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
render() {  # name music-volume effects-volume flags...
    n=$1
    mkdir -p "$out/$n"
    printf '{"values":{"MusicVolume":{"float":%s},"EffectsVolume":{"float":%s}},"version":1}\n' "$2" "$3" \
        >"$out/$n/settings.json"
    shift 3
    "$bin" --headless --data "$out/$n" --audio-out "$out/$n.wav" "$@" >/dev/null
}
render mix 1 1 "$@"
render music 1 0 "$@"
render effects 0 1 "$@"
if command -v sox >/dev/null; then
    echo "== sox stats of the whole mix"
    sox "$out/mix.wav" -n stats 2>&1 | grep -E "Pk lev|RMS lev|Length"
fi
python3 - "$out" <<'PY'
import math, struct, sys, wave
def load(p):
    w = wave.open(p)
    n, rate = w.getnframes(), w.getframerate()
    return struct.unpack('<%dh' % n, w.readframes(n)), rate
def loudest(s, rate):  # loudest half-second, dBFS RMS
    win, best, acc = rate // 2, 0.0, 0.0
    sq = [x * x for x in s]
    for i, v in enumerate(sq):
        acc += v
        if i >= win: acc -= sq[i - win]
        best = max(best, acc)
    return 10 * math.log10(max(best / win, 1e-9) / 32768 ** 2)
d = sys.argv[1]
mix, rate = load(d + '/mix.wav')
peak = max(abs(x) for x in mix)
full = sum(1 for x in mix if abs(x) >= 32767)
print('mix: %.1f s, peak %.2f dBFS, %d samples at full scale' % (len(mix) / rate, 20 * math.log10(max(peak, 1) / 32768), full))
m = loudest(load(d + '/music.wav')[0], rate)
e = loudest(load(d + '/effects.wav')[0], rate)
print('loudest half-second: music %.1f dBFS, effects %.1f dBFS, effects - music %+.1f dB' % (m, e, e - m))
PY
