# colour_run_time_path(<variable> <path>)
#
# The path under which a program of this build finds a file of the build at
# run time. Windows programs built on Linux run under Wine, which shows the
# Linux file system as drive Z:.
function(colour_run_time_path variable path)
  if(WIN32 AND CMAKE_HOST_UNIX)
    set(path "Z:${path}")
  endif()
  set(${variable} "${path}" PARENT_SCOPE)
endfunction()
