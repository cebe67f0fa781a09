# The optimised program's code layout. The kernel maps the pages around each
# page fault, so hot functions scattered through the text keep nearly all of
# it resident. cmake/glimmerpod.order (scripts/make-order-file writes it from
# profiled runs) lists the functions the running program executes; lld places
# them first, side by side, and the rest after. Without lld the
# program links as before: the same code, only laid out differently.
function(gp_lay_out_code target)
  if(NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$" OR GP_TSAN)
    return()
  endif()
  find_program(GP_LLD ld.lld)
  if(NOT GP_LLD)
    message(STATUS "ld.lld not found: ${target} keeps the default code layout")
    return()
  endif()
  set(order ${PROJECT_SOURCE_DIR}/cmake/glimmerpod.order)
  target_link_options(${target} PRIVATE -fuse-ld=lld
    -Wl,--symbol-ordering-file=${order} -Wl,--no-warn-symbol-ordering)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${order})
endfunction()
