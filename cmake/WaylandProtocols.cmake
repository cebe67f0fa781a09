# The client code of Wayland protocols, made by wayland-scanner from the
# protocols' XML at build time into the build tree: a header and the
# interface tables for each, compiled into the library that speaks them.
find_program(GP_WAYLAND_SCANNER wayland-scanner REQUIRED)
pkg_get_variable(GP_WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
if(NOT GP_WAYLAND_PROTOCOLS_DIR)
  set(GP_WAYLAND_PROTOCOLS_DIR /usr/share/wayland-protocols)
endif()
# KWin's own protocols (org_kde_kwin_idle, which sway offers too).
find_path(GP_PLASMA_PROTOCOLS_DIR idle.xml PATHS /usr/share/plasma-wayland-protocols REQUIRED NO_DEFAULT_PATH)

# gp_wayland_protocols(target xml...): "<name>-client-protocol.h" for each
# protocol on the target's include path, its code in the target.
function(gp_wayland_protocols target)
  set(out ${CMAKE_BINARY_DIR}/generated/wayland)
  file(MAKE_DIRECTORY ${out})
  foreach(xml ${ARGN})
    get_filename_component(name ${xml} NAME_WE)
    add_custom_command(OUTPUT ${out}/${name}-client-protocol.h
      COMMAND ${GP_WAYLAND_SCANNER} client-header ${xml} ${out}/${name}-client-protocol.h
      DEPENDS ${xml} VERBATIM)
    add_custom_command(OUTPUT ${out}/${name}-protocol.c
      COMMAND ${GP_WAYLAND_SCANNER} private-code ${xml} ${out}/${name}-protocol.c
      DEPENDS ${xml} VERBATIM)
    target_sources(${target} PRIVATE ${out}/${name}-client-protocol.h ${out}/${name}-protocol.c)
  endforeach()
  target_include_directories(${target} PRIVATE ${out})
endfunction()
