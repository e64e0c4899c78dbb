#!/usr/bin/env bash
# Draws the bot's cash per second (log scale) against the time played, with its milestones marked,
# into a PNG (the targets of the balance are times of play; the time away shows in the jumps). Input: the CSV of --bot-csv and, optionally, the JSON of --bot-report for the milestones.
# Usage: tools/balance-plot.sh RATES.csv [REPORT.json] OUT.png
# Needs gnuplot (gnuplot-nox, installed by tools/setup.sh).
set -euo pipefail
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: tools/balance-plot.sh RATES.csv [REPORT.json] OUT.png" >&2
  exit 2
fi
csv="$1"
report=""
if [ $# -eq 3 ]; then report="$2"; out="$3"; else out="$2"; fi
command -v gnuplot >/dev/null || { echo "balance-plot: gnuplot is missing (tools/setup.sh installs gnuplot-nox)" >&2; exit 1; }
[ -r "$csv" ] || { echo "balance-plot: cannot read $csv" >&2; exit 1; }
rows=$(tail -n +2 "$csv" | awk -F, '$4 > 0' | wc -l)
[ "$rows" -gt 0 ] || { echo "balance-plot: $csv has no positive cash-per-second sample to draw" >&2; exit 1; }

# A decade of room around the curve, so a flat one is not drawn along the frame.
yrange=$(tail -n +2 "$csv" | awk -F, '$4 > 0 { if (!lo || $4 < lo) lo = $4; if ($4 > hi) hi = $4 }
  END { printf "[%g:%g]", lo / 10, hi * 10 }')

marks=""
if [ -n "$report" ]; then
  [ -r "$report" ] || { echo "balance-plot: cannot read $report" >&2; exit 1; }
  # One milestone a line of the report: {"name": "floor 2", "gameSeconds": 95.0, "playedSeconds": 95.0}
  i=0
  while IFS=$'\t' read -r name seconds; do
    i=$((i + 1))
    minute=$(awk -v s="$seconds" 'BEGIN { printf "%.3f", s / 60 }')
    marks+="set arrow $i from $minute, graph 0 to $minute, graph 1 nohead dt 2 lc rgb '#8a5a2b'"$'\n'
    marks+="set label $i \"$name\" at $minute, graph 0.97 rotate by 90 right font ',8' tc rgb '#5a3a1b'"$'\n'
  done < <(sed -n 's/.*"name": "\([^"]*\)", "gameSeconds": [0-9.]*, "playedSeconds": \([0-9.]*\).*/\1\t\2/p' "$report")
fi

gnuplot <<GP
set terminal pngcairo size 1000,600 font 'Sans,10' noenhanced
set output '$out'
set datafile separator ','
set title 'Bot: cash per second over the time played'
set xlabel 'time played (minutes)'
set ylabel 'cash per second (log)'
set logscale y
set yrange $yrange
set grid
set key top left
$marks
# Samples with nothing earned have no place on a log scale; the line joins the others.
plot "< awk -F, 'NR > 1 && \$4 > 0' '$csv'" using (\$2 / 60):4 with linespoints lw 2 pt 7 ps 0.5 lc rgb '#2f7d32' title 'cash / s'
GP
echo "balance-plot: wrote $out"
