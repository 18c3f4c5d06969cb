# Runs measure.py on the first level for a second a scene on $DISPLAY and
# fails unless it ends well and prints a row of figures for every scene.
if(NOT DEFINED ENV{DISPLAY})
    message(FATAL_ERROR "the perf smoke test needs an X server in DISPLAY")
endif()
execute_process(
    COMMAND ${PYTHON} ${MEASURE} --build ${BUILD} --display $ENV{DISPLAY}
            --levels 01_01 --seconds 1 --title-seconds 1 --starts 1
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "measure.py failed (${result}):\n${out}${err}")
endif()
set(number "[0-9]+\\.[0-9]+")
foreach(scene "bare window" "bare window \\+ full-window picture" "title \\(game\\)" "title \\(play-through, first\\)"
        "level 01_01" "title \\(after the last level\\)")
    if(NOT out MATCHES "\\| ${scene} \\| ${number}[^|]*\\| ${number}[^|]*\\| ${number}[^|]*\\| ${number}[^|]*\\| ${number}")
        message(FATAL_ERROR "no row of figures for '${scene}':\n${out}")
    endif()
endforeach()
if(NOT out MATCHES "first frame \\(median of 2 starts each\\): game title [0-9]+ ms, bare window [0-9]+ ms")
    message(FATAL_ERROR "no first-frame line:\n${out}")
endif()
if(NOT out MATCHES "peak RSS ${number} MiB")
    message(FATAL_ERROR "no play-through memory line:\n${out}")
endif()
# Hidden, the game draws nothing at all.
if(NOT out MATCHES "title hidden \\(window unmapped\\): [0-9]+ CPU ms/s against [0-9]+ shown \\(${number}x\\), 0 frames shown while hidden")
    message(FATAL_ERROR "no hidden-window line, or frames shown while hidden:\n${out}")
endif()
message(STATUS "${out}")
