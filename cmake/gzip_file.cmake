# cmake -DGZIP=gzip -DIN=file -DOUT=file.gz -P gzip_file.cmake
# Compresses IN into OUT as Debian wants it: best compression, and neither
# the file's name nor its time in the header, so the same input always
# gives the same bytes.
execute_process(COMMAND ${GZIP} -9 -n -c ${IN} OUTPUT_FILE ${OUT}.part RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUT}.part)
  message(FATAL_ERROR "gzip ${IN}: ${status}")
endif()
file(RENAME ${OUT}.part ${OUT})
