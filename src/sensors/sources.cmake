# sensors/: the recorded live values and the window "Messwerte". A page
# folder: it includes core/, the link floors, file/, help/ and widgets/, never window/.
# The recording, its CSV and the thresholds are plain C++; the chart is
# drawn with QtGui only, so lumivox-cli draws it without widgets.
list(APPEND DOMAIN_SOURCES
  src/sensors/recording.cpp
  src/sensors/channels.cpp
  src/sensors/chart_time.cpp
  src/sensors/sensor_csv.cpp
  src/sensors/thresholds.cpp
)
list(APPEND PAINT_SOURCES
  src/sensors/sensor_chart.cpp
  src/sensors/chart_layout.cpp
  src/sensors/chart_files.cpp
)
list(APPEND GUI_SOURCES
  src/sensors/sensor_window.cpp
)
