# Takes the screenshots of the AppStream metadata with the game itself: the
# greedy bot plays a fresh save for a while, then the game draws the shop it
# reached. Run as: cmake -DGAME=whiskerdom -DOUT=DIR -P Screenshots.cmake
foreach(shot IN ITEMS "first-shop;8" "market-street;32")
  list(GET shot 0 name)
  list(GET shot 1 minutes)
  set(save ${OUT}/save-${name})
  file(REMOVE_RECURSE ${save})
  execute_process(COMMAND ${GAME} simulate --seed 1 --bot greedy --minutes ${minutes} --data-dir ${save}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${GAME} screenshot --seed 1 --bot greedy --frames 1400 --width 1080 --height 1920
                          --data-dir ${save} --out ${OUT}/${name}.png
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${save})
endforeach()
