#!/usr/bin/env bash
# Every text query of a screen reader over the accessibility bus, on the real program's text
# fields (text_queries.py), then a check that the program still runs and answers.
#
#   text_queries.sh TUNEWELL PYTHON SCRIPT
set -Eeuo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

[ $# -eq 3 ] || { echo "usage: $0 TUNEWELL PYTHON SCRIPT" >&2; exit 2; }
tunewell=$1 python=$2 script=$3
title=${TUNEWELL_WINDOW_TITLE:?is set by ctest, from CMake}

e2e_init
e2e_start_xvfb
e2e_base_env
e2e_start_session_bus
env -i "${e2e_env[@]}" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$tunewell" >"$e2e_work/tunewell.log" 2>&1 &
app=$!
e2e_pids+=("$app")

# A query that hangs the program fails within the script's own bounds; this one is the last.
e2e_while_running "$app" env -i "${e2e_env[@]}" timeout 150 "$python" "$script" "$title" 30 ||
    e2e_fail "the text queries were not all answered right and in time"
e2e_running "$app" || e2e_fail "the program ended under the text queries"
e2e_log "every text query answered in time"
