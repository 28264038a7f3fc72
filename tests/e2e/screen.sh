#!/usr/bin/env bash
# Looks at the real program's window on a private X server: its client area must match the
# window rendered in-process with the dialog look (so main set that look up), and what only
# shows when drawn must be there: the result centred in its box, every frame's caption drawn,
# the check box's caption wrapped to its lines. With STYLE, the program is started with
# -style STYLE and the reference is drawn in that style: the screen must follow the option. On
# a DESKTOP other than plain, whose platform theme hands Qt programs a large font of its own,
# the window must still match the reference, which is rendered without any theme: it keeps its
# dialog font, so no caption is cut off.
#
#   screen.sh DESKTOP TUNEWELL XCLIENT REFERENCE_RENDER DESKTOP_FONT [STYLE]
set -Eeuo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

[ $# -eq 5 ] || [ $# -eq 6 ] ||
    { echo "usage: $0 DESKTOP TUNEWELL XCLIENT REFERENCE_RENDER DESKTOP_FONT [STYLE]" >&2; exit 2; }
desktop=$1 tunewell=$2 xclient=$3 reference=$4 desktop_font=$5 style=${6:-}
style_args=()
[ -z "$style" ] || style_args=(-style "$style")
title=${TUNEWELL_WINDOW_TITLE:?is set by ctest, from CMake}
themes=/usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes
# The desktop's own font, larger than the dialog font and of another family.
large_family="DejaVu Sans" large_points=14
# Pixels allowed to differ by more than the fuzz: none differ today, and a missing look or a
# caption moves hundreds.
tolerance=16
fuzz=10%
# Darker than this is ink (text); the frames' etched lines and the boxes' borders are lighter.
ink=40%

e2e_init

# desktop: the variables that set it up, in a configuration folder of the test's own.
config=$e2e_work/config
case "$desktop" in
    plain) settings=() ;;
    # The Qt configuration tool's general font, which its theme sets once the event loop runs.
    qt6ct-large-font)
        [ -e "$themes/libqt6ct.so" ] || e2e_fail "no qt6ct platform theme: install qt6ct"
        mkdir -p "$config/qt6ct"
        printf '[Fonts]\ngeneral="%s,%s,-1,5,50,0,0,0,0,0"\n' "$large_family" "$large_points" \
            >"$config/qt6ct/qt6ct.conf"
        settings=(QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$config") ;;
    # GTK's font, handed to Qt by its GTK 3 platform theme.
    gtk3-large-font)
        [ -e "$themes/libqgtk3.so" ] || e2e_fail "no GTK 3 platform theme for Qt: install qt6-gtk-platformtheme"
        mkdir -p "$config/gtk-3.0"
        printf '[Settings]\ngtk-font-name=%s %s\n' "$large_family" "$large_points" >"$config/gtk-3.0/settings.ini"
        settings=(QT_QPA_PLATFORMTHEME=gtk3 XDG_CONFIG_HOME="$config") ;;
    *) e2e_fail "unknown desktop '$desktop'" ;;
esac

e2e_start_xvfb
e2e_base_env
e2e_env+=(LC_ALL=C.UTF-8)
run=(env -i "${e2e_env[@]}" timeout 30)

