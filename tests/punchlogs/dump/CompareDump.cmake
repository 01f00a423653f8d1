# Runs punch_file_dump on INPUT and compares its output with EXPECTED, byte for byte.
execute_process(COMMAND ${DUMP} ${INPUT} OUTPUT_VARIABLE got RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "punch_file_dump failed (${rc}) on ${INPUT}")
endif()
file(READ ${EXPECTED} want)
if(NOT got STREQUAL want)
  message(FATAL_ERROR "punch_file_dump ${INPUT}\n--- got ---\n${got}--- expected ---\n${want}")
endif()
