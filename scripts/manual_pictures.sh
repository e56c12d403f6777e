#!/bin/sh
# Retakes the pictures of the user manual (docs/manual/*.png) from the example farm.
#
#   scripts/manual_pictures.sh            every picture
#   scripts/manual_pictures.sh ration     only the ration window's (ration_window, ration_tooltip,
#                                         repair_plan, selection_window, search_dialog, charts_panel)
#
# Builds ui_screenshots and ruvanta-cli in build/dev (or $BUILD), runs the screenshot tool under a
# virtual X server (xvfb-run) with RUVANTA_SCREENSHOT_DIR set, copies the pictures the manual
# shows into docs/manual/, and draws page 1 of both reports (and the ration report's chart
# page) from the command line tool's
# PDFs (pdftoppm, 80 dpi). Look at the pictures (git diff --stat docs/manual) before
# committing them.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build/dev}
manual=$root/docs/manual
what=${1:-all}

ration="ration_window ration_tooltip repair_plan selection_window search_dialog charts_panel"
windows="picture_menu stage_window composition_window import_window report_preview printer_setup about"
feeding="mixing_sheet feed_plan"
case $what in
  ration) filter='RationScreenshots.*:ChartScreenshots.*'; names=$ration ;;
  all) filter='RationScreenshots.*:ChartScreenshots.*:ManualShots.*:FeedingScreenshots.*'; names="$ration $windows $feeding" ;;
  *) echo "usage: $0 [ration|all]" >&2; exit 2 ;;
esac

cmake --build "$build" --target ui_screenshots ruvanta-cli
shots=$(mktemp -d /tmp/ruvanta-manual-XXXXXX)
trap 'rm -rf "$shots"' EXIT
RUVANTA_SCREENSHOT_DIR=$shots/png QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tests/ui_screenshots" --gtest_filter="$filter"
for n in $names; do
  cp "$shots/png/$n.png" "$manual/$n.png"
done

if [ "$what" = all ]; then
  cli=$build/src/cli/ruvanta-cli
  export RUVANTA_HOME="$shots/home" QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
  "$cli" new "$shots/예제 농장.mdb" --demo
  "$cli" report "$shots/예제 농장.mdb" "거세우 비육 후기" "$shots/ration.pdf" --charts
  "$cli" composition-report "$shots/예제 농장.mdb" "$shots/composition.pdf"
  pdftoppm -r 80 -f 1 -l 1 -png -singlefile "$shots/ration.pdf" "$manual/report_ration"
  pdftoppm -r 80 -f 2 -l 2 -png -singlefile "$shots/ration.pdf" "$manual/report_charts"
  pdftoppm -r 80 -f 1 -l 1 -png -singlefile "$shots/composition.pdf" "$manual/report_composition"
  "$cli" mix "$shots/예제 농장.mdb" "임신우" --pdf "$shots/mixing.pdf"
  pdftoppm -r 80 -f 1 -l 1 -png -singlefile "$shots/mixing.pdf" "$manual/report_mixing"
fi
echo "pictures written to $manual"
