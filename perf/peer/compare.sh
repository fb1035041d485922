#!/usr/bin/env bash
# Compares the pages folianth-gen wrote with those perf/peer/manual.xsl wrote
# over the same input: the same file names, and every file the same bytes
# after both sides are normalised in the few points where the two writers
# cannot be made to agree:
#
#   1. The line end after the markup: folianth-gen ends a page with CR LF,
#      xsltproc with LF. One trailing CR LF or LF is dropped.
#   2. Numeric character references (characters that code page 932 cannot
#      hold, and what libxml2 escapes besides): libxml2 writes them in
#      decimal ("&#9312;"), folianth-gen in hexadecimal. Both become
#      "&#x2460;" (upper-case hex digits).
#   3. Empty elements other than HTML's void elements: libxml2 writes
#      "<pre/>", folianth-gen "<pre></pre>". Both become "<pre></pre>".
#   4. Inside attribute values libxml2 also escapes ">", tab, LF and CR
#      ("&gt;", "&#9;", "&#10;", "&#13;"), and in text CR ("&#13;");
#      folianth-gen writes them as they are. ">" in an attribute value
#      becomes ">", a raw tab, LF or CR in an attribute value or a raw CR
#      in text becomes its hexadecimal reference.
#
# xsltproc adds no white space between elements (its output is not
# indented), so none is removed. Everything else, the order of attributes
# and the bytes of the text included, must match exactly.
#
# One difference is known and left standing, since the peer loses the text:
# libxslt strips white-space-only text also under xml:space="preserve", which
# folianth-gen keeps. The generated benchmark inputs hold no such text.
#
#   perf/peer/compare.sh DIR_OURS DIR_PEER
#
# Exit status 0 when every file matches, 1 otherwise (the differences are
# shown, the markup broken after each tag and the text in UTF-8), 2 on a
# usage error.
set -euo pipefail

if [ $# -ne 2 ] || [ ! -d "$1" ] || [ ! -d "$2" ]; then
  echo "usage: compare.sh DIR_OURS DIR_PEER" >&2
  exit 2
fi
ours=$1
peer=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Normalises every page named in the list on standard input on both sides
# and prints the names whose normalised bytes differ; the first five pairs
# are kept as WORK/N.ours and WORK/N.peer. The patterns only look at ASCII
# bytes that can never be the second byte of a two-byte code page 932
# character (< > / = " & and white space), so they work on the encoded
# bytes directly.
cat > "$work/compare.pl" <<'PERL'
use strict;
use warnings;

my ($ours, $peer, $work) = @ARGV;
my %void = map { $_ => 1 }
  qw(area base br col embed hr img input keygen link meta param source track wbr);

sub hex_ref { return sprintf('&#x%X;', $_[0]); }

sub attribute_value {
  my ($value) = @_;
  $value =~ s/&gt;/>/g;
  $value =~ s/([\t\n\r])/hex_ref(ord $1)/ge;
  return $value;
}

sub normalised {
  my ($path) = @_;
  open(my $in, '<:raw', $path) or die "$path: $!\n";
  local $/;
  my $page = <$in>;
  $page = '' unless defined $page;
  $page =~ s/\r?\n\z//;
  $page =~ s/&#([0-9]+);/hex_ref($1)/ge;
  $page =~ s/&#[xX]([0-9A-Fa-f]+);/hex_ref(hex $1)/ge;
  $page =~ s/\r/&#xD;/g;
  $page =~ s{<([^\s/>"=<!?]+)((?:\s+[^\s/>"=<]+\s*=\s*"[^"]*")*)\s*(/?)>}{
    my ($name, $attributes, $empty) = ($1, $2, $3);
    $attributes =~ s/"([^"]*)"/'"' . attribute_value($1) . '"'/ge;
    ($empty && !$void{lc $name}) ? "<$name$attributes></$name>"
                                 : "<$name$attributes" . ($empty ? '/>' : '>');
  }ge;
  return $page;
}

my $kept = 0;
while (my $name = <STDIN>) {
  chomp $name;
  next unless -f "$peer/$name";
  my ($a, $b) = (normalised("$ours/$name"), normalised("$peer/$name"));
  print "=$name\n";
  next if $a eq $b;
  print "!$name\n";
  next if $kept >= 5;
  $kept++;
  for (["ours", $a], ["peer", $b]) {
    open(my $out, '>:raw', "$work/$kept.$_->[0]") or die "$!\n";
    print $out $_->[1];
  }
}
PERL

# The record of the last run that folianth-gen keeps beside the manual is
# no page.
list() { (cd "$1" && find . -type f ! -name .folianth-run | sed 's|^\./||' | LC_ALL=C sort); }
list "$ours" > "$work/ours.list"
list "$peer" > "$work/peer.list"

status=0
if ! cmp -s "$work/ours.list" "$work/peer.list"; then
  echo "The file names differ (< ours, > peer):"
  diff "$work/ours.list" "$work/peer.list" | grep '^[<>]' | head -20 || true
  status=1
fi

perl "$work/compare.pl" "$ours" "$peer" "$work" < "$work/ours.list" > "$work/result"
compared=$(grep -c '^=' "$work/result" || true)
differing=$(grep -c '^!' "$work/result" || true)

# One tag a line, the text in UTF-8.
readable() { sed 's/>/>\n/g' "$1" | iconv -f CP932 -t UTF-8 -c; }
n=0
while IFS= read -r name; do
  n=$((n + 1))
  echo "== $name differs (< ours, > peer):"
  diff <(readable "$work/$n.ours") <(readable "$work/$n.peer") | head -20 || true
done < <(sed -n 's/^!//p' "$work/result" | head -5)
[ "$differing" -eq 0 ] || status=1

echo "$compared files compared, $differing differ"
exit "$status"
