#!/usr/bin/env bash
# The installer and its uninstaller under Wine, used as a Windows user would in one of the
# situations below, each in a Wine prefix of its own:
#   silent      installed silently for all users, started from its one Start-menu entry,
#               removed silently: the files, the entry Settings reads, the installer's and
#               the uninstaller's version records, nothing left
#   per-user    the same for the current user alone (/CurrentUser), in the user's hive
#   pages       installed page by page with the keyboard, started from the Finish page, then
#               reinstalled the same way: one entry, one shortcut, nothing left over
#   cancel      over an installed copy, cancelled at each page: the copy left whole
#   running     over a running copy and uninstalled while it runs, silently and page by page:
#               refused, the copy whole; Retry once it is closed goes on
#   upgrade     over 2.04.0001 as the earlier installers left it (a Start-menu folder, keys
#               of their own), page by page: only the new layout is left, and it is removable
#   downgrade   over a later 2.04.0003: refused silently and on No, done on Yes
#   dpi-192     at 200 %: the wizard laid out twice as large, with its pictures
#   installer.sh CASE INSTALLER EARLIER LATER WINE_SH VERSION
set -Eeuo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine_test.sh"

[ $# -eq 6 ] || { echo "usage: $0 CASE INSTALLER EARLIER LATER WINE_SH VERSION" >&2; exit 2; }
case_name=$1 version=$6
wine_test_init "$5"
cp "$2" "$e2e_work/setup.exe"
cp "$3" "$e2e_work/earlier.exe"
cp "$4" "$e2e_work/later.exe"
wine_run() { wine_in --within 60 "$@"; }

drive_c="$state/prefix/drive_c"
user=$(cd "$drive_c/users" && ls | grep -vx Public | head -n 1)
# Where each mode puts the program, its Start-menu entry and its uninstall entry.
folder_AllUsers="$drive_c/Program Files/Tunewell"
folder_CurrentUser="$drive_c/users/$user/AppData/Local/Programs/Tunewell"
menu_AllUsers="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
menu_CurrentUser="$drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
hive_AllUsers=HKLM hive_CurrentUser=HKCU
entry_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Tunewell'
old_key='Software\The Tunewell project'

# Everything of the prefix but Windows itself and temporary files, with each file's checksum:
# equal snapshots mean nothing was changed.
snapshot() {
    (cd "$drive_c" && find . -path ./windows -prune -o -path '*/Temp' -prune -o -type f -print0 |
        LC_ALL=C sort -z | xargs -0 md5sum)
    local hive key
    for hive in HKLM HKCU; do
        for key in "$entry_key" "$old_key"; do registry "$hive\\$key"; done
    done
}
# registry KEY: the key and all below it, or reg's word that it is not there; reg that says
# neither (Wine could not start it, as happens on a loaded machine) is asked again. Its stderr
# is not read: a wineserver it starts would hold that pipe open for as long as it lingers.
registry() {
    local out tries
    for tries in 1 2 3 4 5; do
        out=$(wine_run reg query "$1" /s 2>/dev/null | tr -d '\r') || true
        if grep -q '^HKEY_' <<<"$out" || [ "$out" = "reg: Unable to find the specified registry key" ]; then
            echo "$out"
            return 0
        fi
    done
    e2e_fail "reg query $1 answered: $out"
}
absent() { [ "$(registry "$1")" = "reg: Unable to find the specified registry key" ]; }
same_as() {
    snapshot >"$e2e_work/now"
    diff -u "$1" "$e2e_work/now" >"$e2e_work/changes.log" || e2e_fail "$2: $(head -n 30 "$e2e_work/changes.log")"
}

# value HIVE NAME: a value of the uninstall entry, as "TYPE DATA".
value() {
    registry "$1\\$entry_key" | awk -v name="$2" '$1 == name { $1 = ""; sub(/^ +/, ""); print }'
}

# What an install in MODE must be: its files, its one Start-menu entry, its uninstall entry
# with the values Settings reads, and nothing of the earlier installers' layout.
expect_installed() {
    local mode=$1 want=${2:-$version} folder menu hive windows_folder
    folder=folder_$mode menu=menu_$mode hive=hive_$mode
    folder=${!folder} menu=${!menu} hive=${!hive}
    for file in tunewell.exe Uninstall.exe README.txt LICENSE.txt licenses/Qt/LGPL-3.0-only.txt \
        "licenses/Liberation Sans.txt" licenses/MinGW-w64.txt "licenses/GCC runtime.txt"; do
        [ -f "$folder/$file" ] || e2e_fail "the install ($mode) lacks $file"
    done
    [ -f "$menu/Tunewell.lnk" ] || e2e_fail "no Start-menu entry Tunewell ($mode)"
    [ ! -e "$menu/Tunewell" ] || e2e_fail "a Start-menu folder Tunewell is left: $(ls "$menu/Tunewell")"
    # The shortcut's target and its description, as Explorer shows them.
    windows_folder=$(wine_run winepath -w "$folder" | tr -d '\r')
    strings -a "$menu/Tunewell.lnk" | grep -qxF "$windows_folder\\tunewell.exe" ||
        e2e_fail "the Start-menu entry does not start $windows_folder\\tunewell.exe"
    strings -a -el "$menu/Tunewell.lnk" | grep -qF "carburetor main jet size" ||
        e2e_fail "the Start-menu entry has no description"
    local expected name
    expected=("DisplayName|REG_SZ Tunewell" "DisplayVersion|REG_SZ $want" "Publisher|REG_SZ The Tunewell project"
        "DisplayIcon|REG_SZ $windows_folder\\tunewell.exe" "InstallLocation|REG_SZ $windows_folder"
        "UninstallString|REG_SZ \"$windows_folder\\Uninstall.exe\" /$mode"
        "QuietUninstallString|REG_SZ \"$windows_folder\\Uninstall.exe\" /$mode /S"
        "NoModify|REG_DWORD 0x1" "NoRepair|REG_DWORD 0x1")
    for pair in "${expected[@]}"; do
        name=${pair%%|*}
        [ "$(value "$hive" "$name")" = "${pair#*|}" ] || e2e_fail "$name ($hive) is '$(value "$hive" "$name")', not '${pair#*|}'"
    done
    # EstimatedSize: kilobytes, as the folder holds them.
    local size kb
    size=$(value "$hive" EstimatedSize)
    kb=$(du -sk --apparent-size "$folder" | cut -f1)
    [[ "$size" == "REG_DWORD 0x"* ]] || e2e_fail "EstimatedSize is '$size', not a DWORD"
    (($(printf '%d' "${size#REG_DWORD }") * 10 > kb * 9 && $(printf '%d' "${size#REG_DWORD }") * 10 < kb * 11)) ||
        e2e_fail "EstimatedSize is $size, the folder holds $kb KB"
    absent "$hive\\$old_key" || e2e_fail "the earlier installers' key $hive\\$old_key is left"
    e2e_log "installed ($mode): Tunewell $want in $windows_folder"
}

# Removes the install in MODE as Settings does, by its uninstall entry's quiet command, and
# wants nothing of it left. The uninstaller hands over to a copy of itself and returns at once.
uninstall_silently() {
    local mode=$1 folder menu hive command
    folder=folder_$mode menu=menu_$mode hive=hive_$mode
    folder=${!folder} menu=${!menu} hive=${!hive}
    command=$(value "$hive" QuietUninstallString)
    command=${command#REG_SZ }
    eval "wine_run $(sed 's/\\/\\\\/g' <<<"$command")" || e2e_fail "the silent uninstall failed (status $?)"
    left() {
        [ -e "$folder" ] && echo "$folder: $(ls -R "$folder")"
        [ -e "$menu/Tunewell.lnk" ] && echo "the Start-menu entry"
        absent "$hive\\$entry_key" || echo "the uninstall entry"
        return 0
    }
    nothing_left() { [ -z "$(left)" ]; }
    wait_until 30 nothing_left || e2e_fail "left 30 s after the uninstall: $(left)"
    e2e_log "uninstalled ($mode)"
}

# prefix_processes PATTERN: the processes of this test's prefix whose command line matches;
# other tests run Wine beside it.
prefix_processes() {
    local pid
    for pid in $(pgrep -f "$1" || true); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$state/prefix" && echo "$pid"
    done
    return 0
}

# The program, started from the Start menu, and closed as Windows closes it at log-off.
program_window() { x xdotool search --name "^$TUNEWELL_WINDOW_TITLE$" 2>/dev/null | head -n 1 || true; }
program_shown() { [ -n "$(program_window)" ]; }
start_program() {
    wine_run start /unix "$menu_AllUsers/Tunewell.lnk" >>"$e2e_work/tunewell.log" 2>&1 || e2e_fail "the Start-menu entry did not start"
    wait_until 30 program_shown || e2e_fail "the program showed no window within 30 s"
}
close_program() {
    wine_run taskkill /IM tunewell.exe >/dev/null
    program_gone() { [ -z "$(program_window)" ] && [ -z "$(prefix_processes 'tunewell\.exe$')" ]; }
    wait_until 20 program_gone || e2e_fail "the program did not close"
}

# The wizard of an installer or uninstaller started in the background, driven by its keys.
wizard= wizard_pid=
# The colour of a pixel at the wizard's top left: black before it is drawn, the header's white
# on the inner pages, the picture on the Welcome and Finish pages.
corner() { x import -window "$wizard" -crop 1x1+8+20 -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' || true; }
drawn() { local colour; colour=$(corner); [ -n "$colour" ] && [ "$colour" != "#000000" ]; }
picture_page() { local colour; colour=$(corner); [ -n "$colour" ] && [ "$colour" != "#000000" ] && [ "$colour" != "#FFFFFF" ]; }
# start_wizard [--handed-over] PROGRAM [ARGS...]: --handed-over for an uninstaller, which
# starts a copy of itself and ends at once, so that the copy's window is waited for.
start_wizard() {
    local handed_over=false
    [ "$1" != --handed-over ] || { handed_over=true; shift; }
    wine_in "$@" >"$e2e_work/wizard.log" 2>&1 &
    wizard_pid=$!
    e2e_pids+=("$wizard_pid")
    if "$handed_over"; then
        wait_until 30 e2e_gone "$wizard_pid" || e2e_fail "the uninstaller did not hand over to its copy"
        wizard_pid=$(prefix_processes '~nsu[^\]*\.tmp' | head -n 1)
        [ -n "$wizard_pid" ] || e2e_fail "no copy of the uninstaller runs"
    fi
    find_wizard() { wizard=$(x xdotool search --onlyvisible --name '^Tunewell( Setup| Uninstall)' 2>/dev/null | head -n 1 || true); [ -n "$wizard" ]; }
    local status=0
    wait_until --while "$wizard_pid" 30 find_wizard || status=$?
    e2e_waited "$status" 30 "the wizard" "the wizard's window"
    wait_until --while "$wizard_pid" 20 drawn || status=$?
    e2e_waited "$status" 20 "the wizard" "the wizard's first page"
}
# The Finish page, once the files are in.
finish_page() {
    local status=0
    wait_until --while "$wizard_pid" 60 picture_page || status=$?
    e2e_waited "$status" 60 "the wizard" "the Finish page"
}
# keys KEY...: typed into the wizard (or its message box), one after the other.
keys() { x xdotool windowfocus --sync "$wizard" key --delay 100 "$@"; }
# A message box of the wizard's: a second window of its own; answered with KEY.
answer_box() {
    local box=
    find_box() { box=$(x xdotool search --onlyvisible --name '^Tunewell' 2>/dev/null | grep -vx "$wizard" | grep -vx "$(program_window)" | head -n 1 || true); [ -n "$box" ]; }
    wait_until --while "$wizard_pid" 20 find_box || e2e_fail "no message box came: $1"
    [ -z "${TUNEWELL_WINDOWS_SHOT-}" ] || x import -window root "$TUNEWELL_WINDOWS_SHOT"
    x xdotool windowfocus --sync "$box" key "$2"
    box_gone() { ! x xdotool search --onlyvisible --name '^Tunewell' 2>/dev/null | grep -qx "$box"; }
    wait_until 10 box_gone || e2e_fail "the message box stayed: $1"
}
# wizard_ends STATUS: the wizard's process ends with that exit status ("-": an uninstaller's
# copy, not this shell's child, whose status cannot be read).
wizard_ends() {
    wait_until 60 e2e_gone "$wizard_pid" || {
        [ -z "${TUNEWELL_WINDOWS_SHOT-}" ] || x import -window root "$TUNEWELL_WINDOWS_SHOT"
        e2e_fail "the wizard is still open"
    }
    [ "$1" != - ] || return 0
    local status=0
    wait "$wizard_pid" || status=$?
    [ "$status" -eq "$1" ] || e2e_fail "the wizard ended with status $status, not $1"
}
# silently STATUS PROGRAM [ARGS...]: runs it with /S first, as NSIS wants _?= last.
silently() {
    local want=$1 program=$2 status=0
    shift 2
    wine_run "$program" /S "$@" || status=$?
    [ "$status" -eq "$want" ] || e2e_fail "$* /S ended with status $status, not $want"
}

# The pages of an install: Welcome, Choose Users, Choose Install Location (Install), Finish.
install_by_keys() {
    start_wizard "$e2e_work/setup.exe"
    keys Return Return Return
    finish_page
    # The Finish page's "Start Tunewell" is on: space turns it off.
    [ "${1-}" = start ] || keys space
    keys Return
    wizard_ends 0
}

snapshot >"$e2e_work/empty"
case "$case_name" in
silent)
    silently 0 "$e2e_work/setup.exe"
    expect_installed AllUsers
    "${TUNEWELL_WINDOWS_PYTHON:?is set by ctest}" "$(dirname "${BASH_SOURCE[0]}")/setup_record.py" \
        "$e2e_work/setup.exe" "$folder_AllUsers/Uninstall.exe" "$version" "${TUNEWELL_ICON:?is set by ctest}" ||
        e2e_fail "the installer's or the uninstaller's record is not as Explorer should show it"
    start_program
    close_program
    uninstall_silently AllUsers
    same_as "$e2e_work/empty" "left after the uninstall"
    ;;
per-user)
    silently 0 "$e2e_work/setup.exe" /CurrentUser
    expect_installed CurrentUser
    absent "HKLM\\$entry_key" || e2e_fail "a per-user install wrote HKLM"
    [ ! -e "$folder_AllUsers" ] || e2e_fail "a per-user install wrote Program Files"
    uninstall_silently CurrentUser
    same_as "$e2e_work/empty" "left after the uninstall"
    ;;
pages)
    install_by_keys start
    wait_until 30 program_shown || e2e_fail "the Finish page did not start the program"
    close_program
    expect_installed AllUsers
    # Again, the same version: a reinstall in place.
    install_by_keys
    expect_installed AllUsers
    [ "$(ls "$folder_AllUsers")" = "$(printf '%s\n' LICENSE.txt README.txt Uninstall.exe licenses tunewell.exe)" ] ||
        e2e_fail "the reinstall left other files: $(ls "$folder_AllUsers")"
    # The uninstaller's pages: Uninstall, then Finish.
    start_wizard --handed-over "$folder_AllUsers/Uninstall.exe"
    keys Return
    finish_page
    keys Return
    wizard_ends -
    same_as "$e2e_work/empty" "left after the uninstall"
    ;;
