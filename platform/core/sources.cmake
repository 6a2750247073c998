target_sources(platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CString.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Geometry.cpp
)
