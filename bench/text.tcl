# bench/text.tcl SIZE_MB: the text widget on a text of SIZE_MB megabytes in 80-character lines.
# Prints one line of figures:
#   SIZE loadSec insertUs indexUs searchMBps regexpMBps tag10kMs seeMs memPerMB baseUs walkUs
#   treePerMB
# load: one "insert end" of the whole text; insert: 10,000 single characters at random places;
# index: 10,000 conversions "L.C + 5 chars lineend" (both less the baseline: the same loop
# around a widget command that does no text work, "baseUs", measured in the same run);
# search: a literal pattern that never matches, over the whole text (MB/s); regexp: the same as a regular expression; tag: 10,000
# ranges added; see: "see end" plus the redisplay; mem: growth of the process's private memory
# over the load, per megabyte of text (the private bytes, from the test extension); walk:
# 10,000 conversions "L.C + 5000 chars" (net of the baseline), a walk over some 60 lines;
# tree: the growth of the tree's own allocator (its chunks) over the load, per megabyte: the
# part of mem that is the text's records, without the rest of the process.
lassign $argv mb
package require Gv
load [file join [lindex $::env(TCLLIBPATH) 0] gvtest.dll] Gvtest
# private bytes of the process, in kilobytes
proc rss {} {
    expr {[gvtest::memory] / 1024}
}
set line "[string repeat abcdefghij 7]123456789\n"
set n [expr {$mb * 1024 * 1024 / 80}]
set data [string repeat $line $n]
text .t -width 80 -height 30
pack .t
update
set before [rss]
set poolBefore [lindex [gvtest::btree pool] 1]
set t [clock microseconds]
.t insert end $data
set load [expr {([clock microseconds] - $t) / 1e6}]
set after [rss]
set tree [expr {([lindex [gvtest::btree pool] 1] - $poolBefore) / 1048576.0 / $mb}]
unset data
update
expr {srand(42)}
# baseline: the same loop around a widget command that does no text work
set t [clock microseconds]
for {set i 0} {$i < 10000} {incr i} {
    set where [expr {int(rand() * $n) + 1}].[expr {int(rand() * 80)}]
    .t debug
}
set base [expr {([clock microseconds] - $t) / 10000.0}]
set t [clock microseconds]
for {set i 0} {$i < 10000} {incr i} {
    .t insert [expr {int(rand() * $n) + 1}].[expr {int(rand() * 80)}] x
}
set ins [expr {([clock microseconds] - $t) / 10000.0 - $base}]
set t [clock microseconds]
for {set i 0} {$i < 10000} {incr i} {
    .t index "[expr {int(rand() * $n) + 1}].[expr {int(rand() * 80)}] + 5 chars lineend"
}
set idx [expr {([clock microseconds] - $t) / 10000.0 - $base}]
set t [clock microseconds]
for {set i 0} {$i < 10000} {incr i} {
    .t index "[expr {int(rand() * $n) + 1}].[expr {int(rand() * 80)}] + 5000 chars"
}
set walk [expr {([clock microseconds] - $t) / 10000.0 - $base}]
set t [clock microseconds]
.t search -- "no such text" 1.0 end
set sec [expr {([clock microseconds] - $t) / 1e6}]
set search [expr {$sec > 0 ? $mb / $sec : 0}]
set t [clock microseconds]
.t search -regexp -- "no such text" 1.0 end
set sec [expr {([clock microseconds] - $t) / 1e6}]
set regexp [expr {$sec > 0 ? $mb / $sec : 0}]
set t [clock microseconds]
for {set i 0} {$i < 10000} {incr i} {
    set l [expr {int(rand() * $n) + 1}]
    .t tag add hl $l.10 $l.20
}
set tag [expr {([clock microseconds] - $t) / 1000.0}]
update
set t [clock microseconds]
.t see end
update
set see [expr {([clock microseconds] - $t) / 1000.0}]
set mem [expr {($after - $before) / 1024.0 / $mb}]
puts [format "%d %.3f %.2f %.2f %.1f %.1f %.1f %.2f %.2f %.2f %.2f %.2f" $mb $load $ins $idx \
    $search $regexp $tag $see $mem $base $walk $tree]
exit 0
