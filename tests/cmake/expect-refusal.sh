#!/bin/sh
# expect-refusal.sh PROGRAM TEXT [ARGS...]: runs PROGRAM with ARGS and passes only when it
# exits with an error code (not killed by a signal) and its standard error contains TEXT.
program=$1
text=$2
shift 2
errors=$("$program" "$@" 2>&1 >/dev/null)
code=$?
printf '%s\n' "$errors"
if [ "$code" -eq 0 ] || [ "$code" -gt 125 ]; then
  echo "expect-refusal: exit code $code, not an error code" >&2
  exit 1
fi
if ! printf '%s\n' "$errors" | grep -qF -- "$text"; then
  echo "expect-refusal: the errors do not say: $text" >&2
  exit 1
fi
