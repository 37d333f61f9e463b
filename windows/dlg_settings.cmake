# The dialog "Einstellungen": the user's own heart-rate settings.
list(APPEND WINDOWS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/dlg_settings.h
  ${CMAKE_CURRENT_LIST_DIR}/dlg_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dlg_settings.ui
)
