#!/usr/bin/env bash
# Installs a Debian package of the game, plays the installed game from / and checks its scenes,
# then removes the package again. Needs root (CI runs it on its clean machine).
#
#   ./scripts/check-package.sh build/release/packages/morphbot_VERSION_ARCH.deb
set -euo pipefail
deb="$(realpath "${1:?the .deb to check}")"
if [ "$(id -u)" -ne 0 ]; then echo "check-package: needs root (dpkg -i)" >&2; exit 2; fi

echo "check-package: $deb"
dpkg-deb -I "$deb"
dpkg-deb -c "$deb"

dpkg -i "$deb"
trap 'dpkg -r morphbot >/dev/null' EXIT
# A player's own folders, so that nothing is left behind.
home="$(mktemp -d)"
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_STATE_HOME="$home/state" XDG_CONFIG_HOME="$home/config"
unset MORPHBOT_ASSETS MORPHBOT_PREFS

cd /
morphbot --version
morphbot --headless --frames 60
# The demo finds its installed scripts: level 1 plays to its end in 2400 frames (40 s of game time).
morphbot --headless --demo --memory-prefs --frames 2400 | grep -q "^demo: 1 levels played, 0 skipped, 0 stopped"
morphbot check /usr/share/morphbot/scenes/*.json
desktop-file-validate /usr/share/applications/org.morphbot.Morphbot.desktop
appstreamcli validate --no-net /usr/share/metainfo/org.morphbot.Morphbot.metainfo.xml
grep -q "^License: Expat" /usr/share/doc/morphbot/copyright
test -s /usr/share/icons/hicolor/256x256/apps/morphbot.png
test -s /usr/share/icons/hicolor/64x64/apps/morphbot.png
man_page="$(zcat /usr/share/man/man6/morphbot.6.gz)"
[[ "$man_page" == *headless* && "$man_page" == *"EXIT STATUS"* && "$man_page" == *MORPHBOT_PREFS* && "$man_page" == *DEMO* ]]

dpkg -r morphbot
trap - EXIT
rm -rf "$home"
if [ -e /usr/bin/morphbot ] || [ -e /usr/share/morphbot ]; then echo "check-package: morphbot is still there after dpkg -r" >&2; exit 1; fi
echo "check-package: the package installs, runs from /, checks its scenes and removes cleanly"
