# bench/images.tcl: the toolkit half of bench/images. Prints one line per figure, each with
# its baseline from the same run (best of several runs each).
package require Gv
wm geometry . +0+0

# Best time in microseconds of script over n runs.
proc best {n script} {
    set b 1e12
    for {set i 0} {$i < $n} {incr i} {
        set t [clock microseconds]
        uplevel 1 $script
        set d [expr {[clock microseconds] - $t}]
        if {$d < $b} {
            set b $d
        }
    }
    return $b
}

# Photo put of a 4096 x 4096 opaque block against blanking the same buffer.
image create photo src
src put {{#102030 #405060} {#708090 #a0b0c0}} -to 0 0 4096 4096
image create photo dst
dst copy src
set put [best 5 {dst copy src}]
set blank [best 5 {dst blank}]
puts [format "photo put 4096x4096: %.1f ms (%.0f Mpx/s), blank of the same buffer %.1f ms, ratio %.2f" \
    [expr {$put / 1000.0}] [expr {4096 * 4096 / double($put)}] [expr {$blank / 1000.0}] \
    [expr {double($put) / $blank}]]
image delete src dst

# Dithering a 1024 x 1024 photo to an 8-bit palette against the undithered copy.
image create photo big
set rows {}
for {set y 0} {$y < 64} {incr y} {
    set row {}
    for {set x 0} {$x < 64} {incr x} {
        lappend row [format #%02x%02x%02x [expr {$x * 4}] [expr {$y * 4}] [expr {($x * $y) & 255}]]
    }
    lappend rows $row
}
big put $rows -to 0 0 1024 1024
label .l -image big -borderwidth 0 -highlightthickness 0
pack .l
update
# A palette or gamma change dithers the whole photo again into the label's instance: 6/6/6
# and 6/6/5 alternate for the dithered figure; on the full-colour default palette two gammas
# alternate for the undithered copy. Colour tables stay cached between the runs.
set flip 0
proc again {a b} {
    global flip
    big configure {*}[expr {[incr flip] % 2 ? $a : $b}]
}
again {-palette 6/6/6} {-palette 6/6/5}
again {-palette 6/6/6} {-palette 6/6/5}
set dither [best 6 {again {-palette 6/6/6} {-palette 6/6/5}}]
big configure -palette {}
again {-gamma 1.0} {-gamma 1.001}
again {-gamma 1.0} {-gamma 1.001}
set direct [best 6 {again {-gamma 1.0} {-gamma 1.001}}]
puts [format "dither 1024x1024 to 6/6/6 (8-bit palette): %.1f ms (%.1f Mpx/s), undithered copy %.1f ms (%.1f Mpx/s), ratio %.2f" \
    [expr {$dither / 1000.0}] [expr {1024 * 1024 / double($dither)}] [expr {$direct / 1000.0}] \
    [expr {1024 * 1024 / double($direct)}] [expr {double($dither) / $direct}]]
big configure -palette {}
update

# Redisplay of the 1024 x 1024 photo in a label against a 1 x 1 photo in the same label.
proc redraw {} {
    .l configure -relief flat
    update idletasks
    .l configure -relief sunken
    update idletasks
}
set large [best 10 redraw]
image create photo tiny
tiny put red
.l configure -image tiny
update
set small [best 10 redraw]
puts [format "label redisplay with a 1024x1024 photo: %.2f ms, with a 1x1 photo %.2f ms, ratio %.1f" \
    [expr {$large / 2000.0}] [expr {$small / 2000.0}] [expr {double($large) / $small}]]
exit 0
