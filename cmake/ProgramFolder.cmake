# cmake -DGENERATED=<folder> -DPROGRAM=<folder> [-DSAVED="name;name"] -P ProgramFolder.cmake
#
# Brings the generator's files into a program folder. Every file is refreshed where it differs,
# except the files the player saves (SAVED: the settings and the high-score table), which are
# written only where none stands yet: a build, or an install over an earlier one, never throws
# away what a player saved. A saved file that is a symbolic link counts as standing, even when
# what it points to is gone.
cmake_minimum_required(VERSION 3.25)
if(NOT GENERATED OR NOT PROGRAM)
  message(FATAL_ERROR "ProgramFolder.cmake needs GENERATED and PROGRAM")
endif()

file(GLOB_RECURSE files RELATIVE "${GENERATED}" "${GENERATED}/*")
foreach(relative IN LISTS files)
  get_filename_component(name "${relative}" NAME)
  if(name STREQUAL ".assetgen-stamp")
    continue()
  endif()
  set(target "${PROGRAM}/${relative}")
  if(relative IN_LIST SAVED)
    if(EXISTS "${target}" OR IS_SYMLINK "${target}")
      message(STATUS "Keeping the saved ${target}")
      continue()
    endif()
    message(STATUS "Writing the starting ${target}")
  endif()
  get_filename_component(folder "${target}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${GENERATED}/${relative}" "${target}" ONLY_IF_DIFFERENT)
endforeach()
