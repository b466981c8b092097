# The game's folders and their sources, shared by the desktop and the browser builds so that a new
# folder cannot be left out of one of them. Every folder of src/ is either a game folder or named in
# the exclusions; configure stops on one that is neither, so a new folder is never silently skipped.
set(CASCADE_GAME_DIRS core level field content physics rules bombs blockers session profile ui ads art
    view map)
# Built by their own targets: the device layer and the entry points.
set(CASCADE_NON_GAME_DIRS platform app)

file(GLOB cascade_src_entries LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*)
foreach(entry ${cascade_src_entries})
  if(IS_DIRECTORY ${entry})
    get_filename_component(dir ${entry} NAME)
    if(NOT dir IN_LIST CASCADE_GAME_DIRS AND NOT dir IN_LIST CASCADE_NON_GAME_DIRS)
      message(FATAL_ERROR "src/${dir}/ is in neither CASCADE_GAME_DIRS nor CASCADE_NON_GAME_DIRS of "
                          "cmake/game_sources.cmake; add it to one of them so it is built or knowingly left out.")
    endif()
  endif()
endforeach()

set(CASCADE_GAME_SOURCES)
foreach(dir ${CASCADE_GAME_DIRS})
  if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${dir})
    message(FATAL_ERROR "cmake/game_sources.cmake names src/${dir}/, which does not exist.")
  endif()
  file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
  list(APPEND CASCADE_GAME_SOURCES ${dir_sources})
endforeach()
