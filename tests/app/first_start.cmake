# A fresh data folder: the scripted player goes through the logo and the first start as a player
# would (an adult's birth date, then agree), reaches the lobby and plays; the store holds the
# agreement. A second run with the agreement stored goes straight to the lobby.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${JELLYBOX} --headless --autoplay classic --seed 3 --frames 1500 --data-dir ${OUT}/data
                        --report ${OUT}/first.json
                RESULT_VARIABLE rc ERROR_VARIABLE log OUTPUT_QUIET TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the first start exited with ${rc}\n${log}")
endif()
if(NOT log MATCHES "ageGate = 13, curAge = 2[0-9]")
  message(FATAL_ERROR "no birth date was entered\n${log}")
endif()
file(READ ${OUT}/first.json report)
if(NOT report MATCHES "\"GDPRFlow_TermsAgree\": 1")
  message(FATAL_ERROR "the agreement is not stored")
endif()
# Points scored, and jellies in the box or a stage just cleared (which empties it): a game is
# being played.
if(NOT report MATCHES "\"score\": [1-9]" OR NOT (report MATCHES "\"level\": [0-9]" OR log MATCHES "stage cleared"))
  message(FATAL_ERROR "no game was played after the first start\n${log}")
endif()
execute_process(COMMAND ${JELLYBOX} --headless --quit-at-lobby --frames 600 --data-dir ${OUT}/data
                        --report ${OUT}/second.json
                RESULT_VARIABLE rc ERROR_VARIABLE log OUTPUT_QUIET TIMEOUT 60)
file(READ ${OUT}/second.json report)
string(REGEX MATCH "\"frame\": ([0-9]+)" frame "${report}")
set(frame "${CMAKE_MATCH_1}")
# The logo's two seconds are 120 frames; the lobby follows within a few more.
if(NOT rc EQUAL 0 OR log MATCHES "ageGate" OR NOT frame OR frame GREATER 300)
  message(FATAL_ERROR "the second start asked again, failed (${rc}) or took frame ${frame}\n${log}")
endif()
