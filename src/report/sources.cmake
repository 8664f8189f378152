# report/: the commissioning report ("Anlagenprotokoll"), every setting in
# the editors' words on A4 pages. QtGui only, so lumivox-cli prints it as
# well as the window. Includes core/, file/, protocol/ and schedule/ (its
# bar rule and colours), never widget code.
list(APPEND PAINT_SOURCES
  src/report/report.cpp
  src/report/report_features.cpp
  src/report/report_layout.cpp
  src/report/report_motor.cpp
)
