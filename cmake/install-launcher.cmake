# SPDX-License-Identifier: GPL-3.0-or-later
# Runs at install time, after the settings that cmake/install.cmake passes.

set(zlv_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

set(zlv_link "${zlv_root}/${ZLV_BIN_DIR}/zelovarika")
message(STATUS "Installing: ${zlv_link} -> ${ZLV_LAUNCHER_TARGET}")
file(MAKE_DIRECTORY "${zlv_root}/${ZLV_BIN_DIR}")
file(REMOVE "${zlv_link}")
file(CREATE_LINK "${ZLV_LAUNCHER_TARGET}" "${zlv_link}" SYMBOLIC)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${zlv_link}")

# The menu starts the window program by its full path: a fresh ~/.local/bin is
# not on the PATH until the next login, and the command would only hand over.
set(zlv_exec "${CMAKE_INSTALL_PREFIX}/${ZLV_PROGRAM_DIR}/${ZLV_WINDOW_PROGRAM}")
if(zlv_exec MATCHES "[^-A-Za-z0-9_./+]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" zlv_exec "${zlv_exec}")
  string(REPLACE "\\" "\\\\" zlv_exec "${zlv_exec}") # the entry's own escape of a backslash
  string(REPLACE "%" "%%" zlv_exec "${zlv_exec}")
  set(zlv_exec "\"${zlv_exec}\"")
endif()
file(READ "${ZLV_DESKTOP_TEMPLATE}" zlv_entry)
string(REPLACE "@ZLV_DESKTOP_EXEC@" "${zlv_exec}" zlv_entry "${zlv_entry}")
set(zlv_entry_file "${zlv_root}/${ZLV_DATA_DIR}/applications/${ZLV_APP_ID}.desktop")
message(STATUS "Installing: ${zlv_entry_file}")
file(WRITE "${zlv_entry_file}" "${zlv_entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${zlv_entry_file}")
