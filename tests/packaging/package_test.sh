#!/usr/bin/env bash
# The Debian package as scripts/package.sh builds it: named and versioned as the programs are,
# its dependencies found, holding every installed file, and its programs starting from the
# unpacked tree, where they find the package's ROM images.
#
#     tests/packaging/package_test.sh BUILD_DIR VERSION   (BUILD_DIR: the package's own build)
set -u
build=$1
version=$2
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

package=$("$here/../../scripts/package.sh" "$build" | tail -n 1) || { echo "FAILED: scripts/package.sh" >&2; exit 1; }
[ "$(basename "$package")" = "pellanvortix_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "the package is named $(basename "$package")"
[ "$(dpkg-deb -f "$package" Package)" = pellanvortix ] || fail "the package's name is $(dpkg-deb -f "$package" Package)"
[ "$(dpkg-deb -f "$package" Version)" = "$version" ] || fail "the package's version is $(dpkg-deb -f "$package" Version)"
depends=$(dpkg-deb -f "$package" Depends)
for library in libc6 libgtk-3-0 libsdl2-2.0-0 libpng16-16 libasound2; do
  [[ ",$depends," == *[,\ ]$library[\ ,]* ]] || fail "the package does not depend on $library: $depends"
done

root=$work/root
dpkg-deb -x "$package" "$root"
while read -r file; do
  [ -f "$root/usr/$file" ] || fail "not in the package: /usr/$file"
done <"$here/installed_files.txt"
for program in pellanvortix pellanvortix-run pellanvortix-tape; do
  answer=$("$root/usr/bin/$program" --version 2>&1) || fail "$program --version ended with exit code $?"
  [ "$answer" = "$program $version" ] || fail "$program --version said: $answer"
done
# The unpacked tree's bin folder is writable here, so the settings stay in it.
XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data "$root/usr/bin/pellanvortix-run" --frames 60 --text \
  >"$work/run.out" 2>"$work/run.err" || fail "pellanvortix-run from the package ended with exit code $?"
[ -s "$work/run.err" ] && fail "pellanvortix-run from the package said: $(cat "$work/run.err")"

[ "$failures" -eq 0 ] && echo "The package builds, unpacks and runs."
exit $((failures > 0))
