#!/usr/bin/env bash
# check_manpages.sh PAGE...: renders each manual page (roff, or roff.gz) as
# lintian does, with man's and groff's warnings on, and fails on any
# message. Needs man-db and groff-base.
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 PAGE..." >&2; exit 2; }
failed=0
for page in "$@"; do
  before="$failed"
  if [ ! -s "$page" ]; then
    echo "check_manpages: $page: missing or empty"
    failed=1
    continue
  fi
  # man --warnings passes -ww to groff; what it prints is a finding.
  messages="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)" || {
    echo "check_manpages: $page: man failed"
    failed=1
  }
  if [ -n "$messages" ]; then
    echo "check_manpages: $page: warnings:"
    printf '%s\n' "$messages"
    failed=1
  fi
  # The page renders to text, with a NAME line that whatis and lintian read.
  text="$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)"
  if ! grep -qE '^NAME$' <<<"$text" || ! grep -qE '^ +[^ ]+ - ' <<<"$text"; then
    echo "check_manpages: $page: no NAME section of the form \"name - summary\""
    failed=1
  fi
  [ "$failed" -eq "$before" ] && echo "check_manpages: $page: renders without a warning"
done
exit "$failed"
