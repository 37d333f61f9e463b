# The pulse-zone window "Meine Pulsraten".
list(APPEND WINDOWS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/dlg_pulszonen.h
  ${CMAKE_CURRENT_LIST_DIR}/dlg_pulszonen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dlg_pulszonen.ui
)
