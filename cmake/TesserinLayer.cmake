# tesserin_layer(TARGET): TARGET becomes a library of the current folder. The folder's headers
# are reached as "<folder>/<name>.h" by the folder itself and by the targets that link TARGET,
# and by nothing else: a lower folder that includes a higher one does not compile. Each folder
# gets an include root of its own in the build tree holding one link, named after the folder.
function(tesserin_layer target)
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME folder)
    set(root ${PROJECT_BINARY_DIR}/layers/${folder})
    if(NOT EXISTS ${root}/${folder})
        file(MAKE_DIRECTORY ${root})
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
    endif()
    target_include_directories(${target} PUBLIC ${root})
endfunction()
