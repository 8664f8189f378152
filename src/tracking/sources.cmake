# tracking/: the window's settings over time: every edit a step to undo,
# comparisons with a file, a snapshot, the controller or the defaults, and
# the service record kept at every transfer. Includes the floors below and
# history/, never window/.
list(APPEND GUI_SOURCES
  src/tracking/record_view.cpp
  src/tracking/edit_history.cpp
  src/tracking/comparisons.cpp
  src/tracking/report_actions.cpp
  src/tracking/pending_edits.cpp
  src/tracking/trace_view.cpp
)
