# Makes the distribution folder OUT from the staged tree STAGE and the
# distribution content in DATA:
#   OUT/Tarvo_install                    the installer
#   OUT/Tarvo_system/...                 the system, with the install scripts
#   OUT/Tarvo_system/subsystems/<ten>    the optional subsystems
#   OUT/Tarvo2.0.tar.gz                  the tar form: Tarvo_system without its
#                                        subsystems, and subsystems/<ten>
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/Tarvo_system/subsystems)
file(GLOB entries LIST_DIRECTORIES true ${STAGE}/*)
foreach(entry ${entries})
  get_filename_component(name ${entry} NAME)
  if(NOT name STREQUAL "subsystems")
    file(COPY ${entry} DESTINATION ${OUT}/Tarvo_system)
  endif()
endforeach()
file(GLOB scripts ${DATA}/scripts/*)
file(COPY ${scripts} DESTINATION ${OUT}/Tarvo_system/bin)
file(GLOB ours LIST_DIRECTORIES true ${DATA}/subsystems/*)
file(COPY ${ours} DESTINATION ${OUT}/Tarvo_system/subsystems)
file(GLOB staged LIST_DIRECTORIES true ${STAGE}/subsystems/*)
file(COPY ${staged} DESTINATION ${OUT}/Tarvo_system/subsystems)
file(COPY ${STAGE}/bin/Tarvo_install DESTINATION ${OUT})

execute_process(
  COMMAND tar czf ${OUT}/Tarvo2.0.tar.gz --exclude=Tarvo_system/subsystems -C ${OUT} Tarvo_system
          -C ${OUT}/Tarvo_system subsystems
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "could not make ${OUT}/Tarvo2.0.tar.gz")
endif()
