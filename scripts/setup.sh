#!/usr/bin/env bash
# Installs what the build needs on a Debian machine, if it is missing.
set -euo pipefail
need=(cmake g++ make libgtest-dev libbenchmark-dev libopenblas-serial-dev)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
