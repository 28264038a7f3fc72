#!/usr/bin/env bash
# The configuration files tunewell.exe looks for as it starts, read from Wine's trace of the
# files it opens: Qt's qt.conf and qtlogging.ini only in the program's own folder, never in
# the folder Qt was built in, which on Windows any user could make (C:\root\.cache\...).
# Besides those, Qt reads the logging rules of QtProject\qtlogging.ini in the user's own
# AppData and in ProgramData, its documented places for them, which only turn messages on and
# off.
#   config_files.sh TUNEWELL_EXE WINE_SH
set -Eeuo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine_test.sh"
exe=$1
wine_test_init "$2"
title=${TUNEWELL_WINDOW_TITLE:?is set by ctest, from CMake}

folder="$state/prefix/drive_c/Program Files/Tunewell"
mkdir -p "$folder"
cp "$exe" "$folder/tunewell.exe"
TUNEWELL_WINEDEBUG=+file wine_in 'C:\Program Files\Tunewell\tunewell.exe' >"$e2e_work/out.log" 2>"$e2e_work/trace.log" &
app=$!
e2e_pids+=("$app")
shown() { x xdotool search --name "^$title\$" >/dev/null 2>&1; }
status=0
wait_until --while "$app" 30 shown || status=$?
e2e_waited "$status" 30 tunewell.exe "its window"
wine_in taskkill /IM tunewell.exe >/dev/null
wait_until 20 e2e_gone "$app" || e2e_fail "tunewell.exe did not close"

# Every name the trace shows of a file the program looked for, as Windows writes it.
looked=$(grep -a -o 'L"[^"]*"' "$e2e_work/trace.log" | sed 's/^L"//; s/"$//; s/\\\\/\\/g; s/^\\??\\//; s/^\\\\?\\//' |
    grep -i -E '(^|\\)(qt6?\.conf|qtlogging\.ini)$' | grep -i -E '^([a-z]:|\\)' | sort -u)
[ -n "$looked" ] || e2e_fail "the trace shows no configuration file looked for: is +file tracing working? $(head -c 500 "$e2e_work/trace.log")"
outside=$(grep -v -i -F 'C:\Program Files\Tunewell\' <<<"$looked" |
    grep -v -i -E '^C:\\(users\\[^\\]+\\AppData\\Local|ProgramData)\\QtProject\\qtlogging\.ini$' || true)
[ -z "$outside" ] || e2e_fail "tunewell.exe looks for configuration outside its folder: $outside"
e2e_log "configuration looked for: $(tr '\n' ' ' <<<"$looked")"
