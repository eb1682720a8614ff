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

# Reinforcement and loads, read as kolbrant-calc reads them: a table of cases,
# one a line: the name of its file, the exit status, the pages of the sheet
# written ("none" for no file), what standard error must hold ("" for
# nothing at all) and the arguments after the file. Without those keys the
# sheet keeps its one page.
set(corner_l "0,0 600,0 600,180 180,180 180,600 0,600")
set(bar_list "90,90,25\;510,90,25\;90,510,25")
function(report_case name status pages err_needle)
  file(REMOVE "${work}/${name}.pdf")
  execute_process(COMMAND "${KOLBRANT}" --report "${work}/${name}.pdf" ${ARGN}
                  RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT got EQUAL status)
    message(FATAL_ERROR "${name}: exit status ${got}, expected ${status}\n${err}")
  endif()
  if(err_needle STREQUAL "")
    if(NOT err STREQUAL "")
      message(FATAL_ERROR "${name}: wrote on standard error:\n${err}")
    endif()
  else()
    expect_in("${err}" "${name}'s message" "${err_needle}")
  endif()
  if(pages STREQUAL "none")
    if(EXISTS "${work}/${name}.pdf")
      message(FATAL_ERROR "${name}: a refused report left a file")
    endif()
    return()
  endif()
  execute_process(COMMAND "${PDFINFO}" "${work}/${name}.pdf" OUTPUT_VARIABLE info
                  RESULT_VARIABLE got)
  if(NOT got EQUAL 0 OR NOT info MATCHES "\nPages: +([0-9]+)\n")
    message(FATAL_ERROR "${name}: pdfinfo could not read the sheet\n${info}")
  endif()
  if(NOT CMAKE_MATCH_1 EQUAL pages)
    message(FATAL_ERROR "${name}: ${CMAKE_MATCH_1} pages, expected ${pages}")
  endif()
  # No two words printed over each other, on any page.
  execute_process(COMMAND "${PDFTOTEXT}" -bbox "${work}/${name}.pdf" "${work}/${name}.html")
  execute_process(COMMAND "${PYTHON3}" "${CHECK_WORDS}" INPUT_FILE "${work}/${name}.html"
                  RESULT_VARIABLE got OUTPUT_VARIABLE overlaps)
  if(NOT got EQUAL 0)
    message(FATAL_ERROR "${name}: words overlap:\n${overlaps}")
  endif()
endfunction()

report_case(plain-l 0 1 "" L TL1=800)
report_case(plain-polygon 0 1 "" polygon "outline=${corner_l}")
report_case(axial 0 2 "" L concrete=C30 steel=HRB400 bars=12C20 as=40 N=2500 l0=3600)
report_case(axial-force-alone 0 2 "" T N=2500)
report_case(chinese-keys 0 2 "" cross 混凝土=C35 钢筋=HRB500 纵筋=16Φ18 层高=3000 楼层=底层 fyc=400)
report_case(bar-list 0 2 "" L concrete=C30 steel=HRB400 "bars=${bar_list}")
report_case(loads 0 2 "" Z concrete=C30 steel=HRB400 bars=14C20 l0=3600 N=2500 Mx=180 My=-60
            N=900 Mx=250)
report_case(polygon-bars 0 2 "" polygon "outline=${corner_l}" concrete=C30 steel=HRB400 bars=8C18
            N=1500 Mx=60)
report_case(bars-unread 1 none "bars: \"12Q20\"" L concrete=C30 bars=12Q20)
report_case(bar-list-unread 1 none "bars: " L "bars=90,90,25\;abc")
report_case(grade-unknown 1 none "concrete: \"C33\"" L concrete=C33)
report_case(cover-negative 1 none "as: " L bars=12C20 as=-5)
report_case(force-unread 1 none "N: \"abc\"" L concrete=C30 steel=HRB400 N=abc Mx=5)
report_case(moment-unread 1 none "Mx: \"abc\"" L concrete=C30 steel=HRB400 Mx=abc)
report_case(load-numbered 1 none "Mx2" L concrete=C30 steel=HRB400 N=100 Mx2=5)
report_case(length-twice 1 none "l0 or H" L l0=3600 H=3000)
report_case(polygon-key 1 none "unknown field foo for shape polygon" polygon "outline=${corner_l}" foo=1)
report_case(bars-too-many 3 none "bars: 400 bars of 40 mm do not fit" L concrete=C30 bars=400C40)
report_case(bar-outside 3 none "lies outside the concrete" L concrete=C30 "bars=9000,90,25")
report_case(loads-no-grade 3 none "the capacity needs the concrete grade" L bars=12C20 N=100 Mx=10)
report_case(flawed 3 none "no reinforcement results" L TL1=100 concrete=C30 bars=12C20)
# A load that does not hold is the sheet's to show: written, and status 3.
report_case(overloaded 3 2 "load 1 does not hold" L concrete=C30 steel=HRB400 bars=12C20 N=5000
            Mx=900 My=900)
