# The one way sources are listed: a library takes every .cpp and .h under its folder, subfolders
# included, so adding a file never means editing a list. EXCLUDE names files (relative to the
# folder) that belong to an executable instead.
function(ledsmith_sources out)
  cmake_parse_arguments(S "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(x ${S_EXCLUDE})
    list(REMOVE_ITEM found ${CMAKE_CURRENT_SOURCE_DIR}/${x})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# ledsmith_library(NAME PUBLIC libs... [EXCLUDE files...]): a static library of its folder.
function(ledsmith_library name)
  cmake_parse_arguments(L "" "" "PUBLIC;EXCLUDE" ${ARGN})
  ledsmith_sources(src EXCLUDE ${L_EXCLUDE})
  add_library(${name} STATIC ${src})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${L_PUBLIC} PRIVATE ledsmith_warnings)
endfunction()
