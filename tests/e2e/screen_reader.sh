#!/usr/bin/env bash
# The real program as a blind user meets it: the real Orca, speaking to speech-dispatcher's
# dummy module, over a private X server with a window manager, session bus and accessibility
# bus, the program started with accessibility on, and nothing but keys sent. Checks what Orca
# says, from the log it writes of everything it speaks.
#
#   screen_reader.sh CASE TUNEWELL PYTHON   (PYTHON: the one Orca runs on)
#   CASE tab-round  each stop once round, spoken once; the result after Calculate and Reset
#        keyboard   Enter on a focused button and the radio groups after Reset
#        review     where-am-I and flat review in the lists, and an entry chosen from an open list
#        told       what Calculate tells with the result, in one utterance; the pipe condition set
#                   back by typing, told once; the breakdown's lines each ending in a pause
#        open-list  an open list's highlighted entry and the arrows in it, nothing Orca finds amiss
#                   in its log, and an edit after the list is left unchosen
#        orca-ends  Orca killed at a random moment of its start: the test must fail, naming Orca
#                   and its status (ctest wants that line)
set -Eeuo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/orca.sh"

[ $# -eq 3 ] || { echo "usage: $0 CASE TUNEWELL PYTHON" >&2; exit 2; }
case_name=$1 tunewell=$2 python=$3
# Each wait is bounded; under a loaded machine Orca and the program answer slowly, not never.
start_seconds=$orca_start_seconds

e2e_init
e2e_start_xvfb
e2e_base_env
e2e_start_session_bus
# Orca of this test alone, beside any other on the machine (tests/e2e/orca.sh tells how); its
# greeting is waited for below, as the orca-ends case kills it while it starts.
orca_launch "$python"
speech_log=$orca_log orca=$orca_pid

# value_once TEXT: Orca said the field's TEXT (plain or as selected) as one line only, after the
# last press; Qt's selection on entering once made it say it twice.
value_once() {
    local times
    times=$(grep -Ec -- "^$1( selected)?\.?\$" <<<"$last_said" || true)
    [ "$times" -eq 1 ] || e2e_fail "Orca said the value '$1' $times times: $(paste -sd '|' <<<"$last_said")"
}

# not_said TEXT: Orca did not say TEXT (a regex, any case) after the last press.
not_said() {
    ! grep -Eiq -- "$1" <<<"$last_said" || e2e_fail "Orca said /$1/: $(paste -sd '|' <<<"$last_said")"
}

# brailled TEXT: Orca has shown a braille line starting with TEXT (fixed), as it shows the
# message of a notification.
brailled() {
    grep -qF -- "BRAILLE LINE:  '$1" "$speech_log" || e2e_fail "Orca showed no braille line '$1...'"
}

# Sends KEY... as typed, with nothing to wait for: Orca only echoes the keys.
type_keys() {
    local key
    for key in "$@"; do
        env -i "${e2e_env[@]}" timeout 10 xdotool key --clearmodifiers "$key" || e2e_fail "xdotool could not press $key"
    done
}

if [ "$case_name" = orca-ends ]; then
    # Killed after a random number of lines of its log, from none to about as many as it
    # writes before its greeting (178 here), and at the latest as it greets.
    lines=$((RANDOM % 180))
    time_to_kill() { [ "$(wc -l <"$speech_log" 2>/dev/null || echo 0)" -ge "$lines" ] || spoken | grep -q '^Screen reader on'; }
    (
        wait_until "$start_seconds" time_to_kill || true
        e2e_log "killing Orca at line $(wc -l <"$speech_log" 2>/dev/null || echo 0) of its log$(spoken | grep -q '^Screen reader on' && echo ', as it greets')"
        kill -KILL "$orca" 2>/dev/null || true
    ) &
    e2e_pids+=("$!")
fi

# Orca is ready once it has greeted; the program then starts under it, as on a desktop where
# the screen reader runs first.
heard_after 0 '^Screen reader on' "Orca's start" "$start_seconds"
if [ "$case_name" = orca-ends ]; then
    # Killed as it greeted, it may have been heard first; its end is then the next thing.
    wait_until "$start_seconds" e2e_gone "$orca" || true
    orca_fail_if_ended "$orca" Orca
    e2e_fail "Orca still runs $start_seconds s after it was killed"
fi
env -i "${e2e_env[@]}" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$tunewell" >"$e2e_work/tunewell.log" 2>&1 &
app=$!
e2e_pids+=("$app")
orca_watch=$app orca_watch_name="the program"
heard_after "$(spoken_count)" '^Calculate push button' "the window's start" "$start_seconds"

result="Recommended Main Jet Size"
case "$case_name" in
tab-round)
    # Each stop once round: what Orca must say, and the names it must say only once.
    press Tab '^Reset push button' Reset
    press Tab '^Brand of Pipes editable combo box' "Brand of Pipes"
    press Tab '^Condition of Stock/TOR Pipes panel' "Condition of Stock/TOR Pipes" "Stock."
    grep -q '^selected radio button' <<<"$last_said" || e2e_fail "the pipe-condition group's Stock read not as selected"
    # The whole result: Qt's own text interface gave "12 selected" here.
    press Tab "^120 selected\\.\$" "$result"
    value_once 120
    press Tab '^Type of Air Filtration editable combo box' "Type of Air Filtration"
    # A list with a typed text, left and entered again: the text said once.
    type_keys P o d s
    press Tab '^Drilled Bottom of Airbox \(Non-Vorne/Tull\) check box not checked' "Drilled Bottom"
    press shift+Tab '^Type of Air Filtration editable combo box' "Type of Air Filtration"
    value_once Pods
    press Tab '^Drilled Bottom of Airbox \(Non-Vorne/Tull\) check box not checked' "Drilled Bottom"
    press Tab '^Needles panel' Needles "Stock."
    # Down in a radio group selects the next button; Calculate then has something to tell.
    press Down '^TBS' TBS
    press Tab '^Pilot Jets panel' "Pilot Jets" "42."
    press Tab '^Needle Shims-5mm panel' "Needle Shims-5mm" "None."
    press Tab '^Average  Elevation panel' "Average  Elevation" "Sea Level."
    press Tab '^Snorkels panel' Snorkels "All In."
    press Tab '^Calculate push button' Calculate

    # The new result told without moving the focus, and the focus still on the button after.
    press space '^117\.5' "117.5" "$result"
    press Tab '^Reset push button' Reset
    press space '^120' "120" "$result"
    press Tab '^Brand of Pipes editable combo box' "Brand of Pipes"
    # Leaving the result box or a list with its text selected by Tab read "Text unselected.".
    ! spoken | grep -i unselected >&2 || e2e_fail "Orca said something was unselected in the round"

    # The user's own selection is still told.
    press Tab '^Condition of Stock/TOR Pipes panel'
    press Tab "^120 selected\\.\$" "$result"
    value_once 120
    press shift+Left '^unselected$' unselected
    grep -qx 0 <<<"$last_said" || e2e_fail "Orca did not say the 0 Shift+Left unselected"
    ;;
