# automation/: the list-and-mask editors and the parameter page. A page
# folder: it includes core/, the link floors, file/, help/, widgets/ and schedule/
# (the heating page draws the week), never window/.
list(APPEND DOMAIN_SOURCES
  src/automation/list_lines.cpp
  src/automation/mask_rules.cpp
  src/automation/field_access.cpp
  src/automation/profile_copy.cpp
)
list(APPEND LINK_SOURCES)
list(APPEND GUI_SOURCES
  src/automation/automation_editors.cpp
  src/automation/list_mask_editor.cpp
  src/automation/page_parts.cpp
  src/automation/shading_page.cpp
  src/automation/wind_rain_page.cpp
  src/automation/manual_page.cpp
  src/automation/temperature_page.cpp
  src/automation/heating_page.cpp
  src/automation/parameter_page.cpp
)
