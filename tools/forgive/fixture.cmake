# Runs FORGIVE on REPLAY with one worker and with two, and fails unless both
# print the same figures; then with a shift too wide for the replay's jump,
# where the floor must fail and name the press.
foreach(jobs 1 2)
    execute_process(COMMAND ${FORGIVE} --jobs ${jobs} --shift 3 --all-forgive 1 ${REPLAY}
        OUTPUT_VARIABLE out_${jobs} RESULT_VARIABLE result_${jobs})
    if(NOT result_${jobs} EQUAL 0)
        message(FATAL_ERROR "--jobs ${jobs} failed (${result_${jobs}}):\n${out_${jobs}}")
    endif()
endforeach()
if(NOT out_1 STREQUAL out_2)
    message(FATAL_ERROR "different figures:\n${out_1}\n${out_2}")
endif()
if(NOT out_1 MATCHES "\\| five-friends \\| 1 \\| 1 \\|")
    message(FATAL_ERROR "the jump does not forgive 3 updates:\n${out_1}")
endif()

execute_process(COMMAND ${FORGIVE} --shift 40 --all-forgive 1 ${REPLAY}
    OUTPUT_VARIABLE wide RESULT_VARIABLE wide_result)
if(NOT wide_result EQUAL 1)
    message(FATAL_ERROR "a 40-update shift kept the floor (${wide_result}):\n${wide}")
endif()
if(NOT wide MATCHES "below the floor: five-friends press 177 is tight")
    message(FATAL_ERROR "the tight press is not named:\n${wide}")
endif()
message(STATUS "${out_1}")
