# file/: the settings file, read and written on bytes, and the diff of two.
# Includes core/ only.
list(APPEND DOMAIN_SOURCES src/file/settings_file.cpp src/file/settings_diff.cpp)
list(APPEND LINK_SOURCES src/file/settings_io.cpp)
