#!/usr/bin/env bash
# Runs every data generator's --check: each regenerates its files in memory
# and fails when a committed file differs. Generators whose source is an npm
# package first install their folder's pinned packages (npm ci from
# package-lock.json); without npm or a reachable registry they are skipped,
# with a message, since there is nothing to compare against.
set -uo pipefail
cd "$(dirname "$0")/.."

failed=0
run() {
  echo "== $*"
  "$@" || failed=1
}

# Installs the pinned packages of tools/FOLDER once; fails when it cannot.
declare -A npm_state=()
npm_ready() {
  local folder=$1
  if [ -z "${npm_state[$folder]:-}" ]; then
    npm_state[$folder]=no
    if ! command -v npm >/dev/null 2>&1 || ! command -v node >/dev/null 2>&1; then
      echo "== $folder skipped: npm is not installed"
    elif (cd "$folder" && npm ci --silent --no-audit --no-fund >/dev/null); then
      npm_state[$folder]=yes
    else
      echo "== $folder skipped: npm ci failed"
    fi
  fi
  [ "${npm_state[$folder]}" = yes ]
}

run python3 tools/knowledge/generate.py --check
run python3 tools/generation/make_pools.py --check
run python3 tools/evaluation/make_verdict_texts.py --check

# The written content: formats, sizes, and no paragraph in two pages.
for checker in tools/content/check_*.py; do
  run python3 "$checker"
done

# Any other generator under tools/ that offers --check.
for script in tools/*/*.py tools/*/*.js; do
  case "$script" in
    tools/content/check_*.py) continue ;;
    tools/knowledge/generate.py | tools/generation/make_pools.py | tools/evaluation/make_verdict_texts.py) continue ;;
  esac
  grep -q -- '--check' "$script" || continue
  case "$script" in
    *.py) run python3 "$script" --check ;;
    *.js) npm_ready "$(dirname "$script")" && run node "$script" --check ;;
  esac
done

exit $failed
