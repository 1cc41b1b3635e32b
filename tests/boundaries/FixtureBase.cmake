# What every boundary fixture starts from: the program's target helpers and rules,
# with the fixture's own src/ as the source tree.
list(APPEND CMAKE_MODULE_PATH ${CORVANE_CMAKE_DIR})
set(CORVANE_SOURCE_TREE ${CMAKE_CURRENT_SOURCE_DIR}/src)
include(CorvaneTargets)
include(CorvaneBoundaries)
