# core/: the ground. The settings image, its record tables, item lists,
# numbers and Windows-1252. Includes nothing of ours above it.
list(APPEND DOMAIN_SOURCES
  src/core/settings_image.cpp
  src/core/item_lists.cpp
  src/core/record_tables.cpp
  src/core/cp1252.cpp
  src/core/numbers.cpp
  src/core/record_words.cpp
)
# The one bridge from Windows-1252 bytes to QString.
list(APPEND LINK_SOURCES
  src/core/text.cpp
)
