# logbook/: the page "Logbuch". Its lines and its session are the link's
# (protocol/logbook_lines, session/logbook_session); this folder shows them. A page
# folder: it includes core/, the link floors, file/, help/ and widgets/, never window/.
list(APPEND GUI_SOURCES
  src/logbook/logbook_view.cpp
)
