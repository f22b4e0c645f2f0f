# Runs the layout check on small broken copies of the program's layout, and
# on good ones: a broken copy must fail with exit code 1 and exactly the
# reader's message, a good one pass without a word.
#
# cmake -DCHECK=caesar_form_check -DLAYOUT=caesar.dfm -DWORK=dir -P form_check_cases.cmake

file(MAKE_DIRECTORY "${WORK}")
set(failures 0)

# check_case(NAME FIND REPLACE CODE MESSAGE): the layout with the first FIND
# replaced by REPLACE; MESSAGE is what follows "file:" on the error line.
function(check_case name find replace code expected)
  file(READ "${LAYOUT}" text)
  if(NOT find STREQUAL "")
    string(FIND "${text}" "${find}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name}: the layout holds no \"${find}\"; the case needs a new place")
    endif()
    string(LENGTH "${find}" length)
    math(EXPR rest "${at} + ${length}")
    string(SUBSTRING "${text}" 0 ${at} head)
    string(SUBSTRING "${text}" ${rest} -1 tail)
    set(text "${head}${replace}${tail}")
  endif()
  set(copy "${WORK}/${name}.dfm")
  file(WRITE "${copy}" "${text}")
  execute_process(COMMAND "${CHECK}" "${copy}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expected STREQUAL "")
    set(want "")
  else()
    set(want "${copy}:${expected}\n")
  endif()
  if(NOT rc STREQUAL "${code}" OR NOT out STREQUAL "" OR NOT err STREQUAL want)
    message(SEND_ERROR "${name}: exit code ${rc}, wanted ${code}\n  stdout: [${out}]\n  stderr: [${err}]\n  wanted: [${want}]")
  else()
    message(STATUS "${name}: ok")
  endif()
endfunction()

check_case(as_written "" "" 0 "")
check_case(in_other_case "Enabled = False" "ENABLED = false" 0 "")
check_case(position_out_of_range "Position = 67" "Position = 40000" 1
  "79:20: error: Form resource \"TFORM1\", line 79, column 20, control UpDown2, property Position: 40000 is out of range -32768 to 32767")
check_case(unknown_button_kind "Kind = bkOK" "Kind = bkCancel" 1
  "182:16: error: Form resource \"TFORM1\", line 182, column 16, control BitBtn1, property Kind: bkCancel is not a button kind this library draws")
check_case(tab_order_twice "TabOrder = 3\n        Kind = bkClose" "TabOrder = 2\n        Kind = bkClose" 1
  "198:20: error: Form resource \"TFORM1\", line 198, column 20, control BitBtn3, property TabOrder: 2 is the tab order of BitBtn2 already")
check_case(reference_to_no_control "object Edit3: TEdit" "object Edit5: TEdit" 1
  "137:24: error: Form resource \"TFORM1\", line 137, column 24, control Label2, property FocusControl: there is no control Edit3")
