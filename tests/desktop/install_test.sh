#!/usr/bin/env bash
# The install rules and the installed game:
#   install into a temporary DESTDIR; the launcher and the metainfo pass their validators; every
#   icon has the size its folder names; the installed game (a relocated prefix: the tree lives
#   under DESTDIR) finds its data and keeps its scores in $XDG_DATA_HOME/tessellix, not beside
#   its binary; an unusable user folder is a message on stderr and the game goes on; a portable
#   copy (data/ beside the binary) still writes beside its binary.
#
#   install_test.sh BUILD_DIR APP_ID WITH_ICONS
set -uo pipefail
build=$1 app=$2 with_icons=$3
source "$(dirname "$0")/lib.sh"

root=$work/root
prefix=/opt/tessellix-test
DESTDIR=$root cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install"; finish; }
tree=$root$prefix

for file in bin/tessellix bin/tessellix-scored share/tessellix/data/tessellix.res \
  share/tessellix/data/Sprites.tga share/tessellix/data/font.ttf \
  share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
  share/man/man6/tessellix.6 share/man/man1/tessellix-scored.1; do
  check "installed $file" test -s "$tree/$file"
done
check "the artwork's contact sheet is left out" test ! -e "$tree/share/tessellix/data/sprites_contact_sheet.png"
check "desktop-file-validate" desktop-file-validate "$tree/share/applications/$app.desktop"
check "appstreamcli validate" appstreamcli validate --no-net "$tree/share/metainfo/$app.metainfo.xml"
check "the launcher names the icon" \
  grep -qx "Icon=$app" "$tree/share/applications/$app.desktop"
check "the launcher's categories" grep -qx "Categories=Game;LogicGame;" \
  "$tree/share/applications/$app.desktop"
check "the launcher's daily challenge action" \
  grep -Pzq "\\[Desktop Action daily\\]\\nName=Daily challenge\\nExec=tessellix --daily\\n" \
  "$tree/share/applications/$app.desktop"

# PNG: the width and height are the big-endian words at bytes 16 and 20 of the file.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }
if [[ $with_icons == 1 ]]; then
  for size in 16 24 32 48 64 128 256 512; do
    icon=$tree/share/icons/hicolor/${size}x${size}/apps/$app.png
    if [[ -f $icon ]]; then
      check "icon $size has its size" test "$(png_size "$icon")" = "${size}x${size}"
    else
      fail "icon $icon missing"
    fi
  done
  svg=$tree/share/icons/hicolor/scalable/apps/$app.svg
  check "scalable icon is an SVG" grep -q "<svg" "$svg"
else
  echo "skipped: icons (the build does not generate data)"
fi

# The installed game, started with a user data folder of its own.
export XDG_DATA_HOME=$work/xdg
start_game "$work/installed.log" "$tree/bin/tessellix"
check "installed game writes HS.raw in \$XDG_DATA_HOME/tessellix" \
  wait_for_file "$XDG_DATA_HOME/tessellix/HS.raw" 60
check "HS.raw has its 840 bytes" test "$(stat -c %s "$XDG_DATA_HOME/tessellix/HS.raw" 2>/dev/null)" = 840
sleep 1
check "installed game still runs" kill -0 "$game_pid"
check "installed game ends cleanly" stop_game
check "nothing is written beside the installed binary" test ! -e "$tree/bin/HS.raw"
check "nor into the data folder" test ! -e "$tree/share/tessellix/HS.raw"
if grep -qi "cannot\|missing" "$work/installed.log"; then
  fail "installed game complained:"
  cat "$work/installed.log" >&2
fi

# A user folder that cannot be made (a file stands in its place: root may write anywhere else).
export XDG_DATA_HOME=$work/not-a-folder
touch "$XDG_DATA_HOME"
start_game "$work/unwritable.log" "$tree/bin/tessellix"
check "the folder problem is reported on stderr" \
  bash -c "for i in \$(seq 300); do grep -q 'cannot create the folder $XDG_DATA_HOME/tessellix' '$work/unwritable.log' && exit 0; sleep 0.1; done; exit 1"
sleep 1
check "the game goes on without its folder" kill -0 "$game_pid"
check "and ends cleanly" stop_game

# A portable copy: the binary with data/ beside it keeps its files there.
portable=$work/portable
mkdir -p "$portable"
cp "$build/tessellix" "$portable/tessellix"
ln -s "$(readlink -f "$build/data")" "$portable/data"
export XDG_DATA_HOME=$work/xdg-portable
start_game "$work/portable.log" "$portable/tessellix"
check "portable copy writes HS.raw beside its binary" wait_for_file "$portable/HS.raw" 60
check "portable copy ends cleanly" stop_game
check "portable copy leaves the user's data folder alone" test ! -e "$XDG_DATA_HOME"

finish
