# gvsvg.tcl --
#
#	SVG 1.1 export of a canvas: gvsvg::export canvas ?-file name? ?-x x? ?-y y? ?-width w?
#	?-height h?. The items are read through the canvas's own subcommands (find, type, coords,
#	itemcget, bbox, gettags) and written in display order, each as an element whose id is
#	"item" and the item's id and whose class holds the item's tags, so that the drawing can be
#	styled and scripted. Without -file the SVG text is the result; with it the text is written
#	to the file (UTF-8) and the result is empty.

package require Gv
package provide gvsvg 1.0

namespace eval ::gvsvg {
    namespace export export

    # The built-in gray stipples as one period of their bits: width, height, rows of 0/1.
    variable grayStipples {
        gray12 {4 4 {0000 0100 0000 0001}}
        gray25 {4 2 {0001 0100}}
        gray50 {2 2 {10 01}}
        gray75 {4 2 {1110 1011}}
    }
}

# gvsvg::export canvas ?option value ...? --
#	Writes the canvas's items in an area (by default the part the window shows) as SVG.
proc ::gvsvg::export {canvas args} {
    if {![winfo exists $canvas] || [winfo class $canvas] ne "Canvas"} {
        return -code error "\"$canvas\" is not a canvas"
    }
    if {[llength $args] % 2} {
        return -code error "value for \"[lindex $args end]\" missing"
    }
    set file {}
    set x [expr {round([$canvas canvasx 0])}]
    set y [expr {round([$canvas canvasy 0])}]
    set width [winfo width $canvas]
    set height [winfo height $canvas]
    foreach {option value} $args {
        switch -- $option {
            -file { set file $value }
            -x - -y - -width - -height {
                set [string range $option 1 end] [winfo pixels $canvas $value]
            }
            default {
                return -code error "bad option \"$option\": must be -file, -height, -width,\
                    -x, or -y"
            }
        }
    }
    if {$width <= 0 || $height <= 0} {
        return -code error "the area to export is empty"
    }
    set out [list {<?xml version="1.0" encoding="UTF-8" standalone="no"?>}]
    lappend out "<svg xmlns=\"http://www.w3.org/2000/svg\"\
        xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" width=\"$width\"\
        height=\"$height\" viewBox=\"$x $y $width $height\">"
    variable defs {}
    variable defIds
    array unset defIds
    set body {}
    set bg [Color $canvas [$canvas cget -background]]
    lappend body "<rect class=\"background\" x=\"$x\" y=\"$y\" width=\"$width\"\
        height=\"$height\" fill=\"$bg\"/>"
    set x2 [expr {$x + $width}]
    set y2 [expr {$y + $height}]
    set canvasHidden [expr {[$canvas cget -state] eq "hidden"}]
    foreach id [$canvas find overlapping $x $y $x2 $y2] {
        # Item types of extensions have no SVG form here.
        set type [$canvas type $id]
        if {[namespace which Item_$type] eq ""} {
            continue
        }
        set state [$canvas itemcget $id -state]
        if {$state eq "hidden" || ($state eq "" && $canvasHidden)} {
            continue
        }
        set attrs [ItemAttrs $canvas $id]
        set look {}
        if {$state eq "disabled" || ($state eq "" && [$canvas cget -state] eq "disabled")} {
            set look disabled
        } elseif {"current" in [$canvas gettags $id]} {
            set look active
        }
        set element [Item_$type $canvas $id $attrs $look]
        if {$element ne ""} {
            lappend body $element
        }
    }
    if {[llength $defs]} {
        lappend out "<defs>" {*}$defs "</defs>"
    }
    lappend out {*}$body "</svg>"
    set text [join $out \n]\n
    if {$file ne ""} {
        set f [open $file w]
        fconfigure $f -encoding utf-8 -translation lf
        puts -nonewline $f $text
        close $f
        return
    }
    return $text
}

