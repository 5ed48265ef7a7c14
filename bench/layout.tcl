# bench/layout.tcl N MODE: packs N frames into one frame and resizes the toplevel 100 times.
# MODE "height": only the height changes, so the packer recomputes the layout but no slave
# moves; MODE "width": every slave is packed -fill x, so each relayout resizes all N native
# windows; MODE "pass": no resize at all, an unchanged re-configure of one slave schedules one
# packer pass at idle, which computes the whole layout and finds nothing to move (the packer's
# own cost). Prints "N MODE usPerRelayout".
lassign $argv n mode
package require Gv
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
