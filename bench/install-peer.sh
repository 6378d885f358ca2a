#!/usr/bin/env bash
# Installs the peer the benchmark compares with: gSOAP's wsdl2h (Debian package gsoap).
set -eu
if command -v wsdl2h >/dev/null; then exit 0; fi
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
$sudo apt-get install -y --no-install-recommends gsoap