# Escapes text for an attribute value or character data.
proc ::gvsvg::Esc {text} {
    string map {& &amp; < &lt; > &gt; \" &quot; ' &apos;} $text
}

# The id and class attributes of an item: the tags as classes ("current" left out), white
# space inside a tag replaced by underscores.
proc ::gvsvg::ItemAttrs {canvas id} {
    set classes {}
    foreach tag [$canvas gettags $id] {
        if {$tag ne "current"} {
            lappend classes [regsub -all {\s} $tag _]
        }
    }
    set attrs "id=\"item$id\""
    if {[llength $classes]} {
        append attrs " class=\"[Esc [join $classes]]\""
    }
    return $attrs
}

# A colour as #rrggbb, or "none" for the empty colour.
proc ::gvsvg::Color {canvas color} {
    if {$color eq ""} {
        return none
    }
    lassign [winfo rgb $canvas $color] r g b
    format #%02x%02x%02x [expr {$r >> 8}] [expr {$g >> 8}] [expr {$b >> 8}]
}

# A number without a needless fraction.
proc ::gvsvg::N {v} {
    if {$v == round($v)} {
        return [expr {round($v)}]
    }
    return [format %.6g $v]
}

# The option value for the item's look ("", active or disabled): the active or disabled
# option when the look asks for it and it is set.
proc ::gvsvg::Opt {canvas id option look} {
    if {$look ne "" &&
        ![catch {$canvas itemcget $id -$look[string range $option 1 end]} d]} {
        if {$d ne "" && $d ne "0.0" && $d ne "0"} {
            return $d
        }
    }
    $canvas itemcget $id $option
}

# The paint of a fill or stroke: a colour, or a pattern for a stipple.
proc ::gvsvg::Paint {canvas color stipple} {
    set c [Color $canvas $color]
    if {$c eq "none" || $stipple eq ""} {
        return $c
    }
    return "url(#[Pattern $canvas $c $stipple])"
}

# Defines (once) a pattern painting a stipple's set bits in a colour; returns its id. Gray
# stipples and XBM files are exact; other bitmaps paint every other pixel.
proc ::gvsvg::Pattern {canvas color stipple} {
    variable defs
    variable defIds
    variable grayStipples
    set key $color,$stipple
    if {[info exists defIds($key)]} {
        return $defIds($key)
    }
    set pid stipple[array size defIds]
    set defIds($key) $pid
    if {[dict exists $grayStipples $stipple]} {
        lassign [dict get $grayStipples $stipple] w h rows
    } elseif {[string match @* $stipple] && ![catch {ReadXbm [string range $stipple 1 end]} r]} {
        lassign $r w h rows
    } else {
        lassign [dict get $grayStipples gray50] w h rows
    }
    set d {}
    for {set j 0} {$j < $h} {incr j} {
        set row [lindex $rows $j]
        for {set i 0} {$i < $w} {incr i} {
            if {[string index $row $i] eq "1"} {
                append d "M$i ${j}h1v1h-1z"
            }
        }
    }
    lappend defs "<pattern id=\"$pid\" patternUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\"\
        width=\"$w\" height=\"$h\"><path d=\"$d\" fill=\"$color\"/></pattern>"
    return $pid
}

# Reads an XBM file: width, height and the rows as strings of 0 and 1.
proc ::gvsvg::ReadXbm {name} {
    set f [open $name]
    set text [read $f]
    close $f
    if {![regexp {#define\s+\S*width\s+(\d+)} $text -> w] ||
        ![regexp {#define\s+\S*height\s+(\d+)} $text -> h] ||
        ![regexp {\{([^\}]*)\}} $text -> data]} {
        error "not a bitmap file"
    }
    set bytes [regexp -all -inline {0[xX][0-9a-fA-F]+} $data]
    set perRow [expr {($w + 7) / 8}]
    set rows {}
    for {set j 0} {$j < $h} {incr j} {
        set row {}
        for {set i 0} {$i < $w} {incr i} {
            set byte [lindex $bytes [expr {$j * $perRow + $i / 8}]]
            if {$byte eq ""} {
                set byte 0
            }
            append row [expr {($byte >> ($i % 8)) & 1}]
        }
        lappend rows $row
    }
    list $w $h $rows
}

# The stroke attributes of an outline: colour or pattern, width, dashes.
proc ::gvsvg::Stroke {canvas id disabled {colorOption -outline} {stippleOption -outlinestipple}} {
    set color [Opt $canvas $id $colorOption $disabled]
    if {$color eq ""} {
        return {stroke="none"}
    }
    set width [Opt $canvas $id -width $disabled]
    if {$disabled eq "active"} {
        # The active width counts only when larger.
        set width [expr {max($width, [$canvas itemcget $id -width])}]
    }
    if {$width < 1.0} {
        set width 1.0
    }
    set a "stroke=\"[Paint $canvas $color [Opt $canvas $id $stippleOption $disabled]]\""
    append a " stroke-width=\"[N $width]\""
    set dash [Opt $canvas $id -dash $disabled]
    if {$dash ne ""} {
        set lengths [DashLengths $dash $width]
        if {[llength $lengths]} {
            append a " stroke-dasharray=\"[join $lengths ,]\""
            set offset [$canvas itemcget $id -dashoffset]
            if {$offset != 0} {
                append a " stroke-dashoffset=\"$offset\""
            }
        }
    }
    return $a
}

# A dash option as lengths: a list of numbers, or a pattern of . , - _ and spaces scaled by
# the line width as the canvas draws it.
proc ::gvsvg::DashLengths {dash width} {
    if {[string is list $dash] && [llength $dash] && [string is integer -strict [lindex $dash 0]]} {
        return $dash
    }
    set w [expr {max(1, int($width + 0.5))}]
    set r {}
    foreach ch [split $dash {}] {
        switch -- $ch {
            " " {
                if {[llength $r]} {
                    lset r end [expr {[lindex $r end] + $w + 1}]
                }
                continue
            }
            _ { set size 8 }
            - { set size 6 }
            , { set size 4 }
            . { set size 2 }
            default { return {} }
        }
        lappend r [expr {$size * $w}] [expr {4 * $w}]
    }
    return $r
}

# Path data through points (x0 y0 x1 y1 ...): straight segments, or with smoothing the same
# parabolic splines as the canvas, written as cubic curves.
proc ::gvsvg::PathData {coords smooth closed} {
    set n [expr {[llength $coords] / 2}]
    if {!$smooth || $n < 3} {
        set d "M[N [lindex $coords 0]] [N [lindex $coords 1]]"
        foreach {x y} [lrange $coords 2 end] {
            append d " L[N $x] [N $y]"
        }
        if {$closed} {
            append d " Z"
        }
        return $d
    }
    set pts {}
    foreach {x y} $coords {
        lappend pts [list $x $y]
    }
    set isClosed [expr {[lindex $pts 0] eq [lindex $pts end]}]
    if {$isClosed} {
        lassign [lindex $pts end-1] px py
        lassign [lindex $pts 0] ax ay
        lassign [lindex $pts 1] bx by
        set lx [expr {0.5 * $ax + 0.5 * $bx}]
        set ly [expr {0.5 * $ay + 0.5 * $by}]
        set d "M[N [expr {0.5 * $px + 0.5 * $ax}]] [N [expr {0.5 * $py + 0.5 * $ay}]]"
        append d " C[N [expr {0.167 * $px + 0.833 * $ax}]] [N [expr {0.167 * $py + 0.833 * $ay}]]\
            [N [expr {0.833 * $ax + 0.167 * $bx}]] [N [expr {0.833 * $ay + 0.167 * $by}]]\
            [N $lx] [N $ly]"
    } else {
        lassign [lindex $pts 0] lx ly
        set d "M[N $lx] [N $ly]"
    }
    for {set i 1} {$i <= $n - 2} {incr i} {
        lassign [lindex $pts $i] qx qy
        lassign [lindex $pts [expr {$i + 1}]] rx ry
        if {$i == $n - 2 && !$isClosed} {
            set ex $rx
            set ey $ry
        } else {
            set ex [expr {0.5 * $qx + 0.5 * $rx}]
            set ey [expr {0.5 * $qy + 0.5 * $ry}]
        }
        append d " C[N [expr {0.333 * $lx + 0.667 * $qx}]] [N [expr {0.333 * $ly + 0.667 * $qy}]]\
            [N [expr {0.333 * $ex + 0.667 * $qx}]] [N [expr {0.333 * $ey + 0.667 * $qy}]]\
            [N $ex] [N $ey]"
        set lx $ex
        set ly $ey
    }
    if {$closed} {
        append d " Z"
    }
    return $d
}

proc ::gvsvg::Item_rectangle {canvas id attrs disabled} {
    lassign [$canvas coords $id] x1 y1 x2 y2
    set fill [Paint $canvas [Opt $canvas $id -fill $disabled] [Opt $canvas $id -stipple $disabled]]
    return "<rect $attrs x=\"[N $x1]\" y=\"[N $y1]\" width=\"[N [expr {$x2 - $x1}]]\"\
        height=\"[N [expr {$y2 - $y1}]]\" fill=\"$fill\" [Stroke $canvas $id $disabled]/>"
}

proc ::gvsvg::Item_oval {canvas id attrs disabled} {
    lassign [$canvas coords $id] x1 y1 x2 y2
    set fill [Paint $canvas [Opt $canvas $id -fill $disabled] [Opt $canvas $id -stipple $disabled]]
    return "<ellipse $attrs cx=\"[N [expr {($x1 + $x2) / 2.0}]]\"\
        cy=\"[N [expr {($y1 + $y2) / 2.0}]]\" rx=\"[N [expr {($x2 - $x1) / 2.0}]]\"\
        ry=\"[N [expr {($y2 - $y1) / 2.0}]]\" fill=\"$fill\" [Stroke $canvas $id $disabled]/>"
}

proc ::gvsvg::Item_polygon {canvas id attrs disabled} {
    set coords [$canvas coords $id]
    if {[llength $coords] < 4} {
        return
    }
    if {[lrange $coords 0 1] ne [lrange $coords end-1 end]} {
        lappend coords {*}[lrange $coords 0 1]
    }
    set smooth [expr {[$canvas itemcget $id -smooth] ni {0 false no off {}}}]
    set fill [Paint $canvas [Opt $canvas $id -fill $disabled] [Opt $canvas $id -stipple $disabled]]
    set join [$canvas itemcget $id -joinstyle]
    return "<path $attrs d=\"[PathData $coords $smooth 1]\" fill=\"$fill\" fill-rule=\"evenodd\"\
        [Stroke $canvas $id $disabled] stroke-linejoin=\"$join\"/>"
}

# Computes an arrowhead as the canvas does: returns the polygon's points and the neck.
proc ::gvsvg::Arrowhead {shape width tip from} {
    lassign $shape a b c
    set a [expr {$a + 0.001}]
    set b [expr {$b + 0.001}]
    set c [expr {$c + $width / 2.0 + 0.001}]
    set frac [expr {($width / 2.0) / $c}]
    set backup [expr {$frac * $b + $a * (1.0 - $frac) / 2.0}]
    lassign $tip tx ty
    lassign $from fx fy
    set len [expr {hypot($tx - $fx, $ty - $fy)}]
    set sin 0.0
    set cos 0.0
    if {$len != 0} {
        set sin [expr {($ty - $fy) / $len}]
        set cos [expr {($tx - $fx) / $len}]
    }
    set vx [expr {$tx - $a * $cos}]
    set vy [expr {$ty - $a * $sin}]
    set p2x [expr {$tx - $b * $cos + $c * $sin}]
    set p2y [expr {$ty - $b * $sin - $c * $cos}]
    set p8x [expr {$p2x - 2 * $c * $sin}]
    set p8y [expr {$p2y + 2 * $c * $cos}]
    set poly [list $tx $ty $p2x $p2y \
        [expr {$p2x * $frac + $vx * (1 - $frac)}] [expr {$p2y * $frac + $vy * (1 - $frac)}] \
        [expr {$p8x * $frac + $vx * (1 - $frac)}] [expr {$p8y * $frac + $vy * (1 - $frac)}] \
        $p8x $p8y]
    list $poly [list [expr {$tx - $backup * $cos}] [expr {$ty - $backup * $sin}]]
}

proc ::gvsvg::Item_line {canvas id attrs disabled} {
    set coords [$canvas coords $id]
    set color [Opt $canvas $id -fill $disabled]
    if {$color eq "" || [llength $coords] < 2} {
        return
    }
    set width [Opt $canvas $id -width $disabled]
    set stroke [Stroke $canvas $id $disabled -fill -stipple]
    set paint [Paint $canvas $color [Opt $canvas $id -stipple $disabled]]
    if {[llength $coords] == 2} {
        lassign $coords x y
        return "<circle $attrs cx=\"[N $x]\" cy=\"[N $y]\" r=\"[N [expr {$width / 2.0}]]\"\
            fill=\"$paint\"/>"
    }
    set arrow [$canvas itemcget $id -arrow]
    set shape [$canvas itemcget $id -arrowshape]
    set heads {}
    set n [llength $coords]
    if {$arrow in {first both}} {
        lassign [Arrowhead $shape $width [lrange $coords 0 1] [lrange $coords 2 3]] poly neck
        lappend heads $poly
        lset coords 0 [lindex $neck 0]
        lset coords 1 [lindex $neck 1]
    }
    if {$arrow in {last both}} {
        lassign [Arrowhead $shape $width [lrange $coords end-1 end] \
            [lrange $coords end-3 end-2]] poly neck
        lappend heads $poly
        lset coords end-1 [lindex $neck 0]
        lset coords end [lindex $neck 1]
    }
    set smooth [expr {[$canvas itemcget $id -smooth] ni {0 false no off {}}}]
    set cap [string map {projecting square} [$canvas itemcget $id -capstyle]]
    set join [$canvas itemcget $id -joinstyle]
    set path "<path d=\"[PathData $coords $smooth 0]\" fill=\"none\" $stroke\
        stroke-linecap=\"$cap\" stroke-linejoin=\"$join\"/>"
    if {![llength $heads]} {
        return [string map [list "<path " "<path $attrs "] $path]
    }
    set g "<g $attrs>$path"
    foreach poly $heads {
        set pts {}
        foreach {x y} $poly {
            lappend pts "[N $x],[N $y]"
        }
        append g "<polygon points=\"[join $pts]\" fill=\"$paint\"/>"
    }
    append g "</g>"
}

proc ::gvsvg::Item_arc {canvas id attrs disabled} {
    lassign [$canvas coords $id] x1 y1 x2 y2
    set cx [expr {($x1 + $x2) / 2.0}]
    set cy [expr {($y1 + $y2) / 2.0}]
    set rx [expr {($x2 - $x1) / 2.0}]
    set ry [expr {($y2 - $y1) / 2.0}]
    set start [$canvas itemcget $id -start]
    set extent [$canvas itemcget $id -extent]
    set style [$canvas itemcget $id -style]
    set pi [expr {acos(-1)}]
    set a1 [expr {$start * $pi / 180}]
    set a2 [expr {($start + $extent) * $pi / 180}]
    set p1 "[N [expr {$cx + $rx * cos($a1)}]] [N [expr {$cy - $ry * sin($a1)}]]"
    set p2 "[N [expr {$cx + $rx * cos($a2)}]] [N [expr {$cy - $ry * sin($a2)}]]"
    set sweep [expr {$extent > 0 ? 0 : 1}]
    set large [expr {abs($extent) > 180 ? 1 : 0}]
    if {abs($extent) >= 359.999} {
        set am [expr {($start + $extent / 2.0) * $pi / 180}]
        set pm "[N [expr {$cx + $rx * cos($am)}]] [N [expr {$cy - $ry * sin($am)}]]"
        set arcs "A[N $rx] [N $ry] 0 0 $sweep $pm A[N $rx] [N $ry] 0 0 $sweep $p2"
    } else {
        set arcs "A[N $rx] [N $ry] 0 $large $sweep $p2"
    }
    switch -- $style {
        pieslice { set d "M[N $cx] [N $cy] L$p1 $arcs Z" }
        chord { set d "M$p1 $arcs Z" }
        default { set d "M$p1 $arcs" }
    }
    set fill none
    if {$style ne "arc"} {
        set fill [Paint $canvas [Opt $canvas $id -fill $disabled] \
            [Opt $canvas $id -stipple $disabled]]
    }
    return "<path $attrs d=\"$d\" fill=\"$fill\" [Stroke $canvas $id $disabled]/>"
}

proc ::gvsvg::Item_text {canvas id attrs disabled} {
    set text [$canvas itemcget $id -text]
    set color [Opt $canvas $id -fill $disabled]
    if {$text eq "" || $color eq ""} {
        return
    }
    set font [$canvas itemcget $id -font]
    lassign [$canvas coords $id] x y
    set lines [WrapText $font $text [$canvas itemcget $id -width]]
    set lineWidth 0
    foreach line $lines {
        set lineWidth [expr {max($lineWidth, [font measure $font $line])}]
    }
    set ascent [font metrics $font -ascent]
    set linespace [font metrics $font -linespace]
    set total [expr {[llength $lines] * $linespace}]
    set anchor [$canvas itemcget $id -anchor]
    set ax [expr {[string match *w $anchor] ? 0 : [string match *e $anchor] ? 2 : 1}]
    set ay [expr {[string match n* $anchor] ? 0 : [string match s* $anchor] ? 2 : 1}]
    set left [expr {$x - $ax * $lineWidth / 2.0}]
    set top [expr {$y - $ay * $total / 2.0}]
    switch -- [$canvas itemcget $id -justify] {
        right { set tx [expr {$left + $lineWidth}]; set ta end }
        center { set tx [expr {$left + $lineWidth / 2.0}]; set ta middle }
        default { set tx $left; set ta start }
    }
    array set f [font actual $font]
    set size $f(-size)
    set px [expr {$size < 0 ? -$size : $size * [winfo fpixels $canvas 1p]}]
    set a "font-family=\"[Esc $f(-family)]\" font-size=\"[N $px]\""
    if {$f(-weight) eq "bold"} {
        append a " font-weight=\"bold\""
    }
    if {$f(-slant) eq "italic"} {
        append a " font-style=\"italic\""
    }
    set deco {}
    if {$f(-underline)} {
        lappend deco underline
    }
    if {$f(-overstrike)} {
        lappend deco line-through
    }
    if {[llength $deco]} {
        append a " text-decoration=\"$deco\""
    }
    set paint [Paint $canvas $color [Opt $canvas $id -stipple $disabled]]
    set r "<text $attrs $a fill=\"$paint\" text-anchor=\"$ta\" xml:space=\"preserve\">"
    set i 0
    foreach line $lines {
        set by [expr {$top + $ascent + $i * $linespace}]
        append r "<tspan x=\"[N $tx]\" y=\"[N $by]\">[Esc $line]</tspan>"
        incr i
    }
    append r "</text>"
}

# The lines of a text item: broken at newlines, and at spaces to fit a wrap length.
proc ::gvsvg::WrapText {font text wrap} {
    set wrap [expr {$wrap eq "" ? 0 : $wrap}]
    set lines {}
    foreach para [split $text \n] {
        if {$wrap <= 0} {
            lappend lines $para
            continue
        }
        set line {}
        foreach word [split $para " "] {
            set try [expr {$line eq "" ? $word : "$line $word"}]
            if {$line ne "" && [font measure $font $try] > $wrap} {
                lappend lines $line
                set line $word
            } else {
                set line $try
            }
        }
        lappend lines $line
    }
    return $lines
}

# An image element of PNG data placed at the item's box.
proc ::gvsvg::ImageElement {attrs x y w h data} {
    return "<image $attrs x=\"$x\" y=\"$y\" width=\"$w\" height=\"$h\"\
        preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64,[string map {\n {}} $data]\"/>"
}

# The pixels of an item's box as the window shows them, as PNG data (empty when the box is
# not on the screen).
proc ::gvsvg::Captured {canvas id} {
    lassign [$canvas bbox $id] x1 y1 x2 y2
    set wx [expr {$x1 - round([$canvas canvasx 0])}]
    set wy [expr {$y1 - round([$canvas canvasy 0])}]
    if {$wx < 0 || $wy < 0 || $wx + ($x2 - $x1) > [winfo width $canvas] ||
        $wy + ($y2 - $y1) > [winfo height $canvas] || $x2 <= $x1 || $y2 <= $y1} {
        return
    }
    update idletasks
    if {[catch {image create photo -format window -data $canvas} shot]} {
        return
    }
    set part [image create photo -width [expr {$x2 - $x1}] -height [expr {$y2 - $y1}]]
    $part copy $shot -from $wx $wy [expr {$wx + $x2 - $x1}] [expr {$wy + $y2 - $y1}]
    set data [$part data -format png]
    image delete $shot $part
    return [list $x1 $y1 [expr {$x2 - $x1}] [expr {$y2 - $y1}] $data]
}

proc ::gvsvg::Item_image {canvas id attrs disabled} {
    set image [Opt $canvas $id -image $disabled]
    if {$image eq ""} {
        return
    }
    lassign [$canvas bbox $id] x1 y1 x2 y2
    if {[image type $image] eq "photo"} {
        return [ImageElement $attrs $x1 $y1 [image width $image] [image height $image] \
            [$image data -format png]]
    }
    set c [Captured $canvas $id]
    if {$c ne ""} {
        return [ImageElement $attrs {*}$c]
    }
}

proc ::gvsvg::Item_bitmap {canvas id attrs disabled} {
    set bitmap [Opt $canvas $id -bitmap $disabled]
    if {$bitmap eq ""} {
        return
    }
    variable grayStipples
    set rows {}
    if {[dict exists $grayStipples $bitmap]} {
        # A gray bitmap is 16 x 16 pixels of its period.
        lassign [dict get $grayStipples $bitmap] pw ph period
        set w 16
        set h 16
        for {set j 0} {$j < 16} {incr j} {
            lappend rows [string range [string repeat [lindex $period [expr {$j % $ph}]] 16] 0 15]
        }
    } elseif {[string match @* $bitmap] &&
              ![catch {ReadXbm [string range $bitmap 1 end]} r]} {
        lassign $r w h rows
    }
    if {![llength $rows]} {
        set c [Captured $canvas $id]
        if {$c ne ""} {
            return [ImageElement $attrs {*}$c]
        }
        return
    }
    lassign [$canvas coords $id] x y
    set anchor [$canvas itemcget $id -anchor]
    set ax [expr {[string match *w $anchor] ? 0 : [string match *e $anchor] ? 2 : 1}]
    set ay [expr {[string match n* $anchor] ? 0 : [string match s* $anchor] ? 2 : 1}]
    set x0 [expr {int($x - $ax * $w / 2)}]
    set y0 [expr {int($y - $ay * $h / 2)}]
    set r "<g $attrs transform=\"translate($x0 $y0)\">"
    set bg [Opt $canvas $id -background $disabled]
    if {$bg ne ""} {
        append r "<rect width=\"$w\" height=\"$h\" fill=\"[Color $canvas $bg]\"/>"
    }
    set fg [Opt $canvas $id -foreground $disabled]
    if {$fg ne ""} {
        set d {}
        for {set j 0} {$j < $h} {incr j} {
            set row [lindex $rows $j]
            for {set i 0} {$i < $w} {incr i} {
                if {[string index $row $i] eq "1"} {
                    append d "M$i ${j}h1v1h-1z"
                }
            }
        }
        append r "<path d=\"$d\" fill=\"[Color $canvas $fg]\"/>"
    }
    append r "</g>"
}

proc ::gvsvg::Item_window {canvas id attrs disabled} {
    set c [Captured $canvas $id]
    if {$c ne ""} {
        return [ImageElement $attrs {*}$c]
    }
}
