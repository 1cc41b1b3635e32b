# The rules that keep the program's rooms apart. Configuration stops on the first
# file or library that breaks one; tests/boundaries/ proves each rule on a fixture.
#
# The rooms of a source tree (paths below src/):
#   core     every area folder outside its gui/ and cli/: plain C++
#   client   online/ outside gui/: the content client (a part of the core)
#   service  content/ outside pages/: the content service (a part of the core)
#   pages    content/pages/: the service's pages (a part of the core)
#   windows  <area>/gui/: the windows of one area
#   shared   gui/: what every window may use
#   app      app/: the one place that knows every window
#
# Includes, in any spelling (<> or "", blanks around #, a leading src/ or ../):
#   the core includes no window code (shared, windows, app) and no Qt header;
#   an area's windows include neither another area's windows nor app;
#   the shared services include neither an area's windows nor app;
#   the client and its windows never include the service, nor the service the client;
#   the pages include neither the service nor the client.
# Links, along the whole chain:
#   no core library reaches Qt, the shared services, an area's windows or app;
#   an area's windows reach neither another area's windows nor app;
#   the shared services reach neither an area's windows nor app;
#   the client library never reaches the service, nor the service the client;
#   corvane_core and what it gathers reach neither the client nor the service
#   (only the programs that use them link them).

# The room of a path below src/ ("core", "shared", "app" or "windows:<area>").
function(corvane_room_of relative out)
  if(relative MATCHES "^app/")
    set(room app)
  elseif(relative MATCHES "^gui/")
    set(room shared)
  elseif(relative MATCHES "^([a-z_]+)/gui/")
    set(room "windows:${CMAKE_MATCH_1}")
  elseif(relative MATCHES "^online/")
    set(room client)
  elseif(relative MATCHES "^content/pages/")
    set(room pages)
  elseif(relative MATCHES "^content/")
    set(room service)
  else()
    set(room core)
  endif()
  set(${out} ${room} PARENT_SCOPE)
endfunction()

# Why a file of room `from` may not include a file of room `to`; empty when it may.
function(corvane_include_refusal from to out)
  set(why "")
  set(plain "^(core|client|service|pages)$")
  if(from MATCHES "${plain}" AND NOT to MATCHES "${plain}")
    set(why "the core includes no window code")
  elseif((from STREQUAL "client" OR from STREQUAL "windows:online") AND to STREQUAL "service")
    set(why "the content client and its windows never include the content service (src/content/)")
  elseif(from STREQUAL "service" AND to STREQUAL "client")
    set(why "the content service never includes the content client (src/online/)")
  elseif(from STREQUAL "pages" AND (to STREQUAL "service" OR to STREQUAL "client"))
    set(why "the service's pages include neither the service nor the client")
  elseif(from MATCHES "^windows:" AND to STREQUAL "app")
    set(why "an area's windows never include the program's wiring (src/app/)")
  elseif(from MATCHES "^windows:" AND to MATCHES "^windows:" AND NOT to STREQUAL from)
    set(why "an area's windows never include another area's windows; src/app/ wires them")
  elseif(from STREQUAL "shared" AND (to STREQUAL "app" OR to MATCHES "^windows:"))
    set(why "the shared window services (src/gui/) know no area's windows and not src/app/")
  endif()
  set(${out} "${why}" PARENT_SCOPE)
endfunction()

