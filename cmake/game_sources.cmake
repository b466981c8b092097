# The game's folders and their sources, shared by the desktop and the browser builds so that a new
# folder cannot be left out of one of them.
set(CASCADE_GAME_DIRS core level field content physics rules bombs blockers session boosters profile
    rewards dialogue ui online ads art view map)
set(CASCADE_GAME_SOURCES)
foreach(dir ${CASCADE_GAME_DIRS})
  file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
  list(APPEND CASCADE_GAME_SOURCES ${dir_sources})
endforeach()
