# Bad command lines, assets folders and input scripts: each is refused with status 2 and a one-line
# error before a window opens; a screenshot that cannot be written fails the run.
set(dir ${OUT})
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir})
file(WRITE ${dir}/negative.txt "1 tap 10 10\n-5 quit\n")
file(WRITE ${dir}/infinite.txt "# never fires\ninfs quit\n")
file(WRITE ${dir}/far.txt "1e308s quit\n")

function(expect_refused expected_status needle)
  execute_process(COMMAND ${JELLYBOX} --headless --frames 2 --data-dir ${dir}/data ${ARGN}
                  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET TIMEOUT 60)
  if(NOT rc STREQUAL "${expected_status}")
    message(SEND_ERROR "${ARGN}: status ${rc}, expected ${expected_status}\n${err}")
  elseif(NOT err MATCHES "${needle}")
    message(SEND_ERROR "${ARGN}: error does not say '${needle}':\n${err}")
  endif()
endfunction()

expect_refused(2 "--assets .*/missing is not a folder" --assets ${dir}/missing)
expect_refused(2 "is not a folder" --assets ${dir}/negative.txt)
expect_refused(2 "assets folder .* has no json/LocalizationText.json" --assets ${dir})
expect_refused(2 "is a folder" --input ${dir})
expect_refused(2 "larger than" --input /dev/zero)
expect_refused(2 "line 2: .*-5 quit" --input ${dir}/negative.txt)
expect_refused(2 "line 2: .*infs quit" --input ${dir}/infinite.txt)
expect_refused(2 "line 1: .*1e308s quit" --input ${dir}/far.txt)
expect_refused(1 "screenshot" --screenshot ${dir}/no/such/folder/shot.png)
