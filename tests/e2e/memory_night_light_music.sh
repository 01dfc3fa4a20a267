#!/bin/bash
# The night light found on in the bedroom put back as it was left plays its music again, as it does when
# a child switches it on (the bedroom's switches playthrough, read through its trace).
set -u
. "$(dirname "$0")/parts/once_per_visit.sh"
once_per_visit memory_night_light_music "$(dirname "$0")/memory_bedroom_switches.script" roomBedNightLight \
  "the night light's music"
