# Helpers that keep the core free of Qt and let each subsystem folder own its CMake file.

set_property(GLOBAL PROPERTY CORVANE_CORE_LIBRARIES "")

# corvane_core_library(NAME sources... [DEPENDS libs...])
# A plain C++ library of one subsystem. It is linked into corvane_core.
function(corvane_core_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PUBLIC ${CORVANE_SOURCE_TREE})
  if(ARG_DEPENDS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  endif()
  set_property(GLOBAL APPEND PROPERTY CORVANE_CORE_LIBRARIES ${name})
endfunction()

# corvane_gui_sources(sources...)
# Windows and Qt adapters of a subsystem; they go into the GUI library only.
function(corvane_gui_sources)
  if(TARGET corvane_gui_lib)
    set(absolute "")
    foreach(source ${ARGN})
      list(APPEND absolute ${CMAKE_CURRENT_SOURCE_DIR}/${source})
    endforeach()
    target_sources(corvane_gui_lib PRIVATE ${absolute})
  endif()
endfunction()

# Builds corvane_core from the subsystem libraries and refuses any Qt in them.
function(corvane_finish_core)
  get_property(libraries GLOBAL PROPERTY CORVANE_CORE_LIBRARIES)
  add_library(corvane_core STATIC ${CORVANE_SOURCE_TREE}/CoreLibrary.cpp)
  target_include_directories(corvane_core PUBLIC ${CORVANE_SOURCE_TREE})
  target_link_libraries(corvane_core PUBLIC ${libraries})
  foreach(library corvane_core ${libraries})
    get_target_property(linked ${library} LINK_LIBRARIES)
    get_target_property(includes ${library} INCLUDE_DIRECTORIES)
    if("${linked};${includes}" MATCHES "Qt[0-9]*::|[Qq]t6")
      message(FATAL_ERROR "${library} is part of the core and must not use Qt (${linked})")
    endif()
  endforeach()
endfunction()
