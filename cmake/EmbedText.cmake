# Writes a C++ source that defines a constant char array holding the text of
# a file. Run as: cmake -DINPUT=... -DOUTPUT=... -DSYMBOL=... [-DGLSL_ES=ON] -P EmbedText.cmake
#
# With GLSL_ES, a shader's text is turned into the OpenGL ES 3.0 form a
# browser's WebGL 2 takes: "#version 330" becomes "#version 300 es" with the
# precisions ES asks for, gl_FragColor becomes the output fragColour (which
# ShaderProgram's head declares for stages without a version line), and
# texture2D becomes texture. Everything else stays as written.
file(READ "${INPUT}" content)
if(GLSL_ES)
  string(REGEX REPLACE "^#version 330[^\n]*\n"
         "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
         content "${content}")
  string(REPLACE "gl_FragColor" "fragColour" content "${content}")
  string(REPLACE "texture2D(" "texture(" content "${content}")
endif()
string(HEX "${content}" hex)
set(bytes "")
set(column 0)
string(REGEX MATCHALL ".." pairs "${hex}")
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
