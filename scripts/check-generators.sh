#!/usr/bin/env bash
# Runs every data generator's --check: each regenerates its files in memory
# and fails when a committed file differs. The calendar generator needs npm
# (its source is an npm package) and is skipped, with a message, without it
# or when the package cannot be installed.
set -uo pipefail
cd "$(dirname "$0")/.."

failed=0
run() {
  echo "== $*"
  "$@" || failed=1
}

run python3 tools/knowledge/generate.py --check
run python3 tools/generation/make_pools.py --check
run python3 tools/evaluation/make_verdict_texts.py --check

if command -v npm >/dev/null 2>&1 && command -v node >/dev/null 2>&1; then
  echo "== tools/calendar (npm ci, node generate.js --check)"
  if (cd tools/calendar && npm ci --silent --no-audit --no-fund >/dev/null); then
    run node tools/calendar/generate.js --check
  else
    # Its source could not be installed (no registry): nothing to compare against.
    echo "== tools/calendar skipped: npm ci failed"
  fi
else
  echo "== tools/calendar skipped: npm is not installed"
fi

# The written content: formats, sizes, and no paragraph in two pages.
for checker in tools/content/check_*.py; do
  run python3 "$checker"
done

# Any other generator under tools/ that offers --check.
for script in tools/*/*.py tools/*/*.js; do
  case "$script" in
    tools/content/check_*.py) continue ;;
    tools/knowledge/generate.py | tools/generation/make_pools.py | tools/evaluation/make_verdict_texts.py | \
      tools/calendar/generate.js) continue ;;
  esac
  grep -q -- '--check' "$script" || continue
  case "$script" in
    *.py) run python3 "$script" --check ;;
    *.js) run node "$script" --check ;;
  esac
done

exit $failed
