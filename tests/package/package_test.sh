#!/bin/sh
# Checks of the Debian package, one a command; each extracts what it needs into a temporary
# folder of its own.
#
#   package_test.sh build    <build dir> <deb> <cpack>   make the package with CPack
#   package_test.sh contents <deb> <version> <build dir>
#   package_test.sh desktop  <deb>
#   package_test.sh metainfo <deb> <version>
#   package_test.sh manual   <deb> <version>
#   package_test.sh icons    <deb> <make_data>
#   package_test.sh lintian  <deb>
set -eu

ID=io.github.kalevrin.Kalevrin
ICON_SIZES="32 48 64 128 256"
SCREENSHOTS="playing hall-of-fame portuguese slovak"
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)

check=$1
deb=$2
shift 2

failures=0
fail() {
    printf 'FAILED: %s\n' "$*"
    failures=$((failures + 1))
}

scratch=$(mktemp -d /tmp/kalevrin-package-XXXXXX)
trap 'rm -rf "$scratch"' EXIT

# The package's files under $scratch/root.
extract() {
    if ! dpkg-deb -x "$deb" "$scratch/root"; then
        echo "cannot unpack $deb"
        exit 1
    fi
}

# Fails unless the file holds a line equal to the text.
expect_line() {
    grep -qxF -- "$2" "$1" || fail "$(basename "$1") has no line \"$2\""
}

case $check in
build)
    build_dir=$deb
    deb=$1
    cpack=$2
    rm -f "$deb"
    cd "$build_dir"
    "$cpack" -G DEB --config CPackConfig.cmake
    [ -f "$deb" ] || fail "cpack wrote no $deb"
    ;;

contents)
    version=$1
    build_dir=$2
    dpkg-deb -c "$deb" >"$scratch/listing"
    # Every entry belongs to root; folders are 0755, files 0644 but the two programs.
    awk '$2 != "root/root" { print "owner of " $6 ": " $2 }' "$scratch/listing" >"$scratch/owners"
    [ ! -s "$scratch/owners" ] || fail "$(cat "$scratch/owners")"
    awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" { print $6 ": " $1 }' "$scratch/listing" >"$scratch/dirs"
    [ ! -s "$scratch/dirs" ] || fail "folder modes: $(cat "$scratch/dirs")"
    awk '$1 !~ /^d/ { print $1, $6 }' "$scratch/listing" | sort >"$scratch/files"
    {
        echo "-rwxr-xr-x ./usr/games/kalevrin"
        echo "-rwxr-xr-x ./usr/lib/games/kalevrin/kalevrin"
        echo "-rw-r--r-- ./usr/share/applications/$ID.desktop"
        echo "-rw-r--r-- ./usr/share/doc/kalevrin/changelog.gz"
        echo "-rw-r--r-- ./usr/share/doc/kalevrin/copyright"
        for name in $SCREENSHOTS; do
            echo "-rw-r--r-- ./usr/share/doc/kalevrin/screenshots/$name.png"
        done
        echo "-rw-r--r-- ./usr/share/games/kalevrin/lorvenk.dat"
        for size in $ICON_SIZES; do
            echo "-rw-r--r-- ./usr/share/icons/hicolor/${size}x$size/apps/$ID.png"
        done
        echo "-rw-r--r-- ./usr/share/man/man6/kalevrin.6.gz"
        echo "-rw-r--r-- ./usr/share/metainfo/$ID.metainfo.xml"
    } | sort >"$scratch/expected"
    if ! diff -u "$scratch/expected" "$scratch/files"; then
        fail "the package's files differ from the layout above (- expected, + found)"
    fi

    dpkg-deb -f "$deb" >"$scratch/control"
    cat "$scratch/control"
    expect_line "$scratch/control" "Package: kalevrin"
    expect_line "$scratch/control" "Version: $version"
    expect_line "$scratch/control" "Architecture: $(dpkg --print-architecture)"
    expect_line "$scratch/control" "Section: games"
    expect_line "$scratch/control" "Priority: optional"
    grep -q '^Maintainer: .* <.*@.*>$' "$scratch/control" || fail "no maintainer with an address"
    grep -q '^Depends: .*liballegro4\.4 (>= ' "$scratch/control" ||
        fail "the dependencies do not name the Allegro library the game is linked with"
    grep -q '^Description: .' "$scratch/control" || fail "no description"
    grep -q '^ .' "$scratch/control" || fail "no long description"

    extract
    newest=$(gzip -dc "$scratch/root/usr/share/doc/kalevrin/changelog.gz" | head -n 1)
    case $newest in
    "kalevrin ($version) "*) ;;
    *) fail "the changelog's newest entry is not version $version: $newest" ;;
    esac
    launcher=$scratch/root/usr/games/kalevrin
    sh -n "$launcher" || fail "the launcher is not a valid shell script"
    expect_line "$launcher" "game='/usr/lib/games/kalevrin/kalevrin'"
    expect_line "$launcher" "datafile='/usr/share/games/kalevrin/lorvenk.dat'"
    cmp "$build_dir/lorvenk.dat" "$scratch/root/usr/share/games/kalevrin/lorvenk.dat" ||
        fail "the packaged lorvenk.dat is not the built one"
    for name in $SCREENSHOTS; do
        picture=$scratch/root/usr/share/doc/kalevrin/screenshots/$name.png
        kind=$(file -b "$picture")
        [ "$kind" = "PNG image data, 800 x 600, 8-bit/color RGB, non-interlaced" ] ||
            fail "screenshot $name.png: $kind"
        cmp "$SOURCE_DIR/docs/screenshots/$name.png" "$picture" ||
            fail "the packaged $name.png is not the one in docs/screenshots"
    done
    game_type=$(file -b "$scratch/root/usr/lib/games/kalevrin/kalevrin")
    case $game_type in
    ELF*", stripped") ;;
    *) fail "the game is not a stripped ELF program: $game_type" ;;
    esac
    ;;

