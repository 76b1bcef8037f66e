# Installs into a temporary prefix and runs the installed game headless from another folder with
# no assets given: it must find its own. The desktop entry and the metadata must validate, and the
# installed services must answer --help.
set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

function(check what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err WORKING_DIRECTORY ${WORK})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what}: status ${rc}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

unset(ENV{JELLYBOX_ASSETS})
check("the installed game" ${prefix}/games/jellybox --headless --frames 5 --data-dir ${WORK}/data --screenshot ${WORK}/shot.png)
file(READ ${WORK}/data/jellybox.log log)
if(NOT log MATCHES "assets in ${prefix}/share/games/jellybox/assets")
  message(FATAL_ERROR "the installed game did not use its installed assets; its log:\n${log}")
endif()
if(NOT EXISTS ${WORK}/shot.png)
  message(FATAL_ERROR "the installed game wrote no screenshot")
endif()

set(id org.jellybox.Jellybox)
foreach(file share/applications/${id}.desktop share/metainfo/${id}.metainfo.xml share/man/man6/jellybox.6.gz
             share/man/man6/jellybox-log-collector.6.gz share/man/man6/jellybox-content-server.6.gz
             share/man/man6/jellybox-socketio-server.6.gz share/man/man6/jellybox-ranking-service.6.gz
             share/doc/jellybox/copyright share/doc/jellybox/changelog.gz
             share/icons/hicolor/16x16/apps/${id}.png share/icons/hicolor/512x512/apps/${id}.png)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
check("desktop-file-validate" desktop-file-validate ${prefix}/share/applications/${id}.desktop)
check("appstreamcli validate" appstreamcli validate --no-net ${prefix}/share/metainfo/${id}.metainfo.xml)
foreach(service content-server log-collector ranking-service socketio-server)
  check("jellybox-${service} --help" ${prefix}/bin/jellybox-${service} --help)
  if(NOT out MATCHES "^usage: jellybox-${service} ")
    message(FATAL_ERROR "jellybox-${service} --help printed: ${out}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
