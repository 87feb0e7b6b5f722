# Shared build rules for the libraries, toolkits and tests of the tree.

include(GenerateExportHeader)

# workbench_add_resources(<target> <qrc-base>
#     [TRANSLATIONS <ts-base>]          translations/<ts-base>_en.ts and _ko.ts -> :/Translations
#     [FILES <file>...])                other files -> :/Resources/<file name>
# Every library gets exactly one .qrc, named after <qrc-base>, so resource
# initialisers of different libraries never clash.
function(workbench_add_resources target qrcbase)
  cmake_parse_arguments(A "" "TRANSLATIONS" "FILES" ${ARGN})
  set(entries "")
  if(A_TRANSLATIONS)
    set(ts_files
      ${CMAKE_CURRENT_SOURCE_DIR}/translations/${A_TRANSLATIONS}_en.ts
      ${CMAKE_CURRENT_SOURCE_DIR}/translations/${A_TRANSLATIONS}_ko.ts)
    set_source_files_properties(${ts_files} PROPERTIES OUTPUT_LOCATION ${CMAKE_CURRENT_BINARY_DIR}/qm)
    qt5_add_translation(qm_files ${ts_files})
    string(APPEND entries "  <qresource prefix=\"/Translations\">\n")
    foreach(qm IN LISTS qm_files)
      get_filename_component(qm_name ${qm} NAME)
      string(APPEND entries "    <file alias=\"${qm_name}\">${qm}</file>\n")
    endforeach()
    string(APPEND entries "  </qresource>\n")
  endif()
  if(A_FILES)
    string(APPEND entries "  <qresource prefix=\"/Resources\">\n")
    foreach(f IN LISTS A_FILES)
      get_filename_component(abs ${f} ABSOLUTE)
      get_filename_component(fname ${f} NAME)
      string(APPEND entries "    <file alias=\"${fname}\">${abs}</file>\n")
    endforeach()
    string(APPEND entries "  </qresource>\n")
  endif()
  set(qrc ${CMAKE_CURRENT_BINARY_DIR}/${qrcbase}.qrc)
  file(GENERATE OUTPUT ${qrc} CONTENT "<RCC>\n${entries}</RCC>\n")
  # Own rcc rule: the generated .qrc names the .qm files, which must exist first.
  set(rcc_source ${CMAKE_CURRENT_BINARY_DIR}/qrc_${qrcbase}.cpp)
  add_custom_command(OUTPUT ${rcc_source}
    COMMAND Qt5::rcc --name ${qrcbase} --output ${rcc_source} ${qrc}
    DEPENDS ${qrc} ${qm_files} ${A_FILES}
    VERBATIM)
  target_sources(${target} PRIVATE ${rcc_source})
endfunction()

# workbench_add_shared_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...]
#     [EXPORT_HEADER <file name>] [EXPORT_MACRO <macro>])
# A shared library with hidden symbols, its own export header, headers in include/,
# installed into the Workbench package as Workbench::<name>.
function(workbench_add_shared_library name)
  cmake_parse_arguments(A "" "EXPORT_HEADER;EXPORT_MACRO" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES})
  add_library(Workbench::${name} ALIAS ${name})
  string(TOLOWER ${name} lower)
  if(NOT A_EXPORT_HEADER)
    set(A_EXPORT_HEADER ${lower}_export.h)
  endif()
  if(NOT A_EXPORT_MACRO)
    string(TOUPPER ${name}_EXPORT A_EXPORT_MACRO)
  endif()
  generate_export_header(${name}
    EXPORT_FILE_NAME ${CMAKE_CURRENT_BINARY_DIR}/include/${A_EXPORT_HEADER}
    EXPORT_MACRO_NAME ${A_EXPORT_MACRO})
  set_target_properties(${name} PROPERTIES AUTOMOC ON VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR})
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
    $<BUILD_INTERFACE:${CMAKE_CURRENT_BINARY_DIR}/include>
    $<INSTALL_INTERFACE:${WORKBENCH_INSTALL_INCLUDEDIR}>)
  target_link_libraries(${name} PUBLIC ${A_PUBLIC_LIBS} PRIVATE ${A_PRIVATE_LIBS})
  install(TARGETS ${name} EXPORT WorkbenchTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/include/ DESTINATION ${WORKBENCH_INSTALL_INCLUDEDIR}
    FILES_MATCHING PATTERN "*.h")
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/include/${A_EXPORT_HEADER}
    DESTINATION ${WORKBENCH_INSTALL_INCLUDEDIR})
