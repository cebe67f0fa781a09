# The build tree is laid out as an install is, so the installer built here
# finds its payload as an installed one does (installer/Payload.h):
#   bin/{glimmerpod,glimmerpod-installer,glimmerpod-hook}
#   share/glimmerpod/hooks/{glimmerpod-status.sh,glimmerpod-hook,glimmerpod-usage.py}
#   share/glimmerpod/icons/hicolor/{<n>x<n>,scalable}/apps/glimmerpod.{png,svg}
#   share/glimmerpod/vscode-extension
#   share/glimmerpod/gnome-shell-extension/{legacy,modules}
# `cmake --install <tree> --prefix P` puts the same files under P.
include(GNUInstallDirs)
set(GP_PAYLOAD ${CMAKE_BINARY_DIR}/share/glimmerpod)

add_custom_target(payload ALL
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR} -DPAYLOAD=${GP_PAYLOAD}
          -DHOOK_BIN=$<TARGET_FILE:glimmerpod-hook>
          -DICON_TOOL=$<TARGET_FILE:app-icon-files>
          -DSHELL_EXTENSION=${GP_SHELL_EXTENSION}
          -P ${CMAKE_SOURCE_DIR}/cmake/LayOutPayload.cmake
  DEPENDS glimmerpod glimmerpod-installer glimmerpod-hook app-icon-files
  COMMENT "Laying out the installer's payload in share/glimmerpod")

install(TARGETS glimmerpod glimmerpod-installer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The payload's files keep the modes the layout gave them (scripts executable).
install(DIRECTORY ${GP_PAYLOAD}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/glimmerpod USE_SOURCE_PERMISSIONS)
