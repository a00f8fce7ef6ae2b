# Writes a small outer project that adds this tree with add_subdirectory and
# configures it in a fresh build folder. Fails when the configure step fails.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/src")
file(WRITE "${WORK_DIR}/src/CMakeLists.txt"
  "cmake_minimum_required(VERSION 3.25)\n"
  "project(outer LANGUAGES C CXX)\n"
  "add_subdirectory(\"${VEXL_DIR}\" vexl)\n")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${WORK_DIR}/src" -B "${WORK_DIR}/build" -G "${GENERATOR}"
    "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
    -DVEXL_BENCHMARKS=OFF
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "configuring the tree inside an outer project failed:\n${output}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
