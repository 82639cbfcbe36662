# A build leaves a complete installation in <build>/stage, and `cmake --install` makes the same tree.

set(HARBEX_STAGE "${PROJECT_BINARY_DIR}/stage")
set(HARBEX_SERVICE_FOLDER "Library/Application Support/Orvel/QEXServiceManager4")

# Builds `target` straight into `folder` of the installation. Further arguments go to install(TARGETS).
function(harbex_stage_target target folder)
    set_target_properties(${target} PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY "${HARBEX_STAGE}/${folder}"
        RUNTIME_OUTPUT_DIRECTORY "${HARBEX_STAGE}/${folder}")
    install(TARGETS ${target} ${ARGN} DESTINATION "${folder}")
endfunction()

# Puts the given files into `folder` of the installation.
function(harbex_stage_files folder)
    foreach(file IN LISTS ARGN)
        cmake_path(GET file FILENAME name)
        configure_file("${file}" "${HARBEX_STAGE}/${folder}/${name}" COPYONLY)
    endforeach()
    install(FILES ${ARGN} DESTINATION "${folder}")
endfunction()
