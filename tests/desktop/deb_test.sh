#!/usr/bin/env bash
# scripts/package.sh builds a .deb of the build folder; its control data names the package, its
# section and the libraries the binaries need, and it holds the binaries, the data, the
# launcher, the metainfo, the manual pages and (when the build paints them) the icons.
#
#   deb_test.sh SOURCE_DIR BUILD_DIR APP_ID WITH_ICONS
set -uo pipefail
source_dir=$1 build=$2 app=$3 with_icons=$4
source "$(dirname "$0")/lib.sh"

deb=$(bash "$source_dir/scripts/package.sh" --build-dir "$build" --no-build --output "$work/out" \
  2>"$work/package.log" | tail -n 1)
check "package.sh names a .deb" test -f "$deb"
[[ -f $deb ]] || finish

field() { dpkg-deb --field "$deb" "$1"; }
check "package name" test "$(field Package)" = tessellix
check "section games" test "$(field Section)" = games
check "architecture of the build machine" test "$(field Architecture)" = "$(dpkg --print-architecture)"
depends=$(field Depends)
echo "Depends: $depends"
for library in libc6 libsdl2-2.0-0 libpng16-16 libjpeg62-turbo libfreetype6 libvorbisfile3 \
  libsqlite3-0; do
  check "depends on $library" grep -q "\b$library\b" <<<"$depends"
done

dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
for file in /usr/bin/tessellix /usr/bin/tessellix-scored /usr/share/tessellix/data/tessellix.res \
  /usr/share/tessellix/data/Sprites.tga /usr/share/tessellix/data/font.ttf \
  /usr/share/applications/$app.desktop /usr/share/metainfo/$app.metainfo.xml \
  /usr/share/man/man6/tessellix.6 /usr/share/man/man1/tessellix-scored.1; do
  check "holds $file" grep -qx "$file" "$work/contents"
done
if [[ $with_icons == 1 ]]; then
  check "holds the 48 px icon" grep -qx "/usr/share/icons/hicolor/48x48/apps/$app.png" "$work/contents"
  check "holds the scalable icon" grep -qx "/usr/share/icons/hicolor/scalable/apps/$app.svg" "$work/contents"
fi
check "holds no tests" bash -c "! grep -q '_test\|/tests/' '$work/contents'"

# The packaged game is the stripped build of the same program.
dpkg-deb --extract "$deb" "$work/tree"
check "the packaged game answers --version" \
  bash -c "'$work/tree/usr/bin/tessellix' --version | grep -q '^tessellix '"
check "the packaged server answers --help" \
  bash -c "'$work/tree/usr/bin/tessellix-scored' --help | grep -q '^usage: tessellix-scored'"
check "the packaged game refuses an unknown option with status 2" \
  bash -c "'$work/tree/usr/bin/tessellix' --no-such-option 2>/dev/null; test \$? -eq 2"
finish
