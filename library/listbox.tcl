# listbox.tcl --
#
#	Class bindings of listboxes. Mouse button 1 selects according to -selectmode: "single"
#	and "browse" keep one selected element (browse follows the pointer while the button is
#	held), "multiple" toggles the element clicked, "extended" selects ranges by dragging,
#	with Shift extending from the anchor and Control toggling single elements. The arrow,
#	page, Home and End keys move the active element (and, in browse and extended mode, the
#	selection); space and Select select it; Control-slash selects all, Control-backslash
#	clears. Mouse button 2 drags the view, the mouse wheel scrolls it.

namespace eval ::gv::listbox {
    # Selection state of the extended mode at the start of a drag: the indices selected
    # before, and whether the drag selects (1) or deselects (0).
    variable prevSelection {}
    variable dragSelects 1
}

bind Listbox <ButtonPress-1> {::gv::listbox::Press %W [%W index @%x,%y]}
bind Listbox <B1-Motion> {::gv::listbox::Motion %W [%W index @%x,%y]}
bind Listbox <ButtonRelease-1> {%W activate @%x,%y}
bind Listbox <Shift-ButtonPress-1> {::gv::listbox::ShiftPress %W [%W index @%x,%y]}
bind Listbox <Control-ButtonPress-1> {::gv::listbox::ControlPress %W [%W index @%x,%y]}
bind Listbox <Key-Up> {::gv::listbox::Move %W -1}
bind Listbox <Key-Down> {::gv::listbox::Move %W 1}
bind Listbox <Key-Prior> {%W yview scroll -1 pages; ::gv::listbox::MoveTo %W @0,0}
bind Listbox <Key-Next> {%W yview scroll 1 pages; ::gv::listbox::MoveTo %W @0,0}
bind Listbox <Key-Home> {::gv::listbox::MoveTo %W 0}
bind Listbox <Key-End> {::gv::listbox::MoveTo %W end}
bind Listbox <Key-Left> {%W xview scroll -1 units}
bind Listbox <Key-Right> {%W xview scroll 1 units}
bind Listbox <Key-space> {::gv::listbox::Press %W [%W index active]}
bind Listbox <Key-Select> {::gv::listbox::Press %W [%W index active]}
bind Listbox <Control-Key-slash> {::gv::listbox::SelectAll %W}
bind Listbox <Control-Key-backslash> {
    if {[%W cget -selectmode] ne "browse"} {
        %W selection clear 0 end
    }
}
bind Listbox <ButtonPress-2> {%W scan mark %x %y}
bind Listbox <B2-Motion> {%W scan dragto %x %y}
bind Listbox <MouseWheel> {%W yview scroll [expr {-(%D / 120) * 4}] units}

# ::gv::listbox::Press w index --
#	Mouse button 1 (or space) over element index: selects according to -selectmode and makes
#	the element the anchor and the active one.
proc ::gv::listbox::Press {w index} {
    variable prevSelection
    variable dragSelects
    if {[winfo exists $w] && [$w cget -takefocus] ne "0"} {
        catch {focus $w}
    }
    if {[$w size] == 0} {
        return
    }
    switch -- [$w cget -selectmode] {
        multiple {
            if {[$w selection includes $index]} {
                $w selection clear $index
            } else {
                $w selection set $index
            }
        }
        extended {
            set prevSelection [$w curselection]
            set dragSelects 1
            $w selection clear 0 end
            $w selection set $index
        }
        default {
            $w selection clear 0 end
            $w selection set $index
        }
    }
    $w selection anchor $index
    $w activate $index
    Changed $w
}

# ::gv::listbox::Motion w index --
#	The pointer moved with button 1 held: browse mode follows it, extended mode stretches
#	the range from the anchor.
proc ::gv::listbox::Motion {w index} {
    variable prevSelection
    variable dragSelects
    switch -- [$w cget -selectmode] {
        browse {
            $w selection clear 0 end
            $w selection set $index
            $w activate $index
            Changed $w
        }
        extended {
            set anchor [$w index anchor]
            $w selection clear 0 end
            foreach i $prevSelection {
                if {!$dragSelects} {
                    $w selection set $i
                }
            }
            if {$dragSelects} {
                $w selection set $anchor $index
            } else {
                $w selection clear $anchor $index
            }
            $w activate $index
            Changed $w
        }
    }
}

# ::gv::listbox::ShiftPress w index --
#	Shift and button 1: in extended mode selects from the anchor to index.
proc ::gv::listbox::ShiftPress {w index} {
    variable prevSelection
    variable dragSelects
    if {[$w cget -selectmode] ne "extended"} {
        Press $w $index
        return
    }
    set prevSelection {}
    set dragSelects 1
    $w selection clear 0 end
    $w selection set anchor $index
    $w activate $index
    Changed $w
}

# ::gv::listbox::ControlPress w index --
#	Control and button 1: in extended mode toggles index and makes it the anchor, keeping
#	the rest of the selection.
proc ::gv::listbox::ControlPress {w index} {
    variable prevSelection
    variable dragSelects
    if {[$w cget -selectmode] ne "extended"} {
        Press $w $index
        return
    }
    set prevSelection [$w curselection]
    if {[$w selection includes $index]} {
        set dragSelects 0
        $w selection clear $index
    } else {
        set dragSelects 1
        $w selection set $index
    }
    $w selection anchor $index
    $w activate $index
    Changed $w
}

# ::gv::listbox::Move w amount --
#	Up/Down: moves the active element by amount lines.
proc ::gv::listbox::Move {w amount} {
    MoveTo $w [expr {[$w index active] + $amount}]
}

# ::gv::listbox::MoveTo w index --
#	Makes index the active element and shows it; browse and extended mode select it too.
proc ::gv::listbox::MoveTo {w index} {
    $w activate $index
    $w see active
    switch -- [$w cget -selectmode] {
        browse -
        extended {
            $w selection clear 0 end
            $w selection set active
            $w selection anchor active
            Changed $w
        }
    }
}

# ::gv::listbox::SelectAll w --
#	Control-slash: selects every element (single and browse mode: only the active one).
proc ::gv::listbox::SelectAll {w} {
    if {[$w cget -selectmode] in {single browse}} {
        $w selection clear 0 end
        $w selection set active
    } else {
        $w selection set 0 end
    }
    Changed $w
}

# ::gv::listbox::Changed w --
#	Tells the application that the selection changed.
proc ::gv::listbox::Changed {w} {
    event generate $w <<ListboxSelect>>
}
