# Builds one layering probe and checks the outcome.
# Run as: cmake -DBUILD_DIR=... -DTARGET=... -DEXPECTED=... -P build_probe.cmake
# An empty EXPECTED: the probe must build. Otherwise it must fail, with EXPECTED in the
# compiler's output.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(EXPECTED STREQUAL "")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TARGET} should build:\n${output}")
  endif()
  return()
endif()
if(status EQUAL 0)
  message(FATAL_ERROR "${TARGET} built, though it includes what its layer may not see")
endif()
string(FIND "${output}" "${EXPECTED}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${TARGET} failed, but not with \"${EXPECTED}\":\n${output}")
endif()
message(STATUS "${TARGET} fails as it should:\n${output}")
