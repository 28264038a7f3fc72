#!/usr/bin/env bash
# The installer and its uninstaller under Wine, used as a Windows user would in one of the
# situations below, each in a Wine prefix of its own:
#   silent      installed silently for all users, started from its one Start-menu entry,
#               removed silently by the read-me's Uninstall.exe /S: the files, the entry
#               Settings reads, the installer's and the uninstaller's version records,
#               nothing left once the uninstaller has returned
#   per-user    the same for the current user alone (/CurrentUser), in the user's hive, removed
#               by the entry's QuietUninstallString
#   folder      /D= for each kind, silently and as the folder page's default
#   other-kind  over an install of the other kind: named, refused silently, replaced with
#               /ReplaceOther, which leaves one install, one entry and one Start-menu entry
#   stopped     a first install and a reinstall killed at several points: whenever an entry
#               says Tunewell is installed, its program starts, and whatever is left can be
#               removed or installed over
#   windows-7   refused on Windows 7, which Qt 6 does not support
#   pages       installed page by page with the keyboard, started from the Finish page, then
#               reinstalled the same way: one entry, one shortcut, nothing left over
#   cancel      over an installed copy, cancelled at each page: the copy left whole
#   running     over a running copy and uninstalled while it runs, silently (by the entry's
#               command and the read-me's) and page by page: refused with 2, the copy whole;
#               Retry once it is closed goes on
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
    folder=${3:-${!folder}} menu=${!menu} hive=${!hive}
    for file in tunewell.exe Uninstall.exe Uninstall.dat README.txt LICENSE.txt licenses/Qt/LGPL-3.0-only.txt \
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

