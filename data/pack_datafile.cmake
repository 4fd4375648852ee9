# Packs the generated pictures and font scripts into the datafile, one object per index.
# Run as: cmake -DDAT=... -DGEN_DIR=... -DOUT=... -DINDEX_H=... -P pack_datafile.cmake
# dat crashes on some inputs and then leaves a broken file, so it builds a temporary one.

# Objects in index order: (type file) pairs.
cmake_minimum_required(VERSION 3.25)

set(OBJECTS
  BMP emblem_sk.bmp         #  0 Slovak emblem
  FONT font_text.txt        #  1 English and Portuguese text (code page 850)
  FONT font_slovak.txt      #  2 Slovak text (ISO-8859-2)
  BMP cell_covered.bmp      #  3
  BMP cell_1.bmp            #  4
  BMP cell_2.bmp            #  5
  BMP cell_3.bmp            #  6
  BMP cell_4.bmp            #  7
  BMP cell_5.bmp            #  8
  BMP cell_6.bmp            #  9
  BMP cell_open.bmp         # 10 open and pressed
  BMP cell_hint.bmp         # 11
  BMP cell_wrong_flag.bmp   # 12
  BMP cell_flag.bmp         # 13
  BMP cell_mine.bmp         # 14 also the side panel's mine symbol
  BMP emblem_en.bmp         # 15 English emblem
  FONT font_clock.txt       # 16 seven-segment clock
  BMP emblem_pt.bmp         # 17 Portuguese emblem
  FONT font_ruler.txt       # 18 ruler digits
  BMP clock_frame.bmp       # 19 behind the clock
)

set(TMP ${OUT}.tmp)
file(REMOVE ${TMP})

function(run_dat)
  execute_process(COMMAND ${DAT} ${ARGN} WORKING_DIRECTORY ${GEN_DIR}
                  RESULT_VARIABLE result OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    file(REMOVE ${TMP})
    message(FATAL_ERROR "dat ${ARGN} failed: ${result}")
  endif()
endfunction()

list(LENGTH OBJECTS length)
math(EXPR last "${length} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET OBJECTS ${i} type)
  list(GET OBJECTS ${j} file)
  if(type STREQUAL "BMP")
    run_dat(-n0 -bpp 16 -transparency ${TMP} -a -t BMP ${file})
  else()
    run_dat(-n0 ${TMP} -a -t FONT ${file})
  endif()
endforeach()

# -s1 drops the GrabberInfo object and the DATE and ORIG properties: reproducible builds.
# -c0 keeps the file unpacked, as the game's check of its bytes expects it ("slh.").
run_dat(-c0 -s1 ${TMP})
get_filename_component(index_dir ${INDEX_H} DIRECTORY)
file(MAKE_DIRECTORY ${index_dir})
run_dat(-h ${INDEX_H}.tmp -p LV ${TMP})

# The header's date line would differ from build to build.
file(STRINGS ${INDEX_H}.tmp lines)
list(FILTER lines EXCLUDE REGEX "Date:|Datafile:")
list(JOIN lines "\n" text)
file(WRITE ${INDEX_H} "${text}\n")
file(REMOVE ${INDEX_H}.tmp)
file(RENAME ${TMP} ${OUT})
