# Configures one fixture that breaks a boundary rule; passes only when the
# configuration fails with the message of that rule (expected.txt).
file(REMOVE_RECURSE ${WORK})
file(STRINGS ${FIXTURE}/expected.txt expected LIMIT_COUNT 1)
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${FIXTURE} -B ${WORK}
    -DCORVANE_CMAKE_DIR=${CORVANE_CMAKE_DIR} -DFIXTURE_BASE=${FIXTURE_BASE}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}")
if(result EQUAL 0)
  message(FATAL_ERROR "The fixture configured without complaint:\n${output}")
endif()
string(FIND "${flat}" "${expected}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "The fixture failed, but not with \"${expected}\":\n${output}")
endif()
