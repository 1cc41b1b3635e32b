# corvane_embed_file(TARGET symbol file)
# Compiles a data file into TARGET as the bytes between the C symbols
# `symbol` and `symbol_end` (see src/text/EmbeddedText.h). Nothing is read at run time.
function(corvane_embed_file target symbol file)
  get_filename_component(absolute ${file} ABSOLUTE)
  set(assembly ${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.S)
  file(WRITE ${assembly}.in
    "    .section .rodata\n"
    "    .global ${symbol}\n"
    "    .global ${symbol}_end\n"
    "    .balign 16\n"
    "${symbol}:\n"
    "    .incbin \"${absolute}\"\n"
    "${symbol}_end:\n"
    "    .byte 0\n"
    "    .section .note.GNU-stack,\"\",@progbits\n")
  configure_file(${assembly}.in ${assembly} COPYONLY)
  set_source_files_properties(${assembly} PROPERTIES OBJECT_DEPENDS ${absolute} LANGUAGE ASM)
  target_sources(${target} PRIVATE ${assembly})
endfunction()
