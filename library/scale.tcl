# scale.tcl --
#
#	Class bindings of scales. Pressing mouse button 1 on the slider drags it; pressing it in
#	the trough moves the value one step (the resolution) towards the pointer and repeats while
#	the button stays down (-repeatdelay, then every -repeatinterval ms). Mouse button 2 moves
#	the slider to the pointer and drags it. The arrow keys step the value, with Control by
#	-bigincrement (a tenth of the range when that is 0); Home and End go to the ends.

namespace eval ::gv::scale {
    # State of the drag or repeat in progress, keyed by widget: "drag" holds the offset
    # between the pointer and the slider's centre, "after" the id of the repeat timer.
    variable state
    array set state {}
}

bind Scale <Enter> {::gv::scale::Activate %W %x %y}
bind Scale <Motion> {::gv::scale::Activate %W %x %y}
bind Scale <Leave> {::gv::scale::Deactivate %W}
bind Scale <ButtonPress-1> {::gv::focus::Click %W; ::gv::scale::Press %W %x %y}
bind Scale <B1-Motion> {::gv::scale::Drag %W %x %y}
bind Scale <ButtonRelease-1> {::gv::scale::Release %W %x %y}
bind Scale <ButtonPress-2> {::gv::scale::Jump %W %x %y}
bind Scale <B2-Motion> {::gv::scale::Drag %W %x %y}
bind Scale <ButtonRelease-2> {::gv::scale::Release %W %x %y}
bind Scale <Key-Up> {::gv::scale::Step %W -1 small}
bind Scale <Key-Left> {::gv::scale::Step %W -1 small}
bind Scale <Key-Down> {::gv::scale::Step %W 1 small}
bind Scale <Key-Right> {::gv::scale::Step %W 1 small}
bind Scale <Control-Key-Up> {::gv::scale::Step %W -1 big}
bind Scale <Control-Key-Left> {::gv::scale::Step %W -1 big}
bind Scale <Control-Key-Down> {::gv::scale::Step %W 1 big}
bind Scale <Control-Key-Right> {::gv::scale::Step %W 1 big}
bind Scale <Key-Home> {%W set [%W cget -from]}
bind Scale <Key-End> {%W set [%W cget -to]}

# ::gv::scale::Activate w x y --
#	Shows the slider active while the pointer is over it.
proc ::gv::scale::Activate {w x y} {
    if {[$w cget -state] eq "disabled"} {
        return
    }
    if {[$w identify $x $y] eq "slider"} {
        $w configure -state active
    } else {
        $w configure -state normal
    }
}

# ::gv::scale::Deactivate w --
#	The pointer left: the slider is no longer active.
proc ::gv::scale::Deactivate {w} {
    if {[$w cget -state] eq "active"} {
        $w configure -state normal
    }
}

# ::gv::scale::Press w x y --
#	Mouse button 1 went down: starts a drag on the slider, or steps towards the pointer in
#	the trough and starts repeating.
proc ::gv::scale::Press {w x y} {
    variable state
    if {[$w cget -state] eq "disabled"} {
        return
    }
    Cancel $w
    switch -- [$w identify $x $y] {
        slider {
            lassign [$w coords] cx cy
            if {[$w cget -orient] eq "vertical"} {
                set state($w,drag) [expr {$y - $cy}]
            } else {
                set state($w,drag) [expr {$x - $cx}]
            }
        }
        trough1 {
            Repeat $w -1 [$w cget -repeatdelay]
        }
        trough2 {
            Repeat $w 1 [$w cget -repeatdelay]
        }
    }
}

# ::gv::scale::Jump w x y --
#	Mouse button 2 went down: the value under the pointer, then a drag.
proc ::gv::scale::Jump {w x y} {
    variable state
    if {[$w cget -state] eq "disabled"} {
        return
    }
    Cancel $w
    $w set [$w get $x $y]
    set state($w,drag) 0
}

# ::gv::scale::Drag w x y --
#	The pointer moved during a drag: the slider follows it.
proc ::gv::scale::Drag {w x y} {
    variable state
    if {![info exists state($w,drag)]} {
        return
    }
    if {[$w cget -orient] eq "vertical"} {
        incr y [expr {-$state($w,drag)}]
    } else {
        incr x [expr {-$state($w,drag)}]
    }
    $w set [$w get $x $y]
}

# ::gv::scale::Release w x y --
#	The button came up: ends a drag or the repeating.
proc ::gv::scale::Release {w x y} {
    Cancel $w
    if {[winfo exists $w]} {
        Activate $w $x $y
    }
}

# ::gv::scale::Cancel w --
#	Forgets a drag and stops the repeat timer of w.
proc ::gv::scale::Cancel {w} {
    variable state
    if {[info exists state($w,after)]} {
        after cancel $state($w,after)
    }
    array unset state $w,*
}

# ::gv::scale::Repeat w dir delay --
#	Steps the value by one resolution in direction dir and repeats after delay ms while the
#	slider has not reached the pointer.
proc ::gv::scale::Repeat {w dir delay} {
    variable state
    if {![winfo exists $w]} {
        array unset state $w,*
        return
    }
    Step $w $dir small
    if {$delay > 0} {
        set state($w,after) [after $delay [list ::gv::scale::RepeatNext $w $dir]]
    }
}

# ::gv::scale::RepeatNext w dir --
#	Timer of the repeat: steps again while the pointer is still in the same part of the trough.
proc ::gv::scale::RepeatNext {w dir} {
    variable state
    unset -nocomplain state($w,after)
    if {![winfo exists $w]} {
        return
    }
    lassign [winfo pointerxy $w] px py
    set part [$w identify [expr {$px - [winfo rootx $w]}] [expr {$py - [winfo rooty $w]}]]
    if {($dir < 0 && $part ne "trough1") || ($dir > 0 && $part ne "trough2")} {
        return
    }
    Repeat $w $dir [$w cget -repeatinterval]
}

# ::gv::scale::Step w dir size --
#	Moves the value one step ("small": the resolution; "big": -bigincrement, or a tenth of
#	the range) towards -from (dir -1) or -to (dir 1).
proc ::gv::scale::Step {w dir size} {
    if {[$w cget -state] eq "disabled"} {
        return
    }
    set from [$w cget -from]
    set to [$w cget -to]
    if {$size eq "big"} {
        set inc [$w cget -bigincrement]
        if {$inc == 0} {
            set inc [expr {abs($to - $from) / 10.0}]
        }
        if {$inc < [$w cget -resolution]} {
            set inc [$w cget -resolution]
        }
    } else {
        set inc [$w cget -resolution]
        if {$inc <= 0} {
            set inc [expr {abs($to - $from) / 100.0}]
        }
    }
    if {$to < $from} {
        set dir [expr {-$dir}]
    }
    $w set [expr {[$w get] + $dir * $inc}]
}
