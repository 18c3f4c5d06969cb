# Runs glorble-check on one level fixture and compares its report, line for
# line, with the fixture's .expected file. An empty .expected file means the
# level must pass (exit 0); otherwise the checker must fail it (exit 1).
# Run in the fixtures' folder: level names are taken from where the checker starts.
execute_process(
    COMMAND ${CHECK} --data ${DATA} ${LEVEL}
    WORKING_DIRECTORY ${DATA}
    OUTPUT_VARIABLE report
    ERROR_VARIABLE summary
    RESULT_VARIABLE status)
file(READ ${EXPECTED} expected)
if(NOT report STREQUAL expected)
    message(FATAL_ERROR "glorble-check ${LEVEL} reported:\n${report}\nexpected:\n${expected}")
endif()
if(expected STREQUAL "")
    set(wanted 0)
else()
    set(wanted 1)
endif()
if(NOT status EQUAL wanted)
    message(FATAL_ERROR "glorble-check ${LEVEL} exited with ${status}, expected ${wanted}")
endif()
