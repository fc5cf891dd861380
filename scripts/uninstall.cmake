# Removes what `make install` put under PREFIX within DESTDIR. The install
# rules themselves say which files those are: they are installed once more
# into a scratch folder, and each file found there is removed from the real
# place. Folders are left, since others may use them.
#   cmake -DBUILD=build -DPREFIX=/usr/local -DDESTDIR= -P scripts/uninstall.cmake
foreach(name BUILD PREFIX)
  if(NOT ${name})
    message(FATAL_ERROR "uninstall: ${name} is not given")
  endif()
endforeach()

# BUILD may be relative to the folder make runs in.
file(REAL_PATH "${BUILD}" BUILD)
set(scratch "${BUILD}/uninstall-scratch")
file(REMOVE_RECURSE "${scratch}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env "DESTDIR=${scratch}"
                        ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "uninstall: the install rules of ${BUILD} could not be read")
endif()

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${scratch}" "${scratch}/*")
foreach(file ${installed})
  set(target "${DESTDIR}/${file}")
  if(EXISTS "${target}" OR IS_SYMLINK "${target}")
    file(REMOVE "${target}")
    message(STATUS "Removed: ${target}")
  endif()
endforeach()
file(REMOVE_RECURSE "${scratch}")
