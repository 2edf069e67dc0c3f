#!/usr/bin/env bash
# Gives every unfinished entry of a Qt .ts catalogue whose source text holds no Japanese
# character that text as its translation: the program's English texts are their own English.
# Entries in Japanese are left unfinished for a translator.
# Usage: scripts/fill-english-texts.sh CATALOGUE.ts
set -euo pipefail
catalogue="$1"
# Bytes, not characters: kana and the CJK ideographs begin with 0xE3-0xE9 in UTF-8; "°", "…",
# "−" and the like begin with other bytes and count as English.
LC_ALL=C awk '
  /<source>/ { source = ""; collecting = 1 }
  collecting {
    line = $0
    if (source != "") source = source "\n"
    source = source line
    if (line ~ /<\/source>/) {
      collecting = 0
      sub(/^[ \t]*<source>/, "", source)
      sub(/<\/source>[ \t]*$/, "", source)
    }
    print
    next
  }
  # Empty, or holding the guess lupdate took from the same text elsewhere (left unfinished).
  /<translation type="unfinished">.*<\/translation>/ {
    # Spliced by position: a sub() replacement would read the "&" of "&amp;" as the match.
    if (source !~ /[\343-\351]/) {
      at = index($0, "<translation type=")
      print substr($0, 1, at - 1) "<translation>" source "</translation>"
      next
    }
  }
  { print }
' "$catalogue" >"$catalogue.new"
mv "$catalogue.new" "$catalogue"