# entry_command HIVE NAME: the uninstall entry's UninstallString or QuietUninstallString, run.
entry_command() {
    local command
    command=$(value "$1" "$2")
    command=${command#REG_SZ }
    [ -n "$command" ] || e2e_fail "the entry in $1 has no $2"
    eval "wine_run $(sed 's/\\/\\\\/g' <<<"$command")"
}

# Removes the install in MODE silently, by the entry's QuietUninstallString (as Settings and
# deployment tools do) or by the read-me's "Uninstall.exe /S" (--readme), and wants it gone
# by the time the uninstaller returns 0: nothing is left to wait for.
uninstall_silently() {
    local mode=$1 folder menu hive status=0
    folder=folder_$mode menu=menu_$mode hive=hive_$mode
    folder=${3:-${!folder}} menu=${!menu} hive=${!hive}
    if [ "${2-}" = --readme ]; then
        wine_run "$folder/Uninstall.exe" /S || status=$?
    else
        entry_command "$hive" QuietUninstallString || status=$?
    fi
    [ "$status" -eq 0 ] || e2e_fail "the silent uninstall ended with status $status, not 0"
    local left=
    [ ! -e "$folder" ] || left+="$folder: $(ls -R "$folder"); "
    [ ! -e "$menu/Tunewell.lnk" ] || left+="the Start-menu entry; "
    absent "$hive\\$entry_key" || left+="the uninstall entry"
    [ -z "$left" ] || e2e_fail "left when the uninstaller had returned: $left"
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
# start_wizard PROGRAM [ARGS...]: the installer, or Uninstall.exe, which waits for the
# uninstaller whose wizard it shows.
start_wizard() {
    wine_in "$@" >"$e2e_work/wizard.log" 2>&1 &
    wizard_pid=$!
    e2e_pids+=("$wizard_pid")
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
# wizard_ends STATUS: the wizard's process ends with that exit status.
wizard_ends() {
    wait_until 60 e2e_gone "$wizard_pid" || {
        [ -z "${TUNEWELL_WINDOWS_SHOT-}" ] || x import -window root "$TUNEWELL_WINDOWS_SHOT"
        e2e_fail "the wizard is still open"
    }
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
    uninstall_silently AllUsers --readme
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
    [ "$(ls "$folder_AllUsers")" = "$(printf '%s\n' LICENSE.txt README.txt Uninstall.dat Uninstall.exe licenses tunewell.exe)" ] ||
        e2e_fail "the reinstall left other files: $(ls "$folder_AllUsers")"
    # The uninstaller's pages, started as Settings starts it: Uninstall, then Finish.
    command=$(value HKLM UninstallString)
    eval "start_wizard $(sed 's/\\/\\\\/g' <<<"${command#REG_SZ }")"
    keys Return
    finish_page
    keys Return
    wizard_ends 0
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
    status=0
    entry_command HKLM QuietUninstallString || status=$?
    [ "$status" -eq 2 ] || e2e_fail "the entry's silent uninstall of the running program ended with $status, not 2"
    same_as "$e2e_work/installed" "the entry's silent uninstall of the running program changed it"
    silently 2 "$folder_AllUsers/Uninstall.exe"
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
    # Back and Next again: asked once (a second box would take Return as its No and quit).
    keys alt+b Return
    keys Return
    finish_page
    keys space Return
    wizard_ends 0
    expect_installed AllUsers
    ;;
folder)
    # Both kinds in a folder of the administrator's choosing, removed by their own entries.
    for mode in AllUsers CurrentUser; do
        # Wine quotes an argument with a space, which NSIS does not read in /D=; Windows users
        # write it unquoted.
        silently 0 "$e2e_work/setup.exe" /$mode "/D=C:\Tools\Tunewell$mode"
        given="$drive_c/Tools/Tunewell$mode"
        expect_installed $mode "$version" "$given"
        [ ! -e "${folder_AllUsers}" ] && [ ! -e "${folder_CurrentUser}" ] || e2e_fail "/D= ($mode) wrote the default folder too"
        uninstall_silently $mode "" "$given"
    done
    # The folder page shows /D= as its default: Install on it installs there.
    start_wizard "$e2e_work/setup.exe" "/D=C:\Tools\Paged"
    keys Return Return Return
    finish_page
    keys space Return
    wizard_ends 0
    expect_installed AllUsers "$version" "$drive_c/Tools/Paged"
    # Over that install, /D= elsewhere is refused, not ignored.
    snapshot >"$e2e_work/installed"
    silently 2 "$e2e_work/setup.exe" "/D=C:\\Tools\\Elsewhere"
    same_as "$e2e_work/installed" "a /D= away from the installed folder changed the install"
    uninstall_silently AllUsers "" "$drive_c/Tools/Paged"
    same_as "$e2e_work/empty" "left after the uninstalls"
    ;;
other-kind)
    silently 0 "$e2e_work/setup.exe" /AllUsers
    snapshot >"$e2e_work/installed"
    # Silently, the other kind is refused unless /ReplaceOther says to replace it.
    silently 2 "$e2e_work/setup.exe" /CurrentUser
    same_as "$e2e_work/installed" "a per-user install over a per-machine one, not asked to replace it, changed it"
    # Page by page: choosing "Only for me" names the install for everyone; No stays on the page.
    start_wizard "$e2e_work/setup.exe"
    keys Return Down Return
    answer_box "the question whether to replace the install for everyone" n
    keys Escape
    answer_box "the question whether to quit" Return
    wizard_ends 1
    same_as "$e2e_work/installed" "a per-user install over a per-machine one, declined, changed it"
    silently 0 "$e2e_work/setup.exe" /CurrentUser /ReplaceOther
    expect_installed CurrentUser
    absent "HKLM\\$entry_key" || e2e_fail "the replaced install's entry is left"
    [ ! -e "$folder_AllUsers" ] || e2e_fail "the replaced install's folder is left: $(ls -R "$folder_AllUsers")"
    [ ! -e "$menu_AllUsers/Tunewell.lnk" ] || e2e_fail "the replaced install's Start-menu entry is left"
    # And back, on Yes in the question.
    start_wizard "$e2e_work/setup.exe"
    keys Return Up Return
    answer_box "the question whether to replace the install for you alone" y
    keys Return
    finish_page
    keys space Return
    wizard_ends 0
    expect_installed AllUsers
    absent "HKCU\\$entry_key" || e2e_fail "the replaced per-user install's entry is left"
    [ ! -e "$folder_CurrentUser" ] || e2e_fail "the replaced per-user install's folder is left"
    uninstall_silently AllUsers
    same_as "$e2e_work/empty" "left after the uninstall"
    ;;
stopped)
    # The installer's own process, killed as a power cut would stop it, at a point that a
    # condition marks: its staging folder made, the new program being written, the new
    # program moved into place, or a number of milliseconds into its work.
    stage="$folder_AllUsers/~setup.tmp"
    setup_process() { prefix_processes 'setup\.exe'; }
    kill_install() {
        local runner deadline
        wine_in "$e2e_work/setup.exe" /S >>"$e2e_work/stopped.log" 2>&1 &
        runner=$!
        # Not "pid": wait_until has a local of that name.
        found_setup() { setup_pid=$(setup_process | head -n 1); [ -n "$setup_pid" ]; }
        wait_until --while "$runner" 30 found_setup || e2e_fail "the installer did not start"
        started_at=${EPOCHREALTIME//[!0-9]/}
        before=$(stat -c '%i %s %Y' "$folder_AllUsers/tunewell.exe" 2>/dev/null || true)
        # Checked as often as the shell can: the install takes well under a second.
        deadline=$((${EPOCHREALTIME//[!0-9]/} + 30000000))
        until "$@"; do
            kill -0 "$setup_pid" 2>/dev/null || break
            ((${EPOCHREALTIME//[!0-9]/} < deadline)) || e2e_fail "the installer never reached the point: $*"
        done
        kill -KILL "$setup_pid" 2>/dev/null || true
        wait "$runner" 2>/dev/null || true
        wait_until 20 e2e_gone "$setup_pid" || e2e_fail "the killed installer still runs: $(ps -o pid,ppid,stat,args -p "$setup_pid" | tail -n 1)"
    }
    stage_made() { [ -d "$stage" ]; }
    program_staged() { [ -s "$stage/tunewell.exe" ]; }
    staged_seen=
    program_moved() {
        [ ! -s "$stage/tunewell.exe" ] || staged_seen=1
        [ -n "$staged_seen" ] && [ ! -e "$stage/tunewell.exe" ]
    }
    # The program in the folder written or replaced, however the installer does it.
    program_replaced() {
        local now
        now=$(stat -c '%i %s %Y' "$folder_AllUsers/tunewell.exe" 2>/dev/null) && [ "$now" != "$before" ]
    }
    ms_into_work() { ((${EPOCHREALTIME//[!0-9]/} - started_at >= $1 * 1000)); }
    # Whenever an entry says it is installed, the program it names starts.
    entry_true() {
        local where
        where=$(value HKLM InstallLocation)
        [ -n "$where" ] || return 0
        wine_in --within 30 "${where#REG_SZ }\tunewell.exe" --version >"$e2e_work/version.out" 2>>"$e2e_work/stopped.log" ||
            e2e_fail "$1: the entry names ${where#REG_SZ }, whose program does not start (status $?)"
        [ "$(tr -d '\r' <"$e2e_work/version.out")" = "Tunewell $version" ] ||
            e2e_fail "$1: the installed program printed $(cat "$e2e_work/version.out")"
    }
    points=("stage_made" "program_staged" "program_moved" "program_replaced" "ms_into_work 300" "ms_into_work 500")
    for point in "${points[@]}"; do
        # A first install, stopped: removable by what it left, or installed over.
        staged_seen=
        kill_install $point
        entry_true "a first install stopped at $point"
        if [ -f "$folder_AllUsers/Uninstall.exe" ] && [ -z "$(value HKLM DisplayName)" ]; then
            silently 0 "$folder_AllUsers/Uninstall.exe"
            same_as "$e2e_work/empty" "a first install stopped at $point, then uninstalled"
        fi
        silently 0 "$e2e_work/setup.exe"
        expect_installed AllUsers
        # A reinstall, stopped: the install it went over still starts.
        staged_seen=
        kill_install $point
        entry_true "a reinstall stopped at $point"
        silently 0 "$e2e_work/setup.exe"
        expect_installed AllUsers
        uninstall_silently AllUsers
        same_as "$e2e_work/empty" "stopped at $point, installed again and removed, something is left"
        e2e_log "stopped at $point: whole"
    done
    ;;
windows-7)
    wine_run reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d win7 /f >/dev/null ||
        e2e_fail "cannot make the test prefix Windows 7"
    silently 2 "$e2e_work/setup.exe"
    same_as "$e2e_work/empty" "installed on Windows 7"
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
