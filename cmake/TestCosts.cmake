# A fresh clone's CTest knows no test's time yet and starts the tests in the
# order they were named. The long ones are named here with their times
# (seconds, from earlier runs) so that they start first and no core is left
# waiting at the end for a long test begun late. Each folder that adds such
# tests calls glorble_test_costs() once they are added: a folder can set the
# properties of its own tests only.
function(glorble_test_costs)
    if(GLORBLE_SANITIZE)
        set(costs window_edit 130 window_levels 43 window_menu 28 fuzz_level_file_fuzz 22
            fuzz_level_play_fuzz 22 fuzz_progress_fuzz 22 fuzz_input_bindings_fuzz 22
            fuzz_level_pack_fuzz 22 play 18
            window_shell 16 assets 10)
    else()
        # The package (35 s) goes first of all: two display tests wait for it.
        set(costs package 100 check_shipped_levels 99 bare_x_starts 91 level_forgiveness 88
            window_edit 100 window_level_alone 70 window_level 29 window_levels 24 window_menu 14
            edit_pack 14 perf_smoke 15)
    endif()
    while(costs)
        list(POP_FRONT costs name cost)
        if(TEST ${name})
            set_tests_properties(${name} PROPERTIES COST ${cost})
        endif()
    endwhile()
    # The tests that hold the display run one after another, and together
    # they are the longest chain of the run. They all go before the tests
    # that need no display, so that the chain starts at once and runs on one
    # core without a break while the others fill the second core; ranked by
    # cost, the display's queue was left to run alone at the end.
    get_property(tests DIRECTORY PROPERTY TESTS)
    foreach(name ${tests})
        get_test_property(${name} RESOURCE_LOCK locks)
        get_test_property(${name} COST cost)
        if("display" IN_LIST locks)
            if(NOT cost)
                set(cost 10)
            endif()
            math(EXPR cost "1000 + ${cost}")
            set_tests_properties(${name} PROPERTIES COST ${cost})
        endif()
    endforeach()
endfunction()
