# The simulated controller: its protocol engine is plain C++, so the tests and
# lumivox --demo run it in-process behind the link's port interface, and
# virelta-sim puts it on a pseudo-terminal (not on Windows, which has none).
set(VIRELTA_SIM_ENGINE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/virelta_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_memory.cpp ${CMAKE_CURRENT_LIST_DIR}/logbook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/live_commands.cpp ${CMAKE_CURRENT_LIST_DIR}/weather.cpp)
add_library(virelta_sim_engine STATIC ${VIRELTA_SIM_ENGINE_SOURCES})
target_include_directories(virelta_sim_engine PUBLIC src)

add_library(virelta_sim_in_process STATIC src/sim/in_process_port.cpp)
set_target_properties(virelta_sim_in_process PROPERTIES AUTOMOC ON)
target_link_libraries(virelta_sim_in_process PUBLIC virelta_sim_engine lumivox_link)

if(NOT WIN32)
  add_executable(virelta-sim src/sim/main.cpp src/sim/pacer.cpp)
  target_link_libraries(virelta-sim PRIVATE virelta_sim_engine lumivox_link)
endif()
# lumivox --demo where virelta-sim cannot run.
target_link_libraries(lumivox PRIVATE virelta_sim_in_process)
