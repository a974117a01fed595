# Runs at install time: the menu entry with the installed program's absolute path, so that the
# desktop starts it whether or not the prefix's bin folder is on the session's PATH.
# Set before: ZAZUDI_DESKTOP_ENTRY (the translated entry), ZAZUDI_DESKTOP_STAGING (a build folder),
# ZAZUDI_INSTALL_BIN_DIR.
set(program "${CMAKE_INSTALL_PREFIX}/${ZAZUDI_INSTALL_BIN_DIR}/quenalt-zazudi")
# An Exec argument in double quotes escapes ", `, $ and \ with a backslash; TryExec takes the path
# as it is.
set(quoted "${program}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "\"" "\\\"" quoted "${quoted}")
string(REPLACE "`" "\\`" quoted "${quoted}")
string(REPLACE "$" "\\$" quoted "${quoted}")
set(ZAZUDI_DESKTOP_EXEC "\"${quoted}\"")
set(ZAZUDI_DESKTOP_TRYEXEC "${program}")
configure_file("${ZAZUDI_DESKTOP_ENTRY}" "${ZAZUDI_DESKTOP_STAGING}/quenalt-zazudi.desktop" @ONLY)
file(INSTALL "${ZAZUDI_DESKTOP_STAGING}/quenalt-zazudi.desktop" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
