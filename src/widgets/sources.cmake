# widgets/: the gui's ground floor. Widgets, dialogs, live-value fields, the
# transfer controls and the context every page is given. It includes core/,
# the link floors (serial/, protocol/, session/, app/), file/ and help/; it includes no page folder and not window/.
list(APPEND GUI_SOURCES
  src/widgets/page_context.cpp
  src/widgets/dialogs.cpp
  src/widgets/widgets.cpp
  src/widgets/live_fields.cpp
  src/widgets/transfer_controls.cpp
)
