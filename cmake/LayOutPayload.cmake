# Script mode: copies the hook scripts, the hook helper, the icon files and
# the extensions into the payload folder, made anew each time.
file(REMOVE_RECURSE ${PAYLOAD})
file(MAKE_DIRECTORY ${PAYLOAD}/hooks)
set(executable OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
foreach(hook glimmerpod-status.sh glimmerpod-usage.py)
  if(EXISTS ${SRC}/companions/hooks/${hook})
    file(COPY ${SRC}/companions/hooks/${hook} DESTINATION ${PAYLOAD}/hooks FILE_PERMISSIONS ${executable})
  endif()
endforeach()
# The compiled helper that glimmerpod-status.sh hands each event to.
if(HOOK_BIN)
  file(COPY ${HOOK_BIN} DESTINATION ${PAYLOAD}/hooks FILE_PERMISSIONS ${executable})
endif()
# The app's icon as icon theme files, drawn by our renderer at build time.
if(ICON_TOOL)
  execute_process(COMMAND ${ICON_TOOL} ${PAYLOAD}/icons/hicolor RESULT_VARIABLE drawn)
  if(NOT drawn EQUAL 0)
    message(FATAL_ERROR "could not draw the app's icon files")
  endif()
endif()
if(EXISTS ${SRC}/companions/vscode-extension)
  file(COPY ${SRC}/companions/vscode-extension DESTINATION ${PAYLOAD})
endif()
# The Shell extension's two forms, made at configure time (ShellExtensionForms.cmake).
if(SHELL_EXTENSION AND EXISTS ${SHELL_EXTENSION})
  file(COPY ${SHELL_EXTENSION} DESTINATION ${PAYLOAD})
endif()
