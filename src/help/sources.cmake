# help/: the help topics and the help panel. Includes core/ only.
list(APPEND DOMAIN_SOURCES
  src/help/help_topics.cpp
)
list(APPEND LINK_SOURCES)
list(APPEND GUI_SOURCES
  src/help/help_panel.cpp
)
