# Sources are found by folder so that a new file needs no edit here.
# Qt lives only in src/ui, src/<subsystem>/forms, src/startup and src/main.cpp.

function(helmrod_engine_sources out)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/*.cpp)
  list(FILTER all EXCLUDE REGEX "/src/ui/")
  list(FILTER all EXCLUDE REGEX "/src/startup/")
  list(FILTER all EXCLUDE REGEX "/src/[^/]+/forms/")
  list(FILTER all EXCLUDE REGEX "/src/main\\.cpp$")
  set(${out} ${all} PARENT_SCOPE)
endfunction()

function(helmrod_ui_sources out)
  file(GLOB_RECURSE ui CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/ui/*.cpp ${CMAKE_SOURCE_DIR}/src/ui/*.h
    ${CMAKE_SOURCE_DIR}/src/startup/*.cpp ${CMAKE_SOURCE_DIR}/src/startup/*.h
    ${CMAKE_SOURCE_DIR}/src/*/forms/*.cpp ${CMAKE_SOURCE_DIR}/src/*/forms/*.h)
  set(${out} ${ui} PARENT_SCOPE)
endfunction()
