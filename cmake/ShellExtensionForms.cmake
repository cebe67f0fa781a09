# The GNOME Shell extension in its two forms, made from one body at configure
# time (so the tests and the payload read the same files, and they change only
# when a source does):
#   gnome-shell-extension/legacy/{extension.js,metadata.json}   GNOME Shell 42-44
#   gnome-shell-extension/modules/{extension.js,metadata.json}  GNOME Shell 45-49
# The installer copies the one the running Shell loads
# (installer/ShellExtension.h).
set(GP_SHELL_EXTENSION_SRC ${CMAKE_SOURCE_DIR}/companions/gnome-shell-extension)
set(GP_SHELL_EXTENSION ${CMAKE_BINARY_DIR}/gnome-shell-extension)

set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${GP_SHELL_EXTENSION_SRC}/window-service.js)
file(READ ${GP_SHELL_EXTENSION_SRC}/window-service.js WINDOW_SERVICE)

# gp_shell_extension_form(folder entry versions...)
function(gp_shell_extension_form folder entry)
  set(quoted "")
  foreach(v ${ARGN})
    list(APPEND quoted "\"${v}\"")
  endforeach()
  list(JOIN quoted ", " joined)
  set(SHELL_VERSIONS "[${joined}]")
  configure_file(${GP_SHELL_EXTENSION_SRC}/${entry} ${GP_SHELL_EXTENSION}/${folder}/extension.js @ONLY)
  configure_file(${GP_SHELL_EXTENSION_SRC}/metadata.json.in ${GP_SHELL_EXTENSION}/${folder}/metadata.json @ONLY)
endfunction()

# Keep these lists in step with chooseShellExtensionForm.
gp_shell_extension_form(legacy legacy-entry.js.in 42 43 44)
gp_shell_extension_form(modules module-entry.js.in 45 46 47 48 49)
