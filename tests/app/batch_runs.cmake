# Runs tumbits-batch as a user would and checks what it leaves behind:
# the same arguments twice give byte-identical files, a loaded experiment
# runs on, and a damaged file is refused with status 3.
# Called as: cmake -DBATCH=<path> -DWORK=<dir> -P batch_runs.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run_batch expect_status)
  execute_process(COMMAND "${BATCH}" --quiet ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
                  WORKING_DIRECTORY "${WORK}")
  if(NOT status EQUAL expect_status)
    message(FATAL_ERROR "tumbits-batch ${ARGN}: status ${status}, expected ${expect_status}\n${out}${err}")
  endif()
  set(last_out "${out}" PARENT_SCOPE)
  set(last_err "${err}" PARENT_SCOPE)
endfunction()

function(expect_same a b)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/${a}" "${WORK}/${b}"
                  RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${a} and ${b} differ")
  endif()
endfunction()

foreach(run a b)
  run_batch(0 --seed 7 --cycles 6000 --csv ${run}.csv --snapshot ${run}.png --save ${run}.kex
            --scores ${run}-scores.csv)
endforeach()
expect_same(a.csv b.csv)
expect_same(a.png b.png)
expect_same(a.kex b.kex)
expect_same(a-scores.csv b-scores.csv)
if(NOT last_out MATCHES "cycles=6000 .*seed=7 breedings=7 ")
  message(FATAL_ERROR "unexpected summary: ${last_out}")
endif()

foreach(run c d)
  run_batch(0 --load a.kex --breedings 5 --randomize ecology --csv ${run}.csv --save ${run}.kl
            --plot ${run}-plot.png)
endforeach()
expect_same(c.csv d.csv)
expect_same(c.kl d.kl)
file(STRINGS "${WORK}/c.csv" rows)
list(LENGTH rows n)
if(NOT n EQUAL 6)
  message(FATAL_ERROR "c.csv has ${n} lines, expected a header and 5 rankings")
endif()

file(READ "${WORK}/a.kex" whole)
string(SUBSTRING "${whole}" 0 2000 cut)
file(WRITE "${WORK}/cut.kex" "${cut}")
run_batch(3 --load cut.kex)
if(NOT last_err MATCHES "cut.kex")
  message(FATAL_ERROR "the refusal does not name the file: ${last_err}")
endif()
run_batch(2 --cycles many)

# The exit statuses as documented: 1 an output not written, 2 a usage error
# (nothing run), 3 a refused input, for the Tumbits run and the CA alone.
run_batch(1 --cycles 10 --csv no-such-dir/out.csv)
if(NOT last_err MATCHES "no-such-dir/out.csv")
  message(FATAL_ERROR "the failed write does not name the file: ${last_err}")
endif()
run_batch(2 --cycles 99999999999999999999999)
run_batch(2 --ca-rule 1 --load missing.kex)
run_batch(2 --ca-size 4294967312x16)
if(EXISTS "${WORK}/never.kex")
  message(FATAL_ERROR "a refused command line ran")
endif()
run_batch(2 --cycles 10 --save never.kex --screen 1024x768junk)
if(EXISTS "${WORK}/never.kex")
  message(FATAL_ERROR "a refused command line ran")
endif()
run_batch(0 --ca-rule 1 --ca-size 32x32 --generations 3 --ca-cells-out cells.txt)
run_batch(0 --ca-rule 1 --ca-cells-in cells.txt --generations 1)
run_batch(3 --ca-rule 1 --ca-cells-in no-such-cells.txt)
if(NOT last_err MATCHES "no-such-cells.txt: .*No such file")
  message(FATAL_ERROR "the refused cells file is not named with a reason: ${last_err}")
endif()
run_batch(1 --ca-rule 1 --ca-cells-out no-such-dir/cells.txt)

# The lineage record only watches: with it on, every other output is the
# same as without it, and two runs write the same lineage file.
foreach(run la lb)
  run_batch(0 --seed 11 --randomize everything --cycles 20000 --save ${run}.kex --csv ${run}.csv
            --snapshot ${run}.png --lineage ${run}-lineage.csv --lineage-summary)
endforeach()
run_batch(0 --seed 11 --randomize everything --cycles 20000 --save lc.kex --csv lc.csv
          --snapshot lc.png)
expect_same(la.kex lc.kex)
expect_same(la.csv lc.csv)
expect_same(la.png lc.png)
expect_same(la-lineage.csv lb-lineage.csv)
run_batch(0 --seed 11 --randomize everything --cycles 20000 --lineage-summary)
if(NOT last_out MATCHES "lineage colony=green fresh=[0-9]+ copy=[0-9]+ .* deepest_line=-?[0-9]+\nlineage colony=red .*\nlineage colony=blue ")
  message(FATAL_ERROR "unexpected lineage summary: ${last_out}")
endif()

# --set: applied after the load and the roll, saved as run, refused (status 2,
# nothing run) with the name, the value and the range.
run_batch(0 --load a.kex --randomize ecology --set red.mutating=4 --set eat.green.red=-9
          --cycles 0 --save set.kl)
run_batch(0 --load set.kl --cycles 0 --save set-again.kl)
expect_same(set.kl set-again.kl)
run_batch(0 --load a.kex --randomize ecology --cycles 0 --save unset.kl)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/set.kl" "${WORK}/unset.kl"
                RESULT_VARIABLE differ)
if(NOT differ)
  message(FATAL_ERROR "--set changed nothing in the saved file")
endif()
run_batch(2 --set red.mutating=300 --cycles 5 --save never-set.kl)
if(NOT last_err MATCHES "red.mutating=300.*0 to 255")
  message(FATAL_ERROR "the refused --set does not say what and why: ${last_err}")
endif()
if(EXISTS "${WORK}/never-set.kl")
  message(FATAL_ERROR "a refused --set ran")
endif()
run_batch(2 --set no.such=1)
run_batch(0 --list-fields)
if(NOT last_out MATCHES "red.mutating +0..255")
  message(FATAL_ERROR "--list-fields: ${last_out}")
endif()
