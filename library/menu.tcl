# menu.tcl --
#
#	Menus in scripts: the procedures the compiled code calls to make clones (gvMenuDup) and
#	tear-off windows (gvTearOffMenu), a popup procedure, and the class bindings of torn-off
#	menu windows (the pointer highlights entries, a click or Return invokes one, the arrows
#	move the highlight, Escape closes nothing but the highlight). Native popup menus and
#	menubars run Windows' own menu loop and need no bindings.

namespace eval ::gv::menu {}

bind Menu <Motion> {::gv::menu::Motion %W %y}
bind Menu <Leave> {%W activate none}
bind Menu <ButtonRelease-1> {::gv::menu::Invoke %W [%W index @%y]}
bind Menu <Key-Return> {::gv::menu::Invoke %W [%W index active]}
bind Menu <Key-space> {::gv::menu::Invoke %W [%W index active]}
bind Menu <Key-Up> {::gv::menu::Step %W -1}
bind Menu <Key-Down> {::gv::menu::Step %W 1}
bind Menu <Key-Escape> {%W activate none}

# gvMenuDup src dst type --
#	Makes the menu dst of the given type ("normal", "tearoff" or "menubar") with the options
#	and entries of the menu src, and gives it the bindings of src's own tag. Result: dst.
proc gvMenuDup {src dst type} {
    set cmd [list menu $dst -type $type]
    foreach option [$src configure] {
        if {[llength $option] != 5 || [lindex $option 0] eq "-type"} {
            continue
        }
        lappend cmd [lindex $option 0] [lindex $option 4]
    }
    {*}$cmd
    set last [$src index last]
    if {$last ne "none"} {
        for {set i 0} {$i <= $last} {incr i} {
            set kind [$src type $i]
            if {$kind eq "tearoff"} {
                continue
            }
            set cmd [list $dst add $kind]
            foreach option [$src entryconfigure $i] {
                lappend cmd [lindex $option 0] [lindex $option 4]
            }
            {*}$cmd
        }
    }
    foreach event [bind $src] {
        bind $dst $event [bind $src $event]
    }
    return $dst
}

# gvTearOffMenu w ?x y? --
#	Tears the menu w off: a clone of type tearoff in a toplevel of its own, titled after the
#	menu's -title (or its path), posted at x, y (default: where w is). Runs w's
#	-tearoffcommand with w and the new menu appended. Result: the new menu's path.
proc gvTearOffMenu {w {x ""} {y ""}} {
    if {$x eq ""} {
        set x [winfo rootx $w]
        set y [winfo rooty $w]
    }
    set parent [winfo toplevel [winfo parent $w]]
    while {[winfo class $parent] eq "Menu" && $parent ne "."} {
        set parent [winfo toplevel [winfo parent $parent]]
    }
    if {$parent eq "."} {
        set parent ""
    }
    for {set i 1} {[winfo exists $parent.tearoff$i]} {incr i} {}
    set menu $parent.tearoff$i
    $w clone $menu tearoff
    set title [$w cget -title]
    if {$title eq ""} {
        set title $w
    }
    wm title $menu $title
    $menu post $x $y
    if {![winfo exists $menu]} {
        return ""
    }
    set cmd [$w cget -tearoffcommand]
    if {$cmd ne ""} {
        uplevel #0 $cmd [list $w $menu]
    }
    return $menu
}

# gvPopupMenu menu x y ?entry? --
#	Shows menu as a popup at the screen position x, y, with entry (an index) highlighted
#	first when given. Returns once the popup has closed; the chosen entry's command runs
#	when its event arrives.
proc gvPopupMenu {menu x y {entry ""}} {
    if {$entry ne ""} {
        $menu activate $entry
    }
    $menu post $x $y
}

# ::gv::menu::Motion w y --
#	The pointer moved over a torn-off menu: the entry under it is highlighted.
proc ::gv::menu::Motion {w y} {
    set i [$w index @$y]
    if {$i ne [$w index active]} {
        $w activate $i
    }
}

# ::gv::menu::Invoke w index --
#	Invokes the entry at index of a torn-off menu (nothing for none or separators).
proc ::gv::menu::Invoke {w index} {
    if {$index eq "none"} {
        return
    }
    uplevel #0 [list $w invoke $index]
}

# ::gv::menu::Step w delta --
#	Moves the highlight to the next (previous) entry that can be activated, wrapping.
proc ::gv::menu::Step {w delta} {
    set last [$w index last]
    if {$last eq "none"} {
        return
    }
    set i [$w index active]
    if {$i eq "none"} {
        set i [expr {$delta > 0 ? -1 : $last + 1}]
    }
    for {set n 0} {$n <= $last} {incr n} {
        set i [expr {($i + $delta + $last + 1) % ($last + 1)}]
        if {[$w type $i] ni {separator tearoff} && [$w entrycget $i -state] ne "disabled"} {
            $w activate $i
            return
        }
    }
}

# Menubuttons: a press (or space) posts the button's menu next to it as -direction says.
bind Menubutton <ButtonPress-1> {::gv::menu::PostMenubutton %W}
bind Menubutton <Key-space> {::gv::menu::PostMenubutton %W}
bind Menubutton <Enter> {::gv::menu::Hover %W active}
bind Menubutton <Leave> {::gv::menu::Hover %W normal}

# ::gv::menu::Hover w state --
#	The pointer entered or left a menubutton that is not disabled.
proc ::gv::menu::Hover {w state} {
    if {[$w cget -state] ne "disabled"} {
        $w configure -state $state
    }
}

# ::gv::menu::PostMenubutton w --
#	Posts the menu of menubutton w above, below, left or right of it, or over it (flush).
proc ::gv::menu::PostMenubutton {w} {
    if {[$w cget -state] eq "disabled"} {
        return
    }
    set m [$w cget -menu]
    if {$m eq "" || ![winfo exists $m]} {
        return
    }
    set x [winfo rootx $w]
    set y [winfo rooty $w]
    switch -- [$w cget -direction] {
        above {
            set y [expr {$y - [winfo reqheight $m]}]
        }
        below {
            incr y [winfo height $w]
        }
        left {
            set x [expr {$x - [winfo reqwidth $m]}]
        }
        right {
            incr x [winfo width $w]
        }
    }
    $m post $x $y
}

# gvOptionMenu w varName firstValue ?value ...? --
#	An option menu: a menubutton w showing the global variable varName (set to firstValue
#	when it does not exist), with a menu of radio entries, one per value, that set it.
#	Result: the menu's path.
proc gvOptionMenu {w varName firstValue args} {
    upvar #0 $varName var
    if {![info exists var]} {
        set var $firstValue
    }
    menubutton $w -textvariable $varName -indicatoron 1 -menu $w.menu -relief raised \
        -highlightthickness 1 -direction flush
    menu $w.menu -tearoff 0
    foreach value [list $firstValue {*}$args] {
        $w.menu add radiobutton -label $value -variable $varName
    }
    return $w.menu
}
