# A fresh clone's CTest knows no test's time yet and starts the tests in the
# order they were named. The long ones are named here with their times
# (seconds, from earlier runs) so that they start first and no core is left
# waiting at the end for a long test begun late. Each folder that adds such
# tests calls glorble_test_costs() once they are added: a folder can set the
# properties of its own tests only.
function(glorble_test_costs)
    if(GLORBLE_SANITIZE)
        set(costs window_edit 83 window_levels 43 window_menu 28 fuzz_level_file_fuzz 22
            fuzz_level_play_fuzz 22 fuzz_progress_fuzz 22 fuzz_input_bindings_fuzz 22 play 18
            window_shell 16 assets 10)
    else()
        set(costs check_shipped_levels 99 bare_x_starts 91 level_forgiveness 88 window_edit 61
            package 35 window_levels 24 window_menu 14 perf_smoke 13)
    endif()
    while(costs)
        list(POP_FRONT costs name cost)
        if(TEST ${name})
            set_tests_properties(${name} PROPERTIES COST ${cost})
        endif()
    endwhile()
    # The tests that hold the display run one at a time, and together they
    # take a good part of the run: the short ones among them go before the
    # short tests that need no display, which are left to fill the other
    # core, instead of queueing for the display alone at the end.
    get_property(tests DIRECTORY PROPERTY TESTS)
    foreach(name ${tests})
        get_test_property(${name} RESOURCE_LOCK locks)
        get_test_property(${name} COST cost)
        if("display" IN_LIST locks AND NOT cost)
            set_tests_properties(${name} PROPERTIES COST 12)
        endif()
    endforeach()
endfunction()