# So is an axial check that fails: N above Nu.
report_case(axial-fails 3 2 "a check does not hold: N=9000>Nu=3561.54 kN" L concrete=C30
            steel=HRB400 bars=12C20 N=9000 l0=3600)
# The PDF that cannot be written, the reinforcement's page or not.
report_case(no-folder/z 4 none "cannot write" L concrete=C30 steel=HRB400 bars=12C20)
file(WRITE "${work}/plain-file" "")
report_case(plain-file/z 4 none "Not a directory" Z concrete=C30 steel=HRB400 bars=14C20 N=900
            Mx=250)

# Many loads: the capacity page keeps its pictures, the loads table goes on
# over further pages, each with the title block counting them all. A case a
# line: its name, the loads, the pages. Some loads do not hold (status 3).
function(many_loads out count)
  set(args)
  math(EXPR last "${count} - 1")
  foreach(k RANGE ${last})
    math(EXPR N "300 + (${k} * 137) % 3500")
    math(EXPR Mx "(${k} * 53) % 500 - 150")
    math(EXPR My "(${k} * 71) % 420 - 200")
    list(APPEND args N=${N} Mx=${Mx} My=${My})
  endforeach()
  set(${out} "${args}" PARENT_SCOPE)
endfunction()
foreach(case IN ITEMS "loads-3 3 2" "loads-6 6 2" "loads-9 9 3" "loads-12 12 3" "loads-16 16 3"
                      "loads-40 40 3" "loads-100 100 5")
  separate_arguments(case)
  list(GET case 0 name)
  list(GET case 1 count)
  list(GET case 2 pages)
  many_loads(loads ${count})
  report_case(${name} 3 ${pages} "does not hold" L TL1=600 TL2=600 TT1=200 TT2=200 concrete=C30
              steel=HRB400 bars=12C20 l0=3600 ${loads})
  execute_process(COMMAND "${PDFTOTEXT}" "${work}/${name}.pdf" - OUTPUT_VARIABLE text)
  string(REPLACE " " "" compact "${text}")
  # The governing load is marked once, and every page counts all of them.
  string(REGEX MATCHALL "◀控制" marks "${compact}")
  string(REGEX MATCHALL "共${pages}页" counts "${compact}")
  list(LENGTH marks mark_count)
  list(LENGTH counts count_count)
  if(NOT mark_count EQUAL 1 OR NOT count_count EQUAL pages)
    message(FATAL_ERROR "${name}: ${mark_count} governing marks, ${count_count} pages counting ${pages}")
  endif()
  # Every load's row is there, on one page or another: its number, N, Mx and My.
  execute_process(COMMAND "${PDFTOTEXT}" -layout "${work}/${name}.pdf" - OUTPUT_VARIABLE table)
  math(EXPR last "${count} - 1")
  foreach(k RANGE ${last})
    math(EXPR number "${k} + 1")
    math(EXPR at "${k} * 3")
    list(SUBLIST loads ${at} 3 given)
    string(REGEX REPLACE "[A-Za-z]+=" "" given "${given}")
    string(REPLACE ";" " +" pattern "${given}")
    if(NOT table MATCHES "\n *${number} +${pattern} ")
      message(FATAL_ERROR "${name}: the row of load ${number} (${given}) is missing:\n${table}")
    endif()
  endforeach()
endforeach()
# Six loads stay whole on the capacity page, the method close under the
# pictures; nine go whole to the next page rather than leave a stub of a row
# or two beside the pictures.
foreach(case IN ITEMS "loads-6 6" "loads-9 0")
  separate_arguments(case)
  list(GET case 0 name)
  list(GET case 1 expected)
  execute_process(COMMAND "${PDFTOTEXT}" -f 2 -l 2 -layout "${work}/${name}.pdf" -
                  OUTPUT_VARIABLE page)
  string(REGEX MATCHALL "\n *[0-9]+ +-?[0-9]+ +-?[0-9]+ +-?[0-9]+ " rows "${page}")
  list(LENGTH rows count)
  if(NOT count EQUAL expected)
    message(FATAL_ERROR "${name}: ${count} load rows on the capacity page, not ${expected}:\n${page}")
  endif()
endforeach()
# Bars that fill the top of the capacity page leave no row beside the
# pictures: the whole table goes on the next page.
many_loads(loads 30)
report_case(loads-long-bars 0 3 "" L TL1=1200 TL2=1200 TT1=300 TT2=300 concrete=C30 steel=HRB400
            bars=120C12 l0=3600 ${loads})
