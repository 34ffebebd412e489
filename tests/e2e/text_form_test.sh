# The text form as a script and an editor use it, with the built px3:
# inputs that nest without end or never end are refused at once, export
# reads standard input, the schema of export --schema takes the factory
# export and refuses a wrong value, get --json is JSON, import --controle
# names every problem.
# Run as: bash text_form_test.sh PATH_TO_px3 DATA_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
cd "$E2E_WORK" || e2e_fail "no work folder"
px3=$E2E_PROGRAM
export LC_ALL=C.UTF-8
said() { grep -qF -- "$2" "$1" || e2e_fail "$1 does not say « $2 »: $(cat "$1")"; }

# Keys nested 20 000 deep, on standard input: refused, not a crash.
python3 -c "print('.'.join(['a'] * 20000) + ' = 1')" | "$px3" import - >out.txt 2>err.txt
rc=$?
[ "$rc" = 2 ] || e2e_fail "nested keys: status $rc, not 2: $(head -c 300 err.txt)"
said err.txt "plus de 16 niveaux"
python3 -c "print('[' + '.'.join(['a'] * 20000) + ']')" >deep.toml
"$px3" import deep.toml >out.txt 2>err.txt
[ "$?" = 2 ] || e2e_fail "a nested header: not refused: $(head -c 300 err.txt)"

# An input without end: refused once past the limit, without reading on.
timeout 60 bash -c "yes | '$px3' import -" >out.txt 2>err.txt
rc=$?
[ "$rc" = 2 ] || e2e_fail "yes | px3 import -: status $rc, not 2"
said err.txt "plus de 4 Mo"
timeout 60 bash -c "yes | '$px3' channels import PROGDEF.PX3 - -o NEW.PX3" >out.txt 2>err.txt
[ "$?" = 2 ] || e2e_fail "yes | px3 channels import: not refused"
[ ! -e NEW.PX3 ] || e2e_fail "yes | px3 channels import wrote NEW.PX3"

# export - reads standard input, as get - does.
"$px3" export PROGDEF.PX3 >p.toml 2>err.txt || e2e_fail "px3 export: $(cat err.txt)"
"$px3" export - <PROGDEF.PX3 >q.toml 2>err.txt || e2e_fail "px3 export -: $(cat err.txt)"
cmp -s p.toml q.toml || e2e_fail "export - differs from export FICHIER"
head -4 p.toml | grep -q "^# Exporté par px3 " || e2e_fail "no version in: $(head -4 p.toml)"
hash=$(sha256sum PROGDEF.PX3 | cut -d' ' -f1)
grep -q "^# SHA-256 de la configuration d'usine : $hash$" p.toml ||
  e2e_fail "the factory file's SHA-256 is not in: $(head -4 p.toml)"

# The schema: the factory export fits it, a value no dialog takes does not.
"$px3" export --schema -o schema.json 2>err.txt || e2e_fail "px3 export --schema: $(cat err.txt)"
sed 's/^appel_general = .*/appel_general = "peut-être"/' p.toml >wrong.toml
if python3 -c 'import jsonschema' 2>/dev/null; then
  python3 - schema.json p.toml wrong.toml <<'EOF' || e2e_fail "the schema does not judge the texts"
import json, sys, tomllib, jsonschema
schema = json.load(open(sys.argv[1]))
jsonschema.Draft4Validator.check_schema(schema)
with open(sys.argv[2], "rb") as f:
    jsonschema.validate(tomllib.load(f), schema)
with open(sys.argv[3], "rb") as f:
    wrong = tomllib.load(f)
errors = list(jsonschema.Draft4Validator(schema).iter_errors(wrong))
assert errors, "a wrong value passed"
EOF
else
  e2e_log "SKIP (schema check): python3-jsonschema is not installed"
fi

# get --json, for a script.
"$px3" get PROGDEF.PX3 --json >all.json 2>err.txt || e2e_fail "px3 get --json: $(cat err.txt)"
python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); assert d["canal.01.emission"] == "156,52500", d["canal.01.emission"]; assert len(d) > 300' all.json ||
  e2e_fail "get --json is not the fields' JSON"

# import --controle: every problem with its line, nothing written.
printf '[canal.03]\nemission = 165,22500\n' >comma.toml
"$px3" import --controle comma.toml >out.txt 2>err.txt
[ "$?" = 2 ] || e2e_fail "import --controle of a bad text: not 2"
said err.txt "ligne 2 : une valeur décimale s'écrit entre"
printf '[canal.03]\nemission = "300"\n[option]\nappel_general = "non !"\n' >two.toml
"$px3" import two.toml --controle >out.txt 2>err.txt
[ "$?" = 2 ] || e2e_fail "import --controle of two problems: not 2"
[ ! -s out.txt ] || e2e_fail "import --controle wrote: $(cat out.txt)"
said err.txt "ligne 2, clé canal.03.emission"
said err.txt "ligne 4, clé option.appel_general"
said err.txt "2 problèmes ; rien n'est écrit"
"$px3" import --controle p.toml >out.txt 2>err.txt || e2e_fail "the factory export: $(cat err.txt)"
said err.txt "aucun problème"

e2e_pass
