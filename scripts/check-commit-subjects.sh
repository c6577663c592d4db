#!/usr/bin/env bash
# Commit subjects of at most 72 characters, the details in the body: checked
# on every commit after the last one written before the rule (older history
# stays as it is). Outside a git checkout, or in a clone without that commit,
# there is nothing to check.
#
#   scripts/check-commit-subjects.sh [first-commit-not-checked]
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C.UTF-8
base=${1:-dbcbc5b3880ab7a087529b4404f4757ef9b3cb00}
if ! git rev-parse -q --verify "$base^{commit}" >/dev/null 2>&1; then
  echo "commit subjects: $base is not in this checkout; nothing checked"
  exit 0
fi
bad=0
while IFS= read -r line; do
  subject=${line#* }
  if ((${#subject} > 72)); then
    echo "subject of ${line%% *} has ${#subject} characters (at most 72): $subject"
    bad=1
  fi
done < <(git log --format='%h %s' "$base..HEAD")
exit $bad
