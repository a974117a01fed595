# Script mode, run after a test program is linked: lists the program's cases and writes the CTest
# file that declares them, a test for each batch of at most BATCH_SIZE cases of one suite.
#
# One process a case spent most of a sanitized run starting processes (a sanitized Qt program
# takes about half a second to start, and most cases run in milliseconds); a batch keeps a suite's
# cases in the process GoogleTest would give them, and still spreads the suites over the cores.
# A batch runs its cases in their order; its output names each case that failed.
#
# Inputs: TEST_EXECUTABLE, TEST_WORKING_DIR, CTEST_FILE, BATCH_SIZE, and the optional TEST_TIMEOUT,
# TEST_COST and TEST_LABELS (labels separated by ',').
cmake_minimum_required(VERSION 3.25)

execute_process(
    COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${TEST_WORKING_DIR}"
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE status
    TIMEOUT 120)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "Listing the cases of ${TEST_EXECUTABLE} failed (${status}):\n${listing}${errors}")
endif()

# The listing: a suite's name ("Prefix/Suite.") at the line's start, then its cases indented by two
# spaces; either may end in a comment ("  # GetParam() = ...") naming a parameter.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
foreach(line IN LISTS lines)
    string(REGEX REPLACE " +#.*$" "" line "${line}")
    if(line MATCHES "^  +(.+)$")
        if(NOT suite)
            message(FATAL_ERROR "${TEST_EXECUTABLE} listed a case before any suite")
        endif()
        list(APPEND "cases_${suite_index}" "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^([^ ].*)\\.$")
        set(suite "${CMAKE_MATCH_1}")
        list(LENGTH suites suite_index)
        list(APPEND suites "${suite}")
        set("cases_${suite_index}")
    endif()
endforeach()

set(properties "WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]")
if(TEST_TIMEOUT)
    string(APPEND properties " TIMEOUT ${TEST_TIMEOUT}")
endif()
if(TEST_COST)
    string(APPEND properties " COST ${TEST_COST}")
endif()
if(TEST_LABELS)
    string(REPLACE "," ";" labels "${TEST_LABELS}")
    string(APPEND properties " LABELS [==[${labels}]==]")
endif()

set(script "")
# Declares one batch: the suite's name, numbered when the suite has more than one.
macro(add_batch)
    if(per_batch EQUAL 1)
        set(name "${suite}.${case}")
    elseif(batches GREATER 1)
        set(name "${suite}#${batch}")
    else()
        set(name "${suite}")
    endif()
    string(APPEND script "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n")
    string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES ${properties})\n")
    # A case alone may show as skipped; in a batch a skipped case must not hide a failed one.
    if(per_batch EQUAL 1)
        string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
    endif()
    math(EXPR batch "${batch} + 1")
    set(filter "")
    set(in_batch 0)
endmacro()

set(suite_index 0)
foreach(suite IN LISTS suites)
    set(cases "${cases_${suite_index}}")
    math(EXPR suite_index "${suite_index} + 1")
    list(LENGTH cases count)
    if(count EQUAL 0)
        continue()
    endif()
    # Batches of near-equal size, so that a suite of 21 cases runs as 11 and 10, not 20 and 1.
    math(EXPR batches "(${count} + ${BATCH_SIZE} - 1) / ${BATCH_SIZE}")
    math(EXPR per_batch "(${count} + ${batches} - 1) / ${batches}")
    set(batch 1)
    set(filter "")
    set(in_batch 0)
    foreach(case IN LISTS cases)
        if(in_batch GREATER 0)
            string(APPEND filter ":")
        endif()
        string(APPEND filter "${suite}.${case}")
        math(EXPR in_batch "${in_batch} + 1")
        if(in_batch EQUAL per_batch)
            add_batch()
        endif()
    endforeach()
    if(in_batch GREATER 0)
        add_batch()
    endif()
endforeach()

file(WRITE "${CTEST_FILE}" "${script}")