cancel)
    silently 0 "$e2e_work/setup.exe"
    snapshot >"$e2e_work/installed"
    for page in 1 2 3; do
        start_wizard "$e2e_work/setup.exe"
        for ((next = 1; next < page; next++)); do keys Return; done
        keys Escape
        answer_box "the question whether to quit, on page $page" Return
        wizard_ends 1
        same_as "$e2e_work/installed" "cancelled on page $page, the install changed"
        e2e_log "cancelled on page $page: the install is whole"
    done
    ;;
running)
    silently 0 "$e2e_work/setup.exe"
    start_program
    snapshot >"$e2e_work/installed"
    silently 2 "$e2e_work/setup.exe"
    same_as "$e2e_work/installed" "a silent install over the running program changed it"
    # _?= runs the uninstaller where it is, not from a copy, so that its status is seen; NSIS
    # reads it only unquoted, so the folder goes by its short name.
    silently 2 "$folder_AllUsers/Uninstall.exe" "_?=$(wine_run winepath -s "$folder_AllUsers" | tr -d '\r')"
    same_as "$e2e_work/installed" "a silent uninstall of the running program changed it"
    # Page by page: Cancel in the question leaves it whole; Retry once it is closed goes on.
    start_wizard "$e2e_work/setup.exe"
    keys Return Return Return
    answer_box "the request to close Tunewell" Escape
    # Its page then says the install was aborted; Cancel, the one button, ends it once the page
    # is done, so it is pressed until then.
    closed_on_return() { keys Return; e2e_gone "$wizard_pid"; }
    wait_until 20 closed_on_return || e2e_fail "the aborted install's page did not close"
    wizard_ends 2
    same_as "$e2e_work/installed" "cancelled while the program ran, the install changed"
    start_wizard "$e2e_work/setup.exe"
    keys Return Return Return
    find_question() { x xdotool search --onlyvisible --name '^Tunewell' 2>/dev/null | grep -vx "$wizard" | grep -vqx "$(program_window)"; }
    wait_until --while "$wizard_pid" 20 find_question || e2e_fail "no request to close Tunewell"
    close_program
    answer_box "the request to close Tunewell" Return
    finish_page
    keys space Return
    wizard_ends 0
    expect_installed AllUsers
    ;;
