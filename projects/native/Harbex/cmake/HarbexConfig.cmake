# find_package(Harbex) gives the target Harbex::Harbex. Paths count from this file, so the installation can be moved.
get_filename_component(_harbex_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)

if(NOT TARGET Harbex::Harbex)
    add_library(Harbex::Harbex SHARED IMPORTED)
    set_target_properties(Harbex::Harbex PROPERTIES
        IMPORTED_LOCATION "${_harbex_prefix}/lib/libHarbex.so"
        IMPORTED_SONAME libHarbex.so
        INTERFACE_INCLUDE_DIRECTORIES "${_harbex_prefix}/include")
endif()

unset(_harbex_prefix)