keyboard)
    # Enter on the focused button tells the result as a press does; after Reset, Tab enters
    # each group at its selected button.
    press Tab '^Reset push button' Reset
    for _ in 1 2 3 4 5; do press Tab '.'; done
    press Tab '^Needles panel' Needles
    press Down '^TBS' TBS
    for _ in 1 2 3 4; do press Tab '.'; done
    press Tab '^Calculate push button' Calculate
    press Return '^117\.5' "117.5" "$result"
    # The keypad's Enter is Orca's own where-am-I key in its desktop layout and never reaches
    # the program here; the window tests press it.
    press Tab '^Reset push button' Reset
    press Return '^120' "120" "$result"
    # After Reset every group holds its first button again, and Tab lands on it.
    for _ in 1 2 3 4 5; do press Tab '.'; done
    press Tab '^Needles panel' Needles "Stock."
    grep -q '^selected radio button' <<<"$last_said" || e2e_fail "Tab after Reset landed on a clear button in Needles"
    press Tab '^Pilot Jets panel' "Pilot Jets" "42."
    grep -q '^selected radio button' <<<"$last_said" || e2e_fail "Tab after Reset landed on a clear button in Pilot Jets"
    ;;
review)
    # Orca's review commands in a list (its desktop layout: where-am-I KP_Enter, flat review
    # KP_Up for the line) give that list's label and text, never the result box's number,
    # which Orca heard selected on the way.
    press Tab '^Reset push button' Reset
    press Tab '^Brand of Pipes editable combo box' "Brand of Pipes"
    press Tab '^Condition of Stock/TOR Pipes panel'
    press Tab "^120 selected\\.\$" "$result"
    press Tab '^Type of Air Filtration editable combo box' "Type of Air Filtration"
    type_keys F o a m
    press KP_Enter '^Foam\.$' "Type of Air Filtration" Foam
    not_said 120
    # Back in, flat review's line holds the list: its text, not the number.
    press shift+Tab "^120 selected\\.\$"
    press Tab '^Type of Air Filtration editable combo box' "Type of Air Filtration"
    press KP_Up 'Foam' Foam
    not_said 120
    # An entry chosen from the open list is said once, and nothing as unselected.
    press alt+Down '^List with 7 items'
    press Down '^UNI Single Filter' "UNI Single Filter"
    press Return '^UNI Single Filter\.$' "UNI Single Filter"
    not_said unselected
    press KP_Enter '^UNI Single Filter\.$' "Type of Air Filtration" "UNI Single Filter"
    not_said 120
    # The other list, after typing, the same.
    press shift+Tab "^120 selected\\.\$"
    press shift+Tab '^Condition of Stock/TOR Pipes panel'
    press shift+Tab '^Brand of Pipes editable combo box' "Brand of Pipes"
    type_keys V a n c e
    press KP_Enter '^Vance\.$' "Brand of Pipes" Vance
    not_said 120
    ;;
