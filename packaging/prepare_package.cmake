# Run by CPack on the staged files before they are packed.

# One commit packs to the same bytes: CPack stamps the package with
# SOURCE_DATE_EPOCH, the last commit's time unless the environment gives one.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_GLORBLE_SOURCE_DATE_EPOCH)
    set(ENV{SOURCE_DATE_EPOCH} "${CPACK_GLORBLE_SOURCE_DATE_EPOCH}")
endif()

# A file whose bytes equal those of an earlier one (in name order) becomes a
# relative symbolic link to it, so the package carries each picture and sound
# once (the data's icon is also the desktop's 64-pixel one). The game reads
# through the links like any file; the documents stay files, as Debian wants.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
list(FILTER staged EXCLUDE REGEX "/share/doc/")
list(SORT staged)
set(linked 0)
foreach(path ${staged})
    if(IS_SYMLINK "${path}")
        continue()
    endif()
    file(SIZE "${path}" size)
    if(size EQUAL 0)
        continue()
    endif()
    file(SHA256 "${path}" hash)
    set(key "first_${hash}_${size}")
    if(DEFINED ${key})
        get_filename_component(dir "${path}" DIRECTORY)
        file(RELATIVE_PATH target "${dir}" "${${key}}")
        file(REMOVE "${path}")
        file(CREATE_LINK "${target}" "${path}" SYMBOLIC)
        math(EXPR linked "${linked} + 1")
    else()
        set(${key} "${path}")
    endif()
endforeach()
message(STATUS "Linked ${linked} duplicate files")

# The package's Depends, from the libraries its programs call. CPack's own
# search runs `file` on every staged file, twice a thousand processes per
# pack; a program is told here by its first four bytes instead.
set(programs)
foreach(path ${staged})
    if(NOT IS_SYMLINK "${path}" AND EXISTS "${path}")
        file(READ "${path}" magic LIMIT 4 HEX)
        if(magic STREQUAL "7f454c46")
            file(RELATIVE_PATH program "${CPACK_TEMPORARY_INSTALL_DIRECTORY}" "${path}")
            list(APPEND programs "${program}")
        endif()
    endif()
endforeach()
if(programs)
    # dpkg-shlibdeps wants a debian/control beside the tree it reads.
    set(control_dir "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/debian")
    file(MAKE_DIRECTORY "${control_dir}" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/DEBIAN")
    file(WRITE "${control_dir}/control" "")
    execute_process(COMMAND dpkg-shlibdeps --ignore-missing-info -O ${programs}
        WORKING_DIRECTORY "${CPACK_TEMPORARY_INSTALL_DIRECTORY}"
        OUTPUT_VARIABLE shlibdeps RESULT_VARIABLE shlibdeps_result ERROR_VARIABLE shlibdeps_error)
    file(REMOVE_RECURSE "${control_dir}" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/DEBIAN")
    if(NOT shlibdeps_result EQUAL 0)
        message(FATAL_ERROR "dpkg-shlibdeps failed: ${shlibdeps_error}")
    endif()
    string(REGEX REPLACE "^.*Depends=" "" shlibdeps "${shlibdeps}")
    string(STRIP "${shlibdeps}" CPACK_DEBIAN_PACKAGE_DEPENDS)
endif()
