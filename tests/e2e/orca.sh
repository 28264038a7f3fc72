# The real Orca for one test, over the test's private X server and session bus (tests/e2e/lib.sh):
# speech-dispatcher with only its dummy module, a window manager, and Orca started through
# orca_private.py, so that no other Orca of the machine is asked about, blocked or killed; then
# what it said, read from the log it writes a line at a time. Source it after lib.sh, with
# e2e_init, e2e_start_xvfb, e2e_base_env and e2e_start_session_bus done; then orca_start.
#
#   orca_start PYTHON          speech, openbox and Orca; waits for its greeting
#   orca_launch PYTHON         the same without the wait (orca_pid, orca_log are then set)
#   spoken, spoken_count       what Orca has said so far, one utterance a line
#   heard_after MARK WANT WHAT [SECONDS]   waits for WANT said after line MARK; sets heard
#   press KEY WANT [ONCE...]   presses KEY, waits for WANT; each ONCE said exactly once
# orca_watch names a process (the program or browser Orca reads) whose end fails the test.

orca_start_seconds=60 orca_speech_seconds=20 orca_quiet_seconds=1
orca_watch="" orca_watch_name=""

orca_start() {
    orca_launch "$1"
    heard_after 0 '^Screen reader on' "Orca's start" "$orca_start_seconds"
}

orca_launch() {
    local python=$1 tool status=0
    for tool in orca openbox speech-dispatcher xdotool; do
        command -v "$tool" >/dev/null || e2e_fail "$tool is not installed (./scripts/test installs the test packages)"
    done
    e2e_env+=(XDG_CONFIG_HOME="$e2e_work/home/.config" XDG_DATA_HOME="$e2e_work/home/.local/share"
        XDG_CACHE_HOME="$e2e_work/home/.cache" GSETTINGS_BACKEND=memory)
    # Only the dummy module, into ALSA's null device: nothing is played, and no other
    # synthesiser or sound server of the machine is used.
    mkdir -p "$e2e_work/home/.config/speech-dispatcher" "$e2e_work/speechd-logs"
    printf '%s\n' 'AddModule "dummy" "sd_dummy" ""' 'DefaultModule dummy' 'AudioOutputMethod "alsa"' \
        'AudioALSADevice "null"' >"$e2e_work/home/.config/speech-dispatcher/speechd.conf"
    env -i "${e2e_env[@]}" setsid speech-dispatcher --run-single --timeout 0 \
        --log-dir "$e2e_work/speechd-logs" >"$e2e_work/speechd.log" 2>&1 &
    local speechd=$!
    e2e_pids+=("-$speechd")
    wait_until --while "$speechd" "$orca_start_seconds" test -S "$e2e_work/run/speech-dispatcher/speechd.sock" ||
        status=$?
    [ "$status" -ne 2 ] || e2e_fail "speech-dispatcher exited while starting"
    [ "$status" -eq 0 ] || e2e_fail "speech-dispatcher opened no socket within $orca_start_seconds s"

    env -i "${e2e_env[@]}" setsid openbox >"$e2e_work/openbox.log" 2>&1 &
    e2e_pids+=("-$!")

    orca_log=$e2e_work/orca-debug.out
    env -i "${e2e_env[@]}" setsid "$python" "$(dirname "${BASH_SOURCE[0]}")/orca_private.py" "$orca_log" \
        >"$e2e_work/orca.log" 2>&1 &
    orca_pid=$!
    e2e_pids+=("-$orca_pid")
}

# Fails the test once PID, WHO, has ended, with its exit status (128 + N: killed by signal N).
orca_fail_if_ended() {
    local pid=$1 who=$2 status=0
    e2e_running "$pid" && return 0
    wait "$pid" 2>/dev/null || status=$?
    e2e_fail "$who ended (status $status) while the test listened"
}

# What Orca has spoken so far, one utterance a line, without its echo of the keys pressed
# (which ends in a space, as "tab "). An utterance of several lines (the result's breakdown)
# comes as one, its line breaks written \n: Orca's log indents each line after the first by
# 18 spaces and ends the last with the voice it spoke in.
spoken() {
    awk -v end="'[ ]*[[]?[{].*[}][]]?$" '
        function ended() {
            if (!match(said, end)) return 0
            said = substr(said, 1, RSTART - 1)
            if (said !~ / $/) print said
            return 1
        }
        open { said = said "\\n" substr($0, 19); open = !ended(); next }
        /^[0-9:.]* - SPEECH OUTPUT: \047/ { said = $0; sub(/^[0-9:.]* - SPEECH OUTPUT: \047/, "", said); open = !ended() }
    ' "$orca_log" 2>/dev/null || true
}
spoken_count() { spoken | wc -l; }

heard_after() {
    local mark=$1 want=$2 what=$3 seconds=${4:-$orca_speech_seconds} count last changed
    heard=""
    last=$(spoken_count)
    changed=${EPOCHREALTIME//[!0-9]/}
    # One look, run by wait_until in this shell: true once WANT has been said and nothing new
    # for orca_quiet_seconds since.
    said_then_quiet() {
        orca_fail_if_ended "$orca_pid" Orca
        [ -z "$orca_watch" ] || orca_fail_if_ended "$orca_watch" "$orca_watch_name"
        heard=$(spoken | tail -n +"$((mark + 1))")
        count=$(spoken_count)
        [ "$count" -eq "$last" ] || { last=$count changed=${EPOCHREALTIME//[!0-9]/}; }
        grep -Eq -- "$want" <<<"$heard" &&
            ((${EPOCHREALTIME//[!0-9]/} - changed >= orca_quiet_seconds * 1000000))
    }
    wait_until "$seconds" said_then_quiet && return 0
    e2e_log "Orca said after $what:"
    printf '    %s\n' "$heard" >&2
    e2e_fail "Orca did not say /$want/ within $seconds s after $what"
}

press() {
    local key=$1 want=$2 mark said once times
    shift 2
    mark=$(spoken_count)
    env -i "${e2e_env[@]}" timeout 10 xdotool key --clearmodifiers "$key" || e2e_fail "xdotool could not press $key"
    heard_after "$mark" "$want" "$key"
    said=$heard
    e2e_log "$key: $(paste -sd '|' <<<"$said")"
    for once in "$@"; do
        times=$({ grep -oF -- "$once" <<<"$said" || true; } | wc -l)
        [ "$times" -eq 1 ] || e2e_fail "after $key Orca said '$once' $times times: $(paste -sd '|' <<<"$said")"
    done
    last_said=$said
}

# Waits, for at most 30 s, until Orca has said nothing new for SECONDS: after a page loads it
# may go on reading it for a while, and a key pressed meanwhile lands in that reading.
orca_quiet() {
    local seconds=$1 last changed
    last=$(spoken_count)
    changed=${EPOCHREALTIME//[!0-9]/}
    quiet_long_enough() {
        local count
        count=$(spoken_count)
        [ "$count" -eq "$last" ] || { last=$count changed=${EPOCHREALTIME//[!0-9]/}; }
        ((${EPOCHREALTIME//[!0-9]/} - changed >= seconds * 1000000))
    }
    wait_until 30 quiet_long_enough || e2e_fail "Orca did not fall quiet for $seconds s within 30 s"
}
