# --help and --version answer on standard output with status 0; a bad option puts the reason and
# the usage on standard error only.
function(run expect_rc expect_out expect_err)
  execute_process(COMMAND ${JELLYBOX} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expect_rc OR NOT out MATCHES "${expect_out}" OR NOT err MATCHES "${expect_err}")
    message(FATAL_ERROR "jellybox ${ARGN}: status ${rc} (wanted ${expect_rc})\nstdout: ${out}\nstderr: ${err}")
  endif()
endfunction()
run(0 "^usage: jellybox .*--autoplay.*--version" "^$" --help)
run(0 "^jellybox ${VERSION}\n$" "^$" --version)
run(2 "^$" "^jellybox: unknown option --no-such-option\nusage: jellybox " --no-such-option)
