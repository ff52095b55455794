# The program's version: `git describe` of the source tree in Debian's spelling (tag v0.2.0 three commits
# on: 0.2.0+3.gabc1234), <project version>+<commits>.g<hash> before the first tag, the project version
# alone without git. A worktree with changes adds ".dirty".
function(pourline_git_version source_dir fallback out)
  set(version "${fallback}")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND "${GIT_EXECUTABLE}" describe --tags --match "v[0-9]*" --dirty=.dirty
                    WORKING_DIRECTORY "${source_dir}" OUTPUT_VARIABLE described RESULT_VARIABLE failed
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT failed)
      string(REGEX REPLACE "^v" "" described "${described}")
      string(REGEX REPLACE "-([0-9]+)-g" "+\\1.g" version "${described}")
    else()
      execute_process(COMMAND "${GIT_EXECUTABLE}" rev-list --count HEAD WORKING_DIRECTORY "${source_dir}"
                      OUTPUT_VARIABLE commits RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      execute_process(COMMAND "${GIT_EXECUTABLE}" describe --always --dirty=.dirty WORKING_DIRECTORY "${source_dir}"
                      OUTPUT_VARIABLE hash OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(NOT failed AND hash)
        set(version "${fallback}+${commits}.g${hash}")
      endif()
    endif()
  endif()
  set(${out} "${version}" PARENT_SCOPE)
endfunction()

# Run as a script at every build (cmake -DSOURCE_DIR= -DFALLBACK= -DOUTPUT= -P GitVersion.cmake): the header
# is rewritten only when the version moved, so an unchanged tree rebuilds nothing.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_policy(VERSION 3.25)
  pourline_git_version("${SOURCE_DIR}" "${FALLBACK}" POURLINE_VERSION)
  file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "#pragma once\n#define POURLINE_VERSION \"@POURLINE_VERSION@\"\n" @ONLY)
endif()
