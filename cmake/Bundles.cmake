# Lays out the two bundles as the installer expects to find them:
#   bundles/Glimmerpod.app/Contents/MacOS/glimmerpod
#   bundles/Glimmerpod.app/Contents/Resources/hooks/{glimmerpod-status.sh,glimmerpod-hook,glimmerpod-usage.py}
#   bundles/Glimmerpod.app/Contents/Resources/icons/hicolor/{<n>x<n>,scalable}/apps/glimmerpod.{png,svg}
#   bundles/GlimmerpodInstaller.app/Contents/MacOS/glimmerpod-installer
#   bundles/GlimmerpodInstaller.app/Contents/Resources/{Glimmerpod.app,vscode-extension}
#   bundles/GlimmerpodInstaller.app/Contents/Resources/gnome-shell-extension/{legacy,modules}
set(GP_BUNDLES ${CMAKE_BINARY_DIR}/bundles)
set(GP_APP ${GP_BUNDLES}/Glimmerpod.app)
set(GP_INSTALLER_APP ${GP_BUNDLES}/GlimmerpodInstaller.app)
set(GP_INSTALLER_RES ${GP_INSTALLER_APP}/Contents/Resources)

add_custom_target(bundles ALL
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR} -DAPP=${GP_APP}
          -DINSTALLER_APP=${GP_INSTALLER_APP}
          -DAPP_BIN=$<TARGET_FILE:glimmerpod>
          -DINSTALLER_BIN=$<TARGET_FILE:glimmerpod-installer>
          -DHOOK_BIN=$<TARGET_FILE:glimmerpod-hook>
          -DICON_TOOL=$<TARGET_FILE:app-icon-files>
          -DSHELL_EXTENSION=${GP_SHELL_EXTENSION}
          -P ${CMAKE_SOURCE_DIR}/cmake/LayOutBundles.cmake
  DEPENDS glimmerpod glimmerpod-installer glimmerpod-hook app-icon-files
  COMMENT "Laying out Glimmerpod.app and the installer bundle")
