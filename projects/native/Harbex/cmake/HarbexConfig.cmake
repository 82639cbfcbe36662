# find_package(Harbex) gives the targets Harbex::Harbex and, for a host with panels, Harbex::Quib.
# Paths count from this file, so the installation can be moved.
get_filename_component(_harbex_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)

foreach(_harbex_name Harbex Quib)
    if(NOT TARGET Harbex::${_harbex_name})
        add_library(Harbex::${_harbex_name} SHARED IMPORTED)
        set_target_properties(Harbex::${_harbex_name} PROPERTIES
            IMPORTED_LOCATION "${_harbex_prefix}/lib/lib${_harbex_name}.so"
            IMPORTED_SONAME lib${_harbex_name}.so
            INTERFACE_INCLUDE_DIRECTORIES "${_harbex_prefix}/include")
    endif()
endforeach()

unset(_harbex_prefix)
