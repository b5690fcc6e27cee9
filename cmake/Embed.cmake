# embed_text(TARGET FILE SYMBOL): compiles the text of FILE into TARGET as
# `extern const char SYMBOL[]`, regenerated whenever FILE changes. Shaders
# (.frag, .vert, .glsl) are put in the GLSL dialect the build targets: as
# written for desktop OpenGL, in the ES form for WebGL 2 (VURNTALVEK_GLSL_ES).
function(embed_text target file symbol)
  get_filename_component(input "${file}" ABSOLUTE)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${symbol}.cpp")
  set(es OFF)
  if(VURNTALVEK_GLSL_ES AND input MATCHES "\\.(frag|vert|glsl)$")
    set(es ON)
  endif()
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DSYMBOL=${symbol}
            -DGLSL_ES=${es} -P "${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake"
    DEPENDS "${input}" "${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake"
    COMMENT "Embedding ${file}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
endfunction()
