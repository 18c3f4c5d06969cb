# A fresh clone's CTest knows no test's time yet and starts the tests in the
# order they were named. The long ones are named here with their times
# (seconds, from earlier runs) so that they start first and no core is left
# waiting at the end for a long test begun late. Each folder that adds such
# tests calls glorble_test_costs() once they are added: a folder can set the
# properties of its own tests only.
function(glorble_test_costs)
    if(GLORBLE_SANITIZE)
        set(costs window_levels 98 window_edit 76 window_menu 68 window_shell 48
            assets 39 play 28 fuzz_level_file_fuzz 24 fuzz_level_play_fuzz 24
            fuzz_progress_fuzz 24 fuzz_input_bindings_fuzz 24 window_level 23 menus 21)
    else()
        set(costs package 170 check_shipped_levels 122 bare_x_starts 116 level_forgiveness 75
            window_edit 42 window_levels 30 window_menu 20 perf_smoke 15)
    endif()
    while(costs)
        list(POP_FRONT costs name cost)
        if(TEST ${name})
            set_tests_properties(${name} PROPERTIES COST ${cost})
        endif()
    endwhile()
endfunction()
