#!/usr/bin/env bash
# Makes the README's screenshots (docs/images/) by playing the release build in a window on a
# virtual display (Xvfb), with the clicks a player would make (xdotool). Each picture is taken once
# what it is about has settled: the screen is captured again and again, and the picture is the
# first capture after which the part that matters (a panel, a typed text, the view) stayed the same
# for a second and a half. A picture that does not settle in time stops the script with a message
# that says which one, and keeps the last capture to look at.
#
#   ./scripts/screenshots.sh          free-play, mission-briefing, menu-main, menu-shop, menu-levels,
#                                     menu-controls, and levels/ for levels 7 to 12 (their briefing,
#                                     and the mission, the flight or the fight under way)
#   ./scripts/screenshots.sh levels [N...]  only the level pictures (of levels N)
#   ./scripts/screenshots.sh demo     a minute of the demo at its own pace: a capture a second and
#                                     demo.gif of them all in the work folder (kept), demo-1.png to
#                                     demo-4.png (at 12, 27, 42 and 60 s) in docs/images
#
# Needs build/release (it is brought up to date first), xvfb-run, xdotool and ImageMagick.
# SHOTS_TIMEOUT sets how long a picture may take to settle (default 40 s).
# SHOTS_KEEP=1 keeps the work folder (the game's logs, the last captures) and prints its path;
# SHOTS_DEBUG=1 prints how many pixels changed between captures while a picture settles.
set -euo pipefail
cd "$(dirname "$0")/.."

game=build/release/morphbot
out=docs/images
size=1280x720

fail() { echo "screenshots.sh: $*" >&2; exit 1; }

# Outside the virtual display: check the tools, bring the game up to date, start again inside one.
if [ -z "${MB_SHOTS_DISPLAY:-}" ]; then
  for tool in xvfb-run xdotool import convert; do
    command -v "$tool" >/dev/null || fail "$tool is missing (Debian: apt install xvfb xdotool imagemagick)"
  done
  [ -f build/release/build.ninja ] || fail "build/release is not configured: run ./scripts/test.sh (or cmake -S . -B build/release -G Ninja) first"
  cmake --build build/release --target morphbot >/dev/null || fail "the build of $game failed"
  exec xvfb-run -a -s "-screen 0 ${size}x24" env MB_SHOTS_DISPLAY=1 "$0" "$@"
fi

work=$(mktemp -d /tmp/morphbot-shots.XXXXXX)
game_pid=""
# On a failure the work folder stays, with the captures the message names.
cleanup() {
  local status=$?
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; fi
  if [ -n "${SHOTS_KEEP:-}" ] || [ "$status" != 0 ]; then echo "screenshots.sh: the work folder is $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT

# The game keeps its logs, caches and settings in the work folder, never in the user's own; the
# shipped settings hold (ads as they ship), whatever the user's file says.
export XDG_STATE_HOME="$work/state" XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
export SDL_AUDIODRIVER=dummy

# A fresh store of preferences with the given int keys.
prefs() {  # prefs FILE KEY=VALUE...
  local file=$1; shift
  rm -f "$file" "$file"-*
  local kv
  for kv in "$@"; do "$game" prefs set "${kv%%=*}" int "${kv#*=}" --prefs "$file" >/dev/null 2>&1; done
}

running() { kill -0 "$game_pid" 2>/dev/null || fail "$1: the game quit (its logs: $work)"; }

# Starts the game on a scene and waits for its window and its first drawn frame (a screen of
# more than a few colours); the keyboard focus goes to the window. The pointer stays where it is
# (in play, moving it turns the camera).
start() {  # start SCENE PREFS
  local scene=$1 store=$2 log="$work/$1.log"
  "$game" --prefs "$store" --window-size "$size" --scene "$scene" >"$log" 2>&1 &
  game_pid=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$game_pid" 2>/dev/null | head -1) || true
  [ -n "$window" ] || fail "$scene: the game's window did not open within 60 s (its log: $log)"
  xdotool windowfocus --sync "$window"
  local deadline=$((SECONDS + 60))
  until [ "$(import -window root -format %k info:)" -gt 16 ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$scene: the window stayed blank for 60 s (its log: $log)"
    running "$scene"
    sleep 0.25
  done
}

stop() {
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

# One capture of the screen into FILE, and of the part REGION of it into FILE.part.png:
#   all            the whole screen
#   WxH+X+Y        a rectangle
#   text:WxH+X+Y   only the light text in a rectangle (what lies behind it may move)
capture() {  # capture FILE REGION
  local file=$1 region=$2 filter=()
  import -window root "$file"
  case "$region" in
    all) ;;
    text:*) filter=(-crop "${region#text:}" +repage -colorspace gray -threshold 75%) ;;
    *) filter=(-crop "$region" +repage) ;;
  esac
  convert "$file" "${filter[@]}" "$file.part.png"
}

# How many pixels of REGION differ between two captures (colours within 3% count as the same).
differing() { compare -metric AE -fuzz 3% "$1.part.png" "$2.part.png" null: 2>&1 || true; }

