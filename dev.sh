#!/usr/bin/env bash
# ./dev.sh run   builds and starts the program on the sample database
# ./dev.sh test  builds and runs every test
# Both install what a fresh Debian 12 lacks first (make included), then hand over to the Makefile.
set -euo pipefail
cd "$(dirname "$0")"
case "${1:-}" in
  run|test) ;;
  *) sed -n '2,3p' "$0"; exit 2 ;;
esac
if ! command -v make >/dev/null 2>&1; then
  sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends make
fi
exec make "$1"
