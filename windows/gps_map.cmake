# The Google map window and its small map layer.
list(APPEND WINDOWS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/gps_map.h
  ${CMAKE_CURRENT_LIST_DIR}/gps_map.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gps_map.ui
  ${CMAKE_CURRENT_LIST_DIR}/gmaps/browser_tools.h
  ${CMAKE_CURRENT_LIST_DIR}/gmaps/browser_tools.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gmaps/web_gl.h
  ${CMAKE_CURRENT_LIST_DIR}/gmaps/web_gl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gmaps/gm_bridge.h
  ${CMAKE_CURRENT_LIST_DIR}/gmaps/gm_js.h
  ${CMAKE_CURRENT_LIST_DIR}/gmaps/gm_js.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gmaps/gm_maps.h
  ${CMAKE_CURRENT_LIST_DIR}/gmaps/gm_maps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gmaps/gm_page.h
  ${CMAKE_CURRENT_LIST_DIR}/gmaps/gm_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gmaps/gm_script.h
  ${CMAKE_CURRENT_LIST_DIR}/gmaps/gm_script.cpp
)