# Checks every #include of the C++ files below `source_root` (the src/ folder).
function(corvane_check_includes source_root)
  file(GLOB_RECURSE sources RELATIVE ${source_root}
    ${source_root}/*.h ${source_root}/*.hpp ${source_root}/*.cpp ${source_root}/*.inc)
  foreach(relative ${sources})
    corvane_room_of("${relative}" from)
    if(from STREQUAL "app")
      continue()
    endif()
    get_filename_component(folder ${source_root}/${relative} DIRECTORY)
    file(STRINGS ${source_root}/${relative} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${lines})
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
        continue()
      endif()
      set(included "${CMAKE_MATCH_1}")
      if(from MATCHES "^(core|client|service|pages)$" AND included MATCHES "^Q[A-Za-z0-9]*(/|$)")
        message(FATAL_ERROR "Boundary: src/${relative} includes ${included}: the core is plain C++ and includes no Qt header.")
      endif()
      # A path relative to the including file names the file it reaches.
      if(EXISTS ${folder}/${included})
        get_filename_component(target ${folder}/${included} ABSOLUTE)
        file(RELATIVE_PATH target ${source_root} ${target})
      else()
        set(target "${included}")
        while(target MATCHES "^(\\./|src/)(.*)$")
          set(target "${CMAKE_MATCH_2}")
        endwhile()
      endif()
      if(target MATCHES "^\\.\\./")
        continue()  # outside the tree: a system or generated header
      endif()
      corvane_room_of("${target}" to)
      corvane_include_refusal("${from}" "${to}" why)
      if(why)
        message(FATAL_ERROR "Boundary: src/${relative} includes ${included}: ${why}.")
      endif()
    endforeach()
  endforeach()
endfunction()

# Every library `target` reaches through its links, imported ones by name only.
function(corvane_link_chain target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(imported ${current} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(type ${current} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link ${links})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(link MATCHES "^\\$<" OR link IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${link})
      list(APPEND queue ${link})
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Fails when `library` reaches a library matching `pattern` (a regular expression).
function(corvane_refuse_link library pattern why)
  corvane_link_chain(${library} chain)
  foreach(link ${chain})
    if(link MATCHES "${pattern}" AND NOT link STREQUAL library)
      message(FATAL_ERROR "Boundary: ${library} links ${link}: ${why}.")
    endif()
  endforeach()
endfunction()

function(corvane_check_links)
  get_property(core GLOBAL PROPERTY CORVANE_CORE_LIBRARIES)
  get_property(windows GLOBAL PROPERTY CORVANE_GUI_LIBRARIES)
  foreach(library corvane_core ${core})
    if(TARGET ${library})
      corvane_refuse_link(${library} "^Qt[0-9]*::|^Qt[0-9]*[A-Z]|^corvane_gui_common$|^corvane_[a-z_]+_gui$|^corvane_app$"
        "the core is plain C++ and uses no window code")
      get_target_property(includes ${library} INCLUDE_DIRECTORIES)
      if("${includes}" MATCHES "[Qq]t6")
        message(FATAL_ERROR "Boundary: ${library} includes Qt's headers (${includes}): the core is plain C++.")
      endif()
    endif()
  endforeach()
  foreach(library ${windows})
    string(REGEX REPLACE "^corvane_(.*)_gui$" "\\1" area ${library})
    corvane_refuse_link(${library} "^corvane_app$" "an area's windows never use the program's wiring (src/app/)")
    foreach(other ${windows})
      if(NOT other STREQUAL library)
        corvane_refuse_link(${library} "^${other}$" "an area's windows never use another area's windows")
      endif()
    endforeach()
  endforeach()
  if(TARGET corvane_online)
    corvane_refuse_link(corvane_online "^corvane_content$"
      "the content client never links the content service")
  endif()
  if(TARGET corvane_content)
    corvane_refuse_link(corvane_content "^corvane_online$|LIBCURL|^CURL::|curl"
      "the content service never links the content client nor libcurl")
  endif()
  get_property(gathered GLOBAL PROPERTY CORVANE_GATHERED_LIBRARIES)
  foreach(library corvane_core ${gathered})
    if(TARGET ${library})
      corvane_refuse_link(${library} "^corvane_online$|^corvane_content$|^corvane_content_pages$"
        "corvane_core holds neither the content client nor the service; who uses them links them")
    endif()
  endforeach()
  if(TARGET corvane_gui_common)
    corvane_refuse_link(corvane_gui_common "^corvane_[a-z_]+_gui$|^corvane_app$"
      "the shared window services know no area's windows and not src/app/")
  endif()
endfunction()

# Both checks over the configured tree.
function(corvane_check_boundaries source_root)
  corvane_check_includes(${source_root})
  corvane_check_links()
endfunction()

# As a script (cmake -DSOURCE_ROOT=src -P CorvaneBoundaries.cmake): the include rules alone.
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED SOURCE_ROOT)
  corvane_check_includes(${SOURCE_ROOT})
endif()
