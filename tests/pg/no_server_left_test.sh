# After the suite's tests of a PostgreSQL server: none of the servers they
# started (noted in the file PX3_PG_STARTED names) is still running. One
# left is stopped here and the check fails, naming it.
# Run as: bash no_server_left_test.sh STARTED_FILE
set -u
started=$1
[ -f "$started" ] || { echo "PASS (no server was started)"; exit 0; }
left=()
while IFS= read -r dir; do
  [ -n "$dir" ] || continue
  # The postmaster is the process started with "-D DIR/data"; its children
  # end with it.
  while read -r pid args; do
    case " $args " in
      *" -D $dir/data "*) left+=("$dir ($pid)"); kill -QUIT "$pid" 2>/dev/null ;;
    esac
  done < <(ps -eo pid=,args=)
done <"$started"
rm -f -- "$started"
if [ "${#left[@]}" -gt 0 ]; then
  echo "FAIL: servers left running after their tests (now stopped): ${left[*]}"
  exit 1
fi
echo PASS
