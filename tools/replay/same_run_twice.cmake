# Plays REPLAY's SCRIPT twice, writing a trace each time, and fails unless the
# two runs print the same outcome (its trace hash included) and write the same
# trace.
foreach(run 1 2)
    execute_process(COMMAND ${REPLAY} --trace trace-${run}.txt ${SCRIPT}
        OUTPUT_VARIABLE outcome_${run} RESULT_VARIABLE result_${run})
    if(NOT result_${run} EQUAL 0)
        message(FATAL_ERROR "run ${run} failed (${result_${run}}): ${outcome_${run}}")
    endif()
    file(SHA256 trace-${run}.txt trace_hash_${run})
endforeach()
if(NOT outcome_1 STREQUAL outcome_2)
    message(FATAL_ERROR "different outcomes:\n${outcome_1}${outcome_2}")
endif()
if(NOT trace_hash_1 STREQUAL trace_hash_2)
    message(FATAL_ERROR "different traces")
endif()
file(READ trace-1.txt trace)
if(trace STREQUAL "")
    message(FATAL_ERROR "empty trace")
endif()
message(STATUS "same run twice: ${outcome_1}")
