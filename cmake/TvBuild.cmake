# Build helpers shared by every folder of the project.
#
# The build writes its programs and resources straight into the staged
# installation tree ${TV_STAGE}, the folder that VADADEVIZ names for tests and
# for scripts/run. `cmake --install` lays out the same tree elsewhere.

set(TV_STAGE ${CMAKE_BINARY_DIR}/stage CACHE INTERNAL "staged installation tree")
foreach(dir bin sbin resources help doc primitives splines moldtool
            subsystems/translators subsystems/translatorsIn subsystems/render)
  file(MAKE_DIRECTORY ${TV_STAGE}/${dir})
endforeach()

set(TV_LABELS util app kits operations interaction view appearance interface
    plexo modelfile world converters install realtime kestrel platform fuzz structure)

add_compile_options(-Wall)
# The float-to-integer check is not part of "undefined" in GCC.
if(TV_SANITIZE OR TV_FUZZ)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()
# Fuzzing: clang's coverage for libFuzzer in every library a target links.
if(TV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TV_FUZZ needs clang: configure with CC=clang-14 CXX=clang++-14")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
  # The sanitizer runtime as a shared library: --exclude-libs (below) would
  # otherwise hide its operator new and delete in programs linking Inventor.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.asan-x86_64.so
                  OUTPUT_VARIABLE tv_asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(tv_asan_folder ${tv_asan_runtime} DIRECTORY)
  add_link_options(-shared-libsan -Wl,-rpath,${tv_asan_folder})
endif()

find_package(GTest REQUIRED)
find_package(X11 REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)

# Motif: libXm must stay ahead of libXt on the link line, else the shells are
# plain Xt shells and die on the first window-manager property change.
# libXpm and libXmu are recorded only in programs that call them.
add_library(tv_motif INTERFACE)
target_link_options(tv_motif INTERFACE -Wl,--no-as-needed)
target_link_libraries(tv_motif INTERFACE Xm -Wl,--as-needed Xpm Xmu -Wl,--no-as-needed Xt X11 Xext)

# Open Inventor's scene database, for programs without windows. libInventor
# carries its own SGI image routines (iopen, putrow, ...): a program keeps the
# symbols of our static libraries to itself, so Inventor never calls ours;
# and ours stand ahead of libInventor on the link line, so that our code
# never calls Inventor's (whose IMAGE differs).
add_library(tv_inventor_core INTERFACE)
target_include_directories(tv_inventor_core SYSTEM INTERFACE /usr/include/Inventor/..)
target_link_options(tv_inventor_core INTERFACE -Wl,--exclude-libs,ALL)
target_link_libraries(tv_inventor_core INTERFACE "-Wl,--undefined=iopen"
                      "$<TARGET_FILE:platform_sgiimage>" Inventor OpenGL::GL OpenGL::GLX GLU)
add_dependencies(tv_inventor_core platform_sgiimage)

# Open Inventor with its Xt component library (implies Motif).
add_library(tv_inventor INTERFACE)
target_link_libraries(tv_inventor INTERFACE InventorXt tv_inventor_core tv_motif)

# Adds every direct subfolder of the current folder that has a CMakeLists.txt.
# A folder's tests/ subfolder is added the same way.
function(tv_add_subdirs)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# tv_program(NAME DEST dir SOURCES ... [LIBS ...])
# A program built into ${TV_STAGE}/dir and installed into dir.
function(tv_program name)
  cmake_parse_arguments(P "" "DEST" "SOURCES;LIBS" ${ARGN})
  if(NOT P_DEST)
    message(FATAL_ERROR "tv_program(${name}): DEST is required")
  endif()
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  tv_stage(${name} ${P_DEST})
endfunction()

# tv_program_library(NAME SOURCES ... [LIBS ...] [TRAPPED])
# A program's own working files as a static library of its folder, for the
# program (whose main calls into it) and for the fuzz targets that run it.
# The folder is on the library's include path. TRAPPED also makes
# NAME_trapped from the same files, with every exit() call made a call that
# may throw (testing/exittrap/ThrowingExit.h), for a target that turns the
# program's exits into returns.
function(tv_program_library name)
  cmake_parse_arguments(P "TRAPPED" "" "SOURCES;LIBS" ${ARGN})
  set(variants ${name})
  if(P_TRAPPED)
    list(APPEND variants ${name}_trapped)
  endif()
  foreach(lib ${variants})
    add_library(${lib} STATIC ${P_SOURCES})
    target_include_directories(${lib} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${lib} PUBLIC ${P_LIBS})
  endforeach()
  if(P_TRAPPED)
    target_compile_options(${name}_trapped PRIVATE
                           -include ${CMAKE_SOURCE_DIR}/testing/exittrap/ThrowingExit.h)
    target_link_libraries(${name}_trapped PUBLIC tv_throwing_exit)
  endif()
endfunction()

# Puts an existing executable or shared-library target into ${TV_STAGE}/dest.
function(tv_stage target dest)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${TV_STAGE}/${dest}
    LIBRARY_OUTPUT_DIRECTORY ${TV_STAGE}/${dest})
  install(TARGETS ${target} RUNTIME DESTINATION ${dest} LIBRARY DESTINATION ${dest})
endfunction()

# tv_stage_files(DEST dir FILES ... [PROGRAMS ...])
# Copies resource files (and scripts, kept executable) into the staged tree.
function(tv_stage_files)
  cmake_parse_arguments(P "" "DEST" "FILES;PROGRAMS" ${ARGN})
  foreach(f ${P_FILES} ${P_PROGRAMS})
    get_filename_component(abs ${f} ABSOLUTE)
    get_filename_component(base ${f} NAME)
    configure_file(${abs} ${TV_STAGE}/${P_DEST}/${base} COPYONLY)
  endforeach()
  if(P_FILES)
    install(FILES ${P_FILES} DESTINATION ${P_DEST})
  endif()
  if(P_PROGRAMS)
    install(PROGRAMS ${P_PROGRAMS} DESTINATION ${P_DEST})
  endif()
endfunction()

# tv_test(NAME LABEL label [MOVES_POINTER] SOURCES ... [LIBS ...])
# A GoogleTest program; every test case becomes one ctest test with the label.
# MOVES_POINTER: the tests move the display's pointer or put windows under
# it, so each test gets an X server of its own (TestMain starts it).
include(GoogleTest)
function(tv_test name)
  cmake_parse_arguments(P "MOVES_POINTER" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT P_LABEL IN_LIST TV_LABELS)
    message(FATAL_ERROR "tv_test(${name}): LABEL must be one of ${TV_LABELS}")
  endif()
  add_executable(${name} ${P_SOURCES})
  if(TV_SANITIZE)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/testing/sanitizer/TestRunnerLeaks.cpp)
  endif()
  target_link_libraries(${name} PRIVATE ${P_LIBS} tv_testing GTest::gmock tv_testing_main)
  set(own_display "")
  if(P_MOVES_POINTER)
    set(own_display ENVIRONMENT_MODIFICATION "TV_OWN_DISPLAY=set:1")
  endif()
  # One shader cache for every test, in the build tree, whoever runs them.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${P_LABEL} TIMEOUT 300 ${own_display}
    ENVIRONMENT "MESA_SHADER_CACHE_DIR=${CMAKE_BINARY_DIR}/shader-cache")
endfunction()
