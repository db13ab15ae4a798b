# Installs the runner bundle's Frameworks folder: for each link of the built bundle's, a
# link relative to where it is installed (as Debian wants links within /usr) to the same
# library under the name the loader asks for, in the system's own folder. The editor copies
# the libraries themselves into every game it builds.
#   VELMORA_FRAMEWORKS_FROM: the built bundle's Frameworks folder
#   VELMORA_FRAMEWORKS_TO: the installed one, below the installation prefix
set(to "${CMAKE_INSTALL_PREFIX}/${VELMORA_FRAMEWORKS_TO}")
file(GLOB_RECURSE links LIST_DIRECTORIES false RELATIVE "${VELMORA_FRAMEWORKS_FROM}" "${VELMORA_FRAMEWORKS_FROM}/*")
foreach(link IN LISTS links)
  file(READ_SYMLINK "${VELMORA_FRAMEWORKS_FROM}/${link}" library)
  # The folder's own path, without links such as /lib for /usr/lib, and the file's name.
  get_filename_component(folder "${library}" DIRECTORY)
  get_filename_component(name "${library}" NAME)
  file(REAL_PATH "${folder}" folder)
  get_filename_component(at "${to}/${link}" DIRECTORY)
  file(RELATIVE_PATH relative "${at}" "${folder}/${name}")
  file(MAKE_DIRECTORY "$ENV{DESTDIR}${at}")
  file(CREATE_LINK "${relative}" "$ENV{DESTDIR}${to}/${link}" SYMBOLIC)
  message(STATUS "Installing: $ENV{DESTDIR}${to}/${link} -> ${relative}")
endforeach()