upgrade)
    silently 0 "$e2e_work/earlier.exe"
    [ -f "$menu_AllUsers/Tunewell/Uninstall.lnk" ] || e2e_fail "the earlier installer's layout is not as expected"
    install_by_keys
    expect_installed AllUsers
    uninstall_silently AllUsers
    same_as "$e2e_work/empty" "left after the uninstall"
    ;;
downgrade)
    silently 0 "$e2e_work/later.exe"
    snapshot >"$e2e_work/installed"
    silently 2 "$e2e_work/setup.exe"
    same_as "$e2e_work/installed" "a silent older install over the newer one changed it"
    start_wizard "$e2e_work/setup.exe"
    keys Return Return
    answer_box "the question whether to replace the newer version" n
    wizard_ends 2
    same_as "$e2e_work/installed" "an older install refused over the newer one changed it"
    start_wizard "$e2e_work/setup.exe"
    keys Return Return
    answer_box "the question whether to replace the newer version" y
    keys Return
    finish_page
    keys space Return
    wizard_ends 0
    expect_installed AllUsers
    ;;
dpi-192)
    # At 200 %, the wizard is laid out twice as large (497 x 333 at 96 dpi), not stretched by
    # Windows, and its pictures are drawn for that size.
    wine_run reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null ||
        e2e_fail "cannot set LogPixels in the test prefix"
    start_wizard "$e2e_work/setup.exe"
    eval "$(x xdotool getwindowgeometry --shell "$wizard" | grep -E '^(WIDTH|HEIGHT)=')"
    ((WIDTH >= 497 * 19 / 10 && HEIGHT >= 333 * 19 / 10)) || e2e_fail "the wizard is ${WIDTH}x$HEIGHT at 200 %"
    picture_page || e2e_fail "the Welcome page shows no picture at 200 %"
    [ -z "${TUNEWELL_WINDOWS_SHOT-}" ] || x import -window "$wizard" "$TUNEWELL_WINDOWS_SHOT"
    keys Escape
    answer_box "the question whether to quit" Return
    wizard_ends 1
    same_as "$e2e_work/empty" "cancelled at 200 %, something was installed"
    ;;
*) e2e_fail "unknown case '$case_name'" ;;
esac
e2e_log "$case_name: ok"
