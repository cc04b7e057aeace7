# A run saved as a replay by one process and played by the next on the same data
# folder, both headless: each exits 0 without an error line, and the second writes a
# screenshot. Called by ctest with -DGAME=... -DASSETS=... -DWORK=...
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(common --headless --assets ${ASSETS} --data-dir ${WORK}/data)
execute_process(
  COMMAND ${GAME} ${common} --level Saws --launch 1 --save-replay "My Run" --quit-after 25
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 90)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the recording run exited with ${rc}:\n${out}")
endif()
if(out MATCHES "\\[(Error|Exception)\\]")
  message(FATAL_ERROR "the recording run logged an error:\n${out}")
endif()
if(NOT out MATCHES "SAVE REPLAY My Run")
  message(FATAL_ERROR "the run did not save its replay:\n${out}")
endif()
execute_process(
  COMMAND ${GAME} ${common} --replay "My Run" --quit-after 8 --screenshot ${WORK}/replay.png
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the replay exited with ${rc}:\n${out}")
endif()
if(out MATCHES "\\[(Error|Exception)\\]")
  message(FATAL_ERROR "the replay logged an error:\n${out}")
endif()
if(NOT out MATCHES "PLAY REPLAY")
  message(FATAL_ERROR "the replay did not play:\n${out}")
endif()
if(NOT EXISTS ${WORK}/replay.png)
  message(FATAL_ERROR "no screenshot of the replay")
endif()
