# px3_subsystem(name deps...): a static library px3_<name> of src/<name>/*.cpp.
# A folder that holds no source yet gives a header-only interface library, so
# the tree builds at every stage. Every folder whose headers the sources
# include is named in deps; tools/check_include_graph.py checks that against
# the sources, and that the folders build on each other without a cycle.
function(px3_subsystem_at name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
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
  px3_record_folder(${name} ${dir} ${ARGN})
endfunction()

function(px3_subsystem name)
  px3_subsystem_at(${name} src/${name} ${ARGN})
endfunction()

# px3_program(name source deps...): an executable of one source file.
function(px3_program name source)
  add_executable(${name} ${source})
  set(deps)
  foreach(dep ${ARGN})
    list(APPEND deps px3_${dep})
  endforeach()
  target_link_libraries(${name} PRIVATE ${deps})
  px3_record_folder(${name} ${source} ${ARGN})
endfunction()

# One line per folder (or program): its name, its place, what it declares.
function(px3_record_folder name place)
  list(JOIN ARGN " " deps)
  set_property(GLOBAL APPEND PROPERTY PX3_FOLDER_GRAPH "${name} ${place} ${deps}")
endfunction()

# Written once every folder is declared, for the include graph check; the
# file changes only when the graph does, so a configure while tests run
# (make run) does not rewrite it under them.
function(px3_write_folder_graph file)
  get_property(lines GLOBAL PROPERTY PX3_FOLDER_GRAPH)
  list(JOIN lines "\n" text)
  file(WRITE ${file}.new "${text}\n")
  configure_file(${file}.new ${file} COPYONLY)
endfunction()
