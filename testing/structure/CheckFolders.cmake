# Fails when the folders of a checkout depend the wrong way (see FolderCheck.h).
#   cmake -DSOURCE=<checkout> -DSCRATCH=<folder> -DCHECKER=<structure_check_folders>
#         [-DOPTIONS=<-D... list for the configure>] -P CheckFolders.cmake
# Configures the checkout afresh into SCRATCH, asking CMake's file API for
# its code model and reading ListTargets.cmake at its first project(), then
# runs the checker on the result.

cmake_minimum_required(VERSION 3.25)

foreach(var SOURCE SCRATCH CHECKER)
  if(NOT ${var})
    message(FATAL_ERROR "CheckFolders: -D${var}=... is required")
  endif()
endforeach()

file(REMOVE_RECURSE ${SCRATCH})
set(query ${SCRATCH}/.cmake/api/v1/query)
file(MAKE_DIRECTORY ${query})
file(TOUCH ${query}/codemodel-v2 ${query}/cmakeFiles-v1)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${SCRATCH} ${OPTIONS}
                        -DCMAKE_PROJECT_TOP_LEVEL_INCLUDES=${CMAKE_CURRENT_LIST_DIR}/ListTargets.cmake
                RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE errors)
if(failed)
  message(FATAL_ERROR "CheckFolders: configuring ${SOURCE} failed:\n${errors}")
endif()
execute_process(COMMAND ${CHECKER} ${SCRATCH} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "CheckFolders: the folders of ${SOURCE} depend the wrong way (see above)")
endif()
