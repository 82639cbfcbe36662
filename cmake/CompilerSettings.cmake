set(HARBEX_SANITIZE "" CACHE STRING "Sanitizers to build with, as for -fsanitize=")

if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE Release)
endif()

set(CMAKE_C_STANDARD 11)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
foreach(language C CXX)
    set(CMAKE_${language}_FLAGS_RELEASE "-O2 -DNDEBUG")
    set(CMAKE_${language}_FLAGS_DEBUG "-Og -g1")
endforeach()

add_compile_options(
    -Wall -Wextra -Wpedantic -Wshadow -Wno-missing-field-initializers -Werror
    $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>
    $<$<COMPILE_LANGUAGE:CXX>:-Woverloaded-virtual>
    # GCC 12 reports overlapping copies inside std::string's own operator+.
    $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-restrict>
    -fno-semantic-interposition -ffunction-sections -fdata-sections)
add_link_options(LINKER:--gc-sections LINKER:--as-needed)

if(HARBEX_SANITIZE)
    add_compile_options(-fsanitize=${HARBEX_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${HARBEX_SANITIZE})
endif()

# Makes the shared library `target` export exactly the given symbols. One that is not defined fails the link.
function(harbex_export_only target)
    list(JOIN ARGN ";\n    " names)
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}.map")
    file(CONFIGURE OUTPUT "${script}" CONTENT "{\n  global:\n    ${names};\n  local: *;\n};\n")
    list(TRANSFORM ARGN PREPEND "LINKER:--require-defined=" OUTPUT_VARIABLE required)
    target_link_options(${target} PRIVATE "LINKER:--version-script=${script}" ${required})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${script}")
endfunction()
