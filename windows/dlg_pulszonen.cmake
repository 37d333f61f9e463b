# The pulse-zone window "Meine Pulsraten", and what the windows share.
list(APPEND WINDOWS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/look.h
  ${CMAKE_CURRENT_LIST_DIR}/dlg_pulszonen.h
  ${CMAKE_CURRENT_LIST_DIR}/dlg_pulszonen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dlg_pulszonen.ui
)
