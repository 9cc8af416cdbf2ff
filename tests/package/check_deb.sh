#!/usr/bin/env bash
# check_deb.sh --build DIR --source DIR --package NAME --version V --app-id ID
#              --release-date DATE --maintainer TEXT --homepage URL
#              --completion-dir DIR
# Builds the Debian package from the build folder with CPack into a scratch
# folder, and checks it as a user's system would get it: the control fields,
# every file with its owner and rights, the programs start from the unpacked
# tree, lintian finds no error nor warning, and the unpacked desktop entry,
# AppStream file, manual pages and completion pass their own checks. Needs
# dpkg-dev, lintian, desktop-file-utils, appstream, man-db, bash-completion.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"

while [ $# -gt 0 ]; do
  case "$1" in
    --build) BUILD="$2" ;;
    --source) SOURCE="$2" ;;
    --package) PACKAGE="$2" ;;
    --version) VERSION="$2" ;;
    --app-id) APP_ID="$2" ;;
    --release-date) RELEASE_DATE="$2" ;;
    --maintainer) MAINTAINER="$2" ;;
    --homepage) HOMEPAGE="$2" ;;
    --completion-dir) COMPLETION_DIR="$2" ;;
    *) echo "check_deb: unknown argument $1" >&2; exit 2 ;;
  esac
  shift 2
done

failed=0
fail() { echo "check_deb: $*"; failed=1; }
step() { echo "check_deb: -- $*"; }

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

step "cpack -G DEB"
if ! cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/cpack" >"$WORK/cpack.log" 2>&1; then
  cat "$WORK/cpack.log"
  fail "cpack failed"
  exit 1
fi
ARCH="$(dpkg --print-architecture)"
DEB="$WORK/cpack/${PACKAGE}_${VERSION}_${ARCH}.deb"
if [ ! -f "$DEB" ]; then
  ls -l "$WORK/cpack"
  fail "no ${PACKAGE}_${VERSION}_${ARCH}.deb"
  exit 1
fi
echo "check_deb: built $(basename "$DEB"), $(stat -c %s "$DEB") bytes"

step "control fields"
field() { dpkg-deb -f "$DEB" "$1"; }
expect_field() {
  local got
  got="$(field "$1")"
  [ "$got" = "$2" ] || fail "control field $1 is '$got', expected '$2'"
}
expect_field Package "$PACKAGE"
expect_field Version "$VERSION"
expect_field Architecture "$ARCH"
expect_field Section games
expect_field Priority optional
expect_field Maintainer "$MAINTAINER"
expect_field Homepage "$HOMEPAGE"
expect_field Recommends "fonts-liberation | fonts-liberation2"
description="$(field Description)"
summary="$(head -n 1 <<<"$description")"
[ -n "$summary" ] && [ "${#summary}" -le 80 ] || fail "the description's first line '$summary' is empty or longer than 80 characters"
[ "$(wc -l <<<"$description")" -ge 4 ] || fail "the description has no long part: $description"
awk 'length > 80 { print "check_deb: a description line is longer than 80 characters: " $0; bad = 1 } END { exit bad }' \
  <<<"$description" || failed=1
# dpkg-shlibdeps wrote Depends from the libraries the programs link.
depends="$(field Depends)"
for lib in libc6 libstdc++6 libgcc-s1 libqt6core6 libqt6gui6 libqt6widgets6; do
  sed 's/, /\n/g' <<<"$depends" | grep -qE "^${lib//+/\\+} \(>= [^)]+\)$" ||
    fail "Depends lacks a versioned $lib: $depends"
done
[[ "$(field Installed-Size)" =~ ^[0-9]+$ ]] || fail "no Installed-Size"
dpkg-deb --ctrl-tarfile "$DEB" | tar -t | sed 's|^\./||' | grep -v '^$' | sort >"$WORK/control-members"
printf '%s\n' control md5sums | diff -u - "$WORK/control-members" || fail "control members differ"
dpkg-deb -f "$DEB" | sed -n 's/^\([A-Za-z-]*\):.*/\1/p' | tr '\n' ' ' | sed 's/^/check_deb: fields: /;s/$/\n/'

step "files"
cat >"$WORK/expected" <<EOF
-rwxr-xr-x ./usr/bin/OrviSudokuSolver
-rwxr-xr-x ./usr/bin/orvi-sudoku
-rw-r--r-- ./usr/share/applications/$APP_ID.desktop
-rw-r--r-- ./usr/$COMPLETION_DIR/orvi-sudoku
-rw-r--r-- ./usr/share/doc/$PACKAGE/changelog.gz
-rw-r--r-- ./usr/share/doc/$PACKAGE/copyright
-rw-r--r-- ./usr/share/icons/hicolor/256x256/apps/orvi-sudoku-solver.png
-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/orvi-sudoku-solver.svg
-rw-r--r-- ./usr/share/lintian/overrides/$PACKAGE
-rw-r--r-- ./usr/share/man/man1/orvi-sudoku.1.gz
-rw-r--r-- ./usr/share/man/man6/OrviSudokuSolver.6.gz
-rw-r--r-- ./usr/share/metainfo/$APP_ID.metainfo.xml
EOF
sort -k2 -o "$WORK/expected" "$WORK/expected"
dpkg-deb -c "$DEB" >"$WORK/contents"
# Every entry belongs to root, every folder is rwxr-xr-x.
awk '$2 != "root/root" { print "check_deb: not owned by root: " $0; bad = 1 } END { exit bad }' "$WORK/contents" || failed=1
awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" { print "check_deb: folder rights: " $0; bad = 1 } END { exit bad }' "$WORK/contents" || failed=1
awk '$1 !~ /^d/ { print $1, $6 }' "$WORK/contents" | sort -k2 >"$WORK/files"
diff -u "$WORK/expected" "$WORK/files" || fail "the package's files differ from the expected list (- expected, + packaged)"
# The completion is where bash-completion looks for it.
if pkg-config --exists bash-completion; then
  [ "/usr/$COMPLETION_DIR" = "$(pkg-config --variable=completionsdir bash-completion)" ] ||
    fail "the completion goes to /usr/$COMPLETION_DIR, pkg-config bash-completion says $(pkg-config --variable=completionsdir bash-completion)"
