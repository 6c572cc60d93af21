# Writes a desktop entry at install time and installs it (run from the install script).
# In: ENTRY_TEMPLATE (with @EXEC@), ENTRY_FILE (where to write it), ENTRY_LAUNCHER (the launcher's
# absolute path under the install prefix), ENTRY_DESTINATION (the applications folder).
#
# Exec holds the launcher's path quoted as the desktop entry format asks: inside double quotes a
# backslash goes before '"', '`', '$' and '\', a '%' is written twice, and then the value's own
# escaping doubles every backslash again.
set(path "${ENTRY_LAUNCHER}")
string(REPLACE "\\" "\\\\" path "${path}")
string(REPLACE "\"" "\\\"" path "${path}")
string(REPLACE "`" "\\`" path "${path}")
string(REPLACE "$" "\\$" path "${path}")
string(REPLACE "%" "%%" path "${path}")
string(REPLACE "\\" "\\\\" path "${path}")
set(EXEC "\"${path}\"")
configure_file("${ENTRY_TEMPLATE}" "${ENTRY_FILE}" @ONLY)
file(INSTALL DESTINATION "${ENTRY_DESTINATION}" TYPE FILE FILES "${ENTRY_FILE}")
