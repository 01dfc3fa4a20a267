#!/bin/bash
# The game keeps its state in the engine's session, never in statics: lists the writable data of the
# game's libraries (nm: B, b, D, d, and the unique and weak objects of inline variables and function
# statics, u and V) and fails naming every one of the game's own (game::...) that game_statics.allow does
# not list. Left out: guard variables, the sanitizers' and the engine templates' own data, and constants
# (named kSomething; those that need a constructor sit beside the writable data).
# Usage: game_statics.sh ALLOW_LIST LIBRARY...
set -euo pipefail
allow="$1"
shift
found=$(for lib in "$@"; do nm -C --defined-only "$lib"; done 2>/dev/null |
  awk '$2 ~ /^[BbDduV]$/ { $1 = ""; $2 = ""; sub(/^  /, ""); print }' |
  sed 's/\[abi:cxx11\]//g' | grep '^game::' | grep -v '::k[A-Z][A-Za-z0-9_]*$' | sort -u || true)
allowed=$(grep -v '^\s*#' "$allow" | sed 's/\s*$//' | grep -v '^$' | sort -u || true)
unexpected=$(comm -23 <(printf '%s\n' "$found" | grep -v '^$' || true) <(printf '%s\n' "$allowed"))
if [ -n "$unexpected" ]; then
  echo "mutable statics in the game (keep them in a session part instead: see docs/ARCHITECTURE.md):"
  printf '%s\n' "$unexpected" | sed 's/^/  /'
  exit 1
fi
stale=$(comm -13 <(printf '%s\n' "$found" | grep -v '^$' || true) <(printf '%s\n' "$allowed"))
if [ -n "$stale" ]; then
  echo "listed in $(basename "$allow") but gone from the game (take them off the list):"
  printf '%s\n' "$stale" | sed 's/^/  /'
  exit 1
fi
echo "no mutable statics in the game beyond $(printf '%s\n' "$allowed" | grep -c . || true) allowed"
