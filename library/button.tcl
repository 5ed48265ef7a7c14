# button.tcl --
#
#	Class bindings of buttons, checkbuttons and radiobuttons, as a Windows user expects them:
#	pressing mouse button 1 sinks the widget, moving out and back in while the button is down
#	raises and sinks it again, and releasing it inside invokes the widget (releasing outside
#	does nothing). The space bar invokes a focused widget; plus and equal select a
#	checkbutton, minus deselects it.

namespace eval ::gv::button {
    # The widget that got the press of mouse button 1 and is still held, or "".
    variable pressed ""
    # The relief that widget had before it was sunk.
    variable savedRelief ""
}

foreach class {Button Checkbutton Radiobutton} {
    bind $class <ButtonPress-1> {::gv::button::Press %W}
    bind $class <ButtonRelease-1> {::gv::button::Release %W %x %y}
    bind $class <Enter> {::gv::button::Enter %W}
    bind $class <Leave> {::gv::button::Leave %W}
    bind $class <Key-space> {::gv::button::Invoke %W}
}
bind Checkbutton <Key-plus> {::gv::button::Select %W}
bind Checkbutton <Key-equal> {::gv::button::Select %W}
bind Checkbutton <Key-minus> {::gv::button::Deselect %W}

# ::gv::button::Press w --
#	Mouse button 1 went down over the widget: it takes the focus (when it takes focus at
#	all), is remembered and shown pressed.
proc ::gv::button::Press {w} {
    variable pressed
    variable savedRelief
    if {[$w cget -state] eq "disabled"} {
        return
    }
    ::gv::focus::Click $w
    set pressed $w
    if {[winfo class $w] eq "Button"} {
        set savedRelief [$w cget -relief]
        $w configure -relief sunken
    }
    $w configure -state active
}

# ::gv::button::Release w x y --
#	Mouse button 1 came up: the pressed look goes, and the widget is invoked when the
#	pointer (x, y relative to the widget) is still inside it.
proc ::gv::button::Release {w x y} {
    variable pressed
    variable savedRelief
    if {$pressed ne $w} {
        return
    }
    set pressed ""
    if {![winfo exists $w]} {
        return
    }
    if {[winfo class $w] eq "Button" && $savedRelief ne ""} {
        $w configure -relief $savedRelief
    }
    set savedRelief ""
    if {[$w cget -state] ne "disabled"} {
        $w configure -state normal
    }
    if {$x >= 0 && $y >= 0 && $x < [winfo width $w] && $y < [winfo height $w]} {
        uplevel #0 [list $w invoke]
    }
}

# ::gv::button::Enter w --
#	The pointer came back over the pressed widget: it looks pressed again.
proc ::gv::button::Enter {w} {
    variable pressed
    variable savedRelief
    if {$pressed ne $w || [$w cget -state] eq "disabled"} {
        return
    }
    if {[winfo class $w] eq "Button" && $savedRelief ne ""} {
        $w configure -relief sunken
    }
    $w configure -state active
}

# ::gv::button::Leave w --
#	The pointer left the pressed widget: it looks released while the pointer is away.
proc ::gv::button::Leave {w} {
    variable pressed
    variable savedRelief
    if {$pressed ne $w || [$w cget -state] eq "disabled"} {
        return
    }
    if {[winfo class $w] eq "Button" && $savedRelief ne ""} {
        $w configure -relief $savedRelief
    }
    $w configure -state normal
}

# ::gv::button::Invoke w --
#	The space bar on a focused widget: invokes it unless it is disabled.
proc ::gv::button::Invoke {w} {
    if {[$w cget -state] ne "disabled"} {
        uplevel #0 [list $w invoke]
    }
}

# ::gv::button::Select w / Deselect w --
#	Plus, equal and minus on a focused checkbutton.
proc ::gv::button::Select {w} {
    if {[$w cget -state] ne "disabled"} {
        $w select
    }
}
proc ::gv::button::Deselect {w} {
    if {[$w cget -state] ne "disabled"} {
        $w deselect
    }
}
