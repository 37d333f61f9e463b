# The overview's view "Form": training load, fitness, fatigue and form.
list(APPEND WINDOWS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/form_view.h
  ${CMAKE_CURRENT_LIST_DIR}/form_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/form_chart.h
  ${CMAKE_CURRENT_LIST_DIR}/form_chart.cpp
)
