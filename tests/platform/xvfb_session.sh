#!/usr/bin/env bash
# Runs a command on a virtual X display of its own, inside a D-Bus session of its own, and ends
# both afterwards. Xvfb picks a free display number, so that sessions can run side by side.
#
#     tests/platform/xvfb_session.sh [--bus-without-services] [--window-manager] COMMAND [ARGUMENT...]
#
# --bus-without-services: a session bus that can start no service (no accessibility bus, as on
# a fresh minimal install) in place of the standard session bus.
# --window-manager: Openbox manages the windows (for fullscreen and maximize); otherwise none.
#
# Exit code 77 (skipped) when Xvfb is not installed; otherwise the command's.
set -u
here=$(cd "$(dirname "$0")" && pwd)
bus=()
if [ "${1:-}" = --bus-without-services ]; then
  bus=(--config-file="$here/session_bus_without_services.conf")
  shift
fi
window_manager=false
if [ "${1:-}" = --window-manager ]; then
  window_manager=true
  shift
fi

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Skipped: Xvfb is not installed (scripts/install-deps.sh installs it)."
  exit 77
fi
for tool in dbus-run-session xdotool import; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is missing: scripts/install-deps.sh installs it." >&2
    exit 1
  fi
done

# In a sanitizer build, the desktop libraries' own lifelong allocations are not our leaks.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan_desktop_libraries.supp:print_suppressions=0"

work=$(mktemp -d)
xvfb_pid=
wm_pid=
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Big enough for the main window at a desktop scale of 2.
Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
display=$(head -n 1 "$work/display")
if [ -z "$display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi

if $window_manager; then
  for tool in openbox wmctrl; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "$tool is missing: scripts/install-deps.sh installs it." >&2
      exit 1
    fi
  done
  DISPLAY=":$display" openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    DISPLAY=":$display" wmctrl -m >/dev/null 2>&1 && break
    sleep 0.1
  done
fi

# A hung test ends here, with Xvfb cleaned up, rather than being killed from outside.
DISPLAY=":$display" timeout --kill-after=10 "${XVFB_SESSION_SECONDS:-300}" dbus-run-session "${bus[@]}" -- "$@"
