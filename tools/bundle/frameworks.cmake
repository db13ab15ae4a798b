# Gathers what the runner needs beyond a base that every Linux desktop has into its bundle's
# Contents/Frameworks, where the runner looks first: the libraries it links and opens (the
# sound mixer), the widget toolkit's platform plugins and the image plugins it reads with,
# and what those need in turn. Each is a link to the system's copy; a game's bundle, made
# from the runner's, takes the copies themselves along.
#   cmake -DRUNNER=<program> -DMIXER=<the mixer by the name it is opened by> -DPLUGINS=<Qt's plugins>
#         -DBUNDLE=<Quon70.app> -DBASE=<base.cmake> -DLISTING=<file> -P frameworks.cmake
include(${BASE})
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM linux+elf)
# Links of an earlier gathering would otherwise be found in place of the system's copies.
set(frameworks ${BUNDLE}/Contents/Frameworks)
file(REMOVE_RECURSE ${frameworks})

# The plugins the runner loads: the X11 platform and the headless one, and every image
# format the toolkit has here.
set(modules "")
set(placed "")
foreach(name IN ITEMS platforms/libqxcb.so platforms/libqoffscreen.so)
  if(EXISTS ${PLUGINS}/${name})
    list(APPEND modules ${PLUGINS}/${name})
    list(APPEND placed ${name})
  endif()
endforeach()
file(GLOB formats ${PLUGINS}/imageformats/*.so)
foreach(format IN LISTS formats)
  get_filename_component(name ${format} NAME)
  list(APPEND modules ${format})
  list(APPEND placed imageformats/${name})
endforeach()

file(GET_RUNTIME_DEPENDENCIES
     EXECUTABLES ${RUNNER}
     LIBRARIES ${MIXER}
     MODULES ${modules}
     RESOLVED_DEPENDENCIES_VAR needed
     UNRESOLVED_DEPENDENCIES_VAR missing)
if(missing)
  message(FATAL_ERROR "The runner needs libraries this system lacks: ${missing}")
endif()
list(APPEND needed ${MIXER})

# The base, and whatever its libraries need in turn.
set(base "")
foreach(library IN LISTS needed)
  get_filename_component(name ${library} NAME)
  velmora_base_library(${name} in_base)
  if(in_base)
    list(APPEND base ${library})
  endif()
endforeach()
set(below_base "")
if(base)
  file(GET_RUNTIME_DEPENDENCIES LIBRARIES ${base} RESOLVED_DEPENDENCIES_VAR below_base)
endif()
set(base_names "")
foreach(library IN LISTS base below_base)
  get_filename_component(name ${library} NAME)
  list(APPEND base_names ${name})
endforeach()

file(MAKE_DIRECTORY ${frameworks}/platforms ${frameworks}/imageformats)
foreach(library IN LISTS needed)
  get_filename_component(name ${library} NAME)
  list(FIND base_names ${name} at)
  if(at EQUAL -1)
    file(CREATE_LINK ${library} ${frameworks}/${name} SYMBOLIC)
  endif()
endforeach()
foreach(module IN LISTS placed)
  file(CREATE_LINK ${PLUGINS}/${module} ${frameworks}/${module} SYMBOLIC)
endforeach()
# The base's patterns and the names of the libraries below it here, as patterns too, for
# the checks that a game's bundle needs nothing else.
set(listing ${VELMORA_BASE_PATTERNS})
list(REMOVE_DUPLICATES base_names)
list(SORT base_names)
foreach(name IN LISTS base_names)
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" name "${name}")
  list(APPEND listing "^${name}$")
endforeach()
list(JOIN listing "\n" listing)
file(WRITE ${LISTING} "${listing}\n")
