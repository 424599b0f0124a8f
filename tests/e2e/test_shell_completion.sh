#!/usr/bin/env bash
# The bash completion of fiscora and fiscora-forms offers their options,
# --form's values, return data files (and directories) where files go, and
# PDF files after --pdf.
set -euo pipefail
completion="$(cd "$(dirname "$0")/../../packaging" && pwd)/fiscora.bash-completion"
framework=/usr/share/bash-completion/bash_completion
fail() { echo "FAIL: $*" >&2; exit 1; }
if [ ! -r "$framework" ]; then
  echo "bash-completion is not installed"
  exit 77
fi
work=$(mktemp -d -t fiscora-e2e-completion.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/returns"
touch "$work/mine.dat" "$work/OLD.DAT" "$work/notes.txt" "$work/out.pdf"

# offered LINE: what bash offers for LINE with the cursor at its end, sorted,
# on one line.
offered() {
  (cd "$work" && LC_ALL=C bash --norc --noprofile -c '
    source "$1" && source "$2"
    line=$3
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    spec=$(complete -p "${COMP_WORDS[0]}")
    function=${spec#*-F }
    function=${function%% *}
    COMPREPLY=()
    "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    [ ${#COMPREPLY[@]} -eq 0 ] || printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' _ "$framework" "$completion" "$1")
}

cases=(
  "fiscora -|--help --version -V "
  "fiscora --|--help --version "
  "fiscora |OLD.DAT mine.dat returns "
  "fiscora m|mine.dat "
  "fiscora-forms --|-- --files-from --form --help --null --pdf --values --version "
  "fiscora-forms --v|--values --version "
  "fiscora-forms --form |1040 6251 A B D EIC SE W "
  "fiscora-forms --form S|SE "
  "fiscora-forms --form A |OLD.DAT mine.dat returns "
  "fiscora-forms --pdf |out.pdf returns "
  "fiscora-forms --pdf out.pdf --form 1040 m|mine.dat "
  "fiscora-forms -- --|"
)
for c in "${cases[@]}"; do
  line=${c%%|*}
  want=${c#*|}
  got=$(offered "$line")
  [ "$got" == "$want" ] || fail "'$line' offers '$got', expected '$want'"
done
echo "shell completion: ok (${#cases[@]} lines)"
