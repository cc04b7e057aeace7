# Runs the game headless for a moment and checks that it exits cleanly and writes
# its screenshot. Called by ctest with -DGAME=... -DASSETS=... -DWORK=... -DSCENE=...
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
file(SIZE ${shot} size)
if(size LESS 2000)
  message(FATAL_ERROR "the screenshot is suspiciously small (${size} bytes)")
endif()
