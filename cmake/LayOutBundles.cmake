# Script mode: copies the programs and companions into bundle folders.
file(REMOVE_RECURSE ${APP} ${INSTALLER_APP})
file(MAKE_DIRECTORY ${APP}/Contents/MacOS ${APP}/Contents/Resources/hooks)
file(COPY ${APP_BIN} DESTINATION ${APP}/Contents/MacOS)
foreach(hook glimmerpod-status.sh glimmerpod-usage.py)
  if(EXISTS ${SRC}/companions/hooks/${hook})
    file(COPY ${SRC}/companions/hooks/${hook} DESTINATION ${APP}/Contents/Resources/hooks
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                          WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
# The compiled helper that glimmerpod-status.sh hands each event to.
if(HOOK_BIN)
  file(COPY ${HOOK_BIN} DESTINATION ${APP}/Contents/Resources/hooks
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                        WORLD_READ WORLD_EXECUTE)
endif()
# The app's icon as icon theme files, drawn by our renderer at build time.
if(ICON_TOOL)
  execute_process(COMMAND ${ICON_TOOL} ${APP}/Contents/Resources/icons/hicolor RESULT_VARIABLE drawn)
  if(NOT drawn EQUAL 0)
    message(FATAL_ERROR "could not draw the app's icon files")
  endif()
endif()
file(MAKE_DIRECTORY ${INSTALLER_APP}/Contents/MacOS ${INSTALLER_APP}/Contents/Resources)
file(COPY ${INSTALLER_BIN} DESTINATION ${INSTALLER_APP}/Contents/MacOS)
file(COPY ${APP} DESTINATION ${INSTALLER_APP}/Contents/Resources)
if(EXISTS ${SRC}/companions/vscode-extension)
  file(COPY ${SRC}/companions/vscode-extension DESTINATION ${INSTALLER_APP}/Contents/Resources)
endif()
# The Shell extension's two forms, made at configure time (ShellExtensionForms.cmake).
if(SHELL_EXTENSION AND EXISTS ${SHELL_EXTENSION})
  file(COPY ${SHELL_EXTENSION} DESTINATION ${INSTALLER_APP}/Contents/Resources)
endif()
