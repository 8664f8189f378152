# history/: the window "Verlauf", the service record's sites and snapshots. It
# includes core/, file/, record/ and widgets/, never window/.
list(APPEND GUI_SOURCES
  src/history/history_window.cpp
)
