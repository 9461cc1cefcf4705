#!/bin/sh
# expect_failure.sh STATUS TEXT [--also TEXT2] [--absent PATH] -- COMMAND...
# Runs COMMAND; passes when it exits with STATUS, its stderr holds TEXT (and TEXT2), and PATH (if
# given) does not exist afterwards.
status=$1 text=$2
shift 2
also= absent=
if [ "$1" = --also ]; then also=$2; shift 2; fi
if [ "$1" = --absent ]; then absent=$2; shift 2; fi
[ "$1" = -- ] && shift
err=$(mktemp)
"$@" 2>"$err" >/dev/null
got=$?
cat "$err"
ok=0
[ "$got" -eq "$status" ] || { echo "exit status $got, expected $status"; ok=1; }
grep -qF -- "$text" "$err" || { echo "stderr lacks: $text"; ok=1; }
[ -z "$also" ] || grep -qF -- "$also" "$err" || { echo "stderr lacks: $also"; ok=1; }
if [ -n "$absent" ] && [ -e "$absent" ]; then echo "$absent was created"; ok=1; fi
rm -f "$err"
exit $ok
