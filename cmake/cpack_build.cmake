# Read by cpack before it installs the project into its staging directory:
# builds the installed targets, and only them, on every processor (or
# CMAKE_BUILD_PARALLEL_LEVEL), with the build's output on the terminal.
if(CPACK_INSTALL_CMAKE_PROJECTS AND CPACK_FISCORA_BUILD_DIR)
  if(DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
    set(jobs $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
  else()
    cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
  endif()
  message(STATUS "Building what the package holds (${jobs} jobs)")
  execute_process(
    COMMAND ${CMAKE_COMMAND} --build ${CPACK_FISCORA_BUILD_DIR} --parallel ${jobs}
            --target ${CPACK_FISCORA_BUILD_TARGETS}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "The build of the package's files failed")
  endif()
endif()
