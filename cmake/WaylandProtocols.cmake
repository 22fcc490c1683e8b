# tavix_wayland_protocols(<target> <xml>...)
#   A static library <target> of the client code wayland-scanner writes for each
#   protocol description, with its headers ("<name>-client-protocol.h") on the
#   include path of whoever links it.
function(tavix_wayland_protocols target)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target})
    set(sources)
    foreach(xml ${ARGN})
        get_filename_component(name ${xml} NAME_WE)
        add_custom_command(
            OUTPUT ${folder}/${name}-client-protocol.h ${folder}/${name}-protocol.c
            COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
            COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${folder}/${name}-client-protocol.h
            COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${folder}/${name}-protocol.c
            DEPENDS ${xml}
            VERBATIM)
        list(APPEND sources ${folder}/${name}-client-protocol.h ${folder}/${name}-protocol.c)
    endforeach()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${folder})
    target_link_libraries(${target} PUBLIC PkgConfig::WAYLAND_CLIENT)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF)
endfunction()
