cmake_minimum_required(VERSION 3.25)

# Runs the built kolbrant-calc on a small schedule: the window's results for
# the default L (A 0.1836, x and y 213.53, Ix and Iy 0.0054053, b and h 505),
# one failed row, the exit status for failed rows and their count.
execute_process(COMMAND "${CALC}" --csv "${SCHEDULE}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 3 OR NOT err STREQUAL "1 of 3 rows failed\n")
  message(FATAL_ERROR "exit status ${status}, expected 3 (a failed row)\n${err}")
endif()
string(REPLACE "\n" ";" lines "${out}")
list(LENGTH lines count)
set(expected_lines
    "id,shape,TL1,TL2,TT1,TT2,note,A,x,y,Ix,Iy,b,h,Ixy,I1,I2,theta,ix,iy,warning,error"
    "^KZ1,L,600,600,180,180,\"corner column, grid A/1\",0.1836,213.53,213.53,0.0054053,0.0054053,505,505,-0.0028[0-9]*,0.00820692,0.0026[0-9]*,45,171.58[0-9]*,171.58[0-9]*,,$"
    "^KZ2,l,800,500,200,250,,0.235,179.79,312.23,0.0042873,0.0127857,717,415,"
    "^KZ3,L,600,600,x,180,typo,,,,,,,,,,,,,,,13 type mismatch TT1$")
list(LENGTH expected_lines expected_count)
math(EXPR expected_count "${expected_count} + 1")  # the output ends with a line end
if(NOT count EQUAL expected_count)
  message(FATAL_ERROR "expected 4 lines, got:\n${out}")
endif()
foreach(i RANGE 0 3)
  list(GET lines ${i} line)
  list(GET expected_lines ${i} pattern)
  if(i EQUAL 0)
    if(NOT line STREQUAL pattern)
      message(FATAL_ERROR "header:\n${line}")
    endif()
  elseif(NOT line MATCHES "${pattern}")
    message(FATAL_ERROR "line ${i}:\n${line}\ndoes not match\n${pattern}")
  endif()
endforeach()
