# Checks the include structure of the sources under ROOT (run with cmake -P):
#  1. a file of a core subsystem includes headers only of its own subsystem and of the
#     subsystems it declares as dependencies (deps_<subsystem>, comma-separated);
#  2. no file reaches itself again through its includes;
#  3. no unit depends on itself again through other units. A unit is a header and its
#     source file (a/b.h and a/b.cpp); it depends on every unit whose header one of its two
#     files includes, so a source file counts as much as its header.
# Inputs: ROOT (the folder the include paths start from, e.g. src/core), SUBSYSTEMS
# (comma-separated), deps_<subsystem> for each, and EXTRA_ROOTS (comma-separated folders
# whose files take part in the cycle check only, with include paths starting at their
# parent folder, e.g. src/ui).
cmake_minimum_required(VERSION 3.25)

string(REPLACE "," ";" subsystems "${SUBSYSTEMS}")
string(REPLACE "," ";" extra_roots "${EXTRA_ROOTS}")
set(problems "")

# Every top-level folder an include path may start with: the subsystems, and the extra roots
# by their folder names ("ui", "cli").
set(known_tops ${subsystems})
foreach(extra ${extra_roots})
  get_filename_component(name "${extra}" NAME)
  list(APPEND known_tops ${name})
endforeach()

# Gather the files and their quoted includes, as paths relative to the include roots.
set(files "")
foreach(sub ${subsystems})
  file(GLOB_RECURSE found RELATIVE "${ROOT}" "${ROOT}/${sub}/*.h" "${ROOT}/${sub}/*.cpp")
  list(APPEND files ${found})
  foreach(f ${found})
    set(path_${f} "${ROOT}/${f}")
  endforeach()
endforeach()
foreach(extra ${extra_roots})
  get_filename_component(parent "${extra}" DIRECTORY)
  file(GLOB_RECURSE found RELATIVE "${parent}" "${extra}/*.h" "${extra}/*.cpp")
  list(APPEND files ${found})
  foreach(f ${found})
    set(path_${f} "${parent}/${f}")
  endforeach()
endforeach()

foreach(f ${files})
  file(STRINGS "${path_${f}}" lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
  set(inc_${f} "")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" target "${line}")
    # A bare file name is found beside the including file.
    if(NOT target MATCHES "/")
      get_filename_component(here "${f}" DIRECTORY)
      set(target "${here}/${target}")
    endif()
    list(APPEND inc_${f} "${target}")
  endforeach()
endforeach()

# 1. Declared dependencies of the core subsystems.
foreach(sub ${subsystems})
  string(REPLACE "," ";" allowed "${deps_${sub}}")
  list(APPEND allowed ${sub})
  foreach(f ${files})
    if(NOT f MATCHES "^${sub}/")
      continue()
    endif()
    foreach(target ${inc_${f}})
      string(REGEX MATCH "^[^/]+" top "${target}")
      list(FIND known_tops "${top}" is_known)
      list(FIND allowed "${top}" is_allowed)
      if(is_known GREATER -1 AND is_allowed EQUAL -1)
        string(APPEND problems "${f} includes ${target}, but ${sub} does not declare ${top} as a dependency\n")
      endif()
    endforeach()
  endforeach()
endforeach()

# What lies on a cycle of the graph whose nodes are `nodes` and whose edges from node n are
# listed in the variable `<prefix>n`: repeatedly drop the nodes that point at no remaining
# node and the nodes no remaining node points at; what is left is the answer, in `out`.
function(cycle_members out nodes prefix)
  set(remaining ${nodes})
  set(changed TRUE)
  while(changed)
    set(changed FALSE)
    set(pointed_at "")
    foreach(n ${remaining})
      foreach(target ${${prefix}${n}})
        list(FIND remaining "${target}" at)
        if(at GREATER -1)
          list(APPEND pointed_at "${target}")
          set(has_out_${n} TRUE)
        endif()
      endforeach()
    endforeach()
    set(kept "")
    foreach(n ${remaining})
      list(FIND pointed_at "${n}" is_pointed_at)
      if(has_out_${n} AND is_pointed_at GREATER -1)
        list(APPEND kept ${n})
      else()
        set(changed TRUE)
      endif()
      unset(has_out_${n})
    endforeach()
    set(remaining ${kept})
  endwhile()
  set(${out} ${remaining} PARENT_SCOPE)
endfunction()

# 2. Include cycles among files.
cycle_members(remaining "${files}" inc_)
if(remaining)
  list(JOIN remaining ", " names)
  string(APPEND problems "include cycle among: ${names}\n")
endif()

# 3. Cycles among units. dep_<unit> lists the other units it includes.
set(units "")
foreach(f ${files})
  string(REGEX REPLACE "\\.(h|cpp)$" "" unit "${f}")
  list(APPEND units "${unit}")
  foreach(target ${inc_${f}})
    list(FIND files "${target}" known)
    string(REGEX REPLACE "\\.(h|cpp)$" "" other "${target}")
    if(known GREATER -1 AND NOT other STREQUAL unit)
      list(APPEND dep_${unit} "${other}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES units)
cycle_members(remaining "${units}" dep_)
if(remaining)
  list(JOIN remaining ", " names)
  string(APPEND problems "unit cycle among: ${names}\n")
endif()

if(problems)
  message(NOTICE "${problems}")
  message(FATAL_ERROR "The include structure is broken (see above).")
endif()
list(LENGTH files count)
message(STATUS "Include structure: ${count} files checked")