# Waits until REGION stays the same (at most TOLERANCE pixels differ: small stirrings in a live
# view) over six captures a quarter of a second apart, then saves the last capture as the picture.
settle() {  # settle NAME.png REGION [TOLERANCE]
  local name=$1 region=$2 tolerance=${3:-0}
  local now="$work/${name%.png}.now.png" before="$work/${name%.png}.before.png" still=0 diff
  local deadline=$((SECONDS + ${SHOTS_TIMEOUT:-40}))
  running "$name"
  capture "$before" "$region"
  while [ "$still" -lt 6 ]; do
    [ "$SECONDS" -lt "$deadline" ] ||
      fail "$name: did not settle within ${SHOTS_TIMEOUT:-40} s (the region $region kept changing; the last capture: $before)"
    sleep 0.25
    running "$name"
    capture "$now" "$region"
    diff=$(differing "$before" "$now"); [ -z "${SHOTS_DEBUG:-}" ] || echo "$name: $diff" >&2
    if [ "${diff%%[!0-9]*}" -le "$tolerance" ] 2>/dev/null; then still=$((still + 1)); else still=0; fi
    mv "$now" "$before"; mv "$now.part.png" "$before.part.png"
  done
  cp "$before" "$out/$name"
  echo "screenshot: $out/$name"
}

# A click as a player makes it (move, press, release), on the button named WHAT at X,Y; then the
# pointer rests in the corner, so that no button shows its hover look. The screen must change
# within five seconds, else the button was not where the script thinks it is.
click() {  # click WHAT X Y
  local what=$1 x=$2 y=$3 shot="$work/click.png" diff=0 deadline=$((SECONDS + 5))
  running "the click on $what"
  capture "$shot" all
  xdotool mousemove --window "$window" "$x" "$y"; sleep 0.15
  xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; sleep 0.15
  xdotool mousemove --window "$window" 1 1
  while [ "$diff" = 0 ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the click on $what at $x,$y changed nothing on the screen (the capture: $shot)"
    sleep 0.25
    capture "$work/click-after.png" all
    diff=$(differing "$shot" "$work/click-after.png")
    diff=${diff%%[!0-9]*}
  done
}

mkdir -p "$out" "$out/levels"

# Holds the keys (xdotool names) for that many seconds, together, as a player's fingers do.
keys() {  # keys SECONDS KEY...
  local seconds=$1; shift
  running "the keys $*"
  xdotool keydown --window "$window" "$@"; sleep "$seconds"; xdotool keyup --window "$window" "$@"
}

# A level's pictures: its briefing once the statement is typed (levelNN_start.png), then the
# mission started with Enter and played with the keys of PLAY (lines of "SECONDS KEY..."; the fire
# key, Ctrl, held through the last of them), taken as it stands (levelNN_underway.png): a fight does
# not settle.
level_pictures() {  # level_pictures N PLAY
  local n=$1 play=$2 name line
  name=$(printf 'level%02d' "$n")
  mkdir -p "$work/levels"
  prefs "$work/$name.db" PP=1 unlockedlevels="$n" selectedlevel="$n"
  start gameplay "$work/$name.db"
  settle "levels/${name}_start.png" text:900x140+190+220
  xdotool key --window "$window" Return; sleep 0.5
  while read -r line; do
    [ -n "$line" ] || continue
    # shellcheck disable=SC2086
    keys $line
  done <<<"$play"
  running "$name"
  import -window root "$out/levels/${name}_underway.png"
  echo "screenshot: $out/levels/${name}_underway.png"
  stop
}

# Levels 9 and 10: the briefing as above, and the flight and the air fight under way. Those come
# from the level's own playthrough (tests/levels/: the player's inputs only), recorded headless and
# played back in the window in real time; the picture is taken SECONDS into the playback, without
# the playback's status line at the bottom.
flight_pictures() {  # flight_pictures N SECONDS
  local n=$1 seconds=$2 name rec log
  name=$(printf 'level%02d' "$n")
  rec="$work/$name.mbreplay" log="$work/$name-replay.log"
  mkdir -p "$work/levels"
  prefs "$work/$name.db" PP=1 unlockedlevels="$n" selectedlevel="$n"
  start gameplay "$work/$name.db"
  settle "levels/${name}_start.png" text:900x140+190+220
  stop
  "$game" scenario --record "$rec" "tests/levels/$name.txt" >"$work/$name.txt.log" 2>&1 ||
    fail "$name: its playthrough failed (its output: $work/$name.txt.log)"
  "$game" --replay "$rec" --window-size "$size" >"$log" 2>&1 &
  game_pid=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$game_pid" 2>/dev/null | head -1) || true
  [ -n "$window" ] || fail "$name: the playback's window did not open within 60 s (its log: $log)"
  sleep "$seconds"
  running "$name under way"
  import -window root "$work/$name-underway.png"
  convert "$work/$name-underway.png" -crop 1280x676+0+0 +repage "$out/levels/${name}_underway.png"
  echo "screenshot: $out/levels/${name}_underway.png"
  stop
}

# Level 7: across the street to the yard's gate (left, as the robot faces the yard, then straight
# on), and into the sentries' fire with the machine gun going.
# Level 8: towards the drop zone as the first pods come down, firing.
# Levels 9 and 10: from their playthroughs (flight_pictures, above).
# Levels 11 and 12: from the demo (demo_level_pictures, below).
levels_only() {  # levels_only [N...]: all of them without N
  local n list=("$@")
  [ ${#list[@]} -gt 0 ] || list=(7 8 9 10 11 12)
  for n in "${list[@]}"; do
    case "$n" in
      7) level_pictures 7 "2.6 w a
5.4 w
1.2 w ctrl" ;;
      8) level_pictures 8 "3 w
1.5 ctrl" ;;
      9) flight_pictures 9 31 ;;
      10) flight_pictures 10 30 ;;
      11) demo_level_pictures 11 1190 ;;  # the beast at the first tank, about to bite; the two others beyond
      12) demo_level_pictures 12 1000 ;;  # the car rams the burning gate sentry; the yard sentry and the tank beyond
      *) fail "level $n: no pictures are made of it" ;;
    esac
  done
}

