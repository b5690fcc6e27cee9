# Writes a C++ source that defines a constant char array holding the text of
# a file. Run as: cmake -DINPUT=... -DOUTPUT=... -DSYMBOL=... -P EmbedText.cmake
file(READ "${INPUT}" content HEX)
string(LENGTH "${content}" length)
set(bytes "")
set(column 0)
string(REGEX MATCHALL ".." pairs "${content}")
foreach(pair IN LISTS pairs)
  string(APPEND bytes "0x${pair},")
  math(EXPR column "${column} + 1")
  if(column EQUAL 16)
    string(APPEND bytes "\n")
    set(column 0)
  endif()
endforeach()
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT}; edit that file instead.\n"
  "extern const char ${SYMBOL}[];\n"
  "const char ${SYMBOL}[] = {\n${bytes}0x00};\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
