# canvas.tcl --
#
#	The canvas demo: a small plot in a scrolled canvas with every item type (rectangles,
#	ovals, arcs, smoothed and dashed lines with arrowheads, polygons, text, a bitmap, an
#	image and an embedded button). Items can be dragged with button 1; the item under the
#	pointer is highlighted. scripts/demo shows it beside the gallery; it also runs alone with
#	scripts/gvsh demo/canvas.tcl.

package require Gv

namespace eval canvasdemo {}

proc canvasdemo::build {} {
    set w .canvasdemo
    toplevel $w
    wm title $w "Gv canvas"
    wm geometry $w 460x380+480+40
    canvas $w.c -width 420 -height 320 -bg white -scrollregion {0 0 800 600} \
        -xscrollcommand [list $w.h set] -yscrollcommand [list $w.v set] -xscrollincrement 10
    scrollbar $w.v -orient vertical -command [list $w.c yview]
    scrollbar $w.h -orient horizontal -command [list $w.c xview]
    grid $w.c -row 0 -column 0 -sticky news
    grid $w.v -row 0 -column 1 -sticky ns
    grid $w.h -row 1 -column 0 -sticky ew
    grid rowconfigure $w 0 -weight 1
    grid columnconfigure $w 0 -weight 1
    set c $w.c

    # Axes with arrowheads, a dashed grid and tick labels.
    $c create line 40 280 400 280 -arrow last -width 2 -tags {axis plot}
    $c create line 40 280 40 30 -arrow last -width 2 -tags {axis plot}
    for {set i 1} {$i <= 6} {incr i} {
        set x [expr {40 + $i * 55}]
        $c create line $x 280 $x 40 -fill #c0c0c0 -dash {4 4} -tags plot
        $c create text $x 292 -text $i -font {Arial 8} -tags plot
    }
    $c create text 220 18 -text "Gv canvas: every item type" -font {Arial 12 bold}

    # A smoothed curve through the data and the points themselves.
    set points {40 250 95 200 150 215 205 120 260 150 315 80 370 100}
    $c create line {*}$points -smooth 1 -width 3 -fill #2060c0 -tags {curve plot}
    foreach {x y} $points {
        $c create oval [expr {$x - 4}] [expr {$y - 4}] [expr {$x + 4}] [expr {$y + 4}] \
            -fill #ffd040 -outline #806000 -activefill #ff4040 -tags {point drag plot}
    }

    # Bars, then the plot squeezed into the left half.
    foreach {x h colour} {70 60 #80c080 125 100 #60a060 180 40 #408040} {
        $c create rectangle $x [expr {280 - $h}] [expr {$x + 30}] 280 -fill $colour \
            -outline #204020 -activeoutline red -activewidth 3 -tags {bar drag plot}
    }
    $c scale plot 40 280 0.55 1

    # Shapes on the right: a pie slice, a chord, an open arc, a polygon, a smoothed polygon, a
    # bitmap, an image and a button; more further right and below (scroll).
    $c create arc 250 40 320 110 -start 30 -extent 300 -fill #f0a0a0 -outline #a02020 \
        -tags drag
    $c create arc 330 40 400 110 -start 200 -extent 140 -style chord -fill #a0a0f0 -tags drag
    $c create arc 250 120 320 190 -start 0 -extent 270 -style arc -width 4 -outline #208080 \
        -tags drag
    $c create polygon 340 130 390 120 410 170 370 190 335 170 -fill #e0e080 -outline #808000 \
        -width 2 -tags drag
    $c create polygon 260 210 300 200 320 250 280 270 250 250 -smooth 1 -fill #c0e0c0 \
        -outline #406040 -tags drag
    $c create line 330 210 400 240 -arrow both -width 2 -fill #a040a0 -dash . -tags drag
    $c create bitmap 350 265 -bitmap questhead -foreground #4040a0 -tags drag
    $c create oval 450 40 570 160 -fill #f0f0a0 -stipple gray50 -outline #808000 -tags drag
    image create photo canvasdemo::img -width 48 -height 32
    canvasdemo::img put #40a0ff -to 0 0 48 16
    canvasdemo::img put #ffa040 -to 0 16 48 32
    $c create image 395 265 -image canvasdemo::img -tags drag
    button $c.b -text "Reset view" -command [list $c xview moveto 0]
    $c create window 330 305 -window $c.b
    $c create text 600 300 -text "Drag the shapes; scroll back with the button." \
        -font {Arial 10} -fill #606060

    # Dragging.
    $c bind drag <Button-1> {set canvasdemo::last [list %x %y]}
    $c bind drag <B1-Motion> {
        lassign $canvasdemo::last x y
        %W move current [expr {%x - $x}] [expr {%y - $y}]
        set canvasdemo::last [list %x %y]
    }
    return $w
}

canvasdemo::build
if {![info exists env(GV_DEMO_READY)] && [info script] eq $argv0} {
    wm withdraw .
}
