# cmake -P script behind the fuzz ctest: FUZZER, CORPUS, DICTIONARY, WORK_DIR, RUNS.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/corpus")
file(GLOB seeds "${CORPUS}/*")
file(COPY ${seeds} DESTINATION "${WORK_DIR}/corpus")

execute_process(
    COMMAND "${FUZZER}" -runs=${RUNS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
            "-dict=${DICTIONARY}" "-artifact_prefix=${WORK_DIR}/" "${WORK_DIR}/corpus"
    RESULT_VARIABLE result)

file(GLOB findings "${WORK_DIR}/crash-*" "${WORK_DIR}/leak-*" "${WORK_DIR}/timeout-*" "${WORK_DIR}/oom-*")
if(NOT result EQUAL 0 OR findings)
    message(FATAL_ERROR "fuzzer failed (exit ${result}); reproduce with: ${FUZZER} ${findings}")
endif()
