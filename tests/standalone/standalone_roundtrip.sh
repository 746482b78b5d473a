#!/usr/bin/env bash
# Starts the standalone application twice under a private X server, with no audio
# device and a fresh home directory, and closes it each time with a click on its
# window's close button. Checks that it exits with status 0, that it saved its
# state in its settings file, and that the second start restored an edited state.
#
# usage: standalone_roundtrip.sh <standalone executable> <ZelbrinSettingsTool>
set -euo pipefail

app="$1"
tool="$2"

for program in Xvfb xdotool; do
  if ! command -v "$program" >/dev/null; then
    echo "SKIP: $program is not installed (scripts/setup.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=""
app_pid=""

cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -f "$work/app.log" ]; then
    echo "--- application output ---" >&2
    cat "$work/app.log" >&2
  fi
  exit 1
}

# Xvfb picks a free display number itself and reports it on the given descriptor,
# so parallel runs never collide.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-

for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb reported no display"
export DISPLAY=":$(head -n1 "$work/display")"

# The application writes its settings below HOME; no sound card is needed.
export HOME="$work/home"
mkdir -p "$HOME"
settings="$HOME/.config/Zelbrin.settings"

run_and_close() {
  "$app" >"$work/app.log" 2>&1 &
  app_pid=$!

  local window=""
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name '^Zelbrin$' 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    kill -0 "$app_pid" 2>/dev/null || fail "the application ended before showing its window"
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window titled Zelbrin appeared"

  # The editor's fixed 1180 x 660 plus the window's 1 px border and 26 px title bar.
  local WIDTH="" HEIGHT=""
  eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT)=[0-9]+$')"
  local width="$WIDTH" height="$HEIGHT"
  [ "$width" = 1182 ] && [ "$height" = 688 ] || fail "window is ${width}x${height}, expected 1182x688"

  # The close button is the right-most title bar button: 31 px wide, 26 px high,
  # inside the border. With no window manager this is how a user closes the window.
  # A click can arrive before the window takes input, so click until it is gone.
  for _ in $(seq 20); do
    xdotool mousemove --window "$window" $((width - 16)) 14 click 1 2>/dev/null || true
    for _ in $(seq 10); do
      kill -0 "$app_pid" 2>/dev/null || break 2
      sleep 0.1
    done
  done

  local status=0
  for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app_pid" 2>/dev/null && fail "the application did not quit after its window was closed"
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq 0 ] || fail "the application exited with status $status"
}

# First start: a fresh home, so the saved state is the factory one.
run_and_close
[ -f "$settings" ] || fail "no settings file at $settings"
"$tool" check "$settings" cutoff=0.3 length=16 s5_gate=0 s15_oct=2 || fail "first saved state is wrong"

# Edit the saved state as another session would have left it, then start again:
# the application must restore it and save it back unchanged.
"$tool" set "$settings" cutoff=0.8 length=5 s5_gate=1 s15_oct=0 tempo=140 || fail "could not edit the settings"
run_and_close
"$tool" check "$settings" cutoff=0.8 length=5 s5_gate=1 s15_oct=0 tempo=140 || fail "the edited state was not restored"

echo "PASS: closed cleanly twice, saved and restored its state"
