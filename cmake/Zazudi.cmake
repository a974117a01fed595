# Folder order is the subsystem order: a folder may only link folders listed before it. The core
# (platform to workflow) uses no Qt; components and every folder after it are the desktop, built
# only with ZAZUDI_GUI.
set(ZAZUDI_CORE_FOLDERS platform log signal beats analysis study database workflow)
set(ZAZUDI_GUI_FOLDERS components dialogs acquisition views report app)
set(ZAZUDI_FOLDERS ${ZAZUDI_CORE_FOLDERS} ${ZAZUDI_GUI_FOLDERS})

# The release as four numbers, as the program's version values hold it (empty in a project without
# a version, such as the fuzz targets').
if(PROJECT_VERSION)
    set(ZAZUDI_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
endif()
# Where "cmake --install" puts the programs and their read-only files, below the prefix. The
# installed program finds its files from its own folder, so the prefix is free; the build tree keeps
# them beside the programs.
set(ZAZUDI_INSTALL_BIN_DIR bin)
set(ZAZUDI_INSTALL_RESOURCE_DIR share/quenalt-zazudi)
file(RELATIVE_PATH ZAZUDI_RESOURCES_FROM_PROGRAM /prefix/${ZAZUDI_INSTALL_BIN_DIR} /prefix/${ZAZUDI_INSTALL_RESOURCE_DIR})

# Adds the subdirectories of the current folder that exist, in subsystem order.
function(zazudi_add_folders)
    foreach(dir IN LISTS ZAZUDI_FOLDERS)
        if(dir IN_LIST ZAZUDI_GUI_FOLDERS AND NOT ZAZUDI_GUI)
            continue()
        endif()
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()

# Refuses a link from a folder's library to the library of its own or a later folder.
function(zazudi_check_links folder)
    list(FIND ZAZUDI_FOLDERS ${folder} own)
    if(own EQUAL -1)
        message(FATAL_ERROR "zazudi_add_library: ${folder} is not in ZAZUDI_FOLDERS")
    endif()
    foreach(link IN LISTS ARGN)
        if(link MATCHES "^zazudi_(.+)$")
            list(FIND ZAZUDI_FOLDERS ${CMAKE_MATCH_1} linked)
            if(NOT linked EQUAL -1 AND NOT linked LESS own)
                message(FATAL_ERROR "zazudi_${folder} may not link ${link}: "
                    "a folder links only folders before it in ZAZUDI_FOLDERS")
            endif()
        endif()
    endforeach()
endfunction()

# zazudi_add_library(<folder> SOURCES ... [LINKS ...] [PRIVATE_LINKS ...])
# Declares the folder's one library, zazudi_<folder>. Its headers are included as
# "<folder>/Header.h". Each library publishes an include root that holds only its own folder, so
# including a header of a folder that is not linked fails to compile; and a link to the library of
# a later folder is refused when the build is configured.
function(zazudi_add_library folder)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
    zazudi_check_links(${folder} ${ARG_LINKS} ${ARG_PRIVATE_LINKS})
    set(root ${CMAKE_BINARY_DIR}/include_roots/${folder})
    file(MAKE_DIRECTORY ${root})
    if(NOT EXISTS ${root}/${folder})
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
    endif()
    if(ARG_SOURCES)
        add_library(zazudi_${folder} STATIC ${ARG_SOURCES})
        target_include_directories(zazudi_${folder} PUBLIC ${root})
        target_link_libraries(zazudi_${folder} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
    else()
        # A folder whose classes are all in headers so far: its include root and links only.
        add_library(zazudi_${folder} INTERFACE)
        target_include_directories(zazudi_${folder} INTERFACE ${root})
        target_link_libraries(zazudi_${folder} INTERFACE ${ARG_LINKS})
    endif()
endfunction()

# zazudi_add_part_library(<folder> <part> SOURCES ... [LINKS ...] [PRIVATE_LINKS ...])
# A library of one sub-folder of a folder, zazudi_<folder>_<part>, for a part that must link less
# than the folder's own library (a part without widgets, or without Qt). Its headers are included
# as "<folder>/<part>/Header.h", and its include root holds only that sub-folder. It may link what
# its folder may link.
function(zazudi_add_part_library folder part)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
    zazudi_check_links(${folder} ${ARG_LINKS} ${ARG_PRIVATE_LINKS})
    set(root ${CMAKE_BINARY_DIR}/include_roots/${folder}_${part})
    file(MAKE_DIRECTORY ${root}/${folder})
    if(NOT EXISTS ${root}/${folder}/${part})
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder}/${part} SYMBOLIC)
    endif()
    add_library(zazudi_${folder}_${part} STATIC ${ARG_SOURCES})
    target_include_directories(zazudi_${folder}_${part} PUBLIC ${root})
    target_link_libraries(zazudi_${folder}_${part} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
endfunction()

# zazudi_add_test(<name> SOURCES ... LINKS ... [TIMEOUT s] [COST n] [BATCH n] [LABELS ...]): one
# GoogleTest program, listed to CTest when it is linked (cmake/GTestBatches.cmake) as a test for each
# batch of at most BATCH cases of one suite (20 unless given).
# A program of long cases gives them a TIMEOUT of their own (seconds; CTest's --timeout holds for
# the rest), a COST, so that a parallel run starts them first instead of ending on them, and a BATCH
# of 1, so that they run side by side.
set(ZAZUDI_GTEST_BATCHES ${CMAKE_CURRENT_LIST_DIR}/GTestBatches.cmake)
function(zazudi_add_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT;COST;BATCH" "SOURCES;LINKS;LABELS" ${ARGN})
    if(NOT ARG_BATCH)
        set(ARG_BATCH 20)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} zazudi_test_support GTest::gtest GTest::gmock GTest::gtest_main)
    set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_tests.cmake)
    list(JOIN ARG_LABELS "," labels)
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND ${CMAKE_COMMAND}
            -D TEST_EXECUTABLE=$<TARGET_FILE:${name}>
            -D TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}
            -D CTEST_FILE=${ctest_file}
            -D BATCH_SIZE=${ARG_BATCH}
            -D TEST_TIMEOUT=${ARG_TIMEOUT}
            -D TEST_COST=${ARG_COST}
            -D TEST_LABELS=${labels}
            -P ${ZAZUDI_GTEST_BATCHES}
        BYPRODUCTS ${ctest_file}
        VERBATIM)
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${ctest_file})
endfunction()

# zazudi_add_benchmark(<name> SOURCES ... LINKS ...): benchmarks never fail a build or a test run.
function(zazudi_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark)
endfunction()
