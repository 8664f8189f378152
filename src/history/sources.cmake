# history/: the window "Verlauf", the service record's sites and snapshots, and
# the window "Vergleichen" that sets two images side by side. It
# includes core/, file/, record/ and widgets/, never window/.
list(APPEND GUI_SOURCES
  src/history/compare_view.cpp
  src/history/history_window.cpp
)
