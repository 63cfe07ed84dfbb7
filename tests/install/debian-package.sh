#!/usr/bin/env bash
# Builds the .deb with CPack, checks that it declares what it needs at run
# time and holds the game in the standard places, then unpacks it (without
# installing it on this machine) and plays the packaged binary headless.
#   debian-package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command -v dpkg-deb >/dev/null || { echo "dpkg-deb not installed: no package test"; exit 0; }
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >/dev/null
deb=$(ls "$work"/out/*.deb)
echo "package: $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
for need in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libbox2d2 fonts-dejavu-core; do
  grep -q "$need" <<<"$depends" || { echo "Depends lacks $need: $depends"; exit 1; }
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || { echo "not in section games"; exit 1; }
# Every package it depends on is one Debian has (when this machine's package lists say).
if apt-cache show libc6 >/dev/null 2>&1; then
  for name in $(tr ',' '\n' <<<"$depends" | sed 's/(.*)//; s/|.*//' | tr -d ' '); do
    apt-cache show "$name" >/dev/null 2>&1 || { echo "Depends names $name, which Debian does not have"; exit 1; }
  done
fi

dpkg-deb -c "$deb" > "$work/contents"
id=org.brawlstreet.BrawlStreet
for f in ./usr/bin/brawlstreet ./usr/share/brawlstreet/index.txt ./usr/share/applications/$id.desktop \
         ./usr/share/metainfo/$id.metainfo.xml ./usr/share/icons/hicolor/256x256/apps/$id.png; do
  grep -q " $f\$" "$work/contents" || { echo "not in the package: $f"; exit 1; }
done

dpkg-deb -x "$deb" "$work/root"
mkdir "$work/play"
cp "$source/tests/data/scripts/Stage1WalkPunchRunPause.txt" "$work/play/walk.txt"
cd "$work/play"
"$work/root/usr/bin/brawlstreet" --headless --data "$work/play/data" --scene Stage1 --input walk.txt --report report.json
grep -q '"scene": *"Stage1"' report.json || { echo "no Stage1 in the report:"; cat report.json; exit 1; }
echo "packaged copy played"
