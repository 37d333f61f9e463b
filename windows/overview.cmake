# The window "Übersicht": the training over weeks, months and years.
list(APPEND WINDOWS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/overview.h
  ${CMAKE_CURRENT_LIST_DIR}/overview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/overview_chart.h
  ${CMAKE_CURRENT_LIST_DIR}/overview_chart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/overview_model.h
  ${CMAKE_CURRENT_LIST_DIR}/overview_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/overview_worker.h
  ${CMAKE_CURRENT_LIST_DIR}/overview_worker.cpp
)
# Its views "Kalender" and "Bestwerte".
list(APPEND WINDOWS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/overview_calendar.h
  ${CMAKE_CURRENT_LIST_DIR}/overview_calendar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/overview_records.h
  ${CMAKE_CURRENT_LIST_DIR}/overview_records.cpp
)
