#!/usr/bin/env bash
# The installer under Wine, in a Wine prefix of its own, as an administrator would use it:
# installed silently, the program started from its Start-menu entry and closed, the entry in
# Apps & features read, the uninstaller run silently; then nothing of it is left.
#   installer.sh INSTALLER WINE_SH VERSION
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine_test.sh"

[ $# -eq 3 ] || { echo "usage: $0 INSTALLER WINE_SH VERSION" >&2; exit 2; }
installer=$1 wine_sh=$2 version=$3

wine_test_init "$wine_sh"
wine_run() { wine_in --within 60 "$@"; }
drive_c="$state/prefix/drive_c"
folder="$drive_c/Program Files/Tunewell"
menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tunewell"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tunewell'
settings_key='HKLM\Software\The Tunewell project'

# What the prefix holds before, less what Windows itself changes as it runs.
snapshot() {
    (cd "$drive_c" && find . -path ./users -prune -o -path ./windows -prune -o -print | sort)
}
snapshot >"$e2e_work/before"

cp "$installer" "$e2e_work/setup.exe"
wine_run "$e2e_work/setup.exe" /S || e2e_fail "the silent install failed (status $?)"

for file in tunewell.exe Uninstall.exe README.txt LICENSE.txt licenses/Qt/LGPL-3.0-only.txt "licenses/Liberation Sans.txt"; do
    [ -f "$folder/$file" ] || e2e_fail "the install lacks Program Files\\Tunewell\\$file"
done
[ ! -e "$folder/bin" ] && [ ! -e "$folder/share" ] || e2e_fail "the install holds Linux folders: $(ls "$folder")"
[ -f "$menu/Tunewell.lnk" ] || e2e_fail "no Start-menu entry Tunewell: $(ls -R "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs" 2>&1)"

# Apps & features reads these values.
entry=$(wine_run reg query "$uninstall_key" | tr -d '\r') || e2e_fail "no uninstall entry $uninstall_key"
value() { awk -v name="$1" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }' <<<"$entry"; }
[ "$(value DisplayName)" = Tunewell ] || e2e_fail "DisplayName is '$(value DisplayName)'"
[ "$(value DisplayVersion)" = "$version" ] || e2e_fail "DisplayVersion is '$(value DisplayVersion)'"
[ "$(value Publisher)" = "The Tunewell project" ] || e2e_fail "Publisher is '$(value Publisher)'"
[[ "$(value DisplayIcon)" == *'\Tunewell\tunewell.exe' ]] || e2e_fail "DisplayIcon is '$(value DisplayIcon)'"
[[ "$(value UninstallString)" == *'\Tunewell\Uninstall.exe'* ]] || e2e_fail "UninstallString is '$(value UninstallString)'"
e2e_log "installed: $(value DisplayName) $(value DisplayVersion) by $(value Publisher)"

# Started from its Start-menu entry, as a user would, and closed again.
strings -a "$menu/Tunewell.lnk" | grep -qxF 'C:\Program Files\Tunewell\tunewell.exe' ||
    e2e_fail "the Start-menu entry does not start Program Files\\Tunewell\\tunewell.exe"
wine_run start /unix "$menu/Tunewell.lnk" >"$e2e_work/tunewell.log" 2>&1 || e2e_fail "the Start-menu entry did not start"
find_window() { x xdotool search --name "^$TUNEWELL_WINDOW_TITLE$" 2>/dev/null | head -n 1 || true; }
window=
window_found() { window=$(find_window); [ -n "$window" ]; }
wait_until 30 window_found || e2e_fail "the installed program showed no window within 30 s"
eval "$(x xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
[ "${WIDTH}x$HEIGHT" = 680x403 ] || e2e_fail "the installed program's window is ${WIDTH}x$HEIGHT"
# X hands the click and the keys over in order: no wait between them.
x xdotool mousemove --sync $((X + 600)) $((Y + 20)) click 1 key alt+F4
window_gone() { [ -z "$(find_window)" ]; }
wait_until 10 window_gone || e2e_fail "the installed program's window is still there 10 s after Alt+F4"
e2e_log "started from the Start menu and closed"

# The uninstaller hands over to a copy of itself and returns at once; the copy then removes
# the files, the registry keys and the Start-menu folder, in that order.
wine_run "$folder/Uninstall.exe" /S || e2e_fail "the silent uninstall failed (status $?)"
left() {
    [ -e "$folder" ] && echo "Program Files\\Tunewell: $(ls -R "$folder")"
    [ -e "$menu" ] && echo "the Start-menu folder"
    for key in "$uninstall_key" "$settings_key"; do
        wine_run reg query "$key" >/dev/null 2>&1 && echo "the registry key $key"
    done
    return 0
}
nothing_left() { [ -z "$(left)" ]; }
wait_until 30 nothing_left || e2e_fail "left 30 s after the uninstall: $(left)"
snapshot >"$e2e_work/after"
diff -u "$e2e_work/before" "$e2e_work/after" >"$e2e_work/left.log" || e2e_fail "files are left after the uninstall: $(cat "$e2e_work/left.log")"
e2e_log "uninstalled: nothing left"