endfunction()

# workbench_add_toolkit(<Name>Toolkit SOURCES ... [LIBS ...])
# A Qt plug-in loaded by the toolkit manager: lib<Name>Toolkit.so in bin/plugins.
function(workbench_add_toolkit name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${A_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON PREFIX "lib"
    LIBRARY_OUTPUT_DIRECTORY ${WORKBENCH_PLUGIN_OUTPUT_DIRECTORY})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/include
    ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE Workbench ${A_LIBS})
  install(TARGETS ${name} LIBRARY DESTINATION ${WORKBENCH_INSTALL_PLUGINDIR})
endfunction()

# workbench_add_linkable_toolkit(<Name>Toolkit SOURCES ... HEADERS ...
#     [INCLUDE_DIR <dir>] [EXPORT_HEADER <file name> EXPORT_MACRO <macro> [BASE_NAME <name>]]
#     [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A toolkit that hosts also link: the toolkit manager loads the same file as a plug-in,
# so it is a shared library without version symlinks in the plug-in folder only (one
# file, mapped once), offered by the package as Workbench::<Name>Toolkit. HEADERS (in
# INCLUDE_DIR, include/ by default) and the generated export header are installed.
function(workbench_add_linkable_toolkit name)
  cmake_parse_arguments(A "" "INCLUDE_DIR;EXPORT_HEADER;EXPORT_MACRO;BASE_NAME"
    "SOURCES;HEADERS;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(NOT A_INCLUDE_DIR)
    set(A_INCLUDE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/include)
  endif()
  add_library(${name} SHARED ${A_SOURCES} ${A_HEADERS})
  add_library(Workbench::${name} ALIAS ${name})
  set(export_files "")
  if(A_EXPORT_HEADER)
    set(base_name ${name})
    if(A_BASE_NAME)
      set(base_name ${A_BASE_NAME})
    endif()
    generate_export_header(${name} BASE_NAME ${base_name}
      EXPORT_FILE_NAME ${CMAKE_CURRENT_BINARY_DIR}/include/${A_EXPORT_HEADER}
      EXPORT_MACRO_NAME ${A_EXPORT_MACRO})
    set(export_files ${CMAKE_CURRENT_BINARY_DIR}/include/${A_EXPORT_HEADER})
  endif()
  set_target_properties(${name} PROPERTIES AUTOMOC ON PREFIX "lib"
    LIBRARY_OUTPUT_DIRECTORY ${WORKBENCH_PLUGIN_OUTPUT_DIRECTORY})
  target_include_directories(${name}
    PUBLIC
      $<BUILD_INTERFACE:${A_INCLUDE_DIR}>
      $<BUILD_INTERFACE:${CMAKE_CURRENT_BINARY_DIR}/include>
      $<INSTALL_INTERFACE:${WORKBENCH_INSTALL_INCLUDEDIR}>
    PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Workbench ${A_PUBLIC_LIBS} PRIVATE ${A_PRIVATE_LIBS})
  install(TARGETS ${name} EXPORT WorkbenchTargets
    LIBRARY DESTINATION ${WORKBENCH_INSTALL_PLUGINDIR})
  install(FILES ${A_HEADERS} ${export_files} DESTINATION ${WORKBENCH_INSTALL_INCLUDEDIR})
endfunction()

# workbench_add_test(<name> SOURCES ... [LIBS ...] [OFFSCREEN] [RENDER] [TIMEOUT <s>])
# A GoogleTest program in bin/ run by CTest. OFFSCREEN runs it on Qt's offscreen
# platform; RENDER links VTK's rendering factories (needs an X server: the test
# script runs CTest under xvfb-run).
function(workbench_add_test name)
  cmake_parse_arguments(A "OFFSCREEN;RENDER" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock)
  if(A_RENDER)
    vtk_module_autoinit(TARGETS ${name} MODULES ${VTK_LIBRARIES})
  endif()
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 900)
  endif()
  set(env "")
  if(A_OFFSCREEN)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT} ENVIRONMENT "${env}")
endfunction()
