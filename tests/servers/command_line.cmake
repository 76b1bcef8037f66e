# A reference service's --help answers on standard output with status 0; an unknown option, a
# missing value or a bad address puts the reason and the usage on standard error only, with
# status 2. OPTION is the one that takes the address ("--port 8790" or "--listen HOST:8790").
get_filename_component(name ${SERVICE} NAME)
function(run expect_rc expect_out expect_err)
  execute_process(COMMAND ${SERVICE} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 10)
  if(NOT rc EQUAL expect_rc OR NOT out MATCHES "${expect_out}" OR NOT err MATCHES "${expect_err}")
    message(FATAL_ERROR "${name} ${ARGN}: status ${rc} (wanted ${expect_rc})\nstdout: ${out}\nstderr: ${err}")
  endif()
endfunction()
if(OPTION STREQUAL "--listen")
  set(prefix "127.0.0.1:")
endif()
run(0 "^usage: ${name} .*${OPTION}" "^$" --help)
run(2 "^$" "^${name}: unknown option --no-such-option\nusage: ${name} " --no-such-option)
run(2 "^$" "^${name}: ${OPTION} needs a value\nusage: ${name} " ${OPTION})
foreach(bad 70000 12x -1)
  run(2 "^$" "^${name}: bad value for ${OPTION}: ${prefix}${bad}\nusage: ${name} " ${OPTION} ${prefix}${bad})
endforeach()
if(OPTION STREQUAL "--listen")
  run(1 "^$" "^${name}: a store is sqlite:FILE or redis://HOST:PORT" --store nowhere)
endif()