# The desktop's font has to reach a plain Qt program, or the case would test nothing. GTK keeps
# what it set up until the process ends; the probe is no part of the program, so a sanitized
# build's leak check has nothing to say about it.
if [ ${#settings[@]} -gt 0 ]; then
    probe_env=("${e2e_env[@]}" "${settings[@]}")
    [ -z "${ASAN_OPTIONS:-}" ] || probe_env+=("ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0")
    given=$(env -i "${probe_env[@]}" timeout 30 "$desktop_font" 2>"$e2e_work/desktop-font.log") ||
        e2e_fail "the desktop-font probe failed"
    [ "$given" = "$large_family $large_points" ] ||
        e2e_fail "$desktop gives Qt programs the font '$given', not '$large_family $large_points': it is not set up"
    e2e_log "$desktop gives Qt programs $given"
fi

env -i "${e2e_env[@]}" "${settings[@]}" "$tunewell" "${style_args[@]}" >"$e2e_work/tunewell.log" 2>&1 &
app=$!
e2e_pids+=("$app")

e2e_wait_drawn "$xclient" "$title" "$app" "${run[@]}"
id=$window_id left=$window_left top=$window_top width=$window_width height=$window_height
real=$e2e_work/real.png ref=$e2e_work/reference.png places=$e2e_work/places.txt
"${run[@]}" import -window root -crop "${width}x$height+$left+$top" +repage "$real" ||
    e2e_fail "could not grab the window's area"

# The same window drawn by its own widgets, offscreen: what the program shows if main set it
# up as the window expects. Fonts and hinting are fontconfig's in both.
env -i "${e2e_env[@]}" QT_QPA_PLATFORM=offscreen "$reference" "$ref" "$places" ${style:+"$style"} \
    >"$e2e_work/reference.log" 2>&1 ||
    e2e_fail "the reference render failed"

# Where the grab and the reference differ, and which controls that covers.
differing=$(compare -metric AE -fuzz "$fuzz" "$real" "$ref" "$e2e_work/diff.png" 2>&1 || true)
[[ "$differing" =~ ^[0-9]+$ ]] || e2e_fail "compare could not compare the two images: $differing"
if [ "$differing" -gt "$tolerance" ]; then
    # Differing pixels white on black, then their bounding box; compare's status says they differ.
    compare -fuzz "$fuzz" -compose src -highlight-color white -lowlight-color black "$real" "$ref" \
        "$e2e_work/mask.png" 2>/dev/null || true
    box=$(convert "$e2e_work/mask.png" -format '%@' info: 2>/dev/null || true)
    read -r bw bh bx by <<<"$(tr 'x+' '  ' <<<"$box")"
    covered=$(awk -v x="$bx" -v y="$by" -v w="$bw" -v h="$bh" \
        '$1 == "widget" && $3 < x + w && x < $3 + $5 && $4 < y + h && y < $4 + $6 { printf " %s", $2 }' "$places")
    kept=$(mktemp -d "${TMPDIR:-/tmp}/tunewell-screen.XXXXXX")
    cp "$real" "$ref" "$e2e_work/diff.png" "$kept/"
    e2e_fail "the window on screen differs from the reference render in $differing pixels (fuzz $fuzz)," \
        "within ${box:-?} of the client area, over:${covered:- nothing named}." \
        "Does main apply the dialog look${style:+ over the style $style}, and does the window keep its font" \
        "on this desktop ($desktop)? The images are kept in $kept"
fi
e2e_log "$desktop${style:+, style $style}: screen and reference differ in $differing pixels" \
    "(fuzz $fuzz, $tolerance allowed)"

# The places the reference lists, by "KIND/NAME".
declare -A places_of=()
while read -r kind name rest; do places_of[$kind/$name]=$rest; done <"$places"
# Sets rect to "X Y W H" of KIND NAME.
need_place() {
    rect=${places_of[$1/$2]:-}
    [ -n "$rect" ] || e2e_fail "the reference lists no $1 $2"
}
# The ink in X Y W H of the grab, cropped in by INSET: "W H X Y" of its bounding box within the
# crop ("0 0 ..." when there is none), then the crop's width and height.
ink_box() {
    local x=$(($1 + $5)) y=$(($2 + $5)) w=$(($3 - 2 * $5)) h=$(($4 - 2 * $5)) box
    box=$(convert "$real" -crop "${w}x$h+$x+$y" +repage -colorspace Gray -threshold "$ink" -format '%@' info: 2>/dev/null)
    echo "$(tr 'x+' '  ' <<<"$box") $w $h"
}

# The result box: its number centred, as the classic box draws it.
need_place widget txtJets
# shellcheck disable=SC2086 # rect is four numbers
read -r iw _ ix _ cw _ <<<"$(ink_box $rect 3)"
[ "$iw" -gt 0 ] || e2e_fail "the result box shows no text"
off=$((2 * ix + iw - cw))  # twice the distance from the ink's centre to the box's
[ "${off#-}" -le 4 ] || e2e_fail "the result box's text is not centred: its ink spans x $ix to $((ix + iw))" \
    "of $cw pixels ($((off / 2)) px off centre)"

# Every caption the style draws itself has ink where the style puts it.
captions=0
for key in "${!places_of[@]}"; do
    [[ "$key" == caption/* ]] || continue
    # shellcheck disable=SC2086
    read -r iw _ <<<"$(ink_box ${places_of[$key]} 0)"
    [ "$iw" -gt 0 ] || e2e_fail "${key#caption/}'s caption is not drawn: no ink at ${places_of[$key]}"
    captions=$((captions + 1))
done

# The check box's caption in as many lines of ink as it wraps to.
for key in "${!places_of[@]}"; do
    [[ "$key" == lines/* ]] || continue
    name=${key#lines/} want=${places_of[$key]}
    need_place caption "$name"
    read -r x y w h <<<"$rect"
    got=$(convert "$real" -crop "${w}x$h+$x+$y" +repage -colorspace Gray -threshold "$ink" -negate -scale "1x$h!" \
        -depth 8 txt:- | awk -F'[(,)]' 'NR > 1 { on = $3 > 0; if (on && !was) lines++; was = on } END { print lines + 0 }')
    [ "$got" -eq "$want" ] ||
        e2e_fail "$name's caption is drawn in $got lines of ink, wanted $want (wrapped inside its box)"
done
e2e_log "result centred, $captions captions drawn, check-box caption wrapped"
