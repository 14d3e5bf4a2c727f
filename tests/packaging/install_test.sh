#!/usr/bin/env bash
# The program as an installation gives it to a user: `cmake --install` into a prefix of its own;
# the desktop entry and the AppStream metadata valid; the manual pages render without a
# warning; the installed programs find the installed ROM images and, with their bin folder
# unwritable (or writable to root, where root cannot make it otherwise), keep their settings
# under $XDG_CONFIG_HOME; and gtk-launch starts the program by
# its desktop file id. Needs a display (tests/platform/xvfb_session.sh gives one).
#
#     tests/packaging/install_test.sh BUILD_DIR VERSION
set -u
build=$1
version=$2
app_id=io.github.pellanvortix.Pellanvortix

for tool in desktop-file-validate:desktop-file-utils appstreamcli:appstream gtk-launch:libgtk-3-bin \
            man:man-db xdotool:xdotool unshare:util-linux; do
  if ! command -v "${tool%%:*}" >/dev/null 2>&1; then
    echo "${tool%%:*} is missing: scripts/install-deps.sh installs it (${tool#*:})." >&2
    exit 1
  fi
done

work=$(mktemp -d)
prefix=$work/prefix
bin=$prefix/bin
launched=
cleanup() {
  [ -n "$launched" ] && kill "$launched" 2>/dev/null
  chmod u+w "$bin" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  echo "FAILED: cmake --install" >&2
  exit 1
fi
while read -r file; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done <"$(dirname "$0")/installed_files.txt"

desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop-file-validate"
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }
grep -q "<release version=\"$version\"" "$metainfo" || fail "the AppStream releases do not name this version, $version"

# As lintian checks a manual page: every warning of groff's said.
for page in "$prefix"/share/man/man1/*.1; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page") renders with warnings: $warnings"
  man -l -P cat "$page" 2>/dev/null | grep -q '^NAME' || fail "$(basename "$page") renders no NAME section"
done

export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data HOME=$work/home
# gtk-launch too without the accessibility bus, whose launcher would outlive the test.
export SDL_AUDIODRIVER=dummy GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
settings=$XDG_CONFIG_HOME/pellanvortix/ss.txt

# The installed bin folder unwritable, as /usr/bin is to a user. Taking the write permission away
# does not stop root, so for root each program is started with the folder bound read-only over
# itself, in a mount namespace of the program's own that ends with it and leaves no mount behind;
# the program keeps the process id it is started with. Where root may not mount (a container,
# a chroot), the folder stays writable, as /usr/bin is to root: an installed program keeps its
# settings for the user all the same.
if [ "$(id -u)" -eq 0 ]; then
  unwritable=(unshare --mount --propagation private sh -c
              'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && [ ! -w "$1" ] && shift && exec "$@"' sh "$bin")
  if ! "${unwritable[@]}" true 2>"$work/mount.err"; then
    echo "The bin folder stays writable: root cannot bind it read-only here: $(cat "$work/mount.err")"
    unwritable=()
  fi
else
  unwritable=()
  chmod a-w "$bin"
fi

window_of() {
  for _ in $(seq 200); do
    xdotool search --onlyvisible --name '^Pellanvortix$' 2>/dev/null | head -n 1 | grep . && return 0
    sleep 0.1
  done
  return 1
}
no_rom_notice() { ! grep -q 'no [A-Z]*\.ROM in' "$1"; }

# The runner finds the installed ROM images (no notice) and keeps its settings for the user.
"${unwritable[@]}" "$bin/pellanvortix-run" --frames 60 >"$work/run.out" 2>"$work/run.err" ||
  fail "pellanvortix-run from the installed bin folder: $(cat "$work/run.err")"
no_rom_notice "$work/run.err" || fail "pellanvortix-run said: $(cat "$work/run.err")"
[ "$(stat -c %s "$settings" 2>/dev/null)" = 7 ] || fail "pellanvortix-run kept no settings in $settings"
rm -rf "$XDG_CONFIG_HOME"

# The desktop program likewise, ended as a session's end ends it.
"${unwritable[@]}" "$bin/pellanvortix" >"$work/desktop.out" 2>"$work/desktop.err" &
program=$!
if window_of >/dev/null; then
  kill -TERM "$program"
  wait "$program" || fail "pellanvortix ended with exit code $?: $(cat "$work/desktop.err")"
else
  kill "$program" 2>/dev/null
  wait "$program"
  fail "the installed pellanvortix showed no window: $(cat "$work/desktop.err")"
fi
no_rom_notice "$work/desktop.err" || fail "pellanvortix said: $(cat "$work/desktop.err")"
[ "$(stat -c %s "$settings" 2>/dev/null)" = 7 ] || fail "pellanvortix kept no settings in $settings"
[ -e "$bin/ss.txt" ] && fail "a settings file was written into the bin folder"
chmod u+w "$bin"

# A desktop starts it by its desktop file id, as a menu or a launcher does.
XDG_DATA_DIRS="$prefix/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}" PATH="$bin:$PATH" \
  gtk-launch "$app_id" >"$work/launch.log" 2>&1 || fail "gtk-launch $app_id: $(cat "$work/launch.log")"
if window=$(window_of); then
  launched=$(xdotool getwindowpid "$window")
  kill -TERM "$launched"
  for _ in $(seq 100); do kill -0 "$launched" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$launched" 2>/dev/null && fail "the program gtk-launch started did not end on SIGTERM"
  launched=
else
  fail "gtk-launch $app_id showed no window"
fi

[ "$failures" -eq 0 ] && echo "The installation is complete and works."
exit $((failures > 0))
