#!/usr/bin/env bash
# check_help_options.sh ORVI_SUDOKU MAN_PAGE COMPLETION
# Keeps the manual page and the bash completion in step with the program:
# every option that `orvi-sudoku --help` lists must appear in the rendered
# manual page and be offered by the completion. The completion must also
# offer the values of --jobs and file names. Needs man-db and
# bash-completion.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 ORVI_SUDOKU MAN_PAGE COMPLETION" >&2; exit 2; }
program="$1" page="$2" completion="$3"
failed=0
fail() { echo "check_help_options: $*"; failed=1; }

# The options of --help: on each line that starts with blanks and a dash,
# every option named before the description (the first run of two blanks),
# without its argument: "--jobs N" gives --jobs, "--count[=LIMIT]" --count,
# "-h, --help" both.
help="$("$program" --help)"
mapfile -t options < <(
  sed -nE 's/^ +(-[^ ].*)$/\1/p' <<<"$help" | sed -E 's/  .*$//' |
    grep -oE -- '(^|[ ,])--?[[:alnum:]][[:alnum:]-]*' | sed -E 's/^[ ,]//' | sort -u)
if [ "${#options[@]}" -lt 9 ]; then
  fail "found only ${#options[@]} options in --help (${options[*]:-none}): is the help text's layout changed?"
  exit 1
fi
echo "check_help_options: --help lists ${options[*]}"

# The manual page as a reader sees it: plain text, no hyphenation nor
# justification to split or stretch an option.
text="$(LC_ALL=C.UTF-8 MANWIDTH=200 man --nh --nj -l "$page" 2>/dev/null | col -b)"
for o in "${options[@]}"; do
  grep -qE -- "(^|[^[:alnum:]-])${o}([^[:alnum:]-]|$)" <<<"$text" || fail "$page does not show $o"
done

# Runs the completion as bash does for the words given (the last one is
# the word being completed) and prints what it offers, one a line.
complete_words() {
  bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    line="$(complete -p orvi-sudoku)" || { echo "no completion for orvi-sudoku" >&2; exit 1; }
    fn="$(sed -nE "s/.* -F ([^ ]+) .*/\\1/p" <<<"$line")"
    "$fn" orvi-sudoku "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    [ "${#COMPREPLY[@]}" -eq 0 ] || printf "%s\n" "${COMPREPLY[@]}"
  ' complete_words "$completion" orvi-sudoku "$@"
}

offered="$(complete_words -)" || fail "the completion failed"
for o in "${options[@]}"; do
  grep -qxE -- "${o}=?" <<<"$offered" || fail "the completion does not offer $o"
done
extra="$(grep -vxF -f <(printf '%s\n' "${options[@]}" "${options[@]/%/=}") <<<"$offered" || true)"
[ -z "$extra" ] || echo "check_help_options: the completion also offers $(tr '\n' ' ' <<<"$extra")(not in this --help)"

jobs="$(complete_words --jobs '' | tr '\n' ' ')"
[[ " $jobs" == *" 0 1 "* ]] || fail "the completion offers '$jobs' after --jobs, not 0 1 ..."
jobs_eq="$(complete_words --jobs=0 | tr '\n' ' ')"
[[ "$jobs_eq" == "0 " ]] || fail "the completion offers '$jobs_eq' for --jobs=0, not 0"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/puzzle-dir"
touch "$work/puzzles.txt" "$work/other.txt"
files="$(cd "$work" && complete_words --report pu | sort | tr '\n' ' ')"
[[ "$files" == "puzzle-dir puzzles.txt " ]] || fail "the completion offers '$files' for file names starting with pu"
after_dashes="$(cd "$work" && complete_words -- --r | tr '\n' ' ')"
[ -z "$after_dashes" ] || fail "the completion offers options after --: $after_dashes"

if [ "$failed" -eq 0 ]; then
  echo "check_help_options: every option of --help is in $(basename "$page") and in the completion"
fi
exit "$failed"
