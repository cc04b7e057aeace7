# Runs the game headless for a moment and checks that it exits cleanly and writes
# a screenshot that shows the scene. Called by ctest with -DGAME=... -DASSETS=...
# -DWORK=... -DSCENE=... -DPROBE=<shot_probe> -DPROBE_ARGS=min_colours,x,y,RRGGBB
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(shot ${WORK}/shot.png)
execute_process(
  COMMAND ${GAME} --headless --assets ${ASSETS} --data-dir ${WORK}/data --scene ${SCENE}
          --quit-after 2 --screenshot ${shot}
  RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the game exited with ${rc}")
endif()
if(NOT EXISTS ${shot})
  message(FATAL_ERROR "no screenshot at ${shot}")
endif()
# The frame must show the scene: a black or empty frame has too few colours and not
# the scene's own colour at the known pixel.
string(REPLACE "," ";" probe_args "${PROBE_ARGS}")
execute_process(COMMAND ${PROBE} ${shot} ${probe_args} RESULT_VARIABLE probe_rc)
if(NOT probe_rc EQUAL 0)
  message(FATAL_ERROR "the screenshot does not show the scene ${SCENE}")
endif()
