# find_package(Harbex) gives the targets Harbex::Harbex and, for a host with panels, Harbex::Quib.
# Paths count from this file, so the installation can be moved.
get_filename_component(_harbex_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)

# A host without Qt or GTK iterates GLib's main context itself, so Harbex::Harbex brings GLib, as pkg-config's flags do.
include(CMakeFindDependencyMacro)
find_dependency(PkgConfig)
pkg_check_modules(HarbexGLib QUIET IMPORTED_TARGET glib-2.0)
if(NOT HarbexGLib_FOUND)
    set(Harbex_FOUND FALSE)
    set(Harbex_NOT_FOUND_MESSAGE "Harbex needs GLib 2, which pkg-config does not find as glib-2.0")
    unset(_harbex_prefix)
    return()
endif()

foreach(_harbex_name Harbex Quib)
    if(NOT TARGET Harbex::${_harbex_name})
        add_library(Harbex::${_harbex_name} SHARED IMPORTED)
        set_target_properties(Harbex::${_harbex_name} PROPERTIES
            IMPORTED_LOCATION "${_harbex_prefix}/lib/lib${_harbex_name}.so"
            IMPORTED_SONAME lib${_harbex_name}.so
            INTERFACE_INCLUDE_DIRECTORIES "${_harbex_prefix}/include")
    endif()
endforeach()
set_target_properties(Harbex::Harbex PROPERTIES INTERFACE_LINK_LIBRARIES PkgConfig::HarbexGLib)

unset(_harbex_prefix)
