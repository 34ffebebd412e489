# The bash completion px3 prints (px3 --completion bash), sourced in bash
# and asked as bash asks it (COMP_WORDS, COMP_CWORD): commands, a command's
# options, options given before the command, an option's value after "=",
# verbs, the field keys of get and set, and files by what each argument is.
# Run as: bash completion_test.sh PATH_TO_px3 DATA_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

cd "$E2E_WORK" || e2e_fail "no work folder"
"$E2E_PROGRAM" --completion bash >"$E2E_DIR/px3.bash" || e2e_fail "px3 --completion bash failed"
touch a.PX3 b.px3 c.toml plan.csv notes.txt
mkdir lot

# The completions of the words given (the last is the one being completed),
# sorted, on one line.
completions() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
           _px3; ((${#COMPREPLY[@]})) && printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' _ "$E2E_DIR/px3.bash" "$@"
}
expect() {
  local want=$1
  shift
  local got
  got=$(completions "$@")
  [ "$got" = "$want" ] || e2e_fail "px3 ${*:2}: completes to '$got', not '$want'"
}

expect "read " px3 re
expect "channels check " px3 ch
expect "--sans-sauvegarde --serie --silence " px3 program --s
expect "read " px3 --port sim re
expect "sim " px3 read --port = s
expect "sim " px3 verify -p s
expect "export import " px3 channels ""
expect "prepare program report status " px3 fleet ""
expect "sync " px3 journal ""
expect "a.PX3 b.px3 lot " px3 check ""
expect "a.PX3 b.px3 lot " px3 diff a.PX3 ""
expect "c.toml lot " px3 import ""
expect "lot plan.csv " px3 channels import a.PX3 ""
expect "lot " px3 fleet program ""
expect "canal.01.emission " px3 get a.PX3 canal.01.emi
expect "canal.01.emission " px3 get a.PX3 canal.02.reception canal.01.emi
expect "canal.01.emission= " px3 set a.PX3 canal.01.emi
expect "" px3 set a.PX3 canal.01.emission = 1
expect "" px3 ports ""
# After "--", a word with a dash is an argument.
expect "" px3 check -- -x
e2e_pass
