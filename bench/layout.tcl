# bench/layout.tcl N MODE: packs N frames into one frame and resizes the toplevel 100 times.
# MODE "height": only the height changes, so the packer recomputes the layout but no slave
# moves; MODE "width": every slave is packed -fill x, so each relayout resizes all N native
# windows; MODE "pass": no resize at all, an unchanged re-configure of one slave schedules one
# packer pass at idle, which computes the whole layout and finds nothing to move (the packer's
# own cost). Prints "N MODE usPerRelayout".
# MODE "widen": N labels gridded 40 to a row, centred in a fixed window; one label's text is
# made wider (every slave moves) and narrower again, 10 times, against the same label given
# a text of the same width (the grid's pass with nothing to move) in the same run. Prints
# "N widen msPerWiden msPerSameWidth ratio configureEventsPerChange msPerNarrow ratio
# msFloor", msFloor being the time of as many quiet moves of a bare native window.
lassign $argv n mode
package require Gv
if {$mode eq "widen"} {
    wm geometry . 1000x700+0+0
    for {set i 0} {$i < $n} {incr i} {
        label .l$i -text "L$i"
        grid .l$i -row [expr {$i / 40}] -column [expr {$i % 40}]
    }
    update
    set w .l[expr {$n / 2}]
    set ::moves 0
    bind Label <Configure> {incr ::moves}
    # Each text is set and shown by one update; returns the mean ms of the first, third, ...
    # steps and that of the second, fourth, ... steps.
    proc relayout {texts} {
        upvar #0 w w
        set sum {0 0}
        set k 0
        foreach text $texts {
            set t [clock microseconds]
            $w configure -text $text
            update
            lset sum [expr {$k % 2}] [expr {[lindex $sum [expr {$k % 2}]] + [clock microseconds] - $t}]
            incr k
        }
        set half [expr {[llength $texts] / 2 * 1000.0}]
        list [expr {[lindex $sum 0] / $half}] [expr {[lindex $sum 1] / $half}]
    }
    set same [tcl::mathfunc::max {*}[relayout [lrepeat 20 [$w cget -text]]]]
    set ::moves 0
    lassign [relayout [lrepeat 10 "a much wider label text" [$w cget -text]]] widen narrow
    # The window system's own share: the same number of quiet native moves of a bare window
    # (no redraw, no copy; the test extension's loop), in this process.
    load [file join [lindex $::env(TCLLIBPATH) 0] gvtest.dll] Gvtest
    set moves [expr {$::moves / 20}]
    set floor [expr {[gvtest::moveloop $w 500 bare] * $moves / 1000.0}]
    puts [format "%d widen %.1f %.1f %.1f %d %.1f %.1f %.1f" $n $widen $same [expr {$widen / $same}] \
        $moves $narrow [expr {$narrow / $same}] $floor]
    exit 0
}
frame .f
for {set i 0} {$i < $n} {incr i} {
    frame .f.s$i -width 20 -height 1
}
set fill [expr {$mode eq "width" ? "x" : "none"}]
pack {*}[winfo children .f] -side top -fill $fill
pack .f -fill both -expand 1
pack propagate . 0
wm geometry . 300x400+0+0
update
set t [clock microseconds]
for {set k 0} {$k < 100} {incr k} {
    if {$mode eq "pass"} {
        pack configure .f.s0 -side top
        update idletasks
        continue
    }
    if {$mode eq "width"} {
        wm geometry . [expr {300 + ($k % 2) * 50}]x400
    } else {
        wm geometry . 300x[expr {400 + ($k % 2) * 50}]
    }
    update
}
set us [expr {([clock microseconds] - $t) / 100.0}]
puts [format "%d %s %.1f" $n $mode $us]
exit 0
