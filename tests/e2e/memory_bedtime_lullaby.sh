#!/bin/bash
# Lily found asleep on the bed in the bedroom entered anew has her lullaby again, as when she was laid
# there (the bedtime memory playthrough, read through its trace): it starts once in each visit.
set -u
. "$(dirname "$0")/parts/once_per_visit.sh"
once_per_visit memory_bedtime_lullaby "$(dirname "$0")/memory_bedtime.script" characterLullaby "the lullaby"