fi

step "dpkg-deb -x and the unpacked programs"
ROOT="$WORK/root"
dpkg-deb -x "$DEB" "$ROOT"
for exe in "$ROOT/usr/bin/orvi-sudoku" "$ROOT/usr/bin/OrviSudokuSolver"; do
  file -b "$exe" | grep -q ', stripped' || fail "$(basename "$exe") is not stripped: $(file -b "$exe")"
done
# md5sums covers every file, and each sum is right.
dpkg-deb --ctrl-tarfile "$DEB" | tar -xO ./md5sums >"$WORK/md5sums"
(cd "$ROOT" && md5sum --quiet -c "$WORK/md5sums") || fail "md5sums does not match the files"
[ "$(wc -l <"$WORK/md5sums")" -eq "$(wc -l <"$WORK/expected")" ] || fail "md5sums does not list every file"
got="$("$ROOT/usr/bin/orvi-sudoku" --version)"
[ "$got" = "orvi-sudoku $VERSION" ] || fail "orvi-sudoku --version says '$got'"
got="$(echo '.3...1..2..82...6.....963..78.619.3.2.94.57.6.4.728.51..138.....6...24..3..9...7.' |
  "$ROOT/usr/bin/orvi-sudoku")"
[ "$got" = 936571842178243569524896317785619234219435786643728951491387625867152493352964178 ] ||
  fail "the unpacked orvi-sudoku solves a sample as '$got'"
# The same files as the installation rules make.
zcat "$ROOT/usr/share/doc/$PACKAGE/changelog.gz" | head -n 1 | grep -qF "$PACKAGE ($VERSION)" ||
  fail "the changelog's first entry is not $PACKAGE ($VERSION)"
grep -qF "Source: $HOMEPAGE" "$ROOT/usr/share/doc/$PACKAGE/copyright" || fail "the copyright file names no Source"

step "desktop entry"
entry="$ROOT/usr/share/applications/$APP_ID.desktop"
cmake -DDESKTOP_FILE="$entry" -P "$SOURCE/cmake/ValidateDesktopEntry.cmake" || fail "the desktop entry is not valid"
program="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")"
icon="$(sed -n 's/^Icon=//p' "$entry")"
[ -x "$ROOT/usr/bin/$program" ] || fail "the entry starts $program, not in /usr/bin"
ls "$ROOT"/usr/share/icons/hicolor/*/apps/"$icon".* >/dev/null 2>&1 || fail "no icon $icon in the hicolor theme"

step "AppStream"
bash "$HERE/check_appstream.sh" "$ROOT/usr/share/metainfo/$APP_ID.metainfo.xml" "$entry" \
  "$VERSION" "$RELEASE_DATE" "$SOURCE/docs" || fail "the AppStream file"

step "manual pages"
bash "$HERE/check_manpages.sh" "$ROOT/usr/share/man/man1/orvi-sudoku.1.gz" \
  "$ROOT/usr/share/man/man6/OrviSudokuSolver.6.gz" || fail "the manual pages"
bash "$HERE/check_help_options.sh" "$ROOT/usr/bin/orvi-sudoku" "$ROOT/usr/share/man/man1/orvi-sudoku.1.gz" \
  "$ROOT/usr/$COMPLETION_DIR/orvi-sudoku" || fail "the options of --help"

step "lintian"
# Errors and warnings fail; infos are shown, and so are overridden tags
# (as O:), which --show-overrides makes lintian count in its exit status:
# the lines decide. The one override allowed is packaging/lintian-overrides',
# whose reason docs/packaging.md gives too.
LINTIAN=(lintian --display-info --show-overrides --tag-display-limit 0)
[ "$(id -u)" -ne 0 ] || LINTIAN+=(--allow-root)
rc=0
"${LINTIAN[@]}" "$DEB" >"$WORK/lintian.log" 2>&1 || rc=$?
cat "$WORK/lintian.log"
if [ "$rc" -ne 0 ] && [ "$rc" -ne 2 ]; then
  fail "lintian itself failed (exit status $rc)"
elif grep -qE '^(E|W): ' "$WORK/lintian.log"; then
  fail "lintian found errors or warnings"
else
  echo "check_deb: lintian: no error, no warning"
fi
overridden="$(sed -n 's/^O: [^ ]*: \([^ ]*\).*/\1/p' "$WORK/lintian.log" | sort -u | tr '\n' ' ')"
[ "$overridden" = "package-section-games-but-contains-no-game " ] ||
  fail "lintian overrides '$overridden', expected package-section-games-but-contains-no-game alone"

if [ "$failed" -ne 0 ]; then
  echo "check_deb: FAILED"
  exit 1
fi
echo "check_deb: $(basename "$DEB") passed every check"
