# px3_subsystem(name deps...): a static library px3_<name> of src/<name>/*.cpp.
# A folder that holds no source yet gives a header-only interface library, so
# the tree builds at every stage.
function(px3_subsystem_at name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  set(deps)
  foreach(dep ${ARGN})
    list(APPEND deps px3_${dep})
  endforeach()
  if(sources)
    add_library(px3_${name} STATIC ${sources})
    target_include_directories(px3_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
    target_link_libraries(px3_${name} PUBLIC ${deps})
  else()
    add_library(px3_${name} INTERFACE)
    target_include_directories(px3_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
    target_link_libraries(px3_${name} INTERFACE ${deps})
  endif()
endfunction()

function(px3_subsystem name)
  px3_subsystem_at(${name} src/${name} ${ARGN})
endfunction()
