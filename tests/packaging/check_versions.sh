#!/usr/bin/env bash
# Fails unless every place that names the release names the same one: the
# version of the top-level project(), the newest entry of the Debian
# changelog, the newest release of the AppStream metainfo (version and date)
# and what quelmar-trace --version prints.
# Usage: check_versions.sh PROJECT_VERSION CHANGELOG METAINFO QUELMAR_TRACE
set -euo pipefail
project=$1 changelog=$2 metainfo=$3 trace=$4
status=0

fail() {
  echo "FAIL: $*" >&2
  status=1
}

changelog_version=$(dpkg-parsechangelog -l "$changelog" -S Version)
changelog_date=$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%F)
# AppStream lists the newest release first.
release=$(grep -o -m1 '<release [^>]*>' "$metainfo") || release=""
release_version=$(sed -n 's/.* version="\([^"]*\)".*/\1/p' <<<"$release")
release_date=$(sed -n 's/.* date="\([^"]*\)".*/\1/p' <<<"$release")
trace_version=$("$trace" --version)

echo "project():     $project"
echo "changelog:     $changelog_version ($changelog_date)"
echo "metainfo:      $release_version ($release_date)"
echo "quelmar-trace: $trace_version"

[ "$changelog_version" = "$project" ] || fail "the changelog's newest entry is $changelog_version"
[ "$release_version" = "$project" ] || fail "the metainfo's newest release is '$release_version'"
[ "$release_date" = "$changelog_date" ] || fail "the metainfo's release date is '$release_date'"
[ "$trace_version" = "quelmar-trace $project" ] || fail "quelmar-trace --version printed '$trace_version'"
exit $status
