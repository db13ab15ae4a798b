# The base every Linux desktop has, which a game's bundle does not carry: the C and C++
# runtimes, X11 and xcb, OpenGL from the system's driver (with the driver's own buffer and
# device libraries, which must match it), fontconfig and FreeType, and zlib; what these need
# in turn belongs to it too. Patterns of file names.
set(VELMORA_BASE_PATTERNS
    "^ld-linux.*\\.so" "^lib(c|m|mvec|pthread|dl|rt|resolv|util|anl)\\.so"
    "^libstdc\\+\\+\\.so" "^libgcc_s\\.so"
    "^libX[A-Za-z0-9_-]*\\.so" "^libxcb[A-Za-z0-9_-]*\\.so"
    "^lib(GL|GLX|GLdispatch|EGL|OpenGL)\\.so" "^libgbm\\.so" "^libdrm\\.so"
    "^libfontconfig\\.so" "^libfreetype\\.so" "^libz\\.so")

# Whether the library of file name NAME belongs to the base.
function(velmora_base_library name out)
  set(${out} FALSE PARENT_SCOPE)
  foreach(pattern IN LISTS VELMORA_BASE_PATTERNS)
    if(name MATCHES "${pattern}")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()
