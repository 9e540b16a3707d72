#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the installed tree elsewhere and runs the game
# from / : it must find its assets from its own place, with no help from the source tree.
#
#   tests/install/installed_run.sh BUILD_DIR
set -euo pipefail
build="${1:?the build folder}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/first" >/dev/null
mv "$tmp/first" "$tmp/moved"
game="$tmp/moved/bin/morphbot"
cd /
unset MORPHBOT_ASSETS
out="$("$game" --headless --frames 5 --memory-prefs --verbose 2>&1)"
echo "$out"
[[ "$out" == *"assets: installed beside the executable: $tmp/moved/bin/../share/morphbot"* ]]
[[ "$out" == *"headless: 5 frames"* ]]
"$game" check "$tmp/moved/share/morphbot/scenes/"*.json
test -f "$tmp/moved/share/doc/morphbot/README.md"
test -f "$tmp/moved/share/doc/morphbot/docs/images/free-play.png"  # where the README links it
test -f "$tmp/moved/share/applications/org.morphbot.Morphbot.desktop"
# A place the player names that holds no assets is an error that names it.
if "$game" --headless --frames 1 --memory-prefs --assets "$tmp" 2>"$tmp/err"; then exit 1; fi
grep -q "no game assets in --assets: $tmp" "$tmp/err"
echo "installed-run: ok"
