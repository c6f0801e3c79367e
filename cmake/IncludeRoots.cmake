# Every target includes from the project's root ("platform/db/database.h"), but sees only its
# own folder and the folders of the targets it links: each library publishes a root of its own
# holding a link to its folder alone. An include of a layer a target does not link fails to
# compile instead of quietly tying the layers together.
function(skyfolio_give_include_roots)
    skyfolio_targets_in(${PROJECT_SOURCE_DIR} targets)
    foreach(target IN LISTS targets)
        get_target_property(folder ${target} SOURCE_DIR)
        get_target_property(type ${target} TYPE)
        if(folder STREQUAL PROJECT_SOURCE_DIR OR type STREQUAL "UTILITY")
            continue() # the shared settings and the system libraries' wrappers
        endif()
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${folder})
        set(root ${PROJECT_BINARY_DIR}/include-roots/${target})
        get_filename_component(parent ${root}/${relative} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${folder} ${root}/${relative} SYMBOLIC)
        if(type STREQUAL "INTERFACE_LIBRARY")
            target_include_directories(${target} INTERFACE ${root})
        elseif(type STREQUAL "EXECUTABLE")
            target_include_directories(${target} PRIVATE ${root})
        else()
            target_include_directories(${target} PUBLIC ${root})
        endif()
    endforeach()
endfunction()
