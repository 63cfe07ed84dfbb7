#!/usr/bin/env bash
# Installs the build into a staging prefix, then, from a folder outside the
# source and build trees, plays the installed binary headless through a short
# scripted game and validates the desktop entry, the metainfo and the icon.
#   staged-install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage="$work/stage"

cmake --install "$build" --prefix "$stage" >/dev/null
id=org.brawlstreet.BrawlStreet
for f in bin/brawlstreet share/brawlstreet/index.txt share/brawlstreet/scenes/Stage1.json \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/256x256/apps/$id.png; do
  [ -e "$stage/$f" ] || { echo "not installed: $f"; exit 1; }
done

# Nothing in the binary points back at the content it was built from.
if grep -qF "$source/content" "$stage/bin/brawlstreet"; then
  echo "the installed binary names the source content folder"; exit 1
fi

# The icon is a 256x256 PNG (signature, then IHDR width and height).
head -c 24 "$stage/share/icons/hicolor/256x256/apps/$id.png" | od -An -tx1 | tr -d ' \n' |
  grep -q '^89504e470d0a1a0a0000000d4948445200000100' || { echo "the icon is not a 256-wide PNG"; exit 1; }

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$stage/share/applications/$id.desktop"
else
  echo "desktop-file-validate not installed (desktop-file-utils): entry not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$stage/share/metainfo/$id.metainfo.xml" >/dev/null
else
  echo "appstreamcli not installed (appstream): metainfo not validated"
fi

# Played from elsewhere, with its own script copy: neither tree is reachable by a relative path.
mkdir "$work/play"
cp "$source/tests/data/scripts/Stage1WalkPunchRunPause.txt" "$work/play/walk.txt"
cd "$work/play"
"$stage/bin/brawlstreet" --headless --data "$work/play/data" --scene Stage1 --input walk.txt --report report.json
grep -q '"scene": *"Stage1"' report.json || { echo "no Stage1 in the report:"; cat report.json; exit 1; }
echo "installed copy played: $(grep -o '"frames": *[0-9]*' report.json)"
