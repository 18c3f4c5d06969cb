# Plays REPLAY's SCRIPT on simulated time without drawing, then in real time
# over the title menu with every update drawn, and fails unless both runs
# print the same outcome (its trace hash included): drawing at the window's
# pace must not change what the level does.
execute_process(COMMAND ${REPLAY} ${SCRIPT}
    OUTPUT_VARIABLE plain RESULT_VARIABLE plain_result)
execute_process(COMMAND ${REPLAY} --realtime ${SCRIPT}
    OUTPUT_VARIABLE realtime RESULT_VARIABLE realtime_result)
if(NOT plain_result EQUAL 0 OR NOT realtime_result EQUAL 0)
    message(FATAL_ERROR "a run failed (${plain_result}, ${realtime_result}):\n${plain}${realtime}")
endif()
# The realtime run names the level before its outcome.
string(REGEX REPLACE "^[^:]*: " "" realtime_outcome "${realtime}")
if(plain STREQUAL "" OR NOT plain STREQUAL realtime_outcome)
    message(FATAL_ERROR "different outcomes:\n${plain}${realtime}")
endif()
message(STATUS "same run drawn in real time: ${realtime}")
