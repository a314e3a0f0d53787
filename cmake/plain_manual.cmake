# Formats manual page PAGE as plain ASCII text into OUTPUT with GROFF, as the
# page reads on Windows (its register W set), with Windows's CR LF line ends,
# for Notepad.
# Usage: cmake -DGROFF=... -DPAGE=... -DOUTPUT=... -P plain_manual.cmake
execute_process(
  COMMAND ${GROFF} -man -Tascii -P-c -P-b -P-u -rW1 ${PAGE}
  OUTPUT_VARIABLE text
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "groff could not format ${PAGE}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
