# The build's side of the layering check (cmake/CheckLayering.cmake): every program library and
# executable with its folder, the project libraries it links and its source files, written at
# configure time for the check to compare with the README's Layout table. Tests, benchmarks and
# fuzz targets sit above every layer and are left out.

function(velmora_layering_collect dir out)
  set(found)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  # The top folder's targets are the build's own plumbing (the precompiled header).
  if(dir STREQUAL PROJECT_SOURCE_DIR)
    set(targets)
  endif()
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${subdir})
    if(NOT rel MATCHES "^(tests|bench|fuzz)(/|$)")
      velmora_layering_collect(${subdir} more)
      list(APPEND found ${more})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Writes `file`, a CMake script that sets VELMORA_LAYERING_TARGETS and, for each target T,
# T_FOLDER (relative to the source tree), T_TYPE, T_LINKS (project targets only) and T_SOURCES
# (absolute paths inside the source tree).
function(velmora_write_layering_targets file)
  velmora_layering_collect(${PROJECT_SOURCE_DIR} targets)
  set(text "set(VELMORA_LAYERING_TARGETS \"${targets}\")\n")
  foreach(target ${targets})
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(type ${target} TYPE)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
    get_target_property(links ${target} LINK_LIBRARIES)
    set(own_links)
    foreach(link ${links})
      if(link IN_LIST targets)
        list(APPEND own_links ${link})
      endif()
    endforeach()
    get_target_property(sources ${target} SOURCES)
    set(own_sources)
    foreach(source ${sources})
      if(source MATCHES "^\\$<")
        continue()
      endif()
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
      file(RELATIVE_PATH inside ${PROJECT_SOURCE_DIR} ${path})
      if(NOT inside MATCHES "^\\.\\./" AND path MATCHES "\\.(h|cpp)$")
        list(APPEND own_sources ${path})
      endif()
    endforeach()
    string(APPEND text "set(${target}_FOLDER \"${folder}\")\n"
                       "set(${target}_TYPE \"${type}\")\n"
                       "set(${target}_LINKS \"${own_links}\")\n"
                       "set(${target}_SOURCES \"${own_sources}\")\n")
  endforeach()
  file(GENERATE OUTPUT ${file} CONTENT "${text}")
endfunction()
