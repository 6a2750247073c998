# Every header of the layer's public include directory is included by platform/Framework.h, the one
# header a host includes for the whole layer.
#   cmake -DDIR=<platform/include/platform> -P CheckUmbrella.cmake
file(READ ${DIR}/Framework.h umbrella)
file(GLOB headers RELATIVE ${DIR} ${DIR}/*.h)
set(missing "")
foreach(header ${headers})
    if(NOT header STREQUAL "Framework.h" AND NOT umbrella MATCHES "#include <platform/${header}>")
        list(APPEND missing ${header})
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "platform/Framework.h does not include: ${missing}")
endif()
