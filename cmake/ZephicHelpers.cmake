# Build helpers shared by every folder.
#
# Targets:
#   zephic_core        portable code (no Windows header), built natively and for Windows
#   zephic_win         Win32 code of the program (Windows only)
#   zephic_core_tests  native GoogleTest suite of the portable code (also runs under Wine)
#   zephic_win_tests   GoogleTest suite of the Win32 code, run under Wine
#
# Each folder adds its files with zephic_sources(CORE ... WIN ... TESTS ... WINTESTS ...).

function(zephic_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wconversion
                                             -Wnon-virtual-dtor -Wold-style-cast
                                             -Wno-missing-field-initializers)
    if(ZEPHIC_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()

function(zephic_sanitize target)
  if(ZEPHIC_SANITIZE)
    # The library's own bounds checks (operator[], span::subspan, front/back) join the
    # sanitizers' checks on the project's code.
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined
                                             -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_definitions(${target} PRIVATE _GLIBCXX_ASSERTIONS)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

macro(zephic_find_gtest)
  find_package(GTest CONFIG QUIET)
  if(NOT TARGET GTest::gtest_main AND NOT TARGET gtest_main)
    if(NOT EXISTS ${ZEPHIC_GTEST_SOURCE_DIR}/CMakeLists.txt)
      message(FATAL_ERROR "GoogleTest not found: install googletest (Debian) or set ZEPHIC_GTEST_SOURCE_DIR")
    endif()
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    add_subdirectory(${ZEPHIC_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  endif()
  if(TARGET GTest::gtest_main)
    set(ZEPHIC_GTEST_MAIN GTest::gtest_main)
    set(ZEPHIC_GTEST GTest::gtest)
  else()
    set(ZEPHIC_GTEST_MAIN gtest_main)
    set(ZEPHIC_GTEST gtest)
  endif()
  include(GoogleTest)
endmacro()

function(zephic_sources)
  cmake_parse_arguments(ARG "" "" "CORE;WIN;TESTS;WINTESTS" ${ARGN})
  if(ARG_CORE)
    target_sources(zephic_core PRIVATE ${ARG_CORE})
  endif()
  if(ARG_TESTS AND ZEPHIC_TESTS)
    target_sources(zephic_core_tests PRIVATE ${ARG_TESTS})
  endif()
  if(WIN32)
    if(ARG_WIN)
      target_sources(zephic_win PRIVATE ${ARG_WIN})
    endif()
    if(ARG_WINTESTS AND ZEPHIC_TESTS)
      target_sources(zephic_win_tests PRIVATE ${ARG_WINTESTS})
    endif()
  endif()
endfunction()
