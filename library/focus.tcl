# focus.tcl --
#
#	Keyboard traversal: Tab moves the focus to the next window that takes it, Shift-Tab to
#	the previous one, in stacking order within each toplevel (a window's children come after
#	it, other toplevels are never entered). Whether a window takes the focus follows its
#	-takefocus option: a boolean, a script (called with the window's path appended) whose
#	result is a boolean or empty, or, when empty, the default: a viewable window that is not
#	disabled and has key or focus bindings on its class or itself. A click on a widget of the
#	button family, a listbox or a scale gives it the focus by the same rules, as on Windows.

namespace eval ::gv::focus {}

# gv_focusNext w --
#	The window after w in traversal order that takes the focus, or w itself when no other
#	window of its toplevel does.
proc gv_focusNext {w} {
    return [::gv::focus::Step $w 1]
}

# gv_focusPrev w --
#	The window before w in traversal order that takes the focus, or w itself.
proc gv_focusPrev {w} {
    return [::gv::focus::Step $w -1]
}

# ::gv::focus::Order top --
#	The windows of toplevel top in traversal order: the toplevel, then each child in stacking
#	order followed by its own descendants; toplevels inside are left out.
proc ::gv::focus::Order {top} {
    set result [list $top]
    foreach child [winfo children $top] {
        if {[winfo toplevel $child] ne $child} {
            lappend result {*}[Order $child]
        }
    }
    return $result
}

# ::gv::focus::Step w dir --
#	Walks the traversal order of w's toplevel from w, forward (dir 1) or back (-1), wrapping
#	around, to the first window that takes the focus; w when none does.
proc ::gv::focus::Step {w dir} {
    if {![winfo exists $w]} {
        return -code error "bad window path name \"$w\""
    }
    set order [Order [winfo toplevel $w]]
    set n [llength $order]
    set i [lsearch -exact $order $w]
    for {set k 1} {$k < $n} {incr k} {
        set cur [lindex $order [expr {($i + $dir * $k) % $n}]]
        if {[TakesFocus $cur]} {
            return $cur
        }
    }
    return $w
}

# ::gv::focus::TakesFocus w --
#	1 when keyboard traversal may give w the focus, by its -takefocus option (see the head
#	of this file). An error in a -takefocus script is reported in the background and
#	counts as 0.
proc ::gv::focus::TakesFocus {w} {
    if {![winfo exists $w] || ![winfo viewable $w]} {
        return 0
    }
    if {[catch {$w cget -takefocus} value]} {
        set value ""
    }
    if {$value ne "" && ![string is boolean -strict $value]} {
        if {[catch {uplevel #0 $value [list $w]} value options]} {
            after idle [list return -options $options $value]
            return 0
        }
        if {![winfo exists $w] || ![winfo viewable $w]} {
            return 0
        }
    }
    if {[string is boolean -strict $value]} {
        return [string is true $value]
    }
    if {$value ne ""} {
        return 0
    }
    if {![catch {$w cget -state} state] && $state eq "disabled"} {
        return 0
    }
    return [regexp {Key|Focus} "[bind [winfo class $w]] [bind $w]"]
}

# ::gv::focus::Traverse w --
#	Gives the focus to w as traversal does: <<TraverseOut>> goes to the window losing the
#	focus and <<TraverseIn>> to w, so that a widget can select its contents.
proc ::gv::focus::Traverse {w} {
    set old [focus]
    if {$old eq $w} {
        return
    }
    if {$old ne "" && [winfo exists $old]} {
        event generate $old <<TraverseOut>>
    }
    focus $w
    event generate $w <<TraverseIn>>
}

# ::gv::focus::Click w --
#	Mouse button 1 went down on w: it takes the focus when traversal would give it.
proc ::gv::focus::Click {w} {
    if {[focus] ne $w && [TakesFocus $w]} {
        focus $w
    }
}

bind all <Key-Tab> {::gv::focus::Traverse [gv_focusNext %W]; break}
bind all <Shift-Key-Tab> {::gv::focus::Traverse [gv_focusPrev %W]; break}
