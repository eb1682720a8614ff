cmake_minimum_required(VERSION 3.25)

# kolbrant --report end to end: the calculation sheet of the default Z read
# back with pdftotext, its drawing rendered with pdftoppm, and the failures
# that must leave no file. Needs no display.
set(work "${WORK}")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")
unset(ENV{DISPLAY})
unset(ENV{QT_QPA_PLATFORM})
unset(ENV{XDG_RUNTIME_DIR})  # as from cron or ssh: a success must still say nothing

function(run expected_status)
  execute_process(COMMAND "${KOLBRANT}" --report ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "kolbrant --report ${ARGN}: exit status ${status}, expected ${expected_status}\n${err}")
  endif()
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_in text what)
  foreach(needle IN LISTS ARGN)
    string(FIND "${text}" "${needle}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${what} lacks \"${needle}\":\n${text}")
    endif()
  endforeach()
endfunction()

# The default Z: shape, inputs, A, I1, I2, θ, i_min and the findings.
run(0 "${work}/z.pdf" Z)
execute_process(COMMAND "${PDFTOTEXT}" "${work}/z.pdf" - OUTPUT_VARIABLE text RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pdftotext could not read the sheet")
endif()
expect_in("${text}" "the sheet" "异形柱截面计算书" "Z型截面" "L1 = 600" "T3 = 180" "0.2592" "I1"
          "0.023177" "I2" "0.0032611" "θ" "53.475" "i_min" "112.17"
          "上翼缘肢（L1/T1） 肢厚 180 mm，应 ≥ 200 mm：不满足" "腹肢（L3/T3） 肢高 600 mm" "等效矩形仅等效惯性矩")

# The drawing is there: dark dots in the band of the page that holds it
# (30 dots to the inch, 16 mm from the sides, from about 40 mm down).
execute_process(COMMAND "${PDFTOPPM}" -r 30 -gray -x 30 -y 55 -W 180 -H 90 "${work}/z.pdf" "${work}/z"
                RESULT_VARIABLE status)
file(GLOB pictures "${work}/z*.pgm")
if(NOT status EQUAL 0 OR NOT pictures)
  message(FATAL_ERROR "pdftoppm could not render the sheet")
endif()
list(GET pictures 0 picture)
file(READ "${picture}" pixels HEX OFFSET 14)  # past the header "P5\n180 90\n255\n"
string(REGEX REPLACE "(..)" "\\1;" bytes "${pixels}")  # one list item a dot
list(FILTER bytes INCLUDE REGEX "^[0-7]")  # below 0x80: not the grey frame
list(LENGTH bytes dark_count)
if(dark_count LESS 300)
  message(FATAL_ERROR "the drawing is missing: ${dark_count} dark dots")
endif()

# Every default section's sheet with its title block filled: no two words
# printed over each other (labels, dimensions, table, title block).
foreach(shape IN ITEMS L T I channel Z cross)
  run(0 "${work}/${shape}.pdf" ${shape} project=示例工程 id=KZ-${shape})
  execute_process(COMMAND "${PDFTOTEXT}" -bbox "${work}/${shape}.pdf" "${work}/${shape}.html"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pdftotext could not read the ${shape} sheet: ${status}")
  endif()
  execute_process(COMMAND "${PYTHON3}" "${CHECK_WORDS}" INPUT_FILE "${work}/${shape}.html"
                  RESULT_VARIABLE status OUTPUT_VARIABLE overlaps ERROR_VARIABLE trouble)
  if(status EQUAL 1)
    message(FATAL_ERROR "words overlap on the ${shape} sheet:\n${overlaps}")
  elseif(NOT status EQUAL 0)
    message(FATAL_ERROR "the word check (${PYTHON3}) failed on the ${shape} sheet: ${status}\n${trouble}")
  endif()
  if(NOT err STREQUAL "")
    message(FATAL_ERROR "kolbrant --report ${shape} wrote on standard error:\n${err}")
  endif()
endforeach()
execute_process(COMMAND "${PDFTOTEXT}" "${work}/Z.pdf" - OUTPUT_VARIABLE text)
expect_in("${text}" "the title block" "工程名称" "示例工程" "构件编号" "KZ-Z" "设计" "校对" "审核"
          "✗ 上翼缘肢")
# Whether pdftotext sees the narrow spaces of the Latin face in 第 1 页 is its
# own guess: the page count is looked for without spaces.
string(REPLACE " " "" compact "${text}")
expect_in("${compact}" "the title block's page count" "第1页" "共1页")

# Inputs that describe no real section: a sheet all the same, with a warning.
run(0 "${work}/flawed.pdf" L TL1=100)
expect_in("${err}" "the warning" "warning: T2 > L1")
execute_process(COMMAND "${PDFTOTEXT}" "${work}/flawed.pdf" - OUTPUT_VARIABLE text)
expect_in("${text}" "the flawed sheet" "T2 大于 L1" "输入不构成实际截面")

# Failures write nothing.
run(3 "${work}/failed.pdf" L TT1=x)
expect_in("${err}" "the failure" "kolbrant: 13 type mismatch TT1")
run(1 "${work}/failed.pdf" Q)
expect_in("${err}" "the usage error" "unknown shape Q" "shapes: L, T, I")
run(1 "${work}/failed.pdf" L TL3=5)
expect_in("${err}" "the usage error" "unknown field TL3 for shape L")
if(EXISTS "${work}/failed.pdf")
  message(FATAL_ERROR "a failed report left a file")
endif()
run(4 "${work}/no such folder/z.pdf" Z)
expect_in("${err}" "the write error" "cannot write")
# A pipe (or a device) is never replaced by the renamed file.
execute_process(COMMAND mkfifo "${work}/pipe.pdf")
run(4 "${work}/pipe.pdf" Z)
expect_in("${err}" "the write error" "not a regular file")
if(NOT EXISTS "${work}/pipe.pdf" OR IS_DIRECTORY "${work}/pipe.pdf")
  message(FATAL_ERROR "the pipe is gone")
endif()
file(GLOB left "${work}/no such folder/*")
if(left)
  message(FATAL_ERROR "a failed write left ${left}")
endif()
