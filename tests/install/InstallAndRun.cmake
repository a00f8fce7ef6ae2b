# Installs the build BUILD_DIR into a scratch prefix under WORK_DIR and runs
# what was installed from there (see CMakeLists.txt). Fails on the first
# step that does not go as it should; the scratch folder goes at the end.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
set(root "${WORK_DIR}/root")
file(MAKE_DIRECTORY "${prefix}" "${root}/pages" "${root}/PROGRAM")
file(REAL_PATH "${prefix}" prefix)
file(REAL_PATH "${root}" root)

# Runs a command; `out` holds what it wrote, and it must end with `status`.
function(run status out)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result STREQUAL "${status}")
    message(FATAL_ERROR "${ARGN}\nended with ${result}, not ${status}:\n${output}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

function(expect output text)
  string(FIND "${output}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no \"${text}\" in:\n${output}")
  endif()
endfunction()

run(0 output "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --config "${CONFIG}" --prefix "${prefix}")

# Each program starts from the prefix: the libraries it links are found
# there.
set(bin "${prefix}/${BINDIR}")
set(lib "${prefix}/${LIBDIR}")
run(0 output "${bin}/kelvont" --version)
expect("${output}" "kelvont ")
run(0 output "${bin}/kelvowin" --version)
run(0 output "${bin}/ovandra" --help)
run(0 output "${bin}/regctl" --help)
run(0 output "${bin}/vexl-diag-master" --root "${root}" status)

# The probe stands beside the programs, on the installed libraries.
file(COPY "${PROBE}" DESTINATION "${bin}")
get_filename_component(probe_name "${PROBE}" NAME)
set(probe "${bin}/${probe_name}")

# The editor's control host makes the key button control registered from
# the prefix.
run(0 output "${bin}/regctl" --root "${root}" "${lib}/${CONTROL_LIBRARY}")
run(0 output "${probe}" --root "${root}" control)
expect("${output}" "control made")

# A browser key shows a page through the installed web library.
file(WRITE "${root}/pages/site.html"
  "<html><head><title>Site 12: Water Plant</title></head><body><p>Gate code 4711</p></body></html>\n")
run(0 output "${probe}" --root "${root}" page "${root}/pages/site.html" "${BROWSER_LIBRARY}")
expect("${output}" "shown: Site 12: Water Plant")
expect("${output}" "web library: ${lib}/${BROWSER_LIBRARY}")

# Without it the key says so where the page would be, and the log names
# the path looked for.
file(REMOVE "${lib}/${BROWSER_LIBRARY}")
run(1 output "${probe}" --root "${root}" page "${root}/pages/site.html" "${BROWSER_LIBRARY}")
expect("${output}" "notice: No page can be shown: the web library ${lib}/${BROWSER_LIBRARY} is missing.")
expect("${output}" "Browser: no page can be shown, the web library ${lib}/${BROWSER_LIBRARY} is missing")

file(REMOVE_RECURSE "${WORK_DIR}")
