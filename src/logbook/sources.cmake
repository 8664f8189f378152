# logbook/: the page "Logbuch". Its lines and its session are the link's
# (link/logbook_lines, link/logbook_session); this folder shows them. A page
# folder: it includes core/, link/, file/, help/ and widgets/, never window/.
list(APPEND GUI_SOURCES
  src/logbook/logbook_view.cpp
)
