# Helpers that keep the core free of Qt and let each subsystem folder own its CMake file.

set_property(GLOBAL PROPERTY CORVANE_CORE_LIBRARIES "")

set_property(GLOBAL PROPERTY CORVANE_GATHERED_LIBRARIES "")

# corvane_core_library(NAME sources... [SEPARATE] [DEPENDS libs...])
# A plain C++ library of one subsystem. It is linked into corvane_core, unless
# SEPARATE: then only the programs and libraries that use it link it (the
# content client and service, whose network libraries most commands never need).
function(corvane_core_library name)
  cmake_parse_arguments(ARG "SEPARATE" "" "DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PUBLIC ${CORVANE_SOURCE_TREE})
  if(ARG_DEPENDS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  endif()
  set_property(GLOBAL APPEND PROPERTY CORVANE_CORE_LIBRARIES ${name})
  if(NOT ARG_SEPARATE)
    set_property(GLOBAL APPEND PROPERTY CORVANE_GATHERED_LIBRARIES ${name})
  endif()
endfunction()

# corvane_gui_library(AREA sources...)
# The windows of one area (src/AREA/gui/): the library corvane_AREA_gui. It may
# use the core and the shared window services (corvane_gui_common), never
# another area's windows; CorvaneBoundaries.cmake checks that.
function(corvane_gui_library area)
  set(name corvane_${area}_gui)
  add_library(${name} STATIC ${ARGN})
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
  target_link_libraries(${name} PUBLIC corvane_gui_common corvane_core)
  set_property(GLOBAL APPEND PROPERTY CORVANE_GUI_LIBRARIES ${name})
  set_property(GLOBAL APPEND PROPERTY CORVANE_GUI_AREAS ${area})
endfunction()

# Builds corvane_core from the subsystem libraries but the separate ones
# (CorvaneBoundaries.cmake keeps Qt out of them).
function(corvane_finish_core)
  get_property(libraries GLOBAL PROPERTY CORVANE_GATHERED_LIBRARIES)
  add_library(corvane_core STATIC ${CORVANE_SOURCE_TREE}/CoreLibrary.cpp)
  target_include_directories(corvane_core PUBLIC ${CORVANE_SOURCE_TREE})
  target_link_libraries(corvane_core PUBLIC ${libraries})
endfunction()
