# The libFuzzer build (clang). Clang knows only UTF-8 as execution charset, so
# the program's sources are mirrored into the build tree converted to GB18030
# (the bytes GCC's -fexec-charset gives them) and the core is built from that
# copy: clang keeps the bytes of a non-UTF-8 literal as they stand. The whole
# core is instrumented, so the fuzzer sees coverage of the code it drives.
#
# Caveat of the copy: a character whose GB18030 form ends in 0x5C (a backslash)
# would start an escape in a clang literal. No source holds one today; should
# one appear, write it as a hex escape.

find_program(ICONV_PROGRAM iconv REQUIRED)
set(mirror ${CMAKE_BINARY_DIR}/gbk-src)
file(GLOB_RECURSE mirrored RELATIVE ${PROJECT_SOURCE_DIR}/src CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*)
foreach(relative ${mirrored})
  set(from ${PROJECT_SOURCE_DIR}/src/${relative})
  set(to ${mirror}/${relative})
  get_filename_component(folder ${to} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  if(relative MATCHES "\\.(cpp|h)$")
    execute_process(COMMAND ${ICONV_PROGRAM} -f UTF-8 -t GB18030 ${from}
      OUTPUT_FILE ${to}.converted RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "${from} cannot be converted to GB18030")
    endif()
    file(COPY_FILE ${to}.converted ${to} ONLY_IF_DIFFERENT)
    file(REMOVE ${to}.converted)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${from})
  else()
    configure_file(${from} ${to} COPYONLY)
  endif()
endforeach()
set(CORVANE_SOURCE_TREE ${mirror})

add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
  $<$<COMPILE_LANGUAGE:CXX>:-Wno-invalid-source-encoding>)
add_link_options(-fsanitize=address,undefined)
