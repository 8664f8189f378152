# schedule/: the switching times, their lists, the day timeline, the week
# overview and the printed week plan. A page folder: it includes core/,
# the link floors (serial/, protocol/, session/, app/), file/, help/ and widgets/, never window/.
list(APPEND DOMAIN_SOURCES
  src/schedule/switching_rules.cpp
  src/schedule/list_lines.cpp
  src/schedule/timeline.cpp
)
list(APPEND LINK_SOURCES)
list(APPEND PAINT_SOURCES
  src/schedule/timeline_colours.cpp
  src/schedule/week_plan.cpp
)
list(APPEND GUI_SOURCES
  src/schedule/schedule_page.cpp
  src/schedule/schedule_editor.cpp
  src/schedule/bar_strip.cpp
  src/schedule/week_plan_actions.cpp
  src/schedule/week_overview.cpp
)
