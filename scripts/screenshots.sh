#!/usr/bin/env bash
# Makes the README's screenshots (docs/images/) with the game itself, offscreen, from the release
# build: free play in the playground, the mission briefing of the play scene, the Controls panel.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build/release --target morphbot
shot() { SDL_VIDEODRIVER=offscreen ./build/release/morphbot --memory-prefs --window-size 1280x720 --frames 90 --scene "$1" --screenshot "docs/images/$2"; }
shot playground free-play.png
shot gameplay mission-briefing.png
SDL_VIDEODRIVER=offscreen ./build/release/morphbot --memory-prefs --window-size 1280x720 --frames 60 \
  --press accept --press settingsbutton --press controls/open --screenshot docs/images/menu-controls.png