# A level's pictures as the demo plays it: its briefing at the start, once the statement is typed
# out, and the mission under way: the demo plays the level from the menu (the autopilot, a player's
# inputs only) and the picture is its frame FRAMES, the same on every run (fixed frames, the run's
# seed). The window's demo moves on after 20 s of a level: FRAMES stays under 1200.
demo_level_pictures() {  # demo_level_pictures N FRAMES
  local n=$1 frames=$2 nn
  nn=$(printf %02d "$1")
  mkdir -p "$out/levels" "$work/levels"
  prefs "$work/level$nn.db" PP=1 unlockedlevels="$n" selectedlevel="$n"
  start gameplay "$work/level$nn.db"
  settle "levels/level${nn}_start.png" text:1000x200+140+210
  stop
  "$game" --demo --level "$n" --memory-prefs --window-size "$size" --frames "$frames" \
    --screenshot "$out/levels/level${nn}_underway.png" >/dev/null || fail "level $n: the demo's picture failed"
  echo "screenshot: $out/levels/level${nn}_underway.png"
}


if [ "${1:-}" = demo ]; then
  SHOTS_KEEP=1
  "$game" --demo --memory-prefs --window-size "$size" >"$work/demo.log" 2>&1 &
  game_pid=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$game_pid" 2>/dev/null | head -1) || true
  [ -n "$window" ] || fail "demo: the game's window did not open within 60 s (its log: $work/demo.log)"
  begin=$EPOCHREALTIME
  for i in $(seq 1 60); do
    # A capture at each whole second from the window's opening.
    sleep "$(awk -v b="$begin" -v i="$i" -v now="$EPOCHREALTIME" 'BEGIN { d = b + i - now; print (d > 0 ? d : 0) }')"
    running "demo"
    import -window root "$work/demo-$(printf %02d "$i").png"
  done
  stop
  convert -delay 100 -resize 640x360 "$work"/demo-??.png "$work/demo.gif"
  k=1
  for at in 12 27 42 60; do cp "$work/demo-$at.png" "$out/demo-$k.png"; echo "screenshot: $out/demo-$k.png"; k=$((k + 1)); done
  echo "screenshots.sh: the minute of the demo is $work/demo.gif, a capture a second in $work/demo-NN.png"
  exit 0
fi

if [ "${1:-}" = levels ]; then
  shift
  levels_only "$@"
  exit 0
fi

# Free play in the playground: the robot beside the truck, the green spot and the minimap, once
# the camera has come to rest behind the robot (then only small far things move: traffic, the
# spinning marker, the minimap's dots; 2% of the screen).
prefs "$work/free.db" PP=1
start playground "$work/free.db"
settle free-play.png all 18000
stop

# The play scene on level 1: its briefing, once the statement is typed to the end.
prefs "$work/play.db" PP=1 unlockedlevels=1 selectedlevel=1
start gameplay "$work/play.db"
settle mission-briefing.png text:900x140+190+220
stop

# The menu with the privacy notice accepted, some cash and levels 1 to 4 open, so that the
# mission list shows open and locked cards: the main screen, Play into the shop (its robot turns, its panel settles), Next and
# Story into the mission list (its picked card pulses; the mission's statement is typed out).
prefs "$work/menu.db" PP=1 Cash=3500 unlockedlevels=4 selectedlevel=4
start mainmenu "$work/menu.db"
settle menu-main.png all
click PLAY 220 270
settle menu-shop.png 420x400+843+150
click NEXT 779 654
click Story 474 362
settle menu-levels.png text:1040x130+120+415
stop

# The Controls panel of the settings, opened through the buttons' ids (the panel does not move once
# it is open; two seconds after the last press it has long settled).
"$game" --memory-prefs --window-size "$size" --frames 120 --press accept --press settingsbutton \
  --press controls/open --screenshot "$out/menu-controls.png" >/dev/null
echo "screenshot: $out/menu-controls.png"

levels_only
