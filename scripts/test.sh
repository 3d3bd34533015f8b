#!/usr/bin/env bash
# Sets up what is missing, builds with sanitizers and warnings as errors, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
exec make --no-print-directory test
