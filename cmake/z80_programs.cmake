# Assembles Z80 programs of ours, programs/NAME.asm beside the calling CMakeLists.txt, into
# programs/NAME.bin in its build folder, with z80asm's label file NAME.labels beside it, behind
# one target. A program may include the listed files of its programs folder; NAME_needs, set by
# the caller, names what else it takes in.
find_program(Z80ASM z80asm REQUIRED)
function(pellanvortix_z80_programs target)
  cmake_parse_arguments(P "" "" "PROGRAMS;INCLUDES" ${ARGN})
  set(source_dir ${CMAKE_CURRENT_SOURCE_DIR}/programs)
  set(binary_dir ${CMAKE_CURRENT_BINARY_DIR}/programs)
  list(TRANSFORM P_INCLUDES PREPEND ${source_dir}/)
  foreach(program ${P_PROGRAMS})
    add_custom_command(
      OUTPUT ${binary_dir}/${program}.bin ${binary_dir}/${program}.labels
      COMMAND ${CMAKE_COMMAND} -E make_directory ${binary_dir}
      COMMAND ${Z80ASM} -I ${source_dir} -I ${binary_dir} -o ${binary_dir}/${program}.bin
              --label=${binary_dir}/${program}.labels ${source_dir}/${program}.asm
      DEPENDS ${source_dir}/${program}.asm ${P_INCLUDES} ${${program}_needs}
      COMMENT "Assembling ${program}.asm")
    list(APPEND binaries ${binary_dir}/${program}.bin)
  endforeach()
  add_custom_target(${target} DEPENDS ${binaries})
endfunction()