desktop)
    extract
    entry=$scratch/root/usr/share/applications/$ID.desktop
    desktop-file-validate "$entry" >"$scratch/validate" 2>&1 || true
    cat "$scratch/validate"
    [ ! -s "$scratch/validate" ] || fail "desktop-file-validate has something to say"
    expect_line "$entry" "Type=Application"
    expect_line "$entry" "Exec=kalevrin"
    expect_line "$entry" "Icon=$ID"
    expect_line "$entry" "Categories=Game;LogicGame;"
    grep -q '^Comment=.' "$entry" || fail "no comment"
    [ -x "$scratch/root/usr/games/kalevrin" ] || fail "Exec names no program of the package"
    for size in $ICON_SIZES; do
        [ -f "$scratch/root/usr/share/icons/hicolor/${size}x$size/apps/$ID.png" ] ||
            fail "no $size-pixel icon named $ID"
    done
    ;;

metainfo)
    version=$1
    extract
    metainfo=$scratch/root/usr/share/metainfo/$ID.metainfo.xml
    status=0
    appstreamcli validate --no-net --pedantic "$metainfo" >"$scratch/validate" 2>&1 || status=$?
    cat "$scratch/validate"
    [ "$status" -eq 0 ] || fail "appstreamcli validate ended with status $status"
    # Errors, warnings and infos fail; the pedantic note on the capital in the id does not.
    if grep -q '^[EWI]: ' "$scratch/validate"; then
        fail "appstreamcli has more than pedantic notes"
    fi
    for element in "<id>$ID</id>" \
        "<launchable type=\"desktop-id\">$ID.desktop</launchable>" \
        '<project_license>MIT</project_license>' \
        '<content_rating type="oars-1.1"/>' \
        '<category>LogicGame</category>' \
        "<release version=\"$version\"" \
        "/usr/share/doc/kalevrin/screenshots"; do
        grep -qF -- "$element" "$metainfo" || fail "the metainfo has no $element"
    done
    [ -f "$scratch/root/usr/share/applications/$ID.desktop" ] ||
        fail "the launchable desktop entry is not in the package"
    ;;

manual)
    version=$1
    extract
    page=$scratch/root/usr/share/man/man6/kalevrin.6.gz
    MANWIDTH=1000 man --warnings -l "$page" >"$scratch/text" 2>"$scratch/warnings" ||
        fail "man failed on the page"
    cat "$scratch/warnings"
    [ ! -s "$scratch/warnings" ] || fail "man has warnings"
    whatis=$(lexgrog "$page") || fail "lexgrog cannot read the NAME section"
    echo "$whatis"
    for heading in NAME SYNOPSIS DESCRIPTION "HOW TO PLAY" KEYS DIFFICULTIES FILES ENVIRONMENT \
        "EXIT STATUS" COPYRIGHT; do
        grep -qx -- "$heading" "$scratch/text" || fail "no section $heading"
    done
    for word in F2 Esc Up Down "=, +, -" "keypad" F9 F10 Easy Medium Hard lorvenk.dat melhores.lvk \
        prefere.lvk .local/share/kalevrin XDG_DATA_HOME build/play "KALEVRIN $version" \
        "Apply scaling themselves"; do
        grep -qF -- "$word" "$scratch/text" || fail "the page never says $word"
    done
    ;;

icons)
    make_data=$1
    extract
    mkdir "$scratch/first" "$scratch/second"
    # shellcheck disable=SC2086 # the sizes are separate arguments
    "$make_data" --icons "$scratch/first" $ICON_SIZES
    # shellcheck disable=SC2086
    "$make_data" --icons "$scratch/second" $ICON_SIZES
    for size in $ICON_SIZES; do
        icon=$scratch/root/usr/share/icons/hicolor/${size}x$size/apps/$ID.png
        kind=$(file -b "$icon")
        [ "$kind" = "PNG image data, $size x $size, 8-bit/color RGBA, non-interlaced" ] ||
            fail "$size-pixel icon: $kind"
        # Only the three chunks a picture needs: no time or text that could change.
        chunks=$(od -An -v -tu1 "$icon" | awk '
            { for (i = 1; i <= NF; i++) b[n++] = $i }
            END {
                at = 8
                while (at + 8 <= n) {
                    length_ = ((b[at] * 256 + b[at + 1]) * 256 + b[at + 2]) * 256 + b[at + 3]
                    type = sprintf("%c%c%c%c", b[at + 4], b[at + 5], b[at + 6], b[at + 7])
                    printf "%s%s", sep, type
                    sep = " "
                    at += 12 + length_
                }
            }')
        [ "$chunks" = "IHDR IDAT IEND" ] || fail "$size-pixel icon has the chunks $chunks"
        cmp "$scratch/first/icon_$size.png" "$scratch/second/icon_$size.png" ||
            fail "two drawings of the $size-pixel icon differ"
        cmp "$scratch/first/icon_$size.png" "$icon" ||
            fail "the packaged $size-pixel icon is not the one the generator draws"
    done
    ;;

lintian)
    status=0
    lintian --fail-on error,warning --display-info --pedantic "$deb" >"$scratch/lintian" 2>&1 ||
        status=$?
    grep -v '^running with root privileges is not recommended!$' "$scratch/lintian" || true
    [ "$status" -eq 0 ] || fail "lintian reports errors or warnings (status $status)"
    ;;

*)
    echo "unknown check: $check"
    exit 2
    ;;
esac

[ "$failures" -eq 0 ]
