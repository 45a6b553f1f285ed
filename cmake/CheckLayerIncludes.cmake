# Fails when a source of the common or core layer includes a POSIX, Linux or
# Qt header, or a header of a layer above it. Run: cmake -DROOT=src -P this file.
if(NOT ROOT)
  message(FATAL_ERROR "ROOT (the src folder) is not set")
endif()
set(forbidden
  "#[ \t]*include[ \t]*<(unistd|fcntl|poll|pwd|grp|netdb|dirent|dlfcn|pthread|spawn|termios|iconv|syslog|signal|sched|semaphore|libgen|glob|fnmatch|langinfo|ifaddrs)\\.h>"
  "#[ \t]*include[ \t]*<(sys|netinet|arpa|linux|net)/"
  "#[ \t]*include[ \t]*<Q[A-Za-z]*(/|>)"
  "#[ \t]*include[ \t]*\"(posix|headless|qt)/")
set(found "")
foreach(layer common core)
  file(GLOB_RECURSE files ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} lines)
    foreach(line IN LISTS lines)
      foreach(pattern IN LISTS forbidden)
        if(line MATCHES "${pattern}")
          string(APPEND found "\n  ${file}: ${line}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "common and core must reach the system only through their interfaces:${found}")
endif()
message(STATUS "common and core include no system or front-end header")
