# bench/textdisp.tcl SIZE_MB: the text widget's redisplay on a text of SIZE_MB megabytes in
# 80-character lines, viewed in the middle. Prints one line of figures:
#   SIZE keyUs keyFullUs keyRatio scrollUs scrollFullUs scrollRatio configUs
# key: one keystroke (a character typed into a line in the middle of the window, then taken
# out again) with its redisplay; scroll: "yview scroll 1 units" with its redisplay. Each
# "Full" figure is the same step followed by a redisplay of the whole window (every visible
# line laid out and drawn again, as a relayout does), measured in the same run; the ratio
# shows what the incremental redisplay saves. The whole-window redisplay is asked for with a
# "configure" that changes nothing; its own cost without a redisplay (configUs) is measured
# in the same run and taken off. Each figure is the median of many steps.
lassign $argv mb
package require Gv
set line "[string repeat abcdefghij 7]123456789\n"
set n [expr {$mb * 1024 * 1024 / 80}]
text .t -width 80 -height 30 -wrap char
pack .t
.t insert end [string repeat $line $n]
update
.t yview [expr {$n / 2}]
update

# Runs the two scripts by turns in blocks of 25 runs, count runs each (so that both see the
# same load of the machine; the first run of each block, which pays for what the other
# script left behind, is not counted), and returns the median time of each, in microseconds.
proc medians {count script1 script2} {
    set t1 {}
    set t2 {}
    for {set i 0} {$i < $count} {incr i 25} {
        foreach script [list $script1 $script2] var {t1 t2} {
            for {set j 0} {$j < 25} {incr j} {
                set t [clock microseconds]
                uplevel #0 $script
                if {$j > 0} {
                    lappend $var [expr {[clock microseconds] - $t}]
                }
            }
        }
    }
    set m [expr {[llength $t1] / 2}]
    list [lindex [lsort -integer $t1] $m] [lindex [lsort -integer $t2] $m]
}

set top [.t index @0,0]
set where [expr {int($top) + 12}].40
# a configure that changes nothing, without its redisplay (the one it asks for is dropped by
# the next configure's relayout and run once at the end)
lassign [medians 300 {.t configure -wrap char} {.t configure -wrap char}] config
update
lassign [medians 300 {
    .t insert $where x
    update idletasks
    .t delete $where
    update idletasks
} {
    .t insert $where x
    .t configure -wrap char
    update idletasks
    .t delete $where
    .t configure -wrap char
    update idletasks
}] key keyFull
set keyFull [expr {$keyFull - 2 * $config}]
lassign [medians 300 {
    .t yview scroll 1 units
    update idletasks
} {
    .t yview scroll 1 units
    .t configure -wrap char
    update idletasks
}] scroll scrollFull
set scrollFull [expr {$scrollFull - $config}]
# one keystroke is half of the insert-and-delete pair
puts [format "%d %.1f %.1f %.2f %.1f %.1f %.2f %.1f" $mb [expr {$key / 2.0}] \
    [expr {$keyFull / 2.0}] [expr {double($keyFull) / $key}] $scroll $scrollFull \
    [expr {double($scrollFull) / $scroll}] $config]
exit 0