told)
    # A name not counted is said with the result, not four Tabs away.
    press Tab '^Reset push button' Reset
    press Tab '^Brand of Pipes editable combo box' "Brand of Pipes"
    type_keys V a n c e
    press shift+Tab '^Reset push button' Reset
    press shift+Tab '^Calculate push button' Calculate
    press space '^120\. Brand of Pipes: .*Vance.* is not in the list and adds nothing' "$result" "Vance"
    brailled "120. Brand of Pipes: "
    # The condition the program sets back is said with the result that comes of it.
    press Tab '^Reset push button' Reset
    press Tab '^Brand of Pipes editable combo box' "Brand of Pipes"
    type_keys S t a i n t u n e
    press Tab '^Condition of Stock/TOR Pipes panel'
    # The list's field and the list were two objects to Orca, each with its own selection:
    # typing over the text Tab selected said "Text unselected.", here or at the next key.
    not_said unselected
    press Down '^1 Baffle Drilled'
    press Down '^2 Baffles Drilled'
    press shift+Tab '^Brand of Pipes editable combo box' "Brand of Pipes"
    press shift+Tab '^Reset push button' Reset
    press shift+Tab '^Calculate push button' Calculate
    press space '^128\. Condition of Stock/TOR Pipes set to Stock\.$' "$result" "set to Stock"
    # Each line of the breakdown ends in a stop, which the synthesiser pauses at: unended, the
    # lines ran into one another ("Base 120 Brand of Pipes...").
    press Tab '^Reset push button' Reset
    press Tab '^Brand of Pipes editable combo box' "Brand of Pipes"
    press Tab '^Condition of Stock/TOR Pipes panel'
    press Tab '^Base 120\.\\n.*\\nTotal 128\.$' "$result"
    breakdown=$(grep -E '^Base 120\.' <<<"$last_said")
    ! grep -Eq '[^.;:!?]\\n' <<<"$breakdown" || e2e_fail "a line of the breakdown ends in no pause: $breakdown"
    # Typed over, the pipe text sets a drilled condition back to Stock: told once, after the
    # echo of the key that did it, and not again as typing goes on.
    press shift+Tab '^Condition of Stock/TOR Pipes panel'
    press Down '^1 Baffle Drilled'
    press shift+Tab '^Brand of Pipes editable combo box' "Brand of Pipes"
    echoes=$(grep -c "SPEECH OUTPUT: 'T '" "$speech_log" || true)
    typed_from=$(spoken_count)
    press T '^Condition of Stock/TOR Pipes set to Stock\.$' "set to Stock"
    brailled "Condition of Stock/TOR Pipes set to Stock."
    not_said unselected
    [ "$(grep -c "SPEECH OUTPUT: 'T '" "$speech_log" || true)" -gt "$echoes" ] || e2e_fail "Orca did not echo the T typed"
    type_keys O R
    press KP_Enter '^TOR\.$' "Brand of Pipes"
    times=$(spoken | tail -n +"$((typed_from + 1))" | grep -c "set to Stock" || true)
    [ "$times" -eq 1 ] || e2e_fail "the condition set back was told $times times while typing TOR"
    ;;
open-list)
    # The entry highlighted is said as the list opens, and each the arrows move to; Qt's list
    # took the focus from it, and Orca said only "List with 11 items.".
    press Tab '^Reset push button' Reset
    press Tab '^Brand of Pipes editable combo box' "Brand of Pipes"
    press alt+Down '^Stock\.$' Stock
    press Down '^TOR\.$' TOR
    press Up '^Stock\.$' Stock
    press Escape '^Brand of Pipes editable combo box' "Brand of Pipes"
    # Left with nothing chosen, the list hid the next edit; Backspace says what it deleted.
    type_keys V a n c e
    press alt+Down '^Stock\.$' Stock
    press Escape '^Vance\.$' Vance
    press BackSpace '^e$'
    press Tab '^Condition of Stock/TOR Pipes panel'
    press Tab "^120 selected\\.\$" "$result"
    press Tab '^Type of Air Filtration editable combo box' "Type of Air Filtration"
    press alt+Down '^Stock Paper\.$' "Stock Paper"
    press Down '^UNI Single Filter\.$' "UNI Single Filter"
    press Up '^Stock Paper\.$' "Stock Paper"
    press Escape '^Type of Air Filtration editable combo box' "Type of Air Filtration"
    # Orca found the list its own focused child, and looked for a selection it lacks.
    ! grep -E "focused child of \[list|\[list[^]]*\] does not implement" "$speech_log" >&2 ||
        e2e_fail "Orca's log finds the open list amiss (above)"
    ;;
*) e2e_fail "unknown case '$case_name'" ;;
esac

e2e_running "$app" || e2e_fail "the program ended during the test"
e2e_log "Orca said each stop as wanted"
