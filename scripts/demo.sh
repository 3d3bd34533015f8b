#!/usr/bin/env bash
# Sets up what is missing, builds, and runs VESTOR against its built-in receiver simulator.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
exec make --no-print-directory demo
