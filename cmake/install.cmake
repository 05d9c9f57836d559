# SPDX-License-Identifier: GPL-3.0-or-later
# Installs ZELOVARIKA for one user. The settings file "zlv1.ini" is written
# beside the executable, so the executable gets a folder of its own that the
# user can write; a link on the PATH starts it, and the desktop entry, the
# icons and the AppStream metainfo put it into the desktop's menus.

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT AND DEFINED ENV{HOME})
  set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local" CACHE PATH "Install prefix (per user by default)" FORCE)
endif()

include(GNUInstallDirs)
# The program's own folder, which the user writes the settings into, is
# lib/zelovarika on every system (packaging/uninstall.sh knows it too), not
# the library folder of the system's layout.
set(ZLV_PROGRAM_DIR lib/${PROJECT_NAME})

# The command and the window program it hands over to, side by side.
install(TARGETS zelovarika zelovarika_window RUNTIME DESTINATION ${ZLV_PROGRAM_DIR})

foreach(size IN LISTS ZLV_ICON_SIZES)
  install(FILES resources/icons/zelovarika-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${ZLV_APP_ID}.png)
endforeach()
install(FILES resources/icons/zelovarika.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${ZLV_APP_ID}.svg)
install(FILES packaging/${ZLV_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES cli/zelovarika.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The launcher link and the desktop entry name the executables by their final
# place, which is known only at install time (cmake --install --prefix).
file(RELATIVE_PATH zlv_launcher_target /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${ZLV_PROGRAM_DIR}/zelovarika)
install(CODE "
  set(ZLV_APP_ID \"${ZLV_APP_ID}\")
  set(ZLV_PROGRAM_DIR \"${ZLV_PROGRAM_DIR}\")
  set(ZLV_BIN_DIR \"${CMAKE_INSTALL_BINDIR}\")
  set(ZLV_DATA_DIR \"${CMAKE_INSTALL_DATADIR}\")
  set(ZLV_LAUNCHER_TARGET \"${zlv_launcher_target}\")
  set(ZLV_WINDOW_PROGRAM \"${ZLV_WINDOW_PROGRAM}\")
  set(ZLV_DESKTOP_TEMPLATE \"${CMAKE_CURRENT_SOURCE_DIR}/packaging/${ZLV_APP_ID}.desktop.in\")
")
install(SCRIPT cmake/install-launcher.cmake)
